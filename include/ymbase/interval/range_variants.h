#pragma once
// Variants of the real interval (tolerance T = 1e-10):
//  - Range: a real interval or an angle range (an arc walked counter-clockwise
//    from a to b, clockwise when external), with a unit flag and a state;
//  - RangeEx: a real interval whose ends may each be open or closed;
//  - RangeInt: a closed range of signed 32-bit integers, empty when lo > hi.
#include <ymbase/circle/range_s1.h>
#include <ymbase/circle/s1.h>
#include <ymbase/interval/range_r1.h>
#include <ymbase/platform/export.h>

#include <cstdint>

namespace YM {

class CArchive;
struct IUnknown;

// Range. For the real type every test reads the limits by the rules of
// RangeR1 and the state is only written (by UpdateState and the two-limit
// constructor). For the angle type (any scalar type but eScalarReal) the state
// decides full and empty, and the limits of a degree range are degrees: Set
// and GetPoint convert them to radians, apply the radian rules and convert
// back, as the membership, validity and containment tests do.
// Bad input: NaN limits make no angle a member; nothing loops on them.
class YM_API Range : public RangeR1 {
public:
    enum EScalarType : int32_t { eScalarReal = 0, eScalarAngle = 1 };

    // Lower limit of a full angle range: -pi + 2e-10, and in degrees.
    static constexpr double kMPiRad = -3.14159265338979;
    static constexpr double kMPiDeg = -179.99999998854085;

    // Real, radians, full: [-1e307, 1e307], external clear.
    Range() : RangeR1(-kUnset, kUnset), state(RangeS1::eFull), degrees(false), scalarType(eScalarReal) {}
    // The same with the scalar type t.
    explicit Range(EScalarType t) : RangeR1(-kUnset, kUnset), state(RangeS1::eFull), degrees(false), scalarType(t) {}
    // Real, radians, the limits as given; the state re-derived (UpdateState).
    Range(double a_, double b_) : RangeR1(a_, b_), state(RangeS1::eRegular), degrees(false), scalarType(eScalarReal)
    {
        UpdateState();
    }
    // Copies limits, external, state, scalar type and unit.
    Range(const Range& r) : RangeR1(r), state(r.state), degrees(r.degrees), scalarType(r.scalarType) {}
    ~Range() override;
    // As Copy(r).
    Range& operator=(const Range& r)
    {
        Copy(r);
        return *this;
    }
    // Limits and external of r; state, type and unit too when r is a Range.
    // An angle range whose ends are the same angle becomes full when its start
    // is within T of PI() and keeps its state otherwise; distinct ends: regular.
    void Copy(const RangeR1& r);

    EScalarType GetScalarType() const { return scalarType; }
    // Stores the type only.
    void SetScalarType(EScalarType t) { scalarType = t; }

