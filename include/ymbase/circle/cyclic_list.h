#pragma once
// Cyclic pointer lists over the platform list (CPtrList, 10 nodes a block):
//   HVPtrListBase2<T>  list of T* with the full set of operations,
//   HVVoidPtrList      untyped list that may own its elements (element
//                      destructor), hold interfaces and count references,
//   ListCyclicNT       plain untyped list with cyclic walking and removal,
//   RangePos           a pair of positions naming a range of a list,
//   BiPosn             walks every pair (outer element, inner element).
//
// Cyclic: walking past the tail continues at the head and before the head at
// the tail; only the cyclic operations wrap. A range (from, to) runs forward
// from `from` to `to`, both included; in the cyclic operations `to` may lie
// before `from`, and (from, from) is the single element at `from`.
// A POSITION stays valid until its node is removed; the operations that
// relink nodes (Reverse, MoveToHead, MoveToTail, MakeHeadCyclic, Extend,
// MoveAttributes) keep every position valid.
// Elements are borrowed: nothing is cloned, and nothing is destroyed unless an
// operation says so. A null POSITION where a node is required, or a `to` that
// a cyclic range never meets, throws `new CInvalidArgException` and changes
// nothing.
#include <ymbase/platform/array.h>
#include <ymbase/platform/com.h>
#include <ymbase/platform/export.h>
#include <ymbase/platform/maps.h>
#include <ymbase/platform/object.h>
#include <ymbase/platform/ptr_list.h>
#include <ymbase/platform/types.h>

#include <cstdint>
#include <type_traits>

namespace YM {

// A plain pair of values.
template <class T>
struct QNPair {
    T first{};
    T second{};
};

// Two positions naming a range of a list.
class YM_API RangePos {
public:
    POSITION from = nullptr;
    POSITION to = nullptr;

    RangePos() = default;
    RangePos(POSITION f, POSITION t) : from(f), to(t) {}
    RangePos(const RangePos&) = default;
    RangePos& operator=(const RangePos&) = default;
    // Both positions set to the number n (used with 0).
    RangePos& operator=(int n);
    virtual ~RangePos();

    void Copy(const RangePos& r) { *this = r; }
    void CopyPair(const QNPair<POSITION>& p)
    {
        from = p.first;
        to = p.second;
    }
    void Reset() { from = to = nullptr; }
    // Both set or both null.
    bool IsValid() const { return (from == nullptr) == (to == nullptr); }
    // Both set.
    bool IsValidEx() const { return from != nullptr && to != nullptr; }
};

// Index of pos from the head of any list, or -1 when it is not a node of it.
YM_API INT_PTR glcPosnToIndexNoType(const CPtrList& list, POSITION pos);

// The untyped operations the three lists share. The lists expose them under
// their own names and element types; the class is not meant to be used alone.
class YM_API HVPtrListCore : public CPtrList {
public:
    explicit HVPtrListCore(INT_PTR nBlockSize = 10) : CPtrList(nBlockSize) {}
    ~HVPtrListCore() override;

    // Both set and q is the node right after p.
    bool IsNeighbourPosns(POSITION p, POSITION q) const
    {
        return p && q && ToNode(p)->pNext == ToNode(q);
    }
    // The head when head is true, the tail otherwise.
    POSITION GetStartPosition(bool head) const { return head ? GetHeadPosition() : GetTailPosition(); }
    POSITION GetEndPosition(bool head) const { return GetStartPosition(head); }

    // The position index steps after start (default the head); null when the
    // list ends first or index < 0.
    POSITION IndexToPosition(INT_PTR index, POSITION start = nullptr) const;
    // Index from the head, or -1 when pos is not a node of this list.
    INT_PTR PositionToIndex(POSITION pos) const { return glcPosnToIndexNoType(*this, pos); }
    // pos is set and is a node of this list (walks the list).
    bool IsValidPosn(POSITION pos) const { return PositionToIndex(pos) >= 0; }
    bool IsValidPosition(POSITION pos) const { return IsValidPosn(pos); }
    // p is set, p != q, and q is reached from p walking forward without wrapping.
    bool IsBefore(POSITION p, POSITION q) const;
    // from = to: pos = from. Otherwise false for a null from; else walks
    // cyclically from `from`: true on meeting pos (at `to` included), false on
    // meeting `to` first or after one lap.
    bool IsInRangeCyclic(POSITION pos, POSITION from, POSITION to) const;
    // The elements, read as unsigned 32-bit integers, never decrease (strict:
    // always increase); fewer than two elements are increasing.
    bool IsIncreasingI(bool strict) const;

