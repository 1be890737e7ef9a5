/*
 * Checks arcs on a circle held as two angles a and b, a state (full, empty or regular) and an
 * `external` flag that makes the arc run clockwise from a to b instead of counter-clockwise. Small
 * builders make arcs in a chosen state or direction, and most tests then walk a table of inputs
 * and expected results. Angles are compared after normalising, with pi standing for the seam, so
 * many rows sit a few 1e-11 or 1e-10 either side of a limit. Intersect and Subtract write to both
 * operands, so their tests work on copies of the table rows.
 */
#include <ymbase/circle/range_s1.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using YM::RangeR1;
using YM::RangeS1;

namespace {

// Pi cut to 14 decimals, with kTwoPi exactly twice it. Full().GetA() and Full().GetLength() are
// compared with these for exact equality, so a more precise pi here would fail those checks even
// though the difference is only about 3e-15.
constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;
constexpr double kEps = 1e-13;

// The direction is a plain field set after construction, so the ends are normalised first and are
// not swapped. Arc(0, 2, true) still has a = 0 and b = 2, but covers the long way round through -1
// and pi.
RangeS1 Arc(double a, double b, bool external = false)
{
    RangeS1 r(a, b);
    r.external = external;
    return r;
}

// SetEmpty leaves the ends as they were. The Intersect and Subtract tables rely on this to state
// which ends an emptied arc must still carry.
RangeS1 Empty(double a, double b)
{
    RangeS1 r(a, b);
    r.SetEmpty();
    return r;
}

// Takes its argument by value, so the caller's arc keeps its direction. It serves for an expected
// result that is both empty and clockwise, which neither Arc nor Empty builds alone.
RangeS1 Ext(RangeS1 r)
{
    r.external = true;
    return r;
}

RangeS1 Full()
{
    RangeS1 r;
    r.SetFull();
    return r;
}

std::string Show(const RangeS1& r)
{
    // Indexed directly by the state, so the order must match the enum values: full 0, empty 1,
    // regular 2. Reordering the enum would mislabel failures, and a value above 2 would read past
    // the array.
    static const char* names[] = {"full", "empty", "regular"};
    return testing::PrintToString(r.a) + " -> " + testing::PrintToString(r.b) + (r.external ? " ext " : " ") +
        names[r.state];
}

// Compares ends as plain numbers, not as angles, so -pi and pi count as different and a result on
// the wrong side of the seam fails. The direction is not compared; tests that care about
// `external` check it separately.
void ExpectArc(const RangeS1& r, double a, double b, RangeS1::EState s)
{
    EXPECT_EQ(r.state, s) << Show(r);
    EXPECT_NEAR(r.a, a, kEps) << Show(r);
    EXPECT_NEAR(r.b, b, kEps) << Show(r);
}

} // namespace

TEST(RangeS1, ConstructionAndSet)
{
    // A default arc is full with both ends at 0, whereas an arc that Set or Copy turns full has
    // both ends at pi. Code that compares ends of full arcs must allow for both forms.
    RangeS1 d;
    ExpectArc(d, 0, 0, RangeS1::eFull);
    EXPECT_EQ(d.GetClass(), RangeR1::eClassS1);
    EXPECT_TRUE(d.IsValid());

    ExpectArc(RangeS1(1, 1), 1, 1, RangeS1::eRegular);
    ExpectArc(RangeS1(1, 7), 1, 7 - kTwoPi, RangeS1::eRegular);
    ExpectArc(RangeS1(YM::S1(1), YM::S1(2)), 1, 2, RangeS1::eRegular);

    // The constructor normalises but never makes a full arc; Set does.
    RangeS1 c(-kPi, kPi);
    // -pi normalises to pi, so both ends coincide while the state stays regular. IsValid refuses
    // that pairing: equal ends go with full or empty, distinct ends with regular.
    ExpectArc(c, kPi, kPi, RangeS1::eRegular);
    EXPECT_FALSE(c.IsValid());

    // a and b go into Set; ea, eb and s are what must come out. Only ends meeting at the seam give
    // a full arc: {1, 1} stays a regular point, and {-pi + 2e-9, pi} stays regular because its
    // start is beyond the 1e-9 seam tolerance. In {3, -3} the start is greater than the end, which
    // is the normal form of an arc across the seam.
    struct Case {
        double a, b;
        double ea, eb;
        RangeS1::EState s;
    } cases[] = {
        {-kPi, kPi, kPi, kPi, RangeS1::eFull},
        {-3.14159265343979, kPi, kPi, kPi, RangeS1::eFull}, // the full-angle limits of RangeR1
        {-kPi + 5e-10, kPi, kPi, kPi, RangeS1::eFull},      // start within the seam tolerance
        {-kPi + 2e-9, kPi, -kPi + 2e-9, kPi, RangeS1::eRegular},
        {kPi + 5e-10, kPi - 5e-11, kPi, kPi, RangeS1::eFull}, // full after normalising
        {1, 1, 1, 1, RangeS1::eRegular},
        {1, 7, 1, 7 - kTwoPi, RangeS1::eRegular},
        {3, -3, 3, -3, RangeS1::eRegular},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.a << " " << k.b);
        // Starts from a regular arc with unrelated ends, so a Set that did nothing could not pass
        // by leaving the default full state in place.
        RangeS1 r(0.5, 0.6);
        r.Set(k.a, k.b);
        ExpectArc(r, k.ea, k.eb, k.s);
    }

    RangeS1 e(0.5, 0.6);
    e.external = true;
    e.Set(1, 2);
    EXPECT_TRUE(e.external); // Set keeps the direction

    RangeS1 p(0.5, 0.6);
    p.Copy(RangeR1(1, 1)); // equal ends of a real interval mean a full turn
    ExpectArc(p, kPi, kPi, RangeS1::eFull);
    p.Copy(RangeR1(1, 2));
    ExpectArc(p, 1, 2, RangeS1::eRegular);

    RangeS1 u(0, 0);
    // Writing a field directly skips normalising, so Update has to follow. It brings 7 back to 7 -
    // 2pi, about 0.717, and leaves the state regular.
    u.a = 7;
    u.Update();
    ExpectArc(u, 7 - kTwoPi, 0, RangeS1::eRegular);
}

