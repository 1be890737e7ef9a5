/*
 * Tests pointer lists whose walks, counts, removals and copies can wrap from the tail to the head,
 * along with storage hand-over, ownership of elements and the small position types used with them.
 * Most tests build a short list, act on it and compare the result of contents() with the expected
 * addresses; expectConsistent adds a check of the backward links. Positions are kept across
 * operations on purpose, since many tests ask whether a node keeps its identity when others are
 * moved or removed. Within a test the steps build on one another, so their order matters.
 */
#include "support/throws.h"

#include <ymbase/circle/cyclic_list.h>

#include <ymbase/platform/exception.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

using namespace YM;

namespace {

using IntList = HVPtrListBase2<int>;

// GetNext returns the current element and moves the position on, so the loop ends when the
// position becomes null after the tail.
std::vector<void*> contents(const CPtrList& l)
{
    std::vector<void*> out;
    for (POSITION pos = l.GetHeadPosition(); pos;)
        out.push_back(l.GetNext(pos));
    return out;
}

// Checks the links both ways and the count.
void expectConsistent(const CPtrList& l)
{
    // The backward walk, reversed, must equal the forward one; a broken previous link would go
    // unseen by contents() alone. A failed ASSERT leaves only this helper, and the calling test
    // goes on.
    std::vector<void*> fwd = contents(l);
    std::vector<void*> back;
    for (POSITION pos = l.GetTailPosition(); pos;)
        back.push_back(l.GetPrev(pos));
    ASSERT_EQ(INT_PTR(fwd.size()), l.GetCount());
    ASSERT_EQ(fwd, std::vector<void*>(back.rbegin(), back.rend()));
}

template <class Fn>
void expectInvalidArg(Fn&& fn)
{
    EXPECT_TRUE(ymtest::ThrowsInvalidArg(std::forward<Fn>(fn)));
}

// A list P, Q, R of three distinct ints, with their positions.
class ThreeList : public ::testing::Test {
protected:
    // Passing false to Add appends at the tail, and true puts the element at the head.
    void SetUp() override
    {
        p = list.Add(&P, false);
        q = list.Add(&Q, false);
        r = list.Add(&R, false);
    }
    std::vector<void*> now() const { return contents(list); }

    // Elements are told apart by address, so the numbers stored here play no part in the
    // comparisons.
    int P = 1, Q = 2, R = 3;
    IntList list;
    POSITION p{}, q{}, r{};
};

TEST_F(ThreeList, CyclicWalkingWrapsBothWays)
{
    // Each walking call returns the element it stood on and then moves the position. From r it
    // gives R and goes on to p.
    POSITION pos = r;
    EXPECT_EQ(list.GetNextCyclic(pos), &R);
    EXPECT_EQ(pos, p);
    pos = p;
    EXPECT_EQ(list.GetPrevCyclic(pos), &P);
    EXPECT_EQ(pos, r);
    pos = p;
    // With false as second argument GetNextCyclic walks backwards, so the head leads to the tail.
    EXPECT_EQ(list.GetNextCyclic(pos, false), &P);
    EXPECT_EQ(pos, r);
    pos = r;
    // In Next the second argument picks the direction and the third the wrap. Without the wrap,
    // leaving the tail gives a null position.
    EXPECT_EQ(list.Next(pos, true, false), &R);
    EXPECT_EQ(pos, nullptr);
    pos = r;
    EXPECT_EQ(list.Next(pos, true, true), &R);
    EXPECT_EQ(pos, p);
    pos = p;
    EXPECT_EQ(list.Next(pos, false), &P);
    EXPECT_EQ(pos, nullptr);

    // Only the forward cyclic walk accepts a null position, returning null. The backward and the
    // plain walks must throw.
    POSITION none = nullptr;
    EXPECT_EQ(list.GetNextCyclic(none), nullptr);
    EXPECT_EQ(none, nullptr);
    expectInvalidArg([&] { list.GetPrevCyclic(none); });
    expectInvalidArg([&] { list.GetNextCyclic(none, false); });
    expectInvalidArg([&] { list.GetNext(none); });

    // Neighbours are ordered: the second position has to follow the first directly.
    EXPECT_TRUE(list.IsNeighbourPosns(p, q));
    EXPECT_FALSE(list.IsNeighbourPosns(q, p));
    EXPECT_FALSE(list.IsNeighbourPosns(r, p)); // no wrap
    EXPECT_FALSE(list.IsNeighbourPosns(nullptr, p));
    EXPECT_EQ(list.GetStartPosition(true), p);
    EXPECT_EQ(list.GetEndPosition(false), r);
}

TEST_F(ThreeList, CountsOfCyclicAndPlainRanges)
{
    // Count includes both ends and wraps: q to p covers Q, R and P. A range with equal ends is one
    // node, not a full circle.
    EXPECT_EQ(list.Count(q, p), 3);
    EXPECT_EQ(list.Count(q, q), 1);
    EXPECT_EQ(list.Count(r, q), 3);
    EXPECT_EQ(list.Count(p, r), 3);
    EXPECT_EQ(list.Count(nullptr, r), 0);
    EXPECT_EQ(list.GetRangeCount(nullptr, nullptr), 3);
    EXPECT_EQ(list.GetRangeCount(q, p), 2); // stops at the tail
    EXPECT_EQ(list.GetRangeCount(q, q), 1);
    // Unlike the counts above, GetItemCount leaves out the end node: p to q gives 1, and the whole
    // list of three gives 2.
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemCount(q, q), 2); // from q on to the end
    EXPECT_EQ(list.GetItemCount(p, q), 1);
    // A cyclic range needs its end node.
    expectInvalidArg([&] { list.Count(p, nullptr); });
    IntList other;
    int x = 0;
    // A walk round this list would never meet a node of another one, so the call must report it
    // instead of circling.
    POSITION foreign = other.Add(&x, false);
    expectInvalidArg([&] { list.Count(p, foreign); });
    IntList empty;
    EXPECT_EQ(empty.GetRangeCount(), 0);
    EXPECT_EQ(empty.GetItemCount(), 0);
}

