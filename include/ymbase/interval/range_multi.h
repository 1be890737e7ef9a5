#pragma once
// CAISimpArr<T>: a simple growable array with explicit control of its
// storage; RangeMulti: a union of Range values (real intervals or angle
// ranges) kept in it in increasing order. T is the library tolerance 1e-10.
//
// The storage is an array of default-constructed elements (new T[capacity]);
// the array owns it and frees it when destroyed, except after Detach.
// Invariant: 0 <= count <= capacity. Every operation that raises the count
// grows the storage first. An index outside what an operation accepts throws
// `new CInvalidArgException` and changes nothing.
#include <ymbase/circle/range_s1.h>
#include <ymbase/interval/range_variants.h>
#include <ymbase/platform/exception.h>
#include <ymbase/platform/export.h>
#include <ymbase/platform/types.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>

namespace YM {

class CArchive;

template <class T>
class CAISimpArr {
public:
    // No storage, capacity and count 0, growth step 3.
    CAISimpArr() = default;
    CAISimpArr(const CAISimpArr& other) { Copy(other); }
    ~CAISimpArr() { delete[] m_pData; }
    CAISimpArr& operator=(const CAISimpArr& other)
    {
        Copy(other);
        return *this;
    }

    // count = other's count; the storage is reallocated (default elements)
    // when the capacity is smaller; each element becomes what T's assignment
    // makes of other's on a default element.
    void Copy(const CAISimpArr& other)
    {
        if (&other == this)
            return;
        if (m_nMax < other.m_nCount)
            Reallocate(other.m_nCount, false);
        for (INT_PTR k = 0; k < other.m_nCount; ++k)
            Assign(m_pData[k], other.m_pData[k]);
        m_nCount = other.m_nCount;
    }
    // Copies other's elements from s to its end into this array from d on;
    // the count becomes at least d + (other's count - s), the storage growing
    // as needed. A d beyond the count makes the slots from the old count to d
    // default elements. Needs d >= 0 and 0 <= s <= other's count.
    void Copy(const CAISimpArr& other, INT_PTR d, INT_PTR s)
    {
        if (d < 0 || s < 0 || s > other.m_nCount)
            ThrowInvalidArg("CAISimpArr::Copy: index outside the array");
        const INT_PTR n = other.m_nCount - s;
        if (d > INTPTR_MAX - n)
            ThrowInvalidArg("CAISimpArr::Copy: count beyond the index range");
        if (&other == this) {
            const CAISimpArr copy(other);
            Copy(copy, d, s);
            return;
        }
        Grow(d + n);
        for (INT_PTR k = m_nCount; k < d; ++k)
            Put(m_pData[k], T());
        for (INT_PTR k = 0; k < n; ++k)
            Assign(m_pData[d + k], other.m_pData[s + k]);
        m_nCount = std::max(m_nCount, d + n);
    }
    // count = to - from + 1, the elements from ... to of other, reversed when
    // reverse is set. Needs 0 <= from, to < other's count, from <= to + 1.
    void CopySubArr(const CAISimpArr& other, INT_PTR from, INT_PTR to, bool reverse)
    {
        if (from < 0 || to >= other.m_nCount || from > to + 1)
            ThrowInvalidArg("CAISimpArr::CopySubArr: index outside the array");
        if (&other == this) {
            const CAISimpArr copy(other);
            CopySubArr(copy, from, to, reverse);
            return;
        }
        const INT_PTR n = to - from + 1;
        Grow(n);
        for (INT_PTR k = 0; k < n; ++k)
            Assign(m_pData[k], other.m_pData[reverse ? to - k : from + k]);
        m_nCount = n;
    }
    // dest = the elements from ... to of this array (as CopySubArr).
    void GetSubArray(CAISimpArr& dest, INT_PTR from, INT_PTR to) const { dest.CopySubArr(*this, from, to, false); }
    // Takes storage (from new T[m], or a Detach) as its own, with capacity and
    // count m. The previous storage is not freed: Detach it first.
    void Attach(T* storage, INT_PTR m)
    {
        if (m < 0 || (!storage && m > 0))
            ThrowInvalidArg("CAISimpArr::Attach: bad storage");
        m_pData = storage;
        m_nMax = m_nCount = m;
    }
    // Forgets the storage without freeing it (capacity and count 0) and returns
    // it; the caller then owns it (delete[]).
    T* Detach()
    {
        T* p = m_pData;
        m_pData = nullptr;
        m_nMax = m_nCount = 0;
        return p;
    }
    // Frees the storage and allocates a new one of the same capacity (default
    // elements; the count is kept).
    void Create() { Reallocate(m_nMax, false); }
    // With storage of at least m: only records the capacity m (the count is
    // lowered to it); otherwise a new storage of m default elements.
    void Create(INT_PTR m)
    {
        if (m < 0)
            ThrowInvalidArg("CAISimpArr::Create: negative size");
        if (m_nMax >= m) {
            m_nMax = m;
            m_nCount = std::min(m_nCount, m);
        } else {
            Reallocate(m, false);
        }
    }
    // When m exceeds the capacity: a new storage of m default elements (the
    // old elements are not kept); the count is not changed.
    void SetSize(INT_PTR m)
    {
        if (m < 0)
            ThrowInvalidArg("CAISimpArr::SetSize: negative size");
        if (m > m_nMax)
            Reallocate(m, false);
    }
    // SetSize(m), then count = k (growing as SetSizeGrow when needed).
    void SetSize(INT_PTR m, INT_PTR k)
    {
        if (m < 0 || k < 0)
            ThrowInvalidArg("CAISimpArr::SetSize: negative size");
        SetSize(m);
        SetCount(k);
    }
    // When m exceeds the capacity: a storage of m elements holding all the old slots.
    void SetSizeGrow(INT_PTR m)
    {
        if (m < 0)
            ThrowInvalidArg("CAISimpArr::SetSizeGrow: negative size");
        if (m > m_nMax)
            Reallocate(m, true);
    }
    // Grows as SetSizeGrow when needed; count = k.
    void SetCount(INT_PTR k)
    {
        if (k < 0)
            ThrowInvalidArg("CAISimpArr::SetCount: negative count");
        SetSizeGrow(k);
        m_nCount = k;
    }
    // The capacity.
    INT_PTR GetSize() const { return m_nMax; }
    INT_PTR GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    INT_PTR GetGrowBy() const { return m_nGrowBy; }
    void SetGrowBy(INT_PTR step) { m_nGrowBy = step; }

