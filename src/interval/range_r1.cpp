/*
 * Implements an interval of doubles with limits a and b, compared with the tolerance T. Methods
 * work directly on the two limits, and many setters store them unchecked, so an inverted pair can
 * occur and serves as the empty interval. Limits of size kUnset stand for infinity, and the
 * external flag makes the interval mean the outside of its limits. Mapping takes a ratio in one
 * interval and a point in another. The segment methods divide the interval into n equal parts:
 * GetSegm finds the index of a value and KnotRatio turns an index back into a position.
 */
#include <ymbase/interval/range_r1.h>

#include <ymbase/frame/double_qn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace YM {
namespace {

constexpr double T = kTol;

bool Within(double x, double y, double tol) { return std::fabs(x - y) < tol; }

// Parameter of knot i of n segments; the index wraps at n + 1 (remainder
// with the sign of i). Requires n > 0.
double KnotRatio(int64_t i, int64_t n) { return static_cast<double>(i % (n + 1)) / static_cast<double>(n); }

} // namespace

RangeR1::EClass RangeR1::GetClass() const { return eClassR1; }

// ---- construction, assignment, state ----------------------------------

bool RangeR1::SetEx(double a_, double b_)
{
    // The new limits are stored even for a tiny change; the result tells whether either moved by
    // more than T.
    const bool moved = std::fabs(a - a_) > T || std::fabs(b - b_) > T;
    a = a_;
    b = b_;
    return moved;
}

void RangeR1::SetUnordered(double x, double y)
{
    if (y >= x) {
        a = x;
        b = y;
    } else {
        a = y;
        b = x;
    }
}

void RangeR1::Swap() { std::swap(a, b); }

bool RangeR1::MakeValid()
{
    if (b < a) {
        std::swap(a, b);
        return true;
    }
    return false;
}

void RangeR1::MakeValid(double v)
{
    // Builds a range that holds both 0 and v with half of v to spare: 4 gives [0, 6], -4 gives
    // [-6, 0], and a value near zero gives [-10, 10].
    if (std::fabs(v) < T)
        Set(-10, 10);
    else if (v < 0)
        Set(1.5 * v, 0);
    else
        Set(0, 1.5 * v);
}

void RangeR1::Invalidate()
{
    SetEmpty();
    external = false;
}

void RangeR1::Reset()
{
    // The inverted pair reads as empty, since b - a is -1.
    a = 0;
    b = -1;
    external = false;
}

void RangeR1::SetFull(bool line)
{
    if (!line) {
        // Without line the interval is taken as an angle, and full means one whole turn ending at
        // kPi.
        SetFullAngle();
    } else if (external) {
        // A full external interval has both limits at +kUnset; IsFull tests for this same
        // encoding.
        a = kUnset;
        b = kUnset;
    } else {
        a = -kUnset;
        b = kUnset;
    }
}

void RangeR1::SetFullAngle() { Set(kFullAngleStart, kPi); }

void RangeR1::SetExternal(bool e)
{
    // IsFull depends on the flag, so it is asked before the flag changes; a full interval is then
    // encoded anew for its new kind.
    const bool wasFull = IsFull();
    external = e;
    if (wasFull)
        SetFull(true);
}

// ---- state predicates --------------------------------------------------

bool RangeR1::IsEmptyInterval() const
{
    // For a finite lower limit, a length below T counts as empty, so a single point does too. With
    // an infinite a the length says nothing, and the side on which the limits lie decides.
    if (std::fabs(a) <= kInfinity)
        return b - a < T;
    if (a > kInfinity)
        return true;
    return b < -kInfinity;
}

bool RangeR1::IsFull() const
{
    if (external)
        return a > kUnlimited && b > kUnlimited;
    return a < -kUnlimited && b > kUnlimited;
}

bool RangeR1::IsUnlimited() const { return b - a > kUnlimitedLength; }

bool RangeR1::IsUnlimited(bool lower) const { return lower ? a < -kUnlimited : b > kUnlimited; }

