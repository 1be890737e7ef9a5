/*
 * Checks the angle type S1 and its static helpers, which work on a circle cut at ±pi, where stored
 * angles lie in (-pi, pi]. Most tests run literal tables or single calls around the places where
 * answers change: the cut itself, called the seam, and a tolerance of 1e-10 rad that widens to
 * 1e-9 for equality across it. Expected values rest on the same shortened pi that the library
 * uses, so several comparisons can be exact. The last test draws random arcs and compares the
 * library's two range checks with a plain reference written here, which itself relies on
 * S1::Equal.
 */
#include <ymbase/circle/s1.h>

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <random>
#include <limits>
#include <list>
#include <vector>

using YM::S1;

namespace {

// Must stay the same 15-digit literal as S1::kPi. A fuller pi differs by about 3e-15, more than
// the spacing of doubles here, and would break the exact comparisons below.
constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Copies the angles in list order, so one vector comparison checks both the values and their
// positions.
std::vector<double> Angles(const std::list<S1>& l)
{
    std::vector<double> v;
    for (const S1& s : l)
        v.push_back(s.GetAngle());
    return v;
}

} // namespace

// Exact comparison on purpose: the tolerance bounds are pi and -pi shifted by 1e-10, and a change
// in any last digit moves the edges that the other tests probe.
TEST(S1, ConstantsAreTheLiterals)
{
    EXPECT_EQ(S1::kPi, 3.14159265358979);
    EXPECT_EQ(S1::kTwoPi, 6.28318530717958);
    EXPECT_EQ(S1::kPiPlusTol, 3.14159265368979);
    EXPECT_EQ(S1::kMinusPiPlusTol, -3.14159265348979);
    EXPECT_EQ(S1::kMinusPiMinusTol, -3.14159265368979);
    EXPECT_EQ(S1::kDegToRad, 0.017453292519943278);
    EXPECT_EQ(S1::kRadToDeg, 57.29577951308238);
}

struct NormCase {
    double in;
    double out;
};

// An input is brought back by whole turns, then snapped to +pi if it ends within the tolerance of
// the seam. For example 7.0 - 2pi gives 0.7168, while pi + 5e-10 is past the tolerance and becomes
// -pi + 5e-10.
TEST(S1, NormalisesIntoHalfOpenInterval)
{
    const NormCase cases[] = {
        {kPi, kPi},
        {-kPi, kPi},
        {-kPi + 5e-11, kPi},         // within the tolerance above -pi: stored as +pi
        {-kPi + 2e-10, -kPi + 2e-10}, // beyond it: kept
        {kPi + 5e-11, kPi},
        {kPi + 5e-10, -kPi + 5e-10},
        {kTwoPi, 0.0},
        {3 * kPi, kPi},
        {-3 * kPi, kPi},
        {1.5 * kPi, -0.5 * kPi},
        {-1.5 * kPi, 0.5 * kPi},
        {7.0, 0.7168146928204193},
        {-7.0, -0.7168146928204193},
        {0.0, 0.0},
        {1.0, 1.0},
    };
    for (const NormCase& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_NEAR(S1(c.in).GetAngle(), c.out, 1e-14);
        EXPECT_NEAR(S1::Factorize(c.in), c.out, 1e-14);
        // Assigning a plain double must normalise just as the constructor does, or an S1 could
        // hold an angle outside its interval.
        S1 s;
        s = c.in;
        EXPECT_NEAR(s.GetAngle(), c.out, 1e-14);
        EXPECT_TRUE(s.IsValid());
    }
    EXPECT_EQ(S1(-kPi).GetAngle(), kPi);
    EXPECT_EQ(S1().GetAngle(), 0.0);
}

