#include <ymbase/interval/map_affine.h>

#include <ymbase/frame/solver.h>

namespace YM {

// Copies are exact: the intervals' tolerant assignment is not used here.
MapAffine::MapAffine(const MapAffine& other) : m_ranges{other.m_ranges[0], other.m_ranges[1]} {}

MapAffine& MapAffine::operator=(const MapAffine& other)
{
    for (int k = 0; k < 2; ++k) {
        m_ranges[k].a = other.m_ranges[k].a;
        m_ranges[k].b = other.m_ranges[k].b;
        m_ranges[k].external = other.m_ranges[k].external;
    }
    return *this;
}

double MapAffine::Map(double x) const { return m_ranges[0].Map(x, m_ranges[1]); }

void MapAffine::Map(const RangeR1& in, RangeR1& out) const
{
    const double a = Map(in.a);
    const double b = Map(in.b);
    out.a = a;
    out.b = b;
}

// The interpolator's extremum inside an interval takes a RangeR1, so it is
// defined with the intervals.
bool Interpolator::GetInternalMinMax(const RangeR1& r, double& value) const
{
    const double mm = m();
    if (std::fabs(mm) < kTol)
        return false;
    const double t = -0.5 * H() / mm;
    if (!r.InOpen(t, kTol))
        return false;
    const int k = X(0) > t ? 0 : 1;
    const double h = X(k + 1) - X(k);
    if (h <= kTol)
        return false;
    value = aitken(k + (t - X(k)) / h, 2);
    return true;
}

} // namespace YM
