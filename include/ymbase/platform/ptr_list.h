#pragma once
// CPtrList: doubly linked list of untyped pointers addressed by POSITIONs.
//
// Nodes are carved from storage blocks of m_nBlockSize nodes; removed nodes go
// to a free chain and are reused; when the list becomes empty every block is
// released. A POSITION is the address of a node and stays valid until that
// node is removed, whatever happens to the other nodes. Elements are borrowed:
// the list never frees what they point to. A null POSITION where a node is
// required throws `new CInvalidArgException` and changes nothing.
#include <ymbase/platform/exception.h>
#include <ymbase/platform/export.h>
#include <ymbase/platform/object.h>
#include <ymbase/platform/types.h>

namespace YM {

class YM_API CPtrList : public CObject {
    YM_DECLARE_DYNAMIC(CPtrList)
protected:
    // A list node. Derived lists may relink nodes (keeping m_nCount right) and
    // convert with ToNode / ToPos.
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        void* data;
    };
    // A storage block: the header, then m_nBlockSize nodes.
    struct CBlock {
        CBlock* pNext;
    };

public:
    // nBlockSize: nodes per storage block (values below 1 are taken as 1).
    explicit CPtrList(INT_PTR nBlockSize = 10);
    CPtrList(const CPtrList&) = delete;
    CPtrList& operator=(const CPtrList&) = delete;
    ~CPtrList() override;

    INT_PTR GetCount() const noexcept { return m_nCount; }
    INT_PTR GetSize() const noexcept { return m_nCount; }
    bool IsEmpty() const noexcept { return m_nCount == 0; }

    // First / last element; an empty list throws.
    void*& GetHead();
    void* GetHead() const;
    void*& GetTail();
    void* GetTail() const;

    // Position of the head / tail; null for an empty list.
    POSITION GetHeadPosition() const noexcept { return ToPos(m_pNodeHead); }
    POSITION GetTailPosition() const noexcept { return ToPos(m_pNodeTail); }

    // The element at rPos, then rPos moves to the next (previous) node, null
    // past the end. A null rPos throws.
    void*& GetNext(POSITION& rPos)
    {
        CNode* n = Need(rPos);
        rPos = ToPos(n->pNext);
        return n->data;
    }
    void* GetNext(POSITION& rPos) const
    {
        CNode* n = Need(rPos);
        rPos = ToPos(n->pNext);
        return n->data;
    }
    void*& GetPrev(POSITION& rPos)
    {
        CNode* n = Need(rPos);
        rPos = ToPos(n->pPrev);
        return n->data;
    }
    void* GetPrev(POSITION& rPos) const
    {
        CNode* n = Need(rPos);
        rPos = ToPos(n->pPrev);
        return n->data;
    }
    // The element at pos / overwrite it; a null pos throws.
    void*& GetAt(POSITION pos) { return Need(pos)->data; }
    void* GetAt(POSITION pos) const { return Need(pos)->data; }
    void SetAt(POSITION pos, void* newElement) { Need(pos)->data = newElement; }

    // Adds an element at the head / tail; returns its position.
    POSITION AddHead(void* newElement);
    POSITION AddTail(void* newElement)
    {
        CNode* n = NewNode(m_pNodeTail, nullptr);
        n->data = newElement;
        if (m_pNodeTail)
            m_pNodeTail->pNext = n;
        else
            m_pNodeHead = n;
        m_pNodeTail = n;
        return ToPos(n);
    }
    // Adds copies of every element of *pNewList, in order, before the head /
    // after the tail (pNewList may be this list); a null pointer throws.
    void AddHead(const CPtrList* pNewList);
    void AddTail(const CPtrList* pNewList);

    // Inserts before / after the node at pos; returns the new position.
    // A null pos inserts at the head (InsertBefore) / the tail (InsertAfter).
    POSITION InsertBefore(POSITION pos, void* newElement);
    POSITION InsertAfter(POSITION pos, void* newElement);

    // Removes the node at pos (its POSITION becomes invalid); a null pos throws.
    void RemoveAt(POSITION pos)
    {
        CNode* n = Need(pos);
        Unlink(n);
        FreeNode(n);
    }
    // Removes the head / tail and returns its element; an empty list throws.
    void* RemoveHead();
    void* RemoveTail();
    // Removes every node and releases the storage blocks.
    void RemoveAll() noexcept;

    // Position of the first node after startAfter (from the head when null)
    // whose element equals searchValue; null when none.
    POSITION Find(void* searchValue, POSITION startAfter = nullptr) const;
    // Position of the node with the zero-based index; null when the index is
    // outside 0 .. count - 1.
    POSITION FindIndex(INT_PTR nIndex) const;

protected:
    static POSITION ToPos(CNode* n) noexcept { return reinterpret_cast<POSITION>(n); }
    static CNode* ToNode(POSITION p) noexcept { return reinterpret_cast<CNode*>(p); }
    // The node at pos; throws CInvalidArgException for null.
    static CNode* Need(POSITION pos)
    {
        if (!pos) [[unlikely]]
            ThrowNullPosition();
        return ToNode(pos);
    }
    [[noreturn]] static void ThrowNullPosition();

    // A node from the free chain (a new block when it is empty) with the given
    // links and a null element; m_nCount + 1. The neighbours are not touched.
    CNode* NewNode(CNode* pPrev, CNode* pNext)
    {
        if (!m_pNodeFree) [[unlikely]]
            AllocBlock();
        CNode* n = m_pNodeFree;
        m_pNodeFree = n->pNext;
        n->pPrev = pPrev;
        n->pNext = pNext;
        n->data = nullptr;
        ++m_nCount;
        return n;
    }
    // Returns an unlinked node to the free chain; m_nCount - 1; at 0 every
    // block is released.
    void FreeNode(CNode* n) noexcept
    {
        if (!m_pNodeFree)
            m_pNodeFreeLast = n;
        n->pNext = m_pNodeFree;
        m_pNodeFree = n;
        if (--m_nCount == 0)
            RemoveAll();
    }
    // Detaches n from its neighbours and fixes head and tail (count unchanged).
    void Unlink(CNode* n) noexcept
    {
        if (n->pPrev)
            n->pPrev->pNext = n->pNext;
        else
            m_pNodeHead = n->pNext;
        if (n->pNext)
            n->pNext->pPrev = n->pPrev;
        else
            m_pNodeTail = n->pPrev;
    }
    void AllocBlock();
    // Joins other's storage blocks and free nodes to this list's in constant
    // time and clears other's storage fields (head, tail and count of either
    // list are not touched). For lists that splice other lists' nodes.
    void AdoptStorage(CPtrList& other) noexcept;

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    INT_PTR m_nCount = 0;
    CNode* m_pNodeFree = nullptr;
    CBlock* m_pBlocks = nullptr;
    INT_PTR m_nBlockSize;
    // The last node of the free chain and the last (oldest) block of the block
    // chain, so that two lists' storage joins in constant time; each is
    // meaningful only while its chain is not empty.
    CNode* m_pNodeFreeLast = nullptr;
    CBlock* m_pBlockLast = nullptr;
};

} // namespace YM
