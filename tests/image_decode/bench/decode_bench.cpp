// Loading a 4000 x 4000 picture through the decoding helper against loading it in this
// process, and a one-pixel picture for the helper's fixed cost. The pictures are made at
// start from the coffee photograph. Apart: refusing a tiny GIF that claims 60000 x 60000,
// with the helper's peak memory; run it alone (--benchmark_filter=Refuse), since the peak
// is that of the largest helper this process has run.
#include <FreeImagePlus.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/fip_win_image.h"
#include "platform/image_decode/decode_client.h"

namespace {

namespace fs = std::filesystem;

const fs::path& BenchDir() {
    static const fs::path dir =
        fs::temp_directory_path() / ("gc-decode-bench-" + std::to_string(getpid()));
    return dir;
}

std::string TestDataFile(const char* name) {
    const char* data = std::getenv("GC_TEST_DATA");
    return std::string(data != nullptr ? data : GC_SOURCE_TEST_DATA) + "/" + name;
}

// The photograph scaled to side x side and saved as name (format from the extension).
std::string ScaledPicture(const char* name, unsigned side) {
    const fs::path path = BenchDir() / name;
    if (!fs::exists(path)) {
        fs::create_directories(BenchDir());
        fipImage photo;
        const std::string source = TestDataFile("coffee.png");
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
        fipWinImage image;
        if (image_decode::LoadImageFile(path.c_str(), image) != image_decode::LoadStatus::kLoaded) {
            state.SkipWithError("helper load failed");
            break;
        }
        benchmark::DoNotOptimize(image.accessPixels());
    }
}

// A file the helper must refuse; counts the largest helper's peak resident memory.
void RefuseThroughHelper(benchmark::State& state, const char* name) {
    const std::string path = TestDataFile(name);
    for (auto _ : state) {
        fipWinImage image;
        const auto status = image_decode::LoadImageFile(path.c_str(), image);
        benchmark::DoNotOptimize(status);
        if (image.isValid()) {
            state.SkipWithError("the file loaded");
            break;
        }
    }
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    state.counters["helper_peak_MB"] = static_cast<double>(children.ru_maxrss) / 1024.0;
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
    for (const auto& [label, name] :
         {std::pair{"gif_60000", "bad/too-large/gif-image-60000x60000.gif"},
          std::pair{"gif_60000_on_1x1",
                    "bad/too-large/gif-image-60000x60000-on-a-1x1-screen.gif"}}) {
        benchmark::RegisterBenchmark((std::string("RefuseThroughHelper/") + label).c_str(),
                                     RefuseThroughHelper, name)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(BenchDir(), ignored);
    return 0;
}
