/*
 * Compares, rounds and snaps doubles within a tolerance, and applies the same idea to searches in
 * ascending arrays, range tests and 3-component vectors. Integer results are checked against the
 * limits of their type before being stepped by one, so the step cannot overflow. Nothing is kept
 * between calls.
 */
#include <ymbase/frame/double_qn.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace YM {
namespace {

bool Within(double x, double y, double tol) { return std::fabs(x - y) < tol; }

std::string FormatDouble(double x)
{
    if (x < -kPrintInfinity)
        return "-inf ";
    if (x > kPrintInfinity)
        return "inf ";
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.4f", x);
    return buf;
}

} // namespace

bool DoubleQN::IsFinite(double x) { return std::fabs(x) < kInfinity; }

// Infinite values are handled first, because the difference of two equal infinities is NaN and
// would compare as unequal.
bool DoubleQN::IsEqual(double a, double b, double tol)
{
    if (b > kInfinity)
        return a > kInfinity;
    if (b < -kInfinity)
        return a < -kInfinity;
    return std::fabs(a - b) < tol;
}

bool DoubleQN::IsEqualPercent(double a, double b, double tol)
{
    if (std::fabs(a) < kRelativeZero)
        return std::fabs(b) < kRelativeZero;
    // The difference is relative to a, so the order of arguments matters: with tol 0.1, (100,
    // 110.5) gives 0.105 and fails, while (110.5, 100) gives about 0.095 and passes.
    return std::fabs((b - a) / a) < tol;
}

bool DoubleQN::IsZero(double x, double tol) { return std::fabs(x) < tol; }

// With negative false the question is whether x is positive; near zero the caller's atZero is the
// answer.
bool DoubleQN::IsNegative(double x, bool negative, bool atZero, double tol)
{
    if (std::fabs(x) < tol)
        return atZero;
    return negative ? x < 0 : x > 0;
}

bool DoubleQN::IsRatio(double x, double tol) { return -tol <= x && x <= 1 + tol; }

// Exact halves go down: 2.5 has floor 2 and a remainder of 0.5, which is not above 0.5, so the
// result is 2; -2.5 gives -3.
int32_t DoubleQN::Round(double x)
{
    const double f = std::floor(x);
    const int32_t k = zTruncSaturate<int32_t>(f);
    return x - k > 0.5 && k < std::numeric_limits<int32_t>::max() ? k + 1 : k;
}

// The scaled value passes through int32_t, so x * 10^digits has to fit there: with 4 digits, |x|
// up to about 214748.
double DoubleQN::Round(double x, uint8_t digits)
{
    const double p = std::pow(10.0, digits);
    const double y = x * p;
    int32_t k = zTruncSaturate<int32_t>(std::floor(y));
    if (y - k > 0.5 && k < std::numeric_limits<int32_t>::max())
        ++k;
    return k / p;
}

int32_t DoubleQN::Ceil(double x, double step)
{
    if (std::fabs(step) < kTol)
        return zTruncSaturate<int32_t>(x);
    const int32_t n = zTruncSaturate<int32_t>(x / step);
    if (Within(x, n * step, kTol))
        return n;
    // Truncation goes towards zero, so a negative multiple can land one step short: x = -6 with
    // step 2 may divide to just above -3 and give n = -2, while n - 1 is the exact count.
    if (Within(x, (static_cast<double>(n) - 1) * step, kTol))
        return n == std::numeric_limits<int32_t>::min() ? n : n - 1;
    return n == std::numeric_limits<int32_t>::max() ? n : n + 1;
}

std::string DoubleQN::ToString(double x) { return FormatDouble(x); }
std::string DoubleQN::ToString2(double x) { return FormatDouble(x); }

bool zEqual(double a, double b) { return DoubleQN::IsEqual(a, b, kTol); }

ETri zSign(double x)
{
    if (std::fabs(x) < kTol)
        return eUnknown;
    return x > 0 ? eTrue : eFalse;
}

int64_t zRound(double x)
{
    const int64_t k = zTruncSaturate<int64_t>(std::floor(x));
    return x - static_cast<double>(k) > 0.5 && k < std::numeric_limits<int64_t>::max() ? k + 1 : k;
}

// A floor that forgives values just under an integer: within kTol below 3 the result is 3, whereas
// 2.7 rounds to 3, lies clearly below it and gives 2.
int64_t zStickyFloor(double x)
{
    const int64_t r = zRound(x);
    const double rd = static_cast<double>(r);
    if (Within(x, rd, kTol))
        return r;
    if (x > rd)
        return r;
    return r == std::numeric_limits<int64_t>::min() ? r : r - 1;
}

