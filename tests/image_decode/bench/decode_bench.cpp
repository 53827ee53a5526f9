// Loading a 4000 x 4000 picture through the decoding helper against loading it in this
// process. The pictures are made at start from the coffee photograph.
#include <FreeImagePlus.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/image_decode/decode_client.h"

namespace {

namespace fs = std::filesystem;

const fs::path& BenchDir() {
    static const fs::path dir =
        fs::temp_directory_path() / ("gc-decode-bench-" + std::to_string(getpid()));
    return dir;
}

// The photograph enlarged to 4000 x 4000 and saved as name (format from the extension).
std::string LargePicture(const char* name) {
    const fs::path path = BenchDir() / name;
    if (!fs::exists(path)) {
        fs::create_directories(BenchDir());
        fipImage photo;
        const char* data = std::getenv("GC_TEST_DATA");
        const std::string source =
            std::string(data != nullptr ? data : GC_SOURCE_TEST_DATA) + "/coffee.png";
        if (!photo.load(source.c_str()) || !photo.rescale(4000, 4000, FILTER_BICUBIC) ||
            !photo.save(path.c_str())) {
            return {};
        }
    }
    return path.string();
}

void LoadInProcess(benchmark::State& state, const char* name) {
    const std::string path = LargePicture(name);
    for (auto _ : state) {
        fipImage image;
        if (!image.load(path.c_str())) {
            state.SkipWithError("in-process load failed");
            break;
        }
        benchmark::DoNotOptimize(image.accessPixels());
    }
}

void LoadThroughHelper(benchmark::State& state, const char* name) {
    const std::string path = LargePicture(name);
    for (auto _ : state) {
        fipImage image;
        if (!image_decode::LoadImageFile(path.c_str(), image)) {
            state.SkipWithError("helper load failed");
            break;
        }
        benchmark::DoNotOptimize(image.accessPixels());
    }
}

BENCHMARK_CAPTURE(LoadInProcess, jpeg, "large.jpg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadThroughHelper, jpeg, "large.jpg")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(LoadInProcess, png, "large.png")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadThroughHelper, png, "large.png")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(BenchDir(), ignored);
    return 0;
}
