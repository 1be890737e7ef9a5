/*
 * Checks a doubly linked list of pointers: its order in both directions, positions held across
 * changes, node storage in blocks, searching and misuse. Forward and Backward walk the list from
 * opposite ends, so a link broken in one direction shows up against the expected order. Inspect
 * reaches the protected storage to count blocks and free nodes. The elements are small integers
 * cast to pointers and are not dereferenced.
 */
#include "support/throws.h"

#include <ymbase/platform/ptr_list.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace YM;

using ymtest::ThrowsInvalidArg;

namespace {

void* P(std::uintptr_t i)
{
    return reinterpret_cast<void*>(i);
}

std::vector<std::uintptr_t> Forward(const CPtrList& l)
{
    std::vector<std::uintptr_t> out;
    // The loop header has no step because GetNext returns the element at `p` and also moves `p`
    // on, to null after the tail.
    for (POSITION p = l.GetHeadPosition(); p;)
        out.push_back(reinterpret_cast<std::uintptr_t>(l.GetNext(p)));
    return out;
}

std::vector<std::uintptr_t> Backward(const CPtrList& l)
{
    std::vector<std::uintptr_t> out;
    for (POSITION p = l.GetTailPosition(); p;)
        out.push_back(reinterpret_cast<std::uintptr_t>(l.GetPrev(p)));
    return out;
}

// Exposes the protected storage fields for the invariant checks.
class Inspect : public CPtrList {
public:
    using CPtrList::CPtrList;
    INT_PTR Blocks() const
    {
        INT_PTR n = 0;
        for (CBlock* b = m_pBlocks; b; b = b->pNext)
            ++n;
        return n;
    }
    INT_PTR FreeNodes() const
    {
        INT_PTR n = 0;
        for (CNode* f = m_pNodeFree; f; f = f->pNext)
            ++n;
        return n;
    }
};

} // namespace

