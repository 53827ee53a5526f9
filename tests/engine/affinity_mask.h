// The calling thread's affinity mask as it was, narrowed on request and restored when this
// goes. Threads that the calling thread starts inherit its mask.
#pragma once

#include <sched.h>

class AffinityMask {
public:
    AffinityMask() {
        CPU_ZERO(&m_all);
        m_read = sched_getaffinity(0, sizeof(m_all), &m_all) == 0;
    }
    ~AffinityMask() { Restore(); }
    AffinityMask(const AffinityMask&) = delete;
    AffinityMask& operator=(const AffinityMask&) = delete;

    bool Read() const { return m_read; }
    int Count() const { return CPU_COUNT(&m_all); }

    // The first count processors of the mask as it was.
    bool Narrow(int count) {
        cpu_set_t narrowed;
        CPU_ZERO(&narrowed);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
            if (CPU_ISSET(cpu, &m_all)) {
                CPU_SET(cpu, &narrowed);
                ++taken;
            }
        }
        return sched_setaffinity(0, sizeof(narrowed), &narrowed) == 0;
    }
    void Restore() {
        if (m_read) {
            sched_setaffinity(0, sizeof(m_all), &m_all);
        }
    }

private:
    cpu_set_t m_all;
    bool m_read = false;
};