TEST(S1, HugeAndBadValuesHaveDefinedAnswers)
{
    // Only the interval is checked, because neighbouring doubles near 1e300 lie far more than a
    // turn apart and no particular angle would be meaningful.
    for (double x : {1e10, -1e10, 1e15, -1e300, 1e300}) {
        SCOPED_TRACE(x);
        const double f = S1::Factorize(x);
        EXPECT_TRUE(f > -kPi && f <= kPi);
    }
    EXPECT_TRUE(std::isnan(S1(kNaN).GetAngle()));
    EXPECT_TRUE(std::isnan(S1(kInf).GetAngle()));
    EXPECT_TRUE(std::isnan(S1::Factorize(-kInf)));
    EXPECT_FALSE(S1(kNaN).IsValid());
    // NaN fails each range and equality check, even against itself, so a bad angle is rejected
    // rather than matched. An infinite arc end is refused in the same way.
    EXPECT_FALSE(S1::IsValid(kNaN));
    EXPECT_FALSE(S1::InRange(kNaN));
    EXPECT_FALSE(S1::InRange(kNaN, -1, 1, true));
    EXPECT_FALSE(S1::InRange(0, kNaN, 1, true));
    EXPECT_FALSE(S1::InRange(0, -1, kInf, false));
    EXPECT_FALSE(S1::Equal(kNaN, kNaN, false));
    EXPECT_FALSE(S1::InOpenRange(kNaN, -1, 1, true));
}

TEST(S1, DegreeNormalisationAndOpposite)
{
    EXPECT_NEAR(S1::FactorizeDeg(270), -90, 1e-12);
    EXPECT_NEAR(S1::FactorizeDeg(-180), 180, 1e-12);
    EXPECT_NEAR(S1::FactorizeDeg(540), 180, 1e-12);
    EXPECT_NEAR(S1::GetOpposite(0), kPi, 1e-15);
    EXPECT_NEAR(S1::GetOpposite(kPi), 0, 1e-15);
    EXPECT_NEAR(S1::GetOpposite(-1), kPi - 1, 1e-15);
    // The conversions change their arguments in place. The factor 57.29577951308238 is 180 divided
    // by the shortened pi, which is why kPi gives exactly 180.
    double d = kPi;
    S1::ToDegree(d);
    EXPECT_EQ(d, 180.0);
    S1::ToRadian(d);
    EXPECT_NEAR(d, kPi, 1e-15);
    double x = 90, y = -90;
    S1::ToRadian(x, y);
    EXPECT_NEAR(x, kPi / 2, 1e-15);
    EXPECT_NEAR(y, -kPi / 2, 1e-15);
}

TEST(S1, Differences)
{
    // The result is the first angle minus the second, normalised. Opposite angles give +pi in
    // either order, since -pi is stored as +pi; -3 minus 3 is -6, which becomes 2pi - 6, about
    // 0.283.
    EXPECT_EQ(S1::DiffSigned(0, kPi), kPi);
    EXPECT_EQ(S1::DiffSigned(kPi, 0), kPi);
    EXPECT_NEAR(S1::DiffSigned(-3, 3), kTwoPi - 6, 1e-15);
    EXPECT_NEAR(S1::DiffSigned(3, -3), 6 - kTwoPi, 1e-15);

    // Measures the turn from the second angle to the first in the given direction, never negative
    // here. From 0.2 to 0.5 it is 0.3 counter-clockwise and 2pi - 0.3 clockwise.
    EXPECT_EQ(S1::diff(0, 0, false), 0.0);
    EXPECT_EQ(S1::diff(0, 0, true), 0.0);
    EXPECT_NEAR(S1::diff(0.5, 0.2, true), 0.3, 1e-15);
    EXPECT_NEAR(S1::diff(0.5, 0.2, false), kTwoPi - 0.3, 1e-15);
    EXPECT_NEAR(S1::diff(-3, 3, true), kTwoPi - 6, 1e-15); // across the seam
    EXPECT_NEAR(S1::diff(-3, 3, false), 6, 1e-14);
    // Within the tolerance: about 0 in both directions, never 2pi.
    EXPECT_LT(std::fabs(S1::diff(1, 1 + 5e-11, false)), 1e-10);
    EXPECT_LT(std::fabs(S1::diff(1 + 5e-11, 1, false)), 1e-10);

    // The two argument orders add up to pi, not 2pi: 0.2pi one way and 0.8pi the other. The result
    // therefore depends on the order and must not be used as a symmetric distance.
    EXPECT_NEAR(S1::dist(0, 0.2 * kPi), 0.2 * kPi, 1e-15);
    EXPECT_NEAR(S1::dist(0.2 * kPi, 0), 0.8 * kPi, 1e-15);
}

