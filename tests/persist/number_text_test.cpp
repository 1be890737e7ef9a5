// The number text must be exactly the C library's: every formatter and reader
// is compared with snprintf, strtod, strtof and sscanf over random and
// hand-picked inputs.
#include <ymbase/persist/number_text.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The longest text asked for here, %.40g of a negative number, stays under 60 characters, so the
// buffer never cuts it short. fmt must hold exactly one conversion that takes a double.
std::string Printf(const char* fmt, double v)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

std::vector<double> SpecialDoubles()
{
    // 999999.5 is a tie at six digits and rounds up to 1e+06, while 999999.4999 stays 999999; the
    // pair pins the switch between fixed and exponent notation.
    std::vector<double> v = {0.0, -0.0, 1.0, -1.0, 0.1, 1.0 / 3, 2.0 / 3, 0.5, 1.5, -2,
                             1e-5, 1e-4, 1e-3, 9.9999949999e-5, 0.000099999950000, 999999.5, 9999995,
                             999999.4999, 1e6, 1e30, 1e+300, 1e307, -1e307, 9e306,
                             DBL_MAX, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN, 4.9406564584124654e-324,
                             2.2250738585072009e-308, 123456.5, 0.125, 2.5, 3.5, 0.15, 0.25, 1e21, 1e22, 1e23,
                             5e-324, 1.7976931348623157e308, 6.28318530717958, 3.14159265358979,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::nan(""), -std::nan("")};
    // The range starts among the subnormals, and at e = 308 the product -5e308 exceeds DBL_MAX and
    // becomes minus infinity, so both ends of the exponent range are covered.
    for (int e = -320; e <= 308; ++e) {
        v.push_back(std::pow(10.0, e));
        v.push_back(-std::pow(10.0, e) * 5);
    }
    // Halfway cases of the 6-digit rounding: d.ddddd5 at many scales.
    for (int e = -10; e <= 10; ++e)
        for (int m : {1000005, 1234565, 9999995, 1000015, 2500005})
            v.push_back(m * std::pow(10.0, e - 6));
    return v;
}

std::vector<double> RandomDoubles(size_t n)
{
    std::mt19937_64 rng(20261223);
    std::vector<double> v;
    std::uniform_real_distribution<double> unit(-1000, 1000);
    for (size_t i = 0; i < n; ++i) {
        uint64_t bits = rng();
        double d;
        switch (i % 4) {
        case 0: std::memcpy(&d, &bits, sizeof d); break;                         // any bit pattern
        case 1: d = unit(rng); break;                                             // ordinary values
        // Clearing the sign and the eleven exponent bits leaves only the fraction, so the result
        // is zero or a positive subnormal.
        case 2: bits &= 0x000FFFFFFFFFFFFFull; std::memcpy(&d, &bits, sizeof d); break; // subnormals
        // The shift keeps 53 bits, which a double holds exactly; the scale runs from 2^-100 to
        // 2^99.
        default: d = std::ldexp(double(int64_t(rng() >> 11)), int(rng() % 200) - 100); break;
        }
        v.push_back(d);
    }
    return v;
}

TEST(NumberText, FormatsExactlyAsPrintf)
{
    std::vector<double> all = SpecialDoubles();
    for (double d : RandomDoubles(200000))
        all.push_back(d);
    for (double d : all) {
        ASSERT_EQ(YM::hvFormatDouble(d, 6), Printf("%g", d)) << std::hexfloat << d;
        ASSERT_EQ(YM::hvFormatDouble(d, 40), Printf("%.40g", d)) << std::hexfloat << d;
        ASSERT_EQ(YM::hvFormatDouble(d, 17), Printf("%.17g", d)) << std::hexfloat << d;
        ASSERT_EQ(YM::hvFormatDouble(float(d), 6), Printf("%g", double(float(d)))) << std::hexfloat << d;
    }
}

