/*
 * Finds a root by Newton's method and evaluates polynomials through a few stored points. X and Y
 * give kUnset for an index outside the slots, except that a uniform X is the index itself.
 * Differences of these values form the quadratic through the first three points, from which its
 * value, derivative and extremum follow; Delta and aitken go to higher orders.
 */
#include <ymbase/frame/solver.h>

#include <ymbase/frame/tolerance.h>

#include <cmath>

namespace YM {

// Starts at x0 and ignores the two unnamed arguments. The slope has to be at least 0.0001 at each
// iterate, so a decreasing f is refused, and failures are thrown as string literals. For x^2 - 2
// from 2, the first step gives 2 - 2/4 = 1.5.
double SolveNl(FunctionR1 f, FunctionR1 df, FunctionR1 d2f, double, double, double x0)
{
    double x = x0;
    for (int step = 0; step < 1000; ++step) {
        const double v = f(x);
        const double d1 = df(x);
        const double d2 = d2f(x);
        if (d2 * v < 0)
            throw "Different signs f and the second derivative";
        if (d1 < 0.0001)
            throw " Nearly zero derivative";
        const double next = x - v / d1;
        if (std::fabs(next - x) < 1e-6)
            return next;
        x = next;
    }
    throw "No convergence";
}

double Interpolator::X(int i) const
{
    if (m_bUniform)
        return i;
    return i >= 0 && i < kMaxPoints ? m_x[i] : kUnset;
}

double Interpolator::Y(int i) const
{
    return i >= 0 && i < kMaxPoints ? m_y[i] : kUnset;
}

double Interpolator::d(int i) const { return Y(i + 1) - Y(i); }

double Interpolator::Del(int k, int i) const { return X(i + k) - X(i); }

// Divided difference of order k from point i: for values 0, 1, 4 at 0, 1, 2, the first level is 1
// and 3, the second (3 - 1) / 2 = 1.
double Interpolator::Delta(int k, int i) const
{
    const double h = X(i + k) - X(i);
    if (h <= kTol)
        return kUnset;
    if (k == 1)
        return (Y(i + 1) - Y(i)) / h;
    // Points outside the slots have no value.
    if (i < 0 || k >= kMaxPoints || i + k >= kMaxPoints)
        return kUnset;
    // The recursion evaluated as a table, level by level: the same operations
    // on the same values, in quadratic rather than exponential time.
    double d[kMaxPoints];
    for (int m = 1; m <= k; ++m) {
        // With j ascending, d[j + 1] still holds the previous level, so one row is enough.
        for (int j = 0; j + m <= k; ++j) {
            const double hm = X(i + j + m) - X(i + j);
            if (hm <= kTol)
                d[j] = kUnset;
            else if (m == 1)
                d[j] = (Y(i + j + 1) - Y(i + j)) / hm;
            else
                d[j] = (d[j + 1] - d[j]) / hm;
        }
    }
    return d[0];
}

double Interpolator::m() const
{
    const double s01 = (Y(1) - Y(0)) / (X(1) - X(0));
    const double s12 = (Y(2) - Y(1)) / (X(2) - X(1));
    return s12 - s01;
}

// Linear coefficient of the derivative times X(2) - X(0), a factor that GetDerivativeAitkenOrd2
// divides out again.
double Interpolator::H() const
{
    const double s01 = (Y(1) - Y(0)) / (X(1) - X(0));
    const double s12 = (Y(2) - Y(1)) / (X(2) - X(1));
    const double w = X(2) - X(0);
    const double c = (s12 - s01) / w;
    return w * (s01 - c * (X(0) + X(1)));
}

namespace {

// The slope over the first step and the second-order coefficient, each 1e307
// on a degenerate step.
struct Quadric {
    double s01;
    double c;
};

} // namespace

static Quadric QuadricOf(const Interpolator& p)
{
    Quadric q;
    const double h01 = p.X(1) - p.X(0);
    q.s01 = h01 <= kTol ? kUnset : (p.m_y[1] - p.m_y[0]) / h01;
    const double h02 = p.X(2) - p.X(0);
    q.c = h02 <= kTol ? kUnset : (p.Delta(1, 1) - p.Delta(1, 0)) / h02;
    return q;
}

double Interpolator::GetQuadric(double x) const
{
    const Quadric q = QuadricOf(*this);
    return Y(0) + q.s01 * (x - X(0)) + (x - X(1)) * (x - X(0)) * q.c;
}

double Interpolator::GetDerivativeAitkenOrd2(double x) const
{
    return (2 * m() * x + H()) / (X(2) - X(0));
}

bool Interpolator::GetExtremumParam(double& t) const
{
    const Quadric q = QuadricOf(*this);
    if (std::fabs(q.c) < kTol) {
        t = X(0);
        return false;
    }
    // Solves s01 + c * (2t - X(0) - X(1)) = 0. Points (0, 0), (1, 3), (2, 4) give s01 = 3 and c =
    // -1, so t = 2.
    t = (X(0) + X(1) - q.s01 / q.c) / 2;
    return true;
}

bool Interpolator::GetExtremumParamAitken(double& t) const
{
    const double mm = m();
    // Here t stays untouched on failure, whereas GetExtremumParam sets it to X(0).
    if (std::fabs(mm) < kTol)
        return false;
    t = -0.5 * H() / mm;
    return true;
}

// Neville's scheme with the indices 0..n as nodes, so u is measured in index units even when the
// points are not uniform.
double Interpolator::aitken(double u, int n) const
{
    if (n > kMaxPoints - 1)
        n = kMaxPoints - 1;
    double p[kMaxPoints];
    p[0] = Y(0);
    for (int j = 1; j <= n; ++j)
        p[j] = Y(j);
    if (n < 1)
        return p[0];
    for (int k = 1; k <= n; ++k) {
        for (int i = 0; i <= n - k; ++i) {
            const double w = (u - i) / k;
            p[i] = (1 - w) * p[i] + w * p[i + 1];
        }
    }
    return p[0];
}

// Each value is twice the slope of its step minus the previous value: with unit steps and Y(1..3)
// = 1, 3, 4, Z(1) is 4 and Z(2) is 2 - 4 = -2.
double Interpolator::Z(int i) const
{
    // The recurrence, unrolled from Z(0) = 0 upwards.
    double z = 0;
    for (int j = 1; j <= i; ++j) {
        const double h = X(j + 1) - X(j);
        z = h > kTol ? 2 * (Y(j + 1) - Y(j)) / h - z : kUnset;
    }
    return z;
}

} // namespace YM
