/*
 * Does interval arithmetic in three forms: on the real line or the circle, with ends that can be
 * open or closed, and on integers. A Range with real scalars hands its set operations to RangeR1.
 * An angular one combines its limits with a state of regular, empty or full, and keeps the limits
 * in degrees or radians as its flag says, converting to radians for the S1 calls. RangeEx reuses
 * the RangeR1 limits and settles its two closed flags around them. RangeInt borrows real
 * subtraction, and both of these return a second remaining piece through the argument.
 */
#include <ymbase/interval/range_variants.h>

#include <ymbase/frame/double_qn.h>

#include <cmath>

namespace YM {

namespace {

constexpr double kT = kTol;
constexpr double kFullEndTest = 3.14159265348979;    // pi - 1e-10
constexpr double kFullStartTest = -3.14159265258979; // -pi + 1e-9
constexpr double kFullFirstPoint = -3.14159265348979; // -pi + 1e-10

inline bool Within(double x, double y) { return std::fabs(x - y) < kT; }

} // namespace

// ---- Range -------------------------------------------------------------------

Range::~Range() = default;

RangeR1::EClass Range::GetClass() const { return eClassRange; }

void Range::Copy(const RangeR1& r)
{
    RangeR1::operator=(r);
    // The class tag is what makes the cast valid. A source of another class supplies limits only,
    // so this range keeps its own scalar type and unit.
    if (r.GetClass() == eClassRange) {
        const Range& o = static_cast<const Range&>(r);
        state = o.state;
        scalarType = o.scalarType;
        degrees = o.degrees;
    }
    if (scalarType == eScalarReal)
        return;
    if (S1::Equal(a, b, degrees)) {
        if (Within(r.a, PI()))
            SetFull();
    } else {
        state = RangeS1::eRegular;
    }
}

void Range::Set(double a_, double b_)
{
    if (scalarType == eScalarReal) {
        a = a_;
        b = b_;
        return;
    }
    double fa = a_;
    double fb = b_;
    if (degrees)
        S1::ToRadian(fa, fb);
    // Factorize and the full-circle test work in radians, so degree input is converted before them
    // and converted back only for storing.
    fa = S1::Factorize(fa);
    fb = S1::Factorize(fb);
    // The two margins differ: the end must lie above pi - 1e-10, while the start may be up to 1e-9
    // above -pi.
    if (fb > kFullEndTest && fa < kFullStartTest) {
        SetFull();
        return;
    }
    if (degrees) {
        S1::ToDegree(fa);
        S1::ToDegree(fb);
    }
    a = fa;
    b = fb;
    state = RangeS1::eRegular;
}

void Range::UpdateState()
{
    state = RangeS1::eRegular;
    if (scalarType == eScalarReal) {
        // Both comparisons are strict, so limits exactly at -kInfinity and kInfinity leave the
        // state regular. A start above the end by no more than kT is regular too.
        if (a < -kInfinity && b > kInfinity)
            state = RangeS1::eFull;
        else if (a > b + kT)
            state = RangeS1::eEmpty;
        return;
    }
    if (S1::Equal(a, MPI(), degrees) && S1::Equal(b, PI(), degrees))
        state = RangeS1::eFull;
    else if (a > b + kT)
        state = RangeS1::eEmpty;
}

void Range::SetEmpty()
{
    if (scalarType == eScalarReal) {
        RangeR1::SetEmpty();
        return;
    }
    // SetEmpty and SetFull give an angle the same limits, so state alone tells the two apart. Code
    // that changes one must keep the other in step.
    state = RangeS1::eEmpty;
    if (scalarType == eScalarAngle)
        a = b = PI();
}

void Range::SetFull()
{
    if (scalarType == eScalarReal) {
        RangeR1::SetFull(true);
        return;
    }
    state = RangeS1::eFull;
    if (scalarType == eScalarAngle)
        a = b = PI();
}

void Range::SetFull(bool)
{
    // The argument is ignored; the base class is told whether the scalar is real instead.
    RangeR1::SetFull(scalarType == eScalarReal);
    state = RangeS1::eFull;
}

bool Range::IsEmpty() const
{
    return scalarType == eScalarReal ? RangeR1::IsEmpty() : state == RangeS1::eEmpty;
}

bool Range::IsFull() const
{
    return scalarType == eScalarReal ? RangeR1::IsFull() : state == RangeS1::eFull;
}

bool Range::IsValid() const
{
    if (scalarType == eScalarReal)
        return RangeR1::IsValid();
    double ra = a, rb = b;
    if (degrees)
        S1::ToRadian(ra, rb);
    if (!S1::IsValid(ra) || !S1::IsValid(rb))
        return false;
    // Coinciding ends at pi are the form of a full or empty range, so a regular state there is
    // invalid. Coinciding ends elsewhere are accepted as a single angle.
    if (S1::Equal(ra, rb, false))
        return !(Within(ra, S1::kPi) && state == RangeS1::eRegular);
    return state == RangeS1::eRegular;
}

bool Range::In(double x) const
{
    if (scalarType == eScalarReal)
        return RangeR1::In(x, kT);
    // Full and empty are answered from state first, because the limits can be identical in both
    // cases.
    if (state == RangeS1::eFull)
        return true;
    if (state == RangeS1::eEmpty)
        return false;
    double ra = a, rb = b;
    if (degrees) {
        S1::ToRadian(ra, rb);
        S1::ToRadian(x);
    }
    return S1::InRange(x, ra, rb, !external);
}

bool Range::InOpen(double x) const
{
    if (scalarType == eScalarReal)
        return RangeR1::InOpen(x, kT);
    if (state == RangeS1::eFull)
        return true;
    if (state == RangeS1::eEmpty)
        return false;
    if (!In(x))
        return false;
    double ra = a, rb = b;
    if (degrees) {
        S1::ToRadian(ra, rb);
        S1::ToRadian(x);
    }
    // The distance to each end is measured in radians, so kT means the same for a range held in
    // degrees.
    return std::fabs(x - ra) >= kT && std::fabs(x - rb) >= kT;
}

bool Range::Include(double x)
{
    // Emptiness is read before any limit moves, since the first write would change the answer.
    // With limits [1e307, -1e307] and x = 5, the first branch sets both ends to 5 and the second
    // then finds nothing to do.
    const bool empty = IsEmpty();
    bool moved = false;
    if (a - kT > x) {
        a = x;
        if (empty)
            b = x;
        moved = true;
    }
    if (x > b + kT) {
        b = x;
        if (empty)
            a = x;
        moved = true;
    }
    return moved;
}

// The middle of the gap is taken in the direction the range walks, so an
// external range's gap is its counter-clockwise arc from a to b.
bool Range::operator>=(const Range& r) const
{
    if (scalarType == eScalarReal)
        return RangeR1::operator>=(r);
    if (state == RangeS1::eFull)
        return true;
    if (state == RangeS1::eEmpty)
        return r.IsEmpty();
    // Limits pass between the two ranges unconverted, so both must use the same unit.
    if (!In(r.a) || !In(r.b))
        return false;
    double ra = a, rb = b;
    if (degrees)
        S1::ToRadian(ra, rb);
    // Holding both ends is not enough on a circle. For [-1, 1] and an r running from 0.5 through
    // pi to -0.5, both ends are inside, yet r covers the middle of the gap at pi, so the answer is
    // false.
    double m = S1::GetSegmentPoint(rb, ra, 0.5, !external);
    if (degrees)
        S1::ToDegree(m);
    return !r.In(m);
}

bool Range::operator<=(const Range& r) const
{
    if (scalarType == eScalarReal)
        return RangeR1::operator<=(r);
    return r >= *this;
}

bool Range::operator<(const Range& r) const
{
    const bool inside = scalarType == eScalarReal ? RangeR1::operator<=(r) : r >= *this;
    // Containment becomes strict when at least one limit differs by more than kT.
    return inside && (std::fabs(a - r.a) > kT || std::fabs(b - r.b) > kT);
}

Range& Range::operator+=(const Range& r)
{
    if (scalarType == eScalarReal) {
        RangeR1::operator+=(r);
        return *this;
    }
    // Containment has to be ruled out before the limits are patched: [0, 3] += [1, 2] would
    // otherwise find r.a inside and shrink the end to 2.
    if (*this >= r)
        return *this;
    if (r >= *this) {
        RangeR1::operator=(r);
        return *this;
    }
    // For a partial overlap, the end of r that sticks out replaces this range's own. [0, 1] +=
    // [0.5, 2] moves the end and gives [0, 2]; [1, 2] += [0, 1.5] moves the start and gives the
    // same.
    if (In(r.a))
        b = r.b;
    else
        a = r.a;
    return *this;
}

double Range::GetPoint(double t) const
{
    if (scalarType == eScalarReal)
        return RangeR1::GetPoint(t);
    double p;
    if (state == RangeS1::eFull) {
        // A full circle is walked from -pi to pi whatever its limits are; its first point is
        // placed just past -pi.
        p = t < kT ? kFullFirstPoint : (1 - t) * -S1::kPi + t * S1::kPi;
    } else {
        double ra = a, rb = b;
        if (degrees)
            S1::ToRadian(ra, rb);
        if (std::fabs(rb - ra) < kT) {
            p = ra;
        } else {
            S1 s(ra);
            s.Translate(t * S1::diff(rb, ra, true));
            p = s.GetAngle();
        }
    }
    if (degrees)
        S1::ToDegree(p);
    return p;
}

double Range::GetRatio(double x)
{
    // Coinciding ends return 0 here, which keeps the division below from having a zero span.
    if (std::fabs(b - a) < kT)
        return 0.0;
    if (scalarType == eScalarReal)
        return RangeR1::GetRatio(x);
    const bool wasDegrees = degrees;
    if (wasDegrees) {
        // This switches the range itself to radians along with x, so the method cannot be const
        // and must restore degrees before returning.
        ToRad(x);
    }
    const double r = S1::diff(x, a, true) / S1::diff(b, a, true);
    if (wasDegrees)
        ToDegrees();
    return r;
}

// The result says whether a conversion took place; ToDeg relies on it to scale its value only when
// the limits were scaled.
bool Range::ToDegrees()
{
    if (degrees)
        return false;
    degrees = true;
    a *= S1::kRadToDeg;
    b *= S1::kRadToDeg;
    return true;
}

bool Range::ToRadians()
{
    if (!degrees)
        return false;
    degrees = false;
    a *= S1::kDegToRad;
    b *= S1::kDegToRad;
    return true;
}

void Range::ToDeg(double& x)
{
    if (ToDegrees())
        x *= S1::kRadToDeg;
}

// x must be in the range's current unit. If the range is already in radians, x is left alone and
// false is returned.
bool Range::ToRad(double& x)
{
    if (!ToRadians())
        return false;
    x *= S1::kDegToRad;
    return true;
}

// ---- RangeEx -----------------------------------------------------------------

RangeEx::~RangeEx() = default;

bool RangeEx::Copy(const RangeEx& r)
{
    bool changed = RangeR1::operator=(r);
    if (startClosed != r.startClosed || endClosed != r.endClosed)
        changed = true;
    startClosed = r.startClosed;
    endClosed = r.endClosed;
    return changed;
}

bool RangeEx::In(double x, double tol) const
{
    if (!RangeR1::In(x, tol))
        return false;
    // A point closer than tol to an open end is refused, even when it lies between the limits.
    if (!startClosed && std::fabs(x - a) < tol)
        return false;
    if (!endClosed && std::fabs(x - b) < tol)
        return false;
    return true;
}

bool RangeEx::IsEmpty() const
{
    // Coinciding ends form an empty range only if both are open, and a singleton only if both are
    // closed. With one of each, the range is neither.
    return RangeR1::IsEmpty() || (std::fabs(b - a) < kT && !startClosed && !endClosed);
}

bool RangeEx::IsSingleton() const { return std::fabs(b - a) < kT && startClosed && endClosed; }

bool RangeEx::IsInsideOf(const RangeR1& r) const
{
    if (IsEmpty())
        return true;
    return r.In(a, kT) && r.In(b, kT);
}

bool RangeEx::IsEmptyIntersection(const RangeEx& r) const
{
    if (RangeR1::IsEmptyIntersection(r, false))
        return true;
    // Ranges that touch share a point only if both facing ends are closed: [0, 1) and [1, 2] are
    // disjoint, [0, 1] and [1, 2] are not.
    if (Within(b, r.a) && (!endClosed || !r.startClosed))
        return true;
    if (Within(a, r.b) && (!startClosed || !r.endClosed))
        return true;
    return false;
}

bool RangeEx::Intersect(const RangeEx& r)
{
    RangeR1 c(*this);
    if (!c.Intersect(r))
        return false;
    // The flags are computed while a and b still hold the old limits, which In reads. [0, 2) with
    // [1, 3] gives limits 1 and 2; 2 is not in the first range, so the result is [1, 2).
    startClosed = In(c.a, kT) && r.In(c.a, kT);
    endClosed = In(c.b, kT) && r.In(c.b, kT);
    a = c.a;
    b = c.b;
    external = c.external;
    return !IsEmpty();
}

bool RangeEx::Unite(const RangeEx& r)
{
    const bool oldStart = startClosed, oldEnd = endClosed;
    // Settles one end's flag before the limits move. An end strictly inside r takes r's matching
    // flag, since r's limit will replace it: [1, 2) with (0, 3] becomes (0, 3]. An end outside r,
    // or on an open end of r, keeps its flag.
    auto settle = [&r](double e, bool rFlag, bool& flag) {
        if (!r.RangeR1::In(e, kT))
            return;
        if (!r.startClosed && Within(e, r.a))
            return;
        if (!r.endClosed && Within(e, r.b))
            return;
        flag = r.RangeR1::InOpen(e, kT) ? rFlag : true;
    };
    settle(a, r.startClosed, startClosed);
    settle(b, r.endClosed, endClosed);
    const bool moved = RangeR1::Unite(r);
    return moved || oldStart != startClosed || oldEnd != endClosed;
}

// Returns the number of pieces left; the first stays here and, for two, the second overwrites r.
// [0, 10] minus (3, 5] leaves [0, 3] here and (5, 10] in r.
int RangeEx::Subtract(RangeEx& r, bool* startChanged)
{
    if (startChanged)
        *startChanged = false;
    if (IsInsideOf(r)) {
        SetEmpty();
        return 0;
    }
    RangeEx c(*this);
    if (!c.Intersect(r))
        return 1;
    const bool left = c.a > a;
    const bool right = b > c.b;
    if (!left && startChanged)
        *startChanged = true;
    // A cut end is closed exactly where r was open. These are saved now because the two-piece case
    // overwrites r's flags.
    const bool leftEndClosed = !r.startClosed;
    const bool rightStartClosed = !r.endClosed;
    if (left && !right) {
        b = c.a;
        endClosed = leftEndClosed;
        return 1;
    }
    if (right && !left) {
        Set(c.b, b);
        startClosed = rightStartClosed;
        return 1;
    }
    if (left && right) {
        // r must be filled first, as it takes this range's old end and end flag, which the
        // following lines replace.
        r.Set(c.b, b);
        r.startClosed = rightStartClosed;
        r.endClosed = endClosed;
        b = c.a;
        endClosed = leftEndClosed;
        return 2;
    }
    endClosed = r.In(b, kT);
    return 0;
}

void RangeEx::Include(double x)
{
    if (In(x, kT))
        return;
    const bool wasEmpty = IsEmpty();
    // Decided before the base call can move a. A point on an open end also gets here: including 1
    // in (0, 1) leaves the limits alone and closes the end.
    const bool endSide = a + kT <= x;
    RangeR1::Include(x);
    if (wasEmpty) {
        startClosed = true;
        endClosed = true;
    } else if (endSide) {
        endClosed = true;
    } else {
        startClosed = true;
    }
}

// ---- RangeInt ----------------------------------------------------------------

void RangeInt::Copy(const RangeR1& r)
{
    lo = DoubleQN::Round(r.a);
    hi = DoubleQN::Round(r.b);
}

void RangeInt::CopyTo(RangeR1& r) const
{
    r.a = lo;
    r.b = hi;
}

void RangeInt::SetLimitKeepLength(unsigned char i, int32_t v)
{
    // The length must fit in int32_t. Moving the upper limit of [2, 5] to 10 gives [7, 10].
    const int32_t l = hi - lo;
    if (i != 0) {
        hi = v;
        lo = v - l;
    } else {
        lo = v;
        hi = v + l;
    }
}

bool RangeInt::Intersect(const RangeInt& r)
{
    // Limits are inclusive, so [1, 4] and [4, 9] still meet in [4, 4].
    if (r.lo > hi || r.hi < lo) {
        Reset();
        return false;
    }
    if (r.lo >= lo) {
        lo = r.lo;
        if (r.hi < hi)
            hi = r.hi;
    } else if (!(r.hi > hi)) {
        hi = r.hi;
    }
    return lo <= hi;
}

int RangeInt::Subtract(RangeInt& r)
{
    RangeR1 p(lo, hi);
    RangeR1 q(r.lo, r.hi);
    const int n = p.Subtract(q);
    // When nothing is left the real copy holds [1e307, -1e307], which is no
    // pair of integers: the piece takes this range's own empty form.
    if (p.a > p.b + kT)
        Reset();
    else
        Copy(p);
    // r is written only when there is a second piece; otherwise it keeps the subtracted range.
    if (n == 2)
        r.Copy(q);
    return n;
}

void RangeInt::Uncover(const RangeInt& cover, RangeInt& window) const
{
    RangeInt first(*this);
    RangeInt second(cover);
    const int n = first.Subtract(second);
    // The cover hides this whole range, so no position is better and the window stays put.
    if (n == 0)
        return;
    int32_t len = first.hi - first.lo;
    bool endSide;
    if (n == 1) {
        endSide = first.lo >= cover.lo;
    } else {
        const int32_t len2 = second.hi - second.lo;
        // The longer piece wins, and a tie goes to the start side.
        endSide = len2 > len;
        if (len2 > len)
            len = len2;
    }
    const int32_t L = window.hi - window.lo;
    // The window keeps its length L. For [0, 100] covered by [30, 50], the longer piece is [50,
    // 100]: with L = 20 the window sits against the cover at [50, 70]; with L = 60 it does not
    // fit, so it is aligned to the outer edge at [40, 100] and overlaps the cover.
    if (len < L) {
        if (endSide)
            window.Set(hi - L, hi);
        else
            window.Set(lo, lo + L);
    } else {
        if (endSide)
            window.Set(cover.hi, cover.hi + L);
        else
            window.Set(cover.lo - L, cover.lo);
    }
}

} // namespace YM
