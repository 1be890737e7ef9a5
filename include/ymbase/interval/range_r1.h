#pragma once
// RangeR1: closed interval [a, b] of the real line with the fixed tolerance
// T = 1e-10. States are read from the limits: empty when a > b + T (stored
// as [1e307, -1e307]), a limit beyond +-9e306 is unlimited, full is
// [-1e307, 1e307] (or a = b = 1e307 when external). With external set the
// interval stands for its outside, the closed rays (-inf, a] and [b, +inf).
// Unless an operation says so, "within" is strict (|x - y| < T) and the
// external flag is neither read nor changed.
#include <ymbase/frame/state.h>
#include <ymbase/frame/tolerance.h>
#include <ymbase/platform/export.h>

#include <cmath>
#include <string>

namespace YM {

class PCExBase;
class CArchive;

class YM_API RangeR1 {
public:
    // Class code returned by GetClass.
    enum EClass { eClassR1 = 0, eClassRange = 1, eClassS1 = 2 };
    // Location of a value against the interval (GetPointLocation).
    enum ELocn {
        eLocnIn = 1,
        eLocnAtStart = 2,
        eLocnAtEnd = 3,
        eLocnOut = 5, // arcs only: outside
        eLocnBefore = 6,
        eLocnAfter = 7,
    };
    // Location of an interval r against this one (computed by arcs).
    enum ERangeLocn {
        eRlInside = 1,
        eRlInsideAtStart = 2,
        eRlInsideAtEnd = 3,
        eRlPointAtStart = 4,
        eRlPointAtEnd = 5,
        eRlSame = 7,
        eRlCoversAtStart = 8,
        eRlCoversAtEnd = 9,
        eRlCovers = 10,
        eRlOverlaps = 11,
        eRlTouches = 12,
        eRlDisjoint = 14,
    };

    // ---- construction, assignment, state -------------------------------
    // The empty interval [1e307, -1e307], external clear.
    RangeR1() : a(kUnset), b(-kUnset), external(false) {}
    // Stores a and b as given (no ordering), external clear.
    RangeR1(double a_, double b_) : a(a_), b(b_), external(false) {}
    RangeR1(const RangeR1& r) noexcept : a(r.a), b(r.b), external(r.external) {}
    // Copies a, b and external; false, no change, when the limits are within T
    // of r's and the flags are equal.
    bool operator=(const RangeR1& r);
    bool Copy(const RangeR1& r) { return operator=(r); }

    // Class code; eClassR1 here.
    virtual EClass GetClass() const;
    // Stores both limits; derived classes re-derive their state or normalise.
    virtual void Set(double a_, double b_)
    {
        a = a_;
        b = b_;
    }
    virtual ~RangeR1() {}

    // Stores both limits directly; true when either moved by more than T.
    bool SetEx(double a_, double b_);
    // Stores x and y in increasing order.
    void SetUnordered(double x, double y);
    void Get(double& a_, double& b_) const
    {
        a_ = a;
        b_ = b;
    }
    void Swap();
    // Exchanges the limits when b < a; true when it did.
    bool MakeValid();
    // Through Set: [-10, 10] for |v| < T, [1.5 v, 0] for v < 0, [0, 1.5 v] for v > 0.
    void MakeValid(double v);
    // [1e307, -1e307]; external kept.
    void SetEmpty()
    {
        a = kUnset;
        b = -kUnset;
    }
    // [1e307, -1e307]; external cleared.
    void Invalidate();
    // [0, -1] (empty), external cleared.
    void Reset();
    // line true: the full line for the current flag ([-1e307, 1e307], or
    // a = b = 1e307 when external); false: SetFullAngle.
    void SetFull(bool line = true);
    // Set(-3.14159265343979, 3.14159265358979).
    void SetFullAngle();
    // Stores e; a full interval is rewritten into the full form of the new flag.
    void SetExternal(bool e);
    bool IsExternal() const { return external; }

    // ---- state predicates ----------------------------------------------
    // a > b + T.
    bool IsEmpty() const { return a > b + kTol; }
    // Empty as an open interval: a singleton counts as empty.
    bool IsEmptyInterval() const;
    // Full line; honours external.
    bool IsFull() const;
    // Longer than 1e100.
    bool IsUnlimited() const;
    // lower: a < -9e306; otherwise b > 9e306.
    bool IsUnlimited(bool lower) const;
    // False when both limits are beyond -9e306 or both beyond 9e306; else a - T <= b.
    bool IsValid() const;
    // |b - a| < T.
    bool IsSingleton() const { return std::fabs(b - a) < kTol; }
    // |b - a| < tol.
    bool IsSingleton2(double tol) const { return std::fabs(b - a) < tol; }
    // Both limits within tol of x (<=).
    bool IsSingleton(double x, double tol) const;
    // Whether the interval is [x, y] within tol (<=); an infinite x or y
    // (beyond 1e306) requires the limit to be infinite on that side.
    bool Is(double x, double y, double tol = kTol) const;
    // Both limits within tol of r's (<=).
    bool IsSame(const RangeR1& r, double tol = kTol) const;
    // Both limits within T of r's (<=); the flags are not compared.
    bool operator==(const RangeR1& r) const;
    bool operator!=(const RangeR1& r) const { return !operator==(r); }

