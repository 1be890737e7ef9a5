/*
 * Checks three interval classes by building small instances, calling an operation and comparing
 * limits, flags, state and return values with hand-worked results. Range is exercised as a real
 * interval and then as an arc on the circle running from its first limit to its second, where the
 * full turn and the empty arc share the limits pi and pi and differ by state alone. RangeEx adds
 * an open or closed flag per end, and RangeInt works on whole numbers with both ends included.
 * Many tests run a chain of calls on one object, so the order of the statements matters: an
 * earlier call prepares what a later one expects.
 */
#include <ymbase/interval/range_variants.h>

#include <gtest/gtest.h>

#include <cmath>

using YM::Range;
using YM::RangeEx;
using YM::RangeInt;
using YM::RangeR1;
using YM::RangeS1;

namespace {

// Kept to fourteen decimals because the exact comparisons below expect this very value back from
// the class; a longer pi would differ in the last bits and fail them.
constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;
constexpr double kEps = 1e-12;

// The external flag is written straight to the field after Set, so Set itself runs with the flag
// still as constructed.
Range Angle(double a, double b, bool external = false)
{
    Range r(Range::eScalarAngle);
    r.Set(a, b);
    r.external = external;
    return r;
}

Range Degrees(double a, double b, bool external = false)
{
    Range r(Range::eScalarAngle);
    // The unit must be chosen before the limits: Set brings 370 back to 10 as degrees, while in
    // radians it would be reduced by turns of 2 pi.
    r.degrees = true;
    r.Set(a, b);
    r.external = external;
    return r;
}

} // namespace

// ---- Range: real type ----------------------------------------------------------

TEST(Range, RealStates)
{
    Range d;
    EXPECT_EQ(d.state, RangeS1::eFull);
    EXPECT_EQ(d.a, -1e307);
    EXPECT_EQ(d.b, 1e307);
    EXPECT_FALSE(d.degrees);
    EXPECT_EQ(d.GetScalarType(), Range::eScalarReal);
    EXPECT_EQ(d.GetClass(), RangeR1::eClassRange);
    EXPECT_TRUE(d.IsFull());

    EXPECT_EQ(Range(1, 5).state, RangeS1::eRegular);
    EXPECT_EQ(Range(5, 1).state, RangeS1::eEmpty);
    EXPECT_TRUE(Range(5, 1).IsEmpty());
    EXPECT_EQ(Range(-1e307, 1e307).state, RangeS1::eFull);

    // The real type reads its limits, not its state.
    Range r(1, 5);
    r.Set(7, 2);
    EXPECT_EQ(r.state, RangeS1::eRegular);
    EXPECT_TRUE(r.IsEmpty());
    // Set(7, 2) left the state at eRegular; this call derives it again from the limits, and 7 > 2
    // gives eEmpty.
    r.UpdateState();
    EXPECT_EQ(r.state, RangeS1::eEmpty);

    Range e(1, 5);
    e.SetEmpty();
    EXPECT_TRUE(e.IsEmpty());
    // Including a point in an empty range collapses it to [3, 3]. The result tells whether the
    // range changed: 3 + 5e-11 lies within the tolerance of the end and changes nothing, while 4
    // stretches it to [3, 4].
    EXPECT_TRUE(e.Include(3));
    EXPECT_EQ(e.a, 3.0);
    EXPECT_EQ(e.b, 3.0);
    EXPECT_FALSE(e.Include(3 + 5e-11));
    EXPECT_TRUE(e.Include(4));
    EXPECT_EQ(e.b, 4.0);

    Range f(1, 5);
    f.SetFull();
    EXPECT_TRUE(f.IsFull());
    EXPECT_EQ(f.state, RangeS1::eRegular); // the real SetFull() writes limits only
    // Passing false makes the real type write the state along with the limits.
    f.SetFull(false);
    EXPECT_EQ(f.state, RangeS1::eFull);
    EXPECT_EQ(f.a, -1e307);
}

