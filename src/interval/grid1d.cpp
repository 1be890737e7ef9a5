/*
 * Models a uniform grid: a range cut into equal segments, with knot k at the range start plus k
 * steps. Lookups turn a coordinate into a segment index through the range's GetSegm, and the
 * editing methods change range and segment count together so that the two still describe whole
 * steps. A count of zero marks a grid without segments, which most methods treat as a separate
 * case. Index sums go through Add so that they saturate instead of overflowing.
 */
#include <ymbase/interval/grid1d.h>

#include <ymbase/frame/double_qn.h>
#include <ymbase/frame/tolerance.h>

#include <cmath>
#include <cstdint>

namespace YM {

namespace {

// k + d saturated to the signed 32-bit range (segment indexes of far values
// saturate already).
int Add(int k, int d)
{
    const std::int64_t v = std::int64_t(k) + d;
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : int(v));
}

} // namespace

Grid1D::Grid1D(double a, double b, int count)
{
    // A range no longer than kTol or a count below 1 leaves the members at their defaults.
    if (b > a + kTol && count > 0) {
        m_range.Set(a, b);
        m_nSegments = count;
    }
}

Grid1D::~Grid1D() = default;

double Grid1D::GetStep() const
{
    return m_nSegments > 0 ? (m_range.b - m_range.a) / m_nSegments : kUnset;
}

double Grid1D::GetKnot(int k) const
{
    // Without segments the step is kUnset, so it must not be multiplied in; each k gives the
    // start.
    if (m_nSegments == 0)
        return m_range.a;
    return m_range.a + k * GetStep();
}

int Grid1D::GetKnotCount() const { return m_range.IsEmpty() ? 0 : Add(m_nSegments, 1); }

double Grid1D::GetKnotAll(int k, const RangeR1& r) const
{
    // Index 0 is the start of r, the grid's own knots follow shifted by one, and the end of r
    // comes last. With 3 segments, 1 to 4 are knots and 5 is r.b.
    if (k == 0)
        return r.a;
    if (k == Add(GetKnotCount(), 1))
        return r.b;
    return GetKnot(Add(k, -1));
}

int Grid1D::GetSegment(double x, bool* onKnot) const { return m_range.GetSegm(x, m_nSegments, onKnot); }

bool Grid1D::IsKnot(double x) const
{
    bool onKnot = false;
    const int k = GetSegment(x, &onKnot);
    return k >= 0 && onKnot;
}

int Grid1D::GetNearestKnot(double x) const
{
    const int k = GetSegment(x);
    if (k < 0)
        return -1;
    const double step = GetStep();
    if (m_nSegments > 0 && step < kTol)
        return -1;
    // The midpoint goes to the upper knot: from 0 with step 2, x = 3 lies 1 past knot 1, which is
    // not below 1, so the result is 2.
    return x - GetKnot(k) < step / 2 ? k : Add(k, 1);
}

int Grid1D::GetFirstKnotIn(const RangeR1& r) const
{
    const double step = GetStep();
    if (m_nSegments > 0 && !(step > kTol))
        return 0;
    const int k = zTruncSaturate<int32_t>((r.a - m_range.a) / step);
    if (r.In(GetKnot(k), kTol))
        return k;
    if (r.In(GetKnot(k) + step, kTol))
        return Add(k, 1);
    return -1;
}

void Grid1D::GetInternalKnots(const RangeR1& r, Grid1D& out) const
{
    // Starting one past the segment of r.a leaves out a knot lying on r.a. On 0..10 with 10
    // segments, r = [2, 5.5] gives knots 3 to 5 and 2 segments.
    const int k1 = Add(GetSegment(r.a), 1);
    const double first = GetKnot(k1);
    if (first > r.b) {
        // No knot fits, so the result gets an inverted range, which reads as empty.
        out.m_range.a = first;
        out.m_range.b = first - 1;
        out.m_nSegments = 0;
        return;
    }
    bool onKnot = false;
    int k2 = GetSegment(r.b, &onKnot);
    // A knot on r.b is not internal. For r = [2, 3] this leaves k2 = 2 below k1 = 3, hence an
    // inverted range and count 0.
    if (onKnot)
        k2 = Add(k2, -1);
    const double last = GetKnot(k2);
    out.m_range.a = first;
    out.m_range.b = last;
    const std::int64_t count = std::int64_t(k2) - k1;
    out.m_nSegments = count <= 0 ? 0 : (count > INT32_MAX ? INT32_MAX : int(count));
}

void Grid1D::GetCoverSet(const RangeR1& r, RangeInt& out) const
{
    out.lo = GetSegment(r.a);
    out.hi = GetSegment(r.b);
    // GetSegment returns the segment count for x at the grid's end, one past the last segment.
    if (out.hi >= m_nSegments)
        out.hi = m_nSegments - 1;
}