TEST_F(ThreeList, AccessAndSearch)
{
    EXPECT_EQ(list.GetHead(), &P);
    EXPECT_EQ(list.GetTail(), &R);
    EXPECT_EQ(list.GetEnd(true), &R);
    EXPECT_EQ(list.GetEnd(false), &P);
    EXPECT_EQ(IntList().GetEnd(true), nullptr);
    EXPECT_EQ(list.GetAt(q), &Q);
    EXPECT_EQ(list.GetAtVirt(q), reinterpret_cast<CObject*>(&Q));
    EXPECT_EQ(list.GetAtIndex(2), &R);
    EXPECT_EQ(list.GetAtIndex(3), nullptr);
    // The index is counted from the given position when there is one: 1 from q is r, and 2 from q
    // lies beyond the tail.
    EXPECT_EQ(list.IndexToPosition(1), q);
    EXPECT_EQ(list.IndexToPosition(1, q), r);
    EXPECT_EQ(list.IndexToPosition(2, q), nullptr);
    EXPECT_EQ(list.PositionToIndex(r), 2);
    EXPECT_EQ(glcPosnToIndexNoType(list, q), 1);
    IntList other;
    EXPECT_EQ(list.PositionToIndex(other.Add(&P, false)), -1);
    EXPECT_EQ(list.GetIndex(&R), 2);
    EXPECT_EQ(list.FindIndexOf(&P), 0);
    int none = 9;
    EXPECT_EQ(list.FindIndexOf(&none), -1);

    // FindItem starts after the given position and counts the index from there, so R searched from
    // q has index 0, and P is not found from its own node. A miss sets the index to the largest
    // unsigned value.
    unsigned idx = 7;
    EXPECT_EQ(list.FindItem(&R, nullptr, &idx), r);
    EXPECT_EQ(idx, 2u);
    EXPECT_EQ(list.FindItem(&R, q, &idx), r);
    EXPECT_EQ(idx, 0u);
    EXPECT_EQ(list.FindItem(&P, p, &idx), nullptr);
    EXPECT_EQ(idx, unsigned(-1));
    EXPECT_EQ(list.FindCyclic(&P, q), p); // wraps past the tail
    EXPECT_EQ(list.FindCyclic(&none, q), nullptr);

    EXPECT_TRUE(list.IsValidPosn(q));
    EXPECT_FALSE(list.IsValidPosition(nullptr));
    EXPECT_TRUE(list.IsBefore(p, r));
    EXPECT_FALSE(list.IsBefore(r, p));
    EXPECT_FALSE(list.IsBefore(q, q));
}

TEST_F(ThreeList, RangeTests)
{
    // Member form: cyclic.
    EXPECT_TRUE(list.IsInRangeCyclic(p, r, p));
    // The first argument is the position tested. The range r to p wraps and holds R and P, which
    // leaves q outside.
    EXPECT_TRUE(list.IsInRangeCyclic(r, r, p));
    EXPECT_FALSE(list.IsInRangeCyclic(q, r, p));
    EXPECT_TRUE(list.IsInRangeCyclic(q, q, q));
    EXPECT_FALSE(list.IsInRangeCyclic(p, q, q));
    EXPECT_FALSE(list.IsInRangeCyclic(p, nullptr, q));
    // Static form: knows no list, cannot wrap, never true at `to`.
    EXPECT_TRUE(HVVoidPtrList::IsInRangeCyclic(r, p, q)); // not stopping at to
    EXPECT_FALSE(HVVoidPtrList::IsInRangeCyclic(q, p, q));
    // Starting at r, the walk ends at the tail and does not reach p.
    EXPECT_FALSE(HVVoidPtrList::IsInRangeCyclic(p, r, q));
}