struct EqualCase {
    double a, b;
    bool deg;
    bool equal;
};

// Away from the seam angles match within 1e-10, but two angles on opposite sides of it match when
// both lie within 1e-9 of it. The deg flag applies to both angles, and swapping them must not
// change the answer.
TEST(S1, EqualAcrossTheSeam)
{
    const EqualCase cases[] = {
        {180, -180, true, true},
        {kPi, -kPi, false, true},
        {kPi - 5e-10, -kPi + 4e-10, false, true}, // both within 1e-9 of the seam
        {kPi - 1.5e-9, -kPi + 0.5e-9, false, false}, // 2e-9 apart across the seam
        {kPi - 1.5e-9, kPi - 1.5e-9, false, true},
        {1, 1 + 5e-11, false, true},
        {1, 1 + 2e-10, false, false},
        {179.99999999, -179.99999999, true, true}, // 1e-8 degrees is 1.7e-10 rad from the seam
        {179.9999, -179.9999, true, false},
    };
    for (const EqualCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        EXPECT_EQ(S1::Equal(c.a, c.b, c.deg), c.equal);
        EXPECT_EQ(S1::Equal(c.b, c.a, c.deg), c.equal);
    }
    // Here -pi + 5e-10 is too far from -pi to be snapped to +pi, so the stored values have
    // opposite signs and only the seam rule makes them equal.
    EXPECT_TRUE(S1(kPi - 5e-10) == S1(-kPi + 5e-10));
    EXPECT_FALSE(S1(1) == S1(2));
}

// Adds the step to x in place, returns the new value and takes off at most one turn. A step of 4pi
// from 0 therefore leaves 2pi, outside the normal interval, so steps must stay below a turn if the
// result has to be normalised.
TEST(S1, IncrementWrapsOnce)
{
    double x = 0;
    EXPECT_NEAR(S1::Increment(x, 4 * kPi), kTwoPi, 1e-14);
    EXPECT_NEAR(x, kTwoPi, 1e-14);
    x = 3;
    EXPECT_NEAR(S1::Increment(x, 0.5), 3.5 - kTwoPi, 1e-15);
    x = -3;
    EXPECT_NEAR(S1::Increment(x, -0.5), -3.5 + kTwoPi, 1e-15);
    x = kPi;
    EXPECT_EQ(S1::Increment(x, 0), kPi);
}

// The arc runs from s to e, counter-clockwise when ccw is true and clockwise otherwise; in is the
// expected answer for x.
struct InRangeCase {
    double x, s, e;
    bool ccw;
    bool in;
};

TEST(S1, InRangeTable)
{
    const InRangeCase cases[] = {
        // An arc across the seam, both directions.
        {3.1, 3, -3, true, true},
        {-3.1, 3, -3, true, true},
        {kPi, 3, -3, true, true},
        {0, 3, -3, true, false},
        {0, 3, -3, false, true},
        {3.1, 3, -3, false, false},
        {3, 3, -3, false, true},   // the shared ends belong to both directions
        {-3, 3, -3, false, true},
        // Ends widened by the tolerance, and not beyond.
        {3 - 5e-11, 3, -3, true, true},
        {3 - 2e-10, 3, -3, true, false},
        {-3 + 5e-11, 3, -3, true, true},
        {-3 + 2e-10, 3, -3, true, false},
        // Any argument at -pi itself lies outside the checked bounds.
        {-kPi, 3, -3, true, false},
        {0, -kPi, 1, true, false},
        {0, -1, -kPi, true, false},
        // Points within 1e-10 and 1e-9 of the seam.
        {kPi + 5e-11, 3, -3, true, true},
        {-kPi + 5e-10, 3, -3, true, true},
        {-kPi + 5e-10, -1, 1, true, false},
        {kPi - 5e-10, -1, 1, false, true},
        // Plain arcs.
        {0.5, 0, 1, true, true},
        {1.5, 0, 1, true, false},
        {1.5, 0, 1, false, true},
        {-2, 0, 1, false, true},
        // Reversed ends without a seam crossing: the long way round.
        {0, -1, -2, true, true},
        {-1.5, -1, -2, true, false},
        {-1, -1, -2, true, true},
        {3, 2, 1, true, true},
        {1.5, 2, 1, true, false},
        // An arc starting on pi: [-pi, hi].
        {-3, kPi, 0.5, true, true},
        {0.5, kPi, 0.5, true, true},
        {1, kPi, 0.5, true, false},
        // A point arc.
        {1, 1, 1, true, true},
        {1 + 5e-11, 1, 1, true, true},
        {1.1, 1, 1, true, false},
    };
    for (const InRangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " on " << c.s << " -> " << c.e << (c.ccw ? " ccw" : " cw"));
        EXPECT_EQ(S1::InRange(c.x, c.s, c.e, c.ccw), c.in);
    }
}

