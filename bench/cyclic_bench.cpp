// Cyclic pointer lists against std::list<void*>, and arc sets against an arc
// set kept in a std::multimap (arcs over the seam stored as two pieces).
#include <ymbase/circle/cyclic_list.h>
#include <ymbase/circle/set_s1.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <list>
#include <map>
#include <random>
#include <vector>

using namespace YM;

namespace {

// Measures two kinds of container against standard ones: cyclic pointer lists against std::list,
// and sets of arcs against a multimap of linear pieces. The list cases fill their lists with
// made-up pointers from item() and then build, walk, rotate or join them. The arc cases take their
// input from disjointArcs and randomCuts, whose fixed seeds give both sides the same arcs in the
// same roles. Preparation that would drown the measured step is done before the loop or between
// PauseTiming and ResumeTiming.
constexpr int kListSize = 1000000;
constexpr int kSplices = 1000;

// Makes distinct, non-null values that are multiples of 8: item(0) is 8 and item(1) is 16. They do
// not point at objects, so nothing may dereference or delete them.
void* item(int i)
{
    return reinterpret_cast<void*>(std::uintptr_t(i) * 8 + 8);
}

// ---------------------------------------------------------------- lists

void ListBuildOurs(benchmark::State& state)
{
    for (auto _ : state) {
        // The list lives inside the loop body, so its destruction is timed along with the
        // building, as it is for std::list.
        HVVoidPtrList l;
        for (int i = 0; i < kListSize; ++i)
            l.AddTail(item(i));
        benchmark::DoNotOptimize(l.GetTailPosition());
    }
    state.SetItemsProcessed(state.iterations() * kListSize);
}

void ListBuildStd(benchmark::State& state)
{
    for (auto _ : state) {
        std::list<void*> l;
        for (int i = 0; i < kListSize; ++i)
            l.push_back(item(i));
        benchmark::DoNotOptimize(&l.back());
    }
    state.SetItemsProcessed(state.iterations() * kListSize);
}

// Two laps around the list, starting in the middle.
void ListWalkCyclicOurs(benchmark::State& state)
{
    HVVoidPtrList l;
    POSITION mid = nullptr;
    for (int i = 0; i < kListSize; ++i) {
        // AddTail returns the position of the new node, which is how the middle is found without a
        // walk.
        POSITION p = l.AddTail(item(i));
        if (i == kListSize / 2)
            mid = p;
    }
    for (auto _ : state) {
        std::uintptr_t sum = 0;
        // Each iteration starts again from the middle. GetNextCyclic has to move pos itself, since
        // nothing else in the inner loop does, and two full laps end where they began.
        POSITION pos = mid;
        for (int i = 0; i < 2 * kListSize; ++i)
            sum += std::uintptr_t(l.GetNextCyclic(pos));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kListSize);
}

void ListWalkCyclicStd(benchmark::State& state)
{
    std::list<void*> l;
    for (int i = 0; i < kListSize; ++i)
        l.push_back(item(i));
    // Reaching the middle of a std::list is a linear walk, done once before the timing.
    auto mid = std::next(l.begin(), kListSize / 2);
    for (auto _ : state) {
        std::uintptr_t sum = 0;
        auto it = mid;
        for (int i = 0; i < 2 * kListSize; ++i) {
            sum += std::uintptr_t(*it);
            // std::list has an end position that holds no element, so the wrap needs a test at
            // each step before the next dereference.
            if (++it == l.end())
                it = l.begin();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kListSize);
}

std::vector<int> spliceIndices()
{
    std::mt19937 rng(7);
    // The range leaves out the first and last nodes as built. Indices may repeat, and the fixed
    // seed gives both lists the same sequence.
    std::uniform_int_distribution<int> pick(1, kListSize - 2);
    std::vector<int> idx(kSplices);
    for (int& i : idx)
        i = pick(rng);
    return idx;
}

// Rotations by runs: alternately the run from the head to a node goes to the
// tail, and the run from a node to the tail goes to the head.
void ListSpliceOurs(benchmark::State& state)
{
    HVVoidPtrList l;
    std::vector<POSITION> all;
    all.reserve(kListSize);
    for (int i = 0; i < kListSize; ++i)
        all.push_back(l.AddTail(item(i)));
    std::vector<POSITION> at;
    for (int i : spliceIndices())
        at.push_back(all[std::size_t(i)]);
    for (auto _ : state) {
        // Nodes 0 to 5 show the effect: node 2 with an even k gives 3 4 5 0 1 2, then node 4 with
        // an odd k gives 4 5 0 1 2 3. The cyclic order stays the same and only the head moves. The
        // list is not reset between iterations, so the saved positions must remain valid through
        // all the moves.
        for (int k = 0; k < kSplices; ++k) {
            if (k & 1)
                l.MoveToHead(at[std::size_t(k)]);
            else
                l.MoveToTail(nullptr, at[std::size_t(k)]);
        }
        benchmark::DoNotOptimize(l.GetHeadPosition());
    }
    state.SetItemsProcessed(state.iterations() * kSplices);
}

void ListSpliceStd(benchmark::State& state)
{
    std::list<void*> l;
    std::vector<std::list<void*>::iterator> all;
    all.reserve(kListSize);
    for (int i = 0; i < kListSize; ++i)
        all.push_back(l.insert(l.end(), item(i)));
    std::vector<std::list<void*>::iterator> at;
    for (int i : spliceIndices())
        at.push_back(all[std::size_t(i)]);
    for (auto _ : state) {
        for (int k = 0; k < kSplices; ++k) {
            auto it = at[std::size_t(k)];
            // Splicing within one list relinks nodes in constant time and keeps iterators valid,
            // so those saved in at can be used again in later iterations. The range is half-open,
            // hence std::next(it) below to take the node itself along.
            if (k & 1)
                l.splice(l.begin(), l, it, l.end());
            else
                l.splice(l.end(), l, l.begin(), std::next(it));
        }
        benchmark::DoNotOptimize(&l.front());
    }
    state.SetItemsProcessed(state.iterations() * kSplices);
}

// Splicing a whole list of half a million onto another (the building is not timed).
void ListExtendOurs(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Allocated by hand so that the destruction can be placed in the paused part; a local list
        // would be destroyed at the end of the body with the clock running.
        auto* a = new HVPtrListBase2<int>;
        auto* b = new HVPtrListBase2<int>;
        for (int i = 0; i < kListSize / 2; ++i) {
            a->Add(static_cast<int*>(item(i)), false);
            b->Add(static_cast<int*>(item(i)), false);
        }
        state.ResumeTiming();
        a->Extend(b);
        benchmark::DoNotOptimize(a->GetTailPosition());
        state.PauseTiming();
        delete a;
        delete b;
        state.ResumeTiming();
    }
}

void ListExtendStd(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto* a = new std::list<void*>;
        auto* b = new std::list<void*>;
        for (int i = 0; i < kListSize / 2; ++i) {
            a->push_back(item(i));
            b->push_back(item(i));
        }
        state.ResumeTiming();
        // Splicing a whole list takes constant time and leaves b empty, so the nodes are all freed
        // by deleting a.
        a->splice(a->end(), *b);
        benchmark::DoNotOptimize(&a->back());
        state.PauseTiming();
        delete a;
        delete b;
        state.ResumeTiming();
    }
}