    // count + 1 (the storage grown to exactly the new count when needed);
    // returns the new last element, which keeps what its slot held.
    T* Add()
    {
        SetSizeGrow(m_nCount + 1);
        return &m_pData[m_nCount++];
    }
    // As Add(), the new last element becoming r; returns its index.
    INT_PTR Add(T r)
    {
        SetSizeGrow(m_nCount + 1);
        Assign(m_pData[m_nCount], r);
        return m_nCount++;
    }
    // Inserts r at i, 0 <= i <= count; the later elements move up by one.
    void InsertAt(INT_PTR i, const T& r)
    {
        if (i < 0 || i > m_nCount)
            ThrowInvalidArg("CAISimpArr::InsertAt: index outside the array");
        const T copy(r); // r may live in this array
        SetSizeGrow(m_nCount + 1);
        for (INT_PTR k = m_nCount; k > i; --k)
            Put(m_pData[k], m_pData[k - 1]);
        Assign(m_pData[i], copy);
        ++m_nCount;
    }
    // Removes k elements from i; i + k must not pass the count. Nothing at
    // all when k <= 0.
    void RemoveAt(INT_PTR i, INT_PTR k = 1)
    {
        if (k <= 0)
            return;
        if (i < 0 || i > m_nCount - k)
            ThrowInvalidArg("CAISimpArr::RemoveAt: index outside the array");
        for (INT_PTR q = i; q + k < m_nCount; ++q)
            Put(m_pData[q], m_pData[q + k]);
        m_nCount -= k;
    }
    // elem[i] = r, i >= 0; when i >= capacity the capacity grows to the
    // smallest multiple of the growth step (5 when it is below 1) above i;
    // the count becomes i + 1 when it was smaller.
    void SetAtGrow(INT_PTR i, const T& r)
    {
        if (i < 0)
            ThrowInvalidArg("CAISimpArr::SetAtGrow: negative index");
        const T copy(r);
        if (i >= m_nMax) {
            if (m_nGrowBy < 1)
                m_nGrowBy = 5;
            Reallocate((i / m_nGrowBy + 1) * m_nGrowBy, true);
        }
        Assign(m_pData[i], copy);
        if (m_nCount < i + 1)
            m_nCount = i + 1;
    }

