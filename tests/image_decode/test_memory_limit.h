#pragma once

#include <cstdint>

// Address space allowed to the test process (and inherited by the helpers it starts).
inline constexpr std::uint64_t kTestAddressSpace = 3ull * 1024 * 1024 * 1024;
