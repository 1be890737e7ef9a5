/*
 * Pins down integer arithmetic on a ring of a given rank, and the cyclic segments and ranges built
 * on it. Two reductions are in play: ZGroup adds the rank once to a negative number and then takes
 * the C++ remainder, while the int setters of CyclSegment use a true modulo, so the two differ for
 * numbers below -rank. A ZGroup also remembers the direction of its last step, and loops over a
 * full ring depend on that to tell the first visit of a value from the return to it. Each test
 * builds its own objects, so the tests can run in any order.
 */
#include <ymbase/circle/zgroup.h>

#include <gtest/gtest.h>

#include <vector>

using namespace YM;

namespace {

struct FactorCase {
    int rank, v, expected;
};

TEST(ZGroupFactorize, NegativeGetsTheRankAddedOnceThenRemainder)
{
    // C++ gives a remainder the sign of the dividend. For {5, -7}: -7 + 5 = -2 and -2 % 5 = -2.
    // For {5, -11}: -6 % 5 = -1. For {5, -2}: one addition is enough and gives 3.
    const FactorCase cases[] = {
        {5, -2, 3}, {5, -7, -2}, {5, 7, 2}, {5, -5, 0}, {5, -1, 4},
        {5, -11, -1}, {5, 0, 0}, {1, 3, 0}, {1, -3, 0}, {3, -4, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZGroup::Factorize(c.rank, c.v), c.expected) << c.rank << " " << c.v;
        EXPECT_EQ(ZGroup(c.rank, c.v).value, c.expected) << c.rank << " " << c.v;
    }
    EXPECT_EQ(ZGroup::F(-1), 2);
    EXPECT_EQ(ZGroup::F(7), 1);
    EXPECT_EQ(ZGroup::F(-3), 0);
}

TEST(ZGroupFactorize, ValuesBelowMinusRankStayNegativeAndInvalid)
{
    ZGroup z(5, -7);
    EXPECT_EQ(z.value, -2);
    EXPECT_FALSE(z.IsValid());
    // Each pass adds the rank just once, so the stored -2 needs this second pass to become 3.
    z.Factor();
    EXPECT_EQ(z.value, 3);
    EXPECT_TRUE(z.IsValid());
    // A value below -rank is never in a cyclic range.
    EXPECT_FALSE(ZGroup(5, -7).InRangeNoOverflow(0, 4));
    EXPECT_FALSE(ZGroup(5, -7).InRange(ZGroup(5, 0), ZGroup(5, 4)));
}

TEST(ZGroup, ConstructionAndAssignment)
{
    ZGroup d;
    EXPECT_EQ(d.GetRank(), 2);
    EXPECT_EQ(d.value, 0);
    EXPECT_EQ(d.GetIncrementState(), eIncremNone);

    ZGroup a(5, 3);
    ZGroup b(7, 6);
    // Wraps 6 to 0 and leaves a recorded step in b, which the later assignment of an int has to
    // clear.
    ++b;
    a = b;
    EXPECT_EQ(a.value, 0);
    b = 6;
    // Assigning one ZGroup to another copies the value without reducing it, so 6 lands in a ring
    // of rank 5, outside 0..4.
    a = b;
    EXPECT_EQ(a.value, 6);
    EXPECT_EQ(a.GetRank(), 5); // the rank is not taken over
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ(b.GetIncrementState(), eIncremNone);

    ZGroup c(5);
    ++c;
    // Assigning an int does reduce: -1 + 5 = 4. It also forgets the step left by ++c.
    ZGroup r = (c = -1);
    EXPECT_EQ(c.value, 4);
    EXPECT_EQ(r.value, 4);
    EXPECT_EQ(c.GetIncrementState(), eIncremNone);

    ZGroup copy(c);
    EXPECT_EQ(copy.value, 4);
    EXPECT_EQ(copy.GetRank(), 5);
}

TEST(ZGroup, IncrementOperatorsWrapAndRecordTheStep)
{
    ZGroup z(5, 4);
    ZGroup r = ++z;
    EXPECT_EQ(z.value, 0);
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(z.GetIncrementState(), eIncremUp);

    ZGroup p(5, 4);
    r = p++;
    EXPECT_EQ(p.value, 0);
    EXPECT_EQ(r.value, 0); // the postfix form returns the new value too

    ZGroup q(5, 0);
    r = --q;
    EXPECT_EQ(q.value, 4);
    EXPECT_EQ(q.GetIncrementState(), eIncremDown);
    q--;
    EXPECT_EQ(q.value, 3);

    ZGroup one(1);
    // A ring of one element has no neighbour to step to. Stepping stores -1, records no direction
    // and repeats without drifting, and IsValid accepts -1 for this rank.
    one++;
    EXPECT_EQ(one.value, -1);
    EXPECT_EQ(one.GetIncrementState(), eIncremNone);
    EXPECT_TRUE(one.IsValid());
    one--;
    EXPECT_EQ(one.value, -1);
    EXPECT_TRUE(one.IsValid());
}

TEST(ZGroup, ArithmeticFactorisedOrPlainRemainder)
{
    ZGroup z(5, 3);
    EXPECT_EQ((z + 4).value, 2);
    EXPECT_EQ((z - 4).value, 4);
    EXPECT_EQ((z - 9).value, -1); // 3 - 9 = -6: below -rank
    // Subtracting a ZGroup lifts a negative result (3 - 4 = -1, then 4), whereas adding one does
    // not, as the sum with neg shows.
    EXPECT_EQ((z - ZGroup(5, 4)).value, 4);
    EXPECT_EQ((z + ZGroup(5, 4)).value, 2);
    EXPECT_EQ((z * ZGroup(5, 4)).value, 2);
    // This is integer division, 3 / 2 = 1, and not multiplication by the inverse modulo 5, which
    // would give 4.
    EXPECT_EQ((z / ZGroup(5, 2)).value, 1);
    // The plain remainder does not lift a negative sum.
    ZGroup neg(5);
    // Writing the field directly bypasses the reduction, which is how a negative operand gets in.
    // With a ZGroup operand -3 + 1 stays -2; with an int operand it is lifted to 3.
    neg.value = -3;
    EXPECT_EQ((neg + ZGroup(5, 1)).value, -2);
    EXPECT_EQ((neg + 1).value, 3);
    // The result carries this rank, whatever the other operand's.
    EXPECT_EQ((z + ZGroup(7, 6)).GetRank(), 5);

    ZGroup w(5, 1);
    w += 7;
    EXPECT_EQ(w.value, 3);
    w -= 4;
    EXPECT_EQ(w.value, 4);
    w -= ZGroup(5, 1);
    EXPECT_EQ(w.value, 3);
    w += ZGroup(5, 4);
    EXPECT_EQ(w.value, 2);

    // An int operand is reduced before comparing, so -2 and 8 both match 3. Two ZGroups compare by
    // value alone, whatever their ranks.
    EXPECT_TRUE(ZGroup(5, 3) == -2);
    EXPECT_TRUE(ZGroup(5, 3) == 8);
    EXPECT_TRUE(ZGroup(5, 3) != 4);
    EXPECT_TRUE(ZGroup(5, 3) == ZGroup(9, 3));
}

TEST(ZGroupStatics, IncrementDecrementAndTheEightBitForm)
{
    int v = 4;
    ZGroup::Increment(5, v);
    EXPECT_EQ(v, 0);
    ZGroup::Decrement(5, v);
    EXPECT_EQ(v, 4);
    // The last argument is the direction: true steps up, false steps down.
    EXPECT_EQ(ZGroup::GetIncrement(5, 0, false), 4);
    EXPECT_EQ(ZGroup::GetIncrement(5, 4, true), 0);

    // Stepping down from 0 in 8 bits gives rank - 1, not 255 mod rank.
    for (unsigned char rank : {3, 5, 7, 200}) {
        // Plain byte arithmetic would turn 0 - 1 into 255, and for rank 7 that leaves 3 where 6 is
        // wanted.
        unsigned char u = 0;
        ZGroup::Increment(rank, u, false);
        EXPECT_EQ(u, rank - 1) << int(rank);
        ZGroup::Increment(rank, u, true);
        EXPECT_EQ(u, 0) << int(rank);
    }
    // 255 is the largest rank a byte can hold. 254 + 1 still fits, so the 0 comes from the ring
    // and not from byte overflow.
    unsigned char u = 254;
    ZGroup::Increment(static_cast<unsigned char>(255), u, true);
    EXPECT_EQ(u, 0);
}

TEST(ZGroupStatics, Neighbours)
{
    // The order of the two values does not matter here, and the pair across the wrap counts. A
    // value is not its own neighbour, even in a ring of rank 1.
    EXPECT_TRUE(ZGroup::IsNext(5, 0, 4));
    EXPECT_TRUE(ZGroup::IsNext(5, 4, 0));
    EXPECT_TRUE(ZGroup::IsNext(5, 2, 3));
    EXPECT_FALSE(ZGroup::IsNext(5, 1, 3));
    EXPECT_TRUE(ZGroup::IsNext(5, -1, 0)); // -1 factorises to 4
    EXPECT_TRUE(ZGroup::IsNext(2, 0, 1));
    EXPECT_FALSE(ZGroup::IsNext(2, 1, 1));
    EXPECT_FALSE(ZGroup::IsNext(1, 0, 0));

    // For neighbours the result is the one that comes first in ring order, so 4 precedes 0 in a
    // ring of 5.
    EXPECT_EQ(ZGroup::GetMin(5, 4, 0), 4);
    EXPECT_EQ(ZGroup::GetMin(5, 0, 4), 4);
    EXPECT_EQ(ZGroup::GetMin(5, 1, 2), 1);
    // The static form asks whether the last argument follows the one before it. The member form
    // below reads the other way: the object follows its argument.
    EXPECT_TRUE(ZGroup::IsNextAfter(5, 4, 0));
    EXPECT_FALSE(ZGroup::IsNextAfter(5, 0, 4));

    EXPECT_TRUE(ZGroup(5, 0).IsNextAfter(ZGroup(5, 4)));
    EXPECT_FALSE(ZGroup(5, 4).IsNextAfter(ZGroup(5, 0)));
    EXPECT_TRUE(ZGroup(5, 3).IsNextAfter(ZGroup(5, 2)));
    EXPECT_TRUE(ZGroup(2, 0).IsNextAfter(ZGroup(2, 1)));
    EXPECT_FALSE(ZGroup(1, 0).IsNextAfter(ZGroup(1, 0)));
    EXPECT_TRUE(ZGroup(5, 4).IsNextTo(ZGroup(5, 0)));
    EXPECT_FALSE(ZGroup(5, 2).IsNextTo(ZGroup(5, 0)));
}

TEST(ZGroupRanges, CyclicAndPlainRangeTests)
{
    std::vector<int> inside;
    // The range 3..1 wraps through 3, 4, 0, 1 and leaves out only 2. The results are in numeric
    // order because the loop counts v upwards.
    for (int v = 0; v < 5; ++v)
        if (ZGroup(5, v).InRangeNoOverflow(3, 1))
            inside.push_back(v);
    EXPECT_EQ(inside, (std::vector<int>{0, 1, 3, 4}));
    EXPECT_TRUE(ZGroup(5, 2).InRangeNoOverflow(-3, 2)); // -3 -> 2
    EXPECT_TRUE(ZGroup(5, 2).InRangeNoOverflow(1, 8));  // 8 -> 3

    // InRange(int, int) is the CyclSegment test (true modulo of the ends).
    EXPECT_TRUE(ZGroup(5, 4).InRange(3, 1));
    EXPECT_FALSE(ZGroup(5, 2).InRange(3, 1));
    // Adding the rank once would leave -7 at -2; the true modulo makes this the one-element range
    // 3..3.
    EXPECT_TRUE(ZGroup(5, 3).InRange(-7, 3)); // -7 -> 3 by the true modulo

    EXPECT_TRUE(ZGroup(5, 2).InRange(ZGroup(5, 1), ZGroup(5, 3)));
    EXPECT_FALSE(ZGroup(5, 4).InRange(ZGroup(5, 3), ZGroup(5, 1))); // not cyclic
}

TEST(ZGroupRanges, IsBeforeIncrementalWalksTheWholeRingFromZero)
{
    std::vector<int> seen;
    // In a ring of 4 the end 4 is the same position as the start 0. Only the step recorded by ++z
    // separates the first 0, which is visited, from the second, which ends the loop.
    for (ZGroup z(4, 0); z.IsBeforeIncremental(4); ++z)
        seen.push_back(z.value);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));

    seen.clear();
    for (ZGroup z(5, 3); z.IsBeforeIncremental(1); ++z)
        seen.push_back(z.value);
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 0}));
}