TEST(ListCyclicNT, InRangeWithWrapAround)
{
    ListCyclicNT l;
    int P = 1, Q = 2, R = 3;
    POSITION p = l.AddTail(&P), q = l.AddTail(&Q), r = l.AddTail(&R);
    // This range runs from the tail round to the head, so only the middle node is outside it.
    RangePos rp(r, p);
    EXPECT_FALSE(l.InRange(q, rp));
    EXPECT_TRUE(l.InRange(p, rp));
    EXPECT_TRUE(l.InRange(r, rp));
    RangePos pq(p, q);
    EXPECT_TRUE(l.InRange(q, pq));
    EXPECT_FALSE(l.InRange(r, pq));
    EXPECT_FALSE(l.InRange(nullptr, pq));
    EXPECT_FALSE(l.InRange(p, RangePos(p, nullptr)));

    // This list throws for a null position in both directions, whereas the forward walk in
    // ThreeList returns null.
    POSITION none = nullptr;
    expectInvalidArg([&] { l.GetNextCyclic(none); });
    expectInvalidArg([&] { l.GetPrevCyclic(none); });
    POSITION pos = r;
    EXPECT_EQ(l.GetNextCyclic(pos), &R);
    EXPECT_EQ(pos, p);
}

// The result is one less than the number of nodes removed, as the end node is not counted: three
// removed give 2, and a single one gives 0.
TEST(ListCyclicNT, RemoveCyclicRangeReturnsTheNodesBeforeTo)
{
    ListCyclicNT l;
    int v[5] = {};
    std::vector<POSITION> pos;
    for (int& x : v)
        pos.push_back(l.AddTail(&x));
    // From the fourth around to the first: removes 3, 4, 0.
    EXPECT_EQ(l.Remove(pos[3], pos[0]), 2);
    EXPECT_EQ(contents(l), (std::vector<void*>{&v[1], &v[2]}));
    EXPECT_EQ(l.Remove(pos[2], pos[2]), 0);
    EXPECT_EQ(contents(l), (std::vector<void*>{&v[1]}));
    // The count checked next shows that the throw leaves the list untouched.
    expectInvalidArg([&] { l.Remove(nullptr); });
    EXPECT_EQ(l.GetCount(), 1);
    EXPECT_EQ(l.Remove(pos[1]), 0); // to the tail
    EXPECT_TRUE(l.IsEmpty());
}

TEST_F(ThreeList, RemoveCyclicAndNonCyclicRanges)
{
    list.RemoveCyclic(r, p);
    EXPECT_EQ(now(), (std::vector<void*>{&Q}));
    EXPECT_EQ(list.GetAt(q), &Q);
    expectConsistent(list);

    // The old nodes of R and P are gone, so both positions have to be taken anew; q was never
    // removed and still holds.
    r = list.Add(&R, false);
    p = list.Add(&P, true); // P, Q, R
    // A null start makes the cyclic removal do nothing, while a null end with a valid start throws
    // and removes nothing.
    list.RemoveCyclic(nullptr, p);
    EXPECT_EQ(list.GetCount(), 3);
    expectInvalidArg([&] { list.RemoveCyclic(p, nullptr); });
    EXPECT_EQ(now(), (std::vector<void*>{&P, &Q, &R}));
    list.RemoveCyclic(q, q);
    EXPECT_EQ(now(), (std::vector<void*>{&P, &R}));

    q = list.InsertAfter(p, &Q); // P, Q, R
    // In the plain removal a null end means the tail, and a null start means the head.
    list.Remove(q, nullptr);     // q to the tail
    EXPECT_EQ(now(), (std::vector<void*>{&P}));
    q = list.Add(&Q, false);
    list.Remove(nullptr, p); // head to p
    EXPECT_EQ(now(), (std::vector<void*>{&Q}));
    // Removing by element returns the position the node had. It serves only for comparison, since
    // the node no longer exists.
    EXPECT_EQ(list.Remove(&Q), q);
    EXPECT_EQ(list.Remove(&Q), nullptr);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetFirstBlock(), nullptr); // storage released with the last node
}

TEST(HVVoidPtrList, RemoveRangeNeedsAStartAndGetNextCyclicOfNullIsNull)
{
    HVVoidPtrList l;
    int a = 0, b = 0, c = 0;
    POSITION pa = l.AddTail(&a);
    l.AddTail(&b);
    POSITION pc = l.AddTail(&c);
    // Here a null start removes nothing, in contrast to the plain Remove of IntList, which begins
    // at the head.
    l.Remove(nullptr, pc);
    EXPECT_EQ(l.GetCount(), 3);
    POSITION none = nullptr;
    EXPECT_EQ(l.GetNextCyclic(none), nullptr);
    EXPECT_EQ(none, nullptr);
    expectInvalidArg([&] { l.GetPrevCyclic(none); });
    EXPECT_EQ(l.Count(pc, pa), 2);
    EXPECT_TRUE(l.IsValidList());
    l.Remove(pa, pa);
    EXPECT_EQ(contents(l), (std::vector<void*>{&b, &c}));

    HVVoidPtrList copy;
    // Going from the tail to the head wraps at once, so b comes last and no node between is
    // visited.
    copy.CopyCyclic(l, l.GetTailPosition(), l.GetHeadPosition());
    EXPECT_EQ(contents(copy), (std::vector<void*>{&c, &b}));
}