TEST(Range, RealTestsAndOperators)
{
    const Range r(0, 10);
    // In accepts a point slightly past a limit: 5e-11 beyond 10 still counts, 2e-10 does not.
    // InOpen refuses the limit itself.
    EXPECT_TRUE(r.In(10 + 5e-11));
    EXPECT_FALSE(r.In(10 + 2e-10));
    EXPECT_TRUE(r.InOpen(5));
    EXPECT_FALSE(r.InOpen(10));
    EXPECT_TRUE(r >= Range(2, 3));
    EXPECT_FALSE(r >= Range(2, 13));
    EXPECT_TRUE(Range(2, 3) <= r);
    EXPECT_TRUE(Range(2, 3) < r);
    EXPECT_FALSE(r < r);
    EXPECT_TRUE(Range(0, 5) < r); // one shared end is enough to differ
    EXPECT_TRUE(r == Range(5e-11, 10));
    EXPECT_TRUE(r < 11.0);
    EXPECT_FALSE(r < 10.0);
    EXPECT_TRUE(r <= 10.0);
    EXPECT_TRUE(r > -1.0);
    EXPECT_TRUE(r >= 0.0);
    // The difference is taken between the starts, 0 - 3 = -3; the ends 10 and 4 play no part.
    EXPECT_EQ(r - Range(3, 4), -3.0);
    EXPECT_EQ(r - 2.0, -2.0);
    EXPECT_EQ(r + 2.0, 2.0);
    EXPECT_DOUBLE_EQ(r.GetPoint(0.25), 2.5);

    Range g(0, 10);
    EXPECT_DOUBLE_EQ(g.GetRatio(2.5), 0.25);
    // A range of zero length has no scale to divide by, so the ratio is defined as 0.
    EXPECT_EQ(Range(3, 3).GetRatio(7), 0.0);

    Range u(0, 1);
    // The union is one covering interval, so the gap from 1 to 5 is filled.
    u += Range(5, 6);
    EXPECT_EQ(u.a, 0.0);
    EXPECT_EQ(u.b, 6.0);
    EXPECT_TRUE(Range(1, 5).IsValid());
    EXPECT_FALSE(Range(5, 1).IsValid());
}

TEST(Range, CopyAndAssign)
{
    Range src = Degrees(10, 20);
    src.external = true;
    Range dst;
    dst = src;
    EXPECT_EQ(dst.GetScalarType(), Range::eScalarAngle);
    EXPECT_TRUE(dst.degrees);
    EXPECT_TRUE(dst.external);
    EXPECT_EQ(dst.state, RangeS1::eRegular);
    EXPECT_NEAR(dst.a, 10, 1e-12);

    const Range copy(src);
    EXPECT_TRUE(copy.degrees);
    EXPECT_EQ(copy.GetScalarType(), Range::eScalarAngle);

    // From a plain interval: limits and flag only; an angle range then
    // re-reads its state from the ends.
    Range a = Angle(1, 2);
    a.Copy(RangeR1(kPi, kPi));
    EXPECT_EQ(a.state, RangeS1::eFull);
    a = Angle(1, 2);
    a.SetEmpty();
    a.Copy(RangeR1(1, 1));
    EXPECT_EQ(a.state, RangeS1::eEmpty); // the same angle, not at pi: state kept
    a.Copy(RangeR1(1, 1.5));
    EXPECT_EQ(a.state, RangeS1::eRegular);

    Range t;
    t.SetScalarType(Range::eScalarAngle);
    EXPECT_EQ(t.GetScalarType(), Range::eScalarAngle);
    EXPECT_EQ(t.state, RangeS1::eFull); // nothing else changes
}

// ---- Range: angle type -----------------------------------------------------------