    // Elements in the cyclic range; 1 for (x, x); 0 when from is null.
    INT_PTR Count(POSITION from, POSITION to) const;
    // Elements from `from` (null: head) to `to` (null: tail) without
    // wrapping, `to` included, stopping at the tail; 0 for an empty list.
    INT_PTR GetRangeCount(POSITION from = nullptr, POSITION to = nullptr) const;
    // Nodes from `from` (null: head) up to, not including, `to` (null: tail),
    // met after at least one step; on to the end when `to` is not met (so
    // (x, x) counts from x to the end).
    INT_PTR GetItemCount(POSITION from = nullptr, POSITION to = nullptr) const;

    // Relinks the run from..to (to null: the tail) to the front; nothing when
    // from is null or the head, or the list is empty. `to` must not lie before
    // `from`.
    void MoveToHead(POSITION from, POSITION to = nullptr)
    {
        if (!from || m_nCount == 0 || ToNode(from) == m_pNodeHead)
            return;
        CNode* f = ToNode(from);
        CNode* t = to ? ToNode(to) : m_pNodeTail;
        CNode* prev = f->pPrev;
        CNode* next = t->pNext;
        prev->pNext = next;
        if (next)
            next->pPrev = prev;
        else
            m_pNodeTail = prev;
        t->pNext = m_pNodeHead;
        m_pNodeHead->pPrev = t;
        f->pPrev = nullptr;
        m_pNodeHead = f;
    }
    // Relinks the run from (null: the head)..to to the end; nothing when the
    // list is empty or `to` is the tail; a null `to` throws. `to` must not lie
    // before `from`.
    void MoveToTail(POSITION from, POSITION to)
    {
        if (m_nCount == 0)
            return;
        CNode* t = Need(to);
        if (t == m_pNodeTail)
            return;
        CNode* f = from ? ToNode(from) : m_pNodeHead;
        CNode* prev = f->pPrev;
        CNode* next = t->pNext;
        if (prev)
            prev->pNext = next;
        else
            m_pNodeHead = next;
        next->pPrev = prev;
        m_pNodeTail->pNext = f;
        f->pPrev = m_pNodeTail;
        t->pNext = nullptr;
        m_pNodeTail = t;
    }
    // If pos is a node of this list, the elements before it move to the tail
    // in order, so that it becomes the head (nodes are relinked).
    void MakeHeadCyclic(POSITION pos);
    // Reverses the list by swapping every node's links and the two ends.
    void Reverse();
    // Forgets head, tail, count, free chain and blocks without releasing
    // anything: for a list whose storage was handed to another list.
    void SetEmpty();
    // The oldest storage block of this list (blocks taken over by Extend count
    // as newer; into an empty list, the other list's oldest); null when none.
    void* GetFirstBlock() const;

    // Removes the cyclic range; nothing when from is null.
    void RemoveCyclic(POSITION from, POSITION to);

    // True when no element occurs twice.
    bool CheckDuplicates() const { return CheckDuplicatesOf(*this); }
    // The earliest node whose element occurs again, and the first later node
    // with that element, into r; false (r untouched) when there is none.
    bool FindDuplicates(RangePos& r) const;

    // Pointer values compared as unsigned 64-bit numbers.
    static bool PtrLess(const void* p, const void* q) { return std::uintptr_t(p) < std::uintptr_t(q); }

protected:
    static CNode* Node(POSITION p) { return ToNode(p); }

