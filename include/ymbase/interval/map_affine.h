#pragma once
// MapAffine: the affine map from a source interval onto a target interval.
#include <ymbase/interval/range_r1.h>
#include <ymbase/platform/export.h>

namespace YM {

class YM_API MapAffine {
public:
    // m_ranges[0] is the target, m_ranges[1] the source.
    RangeR1 m_ranges[2];

    // Both intervals empty.
    MapAffine() = default;
    MapAffine(const MapAffine& other);
    MapAffine& operator=(const MapAffine& other);

    // The target's point at the ratio of x in the source; the target's start
    // when the source is shorter than T.
    double Map(double x) const;
    // out.a = Map(in.a), out.b = Map(in.b), written directly.
    void Map(const RangeR1& in, RangeR1& out) const;
};

} // namespace YM
