#include <ymbase/text/timer.h>

#include <ymbase/platform/exception.h>
#include <ymbase/platform/system.h>

#include <memory>
#include <new>

namespace YM {

// ---- TimerBasic -----------------------------------------------------------------

TimerBasic::TimerBasic(const TimerBasic& other) noexcept
    : m_nReserved(other.m_nReserved), m_nDuration(other.m_nDuration.load())
{
}

TimerBasic& TimerBasic::operator=(const TimerBasic& other) noexcept
{
    m_nReserved = other.m_nReserved;
    m_nDuration.store(other.m_nDuration.load());
    return *this;
}

TimerBasic::~TimerBasic() = default;

void TimerBasic::OnTimer(ULONG) {}

void TimerBasic::SetTimer(ULONG period, ULONG duration)
{
    m_nDuration.store(duration);
    if (duration == 0 || period == 0 || period > duration)
        return;
    const ULONG whole = duration / period, rest = duration % period;
    const ULONG n = whole + (rest != 0 ? 1 : 0);
    std::uint64_t elapsed = 0;
    ULONG wait = period;
    for (ULONG i = 0; i < n; ++i) {
        OnTimer(i);
        if (m_nDuration.load() < elapsed)
            return;
        if (rest != 0 && i == n - 1)
            wait = rest;
        SleepMilliseconds(wait);
        elapsed += period;
    }
}

// ---- TimerQn ----------------------------------------------------------------------

TimerQn::~TimerQn() = default;

void TimerQn::OnTimer(ULONG, ULONG) {}

void TimerQn::KillTimer() noexcept
{
    if (PeriodicTimer* timer = m_hTimer.exchange(nullptr))
        timer->Stop();
}

void TimerQn::EndRun(PeriodicTimer& timer) noexcept
{
    if (m_hTimer.exchange(nullptr) == nullptr)
        timer.WaitStopped(); // a KillTimer took it: let its Stop land first
}

void TimerQn::SetTimer(ULONG period)
{
    if (m_hTimer.load() != nullptr)
        return;
    std::unique_ptr<PeriodicTimer> timer(new (std::nothrow) PeriodicTimer);
    if (timer == nullptr || !timer->IsValid())
        return;
    PeriodicTimer* expected = nullptr;
    if (!m_hTimer.compare_exchange_strong(expected, timer.get()))
        return;
    try {
        if (!timer->Set(100, period)) {
            EndRun(*timer);
            return;
        }
        for (;;) {
            std::uint64_t when = 0;
            const PeriodicTimer::Wake wake = timer->Wait(when);
            if (wake == PeriodicTimer::Wake::Fired) {
                OnTimer(ULONG(when & 0xFFFFFFFFu), ULONG(when >> 32));
                continue;
            }
            if (wake == PeriodicTimer::Wake::Failed) { // not a normal end: no auto-delete
                EndRun(*timer);
                return;
            }
            break; // Stopped: a KillTimer has emptied m_hTimer
        }
    } catch (CException* e) {
        e->Delete();
        EndRun(*timer);
        return;
    } catch (...) {
        EndRun(*timer);
        return;
    }
    timer.reset();
    if (m_bAutoDelete)
        delete this;
}

} // namespace YM
