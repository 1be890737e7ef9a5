/*
 * Checks a grid of equal segments over a range: how values are located on it and how it moves,
 * grows and changes its step. Most cases use 0 to 10 in five segments, so the step is 2 and the
 * knots are the even numbers. Changing methods work on the grid in place, so consecutive calls on
 * one object build on each other. Grids without segments are tested apart, because they have no
 * step to keep.
 */
#include <ymbase/interval/grid1d.h>

#include <gtest/gtest.h>

#include <limits>

using YM::Grid1D;
using YM::Grid1DLocation;
using YM::RangeInt;
using YM::RangeR1;

namespace {

::testing::AssertionResult GridIs(const Grid1D& g, double a, double b, int n)
{
    // Limits are compared exactly, so even a tiny drift in an end fails.
    if (g.GetRange().a == a && g.GetRange().b == b && g.GetSegmentCount() == n)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "grid [" << g.GetRange().a << ", " << g.GetRange().b << "] with "
                                         << g.GetSegmentCount() << " segments";
}

} // namespace

TEST(Grid1D, ConstructionAndKnots)
{
    const Grid1D g(0, 10, 5);
    EXPECT_EQ(g.GetStep(), 2);
    EXPECT_EQ(g.GetKnotCount(), 6);
    for (int k = 0; k <= 5; ++k)
        EXPECT_EQ(g.GetKnot(k), 2 * k);
    // The index is not limited to the grid; knots go on at the same step, here 0 - 2.
    EXPECT_EQ(g.GetKnot(-1), -2);
    // A reversed range or a zero count gives the empty grid, whose start lies above its end.
    EXPECT_TRUE(GridIs(Grid1D(10, 0, 5), 1e307, -1e307, 0));
    EXPECT_TRUE(GridIs(Grid1D(0, 10, 0), 1e307, -1e307, 0));
    const Grid1D none;
    EXPECT_EQ(none.GetKnotCount(), 0);
    EXPECT_EQ(none.GetStep(), 1e307);
    const Grid1D bare(RangeR1(3, 4));
    // Without segments any step would be meaningless, so index 7 still gives the start.
    EXPECT_EQ(bare.GetKnot(7), 3);
    EXPECT_TRUE(g.Is(0, 10, 5));
    // Limits match within the tolerance, but the segment count must match exactly.
    EXPECT_TRUE(g.Is(1e-11, 10, 5));
    EXPECT_FALSE(g.Is(0, 10, 4));
    const RangeR1 outer(-1, 12);
    // The outer range adds one knot at each end: 0 is its start, 1 to 6 are the grid's own knots
    // and 7 is its end.
    EXPECT_EQ(g.GetKnotAll(0, outer), -1);
    EXPECT_EQ(g.GetKnotAll(1, outer), 0);
    EXPECT_EQ(g.GetKnotAll(6, outer), 10);
    EXPECT_EQ(g.GetKnotAll(7, outer), 12);
}

TEST(Grid1D, WhereValuesFall)
{
    const Grid1D g(0, 10, 5);
    bool onKnot = true;
    EXPECT_EQ(g.GetSegment(3, &onKnot), 1);
    EXPECT_FALSE(onKnot);
    EXPECT_EQ(g.GetSegment(4, &onKnot), 2);
    EXPECT_TRUE(onKnot);
    EXPECT_TRUE(g.IsKnot(4));
    EXPECT_FALSE(g.IsKnot(3));
    EXPECT_FALSE(g.IsKnot(-2)); // below the grid
    EXPECT_FALSE(Grid1D(RangeR1(0, 1)).IsKnot(0));
    EXPECT_EQ(g.GetNearestKnot(2.9), 1);
    // 3 lies midway between the knots at 2 and 4 and goes to the higher one.
    EXPECT_EQ(g.GetNearestKnot(3), 2);
    EXPECT_EQ(g.GetNearestKnot(-1), 0); // segment indexes truncate toward zero
    EXPECT_EQ(g.GetNearestKnot(-3), -1);
    EXPECT_EQ(g.GetFirstKnotIn(RangeR1(3, 7)), 2);
    // No even number lies between 4.5 and 5.5, and -1 reports that.
    EXPECT_EQ(g.GetFirstKnotIn(RangeR1(4.5, 5.5)), -1);
    RangeInt cover;
    g.GetCoverSet(RangeR1(3, 10), cover);
    // The range ends on the last knot, which closes segment 4 and does not open a fifth.
    EXPECT_EQ(cover, RangeInt(1, 4));
}