TEST(HVVoidPtrList, ValidityOfTheList)
{
    HVVoidPtrList l;
    EXPECT_TRUE(l.IsValidList());
    l.AddTail(static_cast<void*>(nullptr));
    EXPECT_FALSE(l.IsValidList()); // a null head element
    l.RemoveAll();
    int a = 0;
    l.AddTail(&a);
    EXPECT_TRUE(l.IsValidList());
    // The same element twice does not make the list invalid; duplicates are a separate question.
    l.AddTail(&a);
    EXPECT_TRUE(l.IsValidList());
    // CheckDuplicates is true when there are no duplicates, the opposite sense of FindDuplicates
    // below.
    EXPECT_FALSE(HVVoidPtrList::CheckDuplicates(l));
    POSITION pair[2] = {};
    EXPECT_TRUE(HVVoidPtrList::FindDuplicates(l, pair));
    EXPECT_EQ(pair[0], l.GetHeadPosition());
    EXPECT_EQ(pair[1], l.GetTailPosition());
}

// The list takes a plain function pointer, which can carry no state, so destructions are counted
// in a global. The test resets it before use.
int g_destroyed = 0;
void destroyInt(void* p)
{
    ++g_destroyed;
    delete static_cast<int*>(p);
}

TEST(HVVoidPtrList, ElementDestructorAndReferenceCount)
{
    g_destroyed = 0;
    {
        HVVoidPtrList l(false, &destroyInt);
        for (int i = 0; i < 25; ++i) // more than two storage blocks
            l.AddTail(new int(i));
        // The count starts at 0, so the first AddRef gives 1. Dropping back to 0 does not destroy
        // the list, which lives until its scope ends.
        EXPECT_EQ(l.AddRef(), 1u);
        EXPECT_EQ(l.AddRef(), 2u);
        EXPECT_EQ(l.Release(), 1u);
        EXPECT_EQ(l.Release(), 0u); // the list lives on
        EXPECT_EQ(l.GetCount(), 25);
        EXPECT_FALSE(l.GetInterfaces());
        l.SetInterfaces(true);
        EXPECT_TRUE(l.GetInterfaces());
        POSITION h = l.GetHeadPosition();
        EXPECT_EQ(*static_cast<int*>(l.GetAtVirt(h)), 0);
        expectInvalidArg([&] { l.GetAtVirt(nullptr); });
    }
    // Leaving the scope destroyed the list, and with it each of its 25 elements.
    EXPECT_EQ(g_destroyed, 25);

    // Without a destructor the elements are borrowed.
    int kept = 5;
    {
        HVVoidPtrList l(true);
        l.AddTail(&kept);
        EXPECT_TRUE(l.GetInterfaces());
    }
    EXPECT_EQ(kept, 5);
}

TEST(InsertList, KeepsTheOrderBeforeOrAfter)
{
    int X = 0, u = 1, v = 2, w = 3;
    IntList uvw;
    uvw.Add(&u, false);
    uvw.Add(&v, false);
    uvw.Add(&w, false);

    IntList before;
    POSITION x = before.Add(&X, false);
    // The second argument chooses the side of x: false inserts before it and true after it, in
    // both cases keeping the order u, v, w.
    before.InsertList(x, false, &uvw);
    EXPECT_EQ(contents(before), (std::vector<void*>{&u, &v, &w, &X}));

    IntList after;
    x = after.Add(&X, false);
    after.InsertList(x, true, &uvw);
    EXPECT_EQ(contents(after), (std::vector<void*>{&X, &u, &v, &w}));
    // A null position or a null list is ignored, so the count stays 4.
    after.InsertList(nullptr, true, &uvw);
    after.InsertList(x, true, nullptr);
    EXPECT_EQ(after.GetCount(), 4);
    // The source must be taken as it was before the call, or the insertion would feed on its own
    // new nodes. The four old elements go in after the first X, making eight.
    after.InsertList(x, true, &after); // with itself: its elements as they were
    EXPECT_EQ(contents(after), (std::vector<void*>{&X, &X, &u, &v, &w, &u, &v, &w}));
    expectConsistent(after);
}

TEST(InsertSorted, AscendingPointerOrderNewBeforeEqual)
{
    // Pointers into a single array have a defined order, which makes the expected sorting certain.
    int block[6] = {};
    IntList l;
    EXPECT_EQ(l.FindSorted(&block[2]), nullptr);
    l.InsertSorted(&block[3]);
    l.InsertSorted(&block[1]);
    l.InsertSorted(&block[5]);
    POSITION first2 = l.InsertSorted(&block[2]);
    EXPECT_EQ(contents(l), (std::vector<void*>{&block[1], &block[2], &block[3], &block[5]}));
    EXPECT_TRUE(l.IsIncreasingI(true));

    // With true as second argument a pointer already in the list is refused and null returned,
    // here for one in the middle and for the head.
    EXPECT_EQ(l.InsertSorted(&block[2], true), nullptr);
    EXPECT_EQ(l.InsertSorted(&block[1], true), nullptr);
    EXPECT_EQ(l.GetCount(), 4);

    POSITION second2 = l.InsertSorted(&block[2]);
    EXPECT_EQ(l.GetAt(second2), &block[2]);
    POSITION walk = second2;
    l.GetNext(walk);
    EXPECT_EQ(walk, first2); // the new one goes before the equal one
    // The argument asks for a strict increase, so the equal pair passes only with false.
    EXPECT_TRUE(l.IsIncreasingI(false));
    EXPECT_FALSE(l.IsIncreasingI(true));

    // FindSorted returns the last node that is strictly smaller: none for block[1], the later of
    // the two equal nodes for block[3], and the node of block[3] for block[4], which is not
    // listed.
    EXPECT_EQ(l.FindSorted(&block[1]), nullptr);
    EXPECT_EQ(l.FindSorted(&block[3]), first2);
    EXPECT_EQ(l.FindSorted(&block[4]), l.FindItem(&block[3]));
    l.InsertSorted(&block[0]);
    EXPECT_EQ(l.GetHead(), &block[0]);
    expectConsistent(l);
}