TEST(CyclSegment, SettersUseTheTrueModulo)
{
    CyclSegment s(5);
    EXPECT_TRUE(s.IsEmpty());
    // -7 becomes 3 and 12 becomes 2. The segment 3, 4, 0, 1, 2 covers all five values, so it
    // counts as full although its ends are not 0 and 4.
    s.Set(-7, 12);
    EXPECT_EQ(s.a, 3);
    EXPECT_EQ(s.b, 2);
    EXPECT_TRUE(s.IsFull());
    s.SetA(-1);
    EXPECT_EQ(s.a, 4);
    s.SetB(-6);
    EXPECT_EQ(s.b, 4);
    ZGroup za(5);
    za.value = -6;
    s.Set(za, ZGroup(5, 2));
    EXPECT_EQ(s.a, -1); // plain remainder
    EXPECT_FALSE(s.IsValid());

    s.Reset();
    EXPECT_TRUE(s.IsEmpty());
    s.Factor();
    EXPECT_EQ(s.b, 4);
    s.Reset();
    s.a = 2;
    // Leaving the empty state sets b to a, which gives a segment of one element, here 2.
    s.SetEmpty(false);
    EXPECT_EQ(s.b, 2);
    s.SetEmpty(true);
    EXPECT_EQ(s.b, -1);
    s.SetFull();
    EXPECT_EQ(s.a, 0);
    EXPECT_EQ(s.b, 4);
    EXPECT_TRUE(s.IsFull());

    CyclSegment one(1);
    one.SetFull();
    // In a ring of rank 1 IsFull stays false even right after SetFull.
    EXPECT_FALSE(one.IsFull());
}