// ---------------------------------------------------------------- arc sets

constexpr double kPi = 3.14159265358979;
// Twice kPi to the digits given, so that n slots starting at -kPi end at kPi.
constexpr double kTwoPi = 6.28318530717958;

struct Arc {
    double a, b;
};

// n disjoint arcs, one in each of n equal slots of the circle, in random order.
std::vector<Arc> disjointArcs(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.1, 0.9);
    std::vector<Arc> arcs;
    const double slot = kTwoPi / n;
    for (int i = 0; i < n; ++i) {
        // With lo = 0.2 and hi = 0.6 the arc runs from 0.15 to 0.85 of its slot. In general it
        // starts between 0.10 and 0.50 and ends between 0.60 and 1.00, so neighbours keep a gap of
        // about a tenth of a slot and no arc crosses the seam.
        double s = -kPi + slot * (i + 0.05);
        double lo = u(rng), hi = u(rng);
        if (lo > hi)
            std::swap(lo, hi);
        arcs.push_back({s + slot * lo * 0.5, s + slot * (0.5 + hi * 0.5)});
    }
    std::shuffle(arcs.begin(), arcs.end(), rng);
    return arcs;
}

// Random cuts about as long as a slot, anywhere (some across the seam).
std::vector<Arc> randomCuts(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> start(-kPi, kPi);
    std::uniform_real_distribution<double> len(0.0, kTwoPi / n);
    std::vector<Arc> cuts;
    for (int i = 0; i < n; ++i) {
        double a = start(rng);
        // The end may pass pi, and Factorize then brings it round: with n = 1000, a start of 3.140
        // and a length of 0.005 give 3.145, which becomes about -3.138. An end below its start is
        // what marks a cut over the seam.
        cuts.push_back({a, S1::Factorize(a + len(rng))});
    }
    return cuts;
}

