#include "engine/band_pass.h"

#include "platform/processors.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Rows of cells per band: small enough that the threads end a pass together and the bar
// moves often, large enough that claiming costs nothing beside the work.
constexpr int kRowsPerBand = 4;

// Threads that run body and are joined when this goes. A thread that cannot be started is
// left out: the bands it would have taken go to the others.
class HelperThreads {
public:
    HelperThreads(int count, const std::function<void()>& body) {
        for (int i = 0; i < count; ++i) {
            try {
                m_threads.emplace_back(body);
            } catch (const std::exception&) {
                break;
            }
        }
    }
    ~HelperThreads() {
        for (std::thread& thread : m_threads) {
            thread.join();
        }
    }
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

private:
    std::vector<std::thread> m_threads;
};

} // namespace

// The bands of one pass: which one is claimed next, which are complete, and whether the
// pass was stopped.
class BandClaims {
public:
    BandClaims(int rows, int rowsPerBand)
        : m_rows(rows), m_rowsPerBand(rowsPerBand), m_bands((rows + rowsPerBand - 1) / rowsPerBand),
          m_complete(std::make_unique<std::atomic<bool>[]>(m_bands)) {}

    int Rows() const { return m_rows; }
    int Bands() const { return m_bands; }
    int BandOf(int row) const { return row / m_rowsPerBand; }
    RowBand RowsOf(int band) const {
        return {band * m_rowsPerBand, std::min(m_rows, (band + 1) * m_rowsPerBand)};
    }

    // The next band in row order, or -1 when none is left or the pass was stopped.
    int Claim() {
        if (m_stopped.load(std::memory_order_acquire)) {
            return -1;
        }
        const int band = m_next.fetch_add(1, std::memory_order_relaxed);
        return band < m_bands ? band : -1;
    }

    void Complete(int band) {
        m_complete[band].store(true, std::memory_order_release);
        m_completions.fetch_add(1, std::memory_order_release);
        m_completions.notify_all();
    }
    bool IsComplete(int band) const { return m_complete[band].load(std::memory_order_acquire); }
    void WaitFor(int band) {
        for (;;) {
            const int seen = m_completions.load(std::memory_order_acquire);
            if (IsComplete(band)) {
                return;
            }
            m_completions.wait(seen, std::memory_order_acquire);
        }
    }

    void Stop() { m_stopped.store(true, std::memory_order_release); }
    bool Stopped() const { return m_stopped.load(std::memory_order_acquire); }

private:
    const int m_rows;
    const int m_rowsPerBand;
    const int m_bands;
    std::unique_ptr<std::atomic<bool>[]> m_complete;
    std::atomic<int> m_next{0};
    std::atomic<int> m_completions{0};
    std::atomic<bool> m_stopped{false};
};

// The rows reported so far, on the thread that runs the pass.
class RowReporter {
public:
    RowReporter(BandClaims& claims, const std::function<bool(int)>& rowComplete)
        : m_claims(claims), m_rowComplete(rowComplete) {}

    // Reports the rows that are complete, in order; with wait, every row that is left,
    // waiting for each in turn.
    void Report(bool wait) {
        while (m_next < m_claims.Rows() && !m_claims.Stopped()) {
            const int band = m_claims.BandOf(m_next);
            if (!m_claims.IsComplete(band)) {
                if (!wait) {
                    return;
                }
                m_claims.WaitFor(band);
            }
            if (m_rowComplete(m_next)) {
                m_claims.Stop();
            }
            ++m_next;
        }
    }

private:
    BandClaims& m_claims;
    const std::function<bool(int)>& m_rowComplete;
    int m_next = 0;
};

bool BandSource::Next(RowBand& band) {
    if (m_current >= 0) {
        m_claims.Complete(m_current);
    }
    if (m_pReporter != nullptr) {
        m_pReporter->Report(false);
    }
    m_current = m_claims.Claim();
    if (m_current < 0) {
        return false;
    }
    band = m_claims.RowsOf(m_current);
    return true;
}

void RunBandPass(const BandPass& pass) {
    if (pass.rows <= 0) {
        return;
    }
    BandClaims claims(pass.rows, kRowsPerBand);
    RowReporter reporter(claims, pass.rowComplete);
    const HelperThreads helpers(std::min(pass.threads, claims.Bands()) - 1, [&claims, &pass] {
        BandSource source(claims, nullptr);
        pass.work(source);
    });
    BandSource own(claims, &reporter);
    pass.work(own);
    // Every band is claimed by now; the ones still being worked are waited for in order.
    reporter.Report(true);
}

int PassThreads(int requested) {
    return requested > 0 ? requested : UsableProcessorCount();
}
