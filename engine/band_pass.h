// One pass of a conversion over the rows of cells, across threads. Bands of rows are claimed
// in row order from a shared counter by this thread and a few helpers that live for the
// pass; this thread alone reports the rows, in order, each once it and every row above it
// are complete, since a report waits on the user-interface thread.
#pragma once

#include <functional>

// Rows first <= r < last.
struct RowBand {
    int first = 0;
    int last = 0;
};

class BandClaims;
class BandSource;
class RowReporter;

struct BandPass {
    int rows = 0;
    // Threads that work, this one included; fewer run when there are fewer bands or a
    // thread cannot be started (its bands are then worked elsewhere).
    int threads = 1;
    // Runs once on every thread of the pass, with that thread's own scratch, and calls
    // Next until it gives false. Bands cover disjoint rows.
    std::function<void(BandSource&)> work;
    // Called on this thread for each row in order, once it is complete. true stops the
    // pass: no band starts after it and no later row is reported.
    std::function<bool(int row)> rowComplete;
};

// Where a thread of the pass takes its bands from.
class BandSource {
public:
    // Made by RunBandPass; the reporter is given to its own thread's source alone.
    BandSource(BandClaims& claims, RowReporter* pReporter)
        : m_claims(claims), m_pReporter(pReporter) {}

    // The next band to work on; false when none is left or the pass was stopped. The band
    // handed out before counts as complete from this call on.
    bool Next(RowBand& band);

private:
    BandClaims& m_claims;
    RowReporter* m_pReporter;
    int m_current = -1;
};

// Returns when every band begun has ended and every helper has been joined.
void RunBandPass(const BandPass& pass);

// The threads a pass runs on: requested when above 0, else one per processor that this
// thread may run on.
int PassThreads(int requested);
