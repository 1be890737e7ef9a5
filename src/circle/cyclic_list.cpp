/*
 * Edits and searches doubly linked pointer lists at node level, reading them either straight from
 * head to tail or as a ring in which the head follows the tail. Ranges are given by a from and a
 * to position, and the cyclic copies, moves and removals first measure the range with
 * CyclicSpanIn, which throws before any node is touched if the end is not reached. HVPtrListCore
 * holds the shared untyped operations, on which HVVoidPtrList adds an optional element destructor
 * and ListCyclicNT a ring membership test. BiPosn steps through the pairs formed by two lists.
 */
#include <ymbase/circle/cyclic_list.h>

#include <ymbase/platform/exception.h>

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace YM {

// ---------------------------------------------------------------- RangePos

RangePos& RangePos::operator=(int n)
{
    // The number itself becomes both positions, so assigning 0 gives a range with two null ends.
    from = to = reinterpret_cast<POSITION>(static_cast<std::intptr_t>(n));
    return *this;
}

RangePos::~RangePos() = default;

// ---------------------------------------------------------------- free function

INT_PTR glcPosnToIndexNoType(const CPtrList& list, POSITION pos)
{
    if (!pos)
        return -1;
    INT_PTR i = 0;
    for (POSITION p = list.GetHeadPosition(); p; ++i) {
        if (p == pos)
            return i;
        list.GetNext(p);
    }
    return -1;
}

// ---------------------------------------------------------------- HVPtrListCore

HVPtrListCore::~HVPtrListCore() = default;

// The index counts from start, which is itself index 0, and from the head only when start is null.
// Index 2 from the third node is the fifth node; running past the tail gives null.
POSITION HVPtrListCore::IndexToPosition(INT_PTR index, POSITION start) const
{
    if (index < 0)
        return nullptr;
    CNode* n = start ? ToNode(start) : m_pNodeHead;
    while (n && index-- > 0)
        n = n->pNext;
    return ToPos(n);
}

// Strict list order without wrapping: a node is not before itself, and the tail is before nothing.
// The cost grows with the distance from p to the tail.
bool HVPtrListCore::IsBefore(POSITION p, POSITION q) const
{
    if (!p || p == q || !q)
        return false;
    for (CNode* n = ToNode(p)->pNext; n; n = n->pNext)
        if (n == ToNode(q))
            return true;
    return false;
}

bool HVPtrListCore::IsInRangeCyclic(POSITION pos, POSITION from, POSITION to) const
{
    // Equal ends mean that single node, not a full lap.
    if (from == to)
        return pos == from;
    if (!from)
        return false;
    POSITION p = from;
    // One lap at most, so an end that is not in the list cannot make the walk endless. In A B C D,
    // the range C to A visits C, D, A; asking for B stops with false at A.
    for (INT_PTR steps = 0; steps < m_nCount; ++steps) {
        if (p == pos)
            return true;
        if (p == to)
            return false;
        NextCyclicV(p);
    }
    return false;
}

// Compares the low 32 bits of the stored values as unsigned numbers, so a stored -1 ranks highest.
// Equal neighbours pass only when strict is false.
bool HVPtrListCore::IsIncreasingI(bool strict) const
{
    // This also keeps the loop below from reading through the null head of an empty list.
    if (m_nCount < 2)
        return true;
    for (CNode* n = m_pNodeHead; n->pNext; n = n->pNext) {
        auto u = std::uint32_t(std::uintptr_t(n->data));
        auto v = std::uint32_t(std::uintptr_t(n->pNext->data));
        if (strict ? !(u < v) : (v < u))
            return false;
    }
    return true;
}

// Number of nodes from one position to the other, both included, wrapping at the tail. In a list
// of five, from index 3 to index 1 passes 3, 4, 0, 1 and gives 4; equal positions give 1. For a
// list with nodes, from must be one of them, as it is followed without a check.
INT_PTR HVPtrListCore::CyclicSpanIn(const CPtrList& list, POSITION from, POSITION to)
{
    if (!to)
        ThrowInvalidArg("cyclic range without an end position");
    const INT_PTR count = list.GetCount();
    POSITION head = list.GetHeadPosition();
    POSITION p = from;
    for (INT_PTR n = 1; n <= count; ++n) {
        if (p == to)
            return n;
        CNode* node = ToNode(p);
        p = node->pNext ? ToPos(node->pNext) : head;
    }
    ThrowInvalidArg("cyclic range whose end is not met within one lap");
}

INT_PTR HVPtrListCore::CyclicSpan(POSITION from, POSITION to) const
{
    return CyclicSpanIn(*this, from, to);
}

// A null from counts as an empty range, but a null to with a valid from throws in CyclicSpanIn.
INT_PTR HVPtrListCore::Count(POSITION from, POSITION to) const
{
    if (!from)
        return 0;
    return CyclicSpan(from, to);
}

// Counts both ends without wrapping; null ends stand for head and tail. If to lies before from, it
// is not met and the count runs to the tail.
INT_PTR HVPtrListCore::GetRangeCount(POSITION from, POSITION to) const
{
    if (m_nCount == 0)
        return 0;
    CNode* n = from ? ToNode(from) : m_pNodeHead;
    CNode* end = to ? ToNode(to) : m_pNodeTail;
    INT_PTR c = 0;
    for (; n; n = n->pNext) {
        ++c;
        if (n == end)
            break;
    }
    return c;
}

// Leaves the end node out, unlike GetRangeCount: in A B C D, A to C gives 2 here and 3 there. The
// start is counted before the end is tested, so a one-node list gives 1.
INT_PTR HVPtrListCore::GetItemCount(POSITION from, POSITION to) const
{
    if (m_nCount == 0)
        return 0;
    CNode* n = from ? ToNode(from) : m_pNodeHead;
    CNode* end = to ? ToNode(to) : m_pNodeTail;
    INT_PTR c = 0;
    do {
        ++c;
        n = n->pNext;
    } while (n && n != end);
    return c;
}

// Turns the ring so that pos comes first, keeping the cyclic order: A B C D with pos at C becomes
// C D A B. The head is ruled out beforehand because it has no previous node to end the moved
// block.
void HVPtrListCore::MakeHeadCyclic(POSITION pos)
{
    if (!IsValidPosn(pos) || ToNode(pos) == m_pNodeHead)
        return;
    MoveToTail(GetHeadPosition(), ToPos(ToNode(pos)->pPrev));
}

// Swaps the two links of each node and then the list's ends. The data stays in its nodes, so
// positions held by callers still refer to the same elements.
void HVPtrListCore::Reverse()
{
    for (CNode* n = m_pNodeHead; n;) {
        // Must be saved first, since the next line overwrites the forward link.
        CNode* next = n->pNext;
        n->pNext = n->pPrev;
        n->pPrev = next;
        n = next;
    }
    CNode* h = m_pNodeHead;
    m_pNodeHead = m_pNodeTail;
    m_pNodeTail = h;
}

// Forgets nodes and blocks without freeing them, so their storage must already have passed to
// another list, as in ExtendV and MoveAttributesV.
void HVPtrListCore::SetEmpty()
{
    m_pNodeHead = m_pNodeTail = nullptr;
    m_nCount = 0;
    m_pNodeFree = m_pNodeFreeLast = nullptr;
    m_pBlocks = m_pBlockLast = nullptr;
}

void* HVPtrListCore::GetFirstBlock() const
{
    // New blocks are chained in front: the oldest is the last of the chain.
    return m_pBlocks ? m_pBlockLast : nullptr;
}

void HVPtrListCore::RemoveCyclic(POSITION from, POSITION to)
{
    if (!from)
        return;
    RemoveCyclicCountV(from, to);
}

// Returns one less than the number of nodes removed, so taking out a single node gives 0.
INT_PTR HVPtrListCore::RemoveCyclicCountV(POSITION from, POSITION to)
{
    INT_PTR n = CyclicSpan(from, to);
    POSITION pos = from;
    for (INT_PTR i = 0; i < n; ++i) {
        CNode* node = ToNode(pos);
        // The successor is read before the node is removed, wrapping to the head as it stands at
        // that moment.
        pos = ToPos(node->pNext ? node->pNext : m_pNodeHead);
        RemoveNode(node);
    }
    return n - 1;
}

// r is written only when a pair is found.
bool HVPtrListCore::FindDuplicates(RangePos& r) const
{
    POSITION first, second;
    if (!FindDuplicatesOf(*this, first, second))
        return false;
    r.from = first;
    r.to = second;
    return true;
}

void* HVPtrListCore::GetEndV(bool tail) const
{
    if (m_nCount == 0)
        return nullptr;
    return tail ? m_pNodeTail->data : m_pNodeHead->data;
}

void* HVPtrListCore::GetAtIndexV(INT_PTR i) const
{
    POSITION pos = FindIndex(i);
    return pos ? ToNode(pos)->data : nullptr;
}

INT_PTR HVPtrListCore::FindIndexOfV(const void* p) const
{
    INT_PTR i = 0;
    for (CNode* n = m_pNodeHead; n; n = n->pNext, ++i)
        if (n->data == p)
            return i;
    return -1;
}

// The search begins behind after, and index counts from there rather than from the head: in A B C
// D with after at B, finding D gives 1. A failed search stores the largest unsigned value.
POSITION HVPtrListCore::FindItemV(const void* p, POSITION after, unsigned* index) const
{
    unsigned examined = 0;
    for (CNode* n = after ? ToNode(after)->pNext : m_pNodeHead; n; n = n->pNext, ++examined) {
        if (n->data == p) {
            if (index)
                *index = examined;
            return ToPos(n);
        }
    }
    if (index)
        *index = unsigned(-1);
    return nullptr;
}

POSITION HVPtrListCore::FindCyclicV(const void* p, POSITION start) const
{
    if (m_nCount == 0)
        return nullptr;
    // The start node is examined first, and the lap ends just before it would be reached again.
    POSITION pos = start ? start : GetHeadPosition();
    for (INT_PTR i = 0; i < m_nCount; ++i) {
        // NextCyclicV hands back the element and moves pos on, so the position of the match has to
        // be kept beforehand.
        POSITION here = pos;
        if (NextCyclicV(pos) == p)
            return here;
    }
    return nullptr;
}

// Tests for a match at start only and does not search further along. This list is not wrapped, so
// reaching its tail before the other list ends gives false; an empty list matches anywhere.
bool HVPtrListCore::IsContiguousSublistV(const CPtrList& list, POSITION start) const
{
    if (list.IsEmpty())
        return true;
    if (m_nCount == 0)
        return false;
    POSITION mine = start ? start : GetHeadPosition();
    for (POSITION theirs = list.GetHeadPosition(); theirs;) {
        if (!mine)
            return false;
        if (GetNext(mine) != list.GetNext(theirs))
            return false;
    }
    return true;
}

// Order is ignored. Checking one direction is enough when the counts agree and this list holds no
// pointer twice.
bool HVPtrListCore::IsSameContentsV(const CPtrList& other) const
{
    if (m_nCount != other.GetCount())
        return false;
    // Short lists are compared by nested scans; longer ones use a hash set, so the cost does not
    // grow with the product of the lengths.
    if (m_nCount <= 16) {
        for (CNode* n = m_pNodeHead; n; n = n->pNext)
            if (!other.Find(n->data))
                return false;
        return true;
    }
    std::unordered_set<const void*> theirs;
    theirs.reserve(std::size_t(other.GetCount()));
    for (POSITION pos = other.GetHeadPosition(); pos;)
        theirs.insert(other.GetNext(pos));
    for (CNode* n = m_pNodeHead; n; n = n->pNext)
        if (!theirs.count(n->data))
            return false;
    return true;
}

POSITION HVPtrListCore::AddExV(void* p, bool head, bool unique)
{
    if (unique && Find(p))
        return nullptr;
    return AddV(p, head);
}

void HVPtrListCore::AppendListV(const CPtrList& list)
{
    // A list appended to itself: only its elements as they were.
    INT_PTR n = list.GetCount();
    for (POSITION pos = list.GetHeadPosition(); pos && n-- > 0;)
        AddTail(list.GetNext(pos));
}

void HVPtrListCore::CopyListV(const CPtrList& list)
{
    // Without this test, RemoveAll would empty the source before it was copied.
    if (&list == this)
        return;
    RemoveAll();
    AppendListV(list);
}

// Appends a straight range to this list; null ends stand for the source's head and tail, and a to
// that is not met copies up to the tail.
void HVPtrListCore::CopyRangeV(const CPtrList& src, bool reverse, POSITION from, POSITION to)
{
    if (src.IsEmpty())
        return;
    if (!from)
        from = src.GetHeadPosition();
    if (!to)
        to = src.GetTailPosition();
    // Collecting the pointers first allows the reverse order and keeps the walk off the new nodes
    // when src is this list.
    std::vector<void*> items;
    for (POSITION pos = from; pos;) {
        POSITION here = pos;
        items.push_back(src.GetNext(pos));
        if (here == to)
            break;
    }
    if (reverse) {
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            AddTail(*it);
    } else {
        for (void* p : items)
            AddTail(p);
    }
}

void HVPtrListCore::CopyCyclicV(const CPtrList& src, POSITION from, POSITION to)
{
    if (!from)
        return;
    INT_PTR n = CyclicSpanIn(src, from, to);
    POSITION head = src.GetHeadPosition();
    if (&src != this) {
        for (POSITION pos = from; n-- > 0;) {
            CNode* node = ToNode(pos);
            pos = node->pNext ? ToPos(node->pNext) : head;
            AddTail(node->data);
        }
        return;
    }
    // When a list copies from itself, appending during the walk would put the copies in the path,
    // before the wrap to the head. All pointers are therefore collected before the first is added.
    std::vector<void*> items;
    items.reserve(std::size_t(n));
    for (POSITION pos = from; n-- > 0;) {
        CNode* node = ToNode(pos);
        pos = node->pNext ? ToPos(node->pNext) : head;
        items.push_back(node->data);
    }
    for (void* p : items)
        AddTail(p);
}

// Moves the pointers, not the nodes: they are appended through new nodes, so old positions in the
// range no longer hold. A bad range throws before either list changes.
void HVPtrListCore::MoveCyclicV(HVPtrListCore& src, POSITION from, POSITION to)
{
    if (!from)
        return;
    INT_PTR n = src.CyclicSpan(from, to);
    std::vector<void*> items;
    items.reserve(std::size_t(n));
    POSITION pos = from;
    for (INT_PTR i = 0; i < n; ++i) {
        CNode* node = ToNode(pos);
        pos = ToPos(node->pNext ? node->pNext : src.m_pNodeHead);
        items.push_back(node->data);
    }
    // Nodes first, so that a list moving its own range does not walk the copies.
    src.RemoveCyclicCountV(from, to);
    for (void* p : items)
        AddTail(p);
}

void HVPtrListCore::InsertListV(POSITION pos, bool after, const CPtrList* list)
{
    if (!pos || !list || list->IsEmpty())
        return;
    // Taken as a snapshot because list may be this very list, which grows during the insertion.
    std::vector<void*> items;
    items.reserve(std::size_t(list->GetCount()));
    for (POSITION p = list->GetHeadPosition(); p;)
        items.push_back(list->GetNext(p));
    POSITION at = pos;
    for (void* p : items) {
        // Both ways keep the order of the items. Inserting 1 2 after X moves at along and gives X
        // 1 2; inserting before X keeps the same anchor and gives 1 2 X.
        if (after)
            at = InsertAfter(at, p);
        else
            InsertBefore(pos, p);
    }
}

// Needs a list already ascending by PtrLess. The new element goes in front of any equal ones, and
// with unique an equal one makes the result null.
POSITION HVPtrListCore::InsertSortedV(void* p, bool unique)
{
    if (m_nCount == 0 || !PtrLess(m_pNodeHead->data, p)) {
        if (unique && m_nCount != 0 && m_pNodeHead->data == p)
            return nullptr;
        return AddHead(p);
    }
    CNode* last = ToNode(FindSortedV(p));
    // Because last is the final node ordered below p, an equal element can only be its direct
    // successor.
    if (unique && last->pNext && last->pNext->data == p)
        return nullptr;
    return InsertAfter(ToPos(last), p);
}

// Last node of the leading run ordered below p; null when the list is empty or its head is not
// below p. With 10 20 20 30 and p 20, it is the node of 10.
POSITION HVPtrListCore::FindSortedV(const void* p) const
{
    if (m_nCount == 0 || !PtrLess(m_pNodeHead->data, p))
        return nullptr;
    CNode* last = m_pNodeHead;
    for (CNode* n = m_pNodeHead->pNext; n && PtrLess(n->data, p); n = n->pNext)
        last = n;
    return ToPos(last);
}

// The map serves as the set of pointers already listed, and the stored 1 is only a mark. Callers
// pass the same map to successive calls; null pointers are not added.
void HVPtrListCore::ListUniqueV(void* p, CMapPtrToPtr& map)
{
    void* v;
    if (!p || map.Lookup(p, v))
        return;
    AddTail(p);
    map.SetAt(p, reinterpret_cast<void*>(std::intptr_t(1)));
}

// Enters this list's pointers in the form ListUniqueV looks up, going no further than the first
// one already in the map.
void HVPtrListCore::MapListedV(CMapPtrToPtr& map) const
{
    for (CNode* n = m_pNodeHead; n; n = n->pNext) {
        void* v;
        if (map.Lookup(n->data, v))
            return;
        map.SetAt(n->data, reinterpret_cast<void*>(std::intptr_t(1)));
    }
}

// Links the other list's nodes behind the tail without copying, so positions in them stay usable
// but now belong to this list. The other list ends up empty.
void HVPtrListCore::ExtendV(HVPtrListCore* other)
{
    if (!other || other == this || other->m_nCount == 0)
        return;
    if (m_pNodeTail) {
        m_pNodeTail->pNext = other->m_pNodeHead;
        other->m_pNodeHead->pPrev = m_pNodeTail;
    } else {
        m_pNodeHead = other->m_pNodeHead;
    }
    m_pNodeTail = other->m_pNodeTail;
    m_nCount += other->m_nCount;
    // The blocks that contain the linked nodes must change owner too, and before SetEmpty clears
    // the other list's record of them.
    AdoptStorage(*other);
    other->SetEmpty();
}

void HVPtrListCore::MoveAttributesV(HVPtrListCore& other)
{
    if (&other == this)
        return;
    // An empty list that still keeps blocks is refused as well, since the node links and storage
    // are taken over whole.
    if (m_nCount != 0 || m_pBlocks)
        ThrowInvalidArg("MoveAttributes into a list that holds nodes");
    m_pNodeHead = other.m_pNodeHead;
    m_pNodeTail = other.m_pNodeTail;
    m_nCount = other.m_nCount;
    m_nBlockSize = other.m_nBlockSize;
    m_pNodeFree = nullptr;
    AdoptStorage(other);
    other.SetEmpty();
}

// Removes the first occurrence only. The returned position no longer belongs to the list, so use
// it just to tell whether something was removed.
POSITION HVPtrListCore::RemoveV(const void* p)
{
    for (CNode* n = m_pNodeHead; n; n = n->pNext) {
        if (n->data == p) {
            RemoveNode(n);
            return ToPos(n);
        }
    }
    return nullptr;
}

// Straight removal: a null from starts at the head, and a null to, matching no node, removes
// everything up to the tail.
void HVPtrListCore::RemoveRangeV(POSITION from, POSITION to)
{
    CNode* n = from ? ToNode(from) : m_pNodeHead;
    while (n) {
        CNode* next = n->pNext;
        bool last = ToPos(n) == to;
        RemoveNode(n);
        if (last)
            break;
        n = next;
    }
}

// True means that no pointer occurs twice. The scan stops at the first repeat.
bool HVPtrListCore::CheckDuplicatesOf(const CPtrList& list)
{
    std::unordered_set<const void*> seen;
    seen.reserve(std::size_t(list.GetCount()));
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (!seen.insert(list.GetNext(pos)).second)
            return false;
    return true;
}

// The pair is the earliest repeated element and its next occurrence: A B C B A gives the two A
// nodes, although the B pair closes sooner. Both outputs are left alone when the result is false.
bool HVPtrListCore::FindDuplicatesOf(const CPtrList& list, POSITION& first, POSITION& second)
{
    // Occurrences of each pointer; the earliest node whose pointer occurs again
    // is the first node, in list order, with a count above one.
    std::unordered_map<const void*, INT_PTR> count;
    count.reserve(std::size_t(list.GetCount()));
    for (POSITION pos = list.GetHeadPosition(); pos;)
        ++count[list.GetNext(pos)];
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        POSITION here = pos;
        const void* p = list.GetNext(pos);
        if (count[p] < 2)
            continue;
        // Entered for one element only: at its first node a count of two or more guarantees a
        // later match, so the total cost stays linear.
        for (POSITION later = pos; later;) {
            POSITION there = later;
            if (list.GetNext(later) == p) {
                first = here;
                second = there;
                return true;
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------- HVVoidPtrList

HVVoidPtrList::HVVoidPtrList() : HVPtrListCore(10) {}

HVVoidPtrList::HVVoidPtrList(bool interfaces) : HVPtrListCore(10), m_bInterfaces(interfaces) {}

HVVoidPtrList::HVVoidPtrList(bool interfaces, ElementDestructor destructor)
    : HVPtrListCore(10), m_pfnDestructor(destructor), m_bInterfaces(interfaces)
{
}

// Runs before the base class destructor, while the nodes can still be walked. The destructor
// function receives each stored pointer, null ones included.
HVVoidPtrList::~HVVoidPtrList()
{
    if (m_pfnDestructor)
        for (CNode* n = m_pNodeHead; n; n = n->pNext)
            m_pfnDestructor(n->data);
}

void* HVVoidPtrList::GetAtVirt(POSITION pos)
{
    return Need(pos)->data;
}

void HVVoidPtrList::Remove(POSITION from, POSITION to)
{
    // Needed because RemoveRangeV would take a null from as the head and remove from there.
    if (!from)
        return;
    RemoveRangeV(from, to);
}

// A quick look at the ends, not a walk through the links. A list with elements must have a
// non-null first element, and head and tail must be the same node exactly when the count is 1.
bool HVVoidPtrList::IsValidList() const
{
    if (m_nCount == 0)
        return true;
    if (!m_pNodeHead || !m_pNodeHead->data)
        return false;
    if (m_nCount == 1)
        return !m_pNodeHead->pNext && m_pNodeHead == m_pNodeTail;
    return m_pNodeHead != m_pNodeTail;
}

bool HVVoidPtrList::FindDuplicates(const CPtrList& list, POSITION pair[2])
{
    POSITION first, second;
    if (!FindDuplicatesOf(list, first, second))
        return false;
    pair[0] = first;
    pair[1] = second;
    return true;
}

bool HVVoidPtrList::IsInRangeCyclic(POSITION pos, POSITION from, POSITION to)
{
    if (pos == to || !pos || !from)
        return false;
    for (CNode* n = ToNode(from); n; n = n->pNext)
        if (ToPos(n) == pos)
            return true;
    return false;
}

// ---------------------------------------------------------------- ListCyclicNT

ListCyclicNT::~ListCyclicNT() = default;

bool ListCyclicNT::InRange(POSITION pos, const RangePos& r) const
{
    if (!r.IsValidEx())
        return false;
    if (pos == r.from || pos == r.to)
        return true;
    if (!pos)
        return false;
    // Walks forward from pos to see which end comes first: to means inside, from means outside. In
    // the ring A B C D with range C to A, D reaches A and is inside, while B reaches C and is
    // outside.
    POSITION p = pos;
    for (INT_PTR steps = 0; steps < m_nCount; ++steps) {
        NextCyclicStrictV(p);
        if (p == r.to)
            return true;
        if (p == r.from || p == pos)
            return false;
    }
    return false;
}

// A null to stands for the tail, so the removal then runs to the end without wrapping. The result
// is that of RemoveCyclicCountV, one less than the number removed.
INT_PTR ListCyclicNT::Remove(POSITION from, POSITION to)
{
    Need(from);
    return RemoveCyclicCountV(from, to ? to : GetTailPosition());
}

// ---------------------------------------------------------------- BiPosn

void BiPosn::Init()
{
    // With either list absent, both positions stay as they were.
    if (m_pOuter && m_pInner) {
        m_posOuter = m_pOuter->GetHeadPosition();
        m_posInner = m_pInner->GetHeadPosition();
    }
}

// The inner list runs fastest: outer A B and inner 1 2 give A1, A2, B1, B2. Init sets up the first
// pair, so use that pair before calling this. After the last pair both positions are null and
// further calls keep returning false.
bool BiPosn::Next()
{
    if (!m_posOuter || !m_posInner)
        return false;
    m_pInner->GetNext(m_posInner);
    if (m_posInner)
        return true;
    m_pOuter->GetNext(m_posOuter);
    if (!m_posOuter)
        return false;
    m_posInner = m_pInner->GetHeadPosition();
    return true;
}

} // namespace YM
