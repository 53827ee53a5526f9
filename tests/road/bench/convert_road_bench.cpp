// The conversion as the user sees it: from pressing Convert to the restored, repainted
// dialog, for a 4000 x 4000 photograph at text height 6, beside the engine alone on the
// same picture and glyph set. Each runs to the end, or is cancelled at a tenth of the
// matching or at the first row drawn: a cancel must not take longer than finishing.
#include "app/ascii_art_dlg.h"
#include "app/progress_dlg.h"
#include "bench/core_ratios.h"
#include "engine/glyph_set.h"
#include "platform/window/app.h"
#include "res/resource.h"
#include "tests/engine/fake_host.h"
#include "tests/engine/test_conversion.h"
#include "tests/road/bench/first_conversion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProgressBar>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kSide = 4000;
constexpr int kSmallestTextSize = 0; // slider position of height 6

fipImage MakePhoto(unsigned width, unsigned height) {
    fipImage image;
    const std::string source = std::string(GC_SOURCE_DIR) + "/tests/data/coffee.png";
    if (image.load(source.c_str()) && image.convertTo24Bits()) {
        image.rescale(width, height, FILTER_BICUBIC);
    }
    return image;
}

const fipImage& Photo() {
    static const fipImage photo = MakePhoto(kSide, kSide);
    return photo;
}

// The files made by PhotoFile, removed at the end.
std::map<std::pair<unsigned, unsigned>, std::string>& PhotoFiles() {
    static std::map<std::pair<unsigned, unsigned>, std::string> files;
    return files;
}

// The photograph at width x height as a file the input pane can load.
std::string PhotoFile(unsigned width = kSide, unsigned height = kSide) {
    std::string& path = PhotoFiles()[{width, height}];
    if (path.empty()) {
        const std::string name =
            "glyphcast-road-bench-" + std::to_string(width) + "x" + std::to_string(height) + ".bmp";
        path = (std::filesystem::temp_directory_path() / name).string();
        if (width == kSide && height == kSide) {
            const_cast<fipImage&>(Photo()).save(path.c_str());
        } else {
            MakePhoto(width, height).save(path.c_str());
        }
    }
    return path;
}

// When Cancel is pressed: the second argument of each benchmark.
enum CancelAt { kNoCancel, kTenthOfMatching, kFirstDrawnRow };

// The progress position at which Cancel is pressed; the bar reaches 50 with the first row
// drawn, since the matching of 4000 pixel rows in cells of 6 ends just below it.
int CancelPosition(int cancelAt) {
    return cancelAt == kTenthOfMatching ? 5 : cancelAt == kFirstDrawnRow ? 50 : 0;
}

void BM_EngineOnly(benchmark::State& state) {
    CGlyphSet glyphs;
    glyphs.Build(6);
    const int rows = static_cast<int>(kSide) / glyphs.m_nGlyphHeight[' '];
    const int cancelAt = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto conversion = std::make_unique<TestConversion>(&glyphs, Photo(),
                                                           static_cast<ArtMode>(state.range(0)));
        auto host = std::make_unique<FakeHost>();
        host->cancelFromReport = cancelAt == kTenthOfMatching ? rows / 10
                                 : cancelAt == kFirstDrawnRow ? rows + 1
                                                              : 0;
        state.ResumeTiming();
        benchmark::DoNotOptimize(conversion->Run(*host));
        state.PauseTiming();
        conversion.reset();
        host.reset();
        state.ResumeTiming();
    }
}

// Once the run's own loop handles messages, Cancel is pressed when the bar reaches nPos.
void PressCancelAt(CAsciiArtDlg& dlg, int nPos) {
    QTimer::singleShot(0, qApp, [&dlg, nPos] {
        if (dlg.m_pProgressDlg == nullptr) {
            return;
        }
        auto* bar = qobject_cast<QProgressBar*>(
            dlg.m_pProgressDlg->GetDlgItem(IDC_PROGRESS_BAR)->GetWidget());
        auto* cancel = static_cast<QAbstractButton*>(
            dlg.m_pProgressDlg->GetDlgItem(IDC_PROGRESS_CANCEL)->GetWidget());
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [&dlg, nPos, cancel](int pos) {
            if (pos >= nPos && !dlg.m_pProgressDlg->m_bCancel) {
                cancel->click();
            }
        });
    });
}