TEST(RangeS1, StatesAndValidity)
{
    RangeS1 e = Empty(0, 1);
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_FALSE(e.IsValid()); // distinct ends are valid only while regular
    EXPECT_TRUE(Empty(1, 1).IsValid());
    EXPECT_EQ(e.a, 0.0); // an empty arc keeps its ends
    EXPECT_EQ(e.b, 1.0);
    // Two separate routes lead to true: the empty state, whatever the ends (here 0 and 1), or a
    // regular arc whose ends lie within 1e-10 of each other, as on the next line.
    EXPECT_TRUE(e.IsEmptyInterval());
    EXPECT_TRUE(RangeS1(1, 1 + 5e-11).IsEmptyInterval());
    EXPECT_FALSE(RangeS1(1, 2).IsEmptyInterval());

    EXPECT_TRUE(Full().IsValid());
    EXPECT_TRUE(Full().IsFull());
    // GetA reports -pi for a full arc, so that counting one whole turn from it ends at pi. For a
    // regular arc it returns the stored start.
    EXPECT_EQ(Full().GetA(), -kPi);
    EXPECT_EQ(Full().GetLength(), kTwoPi);
    EXPECT_EQ(RangeS1(1, 2).GetA(), 1.0);

    // Comparisons with NaN are false, so a range check written the wrong way round could accept
    // such an arc. These lines pin the outcome: a NaN end leaves the state regular, but the arc is
    // invalid, contains nothing, meets nothing and holds no other arc.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    RangeS1 bad(nan, 1);
    EXPECT_EQ(bad.state, RangeS1::eRegular);
    EXPECT_FALSE(bad.IsValid());
    EXPECT_FALSE(bad.In(0));
    EXPECT_FALSE(bad.In(nan));
    RangeS1 worse(nan, nan);
    RangeS1 other(0, 2);
    EXPECT_EQ(other.Intersect(worse), 0);
    EXPECT_FALSE(RangeS1(0, 2).IsInsideOf(worse));

    const RangeS1::EState want[] = {RangeS1::eFull, RangeS1::eEmpty, RangeS1::eRegular, RangeS1::eRegular};
    // 0 and 1 map to full and empty. The larger values tried, 5 and 255, read as regular instead
    // of becoming a state outside the enum.
    const unsigned char bytes[] = {0, 1, 5, 255};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(RangeS1::ByteToState(bytes[i]), want[i]) << int(bytes[i]);
}

