#pragma once
// SetR1: a union of closed real intervals held as a growable array of RangeR1
// in increasing order, and SetR1Spaced, which pushes overlapping intervals
// apart. T is the library tolerance 1e-10.
//
// Invariant kept by Unite and expected by the searches: elem[i].b <
// elem[i + 1].a and no element empty. A few operations (AddRange, SetRange,
// Expand, ...) write what they are told; IsValid reports empty elements,
// IsValidEx the order. Element copies inside the set are exact (limits and
// flag), where the array's own assignment of RangeR1 keeps values within T.
// An index outside 0 ... size - 1 throws `new CInvalidArgException` and leaves
// the set unchanged.
#include <ymbase/interval/range_r1.h>
#include <ymbase/platform/array.h>
#include <ymbase/platform/export.h>

namespace YM {

// The growable array of RangeR1 stores each element as a 32-byte record: 8
// zero bytes, a, b, the external flag as one byte and 7 zero bytes. This
// declaration must be seen wherever CArray<RangeR1> is used.
template <>
YM_API void SerializeElements<RangeR1>(CArchive& ar, RangeR1* elements, INT_PTR n);
template <>
struct ArchiveRecordSize<RangeR1> : std::integral_constant<std::size_t, 32> {};
// RangeR1 holds only its limits, its flag and its vtable pointer, so the
// array moves its elements as raw bytes (growth, insertion, removal).
template <>
struct IsTriviallyRelocatable<RangeR1> : std::true_type {};

// A pair of values; the searches over several sets answer (index, value).
template <class T1, class T2>
struct Pair2 {
    T1 first{};
    T2 second{};

    Pair2() = default;
    Pair2(const T1& f, const T2& s) : first(f), second(s) {}
    bool operator==(const Pair2& o) const { return first == o.first && second == o.second; }
};

class YM_API SetR1 : public CArray<RangeR1> {
public:
    SetR1() = default;
    SetR1(const SetR1& other) : CArray<RangeR1>(other) {}
    SetR1& operator=(const SetR1& other)
    {
        Copy(other);
        return *this;
    }
    ~SetR1() override;

    // This set becomes an exact element-by-element copy of other (limits and
    // flags, also where the old elements lay within T of the new ones).
    void Copy(const SetR1& other);

    // Removes nCount elements from i with one exact block move; a range
    // outside the set throws and changes nothing.
    void RemoveAt(INT_PTR i, INT_PTR nCount = 1);

    // Appends [a, b] as given, with no ordering or merging.
    void AddRange(double a, double b);
    // elem[i].Set(a, b).
    void SetRange(int i, double a, double b);
    // elem[i].Set(a, b), then, when clip is given, elem[i].Intersect(*clip).
    void SetRange2(int i, double a, double b, const RangeR1* clip = nullptr);

    // Inserts r, merging it with every element it meets (limits compared
    // without tolerance: touching merges, any gap keeps apart); an empty r
    // (a > b + T) is ignored. The place is found by bisection over the ends b,
    // the shift is one block move.
    // Identical to UniteLinear where the ends b do not decrease (every set kept by Unite); elsewhere the place may differ.
    // Each call may move the tail of the array, so a loop of it over n
    // intervals in no particular order costs O(n^2) time: UniteMany unites
    // many at once.
    void Unite(const RangeR1& r);
    // Unite(r[0]), Unite(r[1]), ..., Unite(r[count - 1]) in this order, with
    // the identical result: the same elements, limits bit for bit and flags.
    // The order of r decides only what the one-by-one union makes of equal
    // limits (the first of them stays: the sign of a zero), of the flags (a
    // merged element keeps that of its lowest interval that met nothing when
    // it came) and of intervals reversed within T or with NaN limits; the
    // result reproduces that. When this set is in strict order
    // (IsStrictlyOrdered) and no r[k] is reversed or NaN, a sorted copy of r
    // is merged with the set in one sweep: O(count log count + size) time and
    // O(count) memory; otherwise it is the loop of Unite. r may point into
    // this set. count < 0, or r null with count > 0, throws.
    void UniteMany(const RangeR1* r, INT_PTR count);
    // Unite with each of other's elements in order. When both sets are in
    // strict order (each a <= b, each b < next a) the result, identical to the
    // element-by-element one, is merged in time linear in both sizes; when
    // only this set is, as UniteMany.
    void Unite(const SetR1& other);
    // Intersects each element with r (RangeR1::Intersect) and removes those
    // left empty; true when any element is left. Linear in the size.
    bool Intersect(const RangeR1& r);
    // out = the gaps of this set within bounds, sorted: [bounds.a, first start]
    // when that is longer than T, the spaces between neighbours, [last end,
    // bounds.b] when longer than T. No element within bounds: out = {bounds};
    // bounds covered: out empty. The gaps are new elements with the flag
    // clear. out may be this set.
    void GetComplimentarySet(const RangeR1& bounds, SetR1& out) const;
    // out = the hull of all elements (empty for an empty set; out's flag kept).
    void GetBounds(RangeR1& out) const;
    // RangeR1::Expand(d) on every element.
    void Expand(double d);
    // When both sets have the same size: elem[i].Center(other[i]) for every i.
    void Center(const SetR1& other);