bool RangeR1::IsValid() const
{
    // Two limits at the same infinity enclose nothing. Otherwise b may fall short of a by up to T.
    if ((a < -kUnlimited && b < -kUnlimited) || (a > kUnlimited && b > kUnlimited))
        return false;
    return a - T <= b;
}

bool RangeR1::IsSingleton(double x, double tol) const
{
    return std::fabs(a - x) <= tol && std::fabs(b - x) <= tol;
}

bool RangeR1::Is(double x, double y, double tol) const
{
    // Passing -kUnset or kUnset asks for an unbounded side, which matches any limit beyond
    // kInfinity instead of one within tol.
    const bool lowOk = zEqual(x, -kUnset) ? a < -kInfinity : std::fabs(a - x) <= tol;
    if (!lowOk)
        return false;
    return zEqual(y, kUnset) ? b > kInfinity : std::fabs(b - y) <= tol;
}

bool RangeR1::IsSame(const RangeR1& r, double tol) const
{
    return std::fabs(a - r.a) <= tol && std::fabs(b - r.b) <= tol;
}

bool RangeR1::operator==(const RangeR1& r) const { return IsSame(r, T); }

// ---- membership of a value ---------------------------------------------

bool RangeR1::InNoToler(double x, double p, double q)
{
    return std::min(p, q) <= x && x <= std::max(p, q);
}

bool RangeR1::IsIn(double x, double p, double q) { return In(x, p, q, T); }

bool RangeR1::IsIn(double x, double p, double q, bool closedLow, bool closedHigh)
{
    const double lo = std::min(p, q);
    const double hi = std::max(p, q);
    // A closed limit is widened by T and an open one is pulled in by T.
    const bool lowOk = closedLow ? x >= lo - T : x >= lo + T;
    const bool highOk = closedHigh ? x <= hi + T : x <= hi - T;
    return lowOk && highOk;
}

bool RangeR1::InOpen(double x, double tol) const
{
    return In(x, a, b, tol) && std::fabs(x - a) >= tol && std::fabs(x - b) >= tol;
}

bool RangeR1::IsInSemiOpen(double x) const
{
    // Both bounds are shifted down by T, so the start belongs to the interval and the end does
    // not: 1 lies in [1, 2] but not in [0, 1].
    return std::min(a, b) - T <= x && x <= std::max(a, b) - T;
}

bool RangeR1::IsEnd(double x) const { return Within(x, a, T) || Within(x, b, T); }

RangeR1::ELocn RangeR1::GetPointLocation(double x, double tol) const
{
    // The tests run from left to right, so in an interval shorter than tol the start wins over the
    // end.
    if (x < a - tol)
        return eLocnBefore;
    if (x < a + tol)
        return eLocnAtStart;
    if (x < b - tol)
        return eLocnIn;
    if (x < b + tol)
        return eLocnAtEnd;
    return eLocnAfter;
}

ETri RangeR1::IsNearLimit(double x, double d) const
{
    // eFalse names the lower limit and eTrue the upper. Values beyond a limit count as near it,
    // and the lower limit is tested first.
    if (x - a <= d)
        return eFalse;
    if (b - x <= d)
        return eTrue;
    return eUnknown;
}

bool RangeR1::IsApproaching(double x, double v) const
{
    if (std::fabs(v) < T)
        return false;
    // The target is the centre: x must move towards it, and within T of it either direction of v
    // counts.
    const double c = (a + b) / 2;
    return (x > c - T && v < 0) || (x < c + T && v > 0);
}

double RangeR1::GetBestMatch(double x) const
{
    if (In(x, T))
        return x;
    // At equal distance the upper limit is chosen.
    return std::fabs(x - b) > std::fabs(x - a) ? a : b;
}

double RangeR1::ToRange(double x) const { return ToRange(a, b, x); }

