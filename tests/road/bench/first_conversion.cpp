// Load Image, a pause while the user would pick the settings, then Convert twice, in a
// process that has done nothing else: the first Convert pays for every page that the
// conversion touches first, the second is the repeated run. Peak resident memory (VmHWM)
// is read before and after each.
#include "tests/road/bench/first_conversion.h"

#include "app/ascii_art_dlg.h"
#include "res/resource.h"
#include "tests/road/modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kSmallestTextSize = 0; // slider position of height 6

// A field of /proc/self/status in kB, or -1.
long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        // rfind at position 0 is a starts-with test; because the prefix includes the colon, a
        // field whose name merely begins with the same letters does not match. atol skips the
        // spaces and stops at the unit, and -1 means the file or the field was not found.
        if (line.rfind(prefix, 0) == 0) {
            return std::atol(line.c_str() + prefix.size());
        }
    }
    return -1;
}

void HandleEventsFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    // The do-while handles events at least once even for a 0 ms pause, and each pass is capped at
    // 5 ms so the elapsed time is checked often.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (timer.elapsed() < ms);
}

double SecondsOfClick(QAbstractButton& button) {
    const auto start = std::chrono::steady_clock::now();
    button.click();
    // The timed span includes this event pass, so the repaint is counted with the click.
    QApplication::processEvents(); // the repaint the run asked for
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

QAbstractButton& Button(CAsciiArtDlg& dlg, int id) {
    return *static_cast<QAbstractButton*>(dlg.GetDlgItem(id)->GetWidget());
}

struct ChildFigures {
    double first = 0, second = 0;
    double rssBefore = 0, hwmBefore = 0, hwmFirst = 0, hwmSecond = 0;
};

bool RunChild(const std::string& self, const char* photo, int pauseMs, ChildFigures& figures) {
    // The child is this same executable run with the flag, the photo and the pause. It fails if
    // popen fails, the child exits non-zero, or fewer than six numbers are read.
    const std::string command =
        "'" + self + "' " + kFirstConversionFlag + " '" + photo + "' " + std::to_string(pauseMs);
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return false;
    }
    const int read =
        std::fscanf(pipe, "%lf %lf %lf %lf %lf %lf", &figures.first, &figures.second,
                    &figures.rssBefore, &figures.hwmBefore, &figures.hwmFirst, &figures.hwmSecond);
    return pclose(pipe) == 0 && read == 6;
}

void BM_FirstConvertAfterLoad(benchmark::State& state, const char* photo) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    ChildFigures sum;
    for (auto _ : state) {
        ChildFigures figures;
        if (!RunChild(self, photo, static_cast<int>(state.range(0)), figures)) {
            state.SkipWithError("the child failed");
            return;
        }
        // Only the first Convert becomes the iteration time; the other figures are summed and
        // averaged after the loop.
        state.SetIterationTime(figures.first);
        sum.second += figures.second;
        sum.rssBefore += figures.rssBefore;
        sum.hwmBefore += figures.hwmBefore;
        sum.hwmFirst += figures.hwmFirst;
        sum.hwmSecond += figures.hwmSecond;
    }
    const auto average = [&state](double total, double scale) {
        // Worked: hwm sums of 2048000 kB over 5 iterations give 2048000 / 1024 / 5 = 400 MB;
        // seconds are scaled by 1e3 to milliseconds.
        return benchmark::Counter(total * scale / static_cast<double>(state.iterations()));
    };
    state.counters["second_ms"] = average(sum.second, 1e3);
    state.counters["rss_before_MB"] = average(sum.rssBefore, 1.0 / 1024);
    state.counters["hwm_before_MB"] = average(sum.hwmBefore, 1.0 / 1024);
    state.counters["hwm_first_MB"] = average(sum.hwmFirst, 1.0 / 1024);
    state.counters["hwm_second_MB"] = average(sum.hwmSecond, 1.0 / 1024);
}

} // namespace

int RunFirstConversionChild(int argc, char** argv) {
    // The expected argv is program, flag, photo path and pause in milliseconds.
    if (argc != 4) {
        return 1;
    }
    ModalAnswerer answer;
    CAsciiArtDlg dlg;
    if (!dlg.Create(IDD_ASCIIART_DIALOG)) {
        return 1;
    }
    dlg.m_TextSizeBar.SetScrollPos(kSmallestTextSize);
    // The file must be queued before Load Image is clicked, so that ModalAnswerer can supply it to
    // the file dialog the click opens.
    answer.QueueFile(argv[2]);
    Button(dlg, IDC_LOAD_IMAGE).click();
    if (dlg.m_InputPane.GetImage() == nullptr) {
        return 1;
    }
    HandleEventsFor(std::atoi(argv[3]));
    ChildFigures figures;
    // Current and peak memory are read before the first Convert, and the peak again after each
    // run, so the growth of each run is separable.
    figures.rssBefore = StatusKb("VmRSS");
    figures.hwmBefore = StatusKb("VmHWM");
    figures.first = SecondsOfClick(Button(dlg, IDC_CONVERT));
    figures.hwmFirst = StatusKb("VmHWM");
    figures.second = SecondsOfClick(Button(dlg, IDC_CONVERT));
    figures.hwmSecond = StatusKb("VmHWM");
    // The order and count of the printed fields must match RunChild's fscanf.
    std::printf("%.6f %.6f %.0f %.0f %.0f %.0f\n", figures.first, figures.second, figures.rssBefore,
                figures.hwmBefore, figures.hwmFirst, figures.hwmSecond);
    dlg.DestroyWindow();
    // A failed flush turns into a non-zero exit, which RunChild treats as failure.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

void RegisterFirstConversion(const char* photoPath) {
    // Convert pressed a second after the load, as a user would after picking settings,
    // and at once.
    benchmark::RegisterBenchmark("BM_FirstConvertAfterLoad", BM_FirstConvertAfterLoad, photoPath)
        ->ArgName("pause_ms")
        ->Arg(1000)
        ->Arg(0)
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}
