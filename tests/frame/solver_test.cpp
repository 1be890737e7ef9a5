#include <ymbase/frame/solver.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using YM::Interpolator;
using YM::SolveNl;

namespace {

double sq_minus_2(double x) { return x * x - 2; }
double sq_plus_1(double x) { return x * x + 1; }
double twice(double x) { return 2 * x; }
double two(double) { return 2; }
double one(double) { return 1; }
double zero(double) { return 0; }
double not_a_number(double) { return std::nan(""); }

// Runs the solver and returns the message it threw, or "" when it returned.
std::string Failure(YM::FunctionR1 f, YM::FunctionR1 df, YM::FunctionR1 d2f, double x0)
{
    try {
        SolveNl(f, df, d2f, 0, 0, x0);
    } catch (const char* msg) {
        return msg;
    }
    return "";
}

} // namespace

TEST(SolveNl, ConvergesToTheRoot)
{
    EXPECT_NEAR(SolveNl(sq_minus_2, twice, two, 0, 0, 2), std::sqrt(2.0), 1e-8);
}

TEST(SolveNl, RaisesItsThreeMessagesExactly)
{
    EXPECT_EQ(Failure(sq_minus_2, twice, two, 1), "Different signs f and the second derivative");
    EXPECT_EQ(Failure(sq_minus_2, twice, two, -2), " Nearly zero derivative");
    // x^2 + 1 from 1 reaches 0 in one step, where the derivative vanishes.
    EXPECT_EQ(Failure(sq_plus_1, twice, two, 1), " Nearly zero derivative");
    EXPECT_EQ(Failure(one, one, zero, 0), "No convergence");
}

TEST(SolveNl, NanValuesEndInNoConvergence)
{
    EXPECT_EQ(Failure(not_a_number, one, zero, 0), "No convergence");
}

TEST(Interpolator, Construction)
{
    Interpolator p;
    EXPECT_TRUE(p.m_bUniform);
    EXPECT_EQ(p.m_n, 2);
    Interpolator q(7, false);
    EXPECT_FALSE(q.m_bUniform);
    EXPECT_EQ(q.m_n, 7);
    q.m_x[3] = 4.5;
    q.m_y[3] = -1;
    p = q;
    EXPECT_FALSE(p.m_bUniform);
    EXPECT_EQ(p.m_n, 7);
    EXPECT_EQ(p.m_x[3], 4.5);
    EXPECT_EQ(p.m_y[3], -1);
}

TEST(Interpolator, UniformSquares)
{
    Interpolator p;
    p.m_y[0] = 0;
    p.m_y[1] = 1;
    p.m_y[2] = 4;
    EXPECT_EQ(p.X(2), 2);
    EXPECT_EQ(p.d(1), 3);
    EXPECT_EQ(p.Del(2, 0), 2);
    EXPECT_DOUBLE_EQ(p.Delta(2, 0), 1);
    EXPECT_DOUBLE_EQ(p.m(), 2);
    EXPECT_DOUBLE_EQ(p.H(), 0);
    double t = 99;
    EXPECT_TRUE(p.GetExtremumParamAitken(t));
    EXPECT_DOUBLE_EQ(t, 0);
    EXPECT_TRUE(p.GetExtremumParam(t));
    EXPECT_DOUBLE_EQ(t, 0);
    EXPECT_DOUBLE_EQ(p.GetQuadric(3), 9);
    EXPECT_DOUBLE_EQ(p.aitken(2.5, 2), 6.25);
    EXPECT_DOUBLE_EQ(p.aitken(2.5, 0), 0);
}

TEST(Interpolator, NonUniformQuadratic)
{
    Interpolator p(3, false);
    const double x[] = {0, 1, 3}, y[] = {0, 2, 12}; // x^2 + x
    for (int i = 0; i < 3; ++i) {
        p.m_x[i] = x[i];
        p.m_y[i] = y[i];
    }
    EXPECT_DOUBLE_EQ(p.m(), 3);
    EXPECT_DOUBLE_EQ(p.H(), 3);
    EXPECT_DOUBLE_EQ(p.GetDerivativeAitkenOrd2(1), 3);
    EXPECT_DOUBLE_EQ(p.GetQuadric(2), 6);
    double t = 0;
    EXPECT_TRUE(p.GetExtremumParam(t));
    EXPECT_DOUBLE_EQ(t, -0.5);
}

TEST(Interpolator, DegenerateStepsGiveTheUnsetValueOrFalse)
{
    Interpolator p(3, false);
    p.m_x[0] = p.m_x[1] = 1;
    p.m_x[2] = 2;
    p.m_y[1] = 5;
    EXPECT_EQ(p.Delta(1, 0), 1e307);
    // A straight line has no extremum.
    Interpolator line;
    line.m_y[0] = 1;
    line.m_y[1] = 2;
    line.m_y[2] = 3;
    double t = 42;
    EXPECT_FALSE(line.GetExtremumParamAitken(t));
    EXPECT_EQ(t, 42);
    EXPECT_FALSE(line.GetExtremumParam(t));
    EXPECT_EQ(t, 0);
}

TEST(Interpolator, DividedDifferencesOfHighOrder)
{
    // A cubic has constant third differences and vanishing fourth ones.
    Interpolator p(0, false);
    for (int i = 0; i < 30; ++i) {
        p.m_x[i] = 0.5 * i + 0.01 * i * i;
        p.m_y[i] = 2 * p.m_x[i] * p.m_x[i] * p.m_x[i] - p.m_x[i];
    }
    EXPECT_NEAR(p.Delta(3, 4), 2, 1e-9);
    EXPECT_NEAR(p.Delta(4, 11), 0, 1e-9);
    // Order 2 by hand: (Delta(1, 1) - Delta(1, 0)) / (X(2) - X(0)).
    EXPECT_DOUBLE_EQ(p.Delta(2, 0), (p.Delta(1, 1) - p.Delta(1, 0)) / (p.X(2) - p.X(0)));
    // The highest order ends at once; beyond the points there is no value.
    EXPECT_NEAR(p.Delta(29, 0), 0, 1e-6);
    EXPECT_EQ(p.Delta(40, 0), 1e307);
    EXPECT_EQ(p.Delta(0, 3), 1e307);
    // The table gives the recursion's values exactly.
    std::function<double(int, int)> recursive = [&](int k, int i) {
        const double h = p.X(i + k) - p.X(i);
        if (h <= 1e-10)
            return 1e307;
        if (k == 1)
            return (p.m_y[i + 1] - p.m_y[i]) / h;
        return (recursive(k - 1, i + 1) - recursive(k - 1, i)) / h;
    };
    p.m_x[9] = p.m_x[8]; // a degenerate step inside some runs
    for (int k = 1; k <= 10; ++k)
        for (int i = 0; i + k < 30; i += 3)
            EXPECT_EQ(p.Delta(k, i), recursive(k, i)) << k << " " << i;
    // A repeated parameter inside the run gives the unset value at that level.
    p.m_x[6] = p.m_x[5];
    EXPECT_EQ(p.Delta(1, 5), 1e307);
}

TEST(Interpolator, IndexesOutsideTheSlotsStayInside)
{
    Interpolator p(0, false);
    EXPECT_EQ(p.X(30), 1e307);
    EXPECT_EQ(p.X(-1), 1e307);
    for (int i = 0; i < 30; ++i)
        p.m_y[i] = 1;
    // A degree above 29 is taken as 29: every sample 1 gives 1.
    EXPECT_DOUBLE_EQ(p.aitken(3.5, 100), 1);
}