    // The end a cyclic step wraps to. The empty asm statement keeps the wrap a
    // rarely taken branch: as a conditional move it would lengthen every
    // step's chain of dependent loads.
    static CNode* Wrapped(CNode* end) noexcept
    {
#if defined(__GNUC__) || defined(__clang__)
        asm volatile("");
#endif
        return end;
    }
    // Walking: the element at pos, and pos moves one step.
    void* StepV(POSITION& pos, bool forward) const { return forward ? GetNext(pos) : GetPrev(pos); }
    // A null pos returns null; otherwise one step forward, the head after the tail.
    void* NextCyclicV(POSITION& pos) const
    {
        if (!pos)
            return nullptr;
        CNode* n = ToNode(pos);
        CNode* next = n->pNext;
        if (!next) [[unlikely]]
            next = Wrapped(m_pNodeHead);
        pos = ToPos(next);
        return n->data;
    }
    // One step forward, the head after the tail; a null pos throws.
    void* NextCyclicStrictV(POSITION& pos) const
    {
        CNode* n = Need(pos);
        CNode* next = n->pNext;
        if (!next) [[unlikely]]
            next = Wrapped(m_pNodeHead);
        pos = ToPos(next);
        return n->data;
    }
    // One step back, the tail before the head; a null pos throws.
    void* PrevCyclicV(POSITION& pos) const
    {
        CNode* n = Need(pos);
        CNode* prev = n->pPrev;
        if (!prev) [[unlikely]]
            prev = Wrapped(m_pNodeTail);
        pos = ToPos(prev);
        return n->data;
    }
    void* NextCyclicV(POSITION& pos, bool forward) const { return forward ? NextCyclicV(pos) : PrevCyclicV(pos); }
    void* NextV(POSITION& pos, bool forward, bool cyclic) const
    {
        return cyclic ? NextCyclicV(pos, forward) : StepV(pos, forward);
    }

    void* GetEndV(bool tail) const;
    void* GetAtIndexV(INT_PTR i) const;
    INT_PTR FindIndexOfV(const void* p) const;
    POSITION FindItemV(const void* p, POSITION after, unsigned* index) const;
    POSITION FindCyclicV(const void* p, POSITION start) const;
    bool IsContiguousSublistV(const CPtrList& list, POSITION start) const;
    bool IsSameContentsV(const CPtrList& other) const;

    POSITION AddV(void* p, bool head) { return head ? AddHead(p) : AddTail(p); }
    POSITION AddExV(void* p, bool head, bool unique);
    void AppendListV(const CPtrList& list);
    void CopyListV(const CPtrList& list);
    void CopyRangeV(const CPtrList& src, bool reverse, POSITION from, POSITION to);
    void CopyCyclicV(const CPtrList& src, POSITION from, POSITION to);
    void MoveCyclicV(HVPtrListCore& src, POSITION from, POSITION to);
    void InsertListV(POSITION pos, bool after, const CPtrList* list);
    POSITION InsertSortedV(void* p, bool unique);
    POSITION FindSortedV(const void* p) const;
    void ListUniqueV(void* p, CMapPtrToPtr& map);
    void MapListedV(CMapPtrToPtr& map) const;
    void ExtendV(HVPtrListCore* other);
    void MoveAttributesV(HVPtrListCore& other);

    POSITION RemoveV(const void* p);
    // Non-cyclic range, from null: the head, to null: the tail.
    void RemoveRangeV(POSITION from, POSITION to);
    // Cyclic range; the count of the nodes removed before `to`.
    INT_PTR RemoveCyclicCountV(POSITION from, POSITION to);

    static bool CheckDuplicatesOf(const CPtrList& list);
    static bool FindDuplicatesOf(const CPtrList& list, POSITION& first, POSITION& second);