    // First index i with elem[i].In(x, T); -1 when none.
    int FindRange(double x) const;
    // First index i with elem[i].b >= x (no tolerance); -1 when none. inside:
    // whether x >= elem[i].a (not written when none).
    int FindPrevRange(double x, bool* inside = nullptr) const;
    // The first point of the set at or after x; 1e307 when none.
    double GetFirstPoint(double x) const;
    // The smallest first point at or after x over the sets (null entries
    // skipped; a tie goes to the first set): out = (its index, the point),
    // (-1, 1e306) when no set has one; true when found.
    static bool GetFirstPoint(const CArray<SetR1*>& sets, double x, Pair2<int, double>& out);
    // End of the last element; 1e307 for an empty set.
    double GetLastPoint() const;
    // End of the first element; 1e307 for an empty set.
    double GetLastPointFirstRange() const;
    // The smallest end of a first element over the sets (null and empty sets
    // skipped): out = (its index, the end), (-1, 1e306) when none; true when found.
    static bool GetLastPointFirstRange(const CArray<SetR1*>& sets, Pair2<int, double>& out);

    // Number of elements with IsSingleton().
    int GetSingletonCount() const;
    // Appends the start of each singleton element to out; returns their number.
    int ListSingletons(CArray<double>& out) const;
    // Removes every singleton element.
    void RemoveSingletons();
    // Joins neighbours whose facing limits are within T (elem[i - 1].b =
    // elem[i].b, elem[i] removed); overlapping neighbours are not joined.
    void MergeAdjacent();
    // RemoveSingletons, then MergeAdjacent.
    void MakeValid();
    // No element is empty.
    bool IsValid() const;
    // IsValid and elem[i - 1].b <= elem[i].a - gap for every neighbour pair.
    bool IsValidEx(double gap) const;
    // Exactly one element, and it Is(a, b, T).
    bool Is(double a, double b) const;
    // elem[i].Is(a, b, T).
    bool Is(int i, double a, double b) const;
    // Exactly one element, and it Is(a, b, tol).
    bool Is2(double a, double b, double tol) const;
    // elem[i].Is(a, b, tol).
    bool Is2(int i, double a, double b, double tol) const;

    // The element-by-element forms that the fast paths above reproduce: a
    // linear search for Unite(r), one Unite per element, removal one element
    // at a time. Kept for the differential tests and as the fallback.
    void UniteLinear(const RangeR1& r);
    void UniteEach(const SetR1& other);
    bool IntersectEach(const RangeR1& r);
    void MergeAdjacentEach();
    // Each a <= b and each b < the next a (NaN limits fail).
    bool IsStrictlyOrdered() const;

protected:
    // Exact element access without the index check (i within 0 ... size - 1).
    RangeR1& At(INT_PTR i) { return m_pData[i]; }
    const RangeR1& At(INT_PTR i) const { return m_pData[i]; }

private:
    void UniteAt(const RangeR1& r, INT_PTR i, INT_PTR j);
    // The sweep of UniteMany; false, with nothing changed, where it does not
    // apply (this set not in strict order, an r[k] reversed or NaN).
    bool UniteSorted(const RangeR1* r, INT_PTR count);
};

// A set whose overlapping elements are pushed apart, outward from the middle one.
class YM_API SetR1Spaced : public SetR1 {
public:
    SetR1Spaced() = default;
    SetR1Spaced(const SetR1Spaced& other) = default;
    SetR1Spaced& operator=(const SetR1Spaced& other) = default;
    ~SetR1Spaced() override;

    // Index of the middle element, (n - 1) / 2; 0 for an empty set.
    int GetCenter() const;
    // Removes overlaps: the elements after the middle move right by the middle
    // one's overlap with its right neighbour, those before it left.
    void Arrange();
    // As Arrange, keeping at least d between neighbours; nothing when d <= -T.
    // The elements keep their lengths.
    void Arrange(double d);
    // Pushes elements from i outward (left: towards index 0) by amount, each
    // passing on what its outer neighbour needs; returns the last amount (0
    // when n < 2 or i >= n).
    double PushRange(int i, bool left, double amount);
    // Moves elem[i] by a positive amount (a negative one is free room) and
    // returns the push its outer neighbour needs; 0 when i >= n.
    double PushSingleRange(int i, bool left, double amount);
    // IsValid and elem[i + 1].a - elem[i].b >= gap - T for every neighbour pair.
    bool IsValidEx(double gap) const;
};

} // namespace YM