TEST(Range, AngleSetNormalisesAndFindsTheFullCircle)
{
    // The start lies 1.5e-10 above -pi, near enough to a whole turn for the full state. Both
    // limits become pi, exactly as for the regular arc in the next case, so IsValid has to tell
    // the two apart by state.
    Range f = Angle(-3.14159265343979, kPi);
    EXPECT_EQ(f.state, RangeS1::eFull);
    EXPECT_EQ(f.a, kPi);
    EXPECT_EQ(f.b, kPi);
    EXPECT_TRUE(f.IsValid());

    Range s = Angle(-kPi, kPi); // both normalise to pi: a regular arc from pi to pi
    EXPECT_EQ(s.state, RangeS1::eRegular);
    EXPECT_EQ(s.a, kPi);
    EXPECT_EQ(s.b, kPi);
    EXPECT_FALSE(s.IsValid());

    Range w = Angle(1, 7);
    // 7 is past pi and becomes 7 - 2 pi, about 0.717. The end is now below the start, yet the arc
    // is valid because it runs through pi.
    EXPECT_NEAR(w.b, 7 - kTwoPi, kEps);
    EXPECT_TRUE(w.IsValid());

    Range full(Range::eScalarAngle);
    full.SetFullAngle(); // through the virtual Set
    EXPECT_EQ(full.state, RangeS1::eFull);

    Range d = Degrees(10, 370);
    EXPECT_NEAR(d.a, 10, 1e-9);
    EXPECT_NEAR(d.b, 10, 1e-9);
    EXPECT_EQ(d.state, RangeS1::eRegular);
    Range fd = Degrees(-180, 180);
    EXPECT_EQ(fd.state, RangeS1::eRegular);
    // 1e-8 degrees short of a turn is about 1.7e-10 radians, so this counts as full although
    // exactly -180 above does not.
    Range fd2 = Degrees(-179.99999999, 180);
    EXPECT_EQ(fd2.state, RangeS1::eFull);
    EXPECT_EQ(fd2.a, 180.0);
}

TEST(Range, AngleEmptyAndFull)
{
    Range e = Angle(1, 2);
    e.SetEmpty();
    EXPECT_EQ(e.a, kPi);
    EXPECT_EQ(e.b, kPi);
    EXPECT_TRUE(e.IsEmpty());
    // Both limits equal pi, so a test that looked at the limits alone would accept this point; the
    // empty state must be checked first.
    EXPECT_FALSE(e.In(kPi));
    EXPECT_FALSE(e.InOpen(1.5));

    Range f = Angle(1, 2);
    f.SetFull();
    EXPECT_TRUE(f.IsFull());
    for (double x : {-3.0, 0.0, 1.5, kPi})
        EXPECT_TRUE(f.In(x)) << x;
    EXPECT_TRUE(f.InOpen(1));

    Range other(static_cast<Range::EScalarType>(2)); // behaves as an angle
    other.Set(1, 2);
    other.SetEmpty();
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_DOUBLE_EQ(other.a, 1); // only the type 1 writes the canonical limits
    EXPECT_FALSE(other.In(1.5));

    Range u(Range::eScalarAngle);
    u.a = u.MPI();
    u.b = u.PI();
    u.UpdateState();
    EXPECT_EQ(u.state, RangeS1::eFull);
    u.a = 2;
    u.b = 1;
    u.UpdateState();
    EXPECT_EQ(u.state, RangeS1::eEmpty);
    // MPI sits 2e-10 radians above -pi. In degrees the same offset is 2e-10 * 57.2958, about
    // 1.15e-8 above -180.
    EXPECT_EQ(u.MPI(), -3.14159265338979);
    u.degrees = true;
    EXPECT_EQ(u.PI(), 180.0);
    EXPECT_EQ(u.MPI(), -179.99999998854085);
}

struct AngleInCase {
    double x;
    // Expected results with the external flag off and on. They are not opposites: the ends 3 and
    // -3 belong to both arcs.
    bool in, inExternal;
};

