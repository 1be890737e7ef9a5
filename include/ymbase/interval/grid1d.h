#pragma once
// Grid1D: a real interval divided into n equal segments; its knots are the
// limits and the points between segments. Grid1DLocation: a position on such
// a grid. T is the library tolerance 1e-10.
#include <ymbase/frame/state.h>
#include <ymbase/interval/range_r1.h>
#include <ymbase/interval/range_variants.h>
#include <ymbase/platform/export.h>
#include <ymbase/platform/object.h>

namespace YM {

class YM_API Grid1D : public CObject {
public:
    RangeR1 m_range;     // the interval that the grid divides
    int m_nSegments = 0; // n, the number of equal segments

    // Empty range, no segments.
    Grid1D() = default;
    // A copy of r, no segments.
    explicit Grid1D(const RangeR1& r) : m_range(r) {}
    // [a, b] (through Set) with count segments when b > a + T and count > 0;
    // otherwise empty with no segments.
    Grid1D(double a, double b, int count);
    Grid1D(const Grid1D&) = default;
    Grid1D& operator=(const Grid1D&) = default;
    ~Grid1D() override;

    const RangeR1& GetRange() const { return m_range; }
    int GetSegmentCount() const { return m_nSegments; }
    // Stores n only.
    void SetSegmentCount(int count) { m_nSegments = count; }
    // Makes count segments of the current step, keeping the start (keepStart)
    // or the end; nothing unless count > 0 and differs from n. Without
    // segments there is no step to keep: only the count is stored.
    void SetSegmentCountEx(int count, bool keepStart);
    // Re-steps the grid: n = length / step truncated; eTrue cuts the range to
    // whole steps, eFalse extends it to whole steps, eUnknown keeps the range
    // (the step becomes length / n). Nothing unless the length exceeds the
    // step and the step exceeds T.
    void SetStepSize(double step, ETri mode);
    // (b - a) / n for n > 0, else 1e307.
    double GetStep() const;
    // a + k * step (k may lie outside 0 ... n); a when n = 0.
    double GetKnot(int k) const;
    // n + 1; 0 for an empty range.
    int GetKnotCount() const;
    // Knots numbered with an outer interval r: 0 is r.a, 1 ... n + 1 the grid's
    // knots, n + 2 is r.b.
    double GetKnotAll(int k, const RangeR1& r) const;
    // Segment index of x (RangeR1::GetSegm), snapped to a knot within T.
    int GetSegment(double x, bool* onKnot = nullptr) const;
    // x lies on a knot within T (false without segments or below the grid).
    bool IsKnot(double x) const;
    // Index of the knot nearest to x (half-way goes up); -1 below the grid or
    // for a step below T.
    int GetNearestKnot(double x) const;
    // Index of the first knot in r (within T); -1 when none; 0 for a step not above T.
    int GetFirstKnotIn(const RangeR1& r) const;
    // out = the knots strictly inside r (those within T of r's limits left
    // out), as a grid; an empty range (a > b) with 0 segments when there is none.
    void GetInternalKnots(const RangeR1& r, Grid1D& out) const;
    // Segments that r covers: lo = segment of r.a, hi = segment of r.b, at most n - 1.
    void GetCoverSet(const RangeR1& r, RangeInt& out) const;
    // Index of x among the spaces between the all-knots of r (see GetKnotAll).
    int FindRangeAll(double x, const RangeR1& r, bool& onKnot) const;
    // Makes x a knot and returns its index: extend false moves the grid down
    // onto x; extend true adds a segment below, keeping the step and covering
    // the old range. Nothing when x already is a knot. Without segments the
    // grid is moved in both modes.
    int Align(double x, bool extend);
    // Grows the grid to reach x, keeping the step (whole steps above, whole
    // steps below). Without segments, or on an empty range, the limits are
    // only extended to x.
    void Include(double x);
    // Include(x), then x moves onto its nearest knot.
    void Snap(double& x);
    // The smallest run of whole steps on multiples of step that covers
    // [r.a - margin, r.b + margin] (steps counted toward zero from the start).
    void CoverRangeZeroAligned(const RangeR1& r, double step, double margin);
    // The range Is(a, b, tol) and n = count.
    bool Is(double a, double b, int count, double tol = kTol) const;
};

class YM_API Grid1DLocation : public CObject {
public:
    int m_nIndex = -1;
    bool m_bFlag = false;

    Grid1DLocation() = default;
    Grid1DLocation(const Grid1DLocation&) = default;
    Grid1DLocation& operator=(const Grid1DLocation&) = default;
    ~Grid1DLocation() override;

    void Copy(const Grid1DLocation& other)
    {
        m_nIndex = other.m_nIndex;
        m_bFlag = other.m_bFlag;
    }
    // Both fields equal.
    bool operator==(const Grid1DLocation& other) const { return m_bFlag == other.m_bFlag && m_nIndex == other.m_nIndex; }
    bool IsSame(const Grid1DLocation& other) const { return operator==(other); }
    bool operator!=(const Grid1DLocation& other) const { return !operator==(other); }
};

} // namespace YM