TEST(S1, StaticRangeChecks)
{
    // The one-argument InRange excludes both widened bounds, whereas IsValid includes them.
    // IsValidExt also admits -pi and values up to the tolerance below it.
    EXPECT_FALSE(S1::InRange(-3.14159265348979)); // strict at -pi + tol
    EXPECT_TRUE(S1::InRange(-3.14159265348979 + 1e-14));
    EXPECT_TRUE(S1::InRange(kPi));
    EXPECT_FALSE(S1::InRange(3.14159265368979));
    EXPECT_TRUE(S1::IsValid(-3.14159265348979));
    EXPECT_TRUE(S1::IsValid(3.14159265368979));
    EXPECT_FALSE(S1::IsValid(-kPi));
    EXPECT_TRUE(S1::IsValidExt(-kPi));
    EXPECT_TRUE(S1::IsValidExt(-kPi - 5e-11));
    EXPECT_FALSE(S1::IsValidExt(-kPi - 2e-10));
}

// The ends are excluded together with their tolerance, so -3 + 5e-11 counts as the end -3 and is
// outside. An arc starting at pi continues through the negative angles, which is how 0.5 lies on
// the arc from pi to 1.
TEST(S1, InOpenRangeExcludesTheEnds)
{
    EXPECT_TRUE(S1::InOpenRange(3.1, 3, -3, true));
    EXPECT_FALSE(S1::InOpenRange(3, 3, -3, true));
    EXPECT_FALSE(S1::InOpenRange(-3 + 5e-11, 3, -3, true));
    EXPECT_FALSE(S1::InOpenRange(0, 3, -3, true));
    EXPECT_TRUE(S1::InOpenRange(kPi, 3, -3, true));
    EXPECT_FALSE(S1::InOpenRange(kPi, kPi, 1, true));
    EXPECT_FALSE(S1::InOpenRange(kPi - 5e-11, kPi, 1, true));
    EXPECT_TRUE(S1::InOpenRange(0.5, kPi, 1, true));
}

TEST(S1, SegmentPoints)
{
    // Counter-clockwise the arc is 2pi - 6 long, and half of it added to 3 gives pi. Clockwise it
    // is 6 long, so the middle is 3 - 3 = 0.
    EXPECT_NEAR(S1::GetSegmentPoint(3, -3, 0.5, true), kPi, 1e-14);
    EXPECT_NEAR(S1::GetSegmentPoint(3, -3, 0.5, false), 0, 1e-14);
    for (bool ccw : {true, false}) {
        EXPECT_NEAR(S1::GetSegmentPoint(3, -3, 0, ccw), 3, 1e-14);
        EXPECT_NEAR(S1::GetSegmentPoint(3, -3, 1, ccw), -3, 1e-14);
        // Ends closer than the tolerance make a point arc: the start comes back unchanged for
        // either direction, instead of a point most of a turn away.
        EXPECT_EQ(S1::GetSegmentPoint(1, 1 + 5e-11, 0.7, ccw), 1.0);
    }
    EXPECT_NEAR(S1::GetSegmentPoint(0, 1, 2, true), 2, 1e-14); // extrapolates

    const S1 m = S1(-3).GetSegmentPoint(S1(3), 0.5); // the shorter way crosses the seam
    EXPECT_EQ(m.GetAngle(), kPi);
    EXPECT_NEAR(S1(0).GetSegmentPoint(S1(kPi), 0.5).GetAngle(), kPi / 2, 1e-14); // opposite: ccw
    EXPECT_NEAR(S1(1).GetSegmentPoint(S1(-1), 0.25).GetAngle(), 0.5, 1e-14);
}

