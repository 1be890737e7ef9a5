#include <ymbase/circle/range_s1.h>

#include <cmath>

namespace YM {

namespace {

constexpr double kT = S1::kTol;
constexpr double kPiMinusTol = 3.14159265348979;
constexpr double kMinusPiPlusSeam = -3.14159265258979;

inline bool Within(double x, double y, double tol) { return std::fabs(x - y) < tol; }

// One pass of S1's normalisation, shortened for a value below a half turn
// (no turns to count: r = (x / pi) pi, and pi for -pi); the ends handed to Set
// are mostly such values. Two passes give the value of S1::Factorize.
inline double NormalisePass(double x)
{
    const double q = x / kPi;
    if (std::fabs(q) < 1.0) {
        const double r = q * kPi;
        return std::fabs(r + kPi) < kT ? kPi : r;
    }
    return S1::Normalise(x);
}

inline double Factorize(double x) { return NormalisePass(NormalisePass(x)); }

// The location of x in the real interval [p, q] with the tolerance tol.
inline RangeR1::ELocn Locate(double x, double p, double q, double tol)
{
    return RangeR1(p, q).GetPointLocation(x, tol);
}

// The middle of the counter-clockwise arc from s to e (stored ends), taken
// over the seam when pi lies on the arc and e is not at pi.
inline double MiddleCCW(double s, double e)
{
    if (S1::ArcTest(s, e, true)(kPi) && std::fabs(e - kPi) > kT)
        return Factorize((s + e + kTwoPi) / 2);
    return (s + e) / 2;
}

// The middle of the gap that a regular arc (a, b) walked counter-clockwise
// when ccw, else clockwise, leaves on the circle.
inline double GapMiddle(double a, double b, bool ccw) { return ccw ? MiddleCCW(b, a) : MiddleCCW(a, b); }

// Whether the regular arc t lies in the regular arc r: both ends on r, and
// t does not reach round through the middle of r's gap.
inline bool InsideRegular(double ta, double tb, bool tccw, double ra, double rb, bool rccw)
{
    if (!S1::InRange(ta, ra, rb, rccw) || !S1::InRange(tb, ra, rb, rccw))
        return false;
    return !S1::InRange(GapMiddle(ra, rb, rccw), ta, tb, tccw);
}

// The same points as r, walked in the other direction.
inline RangeS1 Mirrored(const RangeS1& r)
{
    RangeS1 m(r);
    m.a = r.b;
    m.b = r.a;
    m.external = !r.external;
    return m;
}

inline double PieceLength(const RangeS1& p) { return p.IsFull() ? kTwoPi : S1::diff(p.b, p.a, true); }

} // namespace

RangeR1::EClass RangeS1::GetClass() const { return eClassS1; }

void RangeS1::Set(double a_, double b_)
{
    if (Within(b_, kPi, kT) && a_ + kPi < S1::kSeamTol) {
        SetFull();
        return;
    }
    const double fa = Factorize(a_);
    const double fb = Factorize(b_);
    if (fb > kPiMinusTol && fa < kMinusPiPlusSeam) {
        SetFull();
        return;
    }
    a = fa;
    b = fb;
    state = eRegular;
}

void RangeS1::Copy(const RangeR1& r)
{
    const double ra = r.a;
    const double rb = r.b;
    Set(ra, rb);
    if (S1::Equal(ra, rb, false))
        SetFull();
    else
        state = eRegular;
}

bool RangeS1::IsEmptyInterval() const { return state == eEmpty || std::fabs(b - a) < kT; }

bool RangeS1::IsSingular() const
{
    if (state == eFull)
        return true;
    if (state == eEmpty)
        return false;
    return S1::InRange(kPi, a, b, !external) && std::fabs(b - kPi) > kT;
}

bool RangeS1::IsSingular(double a_, double b_)
{
    const double fa = S1::Factorize(a_);
    const double fb = S1::Factorize(b_);
    return S1::InRange(kPi, fa, fb, true) && std::fabs(fb - kPi) > kT;
}

bool RangeS1::IsValid() const
{
    if (!S1::IsValid(a) || !S1::IsValid(b))
        return false;
    if (S1::Equal(a, b, false))
        return !(Within(a, kPi, kT) && state == eRegular);
    return state == eRegular;
}

double RangeS1::GetLength() const { return state == eFull ? kTwoPi : S1::diff(b, a, true); }

double RangeS1::GetRatio(double x) const
{
    if (state == eFull)
        return 0.0;
    const double sweep = S1::diff(b, a, true);
    // A point arc has no sweep to divide by.
    if (!(std::fabs(sweep) >= kT))
        return 0.0;
    return S1::diff(x, a, true) / sweep;
}

double RangeS1::GetPoint(double t) const
{
    if (IsSingular())
        return S1::Factorize((1 - t) * a + t * (b + kTwoPi));
    return (1 - t) * a + t * b;
}

bool RangeS1::InOpen(double x) const
{
    if (state == eFull)
        return true;
    if (state == eEmpty)
        return false;
    return S1::InRange(x, a, b, true) && std::fabs(x - a) >= kT && std::fabs(x - b) >= kT;
}

// Measured counter-clockwise from a to b whatever external says, as the
// lengths, ratios and points are.
bool RangeS1::GetAnyOutside(double& x) const
{
    if (state == eFull)
        return false;
    if (state == eEmpty) {
        x = S1::Factorize((kPi + kPi + kTwoPi) / 2);
        return true;
    }
    x = MiddleCCW(b, a);
    return true;
}

// r's gap is the arc r does not cover: for an external r, counter-clockwise
// from r.a to r.b.
bool RangeS1::IsInsideOf(const RangeS1& r) const
{
    if (state == eEmpty)
        return true;
    if (r.state == eEmpty)
        return false;
    if (r.state == eFull)
        return true;
    if (state == eFull)
        return false;
    return InsideRegular(a, b, !external, r.a, r.b, !r.external);
}

bool RangeS1::operator>=(const RangeS1& r) const
{
    if (state == eFull || r.state == eEmpty)
        return true;
    if (state == eEmpty)
        return false;
    if (!In(r.a) || !In(r.b))
        return false;
    const double m = S1::GetSegmentPoint(b, a, 0.5, !external);
    if (r.state == eFull)
        return false;
    return !r.In(m);
}

bool RangeS1::IsEmptyIntersection(const RangeS1& r) const
{
    RangeS1 t(*this);
    RangeS1 u(r);
    return t.Intersect(u) == 0;
}

// An r walking the other way is read as the same points walked this arc's
// way (its ends swapped), so that the ends below pair up; the gap is the one
// this arc leaves in its own direction. r keeps its direction: a second piece
// is written into it in r's own walk.
int RangeS1::Intersect(RangeS1& r)
{
    if (state == eEmpty)
        return 0;
    if (r.state == eEmpty) {
        state = eEmpty;
        return 0;
    }
    if (r.state == eFull)
        return 1;
    const bool ccw = !external;
    const bool same = r.external == external;
    const double qa = same ? r.a : r.b;
    const double qb = same ? r.b : r.a;
    if (state == eFull) {
        Copy(RangeR1(qa, qb));
        return 1;
    }
    const bool s = S1::InRange(qa, a, b, ccw);
    const bool e = S1::InRange(qb, a, b, ccw);
    if (s && e) {
        // r wraps round through this arc's gap: two pieces.
        if (S1::InRange(GapMiddle(a, b, ccw), qa, qb, ccw)) {
            const double ta = a;
            const double tb = b;
            Set(ta, qb);
            if (same)
                r.Set(qa, tb);
            else
                r.Set(tb, qa);
            return 2;
        }
        a = qa;
        b = qb;
        return 1;
    }
    if (s) {
        a = qa;
        return 1;
    }
    if (e) {
        b = qb;
        return 1;
    }
    if (InsideRegular(a, b, ccw, qa, qb, ccw))
        return 1;
    state = eEmpty;
    return 0;
}

int RangeS1::Subtract(RangeS1& r, bool* startChanged)
{
    bool moved = false;
    const int n = [&]() -> int {
        if (state == eEmpty)
            return 0;
        if (r.state == eEmpty)
            return 1;
        if (r.state == eFull) {
            state = eEmpty;
            moved = true;
            return 0;
        }
        const RangeS1 q = r.external == external ? r : Mirrored(r);
        if (state == eFull) {
            a = q.b;
            b = q.a;
            state = eRegular;
            moved = true;
            return 1;
        }
        // Removing one angle from a closed arc leaves it as it was.
        if (std::fabs(q.b - q.a) < kT)
            return 1;
        if (IsInsideOf(q)) {
            state = eEmpty;
            moved = true;
            return 0;
        }
        if (q.IsInsideOf(*this)) {
            if (Within(a, q.a, kT)) {
                // Ends shared within the tolerance: emptied, the start not moved.
                if (Within(b, q.b, kT)) {
                    state = eEmpty;
                    return 0;
                }
                a = q.b;
                moved = true;
                return 1;
            }
            if (Within(b, q.b, kT)) {
                b = q.a;
                return 1;
            }
            const double tb = b;
            const double qa = q.a, qb = q.b;
            b = S1::Factorize(qa);
            // r keeps its direction: the piece after r, in r's own walk.
            if (r.external == external)
                r.Set(qb, tb);
            else
                r.Set(tb, qb);
            return 2;
        }
        if (q.In(a)) {
            if (std::fabs(a - q.b) >= kT)
                moved = true;
            const bool endOnR = q.In(b);
            a = q.b;
            if (endOnR)
                b = q.a;
            return 1;
        }
        if (q.In(b))
            b = q.a;
        return 1;
    }();
    if (startChanged)
        *startChanged = moved;
    return n;
}

bool RangeS1::GetComplimentary(RangeS1& out) const
{
    if (state == eFull) {
        out.state = eEmpty;
        return false;
    }
    if (state == eEmpty) {
        out.SetFull();
        return true;
    }
    out.state = eRegular;
    out.a = b;
    out.b = a;
    return true;
}

void RangeS1::SetComplimentary()
{
    if (state == eFull) {
        state = eEmpty;
        return;
    }
    if (state == eEmpty) {
        SetFull();
        return;
    }
    Copy(RangeR1(b, a));
}

bool RangeS1::IsComplimentary(const RangeS1& r) const
{
    if (state == eFull)
        return r.state == eEmpty;
    if (state == eEmpty)
        return r.state == eFull;
    return std::fabs(r.a - b) <= kT && std::fabs(r.b - a) <= kT;
}

double RangeS1::GetDiffMeasure(const RangeS1& r) const
{
    double sum = 0;
    RangeS1 A(*this);
    RangeS1 B(r);
    const int n = A.Subtract(B, nullptr);
    if (n >= 1)
        sum += PieceLength(A);
    if (n == 2)
        sum += PieceLength(B);
    A.Copy(*this);
    B.Copy(r);
    const int m = B.Subtract(A, nullptr);
    if (m >= 1)
        sum += PieceLength(B);
    if (m == 2)
        sum += PieceLength(A);
    return sum;
}

RangeR1::ELocn RangeS1::GetPointLocation(double x, double tol) const
{
    if (state == eFull)
        return eLocnIn;
    if (state == eEmpty)
        return eLocnOut;
    if (IsSingular()) {
        const ELocn up = Locate(x, a, kPi, tol);
        if (up == eLocnIn || up == eLocnAtStart)
            return up;
        if (up == eLocnAtEnd)
            return eLocnIn; // the seam lies inside the arc
        const ELocn low = Locate(x, -kPi, b, tol);
        switch (low) {
        case eLocnAtStart:
            return b > tol - kPi ? eLocnIn : eLocnAtEnd;
        case eLocnBefore:
        case eLocnAfter:
            return eLocnOut;
        default:
            return low;
        }
    }
    const ELocn l = Locate(x, a, b, tol);
    return (l == eLocnBefore || l == eLocnAfter) ? eLocnOut : l;
}

RangeR1::ERangeLocn RangeS1::GetRangeLocation(const RangeS1& r, double tol) const
{
    RangeS1 c(r);
    if (tol > 1e-10) {
        auto snap = [&](double& x) {
            if (std::fabs(x - a) < tol)
                x = a;
            else if (std::fabs(x - b) < tol)
                x = b;
        };
        snap(c.a);
        snap(c.b);
    }
    if (c.IsInsideOf(*this)) {
        if (std::fabs(c.a - a) <= tol && std::fabs(c.b - b) <= tol)
            return eRlSame;
        if (std::fabs(c.a - a) < tol)
            return std::fabs(c.b - c.a) < tol ? eRlPointAtStart : eRlInsideAtStart;
        if (std::fabs(c.b - b) < tol)
            return std::fabs(c.b - c.a) < tol ? eRlPointAtEnd : eRlInsideAtEnd;
        return eRlInside;
    }
    if (IsInsideOf(c)) {
        if (std::fabs(c.a - a) < 1e-10)
            return eRlCoversAtStart;
        if (std::fabs(c.b - b) < 1e-10)
            return eRlCoversAtEnd;
        return eRlCovers;
    }
    RangeS1 t(*this);
    if (t.Intersect(c) == 0)
        return eRlDisjoint;
    return std::fabs(t.b - t.a) < 1e-10 ? eRlTouches : eRlOverlaps;
}

// For an external arc the gap runs counter-clockwise from a to b, so the
// distances to the two ends are measured through it the other way round.
double RangeS1::ToRangeS1(double x) const
{
    const double fx = S1::Factorize(x);
    if (state == eEmpty)
        return kUnset;
    if (state == eFull)
        return fx;
    if (S1::InRange(fx, a, b, !external))
        return fx;
    const double toStart = external ? S1::diff(fx, a, true) : S1::diff(a, fx, true);
    const double pastEnd = external ? S1::diff(b, fx, true) : S1::diff(fx, b, true);
    return pastEnd > toStart ? a : b;
}

void RangeS1::Translate(double d)
{
    a = S1::Factorize(a + d);
    b = S1::Factorize(b + d);
}

} // namespace YM
