/*
 * Checks the tolerance comparisons, roundings and small array helpers by feeding them values just
 * inside and just outside their thresholds. The tolerance in play is 1e-10 unless a call passes
 * its own, and magnitudes from 1e306 up count as infinite. Table rows stream their input into the
 * failure message, so a broken row can be told from its neighbours. The tests share only the NaN
 * constant and may run in any order.
 */
#include <ymbase/frame/double_qn.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace YM;

namespace {
// NaN compares false with everything, itself included, so it shows which way each function falls
// when no comparison holds.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(DoubleQN, EqualityIsStrictAndTreatsBeyond1e306AsInfinite)
{
    // The difference here is 5e306, yet the two are equal at tolerance 0 because both lie beyond
    // 1e306 on the same side.
    EXPECT_TRUE(DoubleQN::IsEqual(1e307, 5e306, 0));
    EXPECT_TRUE(DoubleQN::IsEqual(-1e307, -2e306, 0));
    EXPECT_FALSE(DoubleQN::IsEqual(1e305, 5e306, 1));
    // The difference must be below the tolerance, not equal to it, so at tolerance 0 a finite
    // number does not even equal itself.
    EXPECT_FALSE(DoubleQN::IsEqual(1, 1, 0));
    // In binary, 1 + 1e-10 lies about 1.00000008e-10 above 1, so this case is just past the
    // tolerance, not exactly on it.
    EXPECT_FALSE(DoubleQN::IsEqual(1, 1 + 1e-10, 1e-10));
    EXPECT_TRUE(DoubleQN::IsEqual(1, 1 + 5e-11, 1e-10));
    EXPECT_FALSE(DoubleQN::IsEqual(kNaN, kNaN, 1));
    EXPECT_TRUE(zEqual(2, 2 + 5e-11));
    EXPECT_FALSE(zEqual(2, 2 + 2e-10));
    EXPECT_TRUE(zEqual(-1e307, -9e306));
}

TEST(DoubleQN, FiniteNaNZeroRatio)
{
    EXPECT_TRUE(DoubleQN::IsNaN(kNaN));
    EXPECT_FALSE(DoubleQN::IsNaN(1e308));
    EXPECT_TRUE(DoubleQN::IsFinite(9.99e305));
    // The limit itself already counts as infinite; 9.99e305 is still finite.
    EXPECT_FALSE(DoubleQN::IsFinite(1e306));
    EXPECT_FALSE(DoubleQN::IsFinite(-2e306));
    EXPECT_TRUE(DoubleQN::IsZero(5e-11));
    EXPECT_FALSE(DoubleQN::IsZero(1e-10));
    // The interval from 0 to 1 is widened by the tolerance at both ends, and NaN falls outside it.
    EXPECT_TRUE(DoubleQN::IsRatio(-5e-11));
    EXPECT_TRUE(DoubleQN::IsRatio(1 + 5e-11));
    EXPECT_FALSE(DoubleQN::IsRatio(1.001));
    EXPECT_FALSE(DoubleQN::IsRatio(kNaN));
}

TEST(DoubleQN, EqualPercentIsARelativeFraction)
{
    // With a first value of 0 there is nothing to take a fraction of, so a fixed small threshold
    // decides: 5e-9 passes even at fraction 0, and 2e-8 fails even at 1e6.
    EXPECT_TRUE(DoubleQN::IsEqualPercent(0, 5e-9, 0));
    EXPECT_TRUE(DoubleQN::IsEqualPercent(0, 5e-9, 1e6));
    EXPECT_FALSE(DoubleQN::IsEqualPercent(0, 2e-8, 1e6));
    // The allowance is 0.02 * 100 = 2, so a difference of 1 passes and one of 2 does not. Taken
    // from 102 it would be 2.04 and the next case would pass.
    EXPECT_TRUE(DoubleQN::IsEqualPercent(100, 101, 0.02));
    EXPECT_FALSE(DoubleQN::IsEqualPercent(100, 102, 0.02));
    // The allowance has to come from the magnitude; a signed -100 would give -2, which no
    // difference can stay below.
    EXPECT_TRUE(DoubleQN::IsEqualPercent(-100, -101, 0.02));
}

TEST(DoubleQN, IsNegative)
{
    // For -3 the result follows the first flag, against the second one; for 3 with both flags
    // false it is the opposite of the first. Within the tolerance of zero the flags agree in both
    // cases, so the result equals either.
    EXPECT_FALSE(DoubleQN::IsNegative(-3, false, true, 1e-10));
    EXPECT_TRUE(DoubleQN::IsNegative(-3, true, false, 1e-10));
    EXPECT_TRUE(DoubleQN::IsNegative(1e-12, true, true, 1e-10));
    EXPECT_FALSE(DoubleQN::IsNegative(1e-12, false, false, 1e-10));
    EXPECT_TRUE(DoubleQN::IsNegative(3, false, false, 1e-10));
}

TEST(DoubleQN, RoundSendsHalvesDown)
{
    // A half goes to the lower integer for both signs, as ceil(x - 0.5) does: 2.5 gives ceil(2.0)
    // = 2 and -2.5 gives ceil(-3.0) = -3.
    struct Case { double x; int32_t r; } cases[] = {
        {2.5, 2}, {2.5000001, 3}, {-2.5, -3}, {-2.4, -2}, {-2.6, -3}, {0, 0}, {7.49, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DoubleQN::Round(c.x), c.r) << c.x;
    // The second argument is the number of decimals kept: 2.345 scales to 23.45 and gives 23,
    // while -1.25 scales to the exact half -12.5 and goes down to -13.
    EXPECT_DOUBLE_EQ(DoubleQN::Round(2.345, 1), 2.3);
    EXPECT_DOUBLE_EQ(DoubleQN::Round(2.35001, 1), 2.4);
    EXPECT_DOUBLE_EQ(DoubleQN::Round(-1.25, 1), -1.3);
    EXPECT_DOUBLE_EQ(DoubleQN::Round(123.456, 0), 123);
}

TEST(DoubleQN, RoundOutsideTheIntegerRangeDoesNotOverflow)
{
    // Converting a double outside the range of the integer type is undefined in C++, so the value
    // has to be clamped before the cast, and NaN needs a result of its own.
    EXPECT_EQ(DoubleQN::Round(1e20), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(DoubleQN::Round(-1e20), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(DoubleQN::Round(kNaN), 0);
    EXPECT_EQ(DoubleQN::Ceil(1e20, 1), std::numeric_limits<int32_t>::max());
    // The quotient saturates at the lowest integer and x lies on the step below it.
    EXPECT_EQ(DoubleQN::Ceil(-2147483649.0, 1), std::numeric_limits<int32_t>::min());
}

TEST(DoubleQN, CeilCountsStepsWithSnapping)
{
    // A quotient within the tolerance of a whole number counts as whole: 8.00000000001 / 2 gives
    // 4, not 5. A step of 0 or 5e-11 is too small to divide by, and x itself is truncated, 5.7 to
    // 5.
    struct Case { double x, step; int32_t n; } cases[] = {
        {10, 2, 5}, {9, 2, 5}, {8.00000000001, 2, 4}, {7.99999999999, 2, 4}, {5, 0, 5},
        {5.7, 5e-11, 5}, {-3, 2, 0}, {-4, 2, -2}, {0, 3, 0}, {1, 3, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DoubleQN::Ceil(c.x, c.step), c.n) << c.x << " / " << c.step;
}

TEST(DoubleQN, TextFormHasFourDecimalsAndInfinityMarks)
{
    EXPECT_EQ(DoubleQN::ToString(0.5), "0.5000");
    EXPECT_EQ(DoubleQN::ToString(-2), "-2.0000");
    // The blank after the mark is part of the text. This form switches to the mark above 1e100,
    // while ToString2 still writes 1e100 in digits.
    EXPECT_EQ(DoubleQN::ToString(1e101), "inf ");
    EXPECT_EQ(DoubleQN::ToString(-1e101), "-inf ");
    EXPECT_EQ(DoubleQN::ToString(1e100), DoubleQN::ToString2(1e100));
    EXPECT_EQ(DoubleQN::ToString2(1e307), "inf ");
    EXPECT_EQ(DoubleQN::ToString2(1.23456), "1.2346");
}

TEST(ZFunctions, SignRoundStickyFloor)
{
    // The sign is three-valued: a number within the tolerance of zero has none and gives eUnknown.
    EXPECT_EQ(zSign(5e-11), eUnknown);
    EXPECT_EQ(zSign(-5e-11), eUnknown);
    EXPECT_EQ(zSign(1e-9), eTrue);
    EXPECT_EQ(zSign(-1e-9), eFalse);

    EXPECT_EQ(zRound(2.5), 2);
    EXPECT_EQ(zRound(-2.5), -3);
    // The result exceeds 32 bits, so it must be computed and returned as a 64-bit integer.
    EXPECT_EQ(zRound(3e12 + 0.7), 3000000000001LL);

    // A value within the tolerance of an integer becomes that integer, the rest go down:
    // -2.00000000001 gives -2, where a plain floor would give -3, and -2.1 gives -3.
    struct Case { double x; int64_t r; } sticky[] = {
        {2.99999999999, 3}, {2.7, 2}, {-0.5, -1}, {3, 3}, {3.00000000001, 3}, {-2.00000000001, -2}, {-2.1, -3},
    };
    for (const auto& c : sticky)
        EXPECT_EQ(zStickyFloor(c.x), c.r) << c.x;
}

TEST(ZFunctions, ModuloSnapsOnlyToNeighbouringMultiples)
{
    // The remainder keeps the sign of x, as in fmod, so -7 mod 2 is -1. A modulus of 1e-11 counts
    // as zero and x comes back whole.
    struct Case { double x, m, r; } cases[] = {
        {5.99999999999, 2, 0}, {7, 2, 1}, {-7, 2, -1}, {-5.99999999999, 2, 0}, {3, 1e-11, 3}, {4.5, 1.5, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(zModulod(c.x, c.m), c.r, 1e-15) << c.x << " mod " << c.m;
    // The truncated multiple itself is not tested: the tiny remainder stays.
    const double rest = zModulod(6.00000000001, 2);
    EXPECT_GT(rest, 0);
    EXPECT_NEAR(rest, 1e-11, 1e-15);
    // The three-argument form uses its tolerance for the snapping only.
    EXPECT_EQ(zModulod(5.9, 2, 0.2), 0);
    EXPECT_NEAR(zModulod(5.9, 2), 1.9, 1e-12);
    // The modulus counts as zero, so x is returned before the tolerance of 10 could snap it to 0.
    EXPECT_EQ(zModulod(3, 5e-11, 10), 3);
}

TEST(ZFunctions, FloorCeilFactorTo02Pi)
{
    // The result is x less its remainder: 7 - 1 = 6 and -7 + 1 = -6, so both signs move toward
    // zero.
    EXPECT_DOUBLE_EQ(zCeil(7, 2), 6);
    EXPECT_DOUBLE_EQ(zCeil(-7, 2), -6);
    EXPECT_DOUBLE_EQ(zFloor(7, 2), 6);
    // The remainder snaps to 0, so nothing is subtracted and x stays as it is instead of becoming
    // 6.
    EXPECT_DOUBLE_EQ(zFloor(5.99999999999, 2), 5.99999999999);

    EXPECT_EQ(zFactorN(5.99999999999, 2), 3);
    EXPECT_EQ(zFactorN(5, 2), 2);
    EXPECT_EQ(zFactorN(4.00000000001, 2), 2);
    // With a zero modulus the count is x truncated.
    EXPECT_EQ(zFactorN(7.5, 0), 7);
    EXPECT_EQ(zFactorN(-5.99999999999, 2), -3);

    // The turn is the shortened literal. 2 * M_PI lies 7 units in the last place higher, more than
    // the 4 that EXPECT_DOUBLE_EQ allows, so using it would fail here.
    EXPECT_DOUBLE_EQ(zTo02Pi(-1), 6.28318530717958 - 1);
    EXPECT_EQ(zTo02Pi(6.28318530717958), 0);
    EXPECT_DOUBLE_EQ(zTo02Pi(7), 7 - 6.28318530717958);
    EXPECT_DOUBLE_EQ(zTo02Pi(1), 1);
}

TEST(ZFunctions, TruncSaturateClampsAndMapsNaNToZero)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(zTruncSaturate<int32_t>(-2.9), -2);
    EXPECT_EQ(zTruncSaturate<int32_t>(2.9), 2);
    EXPECT_EQ(zTruncSaturate<int32_t>(kNaN), 0);
    EXPECT_EQ(zTruncSaturate<int32_t>(2147483647.5), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(zTruncSaturate<int32_t>(-2147483648.5), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(zTruncSaturate<int32_t>(inf), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(zTruncSaturate<int32_t>(-inf), std::numeric_limits<int32_t>::min());
    // The limits follow the target type: 3e9 would be clamped in 32 bits but fits in 64.
    EXPECT_EQ(zTruncSaturate<int64_t>(3e9), int64_t(3000000000));
    EXPECT_EQ(zTruncSaturate<int64_t>(1e19), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(zTruncSaturate<int64_t>(-1e19), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(zTruncSaturate<int64_t>(kNaN), 0);
}

TEST(ZFunctions, FindNearestAndSegment)
{
    const double v[] = {0, 1, 2, 3};
    // A tie goes to the higher index, so 1.5 is nearest to 2. The segment is named by its upper
    // end: 1.2 lies between 1 and 2 and gives 2, while a value on a knot gives that knot. Values
    // outside the array give the end indexes.
    struct Case { double x; int nearest, segment; } cases[] = {
        {1.5, 2, 2}, {1, 1, 1}, {1.2, 1, 2}, {-5, 0, 0}, {0, 0, 0}, {2.9, 3, 3}, {3, 3, 3}, {7, 3, 3},
        {1 + 5e-11, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zFindNearest(c.x, v, 0, 3), c.nearest) << c.x;
        EXPECT_EQ(zFindSegment(c.x, v, 0, 3), c.segment) << c.x;
    }
    // A short search range returns hi unchanged.
    EXPECT_EQ(zFindSegment(2.5, v, 2, 3), 3);
    EXPECT_EQ(zFindSegment(0.5, v, 2, 3), 3);
}

TEST(ZFunctions, RangeLocation)
{
    EXPECT_EQ(zGetRangeLocn(0, 0, 1), eRangeAtStart);
    EXPECT_EQ(zGetRangeLocn(1, 0, 1), eRangeAtEnd);
    EXPECT_EQ(zGetRangeLocn(0.5, 0, 1), eRangeIn);
    EXPECT_EQ(zGetRangeLocn(-1, 0, 1), eRangeBefore);
    EXPECT_EQ(zGetRangeLocn(2, 0, 1), eRangeAfter);
    EXPECT_EQ(zGetRangeLocn(1 + 5e-11, 0, 1), eRangeAtEnd);
    // A range shorter than 2e-10 has no inside.
    EXPECT_EQ(zGetRangeLocn(0.5e-10, 0, 1.5e-10), eRangeAtStart);
    EXPECT_EQ(zGetRangeLocn(1.4e-10, 0, 1.5e-10), eRangeAtEnd);
    // The number is fixed as well as the name, so reordering the enumeration fails here.
    EXPECT_EQ(static_cast<int>(eRangeBefore), 4);
}

TEST(ZFunctions, ShrinkAndMemSet)
{
    double a = 0, b = 10;
    zShrinkRange(a, b, 2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 8);
    // Shrinking by 7 would give 9 and 1, ends that cross, so both stay unchanged.
    zShrinkRange(a, b, 7);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 8);

    double v[4] = {1, 1, 1, 1};
    // The count is in elements: three are written and v[3] keeps its 1.
    zMemSet(v, 3, 5);
    EXPECT_EQ(v[2], 5);
    EXPECT_EQ(v[3], 1);
    // A negative or zero count and a null pointer write nothing.
    zMemSet(v, -2, 9);
    zMemSet(v, 0, 9);
    zMemSet(nullptr, 4, 9);
    EXPECT_EQ(v[0], 5);
}

TEST(ZFunctions, VectorsAndBools)
{
    double dst[3] = {1, 2, 3};
    const double same[3] = {1 + 5e-11, 2, 3};
    // The return value tells whether anything changed. A difference of 5e-11 is no change, so
    // dst[0] stays exactly 1.
    EXPECT_FALSE(hvCopy3d(dst, same));
    EXPECT_EQ(dst[0], 1);
    const double other[3] = {1 + 5e-11, 7, 3};
    // Each component is judged alone: 7 replaces 2, but the first one is still not copied.
    EXPECT_TRUE(hvCopy3d(dst, other));
    EXPECT_EQ(dst[0], 1);
    EXPECT_EQ(dst[1], 7);

    double v[3] = {3, 0, 4};
    EXPECT_TRUE(hvNormalize(v));
    EXPECT_DOUBLE_EQ(v[0], 0.6);
    EXPECT_DOUBLE_EQ(v[2], 0.8);
    // A length of 1e-11 counts as zero; the vector is refused and left alone instead of being
    // divided by it.
    double z[3] = {1e-11, 0, 0};
    EXPECT_FALSE(hvNormalize(z));
    EXPECT_EQ(z[0], 1e-11);

    bool t = true, f = false;
    EXPECT_TRUE(matrIsValidVar(t));
    EXPECT_TRUE(matrIsValidVar(f));
    // A byte of 2 is neither false (0) nor true (1), so the check must look at the stored byte.
    alignas(bool) unsigned char raw[sizeof(bool)] = {2};
    EXPECT_FALSE(matrIsValidVar(*reinterpret_cast<bool*>(raw)));
}