TEST(S1, Arithmetic)
{
    // Sums and differences wrap: 3 + 1 becomes 4 - 2pi, about -2.283, and taking 1 off again wraps
    // back to 3. The binary operators leave their operands alone, while the compound ones update
    // the left side.
    S1 a(3), b(1);
    EXPECT_NEAR((a + b).GetAngle(), 4 - kTwoPi, 1e-15);
    EXPECT_NEAR((b - a).GetAngle(), -2, 1e-15);
    EXPECT_EQ(a.GetAngle(), 3.0);
    const S1 r = a += b;
    EXPECT_NEAR(a.GetAngle(), 4 - kTwoPi, 1e-15);
    EXPECT_EQ(r.GetAngle(), a.GetAngle());
    a -= S1(1);
    EXPECT_NEAR(a.GetAngle(), 3, 1e-14);

    S1 t(3);
    // A shift within the tolerance is ignored and reported as false, leaving the angle exactly as
    // it was.
    EXPECT_FALSE(t.Translate(5e-11));
    EXPECT_EQ(t.GetAngle(), 3.0);
    EXPECT_TRUE(t.Translate(0.5));
    EXPECT_NEAR(t.GetAngle(), 3.5 - kTwoPi, 1e-15);
}

struct SeqCase {
    double from, b, c;
    bool seq;
};

// True when the counter-clockwise turn from the start to b is no longer than the turn to c. From
// 3, the turn to -3 is about 0.283 and to 0 about 3.283, so that order holds.
TEST(S1, CounterClockwiseSequence)
{
    const SeqCase cases[] = {
        {0, 1, 2, true},
        {0, 2, 1, false},
        {0, 1, 1, true},
        {3, -3, 0, true},   // across the seam
        {3, 0, -3, false},
        {0, 0, 1, false},   // an argument equal to the start is a full turn away
        {0, 1, 0, true},
        {0, 0, 0, true},
        {kPi, -3, 3, true}, // no turn needed
    };
    for (const SeqCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ": " << c.b << ", " << c.c);
        EXPECT_EQ(S1(c.from).IsCCWSequence(S1(c.b), S1(c.c)), c.seq);
    }
}

// The list is ordered around the circle, not by value, so it may start at any angle. Going
// counter-clockwise from 2, the angle 3 comes before 0, and 1.5 falls in the gap from the tail 1
// back to the head 2.
TEST(S1, InsertSortedKeepsCyclicOrder)
{
    std::list<S1> l;
    EXPECT_TRUE(S1(2).InsertSorted(l));
    EXPECT_TRUE(S1(0).InsertSorted(l)); // fewer than two: appended
    EXPECT_EQ(Angles(l), (std::vector<double>{2, 0}));
    EXPECT_TRUE(S1(1).InsertSorted(l));
    EXPECT_EQ(Angles(l), (std::vector<double>{2, 0, 1}));
    EXPECT_TRUE(S1(3).InsertSorted(l)); // between 2 and 0
    EXPECT_EQ(Angles(l), (std::vector<double>{2, 3, 0, 1}));
    EXPECT_TRUE(S1(1.5).InsertSorted(l)); // between the tail and the head: appended
    EXPECT_EQ(Angles(l), (std::vector<double>{2, 3, 0, 1, 1.5}));

    std::list<S1> m{S1(0), S1(1), S1(2)};
    EXPECT_TRUE(S1(1).InsertSorted(m)); // an equal angle goes just before its twin
    EXPECT_EQ(Angles(m), (std::vector<double>{0, 1, 1, 2}));
}

