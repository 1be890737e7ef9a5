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
    // Inserts this angle into a list kept in counter-clockwise cyclic order
    // (see the .cpp for the tie rules); false, list unchanged, when no place
    // accepts it, which happens only for a list that is not in cyclic order.
    bool InsertSorted(std::list<S1>& list) const;
    // Whether the angle lies in [-(pi + 1e-10), pi + 1e-10].
    bool IsValid() const;

    // x normalised into (-pi, pi] (two passes of the normalisation).
    static double Factorize(double x);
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
    static bool Equal(double a, double b, bool inDegrees);
    // x += d with at most one wrap into (-pi + 1e-10, pi + 1e-10]; returns x.
    static double Increment(double& x, double d);
    // -pi + 1e-10 < x < pi + 1e-10.
    static bool InRange(double x);
    // Whether x lies on the closed arc from s to e, walked counter-clockwise
    // when ccw, else clockwise; ends admit 1e-10; any argument outside
    // [-pi + 1e-10, pi + 1e-10] (-pi itself included) gives false.
    static bool InRange(double x, double s, double e, bool ccw);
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
        if (q < 2147483648.0 && q > -2147483648.0) {
            const int n = static_cast<int>(q);
            const double r = (q - n) * kPi;
            if ((n & 1) == 0)
                return (r + kPi < kTol && r + kPi > -kTol) ? kPi : r;
            if (r < kTol && r > -kTol)
                return kPi;
            return r > 0 ? r - kPi : r + kPi;
        }
        return NormaliseHuge(x);
    }

private:
    static double NormaliseHuge(double x);

    double m_angle = 0.0;
};

} // namespace YM