    // ---- membership of a value -----------------------------------------
    // x in [min(a,b) - tol, max(a,b) + tol]; when external: x within tol of a
    // limit, or outside that widened interval.
    bool In(double x, double tol = kTol) const
    {
        const double lo = a < b ? a : b;
        const double hi = a < b ? b : a;
        const bool inside = lo - tol <= x && x <= hi + tol;
        if (!external)
            return inside;
        if (std::fabs(x - a) < tol || std::fabs(x - b) < tol)
            return true;
        return !inside;
    }
    // min(p, q) - tol <= x <= max(p, q) + tol.
    static bool In(double x, double p, double q, double tol)
    {
        const double lo = p < q ? p : q;
        const double hi = p < q ? q : p;
        return lo - tol <= x && x <= hi + tol;
    }
    // min(p, q) <= x <= max(p, q).
    static bool InNoToler(double x, double p, double q);
    // In(x, p, q, T).
    static bool IsIn(double x, double p, double q);
    // A closed end admits x up to T beyond it; an open end requires x at least T inside.
    static bool IsIn(double x, double p, double q, bool closedLow, bool closedHigh);
    // Inside the widened limits and at least tol away from both; external not read.
    bool InOpen(double x, double tol = kTol) const;
    // lo - T <= x <= hi - T: the start belongs, the end does not.
    bool IsInSemiOpen(double x) const;
    // x within T of a or of b.
    bool IsEnd(double x) const;
    // eLocnBefore, eLocnAtStart, eLocnIn, eLocnAtEnd or eLocnAfter, with tol.
    ELocn GetPointLocation(double x, double tol = kTol) const;
    // eFalse when x - a <= d; else eTrue when b - x <= d; else eUnknown.
    ETri IsNearLimit(double x, double d) const;
    // Whether x moving with the signed speed v heads for the centre; false when |v| < T.
    bool IsApproaching(double x, double v) const;
    // x when In(x, T); otherwise the nearer limit (a tie gives b).
    double GetBestMatch(double x) const;
    // x when between the limits (no tolerance); otherwise the nearer limit (tie: b).
    double ToRange(double x) const;
    static double ToRange(double p, double q, double x);

    // ---- relations between two intervals -------------------------------
    // This interval lies in r (true when this one is empty); honours r's flag.
    bool IsInsideOf(const RangeR1& r) const
    {
        if (a > b + kTol)
            return true;
        return r.In(a, kTol) && r.In(b, kTol);
    }
    // r lies in this interval.
    bool IsIn(const RangeR1& r) const { return r.IsInsideOf(*this); }
    // This interval contains r; honours both flags.
    bool operator>=(const RangeR1& r) const;
    // r contains this interval.
    bool operator<=(const RangeR1& r) const { return r >= *this; }
    // Closed (open false): touching within T intersects. Open: the
    // intersection must be more than a point.
    bool IsIntersection(const RangeR1& r, bool open = false) const;
    bool IsEmptyIntersection(const RangeR1& r, bool open = false) const;
    // eUnknown when either contains the other; else eTrue when b > r.b.
    ETri IsAfter(const RangeR1& r) const;
    // Order of two closed intervals; eUnknown for points that cannot be ordered.
    ETri IsAfterClosed(const RangeR1& r) const;
    // 0 when a is within tol of x, else 1 when b is, else 2.
    unsigned char FindLimit(double x, double tol = kTol) const;
    // 0 when the starts agree within T, else 1 when the ends do, else 3.
    unsigned char FindSameLimit(const RangeR1& r) const;

