#pragma once
// S1: an angle on the unit circle, in radians, kept in (-pi, pi], and the
// static circle rules on plain doubles that the arc types are built on.
//
// pi is the library's 15-digit literal 3.14159265358979 and a full turn
// 6.28318530717958; the angular tolerance is 1e-10 ("within" is strictly
// less) and the seam tolerance 1e-9. A value within the tolerance above -pi
// is stored as +pi, so -pi itself is never stored.
// Bad input: a NaN or infinite angle normalises to NaN, which every
// membership, validity and equality test rejects; nothing loops on it.
#include <ymbase/frame/tolerance.h>
#include <ymbase/platform/export.h>

#include <cmath>
#include <list>

namespace YM {

class YM_API S1 {
public:
    // Constants of the circle rules (literals, not full-precision values).
    static constexpr double kPi = 3.14159265358979;
    static constexpr double kTwoPi = 6.28318530717958;
    static constexpr double kTol = 1e-10;
    static constexpr double kSeamTol = 1e-9;
    static constexpr double kPiPlusTol = 3.14159265368979;      // upper bound of every validity test
    static constexpr double kMinusPiPlusTol = -3.14159265348979; // lower bound of the static range tests
    static constexpr double kMinusPiMinusTol = -3.14159265368979; // lower bound of the member IsValid
    static constexpr double kDegToRad = 0.017453292519943278;
    static constexpr double kRadToDeg = 57.29577951308238;

    S1() = default;
    // Stores x normalised into (-pi, pi].
    S1(double x) : m_angle(Normalise(x)) {}
    S1(const S1&) = default;
    S1& operator=(const S1&) = default;
    virtual ~S1() = default;

    // Stores x normalised into (-pi, pi].
    S1& operator=(double x)
    {
        m_angle = Normalise(x);
        return *this;
    }

    double GetAngle() const { return m_angle; }

    // Equal(this, other, false): within 1e-10, or both on the seam within 1e-9.
    bool operator==(const S1& o) const { return Equal(m_angle, o.m_angle, false); }
    // Normalised sum and difference (this minus other); this angle is unchanged.
    S1 operator+(const S1& o) const { return S1(m_angle + o.m_angle); }
    S1 operator-(const S1& o) const { return S1(m_angle - o.m_angle); }
    // Adds or subtracts in place, normalises, and returns a copy of the result.
    S1 operator+=(const S1& o)
    {
        m_angle = Normalise(m_angle + o.m_angle);
        return *this;
    }
    S1 operator-=(const S1& o)
    {
        m_angle = Normalise(m_angle - o.m_angle);
        return *this;
    }

    // Normalises the stored angle in place.
    void Factor() { m_angle = Normalise(m_angle); }
    // Adds d and normalises; false and no change when |d| < 1e-10.
    bool Translate(double d);
    // The angle at fraction t along the shorter arc from this angle to end
    // (the counter-clockwise one for opposite angles); t outside [0, 1] extrapolates.
    S1 GetSegmentPoint(S1 end, double t) const;
    // Whether, walking counter-clockwise from this angle, b is reached no later
    // than c; an argument equal to this angle counts as a full turn away.
    bool IsCCWSequence(S1 b, S1 c) const;
    // Inserts this angle into a list kept in counter-clockwise cyclic order:
    // one between the tail and the head is appended at the tail, one equal to
    // an existing angle goes just before it. False, list unchanged, when no
    // place accepts it, which happens only for a list not in cyclic order.
    bool InsertSorted(std::list<S1>& list) const;
    // Whether the angle lies in [-(pi + 1e-10), pi + 1e-10].
    bool IsValid() const;

