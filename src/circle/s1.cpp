#include <ymbase/circle/s1.h>

#include <cmath>
#include <iterator>
#include <limits>

namespace YM {

namespace {

constexpr double kTwoPi = S1::kTwoPi;
constexpr double kT = S1::kTol;

// x brought above y: x + 2pi when y > x + tol.
inline double UnwrapAbove(double x, double y) { return y > x + kT ? x + kTwoPi : x; }

} // namespace

double S1::NormaliseHuge(double x)
{
    if (!std::isfinite(x))
        return std::numeric_limits<double>::quiet_NaN();
    // Beyond 2^31 half turns: the same rule with the half-turn count kept in a double.
    const double q = x / kPi;
    const double ip = std::trunc(q);
    const double r = (q - ip) * kPi;
    if (std::fmod(ip, 2.0) == 0.0)
        return std::fabs(r + kPi) < kT ? kPi : r;
    if (std::fabs(r) < kT)
        return kPi;
    return r > 0 ? r - kPi : r + kPi;
}

bool S1::Translate(double d)
{
    if (std::fabs(d) < kT)
        return false;
    m_angle = Normalise(m_angle + d);
    return true;
}

S1 S1::GetSegmentPoint(S1 end, double t) const
{
    const S1 d = end - *this;
    return S1(m_angle + t * d.m_angle);
}

bool S1::IsCCWSequence(S1 b, S1 c) const
{
    const double shift = kPi - m_angle;
    if (std::fabs(shift) > kT) {
        b = S1(b.m_angle + shift);
        c = S1(c.m_angle + shift);
    }
    return c.m_angle > b.m_angle - kT;
}

// The consecutive pairs (p, c) are tried in the order (tail, head), (head,
// second), ...; the angle goes right after the first p from which, turned so
// that p sits on pi, c is reached no earlier than the angle. An angle between
// tail and head is therefore appended at the tail, and an angle equal to an
// existing one goes just before it.
bool S1::InsertSorted(std::list<S1>& list) const
{
    if (list.size() < 2) {
        list.push_back(*this);
        return true;
    }
    auto accepts = [this](const S1& p, const S1& c) { return p.IsCCWSequence(*this, c); };
    if (accepts(list.back(), list.front())) {
        list.push_back(*this);
        return true;
    }
    for (auto p = list.begin(); std::next(p) != list.end(); ++p) {
        auto c = std::next(p);
        if (accepts(*p, *c)) {
            list.insert(c, *this);
            return true;
        }
    }
    return false;
}

bool S1::IsValid() const { return kMinusPiMinusTol <= m_angle && m_angle <= kPiPlusTol; }

double S1::FactorizeDeg(double x)
{
    double r = x * kDegToRad;
    r = Factorize(r);
    return r * kRadToDeg;
}

double S1::GetOpposite(double x) { return Factorize(x + kPi); }

double S1::DiffSigned(double a, double b)
{
    const double d = UnwrapAbove(a, b) - b;
    return d > kPiPlusTol ? d - kTwoPi : d;
}

double S1::diff(double a, double b, bool ccw)
{
    const double d = UnwrapAbove(a, b) - b;
    if (ccw || std::fabs(d) < kT)
        return d;
    return kTwoPi - d;
}

double S1::dist(double a, double b)
{
    const double d = UnwrapAbove(b, a) - a;
    return d < kPiPlusTol ? d : d - kPi;
}

double S1::Increment(double& x, double d)
{
    double v = x + d;
    if (v > kPiPlusTol)
        v -= kTwoPi;
    else if (v < kMinusPiPlusTol)
        v += kTwoPi;
    x = v;
    return v;
}

bool S1::InRange(double x) { return kMinusPiPlusTol < x && x < kPiPlusTol; }

bool S1::InRangeExact(double x, double s, double e, bool ccw) { return ArcTest(s, e, ccw)(x); }

bool S1::InOpenRange(double x, double s, double e, bool ccw)
{
    if (!InRange(x, s, e, ccw))
        return false;
    if (std::fabs(UnwrapAbove(x, s) - s) < kT)
        return false;
    if (std::fabs(UnwrapAbove(x, e) - e) < kT)
        return false;
    return true;
}

double S1::GetSegmentPoint(double a, double b, double t, bool ccw)
{
    if (std::fabs(b - a) < kT)
        return a;
    const double s = ccw ? a : b;
    double e = ccw ? b : a;
    const double u = ccw ? t : 1.0 - t;
    if (s > e + kT)
        e += kTwoPi;
    return Factorize((1.0 - u) * s + u * e);
}

bool S1::IsValid(double x) { return kMinusPiPlusTol <= x && x <= kPiPlusTol; }

bool S1::IsValidExt(double x) { return IsValid(x) || std::fabs(x + kPi) < kT; }

} // namespace YM