TEST(RangeS1, ArcAcrossTheSeam)
{
    // Counter-clockwise from 3 through pi to -3. The length is 2pi - 6, about 0.283, and the
    // middle is 3 + 0.1416, which is pi itself, so GetPoint(0.5) must give pi and GetRatio(pi)
    // must give 0.5 back.
    RangeS1 s(3, -3);
    EXPECT_TRUE(s.IsSingular());
    EXPECT_NEAR(s.GetLength(), kTwoPi - 6, kEps);
    EXPECT_TRUE(s.In(kPi));
    EXPECT_TRUE(s.In(-3.1));
    EXPECT_FALSE(s.In(0));
    EXPECT_NEAR(s.GetPoint(0.5), kPi, kEps);
    EXPECT_NEAR(s.GetPoint(0), 3, kEps);
    EXPECT_NEAR(s.GetPoint(1), -3, kEps);
    EXPECT_NEAR(s.GetRatio(kPi), 0.5, 1e-12);

    EXPECT_FALSE(RangeS1(1, kPi).IsSingular()); // ends on the seam without passing it
    EXPECT_FALSE(RangeS1(1, 2).IsSingular());
    EXPECT_TRUE(Full().IsSingular());
    EXPECT_FALSE(Empty(3, -3).IsSingular());
    EXPECT_FALSE(Arc(3, -3, true).IsSingular()); // clockwise from 3 to -3 passes 0, not pi

    EXPECT_TRUE(RangeS1::IsSingular(3, -3));
    EXPECT_TRUE(RangeS1::IsSingular(3, -3 + kTwoPi)); // normalised first
    // 3pi normalises to pi, so this arc ends on the seam without passing it, like the arc from 1
    // to pi above.
    EXPECT_FALSE(RangeS1::IsSingular(1, 3 * kPi));

    RangeS1 t(3, -3);
    // 3.5 is past pi and wraps to about -2.783, while the other end moves to -2.5. The moved arc
    // has both ends on the negative side and no longer crosses the seam.
    t.Translate(0.5);
    ExpectArc(t, 3.5 - kTwoPi, -2.5, RangeS1::eRegular);
}

// The two flags are not simply opposites: an end belongs to both directions, and an angle outside
// the accepted bounds belongs to neither.
struct InCase {
    double a, b, x;
    bool in;         // counter-clockwise
    bool inExternal; // clockwise
};

TEST(RangeS1, MembershipFlipsWithExternal)
{
    // Ends are widened by 1e-10, so 3 - 5e-11 still counts as the start of the arc from 3 to -3,
    // while 3 - 2e-10 is already in the gap and therefore only on the clockwise arc.
    const InCase cases[] = {
        {3, -3, kPi, true, false},
        {3, -3, 0, false, true},
        {3, -3, 3, true, true}, // ends belong to both directions
        {3, -3, -3, true, true},
        {3, -3, 3 - 5e-11, true, true},
        {3, -3, 3 - 2e-10, false, true},
        {3, -3, -kPi + 5e-10, true, false}, // within 1e-9 of the seam
        {3, -3, kPi - 1e-9, true, false},
        {3, -3, kPi + 5e-11, true, false}, // within 1e-10 above pi
        {-1, 1, 0, true, false},
        {-1, 1, kPi, false, true},
        {-1, 1, -kPi + 5e-10, false, true},
        // A raw double within 1e-10 above -pi lies outside the checked bounds:
        // the caller normalises first (S1 stores it as pi).
        {-1, 1, -kPi + 5e-11, false, false},
        {1, 1, 1 + 5e-11, true, true}, // a point arc
    };
    for (const InCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " on " << c.a << " -> " << c.b);
        EXPECT_EQ(Arc(c.a, c.b).In(c.x), c.in);
        EXPECT_EQ(Arc(c.a, c.b, true).In(c.x), c.inExternal);
    }
    EXPECT_TRUE(Full().In(1));
    EXPECT_FALSE(Empty(0, 2).In(1));

    // InOpen always walks counter-clockwise.
    EXPECT_TRUE(RangeS1(3, -3).InOpen(kPi));
    // The ends are left out together with the 1e-10 around them, in contrast to In, which accepts
    // them.
    EXPECT_FALSE(RangeS1(3, -3).InOpen(3));
    EXPECT_FALSE(RangeS1(3, -3).InOpen(-3 + 5e-11));
    // In gives false for this same clockwise arc and angle, so the two calls cannot be swapped
    // when `external` is set.
    EXPECT_TRUE(Arc(3, -3, true).InOpen(kPi));
}

