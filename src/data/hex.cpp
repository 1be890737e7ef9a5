#include <ymbase/data/hex.h>

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace YM {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Nibble value of a hexadecimal digit in either case, 0xFF for any other byte.
constexpr std::array<unsigned char, 256> makeNibbles()
{
    std::array<unsigned char, 256> t{};
    for (auto& v : t)
        v = 0xFF;
    for (int c = '0'; c <= '9'; ++c)
        t[c] = static_cast<unsigned char>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c)
        t[c] = static_cast<unsigned char>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c)
        t[c] = static_cast<unsigned char>(c - 'a' + 10);
    return t;
}
constexpr std::array<unsigned char, 256> kNibbles = makeNibbles();

// The two characters of each byte, in memory order, as one 16-bit load.
struct Pairs {
    char c[256][2];
};
constexpr Pairs makePairs()
{
    Pairs p{};
    for (int b = 0; b < 256; ++b) {
        p.c[b][0] = kDigits[b >> 4];
        p.c[b][1] = kDigits[b & 15];
    }
    return p;
}
constexpr Pairs kPairs = makePairs();

void encodeScalar(const unsigned char* p, size_t n, char* out)
{
    for (size_t k = 0; k < n; ++k)
        std::memcpy(out + 2 * k, kPairs.c[p[k]], 2);
}

// Parses n bytes; returns the number of bytes parsed before the first bad pair.
size_t decodeScalar(const char* text, size_t n, unsigned char* out)
{
    for (size_t k = 0; k < n; ++k) {
        const unsigned hi = kNibbles[static_cast<unsigned char>(text[2 * k])];
        const unsigned lo = kNibbles[static_cast<unsigned char>(text[2 * k + 1])];
        if ((hi | lo) & 0xF0)
            return k;
        out[k] = static_cast<unsigned char>(hi << 4 | lo);
    }
    return n;
}

#if defined(__SSE2__)

// 16 nibbles (values 0..15 in each byte) to their upper-case digits.
inline __m128i nibblesToDigits(__m128i v)
{
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(v, nine), _mm_set1_epi8('A' - '0' - 10));
    return _mm_add_epi8(_mm_add_epi8(v, _mm_set1_epi8('0')), letters);
}

#if defined(__x86_64__) || defined(__i386__)
#define YM_HEX_AVX2 1
// 32 bytes a step; the digits come from a 16-entry table lookup per lane.
__attribute__((target("avx2"))) size_t encodeAvx2(const unsigned char* p, size_t n, char* out)
{
    const __m256i low = _mm256_set1_epi8(0x0F);
    const __m256i table = _mm256_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E',
                                           'F', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D',
                                           'E', 'F');
    size_t k = 0;
    for (; k + 32 <= n; k += 32) {
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k));
        const __m256i hi = _mm256_shuffle_epi8(table, _mm256_and_si256(_mm256_srli_epi16(b, 4), low));
        const __m256i lo = _mm256_shuffle_epi8(table, _mm256_and_si256(b, low));
        // Interleaving works within 128-bit lanes: a0 holds bytes 0-7 and
        // 16-23, a1 bytes 8-15 and 24-31.
        const __m256i a0 = _mm256_unpacklo_epi8(hi, lo);
        const __m256i a1 = _mm256_unpackhi_epi8(hi, lo);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * k), _mm256_permute2x128_si256(a0, a1, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * k + 32), _mm256_permute2x128_si256(a0, a1, 0x31));
    }
    return k;
}

const bool kHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

void encode(const unsigned char* p, size_t n, char* out)
{
    const __m128i low = _mm_set1_epi8(0x0F);
    size_t k = 0;
#if defined(YM_HEX_AVX2)
    if (n >= 64 && kHasAvx2)
        k = encodeAvx2(p, n, out);
#endif
    for (; k + 16 <= n; k += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        const __m128i hi = nibblesToDigits(_mm_and_si128(_mm_srli_epi16(b, 4), low));
        const __m128i lo = nibblesToDigits(_mm_and_si128(b, low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k), _mm_unpacklo_epi8(hi, lo));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k + 16), _mm_unpackhi_epi8(hi, lo));
    }
    encodeScalar(p + k, n - k, out + 2 * k);
}

// 16 characters to their nibble values; sets ok to false when any is not a digit.
inline __m128i digitsToNibbles(__m128i c, bool& ok)
{
    // Signed compares: every byte of interest is below 0x80, bytes >= 0x80 are
    // negative and fall outside all three ranges.
    auto inRange = [](__m128i x, char lo, char hi) {
        return _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(static_cast<char>(lo - 1))),
                             _mm_cmplt_epi8(x, _mm_set1_epi8(static_cast<char>(hi + 1))));
    };
    const __m128i isDigit = inRange(c, '0', '9');
    const __m128i folded = _mm_or_si128(c, _mm_set1_epi8(0x20)); // 'A'..'F' -> 'a'..'f'
    const __m128i isLetter = inRange(folded, 'a', 'f');
    ok = _mm_movemask_epi8(_mm_or_si128(isDigit, isLetter)) == 0xFFFF;
    const __m128i d = _mm_and_si128(isDigit, _mm_sub_epi8(c, _mm_set1_epi8('0')));
    const __m128i l = _mm_and_si128(isLetter, _mm_sub_epi8(folded, _mm_set1_epi8('a' - 10)));
    return _mm_or_si128(d, l);
}

size_t decode(const char* text, size_t n, unsigned char* out)
{
    const __m128i lowByte = _mm_set1_epi16(0x00FF);
    size_t k = 0;
    for (; k + 16 <= n; k += 16) {
        bool ok1 = false, ok2 = false;
        const __m128i v1 = digitsToNibbles(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 2 * k)), ok1);
        const __m128i v2 = digitsToNibbles(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 2 * k + 16)), ok2);
        if (!(ok1 && ok2))
            break; // the scalar tail finds the exact bad pair
        // Each 16-bit lane holds (high digit, low digit) in memory order.
        const __m128i b1 = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(v1, lowByte), 4), _mm_srli_epi16(v1, 8));
        const __m128i b2 = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(v2, lowByte), 4), _mm_srli_epi16(v2, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(b1, b2));
    }
    return k + decodeScalar(text + 2 * k, n - k, out + k);
}

#else

void encode(const unsigned char* p, size_t n, char* out) { encodeScalar(p, n, out); }
size_t decode(const char* text, size_t n, unsigned char* out) { return decodeScalar(text, n, out); }

#endif

} // namespace

std::string hvBinaryToString(const unsigned char* p, uint32_t n)
{
    std::string s;
    if (!p || n == 0)
        return s;
    s.resize(2 * static_cast<size_t>(n));
    encode(p, n, s.data());
    return s;
}

void hvBinaryToString(const unsigned char* p, uint32_t n, char* out)
{
    if (p && out)
        encode(p, n, out);
}

bool hvStringToBinary(const char* text, uint32_t n, unsigned char* out)
{
    if (n == 0)
        return true;
    if (!text || !out)
        return false;
    return decode(text, n, out) == n;
}

unsigned char* hvStringToBinary(const std::string& s, uint32_t& n)
{
    if (s.size() % 2 != 0 || s.size() / 2 > 0xFFFFFFFEu) {
        n = 0xFFFFFFFFu;
        return nullptr;
    }
    n = static_cast<uint32_t>(s.size() / 2);
    auto* out = new unsigned char[n]();
    decode(s.data(), n, out);
    return out;
}

bool hvIsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

char* hvGetBuff(std::string& s) { return s.data(); }

} // namespace YM