    // eClassRange.
    EClass GetClass() const override;
    // Real: stores the limits (the state is kept). Angle: normalises both into
    // (-pi, pi]; full when the end is above pi - 1e-10 and the start below
    // -pi + 1e-9, else the normalised limits and the regular state.
    void Set(double a_, double b_) override;
    // Re-derives the state from the limits (real: full beyond +-1e306, empty
    // when a > b + T; angle: full when [MPI(), PI()], else empty when a > b + T).
    void UpdateState();
    // Real: RangeR1::SetEmpty. Angle: state empty (type 1: a = b = PI()).
    void SetEmpty();
    // Real: RangeR1::SetFull(true), state kept. Angle: state full (type 1: a = b = PI()).
    void SetFull();
    // RangeR1::SetFull(real type), then state full; the argument is not read.
    void SetFull(bool line);
    bool IsEmpty() const;
    bool IsFull() const;
    // Real: RangeR1::IsValid. Angle: both limits valid angles (S1::IsValid, in
    // radians); equal ends: not both at pi while regular; distinct: regular only.
    bool IsValid() const;
    // Real: RangeR1::In(x, T). Angle: full holds all, empty none, else the arc
    // test S1::InRange in radians (x in the range's unit).
    bool In(double x) const;
    // As In, and at least T away from both limits (angle: on radian values).
    bool InOpen(double x) const;
    // Extends a limit to x when x lies more than T beyond it (both, when
    // empty); returns whether a limit moved. The state is not updated.
    bool Include(double x);
    // This range contains r. Angle: both ends of r on this arc, and r does not
    // reach round through the middle of this arc's gap.
    bool operator>=(const Range& r) const;
    bool operator<=(const Range& r) const;
    // r contains this range and they differ by more than T at an end.
    bool operator<(const Range& r) const;
    // Real: hull (RangeR1::operator+=). Angle: nothing when this contains r;
    // r's limits when r contains this; else extended at the end r reaches out of.
    Range& operator+=(const Range& r);
    // Limits within T (<=).
    bool operator==(const Range& r) const { return RangeR1::operator==(r); }
    // Both limits below / at most / above / at least x (no tolerance).
    bool operator<(double x) const { return a < x && b < x; }
    bool operator<=(double x) const { return a <= x && b <= x; }
    bool operator>(double x) const { return a > x && b > x; }
    bool operator>=(double x) const { return a >= x && b >= x; }
    // Difference of the starts.
    double operator-(const Range& r) const { return a - r.a; }
    double operator-(double x) const { return a - x; }
    double operator+(double x) const { return x + a; }
    // Real: RangeR1::GetPoint. Angle: the angle at fraction t counter-
    // clockwise from a to b (full: from -pi + 1e-10 at t = 0 round to pi).
    double GetPoint(double t) const;
    // 0 when |b - a| < T. Real: RangeR1::GetRatio. Angle: counter-clockwise
    // fraction; a degree range is switched to radians and back for it, so its
    // limits pass through both conversion factors.
    double GetRatio(double x);
    // pi and the lower limit of a full angle range, in the range's unit.
    double PI() const { return degrees ? 180.0 : S1::kPi; }
    double MPI() const { return degrees ? kMPiDeg : kMPiRad; }
    // Unit changes (for any scalar type); true when the unit changed.
    bool ToDegrees();
    bool ToRadians();
    void ToDeg() { ToDegrees(); }
    // As ToDegrees; x is converted too when the range was.
    void ToDeg(double& x);
    void ToRad() { ToRadians(); }
    // As ToRadians; x is converted too when the range was; true then.
    bool ToRad(double& x);
    // Has no effect.
    void AttachOuterUnknown(IUnknown*) {}
    // Writes and reads nothing.
    void Serialize(CArchive&) {}

    RangeS1::EState state;
    bool degrees;
    EScalarType scalarType;
};

// RangeEx: [a, b] with each end open or closed. Tests that take no
// tolerance use T; an open end excludes the values within T of it.
class YM_API RangeEx : public RangeR1 {
public:
    // Empty ([1e307, -1e307]), both ends closed.
    RangeEx() : startClosed(true), endClosed(true) {}
    RangeEx(double a_, double b_, bool startClosed_, bool endClosed_)
        : RangeR1(a_, b_), startClosed(startClosed_), endClosed(endClosed_)
    {
    }
    // closed[0] for the start, closed[1] for the end.
    RangeEx(double a_, double b_, const bool closed[2]) : RangeR1(a_, b_), startClosed(closed[0]), endClosed(closed[1]) {}
    RangeEx(const RangeEx& r) : RangeR1(r), startClosed(r.startClosed), endClosed(r.endClosed) {}
    RangeEx& operator=(const RangeEx& r)
    {
        Copy(r);
        return *this;
    }
    ~RangeEx() override;
    // Limits and external as RangeR1::operator=, and both flags; true when
    // anything changed.
    bool Copy(const RangeEx& r);

