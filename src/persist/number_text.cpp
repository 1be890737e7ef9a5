// Doubles are written from their exact decimal digits where that is cheap
// and with std::to_chars otherwise (its precision form is defined as
// printf's); readers take the fast std::from_chars path for plain decimal text
// and hand every other form (a '+' sign, hexadecimal, inf and nan, out of
// range) to the C library, so their results are the C library's.
#include <ymbase/persist/number_text.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

namespace YM {

namespace {

inline bool IsSpaceC(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

template <class F>
bool ReadFloating(const char* text, F& v, const char** end)
{
    if (!text)
        return false;
    const char* p = text;
    while (IsSpaceC(*p))
        ++p;
    const char* digits = (*p == '-') ? p + 1 : p;
    bool plain = IsDigit(*digits) || (*digits == '.' && IsDigit(digits[1]));
    if (plain && !(digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))) {
        // A decimal number from here is read by from_chars as by strtod
        // (same longest prefix, same rounding); it stops at the terminator.
        F r;
        auto res = std::from_chars(p, p + std::strlen(p), r, std::chars_format::general);
        if (res.ec == std::errc()) {
            v = r;
            if (end)
                *end = res.ptr;
            return true;
        }
    }
    // Every other form, and values out of range, as the C library reads them.
    char* stop = nullptr;
    F r;
    if constexpr (sizeof(F) == sizeof(float))
        r = std::strtof(text, &stop);
    else
        r = std::strtod(text, &stop);
    if (stop == text)
        return false;
    v = r;
    if (end)
        *end = stop;
    return true;
}

struct Decimal {
    uint64_t mag = 0;
    bool neg = false;
    bool over = false; // the digits exceed the limit of their sign
    const char* end = nullptr;
};

// White space, a sign and base-10 digits from the start of text; false when
// no digit follows the sign.
bool ReadDecimal(const char* text, uint64_t limitPlus, uint64_t limitMinus, Decimal& d)
{
    if (!text)
        return false;
    const char* p = text;
    while (IsSpaceC(*p))
        ++p;
    if (*p == '+' || *p == '-')
        d.neg = *p++ == '-';
    if (!IsDigit(*p))
        return false;
    const uint64_t limit = d.neg ? limitMinus : limitPlus;
    for (; IsDigit(*p); ++p) {
        unsigned digit = unsigned(*p - '0');
        if (d.over || d.mag > (limit - digit) / 10)
            d.over = true;
        else
            d.mag = d.mag * 10 + digit;
    }
    d.end = p;
    return true;
}

// ---- "%.*g" from exact digits. A normal double v = m * 2^e (m < 2^53) with
// -64 <= e < 0 has an integer part m >> -e and a fraction of -e bits whose
// digits come 9 at a time from exact 128-bit products; with -kMaxK <= e < -64
// it is the integer m * 5^-e divided by 10^-e, and with 0 <= e <= 11 the
// integer m * 2^e below 2^64, both formed exactly in limbs of 18 decimal
// digits. Every digit, and with them the rounding to the precision (half to
// even on an exact tie, as printf rounds), is therefore exact. Other doubles
// go to std::to_chars.

constexpr int kMaxK = 150;
constexpr int kPowLimbs = 6; // 5^150 < 10^108
constexpr uint64_t kLimbBase = 1000000000000000000ull;

struct Pow5Table {
    uint64_t limb[kMaxK + 1][kPowLimbs] = {}; // least significant first
    uint8_t count[kMaxK + 1] = {};
};

constexpr Pow5Table MakePow5Table()
{
    Pow5Table t;
    t.limb[0][0] = 1;
    t.count[0] = 1;
    for (int k = 1; k <= kMaxK; ++k) {
        uint64_t carry = 0;
        int n = t.count[k - 1];
        for (int i = 0; i < n; ++i) {
            uint64_t x = t.limb[k - 1][i] * 5 + carry;
            t.limb[k][i] = x % kLimbBase;
            carry = x / kLimbBase;
        }
        if (carry)
            t.limb[k][n++] = carry;
        t.count[k] = uint8_t(n);
    }
    return t;
}

constexpr Pow5Table kPow5 = MakePow5Table();

constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// The 9 digits of x < 10^9, leading zeros included: x / 10^8 as a fixed-point
// fraction of 57 bits (rounded up, which keeps every digit exact below 10^9),
// then two digits per multiplication by 100.
inline void Write9(uint32_t x, char* p)
{
    constexpr uint64_t kMask = (uint64_t(1) << 57) - 1;
    uint64_t y = uint64_t(x) * 1441151881u; // ceil(2^57 / 10^8)
    p[0] = char('0' + (y >> 57));
    uint64_t word = 0; // the 8 further digits, stored at once
    for (int i = 0; i < 4; ++i) {
        y = (y & kMask) * 100;
        uint16_t pair;
        std::memcpy(&pair, kDigitPairs + 2 * (y >> 57), 2);
        word |= uint64_t(pair) << (16 * i);
    }
    std::memcpy(p + 1, &word, 8);
}

// The number of decimal digits of x > 0.
inline int DigitCount(uint64_t x)
{
    int n = 1;
    for (uint64_t p = 10; n < 20 && x >= p; p *= 10)
        ++n;
    return n;
}

// q = x / 10^18 and rem = x - q * 10^18 for x < 10^18 * 2^64.
inline uint64_t DivLimb(unsigned __int128 x, uint64_t& rem)
{
#if defined(__x86_64__)
    uint64_t q, r;
    asm("divq %4" : "=a"(q), "=d"(r) : "a"(uint64_t(x)), "d"(uint64_t(x >> 64)), "r"(kLimbBase));
    rem = r;
    return q;
#else
    uint64_t q = uint64_t(x / kLimbBase);
    rem = uint64_t(x - static_cast<unsigned __int128>(q) * kLimbBase);
    return q;
#endif
}

// For v = m * 2^-s with 0 < s <= 64: the significant digits of v into buf,
// the first precision + 1 of them or all when there are fewer; x10 = the
// decimal exponent of the first, tail = whether a nonzero digit follows the
// ones written. The integer part and then 9 digits of the fraction at a time
// come out of exact 128-bit products.
int FractionDigits(uint64_t m, int s, int precision, char* buf, int& x10, bool& tail)
{
    const unsigned __int128 mask = (static_cast<unsigned __int128>(1) << s) - 1;
    const uint64_t whole = s < 64 ? m >> s : 0;
    uint64_t f = uint64_t(m & mask);
    int count = 0;
    x10 = -1;
    if (whole) { // below 2^53 < 10^16
        char tmp[18];
        Write9(uint32_t(whole / 1000000000), tmp);
        Write9(uint32_t(whole % 1000000000), tmp + 9);
        count = DigitCount(whole);
        std::memcpy(buf, tmp + 18 - count, size_t(count));
        x10 = count - 1;
    }
    while (f && count <= precision) {
        const unsigned __int128 p = static_cast<unsigned __int128>(f) * 1000000000u;
        const uint32_t chunk = uint32_t(p >> s);
        f = uint64_t(p & mask);
        if (count == 0) {
            if (chunk == 0) {
                x10 -= 9;
                continue;
            }
            const int lead = 9 - DigitCount(chunk);
            char tmp[9];
            Write9(chunk, tmp);
            count = 9 - lead;
            std::memcpy(buf, tmp + lead, size_t(count));
            x10 -= lead;
        } else {
            Write9(chunk, buf + count);
            count += 9;
        }
    }
    tail = f != 0;
    return count;
}

// For v = m * 5^k / 10^k (0 < k <= kMaxK), or m * 2^-k with k <= 0 below
// 2^64: all significant digits of v into buf (room for 126); x10 as above.
int LimbDigits(uint64_t m, int k, char* buf, int& x10)
{
    uint64_t limbs[kPowLimbs + 1];
    int n = 0;
    if (k <= 0) {
        const uint64_t x = m << -k;
        limbs[0] = x % kLimbBase;
        limbs[1] = x / kLimbBase;
        n = limbs[1] ? 2 : 1;
        k = 0;
    } else {
        uint64_t carry = 0;
        for (; n < kPow5.count[k]; ++n)
            carry = DivLimb(static_cast<unsigned __int128>(m) * kPow5.limb[k][n] + carry, limbs[n]);
        if (carry)
            limbs[n++] = carry;
    }
    char all[(kPowLimbs + 1) * 18];
    for (int i = n - 1, at = 0; i >= 0; --i, at += 18) {
        Write9(uint32_t(limbs[i] / 1000000000), all + at);
        Write9(uint32_t(limbs[i] % 1000000000), all + at + 9);
    }
    const int lead = 18 - DigitCount(limbs[n - 1]);
    const int count = n * 18 - lead;
    std::memcpy(buf, all + lead, size_t(count));
    x10 = count - k - 1;
    return count;
}

// The text of printf("%.*g", precision, v) into out (room for 128 chars);
// its length, or 0 when v is not one of the doubles these paths take.
size_t FormatExact(char* out, double v, int precision)
{
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    const int biased = int(bits >> 52) & 0x7FF;
    if (biased == 0 || biased == 0x7FF)
        return 0; // zero, subnormal, infinite or NaN
    uint64_t m = (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
    int e = biased - 1075; // v = m * 2^e
    if (e < 0) {
        int shift = std::min(std::countr_zero(m), -e);
        m >>= shift;
        e += shift;
    }
    char d[(kPowLimbs + 1) * 18];
    int count, x10;
    bool tail = false;
    if (e < 0 && e >= -64)
        count = FractionDigits(m, -e, precision, d, x10, tail);
    else if (e <= 11 && e >= -kMaxK)
        count = LimbDigits(m, -e, d, x10);
    else
        return 0;
    int nd = count;
    if (count > precision) {
        const char next = d[precision];
        bool up = next > '5';
        if (next == '5') {
            bool rest = tail;
            for (int i = precision + 1; i < count && !rest; ++i)
                rest = d[i] != '0';
            up = rest || ((d[precision - 1] - '0') & 1);
        }
        nd = precision;
        if (up) {
            int i = nd - 1;
            while (i >= 0 && d[i] == '9')
                d[i--] = '0';
            if (i < 0) {
                d[0] = '1';
                ++x10;
            } else {
                ++d[i];
            }
        }
    }
    while (nd > 1 && d[nd - 1] == '0')
        --nd;
    char* o = out;
    if (bits >> 63)
        *o++ = '-';
    if (x10 < precision && x10 >= -4) {
        if (x10 >= 0) {
            for (int i = 0; i <= x10; ++i)
                *o++ = i < nd ? d[i] : '0';
            if (nd > x10 + 1) {
                *o++ = '.';
                std::memcpy(o, d + x10 + 1, size_t(nd - x10 - 1));
                o += nd - x10 - 1;
            }
        } else {
            *o++ = '0';
            *o++ = '.';
            for (int i = 0; i < -x10 - 1; ++i)
                *o++ = '0';
            std::memcpy(o, d, size_t(nd));
            o += nd;
        }
    } else {
        *o++ = d[0];
        if (nd > 1) {
            *o++ = '.';
            std::memcpy(o, d + 1, size_t(nd - 1));
            o += nd - 1;
        }
        *o++ = 'e';
        *o++ = x10 < 0 ? '-' : '+';
        int ax = x10 < 0 ? -x10 : x10;
        if (ax >= 100) {
            *o++ = char('0' + ax / 100);
            ax %= 100;
        }
        std::memcpy(o, kDigitPairs + 2 * ax, 2);
        o += 2;
    }
    return size_t(o - out);
}

} // namespace

void hvAppendDouble(std::string& out, double v, int precision)
{
    if (precision < 1)
        precision = 1;
    if (precision > 60)
        precision = 60;
    char buf[128];
    if (size_t len = FormatExact(buf, v, precision)) {
        out.append(buf, len);
        return;
    }
    if (!std::isfinite(v)) {
        int len = std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        out.append(buf, static_cast<size_t>(len));
        return;
    }
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    out.append(buf, res.ptr);
}

std::string hvFormatDouble(double v, int precision)
{
    std::string s;
    hvAppendDouble(s, v, precision);
    return s;
}

bool hvReadDouble(const char* text, double& v, const char** end)
{
    return ReadFloating(text, v, end);
}

bool hvReadFloat(const char* text, float& v, const char** end)
{
    return ReadFloating(text, v, end);
}

bool hvReadInt64(const char* text, int64_t& v, const char** end)
{
    Decimal d;
    if (!ReadDecimal(text, (uint64_t(1) << 63) - 1, uint64_t(1) << 63, d))
        return false;
    if (d.over)
        v = d.neg ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    else
        v = d.neg ? int64_t(0 - d.mag) : int64_t(d.mag);
    if (end)
        *end = d.end;
    return true;
}

bool hvReadUInt64(const char* text, uint64_t& v, const char** end)
{
    const uint64_t max = std::numeric_limits<uint64_t>::max();
    Decimal d;
    if (!ReadDecimal(text, max, max, d))
        return false;
    v = d.over ? max : (d.neg ? 0 - d.mag : d.mag);
    if (end)
        *end = d.end;
    return true;
}

} // namespace YM