    // ---- limits, lengths, distances -------------------------------------
    // a for 0, b otherwise.
    double GetLimit(unsigned char i) const { return i == 0 ? a : b; }
    void SetLimit(unsigned char i, double v);
    double GetEnd(bool start) const { return start ? a : b; }
    // b - a (negative when empty).
    double GetLength() const { return b - a; }
    // b - a, or 0 when negative.
    double GetSize() const;
    double GetCenter() const { return 0.5 * b + 0.5 * a; }
    // Moves the interval, keeping its length, so that its centre is c; false
    // and no change when the centre is already within T of c.
    bool SetCenter(double c);
    // b = a + l.
    void SetLength(double l);
    // i nonzero keeps the end (a = b - l); zero keeps the start (b = a + l).
    void SetLengthKeepLimit(double l, unsigned char i);
    // Length l about the centre, through Set.
    void SetLengthKeepCenter(double l);
    // Width w about the centre, written directly.
    void Spread(double w);
    // Moves limit i (0 start, else end) to v keeping the length, through Set.
    void SetLimitKeepLength(unsigned char i, double v);
    void SetMinKeepLength(double v);
    void SetMaxKeepLength(double v);
    // min(|x - a|, |x - b|).
    double GetNearestEnd(double x) const;
    // Signed distance of x: negative inside, positive outside; 1e307 when
    // empty, 0 when full. nearest: x when inside, else the nearer limit
    // (not written when empty).
    double GetDist(double x, double* nearest = nullptr) const;
    // Distance to the farther limit; 1e307 when empty, 0 when full (farthest
    // then not written).
    double GetMaxDist(double x, double* farthest = nullptr) const;
    // Gap between two disjoint intervals; 0 when they intersect, or with
    // inner set and r inside, the narrower margin between r and the limits.
    double GetDist(const RangeR1& r, bool inner = false) const;
    // Inside r: max(r.b - a, b - r.a); otherwise the length of the hull.
    double GetMaxDist(const RangeR1& r) const;
    // b - r.a, unchecked.
    double GetOverlap(const RangeR1& r) const { return b - r.a; }
    // Largest factor by which r can be scaled about x and stay inside this
    // interval; 1e307 unless x lies more than T inside both intervals.
    double GetScale(const RangeR1& r, double x) const;

    // ---- set operations --------------------------------------------------
    // Intersection as plain intervals (flags ignored; when r lies strictly
    // inside, this becomes a copy of r, flag included); an empty result is
    // written as [1e307, -1e307]. True when the result is not empty.
    bool Intersect(const RangeR1& r)
    {
        if (r.a > b + kTol || a - kTol > r.b) {
            a = kUnset;
            b = -kUnset;
            return false;
        }
        if (a - kTol > r.a) {
            if (!(r.b > b + kTol))
                b = r.b;
        } else if (b - kTol > r.b) {
            operator=(r);
        } else {
            a = r.a;
        }
        return a <= b + kTol;
    }
    // Hull with r; true when a limit moved. An empty r changes nothing.
    bool Unite(const RangeR1& r);
    bool Include(const RangeR1& r) { return Unite(r); }
    // Empty: becomes a copy of r (flag included); otherwise the hull.
    RangeR1& operator+=(const RangeR1& r);
    // Removes r and returns the number of closed pieces left (0, 1, 2). With
    // two pieces, this interval keeps the left one and r receives the right
    // one through r.Set. Nothing left: [1e307, -1e307].
    int Subtract(RangeR1& r)
    {
        if (IsInsideOf(r)) {
            a = kUnset;
            b = -kUnset;
            return 0;
        }
        RangeR1 c(*this);
        if (!c.Intersect(r) || std::fabs(r.b - r.a) < kTol)
            return 1;
        const bool left = c.a > a;
        const bool right = b > c.b;
        if (left && !right) {
            if (!(std::fabs(b - c.a) < kTol))
                b = c.a;
            return 1;
        }
        if (right && !left) {
            Set(c.b, b);
            return 1;
        }
        if (left && right) {
            r.Set(c.b, b);
            if (!(std::fabs(b - c.a) < kTol))
                b = c.a;
            return 2;
        }
        return 0;
    }
    // Extends the limits to x.
    void Include(double x);
    // When the two intersect, shifts this interval away from r by the length
    // of the intersection (down when r's centre is above this one's); true then.
    bool MoveAwayFrom(const RangeR1& r);
    // Reaches at least m beyond r on each side (a limit moves only when short by more than T).
    void AddMargin(const RangeR1& r, double m);
    // Keeps the centre, just wide enough to hold r.
    void AdjustCentral(const RangeR1& r);
    // Centres this interval's length in r, through Set; nothing unless r is
    // longer by 2T or more.
    void Center(const RangeR1& r);
    // Limits interpolated between p (t = 0) and q (t = 1).
    void Combine(const RangeR1& p, const RangeR1& q, double t);

