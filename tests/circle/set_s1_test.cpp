#include "support/throws.h"

#include <ymbase/circle/set_s1.h>

#include <ymbase/platform/exception.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace YM;

namespace {

constexpr double kPi = 3.14159265358979;

using Ends = std::vector<std::pair<double, double>>;

// Owns its arcs, as the set's owner must: empties the set at the end.
class OwnedSet : public ::testing::Test {
protected:
    void TearDown() override { set.DeleteAll(); }

    RangeS1* add(double a, double b)
    {
        auto* r = new RangeS1(a, b);
        set.InsertSorted(r);
        return r;
    }
    Ends ends() const
    {
        Ends out;
        for (POSITION pos = set.GetHeadPosition(); pos;) {
            const RangeS1* r = set.GetNext(pos);
            out.emplace_back(r->a, r->b);
        }
        return out;
    }
    void expectEnds(const Ends& expected) const
    {
        Ends got = ends();
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, expected[i].first, 1e-12) << i;
            EXPECT_NEAR(got[i].second, expected[i].second, 1e-12) << i;
        }
    }

    SetS1 set;
};

TEST_F(OwnedSet, EmptyAndSingleArcAreValidAndSorted)
{
    EXPECT_TRUE(set.IsValidEx());
    EXPECT_TRUE(set.IsSorted());
    EXPECT_FALSE(set.IsFull());
    add(1, 2);
    EXPECT_TRUE(set.IsValidEx());
    EXPECT_TRUE(set.IsSorted());
    EXPECT_EQ(set.GetNearestRanges(), 0);
}

TEST_F(OwnedSet, InsertSortedPlacesArcsInCounterClockwiseOrder)
{
    add(1, 2);
    add(-1, 0); // fewer than two arcs: appended
    add(2.5, 3);
    expectEnds({{1, 2}, {2.5, 3}, {-1, 0}});
    EXPECT_TRUE(set.IsSorted());
    // Between the tail and the head: becomes the new head.
    add(0.2, 0.8);
    expectEnds({{0.2, 0.8}, {1, 2}, {2.5, 3}, {-1, 0}});
    EXPECT_TRUE(set.IsSorted());
    // Starting exactly at an arc's end: no gap accepts it, so the tail.
    add(2, 2.2);
    EXPECT_EQ(set.GetTail()->a, 2);

    // A null arc is refused whatever the size of the set (it was dereferenced).
    for (int keep : {5, 1, 0}) {
        while (set.GetCount() > keep)
            delete static_cast<RangeS1*>(set.RemoveHead());
        EXPECT_TRUE(ymtest::ThrowsInvalidArg([&] { set.InsertSorted(nullptr); })) << keep;
        EXPECT_EQ(set.GetCount(), keep);
    }
}

TEST_F(OwnedSet, ArcAcrossTheSeamGoesBetweenItsNeighbours)
{
    add(2, 3);
    add(-3, -2);
    RangeS1* seam = add(3.1, -3.1);
    ASSERT_TRUE(seam->IsSingular());
    expectEnds({{2, 3}, {3.1, -3.1}, {-3, -2}});
    EXPECT_TRUE(set.IsValidEx());
    EXPECT_TRUE(set.IsSorted());
    // An overlapping arc across the seam makes the set invalid.
    RangeS1* overlap = add(-3.12, -2.9);
    EXPECT_FALSE(set.IsValidEx());
    EXPECT_FALSE(set.IsSorted());
    set.Remove(overlap);
    delete overlap;
}

TEST_F(OwnedSet, SubtractSplitsShrinksAndDestroys)
{
    add(0, 2);
    set.Subtract(RangeS1(0.5, 1.5));
    expectEnds({{0, 0.5}, {1.5, 2}});
    EXPECT_TRUE(set.IsSorted());

    set.Subtract(RangeS1(1.8, 2.5)); // shrinks the second from its end
    expectEnds({{0, 0.5}, {1.5, 1.8}});
    set.Subtract(RangeS1(-0.1, 0.6)); // covers the first: destroyed
    expectEnds({{1.5, 1.8}});
    RangeS1 point(1.6, 1.6);
    set.Subtract(point); // a point changes nothing
    expectEnds({{1.5, 1.8}});
}

TEST_F(OwnedSet, SubtractAcrossTheSeam)
{
    add(3, -3);
    add(-1, 1);
    set.Subtract(RangeS1(3.1, -3.1));
    expectEnds({{3, 3.1}, {-3.1, -3}, {-1, 1}});
    EXPECT_TRUE(set.IsValidEx());
    EXPECT_TRUE(set.IsSorted());

    // From pi itself to just past the seam on the negative side.
    set.Subtract(RangeS1(kPi, -3.05));
    expectEnds({{3, 3.1}, {-3.05, -3}, {-1, 1}});
    set.Subtract(RangeS1(0.5, -2.9)); // over the seam: takes the top of (-1, 1) and most of the rest
    expectEnds({{-1, 0.5}});
}

