// Doubles are written with std::to_chars, whose precision form is defined as
// printf's; readers take the fast std::from_chars path for plain decimal text
// and hand every other form (a '+' sign, hexadecimal, inf and nan, out of
// range) to the C library, so their results are the C library's.
#include <ymbase/persist/number_text.h>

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

} // namespace

void hvAppendDouble(std::string& out, double v, int precision)
{
    if (precision < 1)
        precision = 1;
    if (precision > 60)
        precision = 60;
    char buf[128];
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