TEST(RangeS1, AnyOutsideAndClamp)
{
    double x = 99;
    // A full arc has no outside point: the call returns false and leaves x alone, so callers must
    // test the result before using x.
    EXPECT_FALSE(Full().GetAnyOutside(x));
    EXPECT_EQ(x, 99.0);
    EXPECT_TRUE(Empty(1, 2).GetAnyOutside(x));
    // An empty arc leaves the whole circle free, and the answer is 0 whatever ends it keeps.
    EXPECT_NEAR(x, 0, kEps);
    EXPECT_TRUE(RangeS1(0, 2).GetAnyOutside(x));
    // The middle of the gap: it runs from 2 round to 0 and is 2pi - 2 long, so its middle is 2 +
    // pi - 1 = pi + 1, which normalises to 1 - pi.
    EXPECT_NEAR(x, 1 - kPi, kEps);
    EXPECT_TRUE(RangeS1(3, -3).GetAnyOutside(x));
    EXPECT_NEAR(x, 0, kEps);
    // Measured counter-clockwise from a to b like the lengths: for a clockwise
    // arc the point is the middle of the arc itself.
    EXPECT_TRUE(Arc(0, 2, true).GetAnyOutside(x));
    EXPECT_NEAR(x, 1 - kPi, kEps);
    EXPECT_TRUE(Arc(0, 2, true).In(x));

    // An angle on the arc comes back normalised; one in the gap moves to the nearer end, measured
    // round the circle. For 2.9 against the arc from 3 to -3 that is 0.1 to the start and 5.9 to
    // the end, so 3 is chosen.
    struct Case {
        double a, b;
        bool external;
        double x, want;
    } cases[] = {
        {1, 2, false, 0, 1}, // 1 before the start, 4.28 past the end
        {1, 2, false, 3, 2},
        {1, 2, false, 1.5, 1.5},
        {1, 2, false, 1.5 + kTwoPi, 1.5},
        {3, -3, false, 0, -3},     // 3 past the end, 3 - ... before the start: tie breaks to the end
        {3, -3, false, 2.9, 3},
        {3, -3, false, -2.9, -3},
        {1, 2, true, 1.2, 1},      // a clockwise arc: the gap runs from 1 to 2
        {1, 2, true, 1.9, 2},
        {1, 2, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " onto " << c.a << " -> " << c.b << (c.external ? " ext" : ""));
        EXPECT_NEAR(Arc(c.a, c.b, c.external).ToRangeS1(c.x), c.want, 1e-12);
    }
    // An empty arc has no nearest point, and 1e307 is returned as a marker. Callers must check for
    // it before treating the result as an angle.
    EXPECT_EQ(Empty(1, 2).ToRangeS1(0), 1e307);
    EXPECT_NEAR(Full().ToRangeS1(7), 7 - kTwoPi, kEps);
}

// Both columns ask the same question from opposite sides: `r >= t` has the container on the left,
// IsInsideOf has it as the argument. The two agree in every row of the table.
struct InsideCase {
    RangeS1 t, r;
    bool inside; // t.IsInsideOf(r)
    bool covers; // r >= t
};

TEST(RangeS1, ContainmentTable)
{
    // Having both ends of t on r is not enough. The arc from -2 to 2 has its ends on the arc from
    // 2 to -2, yet its body runs through 0, which is in the gap. Direction matters only for which
    // angles are covered: Arc(1, -1, true) runs through 0 and so covers the same angles as
    // RangeS1(-1, 1).
    const InsideCase cases[] = {
        {Full(), Full(), true, true},
        {RangeS1(0, 1), Empty(0, 1), false, false},
        {Empty(0, 1), RangeS1(2, 3), true, true},
        {Empty(0, 1), Empty(2, 3), true, true},
        {RangeS1(0.5, 1), RangeS1(0, 2), true, true},
        {RangeS1(0, 2), RangeS1(0.5, 1), false, false},
        {RangeS1(0, 2), RangeS1(0, 2), true, true},
        {RangeS1(3, -3), RangeS1(2, -2), true, true},   // across the seam
        {RangeS1(2, -2), RangeS1(3, -3), false, false},
        {RangeS1(-2, 2), RangeS1(2, -2), false, false}, // ends on r, body in r's gap
        {RangeS1(1, 1), RangeS1(1, 1), false, false},   // the gap of a point arc is the point
        {RangeS1(1, 2), Full(), true, true},
        {Full(), RangeS1(1, 2), false, false},
        // A clockwise r from 1 to 2 covers the counter-clockwise arc from 2 to 1.
        {RangeS1(2.5, 0.5), Arc(1, 2, true), true, true},
        {RangeS1(3, -3), Arc(1, 2, true), true, true},
        {RangeS1(1.2, 1.8), Arc(1, 2, true), false, false},
        {Arc(3, -3, true), RangeS1(-1, 1), false, false},
        {Arc(1, -1, true), RangeS1(-1, 1), true, true},
        {Arc(-0.5, 0.5, true), Arc(-1, 1, true), false, false},
        {Arc(-1, 1, true), Arc(-0.5, 0.5, true), true, true},
        // r clockwise through 0: an arc through pi is not inside it.
        {RangeS1(0.5, -0.5), Arc(1, -1, true), false, false},
        {RangeS1(-0.5, 0.5), Arc(1, -1, true), true, true},
        // r misses only the 2e-10 from pi to -pi + 2e-10: the middle of that
        // gap normalises to pi, which is off this arc.
        {RangeS1(-3.14159265338979, -1), Arc(kPi, -3.14159265338979, true), true, true},
    };
    for (const InsideCase& c : cases) {
        SCOPED_TRACE(Show(c.t) + " in " + Show(c.r));
        EXPECT_EQ(c.t.IsInsideOf(c.r), c.inside);
        EXPECT_EQ(c.r >= c.t, c.covers);
    }
}