// Every precision from 1 to 60 over values whose exact decimal expansion ends
// at or near the rounding digit: odd multiples of 2^-k end in a 5 after k
// decimals, so some precision meets an exact tie (rounded half to even), and
// runs of 9s carry into a new leading digit.
TEST(NumberText, EveryPrecisionRoundsAsPrintf)
{
    std::vector<double> values;
    // ldexp changes only the exponent, so these values are exact. 1 * 2^-3 is 0.125, a tie at two
    // digits that gives 0.12, while 3 * 2^-3 is 0.375 and gives 0.38.
    for (int k = 0; k <= 160; k += 1)
        for (double m : {1.0, 3.0, 5.0, 7.0, 9.0, 25.0, 125.0, 99.0, 999999.0, 4503599627370497.0, 9007199254740991.0})
            values.push_back(std::ldexp(m, -k));
    for (int k = 0; k <= 11; ++k)
        for (double m : {9007199254740991.0, 4503599627370497.0, 999999999999999.0, 1e15, 5e15})
            values.push_back(std::ldexp(m, k));
    // The notation depends on the exponent after rounding: 9.5 at precision 1 becomes 1e+01, and
    // 0.000099999 at precision 4 becomes 0.0001 instead of an e-05 form.
    for (double v : {9.5, 99.5, 0.95, 0.0095, 999999.5, 9.999999999999999e22, 1e22, 5e-5, 9.99995e-5, 0.000099999})
        values.push_back(v);
    char buf[512];
    for (double v : values)
        for (double sv : {v, -v})
            for (int p = 1; p <= 60; ++p) {
                std::snprintf(buf, sizeof buf, "%.*g", p, sv);
                ASSERT_EQ(YM::hvFormatDouble(sv, p), buf) << std::hexfloat << sv << " precision " << p;
            }
}

TEST(NumberText, HighPrecisionTextReadsBackExactly)
{
    for (double d : RandomDoubles(50000)) {
        // The bitwise comparison below needs a finite value: the payload of a NaN is not carried
        // by its text.
        if (!std::isfinite(d))
            continue;
        double back = 0;
        ASSERT_TRUE(YM::hvReadDouble(YM::hvFormatDouble(d, 40).c_str(), back));
        // Comparing the bytes tells -0.0 from 0.0, which == treats as equal.
        ASSERT_EQ(std::memcmp(&back, &d, sizeof d), 0) << std::hexfloat << d;
    }
}

// Compares one text with strtod / strtof: the same success, value and end.
void ExpectLikeC(const std::string& s)
{
    const char* t = s.c_str();
    char* cend = nullptr;
    double cd = std::strtod(t, &cend);
    double d = 12345;
    const char* end = nullptr;
    bool ok = YM::hvReadDouble(t, d, &end);
    // strtod signals that nothing was read by leaving its end pointer at the start of the text.
    ASSERT_EQ(ok, cend != t) << '"' << s << '"';
    if (ok) {
        ASSERT_EQ(end, cend) << '"' << s << '"';
        // Two NaNs need not have the same bits, so here it is enough that both results are NaN.
        if (std::isnan(cd))
            ASSERT_TRUE(std::isnan(d)) << s;
        else
            ASSERT_EQ(std::memcmp(&d, &cd, sizeof d), 0) << '"' << s << '"';
    } else {
        ASSERT_EQ(d, 12345) << "unchanged on failure";
    }
    // The float is read from the text again, because rounding to double and then to float can
    // differ from a single rounding.
    float cf = std::strtof(t, &cend);
    float f = 5;
    ok = YM::hvReadFloat(t, f, &end);
    ASSERT_EQ(ok, cend != t) << '"' << s << '"';
    if (ok) {
        ASSERT_EQ(end, cend) << '"' << s << '"';
        if (!std::isnan(cf)) {
            ASSERT_EQ(std::memcmp(&f, &cf, sizeof f), 0) << '"' << s << '"';
        }
    }
}

