#pragma once
// Tolerant scalar arithmetic: comparisons, rounding and the text form of a
// double (DoubleQN), and the z functions built on the library tolerance.
// "Within t" means strictly |a - b| < t; a NaN operand makes such a test false.
#include <ymbase/frame/state.h>
#include <ymbase/frame/tolerance.h>
#include <ymbase/platform/export.h>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace YM {

// Location of a value in a range [a, b] (zGetRangeLocn); 3 is not produced.
enum ERangeLocn : int32_t {
    eRangeIn = 0,      // strictly inside
    eRangeAtStart = 1, // within the tolerance of a
    eRangeAtEnd = 2,   // within the tolerance of b
    eRangeBefore = 4,
    eRangeAfter = 5,
};

// Stateless comparisons and conversions of doubles.
class YM_API DoubleQN {
public:
    DoubleQN() {}
    DoubleQN(const DoubleQN&) {}
    DoubleQN& operator=(const DoubleQN&) { return *this; }
    ~DoubleQN() {}

    static bool IsNaN(double x) { return x != x; }
    // |x| < 1e306.
    static bool IsFinite(double x);
    // Both beyond +1e306, both beyond -1e306, or |a - b| < tol.
    static bool IsEqual(double a, double b, double tol = kTol);
    // Relative equality: |(b - a) / a| < tol (tol a fraction); for |a| < 1e-8, |b| < 1e-8.
    static bool IsEqualPercent(double a, double b, double tol);
    static bool IsZero(double x, double tol = kTol);
    // atZero when |x| < tol; else x < 0 when negative is set, x > 0 otherwise.
    static bool IsNegative(double x, bool negative, bool atZero, double tol = kTol);
    // x in [0, 1] widened by tol at both ends.
    static bool IsRatio(double x, double tol = kTol);
    // Nearest integer, halves rounding down (2.5 gives 2, -2.5 gives -3).
    // x must lie within the signed 32-bit range.
    static int32_t Round(double x);
    // x rounded to digits decimals, halves down; |x * 10^digits| must fit 32 bits.
    static double Round(double x, uint8_t digits);
    // Number of steps needed to reach x, snapped within 1e-10 of a whole step;
    // a step within 1e-10 of zero gives x truncated.
    static int32_t Ceil(double x, double step);
    // "%.4f" of x; "inf " above 1e100 and "-inf " below -1e100.
    static std::string ToString(double x);
    static std::string ToString2(double x);
};

// DoubleQN::IsEqual with the library tolerance.
YM_API bool zEqual(double a, double b);
// eUnknown when |x| < 1e-10, eTrue when x > 0, else eFalse.
YM_API ETri zSign(double x);
// Nearest integer, halves down: floor(x), plus one when the rest exceeds 0.5.
YM_API int64_t zRound(double x);
// Floor of x, except that a value within 1e-10 below an integer gives that integer.
YM_API int64_t zStickyFloor(double x);
// x - fmod(x, m) (C remainder, sign of x).
YM_API double zCeil(double x, double m);
// x - zModulod(x, m).
YM_API double zFloor(double x, double m);
// Truncated remainder of x by m, 0 when x lies within 1e-10 of the multiple of m
// above or below the truncated one; x itself when |m| < 1e-10.
YM_API double zModulod(double x, double m);
// The same with tol for the snapping test (the zero test of m keeps 1e-10).
YM_API double zModulod(double x, double m, double tol);
// Number of steps in x (truncated), snapped to a neighbour within 1e-10;
// a step within 1e-10 of zero gives x truncated.
YM_API int32_t zFactorN(double x, double step);
// fmod(x, 6.28318530717958), plus a full turn when negative: in [0, 6.28318530717958),
// except that a negative x within rounding of a multiple gives the full turn itself.
YM_API double zTo02Pi(double x);
// Index of the element of the ascending array v nearest to x, searched
// between lo and hi (a tie goes to the upper element); 0 when x < v[0] + 1e-10.
YM_API int zFindNearest(double x, const double* v, int lo, int hi);
// Index of the first element between lo and hi that exceeds x by the
// tolerance: the upper end of the segment (v[k-1], v[k]] holding x.
YM_API int zFindSegment(double x, const double* v, int lo, int hi);
// Location of x against [a, b] with the tolerance 1e-10.
YM_API ERangeLocn zGetRangeLocn(double x, double a, double b);
// Moves a up and b down by d, unless d > |b - a|.
YM_API void zShrinkRange(double& a, double& b, double d);
// Sets the first count elements of v to value; nothing for a null v or count <= 0.
YM_API void zMemSet(double* v, int32_t count, double value);
// Copies each coordinate of src that differs from dst's by more than 1e-10;
// true when at least one was copied.
YM_API bool hvCopy3d(double dst[3], const double src[3]);
// Scales v to unit length; false, v unchanged, when its length is below 1e-10.
YM_API bool hvNormalize(double v[3]);
// Whether the byte holding b is 0 or 1.
YM_API bool matrIsValidVar(bool& b);

// x truncated toward zero into the signed integer type I; a value beyond the
// range of I gives the nearer limit and a NaN gives 0 (no conversion is undefined).
template <class I>
I zTruncSaturate(double x)
{
    static_assert(std::is_integral_v<I> && std::is_signed_v<I>);
    if (!(x == x))
        return 0;
    if (x >= static_cast<double>(std::numeric_limits<I>::max()))
        return std::numeric_limits<I>::max();
    if (x <= static_cast<double>(std::numeric_limits<I>::min()))
        return std::numeric_limits<I>::min();
    return static_cast<I>(x);
}

} // namespace YM
