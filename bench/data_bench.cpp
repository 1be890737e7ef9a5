// Hexadecimal text and search over random bytes, 1 MiB and 64 MiB:
//   hex_encode: hvBinaryToString into a buffer vs boost::algorithm::hex, and
//               vs memcpy of the same bytes (the bandwidth bound);
//   hex_decode: hvStringToBinary vs boost::algorithm::unhex;
//   find:       HVBlob::FindData vs memmem, pattern at the very end.
// Every case writes into buffers allocated once, outside the timing.
#include <ymbase/data/blob.h>
#include <ymbase/data/hex.h>

#include <benchmark/benchmark.h>
#include <boost/algorithm/hex.hpp>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Compares hexadecimal encoding, decoding and byte search with Boost and C library routines at two
// data sizes. RandomBytes supplies the raw data and HexText its encoded form; both are made on
// first request and then shared by the cases of that size. The registration at the end pairs each
// function with both sizes before main runs. Throughput is counted in raw bytes throughout, so
// encoding, decoding and searching the same data report on one scale.
constexpr size_t kSmall = size_t(1) << 20;
// Both sizes, and the doubled length of the text (134217728 characters for this one), fit the
// uint32_t that the calls below cast to.
constexpr size_t kLarge = size_t(64) << 20;

const std::vector<unsigned char>& RandomBytes(size_t n)
{
    static std::vector<unsigned char> small, large;
    // There are two slots, so n has to be kSmall or kLarge. A further size would refill the second
    // slot and change the data behind references already handed out.
    std::vector<unsigned char>& v = n == kSmall ? small : large;
    if (v.size() != n) {
        v.resize(n);
        // Seeding with the size makes the bytes repeatable from run to run and different between
        // the two sizes.
        std::mt19937_64 rng(n);
        for (size_t i = 0; i < n; i += 8) {
            const uint64_t r = rng();
            // The minimum keeps the last copy within the vector if n is not a multiple of 8.
            std::memcpy(v.data() + i, &r, std::min<size_t>(8, n - i));
        }
    }
    return v;
}

const std::string& HexText(size_t n)
{
    static std::string small, large;
    std::string& s = n == kSmall ? small : large;
    // Two characters stand for a byte. Both decoders read this text, so Boost's decodes what
    // hvBinaryToString wrote.
    if (s.size() != 2 * n)
        s = YM::hvBinaryToString(RandomBytes(n).data(), static_cast<uint32_t>(n));
    return s;
}

void EncodeOurs(benchmark::State& st, size_t n)
{
    const auto& in = RandomBytes(n);
    // Exactly two characters per byte, with no room for a terminating null.
    std::vector<char> out(2 * n);
    for (auto _ : st) {
        YM::hvBinaryToString(in.data(), static_cast<uint32_t>(n), out.data());
        benchmark::DoNotOptimize(out.data());
        // Together with the escaped pointer above, this makes the compiler treat the buffer as
        // read, so the writes cannot be dropped.
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(n));
}

void EncodeBoost(benchmark::State& st, size_t n)
{
    const auto& in = RandomBytes(n);
    std::vector<char> out(2 * n);
    for (auto _ : st) {
        boost::algorithm::hex(in.begin(), in.end(), out.begin());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(n));
}

void EncodeMemcpy(benchmark::State& st, size_t n)
{
    const auto& in = RandomBytes(n);
    std::vector<unsigned char> out(n);
    for (auto _ : st) {
        std::memcpy(out.data(), in.data(), n);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // The copy writes n bytes where the encoders write 2n, so it bounds them from above.
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(n));
}

void DecodeOurs(benchmark::State& st, size_t n)
{
    const std::string& text = HexText(n);
    std::vector<unsigned char> out(n);
    for (auto _ : st) {
        // The length passed is the number of bytes to produce, not the number of characters, which
        // is twice that.
        const bool ok = YM::hvStringToBinary(text.data(), static_cast<uint32_t>(n), out.data());
        benchmark::DoNotOptimize(ok);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(n));
}

void DecodeBoost(benchmark::State& st, size_t n)
{
    const std::string& text = HexText(n);
    std::vector<unsigned char> out(n);
    for (auto _ : st) {
        boost::algorithm::unhex(text.begin(), text.end(), out.begin());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(n));
}

// The last 16 bytes of the data, so that the whole run is searched.
YM::HVBlob TailPattern(const std::vector<unsigned char>& in)
{
    // Needs at least 16 bytes of input. An earlier match among random bytes is practically
    // impossible at this pattern length, so a search runs to the end.
    return YM::HVBlob(16u, const_cast<unsigned char*>(in.data() + in.size() - 16));
}

void FindOurs(benchmark::State& st, size_t n)
{
    const auto& in = RandomBytes(n);
    const YM::HVBlob hay(static_cast<uint32_t>(n), const_cast<unsigned char*>(in.data()));
    const YM::HVBlob pattern = TailPattern(in);
    for (auto _ : st)
        benchmark::DoNotOptimize(hay.FindData(pattern));
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(n));
}

void FindMemmem(benchmark::State& st, size_t n)
{
    const auto& in = RandomBytes(n);
    const YM::HVBlob pattern = TailPattern(in);
    // The same pattern object serves both searches; memmem gets its raw pointer and size.
    for (auto _ : st)
        benchmark::DoNotOptimize(::memmem(in.data(), n, pattern.data, pattern.size));
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(n));
}

struct Size {
    const char* name;
    size_t n;
};

const bool registered = [] {
    for (const Size s : {Size{"1MiB", kSmall}, Size{"64MiB", kLarge}}) {
        // Held as std::string so that the + below joins text; with two char pointers it would not
        // compile.
        const std::string sz = s.name;
        const size_t n = s.n;
        benchmark::RegisterBenchmark(("hex_encode/" + sz + ":ours").c_str(), EncodeOurs, n);
        benchmark::RegisterBenchmark(("hex_encode/" + sz + ":boost").c_str(), EncodeBoost, n);
        benchmark::RegisterBenchmark(("hex_encode/" + sz + ":memcpy").c_str(), EncodeMemcpy, n);
        benchmark::RegisterBenchmark(("hex_decode/" + sz + ":ours").c_str(), DecodeOurs, n);
        benchmark::RegisterBenchmark(("hex_decode/" + sz + ":boost").c_str(), DecodeBoost, n);
        benchmark::RegisterBenchmark(("find/" + sz + ":ours").c_str(), FindOurs, n);
        benchmark::RegisterBenchmark(("find/" + sz + ":memmem").c_str(), FindMemmem, n);
    }
    return true;
}();

} // namespace
