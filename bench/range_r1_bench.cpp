// RangeR1 Intersect, Subtract and In over 1e6 pairs, against the same
// arithmetic written on a plain struct of two doubles and a flag.
#include <ymbase/interval/range_r1.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Times RangeR1's Intersect, Subtract and In against PlainIntersect, PlainSubtract and PlainIn on
// the same random pairs. GetData builds the pairs once, before the timed loops, in both
// representations under a common index. Intersect and Subtract write into their operands, so those
// loops work on copies. Results are accumulated to keep the work from being optimized away. T is
// the tolerance for comparing bounds.
constexpr double T = 1e-10;
constexpr size_t kPairs = 1000000;

struct Plain {
    double a, b;
    bool external;
};

inline bool PlainIn(const Plain& r, double x, double tol)
{
    const double lo = r.a < r.b ? r.a : r.b;
    const double hi = r.a < r.b ? r.b : r.a;
    const bool inside = lo - tol <= x && x <= hi + tol;
    if (!r.external)
        return inside;
    // An external range is the outside of [a, b] with its ends included: for a = 2, b = 5, both x
    // = 7 and x = 5 are in, while x = 3 is not.
    if (std::fabs(x - r.a) < tol || std::fabs(x - r.b) < tol)
        return true;
    return !inside;
}

inline bool PlainIntersect(Plain& p, const Plain& r)
{
    // Apart by more than T: the inverted bounds mark p as empty. Ranges that just touch go on, so
    // [0, 3] with [3, 6] gives [3, 3] and true.
    if (r.a > p.b + T || p.a - T > r.b) {
        p.a = 1e307;
        p.b = -1e307;
        return false;
    }
    // Here p starts later and keeps its a: [3, 8] with [1, 5] gives [3, 5]. In the next branch r
    // ends first and replaces p whole, flag included. In the last, p keeps its b: [1, 5] with [3,
    // 8] gives [3, 5].
    if (p.a - T > r.a) {
        if (!(r.b > p.b + T))
            p.b = r.b;
    } else if (p.b - T > r.b) {
        if (!(std::fabs(p.a - r.a) < T && std::fabs(p.b - r.b) < T && p.external == r.external))
            p = r;
    } else {
        p.a = r.a;
    }
    return p.a <= p.b + T;
}

inline int PlainSubtract(Plain& p, Plain& r)
{
    // The result counts the pieces left. With 2, p holds the left piece and r is overwritten with
    // the right one.
    if (p.a > p.b + T || (PlainIn(r, p.a, T) && PlainIn(r, p.b, T))) {
        p.a = 1e307;
        p.b = -1e307;
        return 0;
    }
    // Intersecting a copy leaves p whole for the case where nothing overlaps.
    Plain c = p;
    if (!PlainIntersect(c, r) || std::fabs(r.b - r.a) < T)
        return 1;
    const bool left = c.a > p.a;
    const bool right = p.b > c.b;
    if (left && !right) {
        if (!(std::fabs(p.b - c.a) < T))
            p.b = c.a;
        return 1;
    }
    if (right && !left) {
        p.a = c.b;
        return 1;
    }
    if (left && right) {
        // r must take p.b before p.b is cut back: [1, 9] minus [3, 5] leaves p = [1, 3] and r =
        // [5, 9].
        r.a = c.b;
        r.b = p.b;
        if (!(std::fabs(p.b - c.a) < T))
            p.b = c.a;
        return 2;
    }
    return 0;
}

struct Data {
    std::vector<YM::RangeR1> p, q;
    std::vector<Plain> pp, pq;
    std::vector<double> x;

    Data()
    {
        // The seed and the order of the draws fix the data, so an extra draw in the loop changes
        // the pairs after it. About a tenth of p is external; q has no external ranges.
        std::mt19937_64 gen(12345);
        std::uniform_real_distribution<double> pos(0, 100), len(0, 20), unit(0, 1);
        p.reserve(kPairs);
        q.reserve(kPairs);
        for (size_t i = 0; i < kPairs; ++i) {
            const double a = pos(gen), b = a + len(gen);
            const double c = pos(gen), d = c + len(gen);
            const bool ext = unit(gen) < 0.1;
            YM::RangeR1 r(a, b);
            r.external = ext;
            p.push_back(r);
            q.emplace_back(c, d);
            pp.push_back({a, b, ext});
            pq.push_back({c, d, false});
            x.push_back(pos(gen));
        }
    }
};

const Data& GetData()
{
    static const Data data;
    return data;
}

void IntersectOurs(benchmark::State& state)
{
    const Data& d = GetData();
    for (auto _ : state) {
        double sum = 0;
        for (size_t i = 0; i < kPairs; ++i) {
            YM::RangeR1 r(d.p[i]);
            sum += r.Intersect(d.q[i]) ? r.a : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    // One iteration covers all the pairs, so the reported rate is pairs per second, not passes.
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void IntersectPlain(benchmark::State& state)
{
    const Data& d = GetData();
    for (auto _ : state) {
        double sum = 0;
        for (size_t i = 0; i < kPairs; ++i) {
            Plain r = d.pp[i];
            sum += PlainIntersect(r, d.pq[i]) ? r.a : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void SubtractOurs(benchmark::State& state)
{
    const Data& d = GetData();
    for (auto _ : state) {
        double sum = 0;
        for (size_t i = 0; i < kPairs; ++i) {
            YM::RangeR1 r(d.p[i]), s(d.q[i]);
            sum += r.Subtract(s) + r.b + s.a;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void SubtractPlain(benchmark::State& state)
{
    const Data& d = GetData();
    for (auto _ : state) {
        double sum = 0;
        for (size_t i = 0; i < kPairs; ++i) {
            Plain r = d.pp[i], s = d.pq[i];
            sum += PlainSubtract(r, s) + r.b + s.a;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void InOurs(benchmark::State& state)
{
    const Data& d = GetData();
    for (auto _ : state) {
        size_t n = 0;
        for (size_t i = 0; i < kPairs; ++i)
            n += d.p[i].In(d.x[i], T);
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void InPlain(benchmark::State& state)
{
    const Data& d = GetData();
    for (auto _ : state) {
        size_t n = 0;
        for (size_t i = 0; i < kPairs; ++i)
            n += PlainIn(d.pp[i], d.x[i], T);
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

} // namespace

// The text before the colon must match within a pair for ratio_main.cpp to print its ratio.
BENCHMARK(IntersectOurs)->Name("intersect:ours");
BENCHMARK(IntersectPlain)->Name("intersect:plain");
BENCHMARK(SubtractOurs)->Name("subtract:ours");
BENCHMARK(SubtractPlain)->Name("subtract:plain");
BENCHMARK(InOurs)->Name("in:ours");
BENCHMARK(InPlain)->Name("in:plain");