// n is the number of pieces left. The first piece replaces t; r is overwritten only when there is
// a second piece, so in rows with n of 0 or 1 wantR equals r.
struct IntersectCase {
    RangeS1 t, r;
    int n;
    RangeS1 wantT, wantR;
};

TEST(RangeS1, IntersectTable)
{
    // In the first row t runs from 2 through pi to -2 and r from -2.5 through 0 to 2.5, so they
    // share 2 to 2.5 and -2.5 to -2. A clockwise t keeps its direction: Arc(0, 2, true) covers 2
    // round to 0, shares 2 to 3 with RangeS1(1, 3), and the result is written clockwise as 3 to 2.
    const IntersectCase cases[] = {
        // Two pieces: r wraps round through t's gap.
        {RangeS1(2, -2), RangeS1(-2.5, 2.5), 2, RangeS1(2, 2.5), RangeS1(-2.5, -2)},
        {RangeS1(3, -3), RangeS1(-3.1, 3.1), 2, RangeS1(3, 3.1), RangeS1(-3.1, -3)},
        {RangeS1(-1, 1), RangeS1(0.5, -0.5), 2, RangeS1(-1, -0.5), RangeS1(0.5, 1)},
        // One piece.
        {RangeS1(0, 2), RangeS1(1, 3), 1, RangeS1(1, 2), RangeS1(1, 3)},
        {RangeS1(0, 2), RangeS1(-1, 1), 1, RangeS1(0, 1), RangeS1(-1, 1)},
        {RangeS1(0, 2), RangeS1(0.5, 1), 1, RangeS1(0.5, 1), RangeS1(0.5, 1)},
        {RangeS1(0.5, 1), RangeS1(0, 2), 1, RangeS1(0.5, 1), RangeS1(0, 2)},
        {RangeS1(3, -3), RangeS1(2, 3.1), 1, RangeS1(3, 3.1), RangeS1(2, 3.1)},
        {RangeS1(0, 2), Full(), 1, RangeS1(0, 2), Full()},
        {Full(), RangeS1(1, 2), 1, RangeS1(1, 2), RangeS1(1, 2)},
        // None: t becomes empty and keeps its ends.
        {RangeS1(0, 1), RangeS1(2, 3), 0, Empty(0, 1), RangeS1(2, 3)},
        {RangeS1(0, 1), Empty(0, 1), 0, Empty(0, 1), Empty(0, 1)},
        {Empty(0, 1), RangeS1(0, 1), 0, Empty(0, 1), RangeS1(0, 1)},
        // Clockwise arcs.
        {Arc(0, 2, true), RangeS1(1, 3), 1, Arc(3, 2, true), RangeS1(1, 3)},
        {Arc(2, -2, true), Arc(-2.5, 2.5, true), 0, Ext(Empty(2, -2)), Arc(-2.5, 2.5, true)},
        {Arc(-2, 2, true), Arc(2.5, -2.5, true), 2, Arc(-2, -2.5, true), Arc(2.5, 2, true)},
        {Arc(-1, 1, true), RangeS1(0.5, -0.5), 1, Arc(-1, 1, true), RangeS1(0.5, -0.5)},
        {Arc(-1, 1, true), RangeS1(2, -2), 1, Arc(-2, 2, true), RangeS1(2, -2)},
        // r walks the other way: read as the same angles, and the second piece
        // is written in r's own direction.
        {RangeS1(2, -2), Arc(2.5, -2.5, true), 2, RangeS1(2, 2.5), Arc(-2, -2.5, true)},
        {RangeS1(-1, 1), Arc(0.5, -0.5, true), 1, RangeS1(-0.5, 0.5), Arc(0.5, -0.5, true)},
    };
    for (const IntersectCase& c : cases) {
        SCOPED_TRACE(Show(c.t) + " with " + Show(c.r));
        RangeS1 t(c.t), r(c.r);
        t.external = c.t.external;
        EXPECT_EQ(t.Intersect(r), c.n);
        ExpectArc(t, c.wantT.a, c.wantT.b, c.wantT.state);
        EXPECT_EQ(t.external, c.wantT.external);
        ExpectArc(r, c.wantR.a, c.wantR.b, c.wantR.state);
        EXPECT_EQ(r.external, c.wantR.external);
        // Uses the table's own arcs, since t and r may have been overwritten by Intersect. The
        // yes-or-no query must agree with the piece count in every row.
        EXPECT_EQ(c.t.IsEmptyIntersection(c.r), c.n == 0);
    }

    RangeS1 f = Full();
    RangeS1 point(1, 1);
    EXPECT_EQ(f.Intersect(point), 1); // a point arc turns a full arc into the full circle
    ExpectArc(f, kPi, kPi, RangeS1::eFull);
}

