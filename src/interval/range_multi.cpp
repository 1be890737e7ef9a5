/*
 * Keeps a list of ranges in a growable array and offers union, intersection and lookup on it. Add
 * relies on elements that ascend and do not overlap, and merges a new range so that this stays
 * true; the positional edits put elements where the caller says, and IsValid can check the order
 * afterwards. Insertion and replacement of whole lists meet in Splice, whose callers first copy a
 * list that is passed to itself. Empty elements may remain after an intersection, so a nonzero
 * count does not mean a nonempty set.
 */
#include <ymbase/interval/range_multi.h>

#include <ymbase/frame/tolerance.h>

namespace YM {

RangeMulti::RangeMulti(int m)
{
    // The count is checked before SetCount sees it.
    if (m < 0)
        ThrowInvalidArg("RangeMulti: negative count");
    SetCount(m);
}

RangeMulti::RangeMulti(const RangeMulti& other) : CAISimpArr<Range>() { Copy(other); }

RangeMulti& RangeMulti::operator=(const RangeMulti& other)
{
    Copy(other);
    return *this;
}

void RangeMulti::Copy(const RangeMulti& other)
{
    if (&other == this)
        return;
    SetCount(other.m_nCount);
    for (INT_PTR k = 0; k < m_nCount; ++k) {
        Range e;
        e.Copy(other.m_pData[k]);
        Put(m_pData[k], e);
    }
}

RangeMulti::~RangeMulti() = default;

void RangeMulti::SetFull()
{
    SetCount(1);
    m_pData[0].SetFull();
}

void RangeMulti::SetFullAngle()
{
    SetCount(1);
    m_pData[0].SetFullAngle();
}

void RangeMulti::Set(INT_PTR i, double a, double b) { GetAt(i).Set(a, b); }

void RangeMulti::SetAtGrow(INT_PTR i, double a, double b) { CAISimpArr<Range>::SetAtGrow(i, Range(a, b)); }

void RangeMulti::InsertAt(INT_PTR i, const Range& r)
{
    // The local copy is taken before the array changes, so r may be one of its elements.
    Range e;
    e.Copy(r);
    CAISimpArr<Range>::InsertAt(i, e);
}

void RangeMulti::Splice(INT_PTR at, INT_PTR removed, const RangeMulti& other)
{
    // Here other must not be this array, and it must hold at least as many elements as are
    // removed.
    const INT_PTR n = other.m_nCount;
    Grow(m_nCount + n - removed);
    // The tail moves last element first, so no element is overwritten before it is read. With 5
    // elements, at = 1, removed = 1 and n = 3, elements 4, 3, 2 go to 6, 5, 4 and the new ones
    // fill 1 to 3.
    for (INT_PTR k = m_nCount - 1; k >= at + removed; --k)
        Put(m_pData[k + n - removed], m_pData[k]);
    for (INT_PTR k = 0; k < n; ++k)
        Assign(m_pData[at + k], other.m_pData[k]);
    m_nCount += n - removed;
}

void RangeMulti::InsertAfter(INT_PTR i, const RangeMulti& other)
{
    // An index of -1 is allowed and inserts before the first element.
    if (i < -1 || i >= m_nCount)
        ThrowInvalidArg("RangeMulti::InsertAfter: index outside the array");
    if (other.m_nCount == 0)
        return;
    if (&other == this) {
        const RangeMulti copy(other);
        Splice(i + 1, 0, copy);
    } else {
        Splice(i + 1, 0, other);
    }
}

void RangeMulti::SetAt(INT_PTR i, const RangeMulti& other)
{
    Check(i);
    // An empty list leaves element i in place instead of deleting it.
    if (other.m_nCount == 0)
        return;
    if (&other == this) {
        const RangeMulti copy(other);
        Splice(i, 1, copy);
    } else {
        Splice(i, 1, other);
    }
}

void RangeMulti::Remove(INT_PTR i, INT_PTR j)
{
    // Both indexes are inclusive; a reversed pair is a no-op and is not range-checked.
    if (j < i)
        return;
    if (i < 0 || j >= m_nCount)
        ThrowInvalidArg("RangeMulti::Remove: index outside the array");
    RemoveAt(i, j - i + 1);
}

void RangeMulti::Add(const Range& r)
{
    if (r.IsEmpty())
        return;
    const Range x(r); // r may live in this array
    const INT_PTR n = m_nCount;
    INT_PTR i = -1;
    // Finds the last element starting at or before x, within kTol; x is inserted after it if
    // nothing overlaps.
    for (INT_PTR k = n - 1; k >= 0; --k) {
        if (x.a + kTol > m_pData[k].a) {
            i = k;
            break;
        }
    }
    INT_PTR j = -1;
    // Earlier elements end before element i starts, so the search can begin there. The closed test
    // also joins ranges that merely touch.
    for (INT_PTR k = i > 0 ? i : 0; k < n; ++k) {
        if (!m_pData[k].RangeR1::IsEmptyIntersection(x, false)) {
            j = k;
            break;
        }
    }
    if (j < 0) {
        InsertAt(i + 1, x);
        return;
    }
    INT_PTR last = j;
    for (INT_PTR k = n - 1; k > j; --k) {
        if (!m_pData[k].RangeR1::IsEmptyIntersection(x, false)) {
            last = k;
            break;
        }
    }
    // Elements j to last melt into one. Adding [1, 5] to [0, 2], [4, 6], [8, 9] gives j = 0 and
    // last = 1, so the list becomes [0, 6], [8, 9].
    m_pData[j].RangeR1::Unite(x);
    if (last > j) {
        m_pData[last].RangeR1::Unite(x);
        m_pData[j].RangeR1::Unite(m_pData[last]);
        RemoveAt(j + 1, last - j);
    }
}

void RangeMulti::Unite(const RangeMulti& other)
{
    // Add changes the array while other is being walked, so a list united with itself is copied
    // first.
    if (&other == this) {
        const RangeMulti copy(other);
        Unite(copy);
        return;
    }
    for (INT_PTR k = 0; k < other.m_nCount; ++k)
        Add(other.m_pData[k]);
}

bool RangeMulti::Intersect(const Range& r)
{
    // The copy keeps the clip range fixed if r is an element of this list.
    const Range clip(r);
    bool any = false;
    for (INT_PTR k = 0; k < m_nCount; ++k)
        any = m_pData[k].RangeR1::Intersect(clip) || any;
    return any;
}

void RangeMulti::Intersect(const RangeMulti& other)
{
    if (other.IsEmpty()) {
        m_nCount = 0;
        return;
    }
    RangeMulti out;
    // One slot is filled for each pair of elements, ordered by this list first; pairs without a
    // common part are stored too.
    out.SetCount(m_nCount * other.m_nCount);
    INT_PTR w = 0;
    for (INT_PTR i = 0; i < m_nCount; ++i) {
        for (INT_PTR k = 0; k < other.m_nCount; ++k) {
            Range c(other.m_pData[k]);
            c.RangeR1::Intersect(m_pData[i]);
            Put(out.m_pData[w++], c);
        }
    }
    // Take over the result's storage.
    delete[] m_pData;
    m_nMax = out.m_nMax;
    m_nCount = out.m_nCount;
    m_pData = out.Detach();
}

void RangeMulti::IntersectS1(const RangeS1& s, const RangeS1& t)
{
    const RangeS1 ss(s), tt(t); // either may be an element's storage elsewhere
    auto angle = [](double from, double to) {
        Range e(Range::eScalarAngle);
        e.Set(from, to);
        return e;
    };
    // A copy of an arc keeps the arc's state (a fresh angle range is full,
    // and Copy keeps the state of a range whose ends are the same angle).
    auto copyOf = [](const RangeS1& arc) {
        Range e(Range::eScalarAngle);
        e.Copy(arc);
        e.state = arc.state;
        return e;
    };
    // If one arc contains the other, the contained arc is the answer.
    if (ss >= tt) {
        SetCount(1);
        Put(m_pData[0], copyOf(tt));
        return;
    }
    if (tt >= ss) {
        SetCount(1);
        Put(m_pData[0], copyOf(ss));
        return;
    }
    // An external arc runs from b to a, so its ends are exchanged to get start and end in running
    // order.
    const double sStart = ss.external ? ss.b : ss.a, sEnd = ss.external ? ss.a : ss.b;
    const double tStart = tt.external ? tt.b : tt.a, tEnd = tt.external ? tt.a : tt.b;
    const bool startIn = ss.In(tStart), endIn = ss.In(tEnd);
    if (startIn && !endIn) {
        SetCount(1);
        Put(m_pData[0], angle(tStart, sEnd));
    } else if (endIn && !startIn) {
        SetCount(1);
        Put(m_pData[0], angle(sStart, tEnd));
    } else if (startIn && endIn) {
        // Two arcs that overlap at both ends leave two pieces. In degrees, 0 to 270 and 180
        // through 0 to 90 give 180 to 270 and 0 to 90; the piece holding tt.a goes first.
        const Range first = angle(tStart, sEnd), second = angle(sStart, tEnd);
        const bool swapped = !first.In(tt.a) && second.In(tt.a);
        SetCount(2);
        Put(m_pData[0], swapped ? second : first);
        Put(m_pData[1], swapped ? first : second);
    } else {
        m_nCount = 0;
    }
}

bool RangeMulti::IsEmpty() const
{
    for (INT_PTR k = 0; k < m_nCount; ++k) {
        if (!m_pData[k].IsEmpty())
            return false;
    }
    return true;
}

bool RangeMulti::IsValid() const
{
    for (INT_PTR k = 1; k < m_nCount; ++k) {
        // Neighbours may overlap by up to kTol. The negated comparison also rejects NaN limits.
        if (!(m_pData[k - 1].b <= m_pData[k].a + kTol))
            return false;
    }
    return true;
}

INT_PTR RangeMulti::FindRange(double x) const
{
    for (INT_PTR k = 0; k < m_nCount; ++k) {
        if (m_pData[k].In(x))
            return k;
    }
    return -1;
}

INT_PTR RangeMulti::FindFirstOnLeft(double x) const
{
    // The element found need not contain x: for [0, 2], [5, 6] and x = 3 the result is 0.
    for (INT_PTR k = m_nCount - 1; k >= 0; --k) {
        if (x + kTol > m_pData[k].a)
            return k;
    }
    return -1;
}

} // namespace YM