double RangeR1::ToRange(double p, double q, double x)
{
    // No tolerance is applied, so a value outside by less than T is still moved to the nearer
    // limit; p and q may come in either order.
    if (InNoToler(x, p, q))
        return x;
    return std::fabs(x - q) > std::fabs(x - p) ? p : q;
}

// ---- relations between two intervals -----------------------------------

bool RangeR1::operator>=(const RangeR1& r) const
{
    if (external == r.external)
        return In(r.a, T) && In(r.b, T);
    // An ordinary interval can hold the unbounded outside of another only if it is full.
    if (!external)
        return IsFull();
    if (a > b + T)
        return r.a > r.b + T;
    // This interval is the outside of its limits, so r must lie wholly below a or wholly above b.
    // With limits 2 and 5, [6, 9] is contained but [4, 9] is not.
    if (r.a < a + T && r.b < a + T)
        return true;
    if (r.a > b - T && r.b > b - T)
        return true;
    return false;
}

bool RangeR1::IsEmptyIntersection(const RangeR1& r, bool open) const
{
    // In the closed test, limits that touch within T still intersect; the open test needs a real
    // overlap. [0, 1] and [1, 2] meet in the first and not in the second.
    if (!open)
        return IsEmpty() || r.a > b + T || a - T > r.b || r.IsEmpty();
    if (IsEmptyInterval() || r.a > b - T || a + T > r.b)
        return true;
    return r.IsEmptyInterval();
}

bool RangeR1::IsIntersection(const RangeR1& r, bool open) const
{
    if (!open)
        return !IsEmptyIntersection(r, false);
    RangeR1 c(*this);
    c.Intersect(r);
    return !c.IsEmptyInterval();
}

ETri RangeR1::IsAfter(const RangeR1& r) const
{
    // When one interval contains the other, no order is defined.
    if (r >= *this || *this >= r)
        return eUnknown;
    return b > r.b ? eTrue : eFalse;
}

ETri RangeR1::IsAfterClosed(const RangeR1& r) const
{
    RangeR1 c(*this);
    c.Intersect(r);
    // An inverted common part means a gap, so the upper limits decide the order.
    if (c.a > c.b + T)
        return b > r.b ? eTrue : eFalse;
    // A common part of at least T counts as after; what remains below is contact within T, where
    // single points may leave the order unknown.
    if (std::fabs(c.b - c.a) >= T)
        return eTrue;
    if (r.b >= b && r.IsSingleton())
        return eUnknown;
    if (b >= r.b && IsSingleton())
        return r.IsSingleton() ? eUnknown : eTrue;
    return b > r.b ? eTrue : eFalse;
}

unsigned char RangeR1::FindLimit(double x, double tol) const
{
    // If both limits match, the lower one is reported; 2 means neither.
    if (Within(a, x, tol))
        return 0;
    if (Within(b, x, tol))
        return 1;
    return 2;
}

unsigned char RangeR1::FindSameLimit(const RangeR1& r) const
{
    if (Within(a, r.a, T))
        return 0;
    if (Within(b, r.b, T))
        return 1;
    // Here 3 means no match, unlike the 2 of FindLimit.
    return 3;
}

// ---- limits, lengths, distances ------------------------------------------

void RangeR1::SetLimit(unsigned char i, double v)
{
    if (i == 0)
        a = v;
    else
        b = v;
}

double RangeR1::GetSize() const
{
    const double l = b - a;
    return l < 0 ? 0 : l;
}

bool RangeR1::SetCenter(double c)
{
    // A centre already within T is left alone, and the result tells whether the interval moved.
    if (Within((a + b) / 2, c, T))
        return false;
    const double h = (b - a) / 2;
    a = c - h;
    b = c + h;
    return true;
}

void RangeR1::SetLength(double l) { b = a + l; }

void RangeR1::SetLengthKeepLimit(double l, unsigned char i)
{
    // i names the limit that stays in place; the other one moves.
    if (i != 0)
        a = b - l;
    else
        b = a + l;
}