TEST(Grid1D, InternalKnots)
{
    const Grid1D g(0, 10, 5);
    Grid1D out;
    g.GetInternalKnots(RangeR1(3, 8), out);
    // Knots on the limits do not count: between 3 and 8 only 4 and 6 are inside, which makes one
    // segment.
    EXPECT_TRUE(GridIs(out, 4, 6, 1));
    g.GetInternalKnots(RangeR1(4, 8), out);
    // A single knot is a range of zero length without segments.
    EXPECT_TRUE(GridIs(out, 6, 6, 0));
    g.GetInternalKnots(RangeR1(4.5, 5.5), out);
    // No knot lies inside, which shows as a start above the end.
    EXPECT_TRUE(GridIs(out, 6, 5, 0));
}

TEST(Grid1D, FindRangeAll)
{
    const Grid1D g(0, 10, 5);
    const RangeR1 outer(-1, 12);
    struct Case {
        double x;
        int index;
        bool onKnot;
    } const cases[] = {{-0.5, 0, false}, {-1, 0, true}, {3, 2, false}, {4, 3, true}, {10, 6, true}, {11, 6, false}, {12, 7, true}};
    for (const Case& c : cases) {
        // Starts with the opposite of the expected value, so the call has to write it.
        bool onKnot = !c.onKnot;
        EXPECT_EQ(g.FindRangeAll(c.x, outer, onKnot), c.index) << c.x;
        EXPECT_EQ(onKnot, c.onKnot) << c.x;
    }
}

TEST(Grid1D, AlignOntoAValue)
{
    Grid1D g(0, 10, 5);
    // The nearest knot to 3 is number 2, at 4. The whole grid shifts by -1 to bring it there.
    EXPECT_EQ(g.Align(3, false), 2);
    EXPECT_TRUE(GridIs(g, -1, 9, 5));
    Grid1D h(0, 10, 5);
    // With true the old range must stay covered: the shifted end 9 falls short of 10, so one more
    // segment takes it to 11.
    EXPECT_EQ(h.Align(3, true), 2);
    EXPECT_TRUE(GridIs(h, -1, 11, 6));
    // 5 is already knot 3 of the grid from -1 to 11, so nothing moves.
    EXPECT_EQ(h.Align(5, false), 3);
    EXPECT_TRUE(GridIs(h, -1, 11, 6));
    // Without segments there is no step to keep: the grid is moved.
    Grid1D bare(RangeR1(0, 10));
    bare.Align(3, true);
    EXPECT_TRUE(GridIs(bare, 3, 13, 0));
}

TEST(Grid1D, IncludeKeepsTheStep)
{
    Grid1D g(0, 10, 5);
    // The value lies 1.5 steps past the end; this is rounded up to two whole steps, giving 14 and
    // seven segments.
    g.Include(13);
    EXPECT_TRUE(GridIs(g, 0, 14, 7));
    Grid1D h(0, 10, 5);
    h.Include(-3);
    EXPECT_TRUE(GridIs(h, -4, 10, 7));
    Grid1D i(0, 10, 5);
    i.Include(5);
    // Lies within the tolerance of the end and adds no segment.
    i.Include(10.00000000005);
    EXPECT_TRUE(GridIs(i, 0, 10, 5));
    Grid1D j(0, 10, 5);
    j.Include(12); // a whole number of steps: the end stays at the value
    EXPECT_TRUE(GridIs(j, 0, 12, 6));
}