// The dialog with the photograph at width x height loaded and the smallest text size, or
// false.
bool PrepareDialog(CAsciiArtDlg& dlg, benchmark::State& state, unsigned width = kSide,
                   unsigned height = kSide) {
    if (!dlg.Create(IDD_ASCIIART_DIALOG)) {
        state.SkipWithError("no dialog");
        return false;
    }
    dlg.m_InputPane.LoadImageFile(PhotoFile(width, height).c_str());
    if (dlg.m_InputPane.GetImage() == nullptr) {
        state.SkipWithError("no photograph");
        return false;
    }
    dlg.m_TextSizeBar.SetScrollPos(kSmallestTextSize);
    return true;
}

QAbstractButton& ConvertButton(CAsciiArtDlg& dlg) {
    return *static_cast<QAbstractButton*>(dlg.GetDlgItem(IDC_CONVERT)->GetWidget());
}

void BM_ConvertButton(benchmark::State& state) {
    CAsciiArtDlg dlg;
    if (!PrepareDialog(dlg, state)) {
        return;
    }
    const int modes[] = {IDC_MODE_BLACK_WHITE, IDC_MODE_SPARSE_COLOR, IDC_MODE_DENSE_COLOR};
    for (int id : modes) {
        dlg.GetDlgItem(id)->SendMessage(BM_SETCHECK,
                                        id == modes[state.range(0)] ? BST_CHECKED : BST_UNCHECKED);
    }
    QAbstractButton* convert = &ConvertButton(dlg);
    const int cancelPosition = CancelPosition(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        if (cancelPosition > 0) {
            PressCancelAt(dlg, cancelPosition);
        }
        convert->click();
        QApplication::processEvents(); // the repaint the run asked for
    }
    state.counters["cells"] = static_cast<double>(dlg.m_nCols) * dlg.m_nRows;
    dlg.DestroyWindow();
}

// Every art mode run to the end; black-and-white also cancelled at both points.
void ModesAndCancels(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"mode", "cancel"});
    for (int mode : {0, 1, 2}) {
        bench->Args({mode, kNoCancel});
    }
    bench->Args({0, kTenthOfMatching});
    bench->Args({0, kFirstDrawnRow});
}

BENCHMARK(BM_EngineOnly)->Apply(ModesAndCancels)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConvertButton)->Apply(ModesAndCancels)->Unit(benchmark::kMillisecond)->UseRealTime();

// The repeated Convert, in black-and-white, of a photograph of width x height on all
// processors, on two and on one, turn by turn: the button's thread is pinned, and the
// worker and its helpers inherit its processors.
void BM_ConvertButtonOnCores(benchmark::State& state) {
    CAsciiArtDlg dlg;
    if (!PrepareDialog(dlg, state, static_cast<unsigned>(state.range(0)),
                       static_cast<unsigned>(state.range(1)))) {
        return;
    }
    QAbstractButton& convert = ConvertButton(dlg);
    convert.click(); // the working copies' and the output image's first touch is not timed
    QApplication::processEvents();
    TimeOnCores(state, [&convert] {
        convert.click();
        QApplication::processEvents(); // the repaint the run asked for
    });
    dlg.DestroyWindow();
}
// 16 and 96 megapixels.
BENCHMARK(BM_ConvertButtonOnCores)
    ->ArgNames({"width", "height"})
    ->Args({kSide, kSide})
    ->Args({12000, 8000})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    AfxEnableControlContainer();
    FreeImage_Initialise(FALSE);
    if (argc > 1 && std::strcmp(argv[1], kFirstConversionFlag) == 0) {
        const int result = RunFirstConversionChild(argc, argv);
        FreeImage_DeInitialise();
        return result;
    }
    const std::string photo = PhotoFile();
    RegisterFirstConversion(photo.c_str());
    // Repetitions of the engine alone and of the button are interleaved by default, so that
    // the machine's slow drifts touch both alike; a flag given on the command line wins.
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc + 1); // with argv's closing null
    args.insert(args.begin() + 1, interleave);
    int count = argc + 1;
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [size, file] : PhotoFiles()) {
        std::remove(file.c_str());
    }
    FreeImage_DeInitialise();
    return 0;
}