TEST(Range, AngleMembershipInRadiansAndDegrees)
{
    // The arc from 3 to -3 crosses pi and is 2 pi - 6, about 0.283, wide. Points on both sides of
    // the jump from pi to -pi must therefore be inside, while 0 and 2.9 are outside.
    const AngleInCase cases[] = {
        {3.1, true, false},
        {-3.1, true, false},
        {kPi, true, false},
        {0, false, true},
        {3, true, true},
        {-3, true, true},
        {-kPi + 5e-10, true, false},
        {2.9, false, true},
    };
    const Range rad = Angle(3, -3);
    const Range radExt = Angle(3, -3, true);
    const Range deg = Degrees(3 * 57.29577951308238, -3 * 57.29577951308238);
    const Range degExt = Degrees(3 * 57.29577951308238, -3 * 57.29577951308238, true);
    for (const AngleInCase& c : cases) {
        SCOPED_TRACE(c.x);
        const double xd = c.x * 57.29577951308238;
        EXPECT_EQ(rad.In(c.x), c.in);
        EXPECT_EQ(radExt.In(c.x), c.inExternal);
        EXPECT_EQ(deg.In(xd), c.in);
        EXPECT_EQ(degExt.In(xd), c.inExternal);
    }
    EXPECT_TRUE(rad.InOpen(kPi));
    EXPECT_FALSE(rad.InOpen(3));
    EXPECT_FALSE(deg.InOpen(3 * 57.29577951308238));
    EXPECT_TRUE(deg.InOpen(180));
    EXPECT_TRUE(rad.IsValid());
    EXPECT_TRUE(deg.IsValid());
}

TEST(Range, AngleContainmentAndUnion)
{
    EXPECT_TRUE(Angle(-2, 2) >= Angle(-1, 1));
    EXPECT_FALSE(Angle(-2, 2) >= Angle(1, -1)); // ends inside, body round the gap
    // The arc from 2 to -2 passes pi and holds the narrower one from 3 to -3; the arc around 0
    // lies wholly in its gap.
    EXPECT_TRUE(Angle(2, -2) >= Angle(3, -3));
    EXPECT_FALSE(Angle(2, -2) >= Angle(-1, 1));
    EXPECT_TRUE(Degrees(-120, 120) >= Degrees(-60, 60));
    EXPECT_FALSE(Degrees(-120, 120) >= Degrees(60, -60));
    // Clockwise from -2 to 2 passes pi: it holds the arc from 3 to -3, not 0.
    EXPECT_TRUE(Angle(-2, 2, true) >= Angle(3, -3));
    EXPECT_FALSE(Angle(-2, 2, true) >= Angle(-1, 1));
    EXPECT_TRUE(Angle(-1, 1) <= Angle(-2, 2));
    EXPECT_TRUE(Angle(-1, 1) < Angle(-2, 2));
    EXPECT_FALSE(Angle(-1, 1) < Angle(-1, 1));

    Range e = Angle(1, 2);
    e.SetEmpty();
    Range e2 = Angle(0, 1);
    e2.SetEmpty();
    EXPECT_TRUE(e >= e2);
    EXPECT_FALSE(e >= Angle(0, 1));
    Range f = Angle(1, 2);
    f.SetFull();
    EXPECT_TRUE(f >= Angle(3, -3));

    Range u = Angle(0, 1);
    // A partial overlap moves just the end that is exceeded: [0, 1] grows to [0, 2] here and to
    // [-1, 2] with the next union.
    u += Angle(0.5, 2);
    EXPECT_DOUBLE_EQ(u.b, 2);
    u += Angle(-1, 0.5);
    EXPECT_DOUBLE_EQ(u.a, -1);
    u += Angle(-0.5, 0.5); // already inside: nothing
    EXPECT_DOUBLE_EQ(u.a, -1);
    EXPECT_DOUBLE_EQ(u.b, 2);
    u += Angle(-2, 3); // covers it: takes its limits
    EXPECT_DOUBLE_EQ(u.a, -2);
    EXPECT_DOUBLE_EQ(u.b, 3);
}

