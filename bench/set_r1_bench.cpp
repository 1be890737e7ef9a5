// SetR1 against Boost.ICL's interval_set<double> with closed intervals, on the
// same data: the union of two sets of disjoint intervals (1e4 and 1e5 each),
// the intersection of a set of 1e5 with one interval (covering the middle half
// of its span, and a narrow window of 1%), 1e4 intervals inserted one by one in
// random order, and 1e5 and 1e6 intervals in random order united at once
// (against ICL's one-by-one +=), with the growth from 1e5 to 1e6. Copies of
// the operands are made outside the timing.
#include <ymbase/interval/set_r1.h>

#include <benchmark/benchmark.h>
#include <boost/icl/interval_set.hpp>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Continuous domain: the intervals carry their bounds; all are made closed.
using IclSet = boost::icl::interval_set<double>;
using IclInterval = IclSet::interval_type;

IclInterval Closed(double a, double b) { return boost::icl::interval<double>::closed(a, b); }
using Pairs = std::vector<std::pair<double, double>>;

// n disjoint intervals in increasing order: random lengths and gaps.
Pairs Disjoint(std::size_t n, unsigned seed)
{
    std::mt19937_64 g(seed);
    std::uniform_real_distribution<double> len(0.1, 1.0), gap(0.05, 1.0);
    Pairs out;
    out.reserve(n);
    double x = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double a = x + gap(g);
        const double b = a + len(g);
        out.emplace_back(a, b);
        x = b;
    }
    return out;
}

YM::SetR1 Ours(const Pairs& p)
{
    YM::SetR1 s;
    s.SetSize(0, YM::INT_PTR(p.size())); // one allocation
    for (const auto& [a, b] : p)
        s.AddRange(a, b);
    return s;
}

IclSet Icl(const Pairs& p)
{
    IclSet s;
    for (const auto& [a, b] : p)
        s.add(Closed(a, b));
    return s;
}

void UniteOurs(benchmark::State& state)
{
    const std::size_t n = std::size_t(state.range(0));
    const YM::SetR1 a = Ours(Disjoint(n, 1)), b = Ours(Disjoint(n, 2));
    for (auto _ : state) {
        state.PauseTiming();
        YM::SetR1 t(a);
        state.ResumeTiming();
        t.Unite(b);
        benchmark::DoNotOptimize(t.GetData());
    }
}

void UniteIcl(benchmark::State& state)
{
    const std::size_t n = std::size_t(state.range(0));
    const IclSet a = Icl(Disjoint(n, 1)), b = Icl(Disjoint(n, 2));
    for (auto _ : state) {
        state.PauseTiming();
        IclSet t(a);
        state.ResumeTiming();
        t += b;
        benchmark::DoNotOptimize(t.iterative_size());
    }
}

// The window [lo, hi] as fractions of the span of the set.
std::pair<double, double> Window(const Pairs& p, double from, double to)
{
    const double lo = p.front().first, hi = p.back().second;
    return {lo + from * (hi - lo), lo + to * (hi - lo)};
}

template <int FromPct, int ToPct>
void IntersectOurs(benchmark::State& state)
{
    const Pairs p = Disjoint(std::size_t(state.range(0)), 3);
    const YM::SetR1 a = Ours(p);
    const auto [lo, hi] = Window(p, FromPct / 100.0, ToPct / 100.0);
    const YM::RangeR1 r(lo, hi);
    for (auto _ : state) {
        state.PauseTiming();
        YM::SetR1 t(a);
        state.ResumeTiming();
        benchmark::DoNotOptimize(t.Intersect(r));
    }
}

template <int FromPct, int ToPct>
void IntersectIcl(benchmark::State& state)
{
    const Pairs p = Disjoint(std::size_t(state.range(0)), 3);
    const IclSet a = Icl(p);
    const auto [lo, hi] = Window(p, FromPct / 100.0, ToPct / 100.0);
    const IclInterval r = Closed(lo, hi);
    for (auto _ : state) {
        state.PauseTiming();
        IclSet t(a);
        state.ResumeTiming();
        t &= r;
        benchmark::DoNotOptimize(t.iterative_size());
    }
}

