// The decoding tests run with a memory limit on the test process itself, as a user's
// program may: pictures are refused by what is left under it, not by what the machine has.
// Set before main, so that it holds for every test of the executable.
#include <cstdlib>
#include <sys/resource.h>

#include "tests/image_decode/test_memory_limit.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer cannot run under an address-space limit; it limits the resident
// memory instead and lets failed allocations fail as they would under the limit.
extern "C" const char* __asan_default_options() {
    return "hard_rss_limit_mb=3072:allocator_may_return_null=1";
}
#endif

namespace {

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
const bool kLimited = [] {
    const rlimit limit{kTestAddressSpace, kTestAddressSpace};
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        std::abort();
    }
    return true;
}();
#endif

} // namespace