TEST(Splicing, ExtendKeepsPositionsAndTakesTheStorage)
{
    int v[30] = {};
    IntList a, b;
    for (int i = 0; i < 12; ++i)
        a.Add(&v[i], false);
    std::vector<POSITION> bpos;
    for (int i = 12; i < 30; ++i)
        bpos.push_back(b.Add(&v[i], false));
    b.RemoveAt(bpos[3]); // leaves a free node in b's chain
    // Dropping the same entry here keeps only positions of living nodes: 12 in a and 17 in b, 29
    // together.
    bpos.erase(bpos.begin() + 3);

    a.Extend(&b);
    EXPECT_TRUE(b.IsEmpty());
    // The emptied list holds no storage, as its blocks went along with the nodes.
    EXPECT_EQ(b.GetFirstBlock(), nullptr);
    EXPECT_EQ(a.GetCount(), 29);
    for (POSITION pos : bpos)
        EXPECT_TRUE(a.IsValidPosn(pos));
    EXPECT_EQ(a.GetAt(bpos[0]), &v[12]);
    expectConsistent(a);
    // The taken-over storage keeps serving and is released once (ASan).
    for (int i = 0; i < 40; ++i)
        a.Add(&v[0], true);
    // A list that has given everything away must still accept new elements.
    b.Add(&v[1], false);
    EXPECT_EQ(b.GetCount(), 1);

    IntList small;
    POSITION s0 = small.Add(&v[2], false);
    small.Add(&v[3], false);
    a.Extend(&small); // the smaller list joins the bigger one
    EXPECT_EQ(a.GetTail(), &v[3]);
    EXPECT_EQ(a.GetAt(s0), &v[2]);
    a.RemoveAt(s0);
    // 29 nodes, 40 added at the head and 2 taken over make 71, less the one removed.
    EXPECT_EQ(a.GetCount(), 70);
    a.Add(&v[2], false);
    a.Add(&v[2], false);

    IntList empty;
    empty.Extend(&a);
    EXPECT_EQ(empty.GetCount(), 72);
    // A null list, the list itself and an empty list all add nothing, so the count stays 72.
    empty.Extend(nullptr);
    empty.Extend(&empty);
    IntList none;
    empty.Extend(&none);
    EXPECT_EQ(empty.GetCount(), 72);
    expectConsistent(empty);
}

// Random additions, removals, splices and hand-overs among four lists, checked
// against a model: every kept position must still name its element, the free
// nodes joined from other lists must keep serving, and ASan must see each
// block freed exactly once when a list empties.
TEST(Splicing, StorageJoinsSurviveRandomSplices)
{
    struct Kept {
        std::vector<std::pair<POSITION, void*>> nodes; // list order
    };
    // Few cells and many additions mean that an element can be listed repeatedly. An address alone
    // does not name a node, which is why the model keeps positions too.
    static int cells[64];
    IntList lists[4];
    Kept model[4];
    // A fixed seed repeats the same steps on each run with the same library, so a failure can be
    // reproduced.
    std::mt19937 rng(5);
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    for (int step = 0; step < 4000; ++step) {
        int i = pick(4), j = pick(4);
        IntList& l = lists[i];
        auto& m = model[i].nodes;
        // Of seven outcomes, two add, two remove, two splice and one hands over, so lists fill and
        // empty often.
        switch (pick(7)) {
        case 0:
        case 1: {
            int* v = &cells[pick(64)];
            bool head = pick(2) == 0;
            POSITION pos = l.Add(v, head);
            if (head)
                m.insert(m.begin(), {pos, v});
            else
                m.push_back({pos, v});
            break;
        }
        case 2:
        case 3:
            if (!m.empty()) {
                std::size_t k = std::size_t(pick(int(m.size())));
                l.RemoveAt(m[k].first);
                m.erase(m.begin() + std::ptrdiff_t(k));
            }
            break;
        case 4:
        case 5:
            if (i != j) {
                l.Extend(&lists[j]);
                // The source's nodes follow the target's own in their old order, with the same
                // positions.
                m.insert(m.end(), model[j].nodes.begin(), model[j].nodes.end());
                model[j].nodes.clear();
                EXPECT_EQ(lists[j].GetFirstBlock(), nullptr);
            }
            break;
        default:
            // MoveAttributes requires an empty target, so other draws do nothing. The swap then
            // leaves the source's model empty.
            if (i != j && m.empty()) {
                l.MoveAttributes(lists[j]);
                m.swap(model[j].nodes);
            }
            break;
        }
        // All four lists are compared after each step, because a mistake in shared storage can
        // show up in a list the step did not touch.
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(lists[k].GetCount(), INT_PTR(model[k].nodes.size()));
            POSITION pos = lists[k].GetHeadPosition();
            for (const auto& [kept, v] : model[k].nodes) {
                ASSERT_EQ(pos, kept);
                ASSERT_EQ(lists[k].GetNext(pos), v);
            }
            ASSERT_EQ(pos, nullptr);
            // An empty list must have given back or passed on its storage.
            if (model[k].nodes.empty()) {
                ASSERT_EQ(lists[k].GetFirstBlock(), nullptr);
            }
        }
    }
    for (IntList& l : lists)
        expectConsistent(l);
}

