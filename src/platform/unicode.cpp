/*
 * Converts between UTF-8 and UTF-16 and measures the result without writing it. DecodeOne and
 * EncodeOne handle one non-ASCII character and hand each output unit to a callable, so the
 * converting and the counting functions follow the same rules. Runs of ASCII bypass them through
 * word or SSE2 loops. Malformed input never fails; it turns into U+FFFD. The raw-pointer functions
 * trust the caller's buffer size and write no terminator, while the string and BSTR forms allocate
 * for the worst case and then shrink.
 */
#include <ymbase/platform/unicode.h>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace YM {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

inline bool IsCont(unsigned char b) noexcept { return (b & 0xC0) == 0x80; }

// Decodes the non-ASCII sequence at src[i] (i < n) into out(unit); returns the
// number of bytes consumed. Invalid input gives one U+FFFD per maximal
// subpart of an ill-formed sequence.
template <class Out>
inline std::size_t DecodeOne(const unsigned char* s, std::size_t i, std::size_t n, Out&& out) noexcept
{
    const unsigned char c = s[i];
    // Below 0xC2 lie stray continuation bytes and the leads 0xC0 and 0xC1, which could only start
    // overlong forms of ASCII.
    if (c < 0xC2) {
        out(kReplacement);
        return 1;
    }
    if (c < 0xE0) {
        if (i + 1 < n && IsCont(s[i + 1])) {
            // For C3 A9: (3 << 6) | 0x29 = 0xE9.
            out(char16_t(((c & 0x1F) << 6) | (s[i + 1] & 0x3F)));
            return 2;
        }
        out(kReplacement);
        return 1;
    }
    if (c < 0xF0) {
        // The second byte's range shuts out overlong forms after E0 and the surrogates D800 to
        // DFFF after ED. A second byte outside it is not consumed, so it is decoded afresh as the
        // start of the next sequence.
        const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        if (!(i + 1 < n && s[i + 1] >= lo && s[i + 1] <= hi)) {
            out(kReplacement);
            return 1;
        }
        if (!(i + 2 < n && IsCont(s[i + 2]))) {
            out(kReplacement);
            // The two good bytes form one subpart: E2 82 41 gives a single U+FFFD and then 'A'.
            return 2;
        }
        out(char16_t(((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F)));
        return 3;
    }
    if (c < 0xF5) {
        // F0 needs at least 90, or the value would fit in three bytes; F4 allows at most 8F, which
        // ends the range at U+10FFFF.
        const unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        if (!(i + 1 < n && s[i + 1] >= lo && s[i + 1] <= hi)) {
            out(kReplacement);
            return 1;
        }
        if (!(i + 2 < n && IsCont(s[i + 2]))) {
            out(kReplacement);
            return 2;
        }
        if (!(i + 3 < n && IsCont(s[i + 3]))) {
            out(kReplacement);
            return 3;
        }
        const char32_t cp = (char32_t(c & 0x07) << 18) | (char32_t(s[i + 1] & 0x3F) << 12) |
                            (char32_t(s[i + 2] & 0x3F) << 6) | char32_t(s[i + 3] & 0x3F);
        // F0 9F 98 80 gives cp 0x1F600 and v 0xF600; v >> 10 is 0x3D and the low ten bits are
        // 0x200, so the pair is D83D DE00.
        const char32_t v = cp - 0x10000;
        out(char16_t(0xD800 + (v >> 10)));
        out(char16_t(0xDC00 + (v & 0x3FF)));
        return 4;
    }
    out(kReplacement);
    return 1;
}

// Length of the run of ASCII bytes at s[i..n).
inline std::size_t AsciiRun(const unsigned char* s, std::size_t i, std::size_t n) noexcept
{
    const std::size_t start = i;
    while (i + 8 <= n) {
        std::uint64_t w;
        std::memcpy(&w, s + i, 8);
        if (w & 0x8080808080808080ull)
            return i - start + std::size_t(__builtin_ctzll(w & 0x8080808080808080ull) >> 3);
        i += 8;
    }
    while (i < n && s[i] < 0x80)
        ++i;
    return i - start;
}

} // namespace

// The destination needs room for n units even if fewer result: the vector stores write 16 units
// before it is known how many count, so a buffer sized by Utf16Length can be too small.
std::size_t Utf8ToUtf16(const char* src, std::size_t n, char16_t* dst) noexcept
{
    const auto* s = reinterpret_cast<const unsigned char*>(src);
    std::size_t i = 0, o = 0;
    while (i < n) {
#if defined(__SSE2__)
        // Invariant o <= i, so 16 units at dst + o stay inside the caller's n.
        const __m128i zero = _mm_setzero_si128();
        while (i + 16 <= n && s[i] < 0x80) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + o), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + o + 8), _mm_unpackhi_epi8(v, zero));
            const unsigned mask = unsigned(_mm_movemask_epi8(v));
            if (mask) {
                // Counts the ASCII bytes before the first other one. With k = 5, five of the 16
                // stored units count; the rest lie beyond o and are overwritten by later output or
                // left out of the returned length.
                const unsigned k = unsigned(__builtin_ctz(mask));
                i += k;
                o += k;
                break;
            }
            i += 16;
            o += 16;
        }
#endif
        while (i < n && s[i] < 0x80)
            dst[o++] = s[i++];
        if (i >= n)
            break;
        i += DecodeOne(s, i, n, [&](char16_t u) { dst[o++] = u; });
    }
    return o;
}

