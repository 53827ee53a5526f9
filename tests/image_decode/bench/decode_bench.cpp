// Loading a 4000 x 4000 picture through the decoding helper against loading it in this
// process, and a one-pixel picture for the helper's fixed cost. The pictures are made at
// start from the coffee photograph.
#include <FreeImagePlus.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/image_decode/decode_client.h"

namespace {

namespace fs = std::filesystem;

const fs::path& BenchDir() {
    static const fs::path dir =
        fs::temp_directory_path() / ("gc-decode-bench-" + std::to_string(getpid()));
    return dir;
}

// The photograph scaled to side x side and saved as name (format from the extension).
std::string ScaledPicture(const char* name, unsigned side) {
    const fs::path path = BenchDir() / name;
    if (!fs::exists(path)) {
        fs::create_directories(BenchDir());
        fipImage photo;
        const char* data = std::getenv("GC_TEST_DATA");
        const std::string source =
            std::string(data != nullptr ? data : GC_SOURCE_TEST_DATA) + "/coffee.png";
        if (!photo.load(source.c_str()) || !photo.rescale(side, side, FILTER_BICUBIC) ||
            !photo.save(path.c_str())) {
            return {};
        }
    }
    return path.string();
}

void LoadInProcess(benchmark::State& state, const char* name, unsigned side) {
    const std::string path = ScaledPicture(name, side);
    for (auto _ : state) {
        fipImage image;
        if (!image.load(path.c_str())) {
            state.SkipWithError("in-process load failed");
            break;
        }
        benchmark::DoNotOptimize(image.accessPixels());
    }
}

void LoadThroughHelper(benchmark::State& state, const char* name, unsigned side) {
    const std::string path = ScaledPicture(name, side);
    for (auto _ : state) {
        fipImage image;
        if (image_decode::LoadImageFile(path.c_str(), image) != image_decode::LoadStatus::kLoaded) {
            state.SkipWithError("helper load failed");
            break;
        }
        benchmark::DoNotOptimize(image.accessPixels());
    }
}

// Registers both ways of loading the picture name, of side x side pixels.
void RegisterLoads(const std::string& label, const char* name, unsigned side) {
    benchmark::RegisterBenchmark(("LoadInProcess/" + label).c_str(), LoadInProcess, name, side)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("LoadThroughHelper/" + label).c_str(), LoadThroughHelper, name,
                                 side)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

} // namespace

int main(int argc, char** argv) {
    // Repetitions of the two variants are interleaved by default, so that the machine's
    // slow drifts touch both alike; a flag given on the command line still wins.
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc + 1); // with argv's closing null
    args.insert(args.begin() + 1, interleave);
    int count = argc + 1;
    benchmark::Initialize(&count, args.data());
    RegisterLoads("jpeg", "large.jpg", 4000);
    RegisterLoads("png", "large.png", 4000);
    // The helper's fixed cost: starting it and reading a one-pixel answer.
    RegisterLoads("tiny_png", "tiny.png", 1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(BenchDir(), ignored);
    return 0;
}
