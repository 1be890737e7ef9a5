#include <ymbase/platform/exception.h>
#include <ymbase/platform/system.h>
#include <ymbase/text/timer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <dirent.h>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace YM;

namespace {

// Number of descriptors the process has open.
int OpenDescriptors()
{
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    if (d == nullptr)
        return -1;
    while (dirent* e = readdir(d))
        n += e->d_name[0] != '.';
    closedir(d);
    return n - 1; // the directory's own descriptor
}

std::uint64_t Millis()
{
    return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count());
}

// ---- TimerBasic ----------------------------------------------------------------------

struct Ticks : TimerBasic {
    std::vector<ULONG> seen;
    ULONG killAt = ~0u;
    void OnTimer(ULONG tick) override
    {
        seen.push_back(tick);
        if (tick == killAt)
            KillTimer();
    }
};

std::vector<ULONG> Upto(ULONG n)
{
    std::vector<ULONG> v;
    for (ULONG i = 0; i < n; ++i)
        v.push_back(i);
    return v;
}

} // namespace

TEST(TimerBasic, TickCountsOverTheDuration)
{
    struct Case {
        ULONG period, duration;
        ULONG ticks;
    };
    const Case cases[] = {{10, 100, 10}, {30, 100, 4}, {100, 100, 1}, {7, 20, 3},
                          {1000, 100, 0}, {0, 100, 0}, {10, 0, 0}};
    for (const Case& c : cases) {
        Ticks t;
        const std::uint64_t start = Millis();
        t.SetTimer(c.period, c.duration);
        const std::uint64_t took = Millis() - start;
        EXPECT_EQ(t.seen, Upto(c.ticks)) << c.period << "/" << c.duration;
        EXPECT_EQ(t.m_nDuration.load(), c.duration);
        if (c.ticks != 0) {
            EXPECT_GE(took, c.duration) << "the sleeps add up to the duration"; // sleeps never end early
        }
    }
}

TEST(TimerBasic, KillTimerInsideATick)
{
    Ticks late;
    late.killAt = 3;
    late.SetTimer(5, 100);
    EXPECT_EQ(late.seen, Upto(4)); // no tick 4
    EXPECT_EQ(late.m_nDuration.load(), 0u);

    Ticks first;
    first.killAt = 0;
    first.SetTimer(5, 100);
    EXPECT_EQ(first.seen, Upto(2)); // a kill during tick 0 lets tick 1 run
}

TEST(TimerBasic, KillTimerFromAnotherThread)
{
    struct Slow : TimerBasic {
        std::atomic<ULONG> count{0};
        void OnTimer(ULONG) override { ++count; }
    } t;
    std::thread killer([&] {
        while (t.count.load() < 3)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        t.KillTimer();
    });
    t.SetTimer(2, 600000); // ten minutes unless stopped
    killer.join();
    EXPECT_GE(t.count.load(), 3u);
    EXPECT_LT(t.count.load(), 1000u);
    EXPECT_EQ(t.m_nDuration.load(), 0u);
}

TEST(TimerBasic, CopyCopiesBothFields)
{
    TimerBasic a;
    a.m_nReserved = 7;
    a.SetTimer(1000, 100);
    TimerBasic b(a), c;
    c = a;
    EXPECT_EQ(b.m_nReserved, 7u);
    EXPECT_EQ(b.m_nDuration.load(), 100u);
    EXPECT_EQ(c.m_nReserved, 7u);
    EXPECT_EQ(c.m_nDuration.load(), 100u);
}

// ---- TimerQn ------------------------------------------------------------------------

namespace {

struct Counting : TimerQn {
    std::atomic<int> calls{0};
    int killAt = -1;
    int throwAt = -1;
    bool throwPointer = false;
    bool* deleted = nullptr;
    std::vector<std::uint64_t> times;
    void OnTimer(ULONG low, ULONG high) override
    {
        times.push_back((std::uint64_t(high) << 32) | low);
        const int n = ++calls;
        if (n == throwAt) {
            if (throwPointer)
                ThrowInvalidArg("from OnTimer");
            throw std::runtime_error("from OnTimer");
        }
        if (n == killAt)
            KillTimer();
    }
    ~Counting() override
    {
        if (deleted != nullptr)
            *deleted = true;
    }
};

} // namespace

TEST(TimerQn, KillTimerInsideTheFirstCall)
{
    const int fds = OpenDescriptors();
    Counting t;
    t.killAt = 1;
    t.SetTimer(1);
    EXPECT_EQ(t.calls.load(), 1);
    EXPECT_EQ(t.m_hTimer.load(), nullptr);
    EXPECT_EQ(OpenDescriptors(), fds);
}