TEST(Range, AnglePointsAndRatios)
{
    // The arc is measured through pi: 3 + 0.5 * 0.28319 = 3.14159. Plain interpolation between 3
    // and -3 would give 0, on the opposite side of the circle.
    EXPECT_NEAR(Angle(3, -3).GetPoint(0.5), kPi, kEps);
    EXPECT_NEAR(Angle(3, -3).GetPoint(0), 3, kEps);
    EXPECT_NEAR(Angle(3, -3).GetPoint(1), -3, kEps);
    EXPECT_NEAR(Angle(1, 1).GetPoint(0.5), 1, kEps);
    Range f(Range::eScalarAngle);
    f.SetFull();
    // Both limits of a full range are pi, so its points cannot be interpolated from them; they
    // start at -pi + 1e-10 and pass 0 halfway.
    EXPECT_EQ(f.GetPoint(0), -3.14159265348979);
    EXPECT_NEAR(f.GetPoint(0.5), 0, kEps);
    EXPECT_NEAR(Degrees(170, -170).GetPoint(0.5), 180, 1e-9);

    Range r = Angle(3, -3);
    EXPECT_NEAR(r.GetRatio(kPi), 0.5, 1e-10);
    EXPECT_EQ(Angle(1, 1).GetRatio(2), 0.0);

    Range d = Degrees(170, -170);
    EXPECT_NEAR(d.GetRatio(180), 0.5, 1e-9);
    EXPECT_TRUE(d.degrees); // back in degrees afterwards
    EXPECT_NEAR(d.a, 170, 1e-9);
    EXPECT_NEAR(d.b, -170, 1e-9);
}

TEST(Range, UnitConversion)
{
    Range r(0, kPi);
    EXPECT_TRUE(r.ToDegrees());
    EXPECT_EQ(r.b, 180.0);
    EXPECT_FALSE(r.ToDegrees());
    EXPECT_TRUE(r.ToRadians());
    EXPECT_NEAR(r.b, kPi, 1e-15);
    EXPECT_FALSE(r.ToRadians());
    double x = kPi;
    // The number is converted together with the range's own unit flag. That is why the second call
    // leaves 180 alone: the range is already in degrees, and converting again would give about
    // 10313.
    r.ToDeg(x);
    EXPECT_EQ(x, 180.0);
    r.ToDeg(x); // already degrees: x untouched
    EXPECT_EQ(x, 180.0);
    EXPECT_TRUE(r.ToRad(x));
    EXPECT_NEAR(x, kPi, 1e-15);
    EXPECT_FALSE(r.ToRad(x));
    r.ToDeg();
    EXPECT_TRUE(r.degrees);
    r.ToRad();
    EXPECT_FALSE(r.degrees);
    r.AttachOuterUnknown(nullptr);
}

// ---- RangeEx ---------------------------------------------------------------------

