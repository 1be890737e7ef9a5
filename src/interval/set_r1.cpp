#include <ymbase/interval/set_r1.h>

#include <ymbase/platform/exception.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace YM {

namespace {

// Exact copy of limits and flag (RangeR1::operator= keeps values within T).
inline void Put(RangeR1& dst, const RangeR1& src)
{
    dst.a = src.a;
    dst.b = src.b;
    dst.external = src.external;
}

} // namespace

// ---- SetR1 ------------------------------------------------------------------

SetR1::~SetR1() = default;

void SetR1::Copy(const SetR1& other)
{
    if (&other == this)
        return;
    const INT_PTR n = other.m_nSize;
    SetSize(n);
    for (INT_PTR k = 0; k < n; ++k)
        Put(m_pData[k], other.m_pData[k]);
}

void SetR1::RemoveAt(INT_PTR i, INT_PTR nCount)
{
    if (i < 0 || nCount < 0 || i > m_nSize - nCount)
        ThrowInvalidArg("SetR1::RemoveAt: range outside the set");
    CArray<RangeR1>::RemoveAt(i, nCount);
}

void SetR1::AddRange(double a, double b) { Add(RangeR1(a, b)); }

void SetR1::SetRange(int i, double a, double b) { GetAt(i).Set(a, b); }

void SetR1::SetRange2(int i, double a, double b, const RangeR1* clip)
{
    RangeR1& e = GetAt(i);
    e.Set(a, b);
    if (clip)
        e.Intersect(*clip);
}

// Steps of the union once i (first element with b >= r.a, i < n) and j (first
// from i on with b >= r.b, or n for none) are known.
void SetR1::UniteAt(const RangeR1& r, INT_PTR i, INT_PTR j)
{
    const INT_PTR n = m_nSize;
    RangeR1& ei = m_pData[i];
    const bool inA = r.a >= ei.a;
    if (j >= n) {
        ei.Unite(r);
        CArray<RangeR1>::RemoveAt(i + 1, n - i - 1);
        return;
    }
    const bool inB = r.b >= m_pData[j].a;
    if (j == i) {
        if (inA)
            return;
        if (inB)
            ei.a = r.a;
        else
            InsertAt(i, r);
        return;
    }
    if (!inA)
        ei.a = r.a;
    ei.b = inB ? m_pData[j].b : r.b;
    CArray<RangeR1>::RemoveAt(i + 1, inB ? j - i : j - i - 1);
}

void SetR1::UniteLinear(const RangeR1& arg)
{
    const RangeR1 r(arg); // arg may live in this set
    if (r.IsEmpty())
        return;
    const INT_PTR n = m_nSize;
    INT_PTR i = 0;
    while (i < n && !(m_pData[i].b >= r.a))
        ++i;
    if (i == n) {
        Add(r);
        return;
    }
    INT_PTR j = i;
    while (j < n && !(m_pData[j].b >= r.b))
        ++j;
    UniteAt(r, i, j);
}

