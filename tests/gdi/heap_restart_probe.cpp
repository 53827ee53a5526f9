// Restarts with the huge-page heap, then prints the tunables it runs with and how often
// it has started (counted through the environment).
#include "platform/gdi/pixel_memory.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int, char** argv) {
    const char* starts = std::getenv("PROBE_STARTS");
    const std::string count = std::to_string(starts != nullptr ? std::atoi(starts) + 1 : 1);
    setenv("PROBE_STARTS", count.c_str(), 1);
    pixel_memory::RestartWithHugePageHeap(argv);
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::printf("%s %s\n", count.c_str(), tunables != nullptr ? tunables : "-");
    return 0;
}
