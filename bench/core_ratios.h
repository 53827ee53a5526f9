// One piece of work timed on all the processors this process may use, on two and on one,
// as ratios taken in one run. The calling thread's affinity mask is narrowed around each
// timing (threads it starts inherit it), and the three masks take turns in a rotating order
// so that the machine's drifts touch each alike.
#pragma once

#include "tests/engine/affinity_mask.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

// A ratio's mean, lowest and highest over the iterations.
class RatioSpread {
public:
    void Add(double ratio) {
        m_sum += ratio;
        m_min = std::min(m_min, ratio);
        m_max = std::max(m_max, ratio);
        ++m_count;
    }
    void Report(benchmark::State& state, const std::string& name) const {
        if (m_count == 0) {
            return;
        }
        state.counters[name] = m_sum / m_count;
        state.counters[name + "_min"] = m_min;
        state.counters[name + "_max"] = m_max;
    }

private:
    double m_sum = 0.0;
    double m_min = std::numeric_limits<double>::infinity();
    double m_max = 0.0;
    int m_count = 0;
};

// Each iteration times run() once on all processors, once on two and once on one; the
// iteration's time is the one on all of them (use with UseManualTime). Counters: all_cores,
// the ratios all_over_one and two_over_one with their _min and _max, and the mean ms of each.
template <class Run> void TimeOnCores(benchmark::State& state, const Run& run) {
    AffinityMask mask;
    if (!mask.Read() || mask.Count() < 2) {
        state.SkipWithError("needs an affinity mask of two processors or more");
        return;
    }
    const int counts[] = {mask.Count(), 2, 1};
    double totals[3] = {};
    RatioSpread allOverOne, twoOverOne;
    int turn = 0;
    for (auto _ : state) {
        double seconds[3] = {};
        for (int i = 0; i < 3; ++i) {
            const int which = (turn + i) % 3;
            mask.Narrow(counts[which]);
            const auto start = std::chrono::steady_clock::now();
            run();
            seconds[which] =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        mask.Restore();
        turn = (turn + 1) % 3;
        allOverOne.Add(seconds[0] / seconds[2]);
        twoOverOne.Add(seconds[1] / seconds[2]);
        for (int i = 0; i < 3; ++i) {
            totals[i] += seconds[i];
        }
        state.SetIterationTime(seconds[0]);
    }
    allOverOne.Report(state, "all_over_one");
    twoOverOne.Report(state, "two_over_one");
    const double iterations = static_cast<double>(state.iterations());
    state.counters["all_cores"] = mask.Count();
    state.counters["all_ms"] = totals[0] * 1e3 / iterations;
    state.counters["two_ms"] = totals[1] * 1e3 / iterations;
    state.counters["one_ms"] = totals[2] * 1e3 / iterations;
}