TEST(NumberText, ReadsDoublesAsStrtod)
{
    // Several numbers sit beside a rounding limit: 2.4703282292062327e-324 is just under half the
    // smallest subnormal and reads as 0, the one after it is just over; 9007199254740993 is 2^53 +
    // 1, a tie that goes to the even 9007199254740992.
    const char* fixed[] = {"", " ", "x", "1", "-1", "+1", "+-1", "-+1", " \t\n1.5", "1e", "1e+", "1e-5x", "1.e5", ".5",
                           "-.5", ".", "-", "+", "0x1p3", "0x", "0X1.8p1 2", "inf", "-INF", "infinity", "infin",
                           "nan", "NaN(123)", "nan(", "1e400", "-1e400", "1e-400", "4.9e-324", "2.4703282292062327e-324",
                           "2.4703282292062328e-324", "1.7976931348623158e308", "1.7976931348623159e308",
                           "00000000000000000000000000000001.5", "1,5", "1e+030 2", "0.1000000000000000055511151231257827021182",
                           "123456789012345678901234567890", "9007199254740993", "1.5 2", "1.5\t2", "3.4028235e38",
                           "3.4028236e38", "1e-46", "7.0064923216240861e-46"};
    for (const char* s : fixed)
        ExpectLikeC(s);
    std::mt19937_64 rng(7);
    // The letters can form inf, nan, exponents and hex prefixes. The index below stops one short
    // of sizeof, so the terminating zero is never appended.
    const char alphabet[] = "0123456789.eE+- x\tinfa";
    for (int i = 0; i < 200000; ++i) {
        std::string s;
        size_t len = rng() % 14;
        for (size_t k = 0; k < len; ++k)
            s += alphabet[rng() % (sizeof alphabet - 1)];
        ExpectLikeC(s);
    }
    for (double d : RandomDoubles(20000)) {
        ExpectLikeC(Printf("%.17g", d));
        ExpectLikeC(Printf("%g", d));
        ExpectLikeC(Printf("%.40g", d));
        ExpectLikeC(Printf("%.25e", d));
    }
}

// %d, %hd, %hu and %llu of sscanf against the readers plus the narrowing the
// engine applies.
TEST(NumberText, ReadsIntegersAsScanf)
{
    std::vector<std::string> texts = {"", "x", "0", "-0", "+7", "12x", " \n-42 1", "2147483647", "2147483648",
                                      "-2147483649", "4294967295", "9999999999", "99999999999999999999",
                                      "-99999999999999999999", "9223372036854775807", "9223372036854775808",
                                      "18446744073709551615", "18446744073709551616", "-1", "65535", "65536",
                                      "-32769", "+-1", "- 1", "0x10", "1e5"};
    std::mt19937_64 rng(11);
    const char alphabet[] = "0123456789+- x";
    for (int i = 0; i < 100000; ++i) {
        std::string s;
        size_t len = rng() % 24;
        for (size_t k = 0; k < len; ++k)
            s += alphabet[rng() % (sizeof alphabet - 1)];
        texts.push_back(s);
    }
    for (const std::string& s : texts) {
        int ci = 77;
        // sscanf returns 0 when the text does not match and EOF when it ends first, as for an
        // empty string, so only a result of 1 counts as success.
        int got = std::sscanf(s.c_str(), "%d", &ci);
        int64_t v = 0;
        bool ok = YM::hvReadInt64(s.c_str(), v);
        ASSERT_EQ(ok, got == 1) << '"' << s << '"';
        if (ok) {
            // The 64-bit result is cut to 32 bits: 4294967295 becomes -1, and sscanf is expected
            // to give the same.
            ASSERT_EQ(static_cast<int32_t>(v), ci) << '"' << s << '"';
        }
        short cs = 0;
        // v still holds the value read for %d; 65535 narrows to -1 and -32769 to 32767.
        if (std::sscanf(s.c_str(), "%hd", &cs) == 1) {
            ASSERT_EQ(static_cast<short>(v), cs) << s;
        }
        unsigned long long cull = 0;
        uint64_t u = 0;
        bool uok = YM::hvReadUInt64(s.c_str(), u);
        unsigned short cus = 0;
        // An unsigned read accepts a minus sign and wraps, so -1 gives 65535 here and
        // 18446744073709551615 for %llu.
        if (std::sscanf(s.c_str(), "%hu", &cus) == 1) {
            ASSERT_EQ(static_cast<unsigned short>(u), cus) << s;
        }
        ASSERT_EQ(uok, std::sscanf(s.c_str(), "%llu", &cull) == 1) << s;
        if (uok) {
            ASSERT_EQ(u, cull) << '"' << s << '"';
        }
    }
}

} // namespace