TEST(TimerQn, FiringTimesAreFileTimesOnTheSchedule)
{
    Counting t;
    t.killAt = 5;
    const std::uint64_t before = GetSystemFileTime();
    t.SetTimer(3);
    const std::uint64_t after = GetSystemFileTime();
    ASSERT_EQ(t.times.size(), 5u);
    // 100-ns units since 1601: 2020-01-01 is 132223104000000000.
    EXPECT_GT(t.times[0], 132223104000000000ull);
    EXPECT_GE(t.times[0] + 10000, before); // within a millisecond of the start
    EXPECT_LE(t.times.back(), after);
    for (std::size_t i = 1; i < t.times.size(); ++i) {
        const std::uint64_t step = t.times[i] - t.times[i - 1];
        EXPECT_GT(step, 0u);
        EXPECT_EQ(step % 30000, 0u) << "whole periods of 3 ms";
    }
}

TEST(TimerQn, AutoDeleteAfterANormalEnd)
{
    bool deleted = false;
    auto* t = new Counting;
    t->deleted = &deleted;
    t->killAt = 1;
    t->m_bAutoDelete = true;
    t->SetTimer(5);
    EXPECT_TRUE(deleted);
}

TEST(TimerQn, ExceptionsEndTheRunQuietly)
{
    for (bool pointer : {false, true}) {
        const int fds = OpenDescriptors();
        bool deleted = false;
        auto* t = new Counting;
        t->deleted = &deleted;
        t->throwAt = 2;
        t->throwPointer = pointer; // a CException pointer is deleted (ASan would see a leak)
        t->m_bAutoDelete = true;
        EXPECT_NO_THROW(t->SetTimer(1));
        EXPECT_FALSE(deleted);
        EXPECT_EQ(t->calls.load(), 2);
        EXPECT_EQ(t->m_hTimer.load(), nullptr);
        EXPECT_EQ(OpenDescriptors(), fds);
        delete t;
    }
}

TEST(TimerQn, KillTimerFromAnotherThread)
{
    const int fds = OpenDescriptors();
    Counting t;
    std::thread killer([&] {
        while (t.calls.load() < 3)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        t.KillTimer();
    });
    t.SetTimer(1);
    killer.join();
    EXPECT_GE(t.calls.load(), 3);
    EXPECT_EQ(t.m_hTimer.load(), nullptr);
    EXPECT_EQ(OpenDescriptors(), fds);
    t.KillTimer(); // stopped: nothing
}

TEST(TimerQn, PeriodZeroFiresOnce)
{
    const int fds = OpenDescriptors();
    Counting t;
    std::thread killer([&] {
        while (t.calls.load() < 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        t.KillTimer();
    });
    t.SetTimer(0);
    killer.join();
    EXPECT_EQ(t.calls.load(), 1);
    EXPECT_EQ(OpenDescriptors(), fds);
}

TEST(TimerQn, TwoTimersRunAtOnceAndRacingKillsAreSafe)
{
    const int fds = OpenDescriptors();
    for (int round = 0; round < 20; ++round) {
        Counting a, b;
        a.killAt = 3;
        std::thread other([&] { b.SetTimer(1); });
        std::thread killer([&] {
            while (b.calls.load() < 1 + round % 3)
                std::this_thread::yield();
            b.KillTimer();
            b.KillTimer();
        });
        a.SetTimer(1);
        killer.join();
        other.join();
        EXPECT_EQ(a.calls.load(), 3);
        EXPECT_GE(b.calls.load(), 1);
    }
    EXPECT_EQ(OpenDescriptors(), fds);
}

TEST(TimerQn, CopiesStartStoppedAndNestedSetTimerReturns)
{
    struct Nested : TimerQn {
        int calls = 0;
        void OnTimer(ULONG, ULONG) override
        {
            ++calls;
            SetTimer(1); // already running: returns at once
            KillTimer();
        }
    } n;
    n.SetTimer(1);
    EXPECT_EQ(n.calls, 1);

    TimerQn a;
    a.m_bAutoDelete = true;
    TimerQn b(a), c;
    c = a;
    EXPECT_TRUE(b.m_bAutoDelete);
    EXPECT_TRUE(c.m_bAutoDelete);
    EXPECT_EQ(b.m_hTimer.load(), nullptr);
}