    // RangeR1::In(x, tol), and false within tol of an open end.
    bool In(double x, double tol = kTol) const;
    // RangeR1::IsEmpty, or a point (|b - a| < T) with both ends open.
    bool IsEmpty() const;
    // A point with both ends closed.
    bool IsSingleton() const;
    // This range lies in r (true when empty); r's open ends are not read.
    bool IsInsideOf(const RangeR1& r) const;
    // r lies in this range.
    bool IsIn(const RangeEx& r) const { return r.IsInsideOf(*this); }
    // Closed test, and no common point when the two meet within T at an open end.
    bool IsEmptyIntersection(const RangeEx& r) const;
    // This range becomes its intersection with r, each end closed when it
    // belongs to both; false, unchanged, when they do not meet; false also
    // when the result is empty.
    bool Intersect(const RangeEx& r);
    // Extends to cover r; an end of this range lying in r takes r's flag of
    // that end when strictly inside r and is closed otherwise. True on change.
    bool Unite(const RangeEx& r);
    // This range minus r; returns the number of pieces (0, 1, 2). The pieces'
    // ends touching r are open where r's are closed and vice versa. With 2,
    // r receives the right piece (limits through r.Set). startChanged
    // (optional): no left piece remains.
    int Subtract(RangeEx& r, bool* startChanged = nullptr);
    // Nothing when In(x, T); otherwise extends to x and closes the end on x's
    // side (both ends when the range was empty).
    void Include(double x);

    bool startClosed;
    bool endClosed;
};

// RangeInt: lo .. hi inclusive; empty when lo > hi, (0, -1) by default.
class YM_API RangeInt {
public:
    RangeInt() = default;
    RangeInt(int32_t lo_, int32_t hi_) : lo(lo_), hi(hi_) {}
    RangeInt(const RangeInt&) = default;
    RangeInt& operator=(const RangeInt&) = default;
    void Copy(const RangeInt& r) { *this = r; }

    bool operator==(const RangeInt& r) const { return lo == r.lo && hi == r.hi; }
    bool operator!=(const RangeInt& r) const { return !operator==(r); }
    // lo for 0, hi for any other index.
    int32_t& operator[](int i) { return i == 0 ? lo : hi; }
    const int32_t& operator[](int i) const { return i == 0 ? lo : hi; }

    // Rounded limits of r (DoubleQN::Round, halves down); r's limits must lie
    // within the signed 32-bit range.
    void Copy(const RangeR1& r);
    // r.a = lo, r.b = hi, written directly.
    void CopyTo(RangeR1& r) const;
    void Set(int32_t lo_, int32_t hi_)
    {
        lo = lo_;
        hi = hi_;
    }
    void Reset()
    {
        lo = 0;
        hi = -1;
    }
    bool Is(int32_t lo_, int32_t hi_) const { return lo == lo_ && hi == hi_; }
    bool IsEmpty() const { return lo > hi; }
    bool IsIn(int32_t x) const { return lo <= x && x <= hi; }
    bool IsSingleton() const { return lo == hi; }
    int32_t GetCount() const { return hi - lo + 1; }
    int32_t GetLength() const { return hi - lo; }
    // Moves limit i (0 the start, else the end) to v, keeping the length.
    void SetLimitKeepLength(unsigned char i, int32_t v);
    // This range becomes its intersection with r; (0, -1) and false when they
    // do not meet.
    bool Intersect(const RangeInt& r);
    // This range minus r as closed real intervals (the pieces keep the
    // touching values); returns the number of pieces. With 2, r receives the
    // right piece. A piece left empty is (0, -1).
    int Subtract(RangeInt& r);
    // Moves window (its length kept) to show a part of this range that cover
    // does not: flush with this range's limit when the free piece is shorter
    // than the window, else next to cover. Unchanged when cover hides all.
    void Uncover(const RangeInt& cover, RangeInt& window) const;
    // lo when x < lo, otherwise min(x, hi).
    static int32_t ToRange(int32_t x, int32_t lo_, int32_t hi_) { return x < lo_ ? lo_ : (x < hi_ ? x : hi_); }

    int32_t lo = 0;
    int32_t hi = -1;
};

} // namespace YM