TEST(Grid1D, IncludeWithoutSegmentsOnlyExtendsTheLimits)
{
    // The step of a grid without segments is 1e307; keeping it would put the
    // start at b - 1e307.
    Grid1D g(RangeR1(0, 10));
    g.Include(-3);
    EXPECT_TRUE(GridIs(g, -3, 10, 0));
    g.Include(12);
    EXPECT_TRUE(GridIs(g, -3, 12, 0));
    // An empty grid grows to the value instead of claiming to hold it.
    Grid1D e;
    e.Include(5);
    EXPECT_TRUE(GridIs(e, 5, 5, 0));
    // NaN must leave the limits alone, as no range can be extended to it.
    e.Include(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(GridIs(e, 5, 5, 0));
}

TEST(Grid1D, Snap)
{
    Grid1D g(0, 10, 5);
    double x = 4.9;
    g.Snap(x);
    EXPECT_EQ(x, 4);
    x = 12.5;
    // The grid is first extended to 14 to take in 12.5 and only then snapped to; in the other
    // order x would have no knot at 12 to go to.
    g.Snap(x);
    EXPECT_TRUE(GridIs(g, 0, 14, 7));
    EXPECT_EQ(x, 12);
}

TEST(Grid1D, SegmentCountAndStep)
{
    Grid1D g(0, 10, 5);
    // The step stays 2. With true the start is held and the end becomes 0 + 7 * 2; with false the
    // end is held and the start becomes 14 - 3 * 2 = 8.
    g.SetSegmentCountEx(7, true);
    EXPECT_TRUE(GridIs(g, 0, 14, 7));
    g.SetSegmentCountEx(3, false);
    EXPECT_TRUE(GridIs(g, 8, 14, 3));
    g.SetSegmentCountEx(0, false);
    g.SetSegmentCountEx(3, true);
    EXPECT_TRUE(GridIs(g, 8, 14, 3));
    Grid1D bare(RangeR1(0, 10));
    bare.SetSegmentCountEx(4, true); // no step to keep: the range stays
    EXPECT_TRUE(GridIs(bare, 0, 10, 4));
    bare.SetSegmentCount(2);
    EXPECT_EQ(bare.GetSegmentCount(), 2);

    // Step 3 fits 10 / 3 times: eTrue takes 3 segments and ends at 9, eFalse takes 4 and ends at
    // 12, and eUnknown takes the nearest count but keeps the end, so the real step is 10 / 3.
    // Steps that are zero, negative, NaN or longer than the range change nothing.
    struct Case {
        double step;
        YM::ETri mode;
        double b;
        int n;
    } const cases[] = {
        {3, YM::eTrue, 9, 3},     {3, YM::eFalse, 12, 4},    {3, YM::eUnknown, 10, 3},
        {2.5, YM::eTrue, 10, 4},  {2.5, YM::eFalse, 10, 4},  {2.5, YM::eUnknown, 10, 4},
        {20, YM::eFalse, 10, 5},  {0, YM::eTrue, 10, 5},     {-1, YM::eFalse, 10, 5},
        {std::numeric_limits<double>::quiet_NaN(), YM::eTrue, 10, 5},
    };
    for (const Case& c : cases) {
        Grid1D s(0, 10, 5);
        s.SetStepSize(c.step, c.mode);
        EXPECT_TRUE(GridIs(s, 0, c.b, c.n)) << "step " << c.step << " mode " << c.mode;
    }
}

TEST(Grid1D, CoverRangeZeroAligned)
{
    Grid1D g;
    // Both ends move outward to multiples of the step: 0.3 to 0 and 4.2 to 5.
    g.CoverRangeZeroAligned(RangeR1(0.3, 4.2), 1, 0);
    EXPECT_TRUE(GridIs(g, 0, 5, 5));
    g.CoverRangeZeroAligned(RangeR1(1, 3), 1, 0);
    EXPECT_TRUE(GridIs(g, 1, 3, 2));
    // The margin is applied before the rounding: 0.75 goes down to 0.5 and 3.25 up to 3.5, six
    // steps of 0.5.
    g.CoverRangeZeroAligned(RangeR1(1, 3), 0.5, 0.25);
    EXPECT_TRUE(GridIs(g, 0.5, 3.5, 6));
}

TEST(Grid1DLocation, Comparison)
{
    Grid1DLocation p, q;
    EXPECT_EQ(p.m_nIndex, -1);
    EXPECT_FALSE(p.m_bFlag);
    EXPECT_TRUE(p == q);
    q.m_nIndex = 3;
    EXPECT_TRUE(p != q);
    p.Copy(q);
    EXPECT_TRUE(p.IsSame(q));
    // The index still matches, so the flag alone must make the two differ.
    q.m_bFlag = true;
    EXPECT_FALSE(p == q);
}