void SetR1::Unite(const RangeR1& arg)
{
    const RangeR1 r(arg); // arg may live in this set
    if (r.IsEmpty())
        return;
    if (!(r.a <= r.b)) { // reversed within T, or NaN: the plain search
        UniteLinear(r);
        return;
    }
    const INT_PTR n = m_nSize;
    const RangeR1* d = m_pData;
    // First index with b >= x, by bisection over [lo, n).
    auto firstEndAtOrAfter = [d, n](INT_PTR lo, double x) {
        INT_PTR hi = n;
        while (lo < hi) {
            const INT_PTR mid = lo + (hi - lo) / 2;
            if (d[mid].b >= x)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    const INT_PTR i = firstEndAtOrAfter(0, r.a);
    if (i == n) {
        Add(r);
        return;
    }
    UniteAt(r, i, firstEndAtOrAfter(i, r.b));
}

bool SetR1::IsStrictlyOrdered() const
{
    const INT_PTR n = m_nSize;
    for (INT_PTR k = 0; k < n; ++k) {
        if (!(m_pData[k].a <= m_pData[k].b))
            return false;
        if (k + 1 < n && !(m_pData[k].b < m_pData[k + 1].a))
            return false;
    }
    return true;
}

void SetR1::UniteEach(const SetR1& other)
{
    if (&other == this) {
        const SetR1 copy(other);
        UniteEach(copy);
        return;
    }
    const INT_PTR m = other.m_nSize;
    for (INT_PTR k = 0; k < m; ++k)
        UniteLinear(other.m_pData[k]);
}

void SetR1::Unite(const SetR1& other)
{
    if (&other == this) {
        const SetR1 copy(other);
        Unite(copy);
        return;
    }
    if (other.m_nSize == 0)
        return;
    // Sweep both sets in order of their starts (this set's element first on a
    // tie), checking on the way that both are in strict order; when they are
    // not, the sweep is dropped for the element-by-element union.
    // Each output element is a connected component of the union. The
    // element-by-element union keeps, for each component: the lowest start and
    // highest end, this set's value on a tie; the flag of its lowest element
    // among this set's elements and the elements of other that meet none of
    // this set's (those are inserted on their own before anything joins them).
    // The result goes straight into new storage, which then replaces this
    // set's.
    const RangeR1* s = m_pData;
    const RangeR1* o = other.m_pData;
    const INT_PTR n = m_nSize, m = other.m_nSize;
    SetR1 res;
    res.m_nGrowBy = m_nGrowBy;
    res.SetSize(n + m);
    RangeR1* out = res.m_pData;
    INT_PTR i = 0, j = 0, k = -1;
    bool ordered = true;
    bool taken = false; // the flag of out[k] is final
    while (i < n || j < m) {
        const bool fromS = j >= m || (i < n && s[i].a <= o[j].a);
        const RangeR1& e = fromS ? s[i] : o[j];
        bool candidate = true;
        if (fromS) {
            ordered &= (e.a <= e.b) & (i == 0 || s[i - 1].b < e.a);
        } else {
            ordered &= (e.a <= e.b) & (j == 0 || o[j - 1].b < e.a);
            // An element of other stands alone against this set when it
            // meets neither the last element of this set taken nor the next.
            const bool meetsPrev = i > 0 && s[i - 1].b >= e.a;
            const bool meetsNext = i < n && s[i].a <= e.b;
            candidate = !meetsPrev && !meetsNext;
        }
        if (k >= 0 && e.a <= out[k].b) {
            RangeR1& cur = out[k];
            if (e.b > cur.b || (fromS && e.b == cur.b))
                cur.b = e.b;
            if (candidate && !taken) {
                cur.external = e.external;
                taken = true;
            }
        } else {
            RangeR1& cur = out[++k];
            cur.a = e.a;
            cur.b = e.b;
            cur.external = candidate && e.external;
            taken = candidate;
        }
        if (fromS)
            ++i;
        else
            ++j;
    }
    if (!ordered) {
        if (!UniteSorted(o, m))
            UniteEach(other);
        return;
    }
    res.SetSize(k + 1);
    CArray<RangeR1>::operator=(std::move(res));
}

namespace {

// An interval to unite, carried through the sort so that the sweep reads in
// order: its limits, and 2 k + flag for its place k in the given order.
struct Piece {
    double a;
    double b;
    INT_PTR t;
};

bool PieceLess(const Piece& x, const Piece& y) { return x.a < y.a || (x.a == y.a && x.t < y.t); }

// Sorts [first, last) by (a, t); by insertion when short.
void SortPieces(Piece* first, Piece* last)
{
    if (last - first > 16) {
        std::sort(first, last, PieceLess);
        return;
    }
    if (last - first < 2)
        return;
    for (Piece* i = first + 1; i != last; ++i) {
        const Piece v = *i;
        Piece* j = i;
        for (; j != first && PieceLess(v, j[-1]); --j)
            *j = j[-1];
        *j = v;
    }
}

// The pieces of the intervals r[k] that are not empty, in order of (a, t),
// handed out group by group. Two rounds of bucketing by start keep the memory
// traffic sequential however many there are: the pieces are scattered
// straight from r into groups of about kGroup, at most kMaxGroups (equal
// widths between the lowest and the highest start lo and hi; few enough that
// every group's write position stays in the first-level cache), then each
// group, small enough to stay in the cache itself, is scattered again into
// buckets of a few pieces that are sorted on their own. Both scatters are
// stable and both bucketings are monotone in a, so equal starts keep the
// given order. Few intervals, a span of no finite width, and a group far
// above its share (clustered starts) are sorted whole.
class PieceSorter {
public:
    PieceSorter(const RangeR1* r, INT_PTR count, std::size_t m, double lo, double hi)
        : m_p(std::make_unique_for_overwrite<Piece[]>(m)), m_lo(lo)
    {
        const auto piece = [r](INT_PTR k) { return Piece{r[k].a, r[k].b, 2 * k + (r[k].external ? 1 : 0)}; };
        const std::size_t groups = std::clamp<std::size_t>(m / kGroup, 1, kMaxGroups);
        m_scale = double(groups) / (hi - lo);
        if (m < kFew || !std::isfinite(hi - lo) || !std::isfinite(m_scale)) {
            std::size_t q = 0;
            for (INT_PTR k = 0; k < count; ++k)
                if (!r[k].IsEmpty())
                    m_p[q++] = piece(k);
            m_start = {0, m};
            m_whole = true;
            return;
        }
        const auto group = [this, groups](double a) {
            return std::min(groups - 1, std::size_t((a - m_lo) * m_scale));
        };
        m_start.assign(groups + 1, 0);
        for (INT_PTR k = 0; k < count; ++k)
            if (!r[k].IsEmpty())
                ++m_start[group(r[k].a) + 1];
        for (std::size_t g = 1; g <= groups; ++g)
            m_start[g] += m_start[g - 1];
        std::vector<std::size_t> next(m_start.begin(), m_start.end() - 1);
        for (INT_PTR k = 0; k < count; ++k)
            if (!r[k].IsEmpty())
                m_p[next[group(r[k].a)]++] = piece(k);
    }

    std::size_t Groups() const { return m_start.size() - 1; }

    // Group g in order (the groups follow each other in order of their
    // starts); valid until the next call.
    std::pair<const Piece*, const Piece*> Sorted(std::size_t g)
    {
        Piece* first = m_p.get() + m_start[g];
        Piece* last = m_p.get() + m_start[g + 1];
        const std::size_t c = std::size_t(last - first);
        if (m_whole || c <= 2 * kPerBucket || c > kLocal) {
            SortPieces(first, last);
            return {first, last};
        }
        // Within the group, a fine bucket index that is monotone in a.
        const std::size_t buckets = c / kPerBucket;
        const double scale = m_scale * double(buckets), base = double(g) * double(buckets);
        const double lo = m_lo;
        const auto bucket = [lo, scale, base, buckets](double a) {
            const double x = (a - lo) * scale - base;
            return x <= 0 ? std::size_t(0) : std::min(buckets - 1, std::size_t(x));
        };
        m_end.assign(buckets + 1, 0);
        for (const Piece* p = first; p != last; ++p)
            ++m_end[bucket(p->a) + 1];
        for (std::size_t b = 1; b <= buckets; ++b)
            m_end[b] += m_end[b - 1];
        if (m_scratch.size() < c)
            m_scratch.resize(c);
        Piece* out = m_scratch.data();
        for (const Piece* p = first; p != last; ++p)
            out[m_end[bucket(p->a)]++] = *p; // m_end[b] ends up at the end of bucket b
        for (std::size_t b = 0; b < buckets; ++b)
            SortPieces(out + (b == 0 ? 0 : m_end[b - 1]), out + m_end[b]);
        return {out, out + c};
    }

    // All m pieces in order.
    const Piece* All()
    {
        for (std::size_t g = 0; g < Groups(); ++g) {
            const auto [first, last] = Sorted(g);
            Piece* place = m_p.get() + m_start[g];
            if (first != place)
                std::copy(first, last, place);
        }
        return m_p.get();
    }

private:
    static constexpr std::size_t kFew = 128;          // fewer pieces are sorted whole
    static constexpr std::size_t kGroup = 1024;       // pieces per group on average
    static constexpr std::size_t kMaxGroups = 256;    // write positions of the first scatter: 16 KB of lines
    static constexpr std::size_t kLocal = 16 * 1024;  // the largest group bucketed again
    static constexpr std::size_t kPerBucket = 4;      // pieces per bucket on average

    std::unique_ptr<Piece[]> m_p;      // group by group
    std::vector<std::size_t> m_start;  // group g: m_p[m_start[g]] ... m_p[m_start[g + 1] - 1]
    std::vector<std::size_t> m_end;    // per bucket of one group
    std::vector<Piece> m_scratch;      // one group, sorted
    double m_lo;
    double m_scale = 0;
    bool m_whole = false;
};

// The union of a set in strict order and pieces fed in order of (a, t),
// written into raw storage for as many elements as both together. The set's
// element comes first on a tie of starts, as it came first. Each output
// element is a connected component: the lowest start and the highest end,
// the earlier value on a tie, and the flag of its first founder.
class UniteSweep {
public:
    UniteSweep(const RangeR1* s, INT_PTR n, RangeR1* out) : m_s(s), m_n(n), m_out(out) {}

    // The next pieces; founder[q] tells whether piece q founds its element
    // (founder null: every one does).
    void Feed(const Piece* p, const Piece* end, const char* founder)
    {
        for (; p != end; ++p) {
            while (m_i < m_n && m_s[m_i].a <= p->a)
                TakeFromSet();
            Take(p->a, p->b, (p->t & 1) != 0, p->t, founder == nullptr || *founder++ != 0);
        }
    }

    // The rest of the set; returns the number of elements written.
    INT_PTR Finish()
    {
        while (m_i < m_n)
            TakeFromSet();
        return m_w + 1;
    }

private:
    void TakeFromSet()
    {
        const RangeR1& e = m_s[m_i++];
        Take(e.a, e.b, e.external, -1, true);
    }

    // t: that of the piece, -1 for the set's element.
    void Take(double a, double b, bool external, INT_PTR t, bool founds)
    {
        if (m_w >= 0 && a <= m_out[m_w].b) {
            RangeR1& cur = m_out[m_w];
            if (b > cur.b || (b == cur.b && t < m_endTime)) {
                cur.b = b;
                m_endTime = t;
            }
            if (founds && !m_taken) {
                cur.external = external;
                m_taken = true;
            }
        } else {
            RangeR1* cur = ::new (static_cast<void*>(m_out + ++m_w)) RangeR1(a, b);
            cur->external = founds && external;
            m_endTime = t;
            m_taken = founds;
        }
    }

    const RangeR1* m_s;
    INT_PTR m_n;
    RangeR1* m_out;
    INT_PTR m_i = 0;
    INT_PTR m_w = -1;
    INT_PTR m_endTime = -1; // t of the value that gave out[w].b
    bool m_taken = false;   // the flag of out[w] is final
};

// Prefix maxima over positions 0 ... n - 1, NaN while nothing is stored.
class PrefixMax {
public:
    explicit PrefixMax(std::size_t n) : m_v(n + 1, std::numeric_limits<double>::quiet_NaN()) {}
    void Raise(std::size_t pos, double x)
    {
        for (std::size_t k = pos + 1; k < m_v.size(); k += k & (~k + 1))
            m_v[k] = std::fmax(m_v[k], x);
    }
    // The largest value stored at positions below end; NaN when none.
    double Below(std::size_t end) const
    {
        double best = std::numeric_limits<double>::quiet_NaN();
        for (std::size_t k = end; k > 0; k -= k & (~k + 1))
            best = std::fmax(best, m_v[k]);
        return best;
    }

private:
    std::vector<double> m_v;
};

} // namespace

bool SetR1::UniteSorted(const RangeR1* r, INT_PTR count)
{
    if (!IsStrictlyOrdered())
        return false;
    const RangeR1* s = m_pData;
    const INT_PTR n = m_nSize;
    std::size_t m = 0; // intervals that are not empty
    double lo = 0, hi = 0; // their lowest and highest start
    bool someSet = false, someClear = false;
    for (INT_PTR k = 0; k < count; ++k) {
        const RangeR1& e = r[k];
        if (e.IsEmpty())
            continue;
        if (!(e.a <= e.b))
            return false;
        lo = m == 0 ? e.a : std::min(lo, e.a);
        hi = m == 0 ? e.a : std::max(hi, e.a);
        ++m;
        (e.external ? someSet : someClear) = true;
    }
    if (m == 0)
        return true;
    for (INT_PTR k = 0; k < n; ++k)
        (s[k].external ? someSet : someClear) = true;
    PieceSorter sorter(r, count, m, lo, hi);

    // The result goes into new raw storage, element by element.
    SetR1 res;
    res.m_nGrowBy = m_nGrowBy;
    res.Reserve(n + INT_PTR(m));
    UniteSweep sweep(s, n, res.m_pData);
    if (!(someSet && someClear)) {
        // One flag value throughout: every interval may count as a founder,
        // and each group is swept as soon as it is sorted.
        for (std::size_t g = 0; g < sorter.Groups(); ++g) {
            const auto [first, last] = sorter.Sorted(g);
            sweep.Feed(first, last, nullptr);
        }
    } else {
        // One by one, a merged element keeps the flag of its lowest founder:
        // an interval that met nothing when it came (this set's elements
        // count as founders).
        const Piece* p = sorter.All();
        std::vector<char> founder(m, 1); // by sorted place
        std::vector<std::size_t> byTime(m); // sorted places in the given order
        {
            std::vector<std::size_t> place(std::size_t(count), 0);
            for (std::size_t q = 0; q < m; ++q)
                place[std::size_t(p[q].t / 2)] = q;
            std::size_t t = 0;
            for (INT_PTR k = 0; k < count; ++k)
                if (!r[k].IsEmpty())
                    byTime[t++] = place[std::size_t(k)];
        }
        PrefixMax earlier(m); // ends of the intervals that came before, at their sorted places
        for (const std::size_t q : byTime) {
            const Piece& e = p[q];
            // This set's elements: the first ending at or after e.a.
            const RangeR1* f = std::partition_point(s, s + n, [&e](const RangeR1& x) { return x.b < e.a; });
            bool meets = f != s + n && f->a <= e.b;
            if (!meets) {
                // Earlier intervals starting at or before e.b: one meets e when its end reaches e.a.
                const Piece* end = std::partition_point(p, p + m, [&e](const Piece& x) { return x.a <= e.b; });
                meets = earlier.Below(std::size_t(end - p)) >= e.a;
            }
            founder[q] = meets ? 0 : 1;
            earlier.Raise(q, e.b);
        }
        sweep.Feed(p, p + m, founder.data());
    }
    res.m_nSize = sweep.Finish();
    CArray<RangeR1>::operator=(std::move(res));
    return true;
}

void SetR1::UniteMany(const RangeR1* r, INT_PTR count)
{
    if (count < 0 || (count > 0 && r == nullptr))
        ThrowInvalidArg("SetR1::UniteMany: no intervals");
    if (count == 0 || UniteSorted(r, count))
        return;
    const std::vector<RangeR1> copy(r, r + count); // r may live in this set
    for (const RangeR1& e : copy)
        Unite(e);
}

bool SetR1::IntersectEach(const RangeR1& arg)
{
    const RangeR1 r(arg); // arg may live in this set
    for (INT_PTR k = m_nSize - 1; k >= 0; --k) {
        if (!m_pData[k].Intersect(r))
            CArray<RangeR1>::RemoveAt(k, 1);
    }
    return m_nSize > 0;
}

bool SetR1::Intersect(const RangeR1& r)
{
    const RangeR1 clip(r); // r may live in this array
    const INT_PTR n = m_nSize;
    INT_PTR w = 0;
    for (INT_PTR k = 0; k < n; ++k) {
        if (m_pData[k].Intersect(clip)) {
            if (w != k)
                Put(m_pData[w], m_pData[k]);
            ++w;
        }
    }
    SetSize(w);
    return w > 0;
}

void SetR1::GetComplimentarySet(const RangeR1& bounds, SetR1& out) const
{
    const RangeR1 bnd(bounds); // bounds may live in out
    SetR1 c(*this);
    c.Intersect(bnd);
    if (c.IsEmpty()) {
        out.RemoveAll();
        out.Add(bnd);
        return;
    }
    const INT_PTR k = c.m_nSize;
    const bool leading = c.m_pData[0].a - bnd.a > kTol;
    const bool trailing = bnd.b - c.m_pData[k - 1].b > kTol;
    const INT_PTR count = (k - 1) + (leading ? 1 : 0) + (trailing ? 1 : 0);
    // Fresh elements, so that no flag of out's old elements (this set's own,
    // when out is this set) marks a gap.
    out.RemoveAll();
    out.SetSize(count);
    INT_PTR w = 0;
    if (leading)
        out.m_pData[w++].Set(bnd.a, c.m_pData[0].a);
    for (INT_PTR q = 1; q < k; ++q)
        out.m_pData[w++].Set(c.m_pData[q - 1].b, c.m_pData[q].a);
    if (trailing)
        out.m_pData[w++].Set(c.m_pData[k - 1].b, bnd.b);
}

void SetR1::GetBounds(RangeR1& out) const
{
    out.SetEmpty();
    for (INT_PTR k = 0; k < m_nSize; ++k)
        out.Unite(m_pData[k]);
}

void SetR1::Expand(double d)
{
    for (INT_PTR k = 0; k < m_nSize; ++k)
        m_pData[k].Expand(d);
}

void SetR1::Center(const SetR1& other)
{
    if (other.m_nSize != m_nSize)
        return;
    for (INT_PTR k = m_nSize - 1; k >= 0; --k)
        m_pData[k].Center(other.m_pData[k]);
}

int SetR1::FindRange(double x) const
{
    for (INT_PTR k = 0; k < m_nSize; ++k) {
        if (m_pData[k].In(x, kTol))
            return int(k);
    }
    return -1;
}

int SetR1::FindPrevRange(double x, bool* inside) const
{
    for (INT_PTR k = 0; k < m_nSize; ++k) {
        if (m_pData[k].b >= x) {
            if (inside)
                *inside = x >= m_pData[k].a;
            return int(k);
        }
    }
    return -1;
}

double SetR1::GetFirstPoint(double x) const
{
    if (m_nSize == 0)
        return kUnset;
    if (x <= -kInfinity)
        return m_pData[0].a;
    const int i = FindPrevRange(x);
    if (i < 0)
        return kUnset;
    return x >= m_pData[i].a ? x : m_pData[i].a;
}

bool SetR1::GetFirstPoint(const CArray<SetR1*>& sets, double x, Pair2<int, double>& out)
{
    double best = kInfinity;
    int index = -1;
    for (INT_PTR k = 0; k < sets.GetSize(); ++k) {
        const SetR1* s = sets.GetData()[k];
        if (!s)
            continue;
        const double v = s->GetFirstPoint(x);
        if (v < best) {
            best = v;
            index = int(k);
        }
    }
    out = Pair2<int, double>(index, best);
    return index >= 0;
}

double SetR1::GetLastPoint() const { return m_nSize == 0 ? kUnset : m_pData[m_nSize - 1].b; }

double SetR1::GetLastPointFirstRange() const { return m_nSize == 0 ? kUnset : m_pData[0].b; }

bool SetR1::GetLastPointFirstRange(const CArray<SetR1*>& sets, Pair2<int, double>& out)
{
    double best = kInfinity;
    int index = -1;
    for (INT_PTR k = 0; k < sets.GetSize(); ++k) {
        const SetR1* s = sets.GetData()[k];
        if (!s || s->IsEmpty())
            continue;
        const double v = s->m_pData[0].b;
        if (v < kUnset && v < best) {
            best = v;
            index = int(k);
        }
    }
    out = Pair2<int, double>(index, best);
    return index >= 0;
}

int SetR1::GetSingletonCount() const
{
    int count = 0;
    for (INT_PTR k = 0; k < m_nSize; ++k)
        count += m_pData[k].IsSingleton() ? 1 : 0;
    return count;
}

int SetR1::ListSingletons(CArray<double>& out) const
{
    int count = 0;
    for (INT_PTR k = 0; k < m_nSize; ++k) {
        if (m_pData[k].IsSingleton()) {
            out.Add(m_pData[k].a);
            ++count;
        }
    }
    return count;
}

void SetR1::RemoveSingletons()
{
    const INT_PTR n = m_nSize;
    INT_PTR w = 0;
    for (INT_PTR k = 0; k < n; ++k) {
        if (!m_pData[k].IsSingleton()) {
            if (w != k)
                Put(m_pData[w], m_pData[k]);
            ++w;
        }
    }
    SetSize(w);
}

void SetR1::MergeAdjacentEach()
{
    for (INT_PTR i = m_nSize - 1; i >= 1; --i) {
        if (std::fabs(m_pData[i - 1].b - m_pData[i].a) < kTol) {
            m_pData[i - 1].b = m_pData[i].b;
            CArray<RangeR1>::RemoveAt(i, 1);
        }
    }
}

void SetR1::MergeAdjacent()
{
    // The joins depend only on the original facing limits (a run of touching
    // neighbours becomes its first element with the last one's end), so one
    // forward pass gives the result of the backward one.
    const INT_PTR n = m_nSize;
    if (n < 2)
        return;
    INT_PTR w = 0;
    INT_PTR k = 0;
    while (k < n) {
        INT_PTR last = k;
        while (last + 1 < n && std::fabs(m_pData[last].b - m_pData[last + 1].a) < kTol)
            ++last;
        const double end = m_pData[last].b;
        if (w != k)
            Put(m_pData[w], m_pData[k]);
        m_pData[w].b = end;
        ++w;
        k = last + 1;
    }
    SetSize(w);
}

void SetR1::MakeValid()
{
    RemoveSingletons();
    MergeAdjacent();
}

bool SetR1::IsValid() const
{
    for (INT_PTR k = 0; k < m_nSize; ++k) {
        if (m_pData[k].IsEmpty())
            return false;
    }
    return true;
}

bool SetR1::IsValidEx(double gap) const
{
    if (!IsValid())
        return false;
    for (INT_PTR k = 1; k < m_nSize; ++k) {
        if (!(m_pData[k - 1].b <= m_pData[k].a - gap))
            return false;
    }
    return true;
}

bool SetR1::Is(double a, double b) const { return m_nSize == 1 && m_pData[0].Is(a, b, kTol); }

bool SetR1::Is(int i, double a, double b) const { return GetAt(i).Is(a, b, kTol); }

bool SetR1::Is2(double a, double b, double tol) const { return m_nSize == 1 && m_pData[0].Is(a, b, tol); }

bool SetR1::Is2(int i, double a, double b, double tol) const { return GetAt(i).Is(a, b, tol); }

// ---- SetR1Spaced --------------------------------------------------------------

SetR1Spaced::~SetR1Spaced() = default;

int SetR1Spaced::GetCenter() const { return m_nSize == 0 ? 0 : int((m_nSize - 1) / 2); }

void SetR1Spaced::Arrange()
{
    const INT_PTR n = m_nSize;
    if (n < 2)
        return;
    const int c = GetCenter();
    if (c < n - 1)
        PushRange(c + 1, false, At(c).b - At(c + 1).a);
    if (c >= 1)
        PushRange(c - 1, true, At(c - 1).b - At(c).a);
}

void SetR1Spaced::Arrange(double d)
{
    if (d <= -kTol)
        return;
    if (std::fabs(d) < kTol) {
        Arrange();
        return;
    }
    SetR1Spaced copy(*this);
    copy.Expand(d / 2);
    copy.Arrange();
    Center(copy);
}

double SetR1Spaced::PushRange(int i, bool left, double amount)
{
    const INT_PTR n = m_nSize;
    if (n < 2 || i >= n)
        return 0;
    const int c = GetCenter();
    if (left) {
        int last = i <= c ? 0 : c + 1;
        if (last > n - 1)
            last = int(n - 1);
        if (i < last)
            return amount;
        for (int k = i; k >= last; --k)
            amount = PushSingleRange(k, true, amount);
    } else {
        int last = i >= c ? int(n - 1) : c - 1;
        if (last < 0)
            last = 0;
        if (i > last)
            return amount;
        for (int k = i; k <= last; ++k)
            amount = PushSingleRange(k, false, amount);
    }
    return amount;
}

double SetR1Spaced::PushSingleRange(int i, bool left, double amount)
{
    const INT_PTR n = m_nSize;
    if (i >= n)
        return 0;
    RangeR1& e = GetAt(i); // a negative index throws here, before any change
    double shift = amount >= 0 ? amount : 0;
    if (left)
        shift = -shift;
    if (left ? i <= 0 : i >= n - 1) {
        e.Translate(shift);
        return amount;
    }
    const double g = left ? e.a - At(i - 1).b : At(i + 1).a - e.b;
    if (g < 0 && amount < 0) {
        shift = g > amount ? g : amount;
        if (left)
            shift = -shift;
    }
    e.Translate(shift);
    return amount - g;
}

bool SetR1Spaced::IsValidEx(double gap) const
{
    if (!IsValid())
        return false;
    for (INT_PTR k = 0; k + 1 < m_nSize; ++k) {
        if (!(At(k + 1).a - At(k).b >= gap - kTol))
            return false;
    }
    return true;
}

} // namespace YM