TEST(RangeEx, OpenEnds)
{
    RangeEx d;
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_TRUE(d.startClosed && d.endClosed);

    RangeEx r(0, 1, true, false);
    EXPECT_FALSE(r.In(1));
    // An open end also shuts out points within the tolerance of it, so 1 - 5e-11 is treated as the
    // end itself.
    EXPECT_FALSE(r.In(1 - 5e-11));
    EXPECT_TRUE(r.In(0.5));
    EXPECT_TRUE(r.In(0));
    // The limit is already 1; including the point closes the end instead of moving it.
    r.Include(1);
    EXPECT_TRUE(r.endClosed);
    EXPECT_TRUE(r.In(1));
    r.Include(-1);
    EXPECT_EQ(r.a, -1.0);

    const bool flags[2] = {false, false};
    RangeEx p(2, 2, flags);
    // Equal limits with open ends hold no point, so this is empty and not a singleton, and as an
    // empty range it lies inside an interval it does not touch.
    EXPECT_TRUE(p.IsEmpty());
    EXPECT_FALSE(p.IsSingleton());
    EXPECT_TRUE(p.IsInsideOf(RangeR1(5, 6)));
    p.Include(3); // an empty range closes both ends
    EXPECT_TRUE(p.startClosed && p.endClosed);
    EXPECT_TRUE(RangeEx(2, 2, true, true).IsSingleton());

    RangeEx c;
    EXPECT_TRUE(c.Copy(r));
    EXPECT_FALSE(c.Copy(r));
    EXPECT_EQ(c.a, r.a);
    RangeEx e(r);
    EXPECT_EQ(e.endClosed, r.endClosed);
    // IsIn asks whether the argument lies in the receiver, the reverse direction of IsInsideOf
    // above.
    EXPECT_TRUE(RangeEx(0, 10, true, true).IsIn(RangeEx(2, 3, false, false)));
}

struct ExIntersectCase {
    RangeEx t, r;
    bool empty; // IsEmptyIntersection
    bool result;
    RangeEx want;
};

TEST(RangeEx, IntersectionTable)
{
    // When the ranges meet at a point that one of them leaves open, the result is that point with
    // both ends open: [0, 1) with [1, 2] gives (1, 1). When they are fully apart, as [0, 1] and
    // [2, 3], the receiver stays unchanged; the false result is what reports the failure.
    const ExIntersectCase cases[] = {
        {RangeEx(0, 1, true, false), RangeEx(1, 2, true, true), true, false, RangeEx(1, 1, false, false)},
        {RangeEx(0, 1, true, true), RangeEx(1, 2, true, true), false, true, RangeEx(1, 1, true, true)},
        {RangeEx(0, 1, true, true), RangeEx(1, 2, false, true), true, false, RangeEx(1, 1, false, false)},
        {RangeEx(0, 2, true, false), RangeEx(1, 3, true, true), false, true, RangeEx(1, 2, true, false)},
        {RangeEx(0, 5, false, true), RangeEx(-1, 3, true, false), false, true, RangeEx(0, 3, false, false)},
        {RangeEx(0, 1, true, true), RangeEx(2, 3, true, true), true, false, RangeEx(0, 1, true, true)},
    };
    for (const ExIntersectCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.t.a << "," << c.t.b << "] with [" << c.r.a << "," << c.r.b << "]");
        EXPECT_EQ(c.t.IsEmptyIntersection(c.r), c.empty);
        RangeEx t(c.t);
        EXPECT_EQ(t.Intersect(c.r), c.result);
        EXPECT_DOUBLE_EQ(t.a, c.want.a);
        EXPECT_DOUBLE_EQ(t.b, c.want.b);
        EXPECT_EQ(t.startClosed, c.want.startClosed);
        EXPECT_EQ(t.endClosed, c.want.endClosed);
    }
}