// Same layout as for Intersect: t takes the first remaining piece and r the second, if there is
// one. startChanged says whether t's start was cut away, which n alone cannot tell: removing 0 to
// 1 or 1 to 2 from 0 to 2 leaves one piece either way.
struct SubtractCase {
    RangeS1 t, r;
    int n;
    RangeS1 wantT, wantR;
    bool startChanged;
};

TEST(RangeS1, SubtractTable)
{
    // Taking 0 to 1 from -1 to 2 leaves -1 to 0 in t and 1 to 2 in r. Taking 1.5 round to 0.5 from
    // 0 to 2 removes both ends and leaves the single piece 0.5 to 1.5. When t is clockwise, the
    // second piece still follows r's direction: the same remainder appears as 2 to 3 for a
    // counter-clockwise r and as 3 to 2 for a clockwise one.
    const SubtractCase cases[] = {
        {RangeS1(-1, 2), RangeS1(0, 1), 2, RangeS1(-1, 0), RangeS1(1, 2), false},
        {RangeS1(2, -2), RangeS1(3, -3), 2, RangeS1(2, 3), RangeS1(-3, -2), false}, // across the seam
        {RangeS1(0, 2), RangeS1(-1, 1), 1, RangeS1(1, 2), RangeS1(-1, 1), true},
        {RangeS1(0, 2), RangeS1(1, 3), 1, RangeS1(0, 1), RangeS1(1, 3), false},
        {RangeS1(0, 2), RangeS1(0, 1), 1, RangeS1(1, 2), RangeS1(0, 1), true},
        {RangeS1(0, 2), RangeS1(1, 2), 1, RangeS1(0, 1), RangeS1(1, 2), false},
        {RangeS1(0, 2), RangeS1(1.5, 0.5), 1, RangeS1(0.5, 1.5), RangeS1(1.5, 0.5), true},
        {RangeS1(0, 1), RangeS1(2, 3), 1, RangeS1(0, 1), RangeS1(2, 3), false},
        {RangeS1(0, 2), RangeS1(1, 1), 1, RangeS1(0, 2), RangeS1(1, 1), false}, // a point changes nothing
        {RangeS1(0, 2), RangeS1(0, 2), 0, Empty(0, 2), RangeS1(0, 2), true},
        {RangeS1(0.5, 1), RangeS1(0, 2), 0, Empty(0.5, 1), RangeS1(0, 2), true},
        {RangeS1(0, 2), Full(), 0, Empty(0, 2), Full(), true},
        {RangeS1(0, 2), Empty(0, 1), 1, RangeS1(0, 2), Empty(0, 1), false},
        {Full(), RangeS1(1, 2), 1, RangeS1(2, 1), RangeS1(1, 2), true},
        {Full(), Full(), 0, Empty(kPi, kPi), Full(), true},
        {Empty(0, 1), RangeS1(0, 1), 0, Empty(0, 1), RangeS1(0, 1), false},
        // Clockwise arcs: t runs from 0 clockwise to 2, the long way.
        {Arc(0, 2, true), RangeS1(3, -3), 2, Arc(0, -3, true), RangeS1(2, 3), false},
        {Arc(0, 2, true), Arc(-3, 3, true), 2, Arc(0, -3, true), Arc(3, 2, true), false},
        {Arc(0, 2, true), RangeS1(-1, 1), 1, Arc(-1, 2, true), RangeS1(-1, 1), true},
        {Full(), Arc(1, 2, true), 1, RangeS1(1, 2), Arc(1, 2, true), true},
        // Inside an arc that misses only 2e-10 across the seam: nothing is left.
        {RangeS1(-3.14159265338979, -1), Arc(kPi, -3.14159265338979, true), 0, Empty(-3.14159265338979, -1),
         Arc(kPi, -3.14159265338979, true), true},
        // r inside this arc with both ends shared within 1e-10 (this arc runs
        // all round but 6e-11): emptied, and the start did not move.
        {RangeS1(2.5, 2.5 - 6e-11), RangeS1(2.5 + 7e-11, 2.5 - 1.3e-10), 0, Empty(2.5, 2.5 - 6e-11),
         RangeS1(2.5 + 7e-11, 2.5 - 1.3e-10), false},
    };
    for (const SubtractCase& c : cases) {
        SCOPED_TRACE(Show(c.t) + " minus " + Show(c.r));
        RangeS1 t(c.t), r(c.r);
        // Preset to the opposite of the expected value, so Subtract has to write the flag on every
        // path, including those where nothing changes.
        bool changed = !c.startChanged;
        EXPECT_EQ(t.Subtract(r, &changed), c.n);
        EXPECT_EQ(changed, c.startChanged);
        ExpectArc(t, c.wantT.a, c.wantT.b, c.wantT.state);
        EXPECT_EQ(t.external, c.wantT.external);
        ExpectArc(r, c.wantR.a, c.wantR.b, c.wantR.state);
        EXPECT_EQ(r.external, c.wantR.external);

        // Fresh copies are needed because the first call may have replaced both arcs with pieces.
        RangeS1 t2(c.t), r2(c.r);
        EXPECT_EQ(t2.Subtract(r2), c.n); // the flag is optional
    }
}

