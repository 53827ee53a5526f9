#include <climits>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "platform/image_decode/decode_run.h"

namespace image_decode {

std::string DecodeHelperPath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = self.parent_path() / "glyphcast-decode";
        if (access(beside.c_str(), X_OK) == 0) {
            return beside.string();
        }
    }
    return GC_DECODE_HELPER_BUILD_PATH;
}

} // namespace image_decode