    // The number of nodes of the cyclic range (from, to); throws when `to` is
    // null or not met within one lap. from must be set.
    INT_PTR CyclicSpan(POSITION from, POSITION to) const;
    static INT_PTR CyclicSpanIn(const CPtrList& list, POSITION from, POSITION to);
    // Unlinks and frees the node.
    void RemoveNode(CNode* n)
    {
        Unlink(n);
        FreeNode(n);
    }
};

// List of T* with cyclic walking, ranges, counting, copying, moving and
// splicing, sorted insertion by pointer value, duplicate detection and the
// ownership operations. Virtual slots after CPtrList's: DeleteElement,
// GetAtVirt, ReleaseAll.
template <class T>
class YM_API HVPtrListBase2 : public HVPtrListCore {
public:
    HVPtrListBase2() : HVPtrListCore(10) {}
    // Releases the nodes; the elements are not destroyed.
    ~HVPtrListBase2() override = default;

    using HVPtrListCore::CheckDuplicates;
    using HVPtrListCore::Count;
    using HVPtrListCore::FindDuplicates;
    using HVPtrListCore::GetEndPosition;
    using HVPtrListCore::GetFirstBlock;
    using HVPtrListCore::GetItemCount;
    using HVPtrListCore::GetRangeCount;
    using HVPtrListCore::GetStartPosition;
    using HVPtrListCore::IndexToPosition;
    using HVPtrListCore::IsBefore;
    using HVPtrListCore::IsIncreasingI;
    using HVPtrListCore::IsInRangeCyclic;
    using HVPtrListCore::IsNeighbourPosns;
    using HVPtrListCore::IsValidPosition;
    using HVPtrListCore::IsValidPosn;
    using HVPtrListCore::MakeHeadCyclic;
    using HVPtrListCore::MoveToHead;
    using HVPtrListCore::MoveToTail;
    using HVPtrListCore::PositionToIndex;
    using HVPtrListCore::RemoveCyclic;
    using HVPtrListCore::Reverse;
    using HVPtrListCore::SetEmpty;

    // ---- walking: the element at pos, then pos moves
    // One step; pos becomes null past the end; a null pos throws.
    T* GetNext(POSITION& pos) const { return Cast(CPtrList::GetNext(pos)); }
    T* GetPrev(POSITION& pos) const { return Cast(CPtrList::GetPrev(pos)); }
    T* Next(POSITION& pos, bool forward) const { return Cast(StepV(pos, forward)); }
    // A null pos returns null; otherwise one step forward, the head after the tail.
    T* GetNextCyclic(POSITION& pos) const { return Cast(NextCyclicV(pos)); }
    // One step back, the tail before the head; a null pos throws.
    T* GetPrevCyclic(POSITION& pos) const { return Cast(PrevCyclicV(pos)); }
    // forward: as GetNextCyclic(pos); backward: as GetPrevCyclic.
    T* GetNextCyclic(POSITION& pos, bool forward) const { return Cast(NextCyclicV(pos, forward)); }
    T* Next(POSITION& pos, bool forward, bool cyclic) const { return Cast(NextV(pos, forward, cyclic)); }

    // ---- access and search
    // The head / tail element; an empty list throws.
    T* GetHead() const { return Cast(CPtrList::GetHead()); }
    T* GetTail() const { return Cast(CPtrList::GetTail()); }
    // Null for an empty list; else the tail element if tail, the head otherwise.
    T* GetEnd(bool tail) const { return Cast(GetEndV(tail)); }
    // The element at pos; a null pos throws.
    T* GetAt(POSITION pos) const { return Cast(CPtrList::GetAt(pos)); }
    // The element at index i, or null.
    T* GetAtIndex(INT_PTR i) const { return Cast(GetAtIndexV(i)); }
    // Index of the first element equal to p, or -1.
    INT_PTR GetIndex(const T* p) const { return FindIndexOfV(p); }
    INT_PTR FindIndexOf(const T* p) const { return FindIndexOfV(p); }
    // The first position holding p after `after` (null: from the head); index,
    // if given, receives the number of nodes examined before it (-1 when not
    // found). Null when not found.
    POSITION FindItem(const T* p, POSITION after = nullptr, unsigned* index = nullptr) const
    {
        return FindItemV(p, after, index);
    }
    // One full lap from start (null: the head), wrapping; null when not found.
    POSITION FindCyclic(const T* p, POSITION start = nullptr) const { return FindCyclicV(p, start); }
    // The other list's elements appear, in order and adjacent, in this list
    // from start (null: the head) on, without wrapping; an empty list matches.
    bool IsContiguousSublist(const HVPtrListBase2& list, POSITION start = nullptr) const
    {
        return IsContiguousSublistV(list, start);
    }
    // Equal counts and every element of this list is in the other.
    bool IsSameContents(const HVPtrListBase2& other) const { return IsSameContentsV(other); }