void RangeR1::SetLengthKeepCenter(double l)
{
    // Halving before adding keeps the sum of two very large limits finite.
    const double c = 0.5 * b + 0.5 * a;
    Set(c - l / 2, c + l / 2);
}

void RangeR1::Spread(double w)
{
    // w is the new total length about the old centre, not an increase.
    const double c = (a + b) / 2;
    a = c - w / 2;
    b = c + w / 2;
}

void RangeR1::SetLimitKeepLength(unsigned char i, double v)
{
    // The length is read first because the limit being set would change it; the other limit
    // follows.
    const double l = b - a;
    if (i != 0)
        Set(v - l, v);
    else
        Set(v, v + l);
}

void RangeR1::SetMinKeepLength(double v) { Set(v, (b - a) + v); }

void RangeR1::SetMaxKeepLength(double v) { Set(v - (b - a), v); }

double RangeR1::GetNearestEnd(double x) const { return std::min(std::fabs(x - a), std::fabs(x - b)); }

double RangeR1::GetDist(double x, double* nearest) const
{
    // An empty interval leaves *nearest untouched.
    if (IsEmpty())
        return kUnset;
    if (IsFull()) {
        if (nearest)
            *nearest = x;
        return 0;
    }
    const double c = 0.5 * a + 0.5 * b;
    // The distance is signed, negative inside. For [0, 10], x = 12 gives 2 and x = 7 gives -3,
    // with *nearest 10 and 7.
    if (x > c) {
        if (nearest)
            *nearest = x < b + T ? x : b;
        return x - b;
    }
    if (nearest)
        *nearest = x > a - T ? x : a;
    return a - x;
}

double RangeR1::GetMaxDist(double x, double* farthest) const
{
    if (IsEmpty())
        return kUnset;
    // A full interval returns 0 and leaves *farthest untouched.
    if (IsFull())
        return 0;
    const double c = 0.5 * a + 0.5 * b;
    if (x > c) {
        if (farthest)
            *farthest = a;
        return x - a;
    }
    if (farthest)
        *farthest = b;
    return b - x;
}

double RangeR1::GetDist(const RangeR1& r, bool inner) const
{
    if (IsEmpty() || r.a > b + T || a - T > r.b || r.IsEmpty())
        return a > r.b ? a - r.b : r.a - b;
    // With inner set, a nested r yields its smaller margin: [2, 7] in [0, 10] has margins 2 and 3,
    // so the result is 2. Other overlaps give 0.
    if (inner && r.IsInsideOf(*this))
        return std::min(r.GetDist(a), r.GetDist(b));
    return 0;
}

double RangeR1::GetMaxDist(const RangeR1& r) const
{
    // This is the largest distance between a point of one and a point of the other. For [4, 5]
    // inside [0, 10] it is max(10 - 4, 5 - 0) = 6; otherwise it is the span of both.
    if (IsInsideOf(r))
        return std::max(r.b - a, b - r.a);
    return std::max(b, r.b) - std::min(a, r.a);
}

// Guards every denominator: x - r.a and r.b - x must both exceed T.
double RangeR1::GetScale(const RangeR1& r, double x) const
{
    if (x - a <= T || x - r.a <= T || b - x <= T || r.b - x <= T)
        return kUnset;
    // The result is the largest factor by which r can be scaled about x and still fit in this
    // interval. For [0, 10], r = [3, 6] and x = 5, the sides allow 2.5 and 5, so it is 2.5.
    return std::min((x - a) / (x - r.a), (b - x) / (r.b - x));
}

// ---- set operations --------------------------------------------------------

bool RangeR1::Unite(const RangeR1& r)
{
    bool changed = false;
    if (r.a < a) {
        a = r.a;
        changed = true;
    }
    if (r.b > b) {
        b = r.b;
        changed = true;
    }
    return changed;
}