TEST(PtrList, AddInsertWalkBothWays)
{
    CPtrList l;
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_EQ(l.GetHeadPosition(), nullptr);
    // `p2` stays with the node holding 2 while others are added, so InsertAfter can later put 3
    // between 2 and 4.
    POSITION p2 = l.AddTail(P(2));
    l.AddHead(P(1));
    l.AddTail(P(4));
    l.InsertAfter(p2, P(3));
    l.InsertBefore(l.GetHeadPosition(), P(0));
    l.InsertAfter(nullptr, P(5));  // null: at the tail
    l.InsertBefore(nullptr, P(9)); // null: at the head
    // The list grows as 2; 1 2; 1 2 4; 1 2 3 4; 0 1 2 3 4; then 5 goes to the tail and 9 to the
    // head.
    EXPECT_EQ(Forward(l), (std::vector<std::uintptr_t>{9, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Backward(l), (std::vector<std::uintptr_t>{5, 4, 3, 2, 1, 0, 9}));
    EXPECT_EQ(l.GetCount(), 7);
    EXPECT_EQ(l.GetSize(), 7);
    EXPECT_EQ(l.GetHead(), P(9));
    EXPECT_EQ(l.GetTail(), P(5));
    EXPECT_EQ(l.RemoveHead(), P(9));
    EXPECT_EQ(l.RemoveTail(), P(5));
    EXPECT_EQ(Forward(l), (std::vector<std::uintptr_t>{0, 1, 2, 3, 4}));
}

TEST(PtrList, PositionStaysValidWhileOtherNodesComeAndGo)
{
    Inspect l;
    POSITION keep = nullptr;
    for (std::uintptr_t i = 0; i < 25; ++i) {
        POSITION p = l.AddTail(P(i));
        if (i == 12)
            keep = p;
    }
    // Remove everything else in an interleaved order, and add new nodes that
    // reuse freed ones, while holding on to `keep`.
    for (std::uintptr_t i = 0; i < 25; ++i) {
        if (i == 12)
            continue;
        // Find returns the first match, and the values added in this loop start at 100, so they
        // cannot be confused with the original 0 to 24.
        l.RemoveAt(l.Find(P(i)));
        if (i % 3 == 0)
            l.InsertBefore(keep, P(100 + i));
        EXPECT_EQ(l.GetAt(keep), P(12));
    }
    l.SetAt(keep, P(77));
    EXPECT_EQ(l.GetAt(keep), P(77));
    // GetNext changes the position it is given, so a copy is passed and `keep` still names its
    // node.
    POSITION walk = keep;
    l.GetNext(walk);
    EXPECT_EQ(walk, nullptr); // keep is the tail now
    EXPECT_EQ(l.GetTailPosition(), keep);
    // New nodes come from i = 0, 3, 6, 9, 15, 18, 21 and 24; 12 is skipped. That makes eight
    // besides `keep`.
    EXPECT_EQ(l.GetCount(), 1 + 8);
}

TEST(PtrList, BlocksAreCarvedReusedAndReleasedWhenEmpty)
{
    Inspect l; // 10 nodes a block
    for (std::uintptr_t i = 0; i < 10; ++i)
        l.AddTail(P(i));
    EXPECT_EQ(l.Blocks(), 1);
    EXPECT_EQ(l.FreeNodes(), 0);
    l.AddTail(P(10));
    EXPECT_EQ(l.Blocks(), 2);
    // The eleventh element opens a second block of ten and uses one node, leaving nine.
    EXPECT_EQ(l.FreeNodes(), 9);
    l.RemoveHead();
    l.AddHead(P(0)); // reuses the freed node
    EXPECT_EQ(l.Blocks(), 2);
    // Storage must be given back when the last element goes, even if elements are removed one at a
    // time and not through RemoveAll.
    while (!l.IsEmpty())
        l.RemoveTail();
    EXPECT_EQ(l.Blocks(), 0);
    EXPECT_EQ(l.FreeNodes(), 0);

    // With three nodes a block, seven elements need 3 + 3 + 1, so three blocks.
    Inspect small(3);
    for (std::uintptr_t i = 0; i < 7; ++i)
        small.AddTail(P(i));
    EXPECT_EQ(small.Blocks(), 3);
    small.RemoveAll();
    EXPECT_EQ(small.Blocks(), 0);
    EXPECT_TRUE(small.IsEmpty());
}

TEST(PtrList, FindAndFindIndex)
{
    CPtrList l;
    for (std::uintptr_t v : {5, 6, 5, 7})
        l.AddTail(P(v));
    POSITION first = l.Find(P(5));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, l.GetHeadPosition());
    // The search begins after the given position; starting at it would find the same 5 again.
    POSITION second = l.Find(P(5), first);
    EXPECT_EQ(second, l.FindIndex(2));
    EXPECT_EQ(l.Find(P(5), second), nullptr);
    EXPECT_EQ(l.Find(P(8)), nullptr);
    EXPECT_EQ(l.FindIndex(3), l.GetTailPosition());
    EXPECT_EQ(l.GetAt(l.FindIndex(1)), P(6));
    // Four elements have indexes 0 to 3, so 4 and -1 both give null and do not throw.
    EXPECT_EQ(l.FindIndex(4), nullptr);
    EXPECT_EQ(l.FindIndex(-1), nullptr);
    l.AddTail(P(0));
    EXPECT_EQ(l.Find(nullptr), l.GetTailPosition()); // null elements are values too
}

TEST(PtrList, AddWholeListIncludingItself)
{
    CPtrList a, b;
    a.AddTail(P(1));
    a.AddTail(P(2));
    b.AddTail(P(8));
    b.AddTail(P(9));
    // Given a list, AddTail and AddHead add its elements, not the pointer itself. AddHead keeps
    // their order, so 8 9 comes first and not 9 8.
    a.AddTail(&b);
    a.AddHead(&b);
    EXPECT_EQ(Forward(a), (std::vector<std::uintptr_t>{8, 9, 1, 2, 8, 9}));
    // Source and target are the same list, so copying must stop at the original last element, or
    // it would keep following the nodes it adds. Two elements become four here and eight below.
    b.AddTail(&b);
    EXPECT_EQ(Forward(b), (std::vector<std::uintptr_t>{8, 9, 8, 9}));
    b.AddHead(&b);
    EXPECT_EQ(b.GetCount(), 8);
    EXPECT_EQ(Backward(b), (std::vector<std::uintptr_t>{9, 8, 9, 8, 9, 8, 9, 8}));
}

TEST(PtrList, NullPositionAndEmptyListThrowAndChangeNothing)
{
    CPtrList l;
    EXPECT_TRUE(ThrowsInvalidArg([&] { l.GetHead(); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { l.RemoveTail(); }));
    l.AddTail(P(1));
    l.AddTail(P(2));
    // Each call must throw before touching the list, which is why its contents are read again
    // after each case. The casts select the whole-list overloads, where a bare nullptr could mean
    // an element.
    const std::vector<std::function<void()>> misuse = {
        [&] { POSITION p = nullptr; l.GetNext(p); },
        [&] { POSITION p = nullptr; l.GetPrev(p); },
        [&] { l.GetAt(nullptr); },
        [&] { l.SetAt(nullptr, P(5)); },
        [&] { l.RemoveAt(nullptr); },
        [&] { l.AddTail(static_cast<const CPtrList*>(nullptr)); },
        [&] { l.AddHead(static_cast<const CPtrList*>(nullptr)); },
    };
    for (std::size_t k = 0; k < misuse.size(); ++k) {
        EXPECT_TRUE(ThrowsInvalidArg(misuse[k])) << "case " << k;
        EXPECT_EQ(Forward(l), (std::vector<std::uintptr_t>{1, 2})) << "case " << k;
    }
    const CPtrList& c = l;
    // The same null check has to hold when the list is reached through a const reference.
    EXPECT_TRUE(ThrowsInvalidArg([&] { c.GetAt(nullptr); }));
}