    // ---- adding, copying, moving (the same pointers; nothing is cloned)
    // Adds at the head or the tail; the new position.
    POSITION Add(T* p, bool head) { return AddV(p, head); }
    // With unique, null and nothing added when p is already in the list.
    POSITION AddEx(T* p, bool head, bool unique) { return AddExV(p, head, unique); }
    void AppendPtrList(const HVPtrListBase2& list) { AppendListV(list); }
    // Empties this list (elements not deleted), then appends the other's; a
    // list copied onto itself stays as it is.
    void CopyPtrList(const HVPtrListBase2& list) { CopyListV(list); }
    // The array gets the element count and the elements in list order.
    void CopyToPtrArray(CArray<T*, T*>& array) const
    {
        array.SetSize(GetCount());
        INT_PTR i = 0;
        for (POSITION pos = GetHeadPosition(); pos;)
            array.SetAt(i++, GetNext(pos));
    }
    // Appends src's elements from `from` (null: head) to `to` (null: tail);
    // with reverse the same range walked from `to` back to `from`.
    void Copy(const HVPtrListBase2& src, bool reverse = false, POSITION from = nullptr, POSITION to = nullptr)
    {
        CopyRangeV(src, reverse, from, to);
    }
    // Appends src's cyclic range; nothing when from is null.
    void CopyCyclic(const HVPtrListBase2& src, POSITION from, POSITION to) { CopyCyclicV(src, from, to); }
    // CopyCyclic, then the range is removed from src (src may be this list).
    void MoveCyclic(HVPtrListBase2& src, POSITION from, POSITION to) { MoveCyclicV(src, from, to); }
    // Inserts the other list's elements next to pos in their order: after pos
    // when after, else before it; nothing when pos or list is null.
    void InsertList(POSITION pos, bool after, const HVPtrListBase2* list) { InsertListV(pos, after, list); }
    // Keeps ascending pointer order: p goes before equal pointers; with unique,
    // null and nothing added when p is there already. The new position.
    POSITION InsertSorted(T* p, bool unique = false) { return InsertSortedV(p, unique); }
    // Where InsertSorted would put p: null when p would become the head,
    // otherwise the last node whose pointer is below p.
    POSITION FindSorted(const T* p) const { return FindSortedV(p); }
    // A set p that is not a key of map is appended and recorded with value 1.
    void ListUnique(T* p, CMapPtrToPtr& map) { ListUniqueV(p, map); }
    // Records each element with value 1 from the head, stopping at the first
    // that is already a key.
    void MapListed(CMapPtrToPtr& map) const { MapListedV(map); }
    // Splices every node of other after the tail in constant time, with its
    // storage blocks and free nodes; other is left empty and owning nothing,
    // and its positions are positions of this list. Nothing for a null or
    // empty other (or this list).
    void Extend(HVPtrListBase2* other) { ExtendV(other); }
    // Takes over other's whole node structure in constant time; other is left
    // empty and owning nothing. This list must be empty (else
    // CInvalidArgException, nothing done).
    void MoveAttributes(HVPtrListBase2& other) { MoveAttributesV(other); }

