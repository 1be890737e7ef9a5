#include <ymbase/frame/solver.h>
#include <ymbase/interval/map_affine.h>

#include <gtest/gtest.h>

using YM::Interpolator;
using YM::MapAffine;
using YM::RangeR1;

TEST(MapAffine, MapsByTheRatioInTheSource)
{
    MapAffine m;
    EXPECT_TRUE(m.m_ranges[0].IsEmpty());
    EXPECT_TRUE(m.m_ranges[1].IsEmpty());
    m.m_ranges[0] = RangeR1(0, 10);
    m.m_ranges[1] = RangeR1(0, 1);
    EXPECT_DOUBLE_EQ(m.Map(0.25), 2.5);
    RangeR1 out(7, 8);
    out.external = true;
    m.Map(RangeR1(0.5, 0.75), out);
    EXPECT_DOUBLE_EQ(out.a, 5);
    EXPECT_DOUBLE_EQ(out.b, 7.5);
    EXPECT_TRUE(out.external);
    // In place.
    m.Map(out, out);
    EXPECT_DOUBLE_EQ(out.a, 50);
    EXPECT_DOUBLE_EQ(out.b, 75);

    MapAffine c(m);
    EXPECT_DOUBLE_EQ(c.Map(1), 10);
    m.m_ranges[1] = RangeR1(3, 3); // a source of length 0
    EXPECT_EQ(m.Map(-4), 0);
    EXPECT_EQ(m.Map(99), 0);
    c = m;
    EXPECT_EQ(c.Map(5), 0);
    // Copies keep values the interval's own assignment would keep within T.
    MapAffine d;
    d.m_ranges[0] = RangeR1(0, 1);
    MapAffine e;
    e.m_ranges[0] = RangeR1(3e-11, 1);
    d = e;
    EXPECT_EQ(d.m_ranges[0].a, 3e-11);
}

TEST(Interpolator, InternalMinMax)
{
    Interpolator p; // uniform, (x - 1)^2: 1, 0, 1
    p.m_y[0] = 1;
    p.m_y[1] = 0;
    p.m_y[2] = 1;
    double v = 42;
    EXPECT_TRUE(p.GetInternalMinMax(RangeR1(0, 2), v));
    EXPECT_DOUBLE_EQ(v, 0);
    v = 42;
    EXPECT_FALSE(p.GetInternalMinMax(RangeR1(1.5, 2), v)); // the extremum lies outside
    EXPECT_FALSE(p.GetInternalMinMax(RangeR1(1, 2), v));   // on a limit: not inside
    EXPECT_EQ(v, 42);

    Interpolator q; // uniform 0, 3, 4: the quadratic -x^2 + 4x peaks at x = 2, value 4
    q.m_y[0] = 0;
    q.m_y[1] = 3;
    q.m_y[2] = 4;
    EXPECT_TRUE(q.GetInternalMinMax(RangeR1(0, 3), v));
    EXPECT_DOUBLE_EQ(v, 4);

    Interpolator line;
    line.m_y[1] = 1;
    line.m_y[2] = 2;
    EXPECT_FALSE(line.GetInternalMinMax(RangeR1(-10, 10), v));
}