double zCeil(double x, double m) { return x - std::fmod(x, m); }

double zFloor(double x, double m) { return x - zModulod(x, m); }

double zModulod(double x, double m) { return zModulod(x, m, kTol); }

double zModulod(double x, double m, double tol)
{
    if (std::fabs(m) < kTol)
        return x;
    const double n = zTruncSaturate<int32_t>(x / m);
    // Just below 6 with m = 3, n is 1 and (n + 1) * m matches, so the remainder is 0 and not
    // almost 3. The n - 1 test does the same for negative quotients.
    if (Within(x, (n + 1) * m, tol) || Within(x, (n - 1) * m, tol))
        return 0;
    return x - n * m;
}

int32_t zFactorN(double x, double step)
{
    if (std::fabs(step) < kTol)
        return zTruncSaturate<int32_t>(x);
    const int32_t n = zTruncSaturate<int32_t>(x / step);
    const double nd = n;
    if (Within(x, (nd + 1) * step, kTol))
        return n == std::numeric_limits<int32_t>::max() ? n : n + 1;
    if (Within(x, (nd - 1) * step, kTol))
        return n == std::numeric_limits<int32_t>::min() ? n : n - 1;
    return n;
}

double zTo02Pi(double x)
{
    // The result of fmod has the sign of x, so a negative one is moved up a full turn: -pi/2
    // becomes 3pi/2.
    const double r = std::fmod(x, kTwoPi);
    return r < 0 ? r + kTwoPi : r;
}

namespace {

// Bisects [lo, hi] of the ascending v until hi - lo <= 1, keeping
// v[hi] + T > x (the first element that exceeds x by the tolerance).
void Bisect(double x, const double* v, int& lo, int& hi)
{
    while (hi - lo > 1) {
        const int mid = static_cast<int>((static_cast<int64_t>(lo) + hi) / 2);
        if (v[mid] + kTol > x)
            hi = mid;
        else
            lo = mid;
    }
}

} // namespace

// Needs an ascending v with at least one element; lo and hi are inclusive indices. For {0, 10, 20}
// and x = 14 the bisection ends at 1 and 2, and 6 > 4 selects 1. A tie selects the upper index.
int zFindNearest(double x, const double* v, int lo, int hi)
{
    if (v[0] + kTol > x)
        return 0;
    Bisect(x, v, lo, hi);
    if (hi == 0)
        return 0;
    return v[hi] - x > x - v[hi - 1] ? hi - 1 : hi;
}

// Gives the upper index of the segment around x: 2 for x = 14 in {0, 10, 20}. Beyond the last
// element it is still hi.
int zFindSegment(double x, const double* v, int lo, int hi)
{
    if (v[0] + kTol > x)
        return 0;
    if (hi - lo < 2)
        return hi;
    Bisect(x, v, lo, hi);
    return hi;
}

ERangeLocn zGetRangeLocn(double x, double a, double b)
{
    if (x > a + kTol && x < b - kTol)
        return eRangeIn;
    if (x < a - kTol)
        return eRangeBefore;
    if (x > b + kTol)
        return eRangeAfter;
    return Within(x, a, kTol) ? eRangeAtStart : eRangeAtEnd;
}

void zShrinkRange(double& a, double& b, double d)
{
    if (d > std::fabs(b - a))
        return;
    a += d;
    b -= d;
}

void zMemSet(double* v, int32_t count, double value)
{
    if (!v || count <= 0)
        return;
    for (int32_t i = 0; i < count; ++i)
        v[i] = value;
}

// Components within kTol keep their old value in dst, so false means that nothing was written.
bool hvCopy3d(double dst[3], const double src[3])
{
    bool copied = false;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dst[i] - src[i]) > kTol) {
            dst[i] = src[i];
            copied = true;
        }
    }
    return copied;
}

bool hvNormalize(double v[3])
{
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len < kTol)
        return false;
    v[0] /= len;
    v[1] /= len;
    v[2] /= len;
    return true;
}

bool matrIsValidVar(bool& b)
{
    // Read as a raw byte: from a bool the compiler may assume 0 or 1 and drop the test.
    const unsigned char byte = *reinterpret_cast<const volatile unsigned char*>(&b);
    return byte <= 1;
}

} // namespace YM