    // ---- removing (elements are not destroyed unless said)
    // Removes the first node holding p; its (now invalid) position, or null.
    POSITION Remove(const T* p) { return RemoveV(p); }
    // Removes the non-cyclic range (from null: the head, to null: the tail).
    void Remove(POSITION from, POSITION to) { RemoveRangeV(from, to); }
    // DeleteElement on each element of the range, removing its node; nothing
    // when from is null.
    void Delete(POSITION from, POSITION to, bool cyclic)
    {
        if (!from)
            return;
        if (cyclic) {
            INT_PTR n = CyclicSpan(from, to);
            for (POSITION pos = from; n-- > 0;) {
                CNode* node = Node(pos);
                pos = ToPos(node->pNext ? node->pNext : m_pNodeHead);
                DeleteElement(Cast(node->data));
                RemoveNode(node);
            }
        } else {
            for (POSITION pos = from; pos;) {
                CNode* node = Node(pos);
                pos = ToPos(node->pNext);
                bool last = ToPos(node) == to;
                DeleteElement(Cast(node->data));
                RemoveNode(node);
                if (last)
                    break;
            }
        }
    }
    // DeleteElement on every element, removing each node.
    void DeleteAll()
    {
        while (m_pNodeHead) {
            CNode* node = m_pNodeHead;
            DeleteElement(Cast(node->data));
            RemoveNode(node);
        }
    }
    // Destroys the element (nothing for null).
    virtual void DeleteElement(T* p) { delete p; }
    // The element at pos as a run-time-class object (the pointer itself when
    // T is not a CObject); a null pos throws.
    virtual CObject* GetAtVirt(POSITION pos)
    {
        T* p = GetAt(pos);
        if constexpr (std::is_base_of_v<CObject, T>)
            return p;
        else
            return reinterpret_cast<CObject*>(p);
    }
    // Destroys every non-null element with its (virtual) destructor, then
    // empties the list.
    void Clear()
    {
        while (m_pNodeHead) {
            T* p = Cast(RemoveHead());
            delete p;
        }
    }
    // Release on every element (element types with a Release operation), then
    // empties the list; for other element types it only empties the list.
    virtual void ReleaseAll()
    {
        if constexpr (requires(T* p) { p->Release(); }) {
            for (POSITION pos = GetHeadPosition(); pos;)
                if (T* p = GetNext(pos))
                    p->Release();
        }
        RemoveAll();
    }

protected:
    static T* Cast(void* p) { return static_cast<T*>(p); }
};

// Untyped list that may own its elements through an element destructor, may
// hold component interfaces, and counts references to itself (the count never
// destroys the list: it belongs to whoever created it).
class YM_API HVVoidPtrList : public HVPtrListCore {
public:
    using ElementDestructor = void (*)(void*);

    // Empty; the interfaces flag and the element destructor as given.
    HVVoidPtrList();
    explicit HVVoidPtrList(bool interfaces);
    HVVoidPtrList(bool interfaces, ElementDestructor destructor);
    // With an element destructor, calls it on every element head to tail;
    // then releases the nodes.
    ~HVVoidPtrList() override;

    using HVPtrListCore::Count;
    using HVPtrListCore::GetRangeCount;
    using HVPtrListCore::GetStartPosition;
    using HVPtrListCore::IsNeighbourPosns;
    using HVPtrListCore::RemoveCyclic;

    void* Next(POSITION& pos, bool forward) const { return StepV(pos, forward); }
    // A null pos returns null; otherwise one step forward, the head after the tail.
    void* GetNextCyclic(POSITION& pos) const { return NextCyclicV(pos); }
    // One step back, the tail before the head; a null pos throws.
    void* GetPrevCyclic(POSITION& pos) const { return PrevCyclicV(pos); }
    void* GetNextCyclic(POSITION& pos, bool forward) const { return NextCyclicV(pos, forward); }
    void* Next(POSITION& pos, bool forward, bool cyclic) const { return NextV(pos, forward, cyclic); }

    // The element at pos as stored; a null pos throws.
    virtual void* GetAtVirt(POSITION pos);

    // Appends src's cyclic range; nothing when from is null.
    void CopyCyclic(const CPtrList& src, POSITION from, POSITION to) { CopyCyclicV(src, from, to); }
    // Removes the non-cyclic range from `from` (to null: the tail); nothing
    // when from is null.
    void Remove(POSITION from, POSITION to);
    // Removes the first node holding p; its (now invalid) position, or null.
    POSITION Remove(const void* p) { return RemoveV(p); }

    // An empty list is valid; otherwise the head holds a non-null element, and
    // one element: the head has no successor and is the tail; more: head != tail.
    bool IsValidList() const;

