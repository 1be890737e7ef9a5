/*
 * Gives the system time as a file time and runs a periodic timer that one thread waits on and
 * another can stop. A timerfd delivers expiries and an eventfd delivers the stop request; Wait
 * polls both. Set arms the timer and records the start values from which Wait computes each firing
 * time. A stop is a handshake: Stop signals the eventfd and then stores a flag, and the waiter
 * returns only after it has seen that flag, so it may then destroy the object.
 */
#include <ymbase/platform/timer.h>

#include <cerrno>
#include <ctime>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <thread>
#include <unistd.h>

namespace YM {

namespace {

std::uint64_t NowNs(clockid_t clock) noexcept
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return std::uint64_t(ts.tv_sec) * 1000000000ull + std::uint64_t(ts.tv_nsec);
}

// The file time (100 ns since 1601) of ns nanoseconds since the Unix epoch.
std::uint64_t FileTimeOf(std::uint64_t ns) noexcept
{
    return ns / 100 + kFileTimeUnixEpoch;
}

timespec TimespecOf(std::uint64_t ns) noexcept
{
    timespec ts{};
    ts.tv_sec = time_t(ns / 1000000000ull);
    ts.tv_nsec = long(ns % 1000000000ull);
    return ts;
}

} // namespace

std::uint64_t GetSystemFileTime() noexcept
{
    return FileTimeOf(NowNs(CLOCK_REALTIME));
}

PeriodicTimer::PeriodicTimer() noexcept
{
    m_nTimer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    m_nWake = eventfd(0, EFD_CLOEXEC);
    // Either both descriptors exist or both are -1; a half-built pair is closed here.
    if (m_nTimer < 0 || m_nWake < 0) {
        if (m_nTimer >= 0)
            close(m_nTimer);
        if (m_nWake >= 0)
            close(m_nWake);
        m_nTimer = m_nWake = -1;
    }
}

PeriodicTimer::~PeriodicTimer()
{
    if (m_nTimer >= 0)
        close(m_nTimer);
    if (m_nWake >= 0)
        close(m_nWake);
}

bool PeriodicTimer::Set(std::uint64_t dueNs, std::uint32_t periodMs) noexcept
{
    if (!IsValid())
        return false;
    // A zero it_value would disarm the timerfd, so "due now" becomes one nanosecond.
    if (dueNs == 0)
        dueNs = 1;
    const std::uint64_t mono = NowNs(CLOCK_MONOTONIC);
    // The offset is taken once per Set, so later changes of the wall clock do not shift the
    // reported firing times.
    m_nRealOffsetNs = std::int64_t(NowNs(CLOCK_REALTIME) - mono);
    m_nFirstNs = mono + dueNs;
    m_nPeriodNs = std::uint64_t(periodMs) * 1000000ull;
    m_nExpiries = 0;
    itimerspec timing{};
    timing.it_value = TimespecOf(dueNs);
    // A period of 0 gives a zero interval, which makes the timer fire once.
    timing.it_interval = TimespecOf(m_nPeriodNs);
    return timerfd_settime(m_nTimer, 0, &timing, nullptr) == 0;
}

PeriodicTimer::Wake PeriodicTimer::Wait(std::uint64_t& firingTime) noexcept
{
    if (!IsValid())
        return Wake::Failed;
    for (;;) {
        pollfd fds[2] = {{m_nWake, POLLIN, 0}, {m_nTimer, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return Wake::Failed;
        }
        // Tested before the timer, so a stop wins when both are ready.
        if (fds[0].revents != 0) { // the count is left set, so every later wait stops too
            AwaitStopDone();
            return Wake::Stopped;
        }
        if (fds[1].revents == 0)
            continue;
        std::uint64_t n = 0;
        const ssize_t got = read(m_nTimer, &n, sizeof n);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got != ssize_t(sizeof n) || n == 0)
            return Wake::Failed;
        m_nExpiries += n;
        // One read returns all expiries since the last, and the time given is that of the latest.
        // With the first at 5.000 s and a 10 ms period, a read of 1 gives 5.000 s and a following
        // read of 3 gives 5.030 s.
        const std::uint64_t mono = m_nFirstNs + (m_nExpiries - 1) * m_nPeriodNs;
        firingTime = FileTimeOf(std::uint64_t(std::int64_t(mono) + m_nRealOffsetNs));
        return Wake::Fired;
    }
}

void PeriodicTimer::WaitStopped() noexcept
{
    if (m_nWake < 0)
        return;
    pollfd fd{m_nWake, POLLIN, 0};
    while (poll(&fd, 1, -1) < 0 && errno == EINTR) {
    }
    AwaitStopDone();
}

void PeriodicTimer::Stop() noexcept
{
    const std::uint64_t one = 1;
    // Without a valid descriptor the write fails with an error other than EINTR and the loop ends.
    while (write(m_nWake, &one, sizeof one) < 0 && errno == EINTR) {
    }
    // The waiter returns only after it sees this store, so its release of
    // the object is ordered after every access made here.
    m_bStopDone.store(true, std::memory_order_release);
}

void PeriodicTimer::AwaitStopDone() const noexcept
{
    // Spins only for the short gap between the eventfd write and the store in Stop.
    while (!m_bStopDone.load(std::memory_order_acquire))
        std::this_thread::yield();
}

} // namespace YM
