#pragma once
// RangeS1: a closed arc on the unit circle, the angles met walking from a to
// b (radians, each normalised into (-pi, pi]); counter-clockwise, or
// clockwise when external is set. A state tells the full circle and the
// empty set apart from regular arcs; an arc made empty keeps its ends.
// Tolerance 1e-10, seam tolerance 1e-9, pi the 15-digit literal (see S1).
// External arcs: membership and the set operations (In, IsSingular,
// IsInsideOf, >=, Intersect, Subtract, ToRangeS1) read an external arc as the
// counter-clockwise arc from b to a; the measuring operations (GetLength,
// GetRatio, GetPoint, GetPointLocation, GetAnyOutside, InOpen and the
// complement) always work counter-clockwise from a to b.
// Bad input: NaN ends make a regular arc that contains nothing and is not valid.
#include <ymbase/circle/s1.h>
#include <ymbase/interval/range_r1.h>
#include <ymbase/platform/export.h>

#include <cstdint>

namespace YM {

class CArchive;

class YM_API RangeS1 : public RangeR1 {
public:
    // Stored as one byte in the archive form.
    enum EState : int32_t { eFull = 0, eEmpty = 1, eRegular = 2 };

    // The full circle with ends (0, 0).
    RangeS1() : RangeR1(0.0, 0.0), state(eFull) {}
    // Ends normalised (S1::Factorize), regular even when they coincide.
    RangeS1(double a_, double b_) : RangeR1(S1::Factorize(a_), S1::Factorize(b_)), state(eRegular) {}
    // The two angles as they are, regular.
    RangeS1(S1 a_, S1 b_) : RangeR1(a_.GetAngle(), b_.GetAngle()), state(eRegular) {}
    // Copies a, b, external and the state.
    RangeS1(const RangeS1& r) : RangeR1(r), state(r.state) {}
    RangeS1& operator=(const RangeS1& r)
    {
        a = r.a;
        b = r.b;
        external = r.external;
        state = r.state;
        return *this;
    }
    ~RangeS1() override = default;

    // eClassS1.
    EClass GetClass() const override;
    // Normalises both ends; the full circle (ends (pi, pi)) when b is at pi
    // and a at or below -pi + 1e-9 (before or after normalising), else regular.
    // Set(-pi, pi) is the full circle, Set(x, x) a point arc.
    void Set(double a_, double b_) override;
    // Takes the ends of a real interval through Set; equal ends (S1::Equal)
    // mean the full circle, otherwise regular. external is not copied.
    void Copy(const RangeR1& r);
    // Set(a, b) with its own ends.
    void Update() { Set(a, b); }
    // State full, ends (pi, pi).
    void SetFull()
    {
        a = S1::kPi;
        b = S1::kPi;
        state = eFull;
    }
    // State empty; the ends are kept.
    void SetEmpty() { state = eEmpty; }
    bool IsFull() const { return state == eFull; }
    bool IsEmpty() const { return state == eEmpty; }
    // Empty, or |b - a| < 1e-10.
    bool IsEmptyInterval() const;
    // Whether the arc passes over the seam pi other than as its end (always
    // for full, never for empty): its angles are not one increasing interval.
    bool IsSingular() const;
    // The same for the counter-clockwise arc from Factorize(a) to Factorize(b).
    static bool IsSingular(double a_, double b_);
    // Both ends in [-pi + 1e-10, pi + 1e-10]; equal ends: not both at pi while
    // regular; distinct ends: only in the regular state.
    bool IsValid() const;
    // a; -pi for a full arc.
    double GetA() const { return state == eFull ? -S1::kPi : a; }
    // 2pi for a full arc, else the counter-clockwise angle from a to b.
    double GetLength() const;
    double GetDiff() const { return GetLength(); }
    // Fraction of the counter-clockwise way from a to b at which x lies;
    // 0 for a full arc and for an arc shorter than 1e-10.
    double GetRatio(double x) const;
    // The angle at fraction t of the way from a to b (normalised for an arc
    // over the seam): t = 0 gives a, t = 1 gives b, 0.5 the middle.
    double GetPoint(double t) const;
    // Closed membership with the tolerance; full holds all, empty none.
    bool In(double x) const
    {
        if (state == eFull)
            return true;
        if (state == eEmpty)
            return false;
        return S1::InRange(x, a, b, !external);
    }
    // Membership away from both ends by at least 1e-10 (counter-clockwise).
    bool InOpen(double x) const;
    // false for a full arc; otherwise true with x the middle of the
    // counter-clockwise arc from b to a, whatever external says (so for an
    // external arc x lies on the arc); 0 for an empty arc.
    bool GetAnyOutside(double& x) const;
    // Whether this arc is contained in r (the empty arc is inside every arc;
    // a point arc is not inside an equal point arc).
    bool IsInsideOf(const RangeS1& r) const;
    // Whether this arc contains r.
    bool operator>=(const RangeS1& r) const;
    // Whether Intersect on copies of both gives 0 pieces.
    bool IsEmptyIntersection(const RangeS1& r) const;
    // This arc becomes its intersection with r; returns the number of pieces
    // (0, 1, 2). With 2, this arc holds the piece from its own start and r the
    // other (written in r's own direction); otherwise r is unchanged. An r
    // walking the other way is read as the same angles.
    int Intersect(RangeS1& r);
    // This arc minus r; returns the number of pieces (0, 1, 2). With 2, this
    // arc holds the piece before r and r the piece after it (written in r's
    // own direction); otherwise r is unchanged. startChanged (optional) tells
    // whether the start moved, the arc emptied inside r, or a full arc became
    // r's complement; an arc emptied because r lies in it with both ends
    // within 1e-10 of this arc's reports no change.
    int Subtract(RangeS1& r, bool* startChanged = nullptr);
    // out becomes the complement: empty for a full arc (false), full (pi, pi)
    // for an empty one, else the regular arc (b, a) with out's own external.
    bool GetComplimentary(RangeS1& out) const;
    // This arc becomes its complement (full <-> empty; regular: Set(b, a),
    // full when the ends are equal).
    void SetComplimentary();
    // Whether r is the complement of this arc (ends within 1e-10, <=).
    bool IsComplimentary(const RangeS1& r) const;
    // Total length of the symmetric difference of the two arcs, radians; an
    // arc with equal ends counts as the full circle in the second pass.
    double GetDiffMeasure(const RangeS1& r) const;
    // eLocnIn, eLocnAtStart, eLocnAtEnd or eLocnOut, with the tolerance tol.
    ELocn GetPointLocation(double x, double tol = kTol) const;
    // The ERangeLocn code of r against this arc, ends compared with tol
    // (ends within tol > 1e-10 are snapped onto this arc's ends first).
    ERangeLocn GetRangeLocation(const RangeS1& r, double tol = kTol) const;
    // x normalised, and clamped onto the arc: the nearer end when outside (a
    // tie gives b); 1e307 for an empty arc.
    double ToRangeS1(double x) const;
    // Both ends moved by d and normalised; the state is kept.
    void Translate(double d);
    // 1 gives empty, 0 full, any other byte regular.
    static EState ByteToState(unsigned char c)
    {
        return c == 1 ? eEmpty : (c == 0 ? eFull : eRegular);
    }

    // 17 bytes: the RangeR1 form of the ends, then the low byte of the state;
    // loading maps the byte through ByteToState. Truncated data throws
    // CArchiveException(endOfFile) and leaves the arc as it was.
    void Serialize(CArchive& ar);

    EState state;
};

} // namespace YM
