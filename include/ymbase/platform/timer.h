#pragma once
// A periodic waitable timer on a Linux timerfd, waited for on the thread
// that runs it, with a wake-up descriptor through which any thread can stop
// the wait.
#include <ymbase/platform/export.h>

#include <atomic>
#include <cstdint>

namespace YM {

// 100-ns intervals between 1601-01-01 and 1970-01-01 (UTC).
inline constexpr std::uint64_t kFileTimeUnixEpoch = 116444736000000000ull;

// The current UTC time as a file time: 100-ns intervals since 1601-01-01.
YM_API std::uint64_t GetSystemFileTime() noexcept;

class YM_API PeriodicTimer {
public:
    enum class Wake { Fired, Stopped, Failed };

    // Opens the timer and its wake-up descriptor (close-on-exec); when either
    // cannot be opened, none stays open and IsValid is false.
    PeriodicTimer() noexcept;
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;
    // Closes both descriptors.
    ~PeriodicTimer();

    bool IsValid() const noexcept { return m_nTimer >= 0 && m_nWake >= 0; }

    // Arms the timer on the monotonic clock: the first expiry dueNs
    // nanoseconds from now (at least 1), then one every periodMs milliseconds
    // (0: that one expiry only). False when the system refuses.
    bool Set(std::uint64_t dueNs, std::uint32_t periodMs) noexcept;
    // Blocks until the timer expires or Stop has been called; Stop wins over a
    // pending expiry. Fired: firingTime = the scheduled time of the latest
    // expiry as a file time (expiries missed meanwhile are folded into this
    // one). Stopped: Stop was called and has finished with the object (every
    // later Wait says so too). Failed: the system failed the wait.
    Wake Wait(std::uint64_t& firingTime) noexcept;
    // Blocks until Stop has been called and has finished with the object.
    void WaitStopped() noexcept;
    // Wakes the waiting thread with Stopped. Safe from any thread, once per
    // object; the waiting thread may destroy the object as soon as Wait or
    // WaitStopped returns, so a caller touches the object no more once it has
    // called Stop.
    void Stop() noexcept;

private:
    int m_nTimer = -1;
    int m_nWake = -1;
    std::uint64_t m_nFirstNs = 0; // monotonic time of the first expiry
    std::uint64_t m_nPeriodNs = 0;
    std::uint64_t m_nExpiries = 0;        // expiries read so far
    std::int64_t m_nRealOffsetNs = 0;     // realtime - monotonic when armed
    std::atomic<bool> m_bStopDone{false}; // Stop's last touch of the object

    // Waits for Stop's last touch, which follows its wake-up by moments.
    void AwaitStopDone() const noexcept;
};

} // namespace YM
