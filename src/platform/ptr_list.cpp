/*
 * A doubly linked list of raw pointers whose nodes are carved from malloc'd blocks. AllocBlock
 * puts a new block's nodes on a free chain, and removals unlink a node and hand it to FreeNode, so
 * memory goes back to the system only in RemoveAll. A POSITION is a node's address in another
 * type. The block chain and the free chain both record their last item, which lets AdoptStorage
 * splice in another list's storage without walking it.
 */
#include <ymbase/platform/ptr_list.h>

#include <cstdlib>

namespace YM {

YM_IMPLEMENT_DYNAMIC(CPtrList, CObject)

CPtrList::CPtrList(INT_PTR nBlockSize) : m_nBlockSize(nBlockSize < 1 ? 1 : nBlockSize) {}

CPtrList::~CPtrList()
{
    RemoveAll();
}

void CPtrList::ThrowNullPosition()
{
    throw new CInvalidArgException("null list position");
}

void CPtrList::AllocBlock()
{
    const std::size_t n = std::size_t(m_nBlockSize);
    // Without this check a huge block size could wrap the multiplication and allocate far too
    // little.
    if (n > (SIZE_MAX - sizeof(CBlock)) / sizeof(CNode))
        ThrowMemory();
    auto* block = static_cast<CBlock*>(std::malloc(sizeof(CBlock) + n * sizeof(CNode)));
    if (!block)
        ThrowMemory();
    // New blocks are pushed in front, so only the first one becomes the last in the chain.
    if (!m_pBlocks)
        m_pBlockLast = block;
    block->pNext = m_pBlocks;
    m_pBlocks = block;
    // Chain the nodes so that they are handed out in address order.
    CNode* nodes = reinterpret_cast<CNode*>(block + 1);
    // The loop below links the highest node first, so on an empty free chain that node ends up
    // last.
    if (!m_pNodeFree)
        m_pNodeFreeLast = &nodes[n - 1];
    for (std::size_t i = n; i-- > 0;) {
        nodes[i].pNext = m_pNodeFree;
        m_pNodeFree = &nodes[i];
    }
}

// Moves only blocks and free nodes. Other's used nodes lie inside those blocks, while its head,
// tail and count stay untouched, so the caller has to carry over or reset them.
void CPtrList::AdoptStorage(CPtrList& other) noexcept
{
    // Splicing a list's chains onto themselves would form a loop.
    if (&other == this)
        return;
    // Other's blocks go in front, so that this list's oldest block stays last.
    if (other.m_pBlocks) {
        other.m_pBlockLast->pNext = m_pBlocks;
        if (!m_pBlocks)
            m_pBlockLast = other.m_pBlockLast;
        m_pBlocks = other.m_pBlocks;
    }
    if (other.m_pNodeFree) {
        other.m_pNodeFreeLast->pNext = m_pNodeFree;
        if (!m_pNodeFree)
            m_pNodeFreeLast = other.m_pNodeFreeLast;
        m_pNodeFree = other.m_pNodeFree;
    }
    // Ownership has moved; keeping these pointers would free the blocks twice.
    other.m_pBlocks = other.m_pBlockLast = nullptr;
    other.m_pNodeFree = other.m_pNodeFreeLast = nullptr;
}

// Frees the nodes with their blocks and so ends every POSITION into this list. The objects that
// the stored pointers refer to are not touched.
void CPtrList::RemoveAll() noexcept
{
    CBlock* b = m_pBlocks;
    while (b) {
        CBlock* next = b->pNext;
        std::free(b);
        b = next;
    }
    m_pBlocks = m_pBlockLast = nullptr;
    m_pNodeHead = m_pNodeTail = m_pNodeFree = m_pNodeFreeLast = nullptr;
    m_nCount = 0;
}

void*& CPtrList::GetHead()
{
    if (!m_pNodeHead)
        ThrowInvalidArg("head of an empty list");
    return m_pNodeHead->data;
}

void* CPtrList::GetHead() const
{
    if (!m_pNodeHead)
        ThrowInvalidArg("head of an empty list");
    return m_pNodeHead->data;
}

void*& CPtrList::GetTail()
{
    if (!m_pNodeTail)
        ThrowInvalidArg("tail of an empty list");
    return m_pNodeTail->data;
}

void* CPtrList::GetTail() const
{
    if (!m_pNodeTail)
        ThrowInvalidArg("tail of an empty list");
    return m_pNodeTail->data;
}

POSITION CPtrList::AddHead(void* newElement)
{
    CNode* n = NewNode(nullptr, m_pNodeHead);
    n->data = newElement;
    if (m_pNodeHead)
        m_pNodeHead->pPrev = n;
    else
        m_pNodeTail = n;
    m_pNodeHead = n;
    return ToPos(n);
}

void CPtrList::AddHead(const CPtrList* pNewList)
{
    if (!pNewList)
        ThrowInvalidArg("null list");
    // Walk the source backwards, counting, so that adding to this very list
    // stops at its original head.
    INT_PTR left = pNewList->m_nCount;
    CNode* n = pNewList->m_pNodeTail;
    while (left-- > 0) {
        // Putting {1, 2} in front of {3} adds 2 first, then 1, and gives {1, 2, 3}.
        CNode* prev = n->pPrev;
        AddHead(n->data);
        n = prev;
    }
}

void CPtrList::AddTail(const CPtrList* pNewList)
{
    if (!pNewList)
        ThrowInvalidArg("null list");
    // The count is fixed before the loop, so appending {1, 2} to itself stops at {1, 2, 1, 2}
    // instead of chasing its own new tail.
    INT_PTR left = pNewList->m_nCount;
    CNode* n = pNewList->m_pNodeHead;
    while (left-- > 0) {
        CNode* next = n->pNext;
        AddTail(n->data);
        n = next;
    }
}

POSITION CPtrList::InsertBefore(POSITION pos, void* newElement)
{
    // A null position means the front here, and the back in InsertAfter.
    if (!pos)
        return AddHead(newElement);
    CNode* old = ToNode(pos);
    CNode* n = NewNode(old->pPrev, old);
    n->data = newElement;
    if (old->pPrev)
        old->pPrev->pNext = n;
    else
        m_pNodeHead = n;
    old->pPrev = n;
    return ToPos(n);
}

POSITION CPtrList::InsertAfter(POSITION pos, void* newElement)
{
    if (!pos)
        return AddTail(newElement);
    CNode* old = ToNode(pos);
    CNode* n = NewNode(old, old->pNext);
    n->data = newElement;
    if (old->pNext)
        old->pNext->pPrev = n;
    else
        m_pNodeTail = n;
    old->pNext = n;
    return ToPos(n);
}

void* CPtrList::RemoveHead()
{
    if (!m_pNodeHead)
        ThrowInvalidArg("remove from an empty list");
    CNode* n = m_pNodeHead;
    // Read before FreeNode takes the node back.
    void* v = n->data;
    Unlink(n);
    FreeNode(n);
    return v;
}

void* CPtrList::RemoveTail()
{
    if (!m_pNodeTail)
        ThrowInvalidArg("remove from an empty list");
    CNode* n = m_pNodeTail;
    void* v = n->data;
    Unlink(n);
    FreeNode(n);
    return v;
}

POSITION CPtrList::Find(void* searchValue, POSITION startAfter) const
{
    // The search begins behind startAfter, so passing the previous hit finds the next duplicate.
    CNode* n = startAfter ? ToNode(startAfter)->pNext : m_pNodeHead;
    for (; n; n = n->pNext)
        if (n->data == searchValue)
            return ToPos(n);
    return nullptr;
}

POSITION CPtrList::FindIndex(INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return nullptr;
    CNode* n;
    // Walks from the nearer end: in a list of 10, index 7 takes two steps back from the tail at
    // index 9.
    if (nIndex <= m_nCount / 2) {
        n = m_pNodeHead;
        while (nIndex-- > 0)
            n = n->pNext;
    } else {
        n = m_pNodeTail;
        for (INT_PTR k = m_nCount - 1; k > nIndex; --k)
            n = n->pPrev;
    }
    return ToPos(n);
}

} // namespace YM
