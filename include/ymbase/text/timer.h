#pragma once
// Two base classes that run a client's periodic work on the client's own
// thread: derive, override OnTimer and call SetTimer, which returns when the
// run has ended. TimerBasic ticks a fixed number of times over a duration
// with plain sleeps; TimerQn runs on a periodic timer until it is stopped.
// Neither creates a thread; callbacks run on the thread blocked in SetTimer.
#include <ymbase/platform/export.h>
#include <ymbase/platform/timer.h>
#include <ymbase/platform/types.h>

#include <atomic>

namespace YM {

class YM_API TimerBasic {
public:
    TimerBasic() noexcept = default;
    // Both fields are copied.
    TimerBasic(const TimerBasic& other) noexcept;
    TimerBasic& operator=(const TimerBasic& other) noexcept;

    // Slots in this order: OnTimer, the destructor.

    // Tick number tick (0, 1, ...) of the running SetTimer; does nothing here.
    virtual void OnTimer(ULONG tick);
    virtual ~TimerBasic();

    // Runs on the calling thread and returns when done; both in milliseconds.
    // m_nDuration = duration; no tick when duration or period is 0 or period >
    // duration. Otherwise ceil(duration / period) ticks: OnTimer(i), then a
    // sleep of period (the last one shortened to duration mod period when that
    // is not 0). After OnTimer(i) the loop stops when m_nDuration is below
    // i * period, so a KillTimer during tick 0 or a sleep lets one more tick
    // run. Exceptions from OnTimer pass to the caller.
    void SetTimer(ULONG period, ULONG duration);
    // m_nDuration = 0, which ends a running loop at its next check. Safe from
    // any thread.
    void KillTimer() noexcept { m_nDuration.store(0); }

    ULONG m_nReserved = 0;            // copied; not used by the class
    std::atomic<ULONG> m_nDuration{0}; // duration of the running or last SetTimer (ms)
};

class YM_API TimerQn {
public:
    // No timer, no auto-delete.
    TimerQn() noexcept = default;
    // A copy starts stopped: only m_bAutoDelete is copied, and an assignment
    // leaves this object's own timer alone.
    TimerQn(const TimerQn& other) noexcept : m_bAutoDelete(other.m_bAutoDelete) {}
    TimerQn& operator=(const TimerQn& other) noexcept
    {
        m_bAutoDelete = other.m_bAutoDelete;
        return *this;
    }

    // Slots in this order: OnTimer, the destructor.

    // One expiry: low and high 32 bits of the scheduled firing time as a file
    // time (100-ns intervals since 1601-01-01 UTC). Does nothing here.
    virtual void OnTimer(ULONG low, ULONG high);
    // Does not stop a running timer.
    virtual ~TimerQn();

    // Runs the timer on the calling thread until it is stopped: the first
    // OnTimer at once (100 ns), then one every period milliseconds (0: the
    // first only), each on this thread. Expiries missed while OnTimer ran are
    // folded into the next call. Returns when KillTimer is called (from
    // OnTimer or from another thread), or when OnTimer raises: the exception
    // is absorbed (a CException pointer deleted) and the object is not
    // deleted. After a normal end with m_bAutoDelete set, the object deletes
    // itself (so it must be on the heap). Returns at once when the system
    // gives no timer, or when this object's timer is already running. The
    // timer's descriptors are closed before SetTimer returns. Each run has a
    // timer of its own, so several TimerQn may run at once on their threads.
    void SetTimer(ULONG period);
    // Stops the running timer (the next wait of SetTimer ends it; no OnTimer
    // follows a KillTimer made inside OnTimer) and empties m_hTimer; nothing
    // without a timer. Safe from any thread.
    void KillTimer() noexcept;

    std::atomic<PeriodicTimer*> m_hTimer{nullptr}; // the running timer; null when stopped
    bool m_bAutoDelete = false;

private:
    // Empties m_hTimer at the end of a run, waiting for a KillTimer that has
    // taken the timer to finish.
    void EndRun(PeriodicTimer& timer) noexcept;
};

} // namespace YM