    // Element i, 0 <= i < count.
    T& operator[](INT_PTR i) { return m_pData[Check(i)]; }
    const T& operator[](INT_PTR i) const { return m_pData[Check(i)]; }
    T& Elem(INT_PTR i) { return m_pData[Check(i)]; }
    const T& Elem(INT_PTR i) const { return m_pData[Check(i)]; }
    T& GetAt(INT_PTR i) { return m_pData[Check(i)]; }
    const T& GetAt(INT_PTR i) const { return m_pData[Check(i)]; }
    // A copy of element i.
    T operator()(INT_PTR i) const { return m_pData[Check(i)]; }
    T* GetRefAt(INT_PTR i) { return &m_pData[Check(i)]; }
    // The last element; an empty array throws.
    T& GetLast() { return m_pData[Check(m_nCount - 1)]; }
    const T& GetLast() const { return m_pData[Check(m_nCount - 1)]; }
    T* GetData() { return m_pData; }
    const T* GetData() const { return m_pData; }

    // First index i with elem[i] == *r; -1 when none (or r null).
    INT_PTR Find(const T* r) const
    {
        if (!r)
            return -1;
        for (INT_PTR k = 0; k < m_nCount; ++k) {
            if (m_pData[k] == *r)
                return k;
        }
        return -1;
    }
    // False as soon as an element lies strictly inside its predecessor.
    bool IsIncreasing() const
    {
        for (INT_PTR k = 1; k < m_nCount; ++k) {
            if (m_pData[k] < m_pData[k - 1])
                return false;
        }
        return true;
    }
    // This array becomes the merge of p and q (see the library's notes on
    // RangeMulti: an element inside the other's goes first; equal starts
    // within T drop the other); returns the count. p or q may be this array.
    INT_PTR Merge(const CAISimpArr& p, const CAISimpArr& q)
    {
        if (&p == this || &q == this) {
            const CAISimpArr cp(p), cq(q);
            return Merge(cp, cq);
        }
        if (p.m_nCount == 0 || q.m_nCount == 0) {
            Copy(p.m_nCount == 0 ? q : p);
            return m_nCount;
        }
        Grow(p.m_nCount + q.m_nCount);
        INT_PTR i = 0, j = 0, w = 0;
        while (i < p.m_nCount && j < q.m_nCount) {
            const T& x = p.m_pData[i];
            const T& y = q.m_pData[j];
            const bool sameStart = std::fabs(x.a - y.a) < kTol;
            if (x <= y) {
                Assign(m_pData[w++], x);
                if (sameStart)
                    ++j;
                ++i;
            } else {
                Assign(m_pData[w++], y);
                if (sameStart)
                    ++i;
                ++j;
            }
        }
        for (; i < p.m_nCount; ++i)
            Assign(m_pData[w++], p.m_pData[i]);
        for (; j < q.m_nCount; ++j)
            Assign(m_pData[w++], q.m_pData[j]);
        m_nCount = w;
        return m_nCount;
    }
    // Has no effect.
    void Air(int) {}
    // The binary form: the low 32 bits of the capacity and of the count, then
    // each element's own archive operation. Loading (signed 32-bit counts):
    // storage smaller than the stored capacity becomes count default
    // elements, and the count is set; a negative value, a count above the
    // capacity, or more than 65536 new elements throws
    // CArchiveException(badSchema) and changes nothing.
    void Serialize(CArchive& ar);

protected:
    // Moves an element within the storage exactly (T's copy constructor).
    static void Put(T& d, const T& s)
    {
        if (&d == &s)
            return;
        d.~T();
        ::new (static_cast<void*>(&d)) T(s);
    }
    // Writes what T's assignment makes of s on a default element, so that
    // nothing of the slot's old contents survives (Range's assignment keeps
    // limits within T of its own).
    static void Assign(T& d, const T& s)
    {
        T fresh;
        fresh = s;
        Put(d, fresh);
    }
    INT_PTR Check(INT_PTR i) const
    {
        if (i < 0 || i >= m_nCount)
            ThrowInvalidArg("CAISimpArr: index outside the array");
        return i;
    }
    // Makes room for n elements, keeping the old ones.
    void Grow(INT_PTR n)
    {
        if (n > m_nMax)
            Reallocate(n, true);
    }
    // New storage of m default elements; keep: the old slots are copied over.
    void Reallocate(INT_PTR m, bool keep)
    {
        T* p = nullptr;
        if (m > 0) {
            try {
                p = new T[std::size_t(m)];
            } catch (const std::bad_alloc&) {
                ThrowMemory();
            }
        }
        if (keep) {
            const INT_PTR n = std::min(m_nMax, m);
            for (INT_PTR k = 0; k < n; ++k)
                Put(p[k], m_pData[k]);
        }
        delete[] m_pData;
        m_pData = p;
        m_nMax = m;
        m_nCount = std::min(m_nCount, m);
    }