TEST(Splicing, MoveAttributesAndSetEmpty)
{
    int v[15] = {};
    IntList a;
    for (int& x : v)
        a.Add(&x, false);
    // The block's address shows later that the storage itself changed hands and was not copied.
    void* oldest = a.GetFirstBlock();
    ASSERT_NE(oldest, nullptr);
    POSITION mid = a.IndexToPosition(7);

    IntList b;
    b.MoveAttributes(a);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(b.GetCount(), 15);
    EXPECT_EQ(b.GetFirstBlock(), oldest);
    EXPECT_EQ(b.GetAt(mid), &v[7]);

    IntList c;
    c.Add(&v[0], false);
    // A target that already has elements is refused, and both lists keep what they had.
    expectInvalidArg([&] { c.MoveAttributes(b); });
    EXPECT_EQ(c.GetCount(), 1);
    EXPECT_EQ(b.GetCount(), 15);

    // SetEmpty after handing the storage over by hand.
    IntList d;
    d.MoveAttributes(b);
    // The nodes belong to d by now, so emptying b must leave all 15 alone.
    b.SetEmpty();
    EXPECT_EQ(d.GetCount(), 15);
}

TEST_F(ThreeList, RelinkingKeepsPositions)
{
    // Turns the ring until r is the head; P and Q follow in their cyclic order. Null, or a node
    // that is already the head, changes nothing.
    list.MakeHeadCyclic(r);
    EXPECT_EQ(now(), (std::vector<void*>{&R, &P, &Q}));
    EXPECT_EQ(list.GetAt(p), &P);
    list.MakeHeadCyclic(nullptr);
    list.MakeHeadCyclic(r);
    EXPECT_EQ(now(), (std::vector<void*>{&R, &P, &Q}));

    list.Reverse();
    EXPECT_EQ(now(), (std::vector<void*>{&Q, &P, &R}));
    expectConsistent(list);

    list.MoveToHead(p, r); // Q, P, R -> P, R, Q
    EXPECT_EQ(now(), (std::vector<void*>{&P, &R, &Q}));
    // Without an end the range runs to the tail. Here q is the tail, so only Q moves.
    list.MoveToHead(q); // from q to the tail
    EXPECT_EQ(now(), (std::vector<void*>{&Q, &P, &R}));
    list.MoveToHead(q);
    list.MoveToHead(nullptr);
    EXPECT_EQ(now(), (std::vector<void*>{&Q, &P, &R}));

    list.MoveToTail(nullptr, p); // Q, P to the end
    EXPECT_EQ(now(), (std::vector<void*>{&R, &Q, &P}));
    // A range of one node: R, Q, P becomes R, P, Q.
    list.MoveToTail(q, q);
    EXPECT_EQ(now(), (std::vector<void*>{&R, &P, &Q}));
    list.MoveToTail(r, q); // to is the tail: nothing
    EXPECT_EQ(now(), (std::vector<void*>{&R, &P, &Q}));
    expectInvalidArg([&] { list.MoveToTail(r, nullptr); });
    EXPECT_EQ(now(), (std::vector<void*>{&R, &P, &Q}));
    expectConsistent(list);
    // Throughout the test nodes were only relinked, so the positions from SetUp must all still
    // hold.
    for (POSITION pos : {p, q, r})
        EXPECT_TRUE(list.IsValidPosn(pos));
}

