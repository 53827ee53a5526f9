// Runs the fuzz target over saved inputs, without libFuzzer, in every build. Inputs named
// valid-* must be accepted and bad-* refused; any other name must only not crash.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/answer_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// False when the input's name promises an outcome that the reader does not give.
bool Replay(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());

    const std::string name = path.filename().string();
    const bool mustAccept = name.starts_with("valid-");
    if (!mustAccept && !name.starts_with("bad-")) {
        return true;
    }
    fipWinImage image;
    const bool accepted = ReadAnswerInput(bytes.data(), bytes.size(), UINT64_MAX, image);
    if (accepted != mustAccept) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), accepted ? "accepted" : "refused");
    }
    return accepted == mustAccept;
}

} // namespace

int main(int argc, char** argv) {
    bool ok = argc > 1;
    for (int i = 1; i < argc; ++i) {
        const fs::path target = argv[i];
        if (!fs::is_directory(target)) {
            ok = Replay(target) && ok;
            continue;
        }
        for (const auto& entry : fs::directory_iterator(target)) {
            ok = Replay(entry.path()) && ok;
        }
    }
    return ok ? 0 : 1;
}