// The caller must keep i below the size, as s[i] is read unchecked. Each call moves i on by at
// least one byte, also for malformed input, so a loop over the text ends.
char32_t Utf8NextCodePoint(std::string_view utf8, std::size_t& i) noexcept
{
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    if (s[i] < 0x80)
        return s[i++];
    char16_t units[2];
    int k = 0;
    i += DecodeOne(s, i, utf8.size(), [&](char16_t u) { units[k++] = u; });
    // Two units mean a surrogate pair, which is joined again: D83D DE00 gives 0x10000 + 0xF400 +
    // 0x200 = 0x1F600.
    if (k == 2)
        return 0x10000 + ((char32_t(units[0]) - 0xD800) << 10) + (char32_t(units[1]) - 0xDC00);
    return units[0];
}

std::size_t Utf16Length(std::string_view utf8) noexcept
{
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0, o = 0;
    while (i < n) {
        const std::size_t k = AsciiRun(s, i, n);
        i += k;
        o += k;
        if (i >= n)
            break;
        // Counting through the decoder makes the result equal to what Utf8ToUtf16 returns,
        // replacements included.
        i += DecodeOne(s, i, n, [&](char16_t) { ++o; });
    }
    return o;
}

namespace {

template <class Out>
inline std::size_t EncodeOne(const char16_t* s, std::size_t i, std::size_t n, Out&& out) noexcept
{
    const char32_t c = s[i];
    if (c < 0x80) {
        out(char(c));
        return 1;
    }
    if (c < 0x800) {
        out(char(0xC0 | (c >> 6)));
        out(char(0x80 | (c & 0x3F)));
        return 1;
    }
    char32_t cp = c;
    std::size_t used = 1;
    if (c >= 0xD800 && c <= 0xDFFF) {
        // Only a high surrogate directly followed by a low one uses two units. Any other surrogate
        // becomes U+FFFD and uses one, so the unit after it is read on its own.
        if (c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((c - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
            used = 2;
        } else {
            cp = 0xFFFD;
        }
    }
    if (cp < 0x10000) {
        out(char(0xE0 | (cp >> 12)));
        out(char(0x80 | ((cp >> 6) & 0x3F)));
        out(char(0x80 | (cp & 0x3F)));
    } else {
        out(char(0xF0 | (cp >> 18)));
        out(char(0x80 | ((cp >> 12) & 0x3F)));
        out(char(0x80 | ((cp >> 6) & 0x3F)));
        out(char(0x80 | (cp & 0x3F)));
    }
    return used;
}

} // namespace

// The destination needs up to 3 * n bytes: a single unit gives at most three, and a pair gives
// four for two units.
std::size_t Utf16ToUtf8(const char16_t* src, std::size_t n, char* dst) noexcept
{
    std::size_t i = 0, o = 0;
    while (i < n) {
#if defined(__SSE2__)
        const __m128i high = _mm_set1_epi16(short(0xFF80));
        while (i + 16 <= n) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 8));
            // A unit is ASCII when none of the bits in 0xFF80 is set. One other unit among the 16
            // sends the whole block to the scalar code, so the store below writes only bytes that
            // count.
            const __m128i any = _mm_and_si128(_mm_or_si128(a, b), high);
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(any, _mm_setzero_si128())) != 0xFFFF)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + o), _mm_packus_epi16(a, b));
            i += 16;
            o += 16;
        }
#endif
        while (i < n && src[i] < 0x80)
            dst[o++] = char(src[i++]);
        if (i >= n)
            break;
        i += EncodeOne(src, i, n, [&](char b) { dst[o++] = b; });
    }
    return o;
}

std::size_t Utf8Length(std::u16string_view utf16) noexcept
{
    const char16_t* s = utf16.data();
    const std::size_t n = utf16.size();
    std::size_t i = 0, o = 0;
    while (i < n) {
        if (s[i] < 0x80) {
            ++i;
            ++o;
            continue;
        }
        i += EncodeOne(s, i, n, [&](char) { ++o; });
    }
    return o;
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.resize(utf8.size());
    out.resize(Utf8ToUtf16(utf8.data(), utf8.size(), out.data()));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.resize(utf16.size() * 3);
    out.resize(Utf16ToUtf8(utf16.data(), utf16.size(), out.data()));
    return out;
}

BSTR Utf8ToBSTR(std::string_view utf8)
{
    // Keeps the byte count in range: 0x7FFFFFF0 units are 0xFFFFFFE0 bytes, which still fits the
    // 32-bit length field.
    if (utf8.size() > 0x7FFFFFF0u)
        return nullptr;
    BSTR b = SysAllocStringLen(nullptr, UINT(utf8.size()));
    if (!b)
        return nullptr;
    const std::size_t units = Utf8ToUtf16(utf8.data(), utf8.size(), b);
    // Shrink the recorded length to what was produced; the block keeps its size.
    const std::uint32_t bytes = std::uint32_t(units * 2);
    // A BSTR keeps its length in bytes in the four bytes before the text, and SysStringLen reads
    // it there.
    std::memcpy(reinterpret_cast<unsigned char*>(b) - 4, &bytes, 4);
    // In bounds even when units equals the allocated length, as SysAllocStringLen adds room for a
    // terminator.
    b[units] = 0;
    return b;
}

std::string BSTRToUtf8(BSTR bstr)
{
    if (!bstr)
        return {};
    // The recorded length is used, so zero units inside the text are kept.
    return Utf16ToUtf8(std::u16string_view(bstr, SysStringLen(bstr)));
}

} // namespace YM