TEST_F(ThreeList, CopyingAndMoving)
{
    IntList c;
    // With true each element is put at the head in turn, which reverses the order.
    c.Copy(list, true);
    EXPECT_EQ(contents(c), (std::vector<void*>{&R, &Q, &P}));
    // Copy adds to what is there: three elements plus Q and R make five. CopyPtrList below
    // replaces the contents instead.
    c.Copy(list, false, q);
    EXPECT_EQ(c.GetCount(), 5);
    c.CopyPtrList(list);
    EXPECT_EQ(contents(c), now());
    c.AppendPtrList(c);
    EXPECT_EQ(c.GetCount(), 6);

    IntList cyc;
    cyc.CopyCyclic(list, r, q);
    EXPECT_EQ(contents(cyc), (std::vector<void*>{&R, &P, &Q}));
    cyc.CopyCyclic(list, nullptr, q);
    EXPECT_EQ(cyc.GetCount(), 3);
    // The list is source and target at once; its last element Q is appended a second time.
    cyc.CopyCyclic(cyc, cyc.GetTailPosition(), cyc.GetTailPosition());
    EXPECT_EQ(contents(cyc), (std::vector<void*>{&R, &P, &Q, &Q}));

    IntList moved;
    // MoveCyclic takes the nodes out of the source, where CopyCyclic leaves the source as it was.
    moved.MoveCyclic(list, r, p);
    EXPECT_EQ(contents(moved), (std::vector<void*>{&R, &P}));
    EXPECT_EQ(now(), (std::vector<void*>{&Q}));
    // Moving a wrapped range of a list to its own tail.
    POSITION mr = moved.GetTailPosition(), mh = moved.GetHeadPosition();
    int S = 4;
    moved.Add(&S, false); // R, P, S
    moved.MoveCyclic(moved, moved.GetTailPosition(), mh); // S, R
    EXPECT_EQ(contents(moved), (std::vector<void*>{&P, &S, &R}));
    // The position still names P after the list was rearranged around it.
    EXPECT_EQ(moved.GetAt(mr), &P);
    expectConsistent(moved);
    expectInvalidArg([&] { moved.MoveCyclic(list, list.GetHeadPosition(), nullptr); });
    EXPECT_EQ(list.GetCount(), 1);

    CArray<int*, int*> arr;
    // The larger size given first shows that CopyToPtrArray cuts the array down to the list's
    // three elements.
    arr.SetSize(9);
    moved.CopyToPtrArray(arr);
    ASSERT_EQ(arr.GetSize(), 3);
    EXPECT_EQ(arr[0], &P);
    EXPECT_EQ(arr[2], &R);
}

TEST_F(ThreeList, ContentComparisonsAndUniqueness)
{
    IntList sub;
    sub.Add(&Q, false);
    sub.Add(&R, false);
    // The comparison starts at the given position, or at the head without one. An empty list
    // counts as contained.
    EXPECT_TRUE(list.IsContiguousSublist(sub, q));
    EXPECT_FALSE(list.IsContiguousSublist(sub));
    EXPECT_TRUE(list.IsContiguousSublist(IntList()));
    EXPECT_FALSE(IntList().IsContiguousSublist(sub));
    sub.Add(&P, false);
    EXPECT_FALSE(list.IsContiguousSublist(sub, q)); // no wrap
    // The order does not matter here: Q, R, P has the same contents as P, Q, R.
    EXPECT_TRUE(list.IsSameContents(sub));
    sub.Remove(&P);
    sub.Add(&Q, false);
    // Q, R, Q is as long as the list but lacks P, so comparing lengths would not be enough.
    EXPECT_FALSE(list.IsSameContents(sub));

    // The third argument refuses an element that is already listed and returns null.
    EXPECT_EQ(list.AddEx(&Q, false, true), nullptr);
    EXPECT_NE(list.AddEx(&Q, true, false), nullptr); // Q, P, Q, R
    EXPECT_FALSE(list.CheckDuplicates());
    RangePos dup;
    ASSERT_TRUE(list.FindDuplicates(dup));
    EXPECT_EQ(dup.from, list.GetHeadPosition());
    EXPECT_EQ(dup.to, q);

    CMapPtrToPtr map;
    IntList uniq;
    // The map remembers what has been added, so the repeated P is skipped, and so is the null
    // element.
    uniq.ListUnique(&P, map);
    uniq.ListUnique(&P, map);
    uniq.ListUnique(nullptr, map);
    EXPECT_EQ(uniq.GetCount(), 1);
    CMapPtrToPtr seen;
    list.MapListed(seen); // stops at the second Q
    EXPECT_EQ(seen.GetCount(), 2);
    void* v = nullptr;
    EXPECT_TRUE(seen.Lookup(&P, v));
    // The map stores each element's index as a pointer value. In Q, P, Q, R the element P has
    // index 1, and R is missing because mapping stopped before it.
    EXPECT_EQ(v, reinterpret_cast<void*>(1));
    EXPECT_FALSE(seen.Lookup(&R, v));
}

TEST(FindDuplicates, EarliestNodeThatOccursAgain)
{
    int A = 0, B = 0;
    IntList l;
    POSITION a0 = l.Add(&A, false);
    l.Add(&B, false);
    l.Add(&B, false);
    POSITION a3 = l.Add(&A, false);
    RangePos r;
    // In A, B, B, A the repeated B is complete first, yet the pair reported is A's, because its
    // first node comes earlier.
    ASSERT_TRUE(l.FindDuplicates(r));
    EXPECT_EQ(r.from, a0);
    EXPECT_EQ(r.to, a3);
    IntList u;
    u.Add(&A, false);
    u.Add(&B, false);
    RangePos untouched;
    EXPECT_FALSE(u.FindDuplicates(untouched));
    EXPECT_TRUE(u.CheckDuplicates());
    // A search that finds nothing leaves the caller's range as it was.
    EXPECT_FALSE(untouched.IsValidEx());
}

