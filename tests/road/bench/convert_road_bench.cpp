// The conversion as the user sees it: from pressing Convert to the restored, repainted
// dialog, for a 4000 x 4000 photograph at text height 6, beside the engine alone on the
// same picture and glyph set.
#include "app/ascii_art_dlg.h"
#include "engine/convert_thread.h"
#include "engine/glyph_set.h"
#include "platform/gdi/pixel_memory.h"
#include "platform/window/app.h"
#include "res/resource.h"
#include "tests/engine/fake_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr unsigned kSide = 4000;
constexpr int kSmallestTextSize = 0; // slider position of height 6

const fipImage& Photo() {
    static const fipImage photo = [] {
        fipImage image;
        const std::string source = std::string(GC_SOURCE_DIR) + "/tests/data/coffee.png";
        if (image.load(source.c_str()) && image.convertTo24Bits()) {
            image.rescale(kSide, kSide, FILTER_BICUBIC);
        }
        return image;
    }();
    return photo;
}

// The photograph as a file the input pane can load.
std::string PhotoFile() {
    static const std::string path = [] {
        const std::string file =
            (std::filesystem::temp_directory_path() / "glyphcast-road-bench.bmp").string();
        const_cast<fipImage&>(Photo()).save(file.c_str());
        return file;
    }();
    return path;
}

void BM_EngineOnly(benchmark::State& state) {
    CGlyphSet glyphs;
    glyphs.Build(6);
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<FakeHost>(&glyphs, Photo(), static_cast<int>(state.range(0)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(ConvertThreadProc(host.get()));
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
}

void BM_ConvertButton(benchmark::State& state) {
    CAsciiArtDlg dlg;
    if (!dlg.Create(IDD_ASCIIART_DIALOG)) {
        state.SkipWithError("no dialog");
        return;
    }
    dlg.m_InputPane.LoadImageFile(PhotoFile().c_str());
    if (dlg.m_InputPane.GetImage() == nullptr) {
        state.SkipWithError("no photograph");
        return;
    }
    dlg.m_TextSizeBar.SetScrollPos(kSmallestTextSize);
    const int modes[] = {IDC_MODE_BLACK_WHITE, IDC_MODE_SPARSE_COLOR, IDC_MODE_DENSE_COLOR};
    for (int id : modes) {
        dlg.GetDlgItem(id)->SendMessage(BM_SETCHECK,
                                        id == modes[state.range(0)] ? BST_CHECKED : BST_UNCHECKED);
    }
    auto* convert = static_cast<QAbstractButton*>(dlg.GetDlgItem(IDC_CONVERT)->GetWidget());
    for (auto _ : state) {
        convert->click();
        QApplication::processEvents(); // the repaint the run asked for
    }
    state.counters["cells"] = static_cast<double>(dlg.m_nCols) * dlg.m_nRows;
    dlg.DestroyWindow();
}

BENCHMARK(BM_EngineOnly)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConvertButton)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Timed as the program runs: its heap is in huge pages and keeps freed image memory.
    pixel_memory::RestartWithHugePageHeap(argv);
    pixel_memory::KeepFreedBlocksInHeap();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    AfxEnableControlContainer();
    FreeImage_Initialise(FALSE);
    // Repetitions of the engine alone and of the button are interleaved by default, so that
    // the machine's slow drifts touch both alike; a flag given on the command line wins.
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc + 1); // with argv's closing null
    args.insert(args.begin() + 1, interleave);
    int count = argc + 1;
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(PhotoFile().c_str());
    FreeImage_DeInitialise();
    return 0;
}