TEST_F(OwnedSet, SubtractingAnArcOfTheSetItself)
{
    RangeS1* first = add(0, 1);
    add(2, 3);
    add(-2, -1);
    expectEnds({{-2, -1}, {0, 1}, {2, 3}});
    set.Subtract(*first); // first is destroyed during the walk; the copy is used
    expectEnds({{-2, -1}, {2, 3}});
    set.Subtract(*set.GetHead());
    expectEnds({{2, 3}});
}

TEST_F(OwnedSet, SubtractingTheSetFromItselfEmptiesIt)
{
    add(0, 1);
    add(2, 3);
    add(-2, -2); // a point arc would survive arc-by-arc subtraction
    set.Subtract(set);
    EXPECT_TRUE(set.IsEmpty());
}

TEST_F(OwnedSet, SubtractAnotherSet)
{
    add(-3, 3); // nearly everything, not across the seam
    SetS1 holes;
    holes.InsertSorted(new RangeS1(-1, 1));
    holes.InsertSorted(new RangeS1(2, 2.5));
    set.Subtract(holes);
    expectEnds({{-3, -1}, {1, 2}, {2.5, 3}});
    EXPECT_EQ(holes.GetCount(), 2); // the other set is not changed

    holes.DeleteAll();
    holes.SetFull();
    set.Subtract(holes);
    EXPECT_TRUE(set.IsEmpty());
    holes.DeleteAll();

    // Arcs shared by both sets: the other set's arcs are read as they were.
    auto* shared = new RangeS1(0, 1);
    set.InsertSorted(shared);
    set.InsertSorted(new RangeS1(2, 3));
    SetS1 other;
    other.AddTail(new RangeS1(2.5, 3.5));
    other.AddTail(shared);
    set.Subtract(other);
    expectEnds({{2, 2.5}});
    other.Remove(shared); // destroyed by set: only the node goes
    other.DeleteAll();
}

TEST_F(OwnedSet, FullSetAndRemovingShortArcs)
{
    add(0, 1);
    add(2, 3);
    set.SetFull();
    EXPECT_TRUE(set.IsFull());
    ASSERT_EQ(set.GetCount(), 1);
    EXPECT_EQ(set.GetHead()->a, kPi);
    EXPECT_EQ(set.GetHead()->b, kPi);
    EXPECT_TRUE(set.IsValidEx());

    // Short arcs leave the list but are not destroyed: the caller owns them.
    RangeS1 point(1, 1), shortArc(2, 2 + 5e-10), kept(2.5, 2.5 + 2e-9);
    set.AddTail(&point);
    set.AddTail(&shortArc);
    set.AddTail(&kept);
    set.RemoveSingletons(1e-9); // keeps the full arc and the arc of 2e-9
    ASSERT_EQ(set.GetCount(), 2);
    EXPECT_TRUE(set.IsFull());
    EXPECT_EQ(set.GetTail(), &kept);
    EXPECT_EQ(point.a, 1.0);
    set.Remove(&kept);

    set.Subtract(RangeS1(-0.5, 0.5)); // full minus an arc: its complement
    expectEnds({{0.5, -0.5}});
    EXPECT_FALSE(set.IsFull());
}

TEST_F(OwnedSet, SortedTestWithPointArcs)
{
    // Two point arcs followed by an arc that starts between them.
    set.AddTail(new RangeS1(1, 1));
    set.AddTail(new RangeS1(2, 2));
    set.AddTail(new RangeS1(1.5, 1.8));
    EXPECT_TRUE(set.IsValidEx());
    EXPECT_FALSE(set.IsSorted());
    set.DeleteAll();

    // The last two arcs are points: the arc after the tail is the head.
    set.AddTail(new RangeS1(0, 1));
    set.AddTail(new RangeS1(2, 2));
    set.AddTail(new RangeS1(3, 3));
    EXPECT_TRUE(set.IsSorted());
    set.DeleteAll();

    set.AddTail(new RangeS1(0, 1));
    set.AddTail(new RangeS1(2, 2));
    set.AddTail(new RangeS1(-1, -0.5));
    EXPECT_TRUE(set.IsSorted());
    RangeS1* empty = new RangeS1(2.5, 3);
    empty->SetEmpty();
    set.AddTail(empty);
    EXPECT_FALSE(set.IsValidEx());
}

} // namespace
