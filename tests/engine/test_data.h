// Where the test pictures are: the folder named by GC_TEST_DATA.
#pragma once

#include <cstdlib>
#include <string>

inline std::string TestDataPath(const char* name) {
    const char* folder = std::getenv("GC_TEST_DATA");
    return std::string(folder != nullptr ? folder : "tests/data") + "/" + name;
}