TEST(Positions, StayValidWhileOtherNodesAreRemoved)
{
    std::vector<int> v(100);
    IntList l;
    // pos[i] belongs to v[i] throughout, whatever happens to the list's order.
    std::vector<POSITION> pos;
    for (int& x : v)
        pos.push_back(l.Add(&x, false));
    // Remove every node whose index is not a multiple of 7, in three ways.
    l.RemoveCyclic(pos[99], pos[6]); // wraps: 99, 0 .. 6
    l.Remove(pos[8], pos[13]);       // plain range
    // The vector owns these ints, so Delete may only be called here with a range that selects
    // nothing.
    l.Delete(nullptr, nullptr, true); // nothing
    for (int i = 15; i < 99; ++i)
        if (i % 7 != 0)
            l.RemoveAt(pos[i]);
    l.MakeHeadCyclic(pos[49]);
    for (int i = 7; i < 99; i += 7)
        EXPECT_EQ(l.GetAt(pos[i]), &v[i]) << i;
    // Index 0 went with the wrapped range, so the survivors are 7, 14 and so on up to 98, which
    // makes 14.
    EXPECT_EQ(l.GetCount(), 14);
    EXPECT_EQ(l.GetHead(), &v[49]);
    expectConsistent(l);
}

// Starts with one reference, so a single Release deletes it. The alive count shows whether each
// object was destroyed, by either route.
struct Counted {
    static int alive;
    int refs = 1;
    Counted() { ++alive; }
    virtual ~Counted() { --alive; }
    void Release()
    {
        if (--refs == 0)
            delete this;
    }
};
int Counted::alive = 0;

TEST(Ownership, DeleteClearAndReleaseDestroyEachElementOnce)
{
    HVPtrListBase2<Counted> l;
    std::vector<POSITION> pos;
    for (int i = 0; i < 12; ++i)
        pos.push_back(l.Add(new Counted, false));
    EXPECT_EQ(Counted::alive, 12);
    // True as last argument lets the range wrap: four of twelve go, leaving eight. The plain range
    // below takes two more.
    l.Delete(pos[10], pos[1], true); // 10, 11, 0, 1
    EXPECT_EQ(Counted::alive, 8);
    EXPECT_EQ(l.GetCount(), 8);
    l.Delete(pos[2], pos[3], false);
    EXPECT_EQ(Counted::alive, 6);
    // The missing end must be noticed before anything is deleted, as the unchanged count of 6
    // shows.
    expectInvalidArg([&] { l.Delete(pos[4], nullptr, true); });
    EXPECT_EQ(Counted::alive, 6);
    // A null element must be passed over when the others are released.
    l.Add(nullptr, false);
    l.ReleaseAll();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_TRUE(l.IsEmpty());

    for (int i = 0; i < 5; ++i)
        l.Add(new Counted, false);
    l.Add(nullptr, true);
    l.Clear();
    EXPECT_EQ(Counted::alive, 0);
    for (int i = 0; i < 5; ++i)
        l.Add(new Counted, false);
    l.DeleteAll();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_TRUE(l.IsEmpty());
}

TEST(RangePos, ValidityAndCopies)
{
    int a = 0;
    IntList l;
    POSITION p = l.Add(&a, false);
    // A new range has two null ends: IsValid accepts both null or both set, but IsValidEx wants
    // both set.
    RangePos r;
    EXPECT_TRUE(r.IsValid());
    EXPECT_FALSE(r.IsValidEx());
    r.from = p;
    EXPECT_FALSE(r.IsValid());
    r.to = p;
    EXPECT_TRUE(r.IsValidEx());
    RangePos c;
    c.Copy(r);
    EXPECT_EQ(c.to, p);
    // Assigning 0 clears both ends.
    c = 0;
    EXPECT_EQ(c.from, nullptr);
    EXPECT_EQ(c.to, nullptr);
    QNPair<POSITION> pair{p, nullptr};
    c.CopyPair(pair);
    EXPECT_EQ(c.from, p);
    EXPECT_FALSE(c.IsValid());
    c.Reset();
    EXPECT_TRUE(c.IsValid());
}

TEST(BiPosn, WalksEveryPairInnerFastest)
{
    int o[2] = {}, in[3] = {};
    IntList outer, inner;
    for (int& x : o)
        outer.Add(&x, false);
    for (int& x : in)
        inner.Add(&x, false);
    BiPosn bp(&outer, &inner);
    // Before Init there is no current pair, and Next does not begin a walk by itself.
    EXPECT_FALSE(bp.IsValid());
    EXPECT_FALSE(bp.Next());
    bp.Init();
    std::vector<std::pair<void*, void*>> seen;
    // Init already stands on the first pair, so it is recorded before Next is called.
    do {
        seen.emplace_back(outer.GetAt(bp.m_posOuter), inner.GetAt(bp.m_posInner));
    } while (bp.Next());
    ASSERT_EQ(seen.size(), 6u);
    using Pair = std::pair<void*, void*>;
    EXPECT_EQ(seen[0], Pair(&o[0], &in[0]));
    EXPECT_EQ(seen[2], Pair(&o[0], &in[2]));
    // Two outer by three inner elements give six pairs; the outer one first moves at index 3, when
    // the inner one starts over.
    EXPECT_EQ(seen[3], Pair(&o[1], &in[0]));
    EXPECT_FALSE(bp.IsValid());

    BiPosn none;
    // Without lists, Init has nothing to stand on and the object stays invalid.
    none.Init();
    EXPECT_FALSE(none.IsValid());
    BiPosn copy;
    copy = bp;
    // Assignment copies the pointer to the list, not the list.
    EXPECT_EQ(copy.m_pInner, &inner);
}

} // namespace