TEST(CyclSegment, ContainsIsALoopConditionOverAFullRing)
{
    CyclSegment s(4);
    s.Set(2, 1);
    ASSERT_TRUE(s.IsFull());
    std::vector<int> up;
    // The size limit keeps a broken Contains from looping forever. On the return to 2 only the
    // recorded upward step makes Contains false.
    for (ZGroup z(4, 2); s.Contains(z) && up.size() < 10; ++z)
        up.push_back(z.value);
    EXPECT_EQ(up, (std::vector<int>{2, 3, 0, 1}));

    std::vector<int> down;
    for (ZGroup z(4, 1); s.Contains(z) && down.size() < 10; --z)
        down.push_back(z.value);
    EXPECT_EQ(down, (std::vector<int>{1, 0, 3, 2}));

    CyclSegment part(6);
    part.Set(4, 1);
    std::vector<int> in;
    // Each ZGroup here is fresh and has no recorded step, so this checks plain membership in 4, 5,
    // 0, 1.
    for (int v = 0; v < 6; ++v)
        if (part.Contains(ZGroup(6, v)))
            in.push_back(v);
    EXPECT_EQ(in, (std::vector<int>{0, 1, 4, 5}));
    EXPECT_FALSE(CyclSegment(6).Contains(ZGroup(6, 0)));
}