TEST(RangeS1, Complement)
{
    RangeS1 out(0.1, 0.2);
    // False means the complement is nothing, and `out` is still set, to empty. An empty arc gives
    // true and a full `out`; a regular one gives true with its ends exchanged, so 3 to -3 becomes
    // -3 to 3.
    EXPECT_FALSE(Full().GetComplimentary(out));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_TRUE(Empty(1, 2).GetComplimentary(out));
    ExpectArc(out, kPi, kPi, RangeS1::eFull);
    EXPECT_TRUE(RangeS1(3, -3).GetComplimentary(out));
    ExpectArc(out, -3, 3, RangeS1::eRegular);
    EXPECT_TRUE(out.In(0));
    EXPECT_FALSE(out.In(kPi));

    RangeS1 s = Full();
    s.SetComplimentary();
    EXPECT_TRUE(s.IsEmpty());
    s.SetComplimentary();
    ExpectArc(s, kPi, kPi, RangeS1::eFull);
    RangeS1 g(3, -3);
    g.SetComplimentary();
    ExpectArc(g, -3, 3, RangeS1::eRegular);
    RangeS1 p(1, 1);
    p.SetComplimentary(); // equal ends: the complement of a point is read as a full turn
    EXPECT_TRUE(p.IsFull());

    EXPECT_TRUE(RangeS1(3, -3).IsComplimentary(RangeS1(-3, 3)));
    EXPECT_FALSE(RangeS1(3, -3).IsComplimentary(RangeS1(3, -3)));
    // For a full and an empty arc only the states count: the empty one's ends, 0 and 1, play no
    // part.
    EXPECT_TRUE(Full().IsComplimentary(Empty(0, 1)));
    EXPECT_TRUE(Empty(0, 1).IsComplimentary(Full()));
    EXPECT_FALSE(Full().IsComplimentary(Full()));
}

TEST(RangeS1, RatioOfAPointArcIsZero)
{
    EXPECT_EQ(RangeS1(1, 1).GetRatio(1), 0.0);
    EXPECT_EQ(RangeS1(1, 1 + 5e-11).GetRatio(2), 0.0);
    // Here the end lies just before the start, so the counter-clockwise length is almost a whole
    // turn, not almost zero. It must still count as a point, which means checking the distance
    // between the ends rather than the length.
    EXPECT_EQ(RangeS1(1, 1 - 5e-11).GetRatio(2), 0.0);
    EXPECT_EQ(Full().GetRatio(1), 0.0);
    EXPECT_NEAR(RangeS1(0, 2).GetRatio(1), 0.5, kEps);
    // Outside the arc the ratio is not clamped. Going counter-clockwise from 0 to -1 covers 2pi -
    // 1, about 5.283, and dividing by the length 2 gives about 2.64.
    EXPECT_NEAR(RangeS1(0, 2).GetRatio(-1), (kTwoPi - 1) / 2, 1e-12);
    EXPECT_TRUE(std::isfinite(RangeS1(1, 1).GetRatio(-3)));
}

TEST(RangeS1, DiffMeasure)
{
    // The measure is the total length covered by exactly one of the two arcs. Here 0 to 1 and 2 to
    // 3 add up to 2; complementary arcs, as in the last line, add up to the whole circle.
    EXPECT_NEAR(RangeS1(0, 2).GetDiffMeasure(RangeS1(1, 3)), 2, 1e-12);
    EXPECT_NEAR(RangeS1(0, 2).GetDiffMeasure(RangeS1(0, 2)), 0, 1e-12);
    EXPECT_NEAR(RangeS1(0, 1).GetDiffMeasure(RangeS1(2, 3)), 2, 1e-12);
    EXPECT_NEAR(RangeS1(3, -3).GetDiffMeasure(RangeS1(-3, 3)), kTwoPi, 1e-12);
}

struct LocnCase {
    double a, b, x;
    RangeR1::ELocn want;
};

