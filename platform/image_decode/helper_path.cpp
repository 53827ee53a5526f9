#include <filesystem>
#include <system_error>

#include "platform/image_decode/decode_run.h"

namespace image_decode {

// Relative to the program's own folder, so an installed program never reaches for a
// helper in the tree that built it.
std::string DecodeHelperPath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return (self.parent_path() / GC_DECODE_HELPER_FROM_PROGRAM).lexically_normal().string();
}

} // namespace image_decode