Pairs Shuffled(std::size_t n)
{
    Pairs p = Disjoint(n, 4);
    std::mt19937_64 g(5);
    std::shuffle(p.begin(), p.end(), g);
    return p;
}

void InsertOurs(benchmark::State& state)
{
    const Pairs p = Shuffled(std::size_t(state.range(0)));
    for (auto _ : state) {
        YM::SetR1 s;
        for (const auto& [a, b] : p)
            s.Unite(YM::RangeR1(a, b));
        benchmark::DoNotOptimize(s.GetData());
    }
}

void InsertIcl(benchmark::State& state)
{
    const Pairs p = Shuffled(std::size_t(state.range(0)));
    for (auto _ : state) {
        IclSet s;
        for (const auto& [a, b] : p)
            s.add(Closed(a, b));
        benchmark::DoNotOptimize(s.iterative_size());
    }
}

// Many intervals at once: our bulk union against ICL's one-by-one +=, the way
// each library's users build a set from a pile of intervals. Each side gets
// the intervals in its own form, made outside the timing.
void BulkOurs(benchmark::State& state, std::size_t n)
{
    std::vector<YM::RangeR1> items;
    for (const auto& [a, b] : Shuffled(n))
        items.emplace_back(a, b);
    for (auto _ : state) {
        YM::SetR1 s;
        s.UniteMany(items.data(), YM::INT_PTR(items.size()));
        benchmark::DoNotOptimize(s.GetData());
    }
}

void BulkIcl(benchmark::State& state, std::size_t n)
{
    std::vector<IclInterval> items;
    for (const auto& [a, b] : Shuffled(n))
        items.push_back(Closed(a, b));
    for (auto _ : state) {
        IclSet s;
        for (const IclInterval& r : items)
            s += r;
        benchmark::DoNotOptimize(s.iterative_size());
    }
}

// bulk_random/<n>: ours and ICL, goal 1.0; bulk_growth/1e6: ours at 1e6 over
// ours at 1e5, goal 12 (a sort and a sweep: n log n at most).
const bool bulkRegistered = [] {
    for (const auto& [tag, n] : {std::pair<const char*, std::size_t>{"1e5", 100000}, {"1e6", 1000000}}) {
        const std::string name = std::string("bulk_random/") + tag;
        benchmark::RegisterBenchmark((name + ":ours").c_str(),
                                     [n](benchmark::State& st) {
                                         BulkOurs(st, n);
                                         st.counters["goal"] = 1.0;
                                     })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + ":icl").c_str(), [n](benchmark::State& st) { BulkIcl(st, n); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("bulk_growth/1e6:ours",
                                 [](benchmark::State& st) {
                                     BulkOurs(st, 1000000);
                                     st.counters["goal"] = 12.0;
                                 })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("bulk_growth/1e6:1e5", [](benchmark::State& st) { BulkOurs(st, 100000); })
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

BENCHMARK(UniteOurs)->Name("unite/1e4:ours")->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(UniteIcl)->Name("unite/1e4:icl")->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(UniteOurs)->Name("unite/1e5:ours")->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(UniteIcl)->Name("unite/1e5:icl")->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(IntersectOurs<25, 75>)->Name("intersect_half/1e5:ours")->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(IntersectIcl<25, 75>)->Name("intersect_half/1e5:icl")->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(IntersectOurs<50, 51>)->Name("intersect_narrow/1e5:ours")->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(IntersectIcl<50, 51>)->Name("intersect_narrow/1e5:icl")->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(InsertOurs)->Name("insert_random/1e4:ours")->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(InsertIcl)->Name("insert_random/1e4:icl")->Arg(10000)->Unit(benchmark::kMicrosecond);