    // ---- transformations ---------------------------------------------------
    void Translate(double d);
    // a -= d, b += d.
    void Expand(double d);
    // Grows the length by the fraction f about the centre, through Set.
    void Inflate(double f);
    // Sets the length to f times itself about the centre, through Set.
    void Scale(double f);
    // Scales about the point c.
    void Inflate(double f, double c);
    // Scales about the point at parameter t.
    void Inflate2(double f, double t);
    // Multiplies both limits by f, reordering them when f < 0.
    RangeR1& operator*=(double f);
    // [-m, m] with m = max(|a|, |b|), through Set; true when that moved a limit by more than T.
    bool MakeSymmetric();
    // Image under x -> 1/x (unlimited limits map to 0, a limit at 0 to an
    // infinite one); false, unchanged, for a reversed or wholly unlimited interval.
    bool Invert();
    // x = a when within tol of a, else b when within tol of b.
    void Snap(double& x, double tol = kTol) const;
    // Snaps r.a and then r.b onto this interval's limits.
    void Snap(RangeR1& r, double tol = kTol) const;
    // Moves a down onto the grid of the step through origin; b is kept.
    // Nothing when step <= T.
    void Align(double step, double origin);
    // Limits times 180/pi (15-digit pi).
    void ToDegrees();
    // Limits times pi/180.
    void ToRadians();

    // ---- parameters, ratios, mapping ------------------------------------
    // (1 - t) a + t b.
    double GetPoint(double t) const { return (1 - t) * a + t * b; }
    static double GetPoint(double t, double p, double q) { return (1 - t) * p + t * q; }
    // Knot i of n equal segments; the index wraps at n + 1; a for n <= 0.
    double GetPoint(int i, int n) const;
    // (x - a) / (b - a); 0 when shorter than T.
    double GetRatio(double x) const;
    static double GetRatio(double x, double p, double q);
    // The ratio mapped to [-1, 1].
    double GetNormalised(double x) const;
    static double RatioToNormalised(double t) { return t - (1 - t); }
    static double NormalisedToRatio(double u) { return (u + 1) / 2; }
    // x becomes its ratio; on an interval shorter than T, 0 when x is within
    // T of a (true), else false with x unchanged.
    bool ToUnitRange(double& x) const;
    // GetPoint(t1) - GetPoint(t2).
    double GetDiff(double t1, double t2) const;
    // The point of this interval at the ratio of x in from.
    double Map(double x, const RangeR1& from) const;
    // Maps both limits of r from from into this interval, through r.Set.
    void Map(RangeR1& r, const RangeR1& from) const;

    // ---- segments and sampling (n equal segments, knots GetPoint(i, n)) ----
    // Index of the segment at x, snapped to a knot within T; below 0 or above
    // n outside the interval; 0 for n = 0 (onKnot then not written).
    int GetSegm(double x, int n, bool* onKnot = nullptr) const;
    int GetSegment(double x, int n, bool* onKnot = nullptr) const { return GetSegm(x, n, onKnot); }
    // out = [knot i, knot i + 1], limits written directly; out may be this interval.
    void GetSegment(int i, int n, RangeR1& out) const;
    // The knot after the segment of x (a for n = 0); next: its index, at most n.
    double GetNext(double x, int n, bool* onKnot = nullptr, int* next = nullptr) const;
    // x when on a knot, else the knot after its segment (a for n = 0).
    double GetUpper(double x, int n, bool* onKnot = nullptr) const;
    // ceil(length / step); step must be positive.
    int GetCoverSegmCount(double step) const;
    // Extends b to a whole number n of steps, the old end more than T inside.
    void Setup(double step, int& n);
    // As Setup(step, n), after Align(step, *origin) when origin is given.
    void Setup(double step, int& n, const double* origin);
    // Point i of n cosine-spaced samples from a to b, crowding towards a when
    // atStart, else towards b.
    double GetArcSingilarSamplingPt(int i, int n, bool atStart) const;

    // ---- text and persisted forms ---------------------------------------
    // "[a,b]" with DoubleQN::ToString2 of each limit, e.g. "[0.0000,1.0000]".
    std::string ToString() const;
    // XML value element "Rg" holding "a b" in the engine's double format;
    // stores in mode 1 and loads in every other mode, a missing element or
    // value leaving its limit. external is neither stored nor changed.
    void PersistXML(PCExBase& pc);
    // 16 bytes: a, then b, little-endian doubles; external is neither stored
    // nor changed. Truncated data throws CArchiveException(endOfFile) and
    // leaves the range as it was.
    void Serialize(CArchive& ar);

    double a;
    double b;
    bool external;
};

inline bool RangeR1::operator=(const RangeR1& r)
{
    if (std::fabs(a - r.a) < kTol && std::fabs(b - r.b) < kTol && external == r.external)
        return false;
    a = r.a;
    b = r.b;
    external = r.external;
    return true;
}

} // namespace YM