RangeR1& RangeR1::operator+=(const RangeR1& r)
{
    // An empty interval takes over r. Unite has no such test and merges limits as they are: [0,
    // -1] with [5, 6] becomes [0, 6].
    if (IsEmpty()) {
        operator=(r);
    } else {
        a = std::min(a, r.a);
        b = std::max(b, r.b);
    }
    return *this;
}

void RangeR1::Include(double x)
{
    // The two tests are independent, so an inverted interval can close on x: [5, -5] becomes [1,
    // 1] for x = 1.
    if (x < a)
        a = x;
    if (x > b)
        b = x;
}

bool RangeR1::MoveAwayFrom(const RangeR1& r)
{
    RangeR1 c(*this);
    if (!c.Intersect(r))
        return false;
    const double d = c.b - c.a;
    // The shift equals the overlap and points away from the centre of r. [0, 5] against [3, 8]
    // overlaps by 2 and moves to [-2, 3]; with equal centres the move is upwards.
    const double shift = (r.a + r.b) / 2 > (a + b) / 2 ? -d : d;
    a += shift;
    b += shift;
    return true;
}

void RangeR1::AddMargin(const RangeR1& r, double m)
{
    // The limits move outwards only, so a margin already larger than m is kept.
    if (r.a - a < m - T)
        a = r.a - m;
    if (b - r.b < m - T)
        b = r.b + m;
}

void RangeR1::AdjustCentral(const RangeR1& r)
{
    const double c = GetCenter();
    // The centre stays and the half length reaches the farther limit of r, which may shrink the
    // interval: [0, 10] with r = [4, 8] becomes [2, 8].
    const double h = std::max(std::fabs(r.a - c), std::fabs(r.b - c));
    a = c - h;
    b = c + h;
}

void RangeR1::Center(const RangeR1& r)
{
    // d is the gap left on each side when this length sits centred in r: [0, 4] in [10, 20] gives
    // d = 3 and [13, 17]. If r is not longer, nothing changes.
    const double d = ((r.b - r.a) - (b - a)) / 2;
    if (d < T)
        return;
    Set(r.a + d, r.b - d);
}

void RangeR1::Combine(const RangeR1& p, const RangeR1& q, double t)
{
    // t is not clamped, so values outside 0..1 extrapolate. Each limit depends only on the
    // matching limits, so p or q may be this interval.
    a = (1 - t) * p.a + t * q.a;
    b = (1 - t) * p.b + t * q.b;
}

// ---- transformations ---------------------------------------------------------

void RangeR1::Translate(double d)
{
    a += d;
    b += d;
}

void RangeR1::Expand(double d)
{
    a -= d;
    b += d;
}

void RangeR1::Inflate(double f)
{
    const double c = 0.5 * a + 0.5 * b;
    // f is the relative growth, so 0 keeps the length: [0, 10] with 0.5 becomes [-2.5, 12.5]. In
    // Scale, f is the factor itself and 1 keeps the length.
    const double h = (b - a) * (f + 1) / 2;
    Set(c - h, c + h);
}

void RangeR1::Scale(double f)
{
    const double c = 0.5 * a + 0.5 * b;
    const double h = (b - a) * f / 2;
    Set(c - h, c + h);
}

void RangeR1::Inflate(double f, double c)
{
    // c stays fixed, and f is a plain factor as in Scale.
    a = c - (c - a) * f;
    b = c + (b - c) * f;
}

void RangeR1::Inflate2(double f, double t) { Inflate(f, (1 - t) * a + t * b); }

RangeR1& RangeR1::operator*=(double f)
{
    a *= f;
    b *= f;
    // A negative factor reverses the limits: [1, 2] times -3 gives -3 and -6, which are exchanged.
    if (f < 0 && a - T > b)
        std::swap(a, b);
    return *this;
}

bool RangeR1::MakeSymmetric()
{
    const double m = std::max(std::fabs(a), std::fabs(b));
    // The change is measured before Set overwrites the limits; [-2, 5] becomes [-5, 5].
    const bool changed = std::fabs(a + m) > T || std::fabs(b - m) > T;
    Set(-m, m);
    return changed;
}

