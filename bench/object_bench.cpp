// Object model benchmarks: dictionary lookup by name and the typed reads
// GetDouble, GetInt and GetString by name against std::unordered_map,
// AddRef/Release and QueryInterface through an interface
// against a plain virtual call, and the UTF-8 <-> BSTR round trip against
// iconv.
#include <ymbase/object/dictionary.h>
#include <ymbase/text/string_utils.h>

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

using namespace YM;

namespace {

// ---- Dictionary lookup by name -------------------------------------------------

// "param_<i>" (fits the standard string's inline buffer), or with a suffix
// that puts it on the heap ("param_<i>_of_the_current_request").
std::vector<std::string> paramNames(size_t n, bool longNames)
{
    // The index keeps every name distinct. "param_99999" has 11 characters, while
    // "param_0_of_the_current_request" already has 30.
    std::vector<std::string> names;
    names.reserve(n);
    for (size_t i = 0; i < n; ++i)
        names.push_back("param_" + std::to_string(i) + (longNames ? "_of_the_current_request" : ""));
    return names;
}

// Lookup order: a fixed shuffle of all names, so both sides miss the cache alike.
std::vector<size_t> lookupOrder(size_t n)
{
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    // The seed is fixed, so two calls with the same n return the same permutation and both sides
    // of a comparison look names up in the same sequence.
    std::mt19937 rng(12345);
    std::shuffle(order.begin(), order.end(), rng);
    return order;
}

// One iteration is one lookup. The first benchmark argument is the number of names, and a nonzero
// second argument selects the long ones; names, order and dictionary are built before timing
// starts.
void DictLookupOurs(benchmark::State& state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    const auto names = paramNames(n, state.range(1) != 0);
    const auto order = lookupOrder(n);
    Dictionary d;
    for (size_t i = 0; i < n; ++i)
        d.SetInt(names[i].c_str(), static_cast<int>(i));
    // k walks the permutation and starts again at its end, so every name is found once before one
    // repeats. The compare and reset avoid a division in the timed loop.
    size_t k = 0;
    for (auto _ : state) {
        Dictionary::Item* item = d.FindItem(names[order[k]].c_str());
        benchmark::DoNotOptimize(item);
        if (++k == n)
            k = 0;
    }
}

// Mirrors DictLookupOurs with the same names and order, but the map is searched with the
// std::string itself rather than a C string.
void DictLookupStd(benchmark::State& state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    const auto names = paramNames(n, state.range(1) != 0);
    const auto order = lookupOrder(n);
    std::unordered_map<std::string, void*> m;
    // Sized once and never resized, because the map keeps pointers to these elements.
    std::vector<int> values(n);
    for (size_t i = 0; i < n; ++i)
        m.emplace(names[i], &values[i]);
    size_t k = 0;
    for (auto _ : state) {
        auto it = m.find(names[order[k]]);
        benchmark::DoNotOptimize(it);
        if (++k == n)
            k = 0;
    }
}

// ---- Typed reads by name, as users call them --------------------------------------

// 1e4 lookups of existing names in a fixed random order, per iteration.
constexpr size_t kTypedLookups = 10000;

// Draws with repetition: with n = 1000 a name comes up about ten times on average, with n = 100000
// at most a tenth of the names is touched. n must be at least 1, since n - 1 would wrap around for
// 0. The fixed seed gives both sides the same picks.
std::vector<size_t> randomPicks(size_t n)
{
    std::mt19937 rng(2024);
    std::uniform_int_distribution<size_t> pick(0, n - 1);
    std::vector<size_t> picks(kTypedLookups);
    for (size_t& k : picks)
        k = pick(rng);
    return picks;
}

// Used as a template argument, so the kind of read is chosen at compile time and the timed loops
// carry no branch for it.
enum class ValueKind { Double, Int, String };

std::string stringValue(size_t i) { return "value " + std::to_string(i); }

// One iteration performs all kTypedLookups reads, so the reported time is for 10000 reads and not
// for one.
template <ValueKind K>
void TypedGetOurs(benchmark::State& state, size_t n, bool longNames)
{
    const auto names = paramNames(n, longNames);
    const auto picks = randomPicks(n);
    Dictionary d;
    for (size_t i = 0; i < n; ++i) {
        if constexpr (K == ValueKind::Double)
            d.SetDouble(names[i].c_str(), double(i) * 0.5);
        else if constexpr (K == ValueKind::Int)
            d.SetInt(names[i].c_str(), int(i));
        else
            d.SetString(names[i].c_str(), stringValue(i));
    }
    for (auto _ : state) {
        // Only one of the two totals grows in a given instantiation: length for strings, sum for
        // numbers. Handing both to DoNotOptimize keeps the reads from being discarded as unused.
        double sum = 0;
        size_t length = 0;
        for (size_t k : picks) {
            if constexpr (K == ValueKind::Double)
                sum += d.GetDouble(names[k].c_str());
            else if constexpr (K == ValueKind::Int)
                sum += d.GetInt(names[k].c_str());
            else {
                std::string v = d.GetString(names[k].c_str());
                benchmark::DoNotOptimize(v);
                length += v.size();
            }
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(length);
    }
    state.counters["goal"] = 1.0;
}

// The peer: std::unordered_map<std::string, T>::find on the same names.
template <ValueKind K>
void TypedGetStd(benchmark::State& state, size_t n, bool longNames)
{
    using T = std::conditional_t<K == ValueKind::Double, double,
                                 std::conditional_t<K == ValueKind::Int, int, std::string>>;
    // The same n and longNames give the same names and picks as in TypedGetOurs, so the two loops
    // differ only in the container and the call.
    const auto names = paramNames(n, longNames);
    const auto picks = randomPicks(n);
    std::unordered_map<std::string, T> m;
    for (size_t i = 0; i < n; ++i) {
        if constexpr (K == ValueKind::Double)
            m.emplace(names[i], double(i) * 0.5);
        else if constexpr (K == ValueKind::Int)
            m.emplace(names[i], int(i));
        else
            m.emplace(names[i], stringValue(i));
    }
    for (auto _ : state) {
        double sum = 0;
        size_t length = 0;
        for (size_t k : picks) {
            auto it = m.find(names[k]);
            if constexpr (K == ValueKind::String) {
                // Copies the mapped string, so this side also ends each read with a string of its
                // own. The fallback for a missing name is not reached here, as every pick is below
                // n and all n names were inserted.
                std::string v = it != m.end() ? it->second : std::string();
                benchmark::DoNotOptimize(v);
                length += v.size();
            } else
                sum += it != m.end() ? it->second : T();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(length);
    }
}

// Registers eight benchmarks for one kind: two name lengths, two sizes, two sides. With what =
// "int", long names and n = 1000 the first is "dict_get_int_long/1e3:ours".
template <ValueKind K>
void registerTypedGet(const char* what)
{
    for (bool longNames : {false, true}) {
        for (size_t n : {size_t(1000), size_t(100000)}) {
            const std::string name = std::string("dict_get_") + what + (longNames ? "_long/" : "/") +
                                     (n == 1000 ? "1e3" : "1e5");
            // The lambda captures n and longNames by value because it runs later, when these loop
            // variables no longer exist.
            benchmark::RegisterBenchmark((name + ":ours").c_str(),
                                         [=](benchmark::State& st) { TypedGetOurs<K>(st, n, longNames); })
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((name + ":std").c_str(),
                                         [=](benchmark::State& st) { TypedGetStd<K>(st, n, longNames); })
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

// ---- Counting and QueryInterface through an interface ---------------------------------

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual unsigned Touch() = 0;
};
// The peer: a real call through the vtable (never inlined into the loop).
struct Plain : PlainBase {
    [[gnu::noinline]] unsigned Touch() override { return ++m_n; }
    unsigned m_n = 0;
};
// A second override of Touch, so that the class behind a PlainBase pointer is not evident from the
// hierarchy alone.
struct OtherPlain : PlainBase {
    [[gnu::noinline]] unsigned Touch() override { return m_n += 2; }
    unsigned m_n = 0;
};

// Always returns &a at run time, since p is not really changed. DoNotOptimize makes the compiler
// assume it might be, so it has to allow for either class and keep the later calls virtual.
PlainBase* makePlain(Plain& a, OtherPlain& b)
{
    PlainBase* p = &b;
    benchmark::DoNotOptimize(p);
    return p == &b ? static_cast<PlainBase*>(&a) : p;
}

// Returns p unchanged, but the compiler can no longer tell what it points to and so cannot resolve
// calls through it in advance.
template <class T>
T* opaque(T* p)
{
    benchmark::DoNotOptimize(p);
    return p;
}

// The dictionary's first interface, hidden from the optimiser; the caller releases it.
IDictionary_QN* opaqueFace(Dictionary& d)
{
    IDictionary_QN* qn = nullptr;
    d.QueryInterface(IID_IDictionary_QN, reinterpret_cast<void**>(&qn));
    return opaque(qn);
}

// The reference from opaqueFace is held across the loop, so the count never drops to zero inside
// it and each iteration leaves it as it was.
void AddRefReleaseOurs(benchmark::State& state)
{
    Dictionary d;
    IDictionary_QN* qn = opaqueFace(d);
    for (auto _ : state) {
        qn->AddRef();
        benchmark::DoNotOptimize(qn->Release());
    }
    qn->Release();
}

// The peer of both interface cases: two calls through a vtable.
void TwoVirtualCalls(benchmark::State& state)
{
    // Touch is called twice per iteration to match the two interface calls of the other side:
    // AddRef with Release, or QueryInterface with Release.
    Plain plain;
    OtherPlain other;
    PlainBase* p = opaque(makePlain(plain, other));
    for (auto _ : state) {
        p->Touch();
        benchmark::DoNotOptimize(p->Touch());
    }
}

// Each successful QueryInterface hands out a counted reference, so the Release belongs to the
// measured pair; without it the count would grow with every iteration.
void QueryInterfaceOurs(benchmark::State& state)
{
    Dictionary d;
    IDictionary_QN* qn = opaqueFace(d);
    for (auto _ : state) {
        IDictionary_YM* ym = nullptr;
        qn->QueryInterface(IID_IDictionary_YM, reinterpret_cast<void**>(&ym));
        benchmark::DoNotOptimize(ym);
        ym->Release();
    }
    qn->Release();
}

// ---- UTF-8 <-> BSTR ------------------------------------------------------------

const std::string& mixedText()
{
    // Built once, on the first call, which both benchmarks make before their timed loops. The
    // fixed seed keeps the mix the same from run to run. In the "Gr..." piece the literal is split
    // before "e" because a hex escape would otherwise take that letter as another digit.
    static const std::string text = [] {
        // ASCII, Latin-1 (2 bytes), CJK (3 bytes) and emoji (4 bytes: surrogate pairs).
        const std::string pieces[] = {"Plain ASCII words and numbers 12345, ", "caf\xC3\xA9 na\xC3\xAFve ",
                                      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E ", "\xF0\x9F\x98\x80 ",
                                      "Gr\xC3\xBC\xC3\x9F" "e ", "\xE2\x82\xAC 10 "};
        std::string s;
        std::mt19937 rng(7);
        while (s.size() < (1u << 20))
            s += pieces[rng() % std::size(pieces)];
        // The loop above may overshoot by part of a piece; this cuts to exactly 1048576 bytes,
        // possibly in the middle of a character.
        s.resize(1u << 20);
        // Cut back to a character boundary.
        while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80)
            s.pop_back();
        // With the continuation bytes gone, a lead byte at the end has lost its character and must
        // go too. A complete final character is also dropped: for C3 A9 the loop removes A9 and
        // this removes C3. The text ends up at most four bytes short of 1 MiB.
        if (!s.empty() && static_cast<unsigned char>(s.back()) >= 0xC0)
            s.pop_back();
        return s;
    }();
    return text;
}

void Utf8BstrOurs(benchmark::State& state)
{
    const std::string& text = mixedText();
    for (auto _ : state) {
        BSTR b = HVString::StdStringToBSTR(text);
        std::string back = HVString::BSTRToStdString(b);
        benchmark::DoNotOptimize(back.data());
        // The BSTR belongs to this loop, and freeing it is part of the measured round trip.
        SysFreeString(b);
    }
    // Counts the UTF-8 bytes once per round trip, although they are converted in both directions.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void Utf8BstrIconv(benchmark::State& state)
{
    const std::string& text = mixedText();
    // iconv_open takes the target encoding first. Naming the byte order keeps a byte order mark
    // out of the output.
    iconv_t toUtf16 = iconv_open("UTF-16LE", "UTF-8");
    iconv_t toUtf8 = iconv_open("UTF-8", "UTF-16LE");
    if (toUtf16 == reinterpret_cast<iconv_t>(-1) || toUtf8 == reinterpret_cast<iconv_t>(-1)) {
        state.SkipWithError("iconv_open failed");
        return;
    }
    for (auto _ : state) {
        // One UTF-16 unit per UTF-8 byte is always enough: sequences of one to three bytes become
        // one unit, four bytes become two.
        std::u16string wide(text.size(), u'\0');
        // iconv advances the pointers and lowers the counts it is given, so they are set up afresh
        // in every iteration.
        char* in = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        char* out = reinterpret_cast<char*>(wide.data());
        size_t outLeft = wide.size() * 2;
        iconv(toUtf16, &in, &inLeft, &out, &outLeft);
        // outLeft is in bytes, two per unit. For a three-byte input of "\xC3\xA9" and a space, 4
        // of 6 bytes are written, 2 remain, and the size becomes 3 - 1 = 2 units.
        wide.resize(wide.size() - outLeft / 2);

        // Three bytes per unit is the upper bound; a surrogate pair takes two units but only four
        // bytes.
        std::string back(wide.size() * 3, '\0');
        char* in2 = reinterpret_cast<char*>(wide.data());
        size_t in2Left = wide.size() * 2;
        char* out2 = back.data();
        size_t out2Left = back.size();
        iconv(toUtf8, &in2, &in2Left, &out2, &out2Left);
        back.resize(back.size() - out2Left);
        benchmark::DoNotOptimize(back.data());
    }
    iconv_close(toUtf16);
    iconv_close(toUtf8);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// The initialiser runs before main, which is what registers these cases. Args passes n as range(0)
// and longNames as range(1), the order the lookup functions read them in.
const bool registered = [] {
    for (int64_t longNames : {0, 1}) {
        for (int64_t n : {1000, 100000}) {
            const std::string name = std::string(longNames ? "dict_lookup_long/" : "dict_lookup/") +
                                     (n == 1000 ? "1e3" : "1e5");
            benchmark::RegisterBenchmark((name + ":ours").c_str(), DictLookupOurs)->Args({n, longNames});
            benchmark::RegisterBenchmark((name + ":std").c_str(), DictLookupStd)->Args({n, longNames});
        }
    }
    registerTypedGet<ValueKind::Double>("double");
    registerTypedGet<ValueKind::Int>("int");
    registerTypedGet<ValueKind::String>("string");
    benchmark::RegisterBenchmark("addref_release_pair:ours", AddRefReleaseOurs);
    // TwoVirtualCalls is registered twice, here and below, so that each interface case has a peer
    // under its own name prefix.
    benchmark::RegisterBenchmark("addref_release_pair:virtual", TwoVirtualCalls);
    benchmark::RegisterBenchmark("query_interface:ours", QueryInterfaceOurs);
    benchmark::RegisterBenchmark("query_interface:virtual", TwoVirtualCalls);
    benchmark::RegisterBenchmark("utf8_bstr_roundtrip/1MiB:ours", Utf8BstrOurs);
    benchmark::RegisterBenchmark("utf8_bstr_roundtrip/1MiB:iconv", Utf8BstrIconv);
    return true;
}();

} // namespace