TEST(RangeZGroup, CountIndicesAndMembership)
{
    RangeZGroup r(6, 4, 1);
    EXPECT_EQ(r.GetCount(), 4);
    std::vector<int> idx;
    for (int i = 0; i < r.GetCount(); ++i)
        idx.push_back(r.Get(i));
    EXPECT_EQ(idx, (std::vector<int>{4, 5, 0, 1}));
    EXPECT_EQ(r.Get(4), -1);
    EXPECT_EQ(r.Get(-1), -1);
    EXPECT_TRUE(r.In(5));
    EXPECT_TRUE(r.In(-1)); // -1 -> 5
    EXPECT_FALSE(r.In(2));

    // Given only a rank, a RangeZGroup starts full, while a CyclSegment starts empty.
    RangeZGroup full(6);
    EXPECT_TRUE(full.IsFull());
    EXPECT_EQ(full.GetCount(), 6);
    EXPECT_EQ(full.Get(5), 5);
    EXPECT_TRUE(full.In(3));
    full.SetEmpty();
    EXPECT_EQ(full.GetCount(), 0);
    EXPECT_EQ(full.Get(0), -1);
    EXPECT_FALSE(full.In(3));

    RangeZGroup wide(6, 3, 2);
    EXPECT_EQ(wide.GetCount(), 6);
    // The constructor adds the rank once: -2 becomes 4, but -8 becomes -2 and the range is
    // invalid.
    RangeZGroup neg(6, -2, -8);
    EXPECT_EQ(neg.a, 4);
    EXPECT_EQ(neg.b, -2);
    EXPECT_FALSE(neg.IsValid());
}