int Grid1D::FindRangeAll(double x, const RangeR1& r, bool& onKnot) const
{
    // The result uses the numbering of GetKnotAll: 0 lies before the first knot, c at or after the
    // last one, and c + 1 at the end of r.
    if (x < m_range.a) {
        onKnot = r.IsEnd(x);
        return 0;
    }
    const int c = GetKnotCount();
    const double last = GetKnot(Add(c, -1));
    if (x > last - kTol) {
        onKnot = x < last + kTol;
        if (x > r.b - kTol) {
            onKnot = true;
            return Add(c, 1);
        }
        return c;
    }
    onKnot = false;
    return Add(GetSegment(x, &onKnot), 1);
}

int Grid1D::Align(double x, bool extend)
{
    bool onKnot = false;
    const int k = GetSegment(x, &onKnot);
    if (onKnot)
        return k;
    // Knot k + 1 is brought down onto x. With extend, 0..10 in 5 segments and x = 3 give d = 1 and
    // become -1..11 in 6 segments; knot 2 is then 3, and the old range stays covered.
    const double d = GetKnot(Add(k, 1)) - x;
    if (!extend || m_nSegments <= 0) {
        m_range.Translate(-d);
    } else {
        const double s = GetStep();
        m_nSegments = Add(m_nSegments, 1);
        m_range.a -= d;
        m_range.b = m_range.a + m_nSegments * s;
    }
    return Add(k, 1);
}

void Grid1D::Include(double x)
{
    if (!m_range.IsEmpty() && m_range.In(x, kTol))
        return;
    const double s = GetStep();
    if (m_nSegments <= 0 || m_range.IsEmpty()) {
        m_range.Include(x);
        return;
    }
    if (x > m_range.b) {
        m_range.Include(x);
        const double length = m_range.b - m_range.a;
        if (length > s) {
            // Whole steps are counted first, then one is added if more than kTol is left over:
            // 0..4 with step 2 and x = 7 gives 3, then 4 segments up to 8.
            m_nSegments = zTruncSaturate<int32_t>(length / s);
            if (m_nSegments * s <= length - kTol) {
                m_nSegments = Add(m_nSegments, 1);
                m_range.b = m_range.a + m_nSegments * s;
            }
        }
    } else if (x < m_range.a) {
        // Growth to the left keeps the right end fixed and moves the start by whole steps.
        const int k = DoubleQN::Ceil(m_range.b - x, s);
        if (k > 0 && k != m_nSegments) {
            m_nSegments = k;
            m_range.a = m_range.b - k * s;
        }
    }
}

void Grid1D::Snap(double& x)
{
    // The grid must reach x before the nearest knot is sought; if there is none, x stays as it is.
    Include(x);
    const int k = GetNearestKnot(x);
    if (k >= 0)
        x = GetKnot(k);
}

void Grid1D::SetSegmentCountEx(int count, bool keepStart)
{
    if (count <= 0 || count == m_nSegments)
        return;
    if (m_nSegments > 0) {
        // The step is read before the count changes, because it is what stays constant while one
        // end moves.
        const double s = GetStep();
        if (keepStart)
            m_range.b = m_range.a + count * s;
        else
            m_range.a = m_range.b - count * s;
    }
    m_nSegments = count;
}

void Grid1D::SetStepSize(double step, ETri mode)
{
    const double length = m_range.b - m_range.a;
    if (!(length > step) || !(step > kTol))
        return;
    // For length 10 and step 3, eUnknown keeps the range with 3 wider segments, eTrue shortens it
    // to 9 and eFalse takes 4 segments and length 12.
    m_nSegments = zTruncSaturate<int32_t>(length / step);
    if (mode == eUnknown || m_nSegments * step > length - kTol)
        return;
    if (mode == eFalse)
        m_nSegments = Add(m_nSegments, 1);
    m_range.b = m_range.a + m_nSegments * step;
}

void Grid1D::CoverRangeZeroAligned(const RangeR1& r, double step, double margin)
{
    const RangeR1 unit(0, step);
    // A single segment [0, step] makes GetSegm return multiples of step. With step 5, r = [3, 12]
    // and margin 1, the indexes are 0 and 2, and the added step gives 0..15 in 3 segments.
    const int k1 = unit.GetSegm(r.a - margin, 1);
    bool onKnot = false;
    const int k2 = unit.GetSegm(r.b + margin, 1, &onKnot);
    m_range.a = k1 * step;
    m_range.b = k2 * step;
    std::int64_t n = std::int64_t(k2) - k1;
    if (!onKnot) {
        m_range.b += step;
        ++n;
    }
    m_nSegments = n > INT32_MAX ? INT32_MAX : (n < INT32_MIN ? INT32_MIN : int(n));
}

bool Grid1D::Is(double a, double b, int count, double tol) const
{
    return m_range.Is(a, b, tol) && m_nSegments == count;
}

Grid1DLocation::~Grid1DLocation() = default;

} // namespace YM
