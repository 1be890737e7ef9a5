// The persisted forms of the interval types: the "Rg" value element of
// RangeR1, the binary forms of RangeR1 (16 bytes), RangeS1 (17 bytes),
// CAISimpArr<Range> (two counts) and the 32-byte records of the growable
// array of RangeR1. Every load reads into locals first, so that truncated or
// bad data raises CArchiveException and leaves the value as it was.
#include "forms_bytes.h"

#include <ymbase/circle/range_s1.h>
#include <ymbase/interval/range_multi.h>
#include <ymbase/interval/set_r1.h>
#include <ymbase/persist/pcex_base.h>
#include <ymbase/platform/archive.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace YM {

// ---- RangeR1 ----------------------------------------------------------------

void RangeR1::PersistXML(PCExBase& pc)
{
    double pair[2] = {a, b};
    pc.PersistData("Rg", pair, 2, true);
    if (!pc.IsStoring()) {
        a = pair[0];
        b = pair[1];
    }
}

void RangeR1::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << a << b;
        return;
    }
    double la, lb;
    ar >> la >> lb;
    a = la;
    b = lb;
}

// ---- RangeS1 ----------------------------------------------------------------

void RangeS1::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        RangeR1::Serialize(ar);
        ar << static_cast<unsigned char>(state);
        return;
    }
    RangeR1 ends(a, b);
    ends.Serialize(ar);
    unsigned char s;
    ar >> s;
    a = ends.a;
    b = ends.b;
    state = ByteToState(s);
}

// ---- CAISimpArr<Range> ------------------------------------------------------

namespace {

// Loading creates at most this many default ranges: the form carries no
// range values, so a larger count is corrupt data rather than a real array.
constexpr int32_t kMaxLoadedRanges = 1 << 16;

} // namespace

template <>
void CAISimpArr<Range>::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(m_nMax) << static_cast<uint32_t>(m_nCount);
        for (INT_PTR k = 0; k < m_nCount; ++k)
            m_pData[k].Serialize(ar);
        return;
    }
    int32_t c, n;
    ar >> c >> n;
    if (c < 0 || n < 0 || n > c)
        ThrowArchive(CArchiveException::badSchema, ar.GetFile()->GetFilePath());
    // Storage that must grow holds default ranges, as when it grows to the
    // stored capacity; only the count's worth is allocated.
    if (c > m_nMax) {
        if (n > kMaxLoadedRanges)
            ThrowArchive(CArchiveException::badSchema, ar.GetFile()->GetFilePath());
        Reallocate(n, false);
    }
    m_nCount = n;
    for (INT_PTR k = 0; k < m_nCount; ++k)
        m_pData[k].Serialize(ar);
}

// ---- growable array of RangeR1 ----------------------------------------------

template <>
void SerializeElements<RangeR1>(CArchive& ar, RangeR1* elements, INT_PTR n)
{
    // Records go through the archive in runs of up to 64 KiB, a buffer that
    // stays in cache between the elements and the file.
    constexpr INT_PTR kRun = 32768;
    std::vector<unsigned char> buf(std::size_t(32 * std::min(n, kRun)));
    const bool storing = detail::ArchiveIsStoring(ar);
    for (INT_PTR done = 0; done < n;) {
        const INT_PTR k = std::min(kRun, n - done);
        const std::size_t bytes = std::size_t(32 * k);
        RangeR1* e = elements + done;
        if (storing) {
            std::memset(buf.data(), 0, bytes);
            for (INT_PTR i = 0; i < k; ++i) {
                unsigned char* rec = buf.data() + 32 * i;
                forms::PutDouble(rec + 8, e[i].a);
                forms::PutDouble(rec + 16, e[i].b);
                rec[24] = e[i].external ? 1 : 0;
            }
            detail::ArchiveWriteBytes(ar, buf.data(), bytes);
        } else {
            detail::ArchiveReadBytes(ar, buf.data(), bytes);
            for (INT_PTR i = 0; i < k; ++i) {
                const unsigned char* rec = buf.data() + 32 * i;
                e[i].a = forms::GetDouble(rec + 8);
                e[i].b = forms::GetDouble(rec + 16);
                e[i].external = rec[24] != 0;
            }
        }
        done += k;
    }
}

} // namespace YM