TEST(RangeS1, PointLocation)
{
    // The ends are matched within the tolerance before the inside is considered, so 2 + 5e-11 is
    // still at the end with a tolerance of 1e-10. On the arc from 3 to -3, angles on both sides of
    // the seam must read as inside although their signs differ.
    const LocnCase cases[] = {
        {0, 2, 0, RangeR1::eLocnAtStart},
        {0, 2, 1, RangeR1::eLocnIn},
        {0, 2, 2, RangeR1::eLocnAtEnd},
        {0, 2, 2 + 5e-11, RangeR1::eLocnAtEnd},
        {0, 2, 3, RangeR1::eLocnOut},
        {0, 2, -1, RangeR1::eLocnOut},
        {3, -3, 3, RangeR1::eLocnAtStart},
        {3, -3, 3.1, RangeR1::eLocnIn},
        {3, -3, kPi, RangeR1::eLocnIn}, // the seam lies inside the arc
        {3, -3, -kPi + 5e-11, RangeR1::eLocnIn},
        {3, -3, -3.1, RangeR1::eLocnIn},
        {3, -3, -3, RangeR1::eLocnAtEnd},
        {3, -3, 0, RangeR1::eLocnOut},
    };
    for (const LocnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " on " << c.a << " -> " << c.b);
        EXPECT_EQ(RangeS1(c.a, c.b).GetPointLocation(c.x, 1e-10), c.want);
    }
    EXPECT_EQ(Full().GetPointLocation(1), RangeR1::eLocnIn);
    EXPECT_EQ(Empty(0, 2).GetPointLocation(1), RangeR1::eLocnOut);
}

struct RangeLocnCase {
    RangeS1 r;
    double tol;
    RangeR1::ERangeLocn want;
};

TEST(RangeS1, RangeLocation)
{
    const RangeS1 t(0, 2);
    // The answer describes r as seen from t: eRlInsideAtStart means r lies in t and shares its
    // start, eRlCovers that r reaches beyond t at both ends. In the {3, 4} row 4 normalises to
    // about -2.283, so r crosses the seam and is still disjoint from 0 to 2.
    const RangeLocnCase cases[] = {
        {RangeS1(0, 2), 1e-10, RangeR1::eRlSame},
        {RangeS1(0, 1), 1e-10, RangeR1::eRlInsideAtStart},
        {RangeS1(1, 2), 1e-10, RangeR1::eRlInsideAtEnd},
        {RangeS1(0.5, 1), 1e-10, RangeR1::eRlInside},
        {RangeS1(0, 0), 1e-10, RangeR1::eRlPointAtStart},
        {RangeS1(2, 2), 1e-10, RangeR1::eRlPointAtEnd},
        {RangeS1(0, 3), 1e-10, RangeR1::eRlCoversAtStart},
        {RangeS1(-1, 2), 1e-10, RangeR1::eRlCoversAtEnd},
        {RangeS1(-1, 3), 1e-10, RangeR1::eRlCovers},
        {RangeS1(1, 3), 1e-10, RangeR1::eRlOverlaps},
        {RangeS1(2, 3), 1e-10, RangeR1::eRlTouches},
        {RangeS1(3, 4), 1e-10, RangeR1::eRlDisjoint},
        {RangeS1(1e-9, 1), 1e-10, RangeR1::eRlInside},
        {RangeS1(1e-9, 1), 1e-8, RangeR1::eRlInsideAtStart}, // snapped onto the start
    };
    for (const RangeLocnCase& c : cases) {
        SCOPED_TRACE(Show(c.r));
        EXPECT_EQ(t.GetRangeLocation(c.r, c.tol), c.want);
    }
    const RangeS1 s(3, -3);
    EXPECT_EQ(s.GetRangeLocation(s), RangeR1::eRlSame);
    EXPECT_EQ(s.GetRangeLocation(RangeS1(3, 3.1)), RangeR1::eRlInsideAtStart);
    EXPECT_EQ(s.GetRangeLocation(RangeS1(2, -2)), RangeR1::eRlCovers);
}

TEST(RangeS1, SetNormalisesAsFactorize)
{
    // The fixed seed makes a failing run repeatable. The range of -20 to 20 spans a little over
    // three turns each way, so angles needing several turns of reduction are tried too.
    std::mt19937_64 gen(11);
    std::uniform_real_distribution<double> wide(-20, 20);
    // These run first and cover what random values would hardly hit: the seam itself, values on
    // both sides of its 1e-10 snap (-pi + 5e-11 and -pi + 2e-10), signed zero and a tiny positive
    // number.
    const double specials[] = {0.0, -0.0, kPi, -kPi, kPi - 5e-11, -kPi + 5e-11, -kPi + 2e-10, 1e-300, kTwoPi, 3 * kPi};
    for (int i = 0; i < 200000; ++i) {
        const double x = i < 10 ? specials[i] : wide(gen);
        RangeS1 r;
        // The end stays at 1, far from the seam, so Set can never turn the arc full and replace
        // the start being checked.
        r.Set(x, 1.0);
        ASSERT_EQ(r.state, RangeS1::eRegular);
        // Exact equality, not a tolerance: Set has to give the very same double as S1::Factorize,
        // otherwise an angle normalised by one could differ in its last bits from the same angle
        // normalised by the other. ASSERT stops at the first mismatch instead of reporting up to
        // 200000 of them.
        ASSERT_EQ(r.a, YM::S1::Factorize(x)) << x;
    }
}