namespace {

// The arc rules written out step by step, as the reference of the library's
// prepared and fast forms.
bool Widened(double x, double p, double q)
{
    // Takes the ends in either order and widens both by the tolerance.
    return std::fmin(p, q) - 1e-10 <= x && x <= std::fmax(p, q) + 1e-10;
}

bool ReferenceInRange(double x, double s, double e, bool ccw)
{
    // Written as a negated test so that NaN is refused too. A value of -pi itself is below the
    // lower bound and makes the whole answer false.
    for (double v : {x, s, e})
        if (!(v >= -3.14159265348979 && v <= 3.14159265368979))
            return false;
    // A clockwise arc from s to e covers the same points as the counter-clockwise arc from e to s,
    // so only one direction needs handling below.
    const double lo = ccw ? s : e;
    const double hi = ccw ? e : s;
    // The arc crosses the seam and is tested as two pieces. For 3 to -3 these are [3, pi] and
    // [-pi, -3], so 3.1 is in the first and -3.1 in the second.
    if (lo > 0 && hi < 0)
        return Widened(x, lo, kPi) || Widened(x, -kPi, hi);
    if (lo <= hi)
        return Widened(x, lo, hi);
    // Must come before the complement below. The opposite arc contains the shared ends, so -1 on
    // the arc from -1 to -2 would otherwise be reported as outside.
    if (S1::Equal(x, lo, false) || S1::Equal(x, hi, false))
        return true;
    if (std::fabs(lo - kPi) < 1e-10)
        return Widened(x, -kPi, hi);
    // The long way round is whatever the opposite arc leaves out: 0 is on -1 to -2 because it is
    // not on -2 to -1. The swapped ends are in ascending order, so the call recurses only once.
    return !ReferenceInRange(x, hi, lo, true);
}

} // namespace

TEST(S1, InRangeAgreesWithTheStepByStepRules)
{
    // The fixed seed makes a failing draw repeatable with the same standard library.
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> any(-3.1415926537, 3.1415926537);
    // Offsets fall on, just inside and just outside 1e-10, 1e-9 and 1e-8. The index range of
    // pickOffset must match the length of this array.
    const double offsets[] = {0, 5e-11, -5e-11, 1e-10, -1e-10, 1.5e-10, -1.5e-10, 9e-10, -9e-10,
        1.1e-9, -1.1e-9, 1e-8, -1e-8, 1.01e-8, -1.01e-8, 1e-3};
    std::uniform_int_distribution<int> pickOffset(0, 15);
    std::uniform_int_distribution<int> pickKind(0, 5);
    // Picks a value near either given angle, near pi, -pi or 0, or anywhere. Uniform draws alone
    // would almost never land close enough to an edge to test the tolerance.
    auto draw = [&](double s, double e) {
        switch (pickKind(gen)) {
        case 0: return s + offsets[pickOffset(gen)];
        case 1: return e + offsets[pickOffset(gen)];
        case 2: return kPi + offsets[pickOffset(gen)];
        case 3: return -kPi + offsets[pickOffset(gen)];
        case 4: return offsets[pickOffset(gen)];
        default: return any(gen);
        }
    };
    for (int i = 0; i < 400000; ++i) {
        double s = any(gen), e = any(gen);
        if (i % 3 == 0)
            s = draw(s, e);
        if (i % 5 == 0)
            e = draw(e, s);
        // Runs last so that it overrides any earlier choice of e, giving arcs that are points or
        // nearly so.
        if (i % 7 == 0)
            e = s + offsets[pickOffset(gen)];
        const double x = draw(s, e);
        for (bool ccw : {true, false}) {
            const bool want = ReferenceInRange(x, s, e, ccw);
            // Seventeen significant digits identify a double exactly, so a failing case can be
            // copied from the message. Both library forms must match the same reference answer.
            ASSERT_EQ(S1::InRange(x, s, e, ccw), want) << std::setprecision(17) << x << " " << s << " " << e << " " << ccw;
            ASSERT_EQ(S1::InRangeExact(x, s, e, ccw), want) << std::setprecision(17) << x << " " << s << " " << e << " " << ccw;
        }
    }
}