    void SetInterfaces(bool interfaces) { m_bInterfaces = interfaces; }
    bool GetInterfaces() const { return m_bInterfaces; }
    ElementDestructor GetElementDestructor() const { return m_pfnDestructor; }
    void SetElementDestructor(ElementDestructor destructor) { m_pfnDestructor = destructor; }
    // Increment / decrement the count; the new count. Never destroys the list.
    ULONG AddRef() { return ++m_nRef; }
    ULONG Release() { return --m_nRef; }
    ULONG GetRefCount() const { return m_nRef; }

    // ---- component face: IIterator64 and IList64 over this list ----
    // Defined with the list objects (object/list_oi.h, in the library);
    // positions cross as 64-bit node addresses.
    class XIterator;
    class XList;
    // Null ppv: 0x8002000F. IList64 / IIterator64: the member, count + 1,
    // S_OK. Any other identifier, IUnknown included: null, E_NOINTERFACE.
    HRESULT QueryInterface(REFIID riid, void** ppv);
    // The two members (no count change); built on first use.
    XIterator& GetXIterator();
    XList& GetXList();

    // True when no element of list occurs twice.
    static bool CheckDuplicates(const CPtrList& list) { return CheckDuplicatesOf(list); }
    // The earliest node whose element occurs again and the first later node
    // with it, into pair[0] and pair[1]; false (pair untouched) when none.
    static bool FindDuplicates(const CPtrList& list, POSITION pair[2]);
    // Without a list it cannot wrap: false when pos = to; otherwise whether pos
    // is reached walking forward from `from` (not stopping at `to`); false for
    // a null from or pos.
    static bool IsInRangeCyclic(POSITION pos, POSITION from, POSITION to);

protected:
    // Storage of the XIterator and XList members, constructed in place by
    // the first call that hands one out (they are two pointers each and
    // trivially destructible).
    alignas(void*) unsigned char m_xFace[4 * sizeof(void*)];
    bool m_bFaceBuilt = false;
    ULONG m_nRef = 0;
    ElementDestructor m_pfnDestructor = nullptr;
    bool m_bInterfaces = false;
};

// Plain untyped list with cyclic walking, a cyclic range test and cyclic removal.
class YM_API ListCyclicNT : public HVPtrListCore {
public:
    ListCyclicNT() : HVPtrListCore(10) {}
    ~ListCyclicNT() override;

    // One step forward, the head after the tail; a null pos throws.
    void* GetNextCyclic(POSITION& pos) const { return NextCyclicStrictV(pos); }
    // One step back, the tail before the head; a null pos throws.
    void* GetPrevCyclic(POSITION& pos) const { return PrevCyclicV(pos); }
    // False unless r is strictly valid; true at r.from or r.to; false for a
    // null pos; otherwise walks forward cyclically from pos: true on meeting
    // r.to, false on meeting r.from or coming back to pos.
    bool InRange(POSITION pos, const RangePos& r) const;
    // Removes the cyclic range from `from` to `to` (null: the tail), both
    // included; (x, x) removes x. Returns the number of nodes removed before
    // `to` (one less than the number removed). A null from throws.
    INT_PTR Remove(POSITION from, POSITION to = nullptr);
};

// Walks every combination of an element of the outer list with an element of
// the inner list, the inner position running fastest. Owns nothing.
class YM_API BiPosn {
public:
    POSITION m_posOuter = nullptr;
    POSITION m_posInner = nullptr;
    const CPtrList* m_pOuter = nullptr;
    const CPtrList* m_pInner = nullptr;

    BiPosn() = default;
    // Positions null until Init.
    BiPosn(const CPtrList* outer, const CPtrList* inner) : m_pOuter(outer), m_pInner(inner) {}
    BiPosn(const BiPosn&) = default;
    BiPosn& operator=(const BiPosn&) = default;

    // With both lists set: both positions at their heads.
    void Init();
    // Both positions set.
    bool IsValid() const { return m_posOuter && m_posInner; }
    // Advances to the next pair; false when the walk is over (or not started).
    bool Next();
};

} // namespace YM