// A limit at zero maps to an infinite image: the lower limit to 1e307 when
// b < 0, else -1e307; the upper limit to 1e307 when a < 0, else -1e307.
bool RangeR1::Invert()
{
    if ((a < -kUnlimited && b < -kUnlimited) || (a > kUnlimited && b > kUnlimited) || a - T > b || a > b + T)
        return false;
    const bool aZero = std::fabs(a) < T;
    const bool bZero = std::fabs(b) < T;
    if (aZero && bZero) {
        a = kUnset;
        b = kUnset;
        return true;
    }
    // The reciprocal of an infinite limit is taken as exactly 0.
    auto image = [](double v) { return std::fabs(v) > kInfinity ? 0.0 : 1 / v; };
    const double ia = aZero ? (b < 0 ? kUnset : -kUnset) : image(a);
    const double ib = bZero ? (a < 0 ? kUnset : -kUnset) : image(b);
    // Reciprocals of limits with the same sign come out in reverse order: [2, 4] gives 0.5 and
    // 0.25, stored as [0.25, 0.5].
    if (ia < ib) {
        a = ia;
        b = ib;
    } else {
        a = ib;
        b = ia;
    }
    return true;
}

void RangeR1::Snap(double& x, double tol) const
{
    // If x is within tol of both limits, it goes to the lower one.
    if (Within(x, a, tol))
        x = a;
    else if (Within(x, b, tol))
        x = b;
}

void RangeR1::Snap(RangeR1& r, double tol) const
{
    Snap(r.a, tol);
    Snap(r.b, tol);
}

void RangeR1::Align(double step, double origin)
{
    if (step <= T)
        return;
    double o = origin;
    // The origin is first moved down by whole steps to a or below. For a = 7.5, step 2 and origin
    // 10, two steps give 6, and a then becomes 6. The upper limit stays, so the interval can only
    // grow.
    if (o > a)
        o -= DoubleQN::Ceil(o - a, step) * step;
    a = zTruncSaturate<int32_t>(std::floor((a - o) / step)) * step + o;
}

void RangeR1::ToDegrees()
{
    a *= kToDegrees;
    b *= kToDegrees;
}

void RangeR1::ToRadians()
{
    a *= kToRadians;
    b *= kToRadians;
}

// ---- parameters, ratios, mapping -------------------------------------------

double RangeR1::GetPoint(int i, int n) const
{
    // Without segments the start is returned, which also keeps KnotRatio's requirement that n is
    // positive.
    if (n <= 0)
        return a;
    return GetPoint(KnotRatio(i, n));
}

double RangeR1::GetRatio(double x) const { return GetRatio(x, a, b); }

double RangeR1::GetRatio(double x, double p, double q)
{
    // An interval shorter than T, or inverted, gives 0 instead of a huge quotient. The ratio is
    // not clamped to 0..1.
    if (q - p < T)
        return 0;
    return (x - p) / (q - p);
}

double RangeR1::GetNormalised(double x) const { return RatioToNormalised(GetRatio(x)); }

bool RangeR1::ToUnitRange(double& x) const
{
    if (b - a >= T) {
        x = (x - a) / (b - a);
        return true;
    }
    // A degenerate interval can map just its own point, to 0; for other values x is left as it
    // was.
    if (Within(x, a, T)) {
        x = 0;
        return true;
    }
    return false;
}

double RangeR1::GetDiff(double t1, double t2) const { return GetPoint(t1) - GetPoint(t2); }

double RangeR1::Map(double x, const RangeR1& from) const { return GetPoint(from.GetRatio(x)); }

void RangeR1::Map(RangeR1& r, const RangeR1& from) const { r.Set(Map(r.a, from), Map(r.b, from)); }

// ---- segments and sampling -----------------------------------------------------

