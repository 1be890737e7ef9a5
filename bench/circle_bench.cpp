// Angles and arcs against S2 geometry's S1Angle and S1Interval: normalising
// angles, membership of points in arcs, and intersection of arc pairs. Each
// iteration handles 1e6 items; both sides read the same data.
#include <ymbase/circle/range_s1.h>
#include <ymbase/circle/s1.h>

#include <benchmark/benchmark.h>
#include <s2/s1angle.h>
#include <s2/s1interval.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Times three circle operations in pairs, one loop over YM's classes and one over S2 or the
// standard library, with both loops of a pair reading the same arrays. The first call to data()
// builds those arrays from a fixed seed and later calls share them read-only, so the order in
// which the benchmarks run does not change the input. Each loop folds its results into one sum or
// count and hands that to DoNotOptimize, without which the compiler could drop the work. Both
// sides of a pair must keep doing the same work per item, or their times no longer compare.
constexpr int kCount = 1000000;
constexpr int kArcs = 4096; // arcs reused round-robin, so the data stays cache-resident

struct Data {
    std::vector<double> raw;    // angles in [-20, 20]
    std::vector<double> points; // normalised angles
    std::vector<YM::RangeS1> arcs;
    std::vector<S1Interval> intervals;
    std::vector<int> pairA, pairB;

    Data()
    {
        // One generator feeds all the arrays in sequence, so adding, removing or reordering a draw
        // changes all the data drawn after it.
        std::mt19937_64 gen(20261223);
        std::uniform_real_distribution<double> wide(-20.0, 20.0);
        // The bounds lie just inside pi, so the draws already are valid angles before Factorize
        // sees them.
        std::uniform_real_distribution<double> angle(-3.14159265358979, 3.14159265358979);
        raw.resize(kCount);
        points.resize(kCount);
        for (int i = 0; i < kCount; ++i) {
            raw[i] = wide(gen);
            points[i] = YM::S1::Factorize(angle(gen));
        }
        // Arcs of every kind: short, long, across the seam.
        for (int i = 0; i < kArcs; ++i) {
            const double lo = YM::S1::Factorize(angle(gen));
            // The two ends are drawn independently, so lo may exceed hi. S1Interval reads such a
            // pair as an arc over the seam: lo = 3 and hi = -3 cover about 0.28 radians through
            // pi.
            const double hi = YM::S1::Factorize(angle(gen));
            arcs.emplace_back(lo, hi);
            intervals.emplace_back(lo, hi);
        }
        std::uniform_int_distribution<int> pick(0, kArcs - 1);
        pairA.resize(kCount);
        pairB.resize(kCount);
        for (int i = 0; i < kCount; ++i) {
            pairA[i] = pick(gen);
            pairB[i] = pick(gen);
        }
    }
};

const Data& data()
{
    // Built on first use. The benchmarks call data() before their timed loop, so this cost stays
    // out of the results.
    static const Data d;
    return d;
}

void NormaliseOurs(benchmark::State& state)
{
    const auto& d = data();
    for (auto _ : state) {
        double sum = 0;
        for (double x : d.raw)
            sum += YM::S1(x).GetAngle();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// Normalized() brings the angle into (-pi, pi], for example 20 becomes 20 - 3 * 2 pi, about 1.15.
void NormaliseS2(benchmark::State& state)
{
    const auto& d = data();
    for (auto _ : state) {
        double sum = 0;
        for (double x : d.raw)
            sum += S1Angle::Radians(x).Normalized().radians();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// The static form runs the normalisation twice; the peer is the bare remainder.
void FactorizeOurs(benchmark::State& state)
{
    const auto& d = data();
    for (auto _ : state) {
        double sum = 0;
        for (double x : d.raw)
            sum += YM::S1::Factorize(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// The remainder lies in [-pi, pi], and both ends are possible, so it does slightly less than a
// normalisation that must choose one of them.
void FactorizeS2(benchmark::State& state)
{
    const auto& d = data();
    for (auto _ : state) {
        double sum = 0;
        for (double x : d.raw)
            sum += std::remainder(x, 2 * M_PI);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void ContainsOurs(benchmark::State& state)
{
    const auto& d = data();
    for (auto _ : state) {
        int n = 0;
        // The mask works as a modulo because kArcs is a power of two: point 5000 meets arc 5000 -
        // 4096 = 904. Another value of kArcs must be a power of two as well.
        for (int i = 0; i < kCount; ++i)
            n += d.arcs[i & (kArcs - 1)].In(d.points[i]);
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void ContainsS2(benchmark::State& state)
{
    const auto& d = data();
    for (auto _ : state) {
        int n = 0;
        for (int i = 0; i < kCount; ++i)
            n += d.intervals[i & (kArcs - 1)].Contains(d.points[i]);
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void IntersectOurs(benchmark::State& state)
{
    const auto& d = data();
    for (auto _ : state) {
        double sum = 0;
        YM::RangeS1 t, r; // the in-place operation works on copies of the pair
        for (int i = 0; i < kCount; ++i) {
            // The shared arcs are const, and arcs come up in many pairs, so each item starts from
            // fresh copies. Copying is part of the measured time.
            t = d.arcs[d.pairA[i]];
            r = d.arcs[d.pairB[i]];
            sum += t.Intersect(r) + t.a;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void IntersectS2(benchmark::State& state)
{
    const auto& d = data();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kCount; ++i) {
            // Intersection returns a new interval. Reading both the emptiness and the lower end
            // mirrors the other side, which uses the return value and t.a.
            const S1Interval x = d.intervals[d.pairA[i]].Intersection(d.intervals[d.pairB[i]]);
            sum += x.is_empty() + x.lo();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

} // namespace

BENCHMARK(NormaliseOurs)->Name("normalise/1e6:ours")->Unit(benchmark::kMillisecond);
BENCHMARK(NormaliseS2)->Name("normalise/1e6:s2")->Unit(benchmark::kMillisecond);
// The text before the colon names the comparison and the text after it the side, so two names of a
// pair must agree up to the colon.
BENCHMARK(FactorizeOurs)->Name("factorize_vs_remainder/1e6:ours")->Unit(benchmark::kMillisecond);
BENCHMARK(FactorizeS2)->Name("factorize_vs_remainder/1e6:s2")->Unit(benchmark::kMillisecond);
BENCHMARK(ContainsOurs)->Name("arc_contains/1e6:ours")->Unit(benchmark::kMillisecond);
BENCHMARK(ContainsS2)->Name("arc_contains/1e6:s2")->Unit(benchmark::kMillisecond);
BENCHMARK(IntersectOurs)->Name("arc_intersect/1e6:ours")->Unit(benchmark::kMillisecond);
BENCHMARK(IntersectS2)->Name("arc_intersect/1e6:s2")->Unit(benchmark::kMillisecond);
