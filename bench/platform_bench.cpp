// Platform containers against their standard-library peers.
#include <ymbase/platform/array.h>
#include <ymbase/platform/maps.h>
#include <ymbase/platform/ptr_list.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <list>
#include <numeric>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

using namespace YM;

namespace {

// Runs the same work on CArray, CPtrList, CMapPtrToPtr and CMapStringToPtr and on std::vector,
// std::list and std::unordered_map. The functions come in Ours/Std pairs that share sizes and
// seeded data, so a pair differs in the container alone. Work inside the benchmark::State loop is
// timed; containers and keys prepared before it are not. Results go to benchmark::DoNotOptimize so
// that the compiler keeps the loops that produce them.
constexpr int kArrayN = 1'000'000;
constexpr int kListN = 100'000;
constexpr int kMapN = 1'000'000;
constexpr int kStrN = 100'000;

// ---- growable array ---------------------------------------------------------

void ArrayAppendOurs(benchmark::State& st)
{
    // The array is built and destroyed inside the timed loop, so growth from empty counts. No
    // capacity is reserved here or in the std half; reserving in one would skew the pair.
    for (auto _ : st) {
        CArray<int> a;
        for (int i = 0; i < kArrayN; ++i)
            a.Add(i);
        benchmark::DoNotOptimize(a.GetData());
    }
}

void ArrayAppendStd(benchmark::State& st)
{
    for (auto _ : st) {
        std::vector<int> a;
        for (int i = 0; i < kArrayN; ++i)
            a.push_back(i);
        benchmark::DoNotOptimize(a.data());
    }
}

// Random-order indexing (the index comes from data, as in the library's
// searches), so that neither loop is reduced to a vector sum.
std::vector<int> Permutation(int n, unsigned seed)
{
    std::vector<int> p(static_cast<std::size_t>(n));
    // The values 0..n-1 appear once each, so any value read from the array is again a valid index
    // into it.
    std::iota(p.begin(), p.end(), 0);
    std::shuffle(p.begin(), p.end(), std::mt19937(seed));
    return p;
}

void ArrayIndexOurs(benchmark::State& st)
{
    // Static because Google Benchmark may call the function several times while it settles on an
    // iteration count; the shuffle runs once.
    static const std::vector<int> perm = Permutation(kArrayN, 1);
    CArray<int> a;
    for (int i = 0; i < kArrayN; ++i)
        a.Add(perm[std::size_t(i)]);
    for (auto _ : st) {
        long sum = 0;
        int k = 0;
        for (int i = 0; i < kArrayN; ++i) {
            // The value just read is the next index, so a load has to wait for the one before it.
            // With {2, 0, 1} the walk goes k = 2, 1, 0 and sum is 3.
            k = a[k];
            sum += k;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void ArrayIndexStd(benchmark::State& st)
{
    static const std::vector<int> perm = Permutation(kArrayN, 1);
    std::vector<int> a(perm);
    for (auto _ : st) {
        long sum = 0;
        int k = 0;
        for (int i = 0; i < kArrayN; ++i) {
            k = a[std::size_t(k)];
            sum += k;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void ArraySumOurs(benchmark::State& st)
{
    CArray<int> a;
    for (int i = 0; i < kArrayN; ++i)
        a.Add(i);
    for (auto _ : st) {
        long sum = 0;
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            sum += a[i];
        benchmark::DoNotOptimize(sum);
    }
}

void ArraySumStd(benchmark::State& st)
{
    std::vector<int> a;
    for (int i = 0; i < kArrayN; ++i)
        a.push_back(i);
    for (auto _ : st) {
        long sum = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            sum += a[i];
        benchmark::DoNotOptimize(sum);
    }
}

// ---- pointer list -------------------------------------------------------------

void* P(std::uintptr_t i)
{
    // The integer only rides in the pointer and must not be dereferenced. P(0) is null, so a null
    // element is ordinary data in these lists.
    return reinterpret_cast<void*>(i);
}

void ListBuildOurs(benchmark::State& st)
{
    for (auto _ : st) {
        CPtrList l;
        for (int i = 0; i < kListN; ++i)
            l.AddTail(P(std::uintptr_t(i)));
        benchmark::DoNotOptimize(l.GetHeadPosition());
    }
}

void ListBuildStd(benchmark::State& st)
{
    for (auto _ : st) {
        std::list<void*> l;
        for (int i = 0; i < kListN; ++i)
            l.push_back(P(std::uintptr_t(i)));
        benchmark::DoNotOptimize(&l.front());
    }
}

void ListWalkOurs(benchmark::State& st)
{
    CPtrList l;
    for (int i = 0; i < kListN; ++i)
        l.AddTail(P(std::uintptr_t(i)));
    for (auto _ : st) {
        std::uintptr_t sum = 0;
        // GetNext returns the element at p and moves p on, so the loop needs no step of its own.
        // The test is on the position, not the element, since the first element is itself null.
        for (POSITION p = l.GetHeadPosition(); p;)
            sum += reinterpret_cast<std::uintptr_t>(l.GetNext(p));
        benchmark::DoNotOptimize(sum);
    }
}

void ListWalkStd(benchmark::State& st)
{
    std::list<void*> l;
    for (int i = 0; i < kListN; ++i)
        l.push_back(P(std::uintptr_t(i)));
    for (auto _ : st) {
        std::uintptr_t sum = 0;
        for (void* v : l)
            sum += reinterpret_cast<std::uintptr_t>(v);
        benchmark::DoNotOptimize(sum);
    }
}

// Build, then remove every other node while walking.
void ListRemoveOurs(benchmark::State& st)
{
    for (auto _ : st) {
        CPtrList l;
        for (int i = 0; i < kListN; ++i)
            l.AddTail(P(std::uintptr_t(i)));
        // Starting with true removes elements 0, 2, 4 and so on, leaving 50,000 of 100,000.
        bool drop = true;
        for (POSITION p = l.GetHeadPosition(); p;) {
            // Step p past the node before removing it; after RemoveAt the old position can no
            // longer be used to reach the next one.
            POSITION cur = p;
            l.GetNext(p);
            if (drop)
                l.RemoveAt(cur);
            drop = !drop;
        }
        benchmark::DoNotOptimize(l.GetCount());
    }
}

void ListRemoveStd(benchmark::State& st)
{
    for (auto _ : st) {
        std::list<void*> l;
        for (int i = 0; i < kListN; ++i)
            l.push_back(P(std::uintptr_t(i)));
        bool drop = true;
        for (auto it = l.begin(); it != l.end();) {
            // erase returns the iterator after the removed node, so the loop advances in either
            // branch without touching an invalid iterator.
            if (drop)
                it = l.erase(it);
            else
                ++it;
            drop = !drop;
        }
        benchmark::DoNotOptimize(l.size());
    }
}

// ---- pointer map ---------------------------------------------------------------

struct Obj {
    // Sets the spacing of the keys: neighbouring objects lie 48 bytes apart. The contents are not
    // read.
    char bytes[48];
};

// Keys are the addresses of live objects, inserted and looked up in two
// different random orders.
struct PtrKeys {
    // Owns the storage behind the pointers below. It must not be resized once they are taken, and
    // a copied PtrKeys would still point into the source's objects.
    std::vector<Obj> objs = std::vector<Obj>(std::size_t(kMapN));
    std::vector<void*> insert, lookup;
    PtrKeys()
    {
        for (auto& o : objs)
            insert.push_back(&o);
        // Both vectors hold the same addresses, so the lookups are all for keys that were
        // inserted.
        lookup = insert;
        std::shuffle(insert.begin(), insert.end(), std::mt19937(2));
        std::shuffle(lookup.begin(), lookup.end(), std::mt19937(3));
    }
};
const PtrKeys& Keys()
{
    static const PtrKeys k;
    return k;
}

void MapPtrOurs(benchmark::State& st)
{
    const PtrKeys& k = Keys();
    for (auto _ : st) {
        CMapPtrToPtr m;
        for (void* key : k.insert)
            m.SetAt(key, key);
        // Makes the looked-up values count at little cost. Keys are an even 48 bytes apart, so
        // their low bits agree and a full set of hits totals either 0 or 1,000,000.
        std::uintptr_t found = 0;
        for (void* key : k.lookup) {
            void* v;
            if (m.Lookup(key, v))
                found += reinterpret_cast<std::uintptr_t>(v) & 1;
        }
        benchmark::DoNotOptimize(found);
    }
}

void MapPtrStd(benchmark::State& st)
{
    const PtrKeys& k = Keys();
    for (auto _ : st) {
        std::unordered_map<void*, void*> m;
        for (void* key : k.insert)
            m[key] = key;
        std::uintptr_t found = 0;
        for (void* key : k.lookup) {
            auto it = m.find(key);
            if (it != m.end())
                found += reinterpret_cast<std::uintptr_t>(it->second) & 1;
        }
        benchmark::DoNotOptimize(found);
    }
}

// ---- string map -----------------------------------------------------------------

struct StrKeys {
    std::vector<std::string> keys, lookup;
    StrKeys()
    {
        // Distinct i give distinct keys with a common prefix: i = 2 gives "param_15838". The
        // largest product, 99,999 * 7919 = 791,892,081, fits a 32-bit int; kStrN above about
        // 271,000 would overflow it.
        for (int i = 0; i < kStrN; ++i)
            keys.push_back("param_" + std::to_string(i * 7919));
        lookup = keys;
        std::shuffle(lookup.begin(), lookup.end(), std::mt19937(4));
    }
};
const StrKeys& SKeys()
{
    static const StrKeys k;
    return k;
}

void MapStringOurs(benchmark::State& st)
{
    const StrKeys& k = SKeys();
    // Filled before the timed loop, so this case measures lookups alone, unlike the pointer map.
    // The stored value is the key's index in keys.
    CMapStringToPtr m;
    for (std::size_t i = 0; i < k.keys.size(); ++i)
        m.SetAt(k.keys[i], P(i));
    for (auto _ : st) {
        std::uintptr_t sum = 0;
        for (const std::string& key : k.lookup) {
            // Left unset, as it is read only after Lookup reports a hit.
            void* v;
            if (m.Lookup(key, v))
                sum += reinterpret_cast<std::uintptr_t>(v);
        }
        benchmark::DoNotOptimize(sum);
    }
}

void MapStringStd(benchmark::State& st)
{
    const StrKeys& k = SKeys();
    std::unordered_map<std::string, void*> m;
    for (std::size_t i = 0; i < k.keys.size(); ++i)
        m[k.keys[i]] = P(i);
    for (auto _ : st) {
        std::uintptr_t sum = 0;
        for (const std::string& key : k.lookup) {
            auto it = m.find(key);
            if (it != m.end())
                sum += reinterpret_cast<std::uintptr_t>(it->second);
        }
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

// The reporter in ratio_main.cpp removes ":ours" or ":std" and pairs what is left, so
// "array_append/1e6" must be spelled alike in both lines. The unit must match too: the ratio
// divides times already converted to it, and mixing microseconds with milliseconds would put it
// off by a factor of 1000.
BENCHMARK(ArrayAppendOurs)->Name("array_append/1e6:ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(ArrayAppendStd)->Name("array_append/1e6:std")->Unit(benchmark::kMicrosecond);
BENCHMARK(ArrayIndexOurs)->Name("array_index_random/1e6:ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(ArrayIndexStd)->Name("array_index_random/1e6:std")->Unit(benchmark::kMicrosecond);
BENCHMARK(ArraySumOurs)->Name("array_index_sequential/1e6:ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(ArraySumStd)->Name("array_index_sequential/1e6:std")->Unit(benchmark::kMicrosecond);
BENCHMARK(ListBuildOurs)->Name("list_build/1e5:ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(ListBuildStd)->Name("list_build/1e5:std")->Unit(benchmark::kMicrosecond);
BENCHMARK(ListWalkOurs)->Name("list_walk/1e5:ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(ListWalkStd)->Name("list_walk/1e5:std")->Unit(benchmark::kMicrosecond);
BENCHMARK(ListRemoveOurs)->Name("list_build_remove_every_other/1e5:ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(ListRemoveStd)->Name("list_build_remove_every_other/1e5:std")->Unit(benchmark::kMicrosecond);
BENCHMARK(MapPtrOurs)->Name("ptr_map_insert_lookup/1e6:ours")->Unit(benchmark::kMillisecond);
BENCHMARK(MapPtrStd)->Name("ptr_map_insert_lookup/1e6:std")->Unit(benchmark::kMillisecond);
BENCHMARK(MapStringOurs)->Name("string_map_lookup/1e5:ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(MapStringStd)->Name("string_map_lookup/1e5:std")->Unit(benchmark::kMicrosecond);
