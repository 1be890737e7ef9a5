#pragma once
// A one-dimensional Newton solver and an interpolator over up to thirty
// sample points. The tolerance T is the library's 1e-10.
#include <ymbase/platform/export.h>

namespace YM {

class RangeR1;

// A real function of one real variable, as the solver takes it.
typedef double (*FunctionR1)(double);

// Newton iteration for a root of f from x0, at most 1000 steps; returns x' as
// soon as a step moves by less than 1e-6. The two unnamed doubles are not used.
// Throws a const char* (the message itself, not an object): "Different signs f
// and the second derivative" when d2f(x)*f(x) < 0, " Nearly zero derivative"
// when df(x) < 0.0001 (any negative derivative too), "No convergence" after 1000
// steps. The functions must not be null.
YM_API double SolveNl(FunctionR1 f, FunctionR1 df, FunctionR1 d2f, double, double, double x0);

// Samples (X(i), Y(i)), i = 0 ... 29, filled by the caller. X(i) is i itself
// when m_bUniform is set, else m_x[i]. Degenerate parameter steps (<= T) give
// 1e307 or false. Indexes outside 0 ... 29 read as 1e307 and aitken() takes at
// most 29 as its degree.
class YM_API Interpolator {
public:
    static constexpr int kMaxPoints = 30;

    bool m_bUniform = true;
    double m_x[kMaxPoints] = {};
    double m_y[kMaxPoints] = {};
    int m_n = 2; // given to the constructor, read by no operation

    // Uniform, m_n = 2, all samples 0.
    Interpolator() = default;
    Interpolator(int n, bool uniform) : m_bUniform(uniform), m_n(n) {}
    Interpolator(const Interpolator&) = default;
    Interpolator& operator=(const Interpolator&) = default;

    // The parameter of point i.
    double X(int i) const;
    // Y(i + 1) - Y(i).
    double d(int i) const;
    // X(i + k) - X(i).
    double Del(int k, int i) const;
    // Divided difference of order k >= 1 from point i; 1e307 when X(i + k) -
    // X(i) <= T (at any level) or when it reaches beyond the thirty points.
    double Delta(int k, int i) const;
    // s12 - s01: the change of slope over the first three points (not divided).
    double m() const;
    // (X(2) - X(0)) times the coefficient of x in the quadratic through the first three points.
    double H() const;
    // Value at x of the quadratic through the first three points (coefficients
    // 1e307 on a degenerate step).
    double GetQuadric(double x) const;
    // Derivative of that quadratic at x: (2 m() x + H()) / (X(2) - X(0)).
    double GetDerivativeAitkenOrd2(double x) const;
    // Stationary point t of the quadratic; false (t = X(0)) when its leading
    // coefficient is below T in magnitude.
    bool GetExtremumParam(double& t) const;
    // t = -0.5 H()/m(); false (t untouched) when |m()| < T.
    bool GetExtremumParamAitken(double& t) const;
    // The quadratic's extremum value when its stationary point lies inside r by
    // RangeR1::InOpen(t, T); false (value untouched) otherwise or on a degenerate step.
    bool GetInternalMinMax(const RangeR1& r, double& value) const;
    // Aitken-Neville value at u of the polynomial of degree n through (j, Y(j)),
    // j = 0 ... n; Y(0) when n < 1. n above 29 is taken as 29.
    double aitken(double u, int n) const;

private:
    double Y(int i) const;
    // Z(i) = 2 (Y(i + 1) - Y(i)) / h - Z(i - 1), 0 for i < 1, 1e307 on a step h <= T.
    double Z(int i) const;
};

} // namespace YM