TEST(RangeEx, Subtract)
{
    RangeEx t(0, 10, true, true), r(3, 4, true, true);
    bool startChanged = true;
    // The result is the number of pieces left. With two, the first stays in the receiver and the
    // second is written over the argument, so r must not be reused as the subtracted range. A
    // closed end of the cut leaves an open end on the piece beside it.
    EXPECT_EQ(t.Subtract(r, &startChanged), 2);
    EXPECT_FALSE(startChanged);
    EXPECT_EQ(t.a, 0.0);
    EXPECT_EQ(t.b, 3.0);
    EXPECT_TRUE(t.startClosed);
    EXPECT_FALSE(t.endClosed); // [0, 3)
    EXPECT_EQ(r.a, 4.0);
    EXPECT_EQ(r.b, 10.0);
    EXPECT_FALSE(r.startClosed); // (4, 10]
    EXPECT_TRUE(r.endClosed);

    RangeEx u(0, 10, true, true), v(-1, 4, true, true);
    EXPECT_EQ(u.Subtract(v, &startChanged), 1);
    EXPECT_TRUE(startChanged);
    EXPECT_EQ(u.a, 4.0);
    EXPECT_EQ(u.b, 10.0);
    EXPECT_FALSE(u.startClosed); // (4, 10]
    EXPECT_TRUE(u.endClosed);

    RangeEx w(0, 10, true, true), o(8, 12, false, true);
    EXPECT_EQ(w.Subtract(o), 1);
    EXPECT_EQ(w.b, 8.0);
    EXPECT_TRUE(w.endClosed); // r's open start leaves 8 in the piece

    RangeEx in(2, 3, true, false), big(0, 10, true, true);
    EXPECT_EQ(in.Subtract(big, &startChanged), 0);
    EXPECT_TRUE(in.IsEmpty());
    EXPECT_FALSE(in.endClosed); // the flags stay

    RangeEx far(0, 1, true, true), away(5, 6, true, true);
    EXPECT_EQ(far.Subtract(away), 1);
    EXPECT_EQ(far.b, 1.0);
}

TEST(RangeEx, Unite)
{
    RangeEx t(0, 1, true, false);
    EXPECT_TRUE(t.Unite(RangeEx(0.5, 2, true, true)));
    EXPECT_EQ(t.b, 2.0);
    EXPECT_TRUE(t.endClosed);

    RangeEx s(0, 1, true, true);
    EXPECT_TRUE(s.Unite(RangeEx(-1, 0.5, false, true)));
    EXPECT_EQ(s.a, -1.0);
    EXPECT_FALSE(s.startClosed); // (-1, 1]

    RangeEx k(0, 1, false, true);
    EXPECT_TRUE(k.Unite(RangeEx(0, 0.5, true, true))); // the start meets r's closed start
    EXPECT_TRUE(k.startClosed);
    EXPECT_FALSE(k.Unite(RangeEx(0, 0.5, true, true)));

    RangeEx o(0, 1, false, true);
    // Both starts are open at 0, so nothing is gained and the call reports no change.
    EXPECT_FALSE(o.Unite(RangeEx(0, 0.5, false, true))); // r's open end at 0: flag kept
    EXPECT_FALSE(o.startClosed);
}

// ---- RangeInt --------------------------------------------------------------------

TEST(RangeInt, Basics)
{
    RangeInt d;
    EXPECT_TRUE(d.Is(0, -1));
    EXPECT_TRUE(d.IsEmpty());
    const RangeInt r(3, 7);
    // Both ends are counted: 7 - 3 + 1 = 5 values, while the length is 7 - 3 = 4.
    EXPECT_EQ(r.GetCount(), 5);
    EXPECT_EQ(r.GetLength(), 4);
    EXPECT_TRUE(r.IsIn(3));
    EXPECT_FALSE(r.IsIn(8));
    EXPECT_FALSE(r.IsSingleton());
    EXPECT_TRUE(RangeInt(4, 4).IsSingleton());
    EXPECT_EQ(RangeInt::ToRange(9, 3, 7), 7);
    EXPECT_EQ(RangeInt::ToRange(1, 3, 7), 3);
    EXPECT_EQ(RangeInt::ToRange(5, 3, 7), 5);
    EXPECT_EQ(r[0], 3);
    EXPECT_EQ(r[1], 7);
    RangeInt m(r);
    m[1] = 9;
    EXPECT_EQ(m.hi, 9);
    EXPECT_TRUE(m != r);
    m.Copy(r);
    EXPECT_TRUE(m == r);

    RangeInt c;
    c.Copy(RangeR1(2.5, 3.5)); // halves round down
    EXPECT_TRUE(c.Is(2, 3));
    c.Copy(RangeR1(-2.5, 3.6));
    EXPECT_TRUE(c.Is(-3, 4));
    RangeR1 out;
    r.CopyTo(out);
    EXPECT_EQ(out.a, 3.0);
    EXPECT_EQ(out.b, 7.0);

    RangeInt k(3, 7);
    // The first argument picks the end to set and the other end follows: end 1 goes to 10, and the
    // length of 4 puts the start at 6.
    k.SetLimitKeepLength(1, 10);
    EXPECT_TRUE(k.Is(6, 10));
    k.SetLimitKeepLength(0, 0);
    EXPECT_TRUE(k.Is(0, 4));
    k.Reset();
    EXPECT_TRUE(k.Is(0, -1));
}

