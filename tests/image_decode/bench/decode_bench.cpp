// Loading a 4000 x 4000 picture through the decoding helper against loading it in this
// process, and a one-pixel picture for the helper's fixed cost. The pictures are made at
// start from the coffee photograph. LoadRatio pairs the two ways in every iteration, for
// JPEGs of 16 and 96 megapixels, and gives helper / in-process as a ratio. Apart: refusing
// a tiny GIF that claims 60000 x 60000, with the helper's peak memory; run it alone
// (--benchmark_filter=Refuse), since the peak is that of the largest helper this process
// has run.
#include <FreeImagePlus.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <tuple>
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

// The photograph scaled to width x height and saved as name (format from the extension).
std::string ScaledPicture(const char* name, unsigned width, unsigned height) {
    const fs::path path = BenchDir() / name;
    if (!fs::exists(path)) {
        fs::create_directories(BenchDir());
        fipImage photo;
        const std::string source = TestDataFile("coffee.png");
        if (!photo.load(source.c_str()) || !photo.rescale(width, height, FILTER_BICUBIC) ||
            !photo.save(path.c_str())) {
            return {};
        }
    }
    return path.string();
}

std::string ScaledPicture(const char* name, unsigned side) {
    return ScaledPicture(name, side, side);
}

using Clock = std::chrono::steady_clock;

// Reads a byte of every page, as the first paint does: a load may not leave its page
// faults for later.
unsigned TouchPages(fipImage& image) {
    const BYTE* bits = image.accessPixels();
    const std::size_t size = std::size_t{image.getScanWidth()} * image.getHeight();
    unsigned sum = 0;
    for (std::size_t at = 0; at < size; at += 4096) {
        sum += bits[at];
    }
    return sum;
}

// Seconds to load path into image and touch its pages, or a negative number on failure;
// freeing the picture is not counted.
template <typename Image, typename Load> double SecondsToLoad(Image& image, const Load& load) {
    const auto start = Clock::now();
    if (!load(image)) {
        return -1;
    }
    benchmark::DoNotOptimize(TouchPages(image));
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Both ways of loading in every iteration, their order alternating; the iteration's time
// is the helper's. Counters: helper / in-process, the median and the extremes of the
// iterations' ratios, and each way's median time.
void LoadRatio(benchmark::State& state, const char* name, unsigned width, unsigned height) {
    const std::string path = ScaledPicture(name, width, height);
    std::vector<double> ratios, inProcessTimes, helperTimes;
    for (auto _ : state) {
        double inProcess = 0;
        double helper = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (ratios.size() % 2 == 0)) {
                fipImage image;
                inProcess = SecondsToLoad(image, [&](fipImage& i) { return i.load(path.c_str()); });
            } else {
                fipWinImage image;
                helper = SecondsToLoad(image, [&](fipWinImage& i) {
                    return image_decode::LoadImageFile(path.c_str(), i) ==
                           image_decode::LoadStatus::kLoaded;
                });
            }
        }
        if (inProcess <= 0 || helper <= 0) {
            state.SkipWithError("a load failed");
            return;
        }
        state.SetIterationTime(helper);
        ratios.push_back(helper / inProcess);
        inProcessTimes.push_back(inProcess);
        helperTimes.push_back(helper);
    }
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["in_process_ms"] = Median(inProcessTimes) * 1e3;
    state.counters["helper_ms"] = Median(helperTimes) * 1e3;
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
    for (const auto& [label, name, width, height, runs] :
         {std::tuple{"jpeg_16mp", "16mp.jpg", 4000u, 4000u, 9},
          std::tuple{"jpeg_96mp", "96mp.jpg", 12000u, 8000u, 5}}) {
        benchmark::RegisterBenchmark((std::string("LoadRatio/") + label).c_str(), LoadRatio, name,
                                     width, height)
            ->Iterations(runs)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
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