int RangeR1::GetSegm(double x, int n, bool* onKnot) const
{
    // With n = 0 the function returns before *onKnot is written, so callers must initialise their
    // flag.
    if (n == 0)
        return 0;
    if (onKnot)
        *onKnot = false;
    // The end yields n, one past the last segment index, and callers wanting a segment must clamp
    // it.
    if (Within(x, b, T)) {
        if (onKnot)
            *onKnot = true;
        return n;
    }
    const double s = (b - a) / n;
    if (s < T) {
        if (onKnot)
            *onKnot = true;
        return 0;
    }
    // x is not limited to the interval, so the index may lie outside 0..n. For [0, 10] with n = 5,
    // x = 5 is in segment 2 off a knot, and x = 4 is in segment 2 on its knot.
    const int32_t k = zFactorN(x - a, s);
    if (onKnot)
        *onKnot = std::fabs(x - k * s - a) < T;
    return k;
}

void RangeR1::GetSegment(int i, int n, RangeR1& out) const
{
    if (n <= 0) {
        out.a = a;
        out.b = a;
        return;
    }
    // Both knots are read before out is written, so out may be this interval.
    const double lo = GetPoint(KnotRatio(i, n));
    // The sum is made in 64 bits so that the largest int does not overflow.
    const double hi = GetPoint(KnotRatio(static_cast<int64_t>(i) + 1, n));
    out.a = lo;
    out.b = hi;
}

double RangeR1::GetNext(double x, int n, bool* onKnot, int* next) const
{
    const int k = GetSegm(x, n, onKnot);
    // At x = b the index is n, so *next stays n, while the ratio for n + 1 wraps to 0 in the
    // returned point.
    if (next)
        *next = k < n ? k + 1 : k;
    if (n <= 0)
        return a;
    return GetPoint(KnotRatio(static_cast<int64_t>(k) + 1, n));
}

double RangeR1::GetUpper(double x, int n, bool* onKnot) const
{
    // The local flag is needed even if the caller passes no pointer, since a value on a knot is
    // its own upper knot.
    bool knot = false;
    const int k = GetSegm(x, n, &knot);
    if (onKnot && n != 0)
        *onKnot = knot;
    if (knot)
        return x;
    if (n <= 0)
        return a;
    return GetPoint(KnotRatio(static_cast<int64_t>(k) + 1, n));
}

int RangeR1::GetCoverSegmCount(double step) const { return zTruncSaturate<int32_t>(std::ceil((b - a) / step)); }

void RangeR1::Setup(double step, int& n)
{
    const double l = b - a;
    n = std::max<int32_t>(1, DoubleQN::Ceil(l, step));
    // The steps must exceed the length by at least T, so an exact fit gets one more: length 9 with
    // step 5 takes 2 segments, length 10 takes 3 and ends at a + 15. The limit test prevents
    // overflow of n.
    if (l + T > n * step && n < std::numeric_limits<int32_t>::max())
        ++n;
    b = a + n * step;
}

void RangeR1::Setup(double step, int& n, const double* origin)
{
    // Align must run first, because it moves a and so changes the length that Setup divides.
    if (origin)
        Align(step, *origin);
    Setup(step, n);
}

double RangeR1::GetArcSingilarSamplingPt(int i, int n, bool atStart) const
{
    // The cosine crowds samples at one end. With i running from 0 to n the point goes from a to b
    // in both modes; on [0, 1] with n = 2, the middle sample is about 0.29 with atStart and 0.71
    // without.
    const double k = atStart ? i : static_cast<double>(n) - i;
    const double c = std::cos(k * 0.5 * kPi / n);
    return atStart ? (1 - c) * b + c * a : (1 - c) * a + c * b;
}

// ---- text --------------------------------------------------------------------

std::string RangeR1::ToString() const
{
    std::string text(1, '[');
    text.append(DoubleQN::ToString2(a));
    text.push_back(',');
    text.append(DoubleQN::ToString2(b));
    text.push_back(']');
    return text;
}

} // namespace YM