TEST(RangeInt, IntersectAndSubtract)
{
    struct Case {
        RangeInt t, r;
        bool ok;
        RangeInt want;
    } cases[] = {
        {{0, 10}, {5, 20}, true, {5, 10}},
        {{0, 10}, {-5, 3}, true, {0, 3}},
        {{0, 10}, {2, 4}, true, {2, 4}},
        {{0, 10}, {-5, 20}, true, {0, 10}},
        {{0, 10}, {11, 20}, false, {0, -1}},
        {{0, 10}, {10, 20}, true, {10, 10}},
    };
    for (const Case& c : cases) {
        RangeInt t(c.t);
        EXPECT_EQ(t.Intersect(c.r), c.ok) << c.r.lo << " " << c.r.hi;
        EXPECT_TRUE(t == c.want) << t.lo << " " << t.hi;
    }

    RangeInt t(0, 10), r(3, 4);
    // The pieces keep the cut's own limits, so 3 and 4 remain in the results; the cut is not
    // widened by one as it would be for a set of whole numbers.
    EXPECT_EQ(t.Subtract(r), 2);
    EXPECT_TRUE(t.Is(0, 3));
    EXPECT_TRUE(r.Is(4, 10));

    RangeInt u(0, 10), v(-1, 4);
    EXPECT_EQ(u.Subtract(v), 1);
    EXPECT_TRUE(u.Is(4, 10));
    EXPECT_TRUE(v.Is(-1, 4));

    // Nothing left: the piece is the range's own empty form, not rounded 1e307.
    RangeInt w(3, 7), cover(0, 10);
    EXPECT_EQ(w.Subtract(cover), 0);
    EXPECT_TRUE(w.Is(0, -1));
    EXPECT_TRUE(cover.Is(0, 10));
    RangeInt e(5, 3), any(0, 1);
    EXPECT_EQ(e.Subtract(any), 0);
    EXPECT_TRUE(e.Is(0, -1));
}

TEST(RangeInt, Uncover)
{
    // Uncover moves the window into the longer free piece of the range, against the cover and with
    // its length kept. Cover 30..60 in 0..100 leaves 30 before and 40 after, so a window of length
    // 10 goes to 60..70. If the piece is too short the window is pushed back inside the range:
    // cover 5..100 leaves 0..5, and the window becomes 0..10, overlapping the cover.
    struct Case {
        RangeInt cover, window, want;
    } cases[] = {
        {{40, 60}, {40, 50}, {30, 40}},  // equal pieces: the start side
        {{30, 60}, {40, 50}, {60, 70}},  // the piece after the cover is longer
        {{50, 120}, {0, 10}, {40, 50}},  // one piece before the cover
        {{-10, 50}, {0, 10}, {50, 60}},  // one piece after the cover
        {{5, 100}, {20, 30}, {0, 10}},   // the free piece is shorter than the window
        {{-10, 95}, {20, 30}, {90, 100}},
        {{-10, 110}, {20, 30}, {20, 30}}, // nothing left: the window stays
    };
    const RangeInt range(0, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cover.lo << " " << c.cover.hi);
        RangeInt w(c.window);
        range.Uncover(c.cover, w);
        EXPECT_TRUE(w == c.want) << w.lo << " " << w.hi;
    }
}