TEST(RangeZGroup, SettersRotationAndComparison)
{
    RangeZGroup r(6, 0, 2);
    // Both ends turn together, so the count stays 3: 0 + 5 = 5, and 2 + 5 = 7 becomes 1.
    r += 5;
    EXPECT_EQ(r.a, 5);
    EXPECT_EQ(r.b, 1);
    r -= 2;
    EXPECT_EQ(r.a, 3);
    EXPECT_EQ(r.b, 5);

    RangeZGroup s(6);
    s.Set(3, -1);
    EXPECT_TRUE(s.IsFull()); // Set(a, b) keeps the state
    EXPECT_TRUE(s == r);     // the state is not compared
    s.Set(1, 0, 0);
    EXPECT_EQ(s.GetRank(), 6); // ignored: rank must exceed 1
    // The rank comes first in this form, and the ends are reduced by the new rank: -1 to 6, 9 to
    // 2. Unlike Set(a, b), it also ends the full state.
    s.Set(7, -1, 9);
    EXPECT_EQ(s.GetRank(), 7);
    EXPECT_EQ(s.a, 6);
    EXPECT_EQ(s.b, 2);
    EXPECT_FALSE(s.IsFull());
    s.SwapEnds();
    EXPECT_EQ(s.a, 2);
    EXPECT_EQ(s.b, 6);

    ZGroup e(2);
    // End 1 is b and end 0 is a. The output takes the range's rank too, which plain ZGroup
    // assignment would not do.
    s.GetEnd(1, e);
    EXPECT_EQ(e.value, 6);
    EXPECT_EQ(e.GetRank(), 7);
    s.GetEnd(0, e);
    EXPECT_EQ(e.value, 2);

    RangeZGroup t;
    t = s;
    EXPECT_TRUE(t == s);
    EXPECT_EQ(t.state, RangeZGroup::eRegular);
}

TEST(RangeZGroup, ComplementAndMoveEnd)
{
    RangeZGroup r(6, 4, 1);
    RangeZGroup c;
    // The complement runs from b + 1 to a - 1, here 2..3. Full and empty have no such ends, so
    // they swap through the state.
    r.GetComplimentary(c);
    EXPECT_EQ(c.GetRank(), 6);
    EXPECT_EQ(c.a, 2);
    EXPECT_EQ(c.b, 3);
    EXPECT_EQ(c.state, RangeZGroup::eRegular);
    RangeZGroup full(6);
    full.GetComplimentary(c);
    EXPECT_EQ(c.state, RangeZGroup::eEmpty);
    c.GetComplimentary(full);
    EXPECT_EQ(full.state, RangeZGroup::eFull);

    RangeZGroup m(6, 0, 2);
    // The arguments are the end and a signed step. Moving b by 2 gives five of six elements, still
    // regular; moving it by 3 covers all six and turns the range full.
    m.MoveEnd(1, 2);
    EXPECT_EQ(m.state, RangeZGroup::eRegular);
    EXPECT_EQ(m.b, 4);
    RangeZGroup g(6, 0, 2);
    g.MoveEnd(1, 3);
    EXPECT_TRUE(g.IsFull());
    RangeZGroup sh(6, 0, 2);
    sh.MoveEnd(0, 2);
    EXPECT_EQ(sh.state, RangeZGroup::eRegular);
    EXPECT_EQ(sh.a, 2);
    // One element, 2..2, was left, so one more step of the start empties the range.
    sh.MoveEnd(0, 1);
    EXPECT_EQ(sh.state, RangeZGroup::eEmpty);
    RangeZGroup back(6, 1, 3);
    back.MoveEnd(1, -3);
    EXPECT_EQ(back.state, RangeZGroup::eEmpty);
    RangeZGroup grow(6, 1, 3);
    // 1 - 2 wraps to 5 and gives 5, 0, 1, 2, 3. The next step back adds the sixth element and
    // makes the range full.
    grow.MoveEnd(0, -2);
    EXPECT_EQ(grow.a, 5);
    EXPECT_EQ(grow.state, RangeZGroup::eRegular);
    grow.MoveEnd(0, -1);
    EXPECT_TRUE(grow.IsFull());
}

TEST(NPair, ChessboardDistanceAndNeighbours)
{
    EXPECT_TRUE(NPair(0, 0).IsNextTo(NPair(1, 1)));
    EXPECT_TRUE(NPair(0, 0).IsNextTo(NPair(-1, 0)));
    EXPECT_FALSE(NPair(0, 0).IsNextTo(NPair(0, 0)));
    EXPECT_FALSE(NPair(0, 0).IsNextTo(NPair(2, 0)));
    // The distance is the larger of the two coordinate differences, max(3, 5). Neighbours are
    // pairs at distance 1, diagonals included.
    EXPECT_EQ(NPair(0, 0).DistM(NPair(3, -5)), 5);

    NPair p(2, 3);
    p[0] = 7;
    // An index other than 0 reaches the second coordinate, so 5 acts like 1.
    p[5] = 9;
    EXPECT_EQ(p, NPair(7, 9));
    NPair q;
    q = p;
    EXPECT_FALSE(q != p);
    q.Set(1, 1);
    EXPECT_NE(q, p);
}

} // namespace
