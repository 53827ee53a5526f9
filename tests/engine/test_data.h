// Where the test pictures are: the folder named by GC_TEST_DATA, else the source tree's.
#pragma once

#include <cstdlib>
#include <string>

inline std::string TestDataPath(const char* name) {
    const char* folder = std::getenv("GC_TEST_DATA");
    return std::string(folder != nullptr ? folder : GC_SOURCE_TEST_DATA) + "/" + name;
}