    // x normalised into (-pi, pi] (two passes of the normalisation).
    static double Factorize(double x) { return Normalise(Normalise(x)); }
    // x in degrees normalised into (-180, 180] degrees.
    static double FactorizeDeg(double x);
    // The opposite angle, x + pi, normalised.
    static double GetOpposite(double x);
    // The signed difference a - b, in (-pi, pi] up to the tolerance;
    // DiffSigned(0, pi) and DiffSigned(pi, 0) are both +pi.
    static double DiffSigned(double a, double b);
    // The angle travelled from b to a, counter-clockwise when ccw, else
    // clockwise, in [-1e-10, 2pi); angles within 1e-10 give about 0 both ways.
    static double diff(double a, double b, bool ccw);
    // The counter-clockwise angle from a to b, reduced by a half turn when it
    // is not below pi + 1e-10 (not symmetric).
    static double dist(double a, double b);
    // Within 1e-10 (in the units given), or both within 1e-9 of the seam +-pi.
    static bool Equal(double a, double b, bool inDegrees)
    {
        if (std::fabs(a - b) < kTol)
            return true;
        if (inDegrees) {
            a *= kDegToRad;
            b *= kDegToRad;
        }
        return std::fabs(std::fabs(a) - kPi) < kSeamTol && std::fabs(std::fabs(b) - kPi) < kSeamTol;
    }
    // x += d with at most one wrap into (-pi + 1e-10, pi + 1e-10]; returns x.
    static double Increment(double& x, double d);
    // -pi + 1e-10 < x < pi + 1e-10.
    static bool InRange(double x);
    // Whether x lies on the closed arc from s to e, walked counter-clockwise
    // when ccw, else clockwise; ends admit 1e-10; any argument outside
    // [-pi + 1e-10, pi + 1e-10] (-pi itself included) gives false.
    static bool InRange(double x, double s, double e, bool ccw)
    {
        const double lo = ccw ? s : e;
        const double hi = ccw ? e : s;
        // Far from both ends and from the seam, with valid ends, the rules
        // come down to the plain counter-clockwise walk from lo to hi; the
        // ends' tolerance, the seam and bad values take the full rules.
        constexpr double kFar = 1e-8;
        const bool validEnds = InBounds(lo) && InBounds(hi);
        if ((x > -kPi + kFar) & (x < kPi - kFar) & (std::fabs(x - lo) > kFar) & (std::fabs(x - hi) > kFar) &
            validEnds) {
            const double d = x - lo;
            const double len = hi - lo;
            return d + kTwoPi * static_cast<double>(d < 0) < len + kTwoPi * static_cast<double>(len < 0);
        }
        return InRangeExact(x, s, e, ccw);
    }
    // InRange by the full rules alone (no fast path): the reference of InRange.
    static bool InRangeExact(double x, double s, double e, bool ccw);
    // As InRange, and x not within 1e-10 of s or e (across the seam too).
    static bool InOpenRange(double x, double s, double e, bool ccw);
    // The angle at fraction t along the arc from a to b in the given
    // direction, normalised; a when |b - a| < 1e-10.
    static double GetSegmentPoint(double a, double b, double t, bool ccw);
    // x lies in [-pi + 1e-10, pi + 1e-10].
    static bool IsValid(double x);
    // IsValid(x), or x within 1e-10 of -pi.
    static bool IsValidExt(double x);
    // x *= 57.29577951308238.
    static void ToDegree(double& x) { x *= kRadToDeg; }
    // x *= 0.017453292519943278.
    static void ToRadian(double& x) { x *= kDegToRad; }
    static void ToRadian(double& x, double& y)
    {
        x *= kDegToRad;
        y *= kDegToRad;
    }

    // One pass of the normalisation into (-pi, pi]; NaN for NaN and infinities.
    static double Normalise(double x)
    {
        const double q = x / kPi;
        if (!(q < 2147483648.0 && q > -2147483648.0))
            return NormaliseHuge(x);
        const int n = static_cast<int>(q);
        const double r = (q - n) * kPi;
        // Written without branches on the data: the parity and the sign of r
        // are as good as random for the caller's angles.
        const double odd = static_cast<double>(n & 1);
        const double res = r - odd * std::copysign(kPi, r);
        const double probe = r + (1.0 - odd) * kPi;
        return std::fabs(probe) < kTol ? kPi : res;
    }

    // InRange(x, s, e, ccw) prepared once for the arc and applied to many x:
    // ArcTest(s, e, ccw)(x) == InRange(x, s, e, ccw). The shapes of the arc
    // are evaluated side by side and combined with bit operations, so which
    // shape applies is data, not a branch.
    class ArcTest {
    public:
        ArcTest(double s, double e, bool ccw)
            : m_lo(ccw ? s : e), m_hi(ccw ? e : s),
              m_valid(InBounds(s) && InBounds(e)),
              m_cross((m_lo > 0) & (m_hi < 0)),
              m_plain(!m_cross & (m_lo <= m_hi)),
              m_loAtPi(std::fabs(m_lo - kPi) < kTol),
              m_loSeam(std::fabs(std::fabs(m_lo) - kPi) < kSeamTol),
              m_hiSeam(std::fabs(std::fabs(m_hi) - kPi) < kSeamTol)
        {
        }
        bool operator()(double x) const
        {
            const bool fromLoToPi = Widened(x, m_lo, kPi);
            const bool fromMinusPiToHi = Widened(x, -kPi, m_hi);
            const bool rPlain = Widened(x, m_lo, m_hi);
            const bool onComplement = Widened(x, m_hi, m_lo);
            const bool rCross = fromLoToPi | fromMinusPiToHi;
            // lo > hi without the seam: the shared ends (seam equality
            // included), the arc starting on pi, or everything off the
            // complementary interval [hi, lo].
            const bool xSeam = std::fabs(std::fabs(x) - kPi) < kSeamTol;
            const bool atEnd = (std::fabs(x - m_lo) < kTol) | (std::fabs(x - m_hi) < kTol) |
                (xSeam & (m_loSeam | m_hiSeam));
            const bool rRest = atEnd | (m_loAtPi & fromMinusPiToHi) | (!m_loAtPi & !onComplement);
            const bool rest = !m_cross & !m_plain;
            const bool xValid = InBounds(x);
            return m_valid & xValid & ((m_cross & rCross) | (m_plain & rPlain) | (rest & rRest));
        }

    private:
        double m_lo, m_hi;
        bool m_valid, m_cross, m_plain, m_loAtPi, m_loSeam, m_hiSeam;
    };

private:
    static double NormaliseHuge(double x);
    // min(p, q) - 1e-10 <= x <= max(p, q) + 1e-10.
    static bool Widened(double x, double p, double q)
    {
        const double lo = p < q ? p : q;
        const double hi = p < q ? q : p;
        return (lo - kTol <= x) & (x <= hi + kTol);
    }
    // [-pi + 1e-10, pi + 1e-10]; false for NaN.
    static bool InBounds(double x) { return (kMinusPiPlusTol <= x) & (x <= kPiPlusTol); }

    double m_angle = 0.0;
};

} // namespace YM
