// Interface objects: 1e6 doubles through IArrayDouble_YM element by element
// (GetAt) and in bulk (Copy, Append) against the same on a std::vector, and
// a walk of 1e6 list nodes through IIterator64/IList64 against walking the
// list directly.
#include <ymbase/circle/cyclic_list.h>
#include <ymbase/object/array_oi.h>
#include <ymbase/object/list_oi.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using namespace YM;

namespace {

constexpr LONG kN = 1000000;

// A client's view: the array handed out as its interface, filled through it.
IArrayDouble_YM* newDoubles(LONG n)
{
    // The ArrayDoubleOI pointer is not kept, so the interface pointer is the caller's only handle
    // and must be released by it. n = 0 yields an empty array, used as a destination.
    void* p = nullptr;
    (new ArrayDoubleOI())->QueryInterface(IID_IArrayDouble_YM, &p);
    auto* a = static_cast<IArrayDouble_YM*>(p);
    for (LONG i = 0; i < n; ++i)
        a->Add(0.5 * i);
    return a;
}

// Holds the same values as newDoubles, element 3 being 1.5 in both, and is likewise filled one
// element at a time.
std::vector<double> newVector(LONG n)
{
    std::vector<double> v;
    for (LONG i = 0; i < n; ++i)
        v.push_back(0.5 * i);
    return v;
}

// Reads the count once per pass, then makes one interface call per element, with the value coming
// back through an out parameter. Multiples of 0.5 add up exactly here, to 249999750000.
void GetAtOurs(benchmark::State& state)
{
    IArrayDouble_YM* a = newDoubles(kN);
    for (auto _ : state) {
        double sum = 0;
        LONG n = 0;
        a->GetCount(&n);
        for (LONG i = 0; i < n; ++i) {
            double v;
            a->GetAt(i, &v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    a->Release();
}

void GetAtStd(benchmark::State& state)
{
    const std::vector<double> v = newVector(kN);
    // Passing this pointer to DoNotOptimize in each iteration makes the compiler read the vector's
    // size and data anew, so the sum cannot be computed once and reused.
    const std::vector<double>* pv = &v;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pv);
        double sum = 0;
        const std::size_t n = pv->size();
        for (std::size_t i = 0; i < n; ++i)
            sum += (*pv)[i];
        benchmark::DoNotOptimize(sum);
    }
}

// Source and destination are created outside the timed loop, and dst starts empty, so only the
// first iteration copies into an array that has never held the elements.
void CopyOurs(benchmark::State& state)
{
    IArrayDouble_YM* src = newDoubles(kN);
    IArrayDouble_YM* dst = newDoubles(0);
    for (auto _ : state) {
        dst->Copy(src);
        // Makes the compiler treat the copied elements as observed, so the writes cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
    src->Release();
    dst->Release();
}

void CopyStd(benchmark::State& state)
{
    const std::vector<double> src = newVector(kN);
    // The first assignment allocates; later ones reuse the capacity, so the loop mostly measures
    // moving 8000000 bytes.
    std::vector<double> dst;
    for (auto _ : state) {
        dst = src;
        benchmark::ClobberMemory();
    }
}

// Appends 1e6 doubles to an emptied array each time (the emptying is part of
// both sides).
void AppendOurs(benchmark::State& state)
{
    IArrayDouble_YM* src = newDoubles(kN);
    IArrayDouble_YM* dst = newDoubles(0);
    for (auto _ : state) {
        // Without this, dst would grow by another 1e6 elements in every iteration.
        dst->RemoveAll();
        dst->Append(src);
        benchmark::ClobberMemory();
    }
    src->Release();
    dst->Release();
}

void AppendStd(benchmark::State& state)
{
    const std::vector<double> src = newVector(kN);
    std::vector<double> dst;
    for (auto _ : state) {
        // clear keeps the capacity, so after the first iteration the insert no longer allocates.
        dst.clear();
        dst.insert(dst.end(), src.begin(), src.end());
        benchmark::ClobberMemory();
    }
}

// Copy from a source of another implementation: the element-by-element loop.
void CopyForeignOurs(benchmark::State& state)
{
    IArrayDouble_YM* src = newDoubles(kN);
    // Another module's array: forwards to ours, answers no identity query.
    struct Forward : IArrayDouble_YM {
        // Not counted by Forward, so src has to stay alive as long as foreign is used; it is
        // released only after the loop.
        IArrayDouble_YM* in;
        HRESULT QueryInterface(REFIID, void** ppv) override { *ppv = nullptr; return E_NOINTERFACE; }
        // The object lives on the stack, so the count is a constant and no Release may destroy it.
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
        // GetCount and GetAt are the only methods that forward to src. Each element read through
        // foreign therefore costs two interface calls, its own and the forwarded one.
        HRESULT GetCount(LONG* n) override { return in->GetCount(n); }
        HRESULT SetSize(LONG) override { return E_NOTIMPL; }
        HRESULT GetAt(LONG i, double* v) override { return in->GetAt(i, v); }
        HRESULT SetAt(LONG, double) override { return E_NOTIMPL; }
        HRESULT InsertAt(LONG, double) override { return E_NOTIMPL; }
        HRESULT Add(double) override { return E_NOTIMPL; }
        HRESULT RemoveAt(LONG) override { return E_NOTIMPL; }
        HRESULT RemoveAll() override { return E_NOTIMPL; }
        HRESULT Find(double, double, LONG*) override { return E_NOTIMPL; }
        HRESULT Copy(IArrayDouble_YM*) override { return E_NOTIMPL; }
        HRESULT Append(IArrayDouble_YM*) override { return E_NOTIMPL; }
    } foreign;
    foreign.in = src;
    IArrayDouble_YM* dst = newDoubles(0);
    for (auto _ : state) {
        dst->Copy(&foreign);
        benchmark::ClobberMemory();
    }
    src->Release();
    dst->Release();
}

// ---- walking 1e6 list nodes ---------------------------------------------------------

struct ListFixture {
    // The list stores addresses of the elements of values, not the numbers themselves.
    HVVoidPtrList list;
    std::vector<std::uintptr_t> values;
    ListFixture()
    {
        // Must reach full size before the first AddTail, as a later reallocation would leave the
        // list with dangling pointers.
        values.resize(kN);
        for (LONG i = 0; i < kN; ++i) {
            values[static_cast<std::size_t>(i)] = static_cast<std::uintptr_t>(i);
            list.AddTail(&values[static_cast<std::size_t>(i)]);
        }
    }
};

// Fetches the list interface and its iterator once, before timing, so an iteration measures only
// the walk.
void WalkIteratorOurs(benchmark::State& state)
{
    ListFixture f;
    void* p = nullptr;
    f.list.QueryInterface(IID_IList64, &p);
    auto* l = static_cast<IList64*>(p);
    IIterator64* it = nullptr;
    l->GetIterator(&it);
    for (auto _ : state) {
        std::uintptr_t sum = 0;
        POSITION pos = nullptr;
        it->GetHeadPosition(&pos);
        while (pos != nullptr) {
            // Typed as IUnknown* only because the interface says so. It is really the address of a
            // number in values, so it must be cast back and no interface method, Release included,
            // may be called on it.
            IUnknown* e = nullptr;
            l->GetAt(pos, &e);
            sum += *reinterpret_cast<std::uintptr_t*>(e);
            // Moves pos on in place, so the element at pos has to be read first. The walk ends
            // when pos becomes null.
            it->GetNext(&pos);
        }
        benchmark::DoNotOptimize(sum);
    }
    // Both references are given back while the fixture that owns the list still exists.
    it->Release();
    l->Release();
}

void WalkIteratorDirect(benchmark::State& state)
{
    ListFixture f;
    // Walks the same kind of fixture without the interfaces: one GetNext call returns the element
    // and advances pos, where the other walk needs two calls. Both sums come to 499999500000.
    const CPtrList* list = &f.list;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list);
        std::uintptr_t sum = 0;
        for (POSITION pos = list->GetHeadPosition(); pos != nullptr;)
            sum += *static_cast<std::uintptr_t*>(list->GetNext(pos));
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

BENCHMARK(GetAtOurs)->Name("array_double_getat/1e6:ours")->Unit(benchmark::kMillisecond);
BENCHMARK(GetAtStd)->Name("array_double_getat/1e6:std")->Unit(benchmark::kMillisecond);
BENCHMARK(CopyOurs)->Name("array_double_copy/1e6:ours")->Unit(benchmark::kMillisecond);
BENCHMARK(CopyStd)->Name("array_double_copy/1e6:std")->Unit(benchmark::kMillisecond);
BENCHMARK(AppendOurs)->Name("array_double_append/1e6:ours")->Unit(benchmark::kMillisecond);
BENCHMARK(AppendStd)->Name("array_double_append/1e6:std")->Unit(benchmark::kMillisecond);
BENCHMARK(CopyForeignOurs)->Name("array_double_copy_foreign_source/1e6:ours")->Unit(benchmark::kMillisecond);
// The vector has no counterpart to a foreign source, so CopyStd is registered again under this
// name as the peer.
BENCHMARK(CopyStd)->Name("array_double_copy_foreign_source/1e6:std")->Unit(benchmark::kMillisecond);
BENCHMARK(WalkIteratorOurs)->Name("iterator64_walk/1e6:ours")->Unit(benchmark::kMillisecond);
BENCHMARK(WalkIteratorDirect)->Name("iterator64_walk/1e6:direct")->Unit(benchmark::kMillisecond);