// The peer: arcs as pieces [s, e] of (-pi, pi] in a multimap keyed by start;
// an arc over the seam is two pieces. Cutting looks only at the pieces that
// can overlap the cut (start within the longest piece of it).
class MapArcSet {
public:
    void Insert(double a, double b)
    {
        if (a <= b) {
            Put(a, b);
        } else {
            Put(a, kPi);
            Put(-kPi, b);
        }
    }
    void Subtract(double a, double b)
    {
        if (a <= b) {
            Cut(a, b);
        } else {
            Cut(a, kPi);
            Cut(-kPi, b);
        }
    }
    // Counts pieces, so an arc stored across the seam counts twice.
    std::size_t Size() const { return m_pieces.size(); }

private:
    void Put(double s, double e)
    {
        m_pieces.emplace(s, e);
        // An upper bound on the length of the stored pieces. It is not lowered when pieces are
        // cut, which costs a longer search at worst, since remainders are never longer than the
        // piece they came from.
        m_maxLen = std::max(m_maxLen, e - s);
    }
    void Cut(double s, double e)
    {
        // A piece that starts before s - m_maxLen also ends before s. With a longest piece of 0.5
        // and a cut from 1.0 to 1.2, the search starts at 0.5, as a piece from 0.4 ends at 0.9 at
        // the latest.
        auto it = m_pieces.lower_bound(s - m_maxLen);
        // Remainders wait here until the walk is over. One that starts at e still meets the loop
        // condition, so putting it back at once could make the walk find it again.
        std::vector<std::pair<double, double>> keep;
        while (it != m_pieces.end() && it->first <= e) {
            double ps = it->first, pe = it->second;
            if (pe < s) {
                ++it;
                continue;
            }
            // Erasing invalidates the iterator, so the walk goes on from the one returned. Cutting
            // 3 to 4 out of a piece from 0 to 10 keeps 0 to 3 and 4 to 10; a piece inside the cut
            // leaves nothing.
            it = m_pieces.erase(it);
            if (ps < s)
                keep.emplace_back(ps, s);
            if (pe > e)
                keep.emplace_back(e, pe);
        }
        for (auto& k : keep)
            m_pieces.emplace(k.first, k.second);
    }

    std::multimap<double, double> m_pieces;
    double m_maxLen = 0.0;
};

void ArcInsertOurs(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::vector<Arc> arcs = disjointArcs(n, 11);
    for (auto _ : state) {
        SetS1 set;
        // The arcs arrive shuffled, so InsertSorted has to find the place for each one.
        for (const Arc& r : arcs)
            set.InsertSorted(new RangeS1(r.a, r.b));
        state.PauseTiming();
        if (!set.IsSorted())
            state.SkipWithError("the set is not sorted");
        set.DeleteAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void ArcInsertStd(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::vector<Arc> arcs = disjointArcs(n, 11);
    for (auto _ : state) {
        MapArcSet set;
        for (const Arc& r : arcs)
            set.Insert(r.a, r.b);
        benchmark::DoNotOptimize(set.Size());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void ArcSubtractOurs(benchmark::State& state)
{
    const int n = int(state.range(0));
    std::vector<Arc> arcs = disjointArcs(n, 11);
    // AddTail appends without looking for a place, so the arcs are put in order of their start
    // first. The multimap orders by key itself and takes them shuffled.
    std::sort(arcs.begin(), arcs.end(), [](const Arc& x, const Arc& y) { return x.a < y.a; });
    const std::vector<Arc> cuts = randomCuts(n, 13);
    for (auto _ : state) {
        state.PauseTiming();
        // Subtracting changes the set, so each iteration cuts a newly built one; only the cuts are
        // timed.
        SetS1 set;
        for (const Arc& r : arcs)
            set.AddTail(new RangeS1(r.a, r.b));
        state.ResumeTiming();
        for (const Arc& c : cuts)
            set.Subtract(RangeS1(c.a, c.b));
        state.PauseTiming();
        benchmark::DoNotOptimize(set.GetCount());
        set.DeleteAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void ArcSubtractStd(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::vector<Arc> arcs = disjointArcs(n, 11);
    const std::vector<Arc> cuts = randomCuts(n, 13);
    for (auto _ : state) {
        state.PauseTiming();
        MapArcSet set;
        for (const Arc& r : arcs)
            set.Insert(r.a, r.b);
        state.ResumeTiming();
        for (const Arc& c : cuts)
            set.Subtract(c.a, c.b);
        benchmark::DoNotOptimize(set.Size());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(ListBuildOurs)->Name("list_build/1e6:ours")->Unit(benchmark::kMillisecond);
BENCHMARK(ListBuildStd)->Name("list_build/1e6:std")->Unit(benchmark::kMillisecond);
BENCHMARK(ListWalkCyclicOurs)->Name("list_walk_cyclic/1e6:ours")->Unit(benchmark::kMillisecond);
BENCHMARK(ListWalkCyclicStd)->Name("list_walk_cyclic/1e6:std")->Unit(benchmark::kMillisecond);
BENCHMARK(ListSpliceOurs)->Name("list_splice_runs/1e6:ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(ListSpliceStd)->Name("list_splice_runs/1e6:std")->Unit(benchmark::kMicrosecond);
// The iteration count is fixed because the timed splice is tiny beside the untimed building. Left
// to choose, the library would repeat the expensive setup very many times to gather enough
// measured time.
BENCHMARK(ListExtendOurs)->Name("list_extend/5e5+5e5:ours")->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(ListExtendStd)->Name("list_extend/5e5+5e5:std")->Iterations(20)->Unit(benchmark::kMicrosecond);
// Each Arg adds a run with that number of arcs, which the function reads through state.range(0),
// and appends the number to the name.
BENCHMARK(ArcInsertOurs)->Name("sets1_insert:ours")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ArcInsertStd)->Name("sets1_insert:std")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ArcSubtractOurs)->Name("sets1_subtract:ours")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ArcSubtractStd)->Name("sets1_subtract:std")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