    T* m_pData = nullptr;
    INT_PTR m_nMax = 0;    // capacity
    INT_PTR m_nCount = 0;  // elements in use
    INT_PTR m_nGrowBy = 3; // used by SetAtGrow
};

// Defined with the persisted forms.
template <>
YM_API void CAISimpArr<Range>::Serialize(CArchive& ar);

// A union of Range values in increasing order: sorted by their start, each
// end not after the next start by more than T (IsValid). Add and Unite keep
// it; the merging works on the stored limits as on the real line, for angle
// elements too.
class YM_API RangeMulti : public CAISimpArr<Range> {
public:
    RangeMulti() = default;
    // m default elements (each full).
    explicit RangeMulti(int m);
    RangeMulti(const RangeMulti& other);
    RangeMulti& operator=(const RangeMulti& other);
    // Element-by-element copy (Range::Copy).
    void Copy(const RangeMulti& other);
    using CAISimpArr<Range>::Copy;
    using CAISimpArr<Range>::SetAtGrow;

    // Slot order: SetFull, the destructor.
    // count = 1, elem[0].SetFull().
    virtual void SetFull();
    virtual ~RangeMulti();

    // count = 0.
    void SetEmpty() { m_nCount = 0; }
    // count = 1, elem[0].SetFullAngle() (through the element's Set).
    void SetFullAngle();
    // elem[i].Set(a, b).
    void Set(INT_PTR i, double a, double b);
    // The array's SetAtGrow with the real range Range(a, b).
    void SetAtGrow(INT_PTR i, double a, double b);
    // Inserts a copy of r (Range::Copy) at i, 0 <= i <= count.
    void InsertAt(INT_PTR i, const Range& r);
    // Inserts other's elements in order after elem[i] (-1: at the front).
    void InsertAfter(INT_PTR i, const RangeMulti& other);
    // Replaces elem[i] by other's elements in order; nothing when other is empty.
    void SetAt(INT_PTR i, const RangeMulti& other);
    // Removes elements i ... j, 0 <= i, j < count; nothing when j < i.
    void Remove(INT_PTR i, INT_PTR j);
    // Inserts r, merging it with every element it meets (touching within T
    // counts); an empty r changes nothing.
    void Add(const Range& r);
    // Add of each of other's elements in order.
    void Unite(const RangeMulti& other);
    // Every element intersected with r (RangeR1::Intersect); empty results
    // stay as elements. True when at least one is not empty.
    bool Intersect(const Range& r);
    // The intersections of each element of this with each of other's, in that
    // order (n x other's count elements, empty ones kept). When other IsEmpty
    // (no element, or only empty ones) this becomes empty: count 0.
    void Intersect(const RangeMulti& other);
    // This becomes the angle ranges that both arcs cover (0, 1 or 2 elements;
    // of two, the one holding t's stored start first).
    void IntersectS1(const RangeS1& s, const RangeS1& t);
    // No element, or every element empty.
    bool IsEmpty() const;
    // elem[i - 1].b <= elem[i].a + T for every neighbour pair.
    bool IsValid() const;
    // First index whose element holds x (Range::In); -1 when none.
    INT_PTR FindRange(double x) const;
    // Last index i with x + T > elem[i].a; -1 when none.
    INT_PTR FindFirstOnLeft(double x) const;

private:
    // Replaces the `removed` elements from `at` (0 or 1 of them) by other's
    // elements in order; other is not this array.
    void Splice(INT_PTR at, INT_PTR removed, const RangeMulti& other);
};

} // namespace YM
