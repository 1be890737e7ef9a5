/*
 * Pins down how an interval [a, b] with an external flag stores, compares, combines and divides
 * its limits, largely through tables of inputs and expected results. Ext builds intervals that
 * stand for the outside of their limits, ExpectLimits compares both limits exactly, and
 * CountingRange shows which operations pass through the virtual Set. Offsets of 5e-11 and 2e-10
 * fall on either side of the tolerance 1e-10, and a magnitude of 1e307 plays the part of infinity.
 * Many tests carry one object through several calls, so their statements can't be reordered
 * freely.
 */
#include <ymbase/interval/range_r1.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace YM;

namespace {

// Used where a difference is meant to equal the tolerance itself, to show that the limit case
// still counts as equal.
const double T = 1e-10;

// Goes through SetExternal rather than writing the flag, since that call also converts the limits
// of a full interval; ordinary limits stay as given.
RangeR1 Ext(double a, double b)
{
    RangeR1 r(a, b);
    r.SetExternal(true);
    return r;
}

// Exact equality is intended: a limit that moved by less than the tolerance must still be noticed.
// The external flag is not compared, so tests that depend on it check it themselves.
void ExpectLimits(const RangeR1& r, double a, double b)
{
    EXPECT_EQ(r.a, a);
    EXPECT_EQ(r.b, b);
}

// Counts the calls of Set, to show which operations go through it.
class CountingRange : public RangeR1 {
public:
    using RangeR1::RangeR1;
    // Counts, then hands on to the base so that the limits are still stored. Code that writes a
    // and b directly never arrives here, and that difference is what the counter measures.
    void Set(double a_, double b_) override
    {
        ++sets;
        RangeR1::Set(a_, b_);
    }
    // Construction does not count: a virtual call made inside the base constructor would not reach
    // this override.
    int sets = 0;
};

} // namespace

TEST(RangeR1State, DefaultIsTheCanonicalEmptyInterval)
{
    RangeR1 r;
    // With a at plus infinity and b at minus infinity, taking the minimum and maximum with a first
    // value yields that value for both limits, as the Include test relies on.
    ExpectLimits(r, 1e307, -1e307);
    EXPECT_FALSE(r.external);
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_TRUE(r.IsEmptyInterval());
    EXPECT_FALSE(r.IsValid());
    EXPECT_FALSE(r.IsFull());
    EXPECT_EQ(r.ToString(), "[inf ,-inf ]");
    EXPECT_EQ(r.GetClass(), RangeR1::eClassR1);
    EXPECT_EQ(r.GetSize(), 0);
    EXPECT_LT(r.GetLength(), 0);
}

TEST(RangeR1State, ConstructorsAndSetStoreLimitsAsGiven)
{
    // The constructor does not order its arguments. Reversed limits are a legal state that means
    // empty, until MakeValid swaps them and reports that it did.
    RangeR1 r(5, 2);
    ExpectLimits(r, 5, 2);
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_TRUE(r.MakeValid());
    ExpectLimits(r, 2, 5);
    EXPECT_FALSE(r.MakeValid());
    r.SetUnordered(9, 3);
    ExpectLimits(r, 3, 9);
    r.Swap();
    ExpectLimits(r, 9, 3);
    double a = 0, b = 0;
    r.Get(a, b);
    EXPECT_EQ(a, 9);
    EXPECT_EQ(b, 3);
    // A change within the tolerance is reported as none.
    EXPECT_FALSE(r.SetEx(9 + 5e-11, 3));
    EXPECT_TRUE(r.SetEx(9, 4));
    ExpectLimits(r, 9, 4);
    r.Reset();
    // This is a second form of empty, unlike the infinite limits of a default interval, so
    // emptiness can't be tested by comparing with the default limits.
    ExpectLimits(r, 0, -1);
    EXPECT_TRUE(r.IsEmpty());
}

TEST(RangeR1State, AssignmentCopiesTheFlagAndReportsChange)
{
    RangeR1 r(0, 1);
    RangeR1 e = Ext(0, 1);
    // The assignment operator returns whether anything changed, not a reference. Here the limits
    // agree and the flag alone makes it true.
    EXPECT_TRUE(r = e);
    EXPECT_TRUE(r.external);
    // Limits that agree within the tolerance are not copied: a stays exactly 0 instead of becoming
    // 5e-11. Repeated small assignments therefore don't creep.
    EXPECT_FALSE(r.Copy(Ext(5e-11, 1)));
    ExpectLimits(r, 0, 1);
    EXPECT_TRUE(r.Copy(RangeR1(0, 1)));
    EXPECT_FALSE(r.external);
    RangeR1 c(e);
    EXPECT_TRUE(c.external);
    EXPECT_TRUE(c == RangeR1(0, 1)); // flags are not compared
    EXPECT_TRUE(RangeR1(0, 8) == RangeR1(T, 8)); // within means <= here
    EXPECT_TRUE(RangeR1(0, 1) != RangeR1(2e-10, 1));
}

TEST(RangeR1State, FullAndExternalForms)
{
    RangeR1 r(-1e307, 1e307);
    EXPECT_TRUE(r.IsFull());
    // A full interval turned external gets both limits at plus infinity and still counts as full.
    // Clearing the flag restores the usual form.
    r.SetExternal(true);
    ExpectLimits(r, 1e307, 1e307);
    EXPECT_TRUE(r.IsFull());
    EXPECT_TRUE(r.IsExternal());
    r.SetExternal(false);
    ExpectLimits(r, -1e307, 1e307);

    RangeR1 p(0, 1);
    p.SetExternal(true);
    ExpectLimits(p, 0, 1);
    EXPECT_TRUE(p.external);
    // SetFull respects the flag already set and picks the external form of full.
    p.SetFull();
    ExpectLimits(p, 1e307, 1e307);
    p.Invalidate();
    ExpectLimits(p, 1e307, -1e307);
    // Invalidate clears the flag, whereas SetEmpty below keeps it.
    EXPECT_FALSE(p.external);

    RangeR1 s = Ext(0, 1);
    s.SetEmpty();
    EXPECT_TRUE(s.external);

    CountingRange angle(0, 1);
    angle.SetFull(false);
    // The false argument selects the full angle. The two limits differ in magnitude by 1.5e-10,
    // which is more than the tolerance.
    ExpectLimits(angle, -3.14159265343979, 3.14159265358979);
    EXPECT_EQ(angle.sets, 1);
}

TEST(RangeR1State, Predicates)
{
    // The argument picks the limit to ask about, true for the start; without one, either end will
    // do.
    EXPECT_TRUE(RangeR1(-1e307, 0).IsUnlimited(true));
    EXPECT_FALSE(RangeR1(-1e307, 0).IsUnlimited(false));
    EXPECT_TRUE(RangeR1(0, 1e101).IsUnlimited());
    EXPECT_FALSE(RangeR1(0, 1e99).IsUnlimited());
    EXPECT_TRUE(RangeR1(1, 1 + 5e-11).IsSingleton());
    EXPECT_FALSE(RangeR1(1, 1 + 5e-11).IsSingleton2(1e-12));
    // Both limits must lie within the given tolerance of the given value: 1 and 1.5 are each
    // exactly 0.25 from 1.25.
    EXPECT_TRUE(RangeR1(1, 1.5).IsSingleton(1.25, 0.25));
    EXPECT_FALSE(RangeR1(1, 1.5).IsSingleton(1.25, 0.125));
    // A start that exceeds the end by less than the tolerance still counts as valid, but two
    // limits at the same infinity do not.
    EXPECT_TRUE(RangeR1(1, 1 - 5e-11).IsValid());
    EXPECT_FALSE(RangeR1(1e307, 1e307).IsValid());
    EXPECT_FALSE(RangeR1(-1e307, -1e307).IsValid());
    // Open emptiness: a singleton is empty, and the infinite cases.
    EXPECT_TRUE(RangeR1(2, 2).IsEmptyInterval());
    EXPECT_FALSE(RangeR1(2, 3).IsEmptyInterval());
    EXPECT_FALSE(RangeR1(-1e307, -5).IsEmptyInterval());
    // Both limits count as infinite on the same side, so nothing lies between them; with -5 as the
    // end above, something does.
    EXPECT_TRUE(RangeR1(-1e307, -2e306).IsEmptyInterval());
    EXPECT_TRUE(RangeR1(2e306, 1e307).IsEmptyInterval());
    // Is: an infinite target requires an infinite limit.
    EXPECT_TRUE(RangeR1(-1e307, 4).Is(-1e307, 4));
    EXPECT_TRUE(RangeR1(-2e306, 4).Is(-1e307, 4));
    // A tolerance of 1e307 would cover the numeric difference, yet -1e305 is not large enough to
    // count as infinite, so the match fails.
    EXPECT_FALSE(RangeR1(-1e305, 4).Is(-1e307, 4, 1e307));
    EXPECT_TRUE(RangeR1(0, 4).Is(T, 4)); // <= tolerance
    EXPECT_FALSE(RangeR1(0, 1e305).Is(0, 1e307, 1e307));
    EXPECT_TRUE(RangeR1(0, 1).IsSame(RangeR1(0.1, 1), 0.1));
}

TEST(RangeR1Membership, InHonoursExternal)
{
    RangeR1 r(0, 1);
    EXPECT_TRUE(r.In(1.00000000005));
    EXPECT_FALSE(r.In(1.0000000002));
    EXPECT_TRUE(r.In(0.5));
    EXPECT_TRUE(RangeR1(1, 0).In(0.5)); // reversed limits are ordered
    RangeR1 e = Ext(0, 1);
    // The flag inverts the test, but the limits belong to the set either way, as the next two
    // lines show.
    EXPECT_FALSE(e.In(0.5));
    EXPECT_TRUE(e.In(1));
    EXPECT_TRUE(e.In(0));
    EXPECT_TRUE(e.In(7));
    EXPECT_TRUE(e.In(-7));
}

TEST(RangeR1Membership, StaticAndOpenTests)
{
    // The order of arguments is value, two limits, tolerance. The limits may come in either order,
    // and with tolerance 0 a limit itself still belongs.
    EXPECT_TRUE(RangeR1::In(5, 10, 5, 0));
    EXPECT_TRUE(RangeR1::IsIn(10 + 5e-11, 0, 10));
    EXPECT_FALSE(RangeR1::InNoToler(10 + 5e-11, 0, 10));
    EXPECT_TRUE(RangeR1::InNoToler(10, 10, 0));
    // The two flags say whether the start and the end belong to the interval.
    EXPECT_TRUE(RangeR1::IsIn(0, 0, 10, true, false));
    EXPECT_FALSE(RangeR1::IsIn(0, 0, 10, false, true));
    EXPECT_FALSE(RangeR1::IsIn(10, 0, 10, true, false));
    // An excluded end shuts out values within the tolerance of it; 2e-10 away is far enough to be
    // inside.
    EXPECT_TRUE(RangeR1::IsIn(10 - 2e-10, 0, 10, true, false));

    RangeR1 r(0, 10);
    EXPECT_TRUE(r.InOpen(5));
    EXPECT_FALSE(r.InOpen(10));
    EXPECT_FALSE(r.InOpen(5e-11));
    EXPECT_FALSE(Ext(0, 10).InOpen(20)); // external not consulted
    EXPECT_TRUE(r.IsInSemiOpen(0));
    EXPECT_FALSE(r.IsInSemiOpen(10));
    EXPECT_TRUE(r.IsEnd(10 - 5e-11));
    EXPECT_FALSE(r.IsEnd(5));
}

TEST(RangeR1Membership, PointLocationNearLimitApproach)
{
    RangeR1 r(0, 10);
    // A band of one tolerance on each side of a limit belongs to that limit, so -5e-11 is at the
    // start rather than before it.
    struct Case { double x; RangeR1::ELocn l; } cases[] = {
        {-1, RangeR1::eLocnBefore}, {-5e-11, RangeR1::eLocnAtStart}, {5, RangeR1::eLocnIn},
        {10 + 5e-11, RangeR1::eLocnAtEnd}, {11, RangeR1::eLocnAfter},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.GetPointLocation(c.x), c.l) << c.x;
    // The second argument widens that band to 2, which puts 1 at the start.
    EXPECT_EQ(r.GetPointLocation(1, 2), RangeR1::eLocnAtStart);

    // The three values name a place, not success: eFalse is the start, eTrue the end, eUnknown
    // neither. A distance equal to the tolerance counts as near.
    EXPECT_EQ(r.IsNearLimit(1, 1), eFalse);
    EXPECT_EQ(r.IsNearLimit(9, 1), eTrue);
    EXPECT_EQ(r.IsNearLimit(5, 1), eUnknown);

    // The second argument is a direction of travel and the goal is the centre: from 8, moving down
    // leads towards 5. A direction smaller than the tolerance, as in 5e-11 below, counts as no
    // movement.
    EXPECT_TRUE(r.IsApproaching(8, -1));
    EXPECT_TRUE(r.IsApproaching(2, 1));
    EXPECT_FALSE(r.IsApproaching(2, -1));
    EXPECT_FALSE(r.IsApproaching(2, 5e-11));
    EXPECT_TRUE(r.IsApproaching(5, 1)); // at the centre both directions head for it
    EXPECT_TRUE(r.IsApproaching(5, -1));
}

TEST(RangeR1Membership, BestMatchAndToRange)
{
    RangeR1 r(0, 10);
    EXPECT_EQ(r.GetBestMatch(3), 3);
    EXPECT_EQ(r.GetBestMatch(-2), 0);
    EXPECT_EQ(r.GetBestMatch(12), 10);
    // A value just past the limit comes back unchanged, while ToRange below pulls it onto the
    // limit.
    EXPECT_EQ(r.GetBestMatch(10 + 5e-11), 10 + 5e-11);
    // In an external interval the inside is the forbidden part, so 3 moves to its nearer limit 0.
    EXPECT_EQ(Ext(0, 10).GetBestMatch(3), 0);
    EXPECT_EQ(Ext(0, 10).GetBestMatch(5), 10); // a tie gives b
    EXPECT_EQ(r.ToRange(10 + 5e-11), 10);
    EXPECT_EQ(r.ToRange(4), 4);
    // Here the limits come first and the value last, unlike the static In, and they may be
    // reversed.
    EXPECT_EQ(RangeR1::ToRange(10, 0, -3), 0);
    EXPECT_EQ(RangeR1::ToRange(10, 0, 13), 10);
}

TEST(RangeR1Relations, Containment)
{
    EXPECT_TRUE(RangeR1(0, 10) >= RangeR1(2, 3));
    EXPECT_FALSE(RangeR1(0, 10) >= RangeR1(2, 13));
    // An external interval holds a range lying wholly on one side of it. [5, 15] fails because
    // half of it is in the hole.
    EXPECT_TRUE(Ext(0, 10) >= RangeR1(12, 15));
    EXPECT_TRUE(Ext(0, 10) >= RangeR1(-5, -1));
    EXPECT_FALSE(Ext(0, 10) >= RangeR1(5, 15));
    EXPECT_TRUE(Ext(5, 3) >= RangeR1());     // empty external holds only empty
    EXPECT_FALSE(Ext(5, 3) >= RangeR1(0, 1));
    // The outside of [2, 3] reaches to both infinities, so a bounded interval can't hold it but a
    // full one can.
    EXPECT_FALSE(RangeR1(0, 10) >= Ext(2, 3));
    EXPECT_TRUE(RangeR1(-1e307, 1e307) >= Ext(2, 3));
    EXPECT_TRUE(RangeR1(2, 3) <= RangeR1(0, 10));
    EXPECT_TRUE(RangeR1(2, 3).IsInsideOf(RangeR1(0, 10)));
    EXPECT_TRUE(RangeR1().IsInsideOf(RangeR1(0, 1)));
    // IsIn with an interval asks whether the argument lies in this one, the reverse direction of
    // IsInsideOf.
    EXPECT_TRUE(RangeR1(0, 10).IsIn(RangeR1(2, 3)));
    EXPECT_TRUE(RangeR1(12, 15).IsInsideOf(Ext(0, 10)));
}

TEST(RangeR1Relations, IntersectionTests)
{
    // The closed test accepts a single shared point, even one reached only through the tolerance;
    // the open test wants a shared stretch. Hence the point [0.5, 0.5] inside [0, 1] meets it when
    // closed but not when open.
    struct Case { RangeR1 p, q; bool closed, open; } cases[] = {
        {RangeR1(0, 1), RangeR1(1, 2), true, false},
        {RangeR1(0, 1), RangeR1(1 + 5e-11, 2), true, false},
        {RangeR1(0, 1), RangeR1(0.5, 2), true, true},
        {RangeR1(0, 1), RangeR1(2, 3), false, false},
        {RangeR1(0, 1), RangeR1(), false, false},
        {RangeR1(), RangeR1(0, 1), false, false},
        {RangeR1(0, 1), RangeR1(0.5, 0.5), true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.p.IsIntersection(c.q, false), c.closed) << c.p.ToString() << c.q.ToString();
        // The two queries must be exact opposites for every row and both modes.
        EXPECT_EQ(c.p.IsEmptyIntersection(c.q, false), !c.closed) << c.p.ToString() << c.q.ToString();
        EXPECT_EQ(c.p.IsIntersection(c.q, true), c.open) << c.p.ToString() << c.q.ToString();
        EXPECT_EQ(c.p.IsEmptyIntersection(c.q, true), !c.open) << c.p.ToString() << c.q.ToString();
    }
}

TEST(RangeR1Relations, OrderAndSharedLimits)
{
    // With one interval inside the other, neither order holds.
    EXPECT_EQ(RangeR1(0, 10).IsAfter(RangeR1(2, 3)), eUnknown);
    EXPECT_EQ(RangeR1(5, 8).IsAfter(RangeR1(0, 3)), eTrue);
    EXPECT_EQ(RangeR1(0, 3).IsAfter(RangeR1(5, 8)), eFalse);

    // The result eTrue does not imply lying wholly after: [0, 5] against [3, 8] gives it although
    // it starts first.
    struct Case { RangeR1 p, q; ETri r; } cases[] = {
        {RangeR1(5, 8), RangeR1(0, 3), eTrue},  // disjoint, after
        {RangeR1(0, 3), RangeR1(5, 8), eFalse}, // disjoint, before
        {RangeR1(0, 5), RangeR1(3, 8), eTrue},  // overlap in more than a point
        {RangeR1(0, 3), RangeR1(3, 3), eUnknown}, // point at the end
        {RangeR1(3, 3), RangeR1(0, 3), eTrue},  // this a point at r's end
        {RangeR1(3, 3), RangeR1(3, 3), eUnknown},
        {RangeR1(3, 8), RangeR1(0, 3), eTrue},  // touching, after
        {RangeR1(0, 3), RangeR1(3, 8), eFalse}, // touching, before
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.p.IsAfterClosed(c.q), c.r) << c.p.ToString() << c.q.ToString();

    EXPECT_EQ(RangeR1(0, 1).FindLimit(1), 1);
    EXPECT_EQ(RangeR1(0, 1).FindLimit(5e-11), 0);
    // The result is an index: 0 for the start, 1 for the end. A miss gives 2 here but 3 in
    // FindSameLimit, so the two can't share a check.
    EXPECT_EQ(RangeR1(0, 1).FindLimit(0.5), 2);
    EXPECT_EQ(RangeR1(0, 1).FindSameLimit(RangeR1(5, 6)), 3);
    EXPECT_EQ(RangeR1(0, 1).FindSameLimit(RangeR1(0, 6)), 0);
    EXPECT_EQ(RangeR1(0, 1).FindSameLimit(RangeR1(-3, 1)), 1);
}

TEST(RangeR1Limits, LengthsAndCentres)
{
    RangeR1 r(0, 10);
    EXPECT_EQ(r.GetLimit(0), 0);
    // A nonzero index such as 7 selects the end; it is not rejected as out of range.
    EXPECT_EQ(r.GetLimit(7), 10);
    EXPECT_EQ(r.GetEnd(true), 0);
    EXPECT_EQ(r.GetCenter(), 5);
    EXPECT_FALSE(r.SetCenter(5 + 5e-11));
    EXPECT_TRUE(r.SetCenter(8));
    // The centre moves from 5 to 8, so both limits shift by 3 and the length stays 10.
    ExpectLimits(r, 3, 13);
    r.SetLimit(0, 1);
    r.SetLimit(1, 4);
    ExpectLimits(r, 1, 4);
    r.SetLength(5);
    ExpectLimits(r, 1, 6);
    // The second argument names the limit that stays: with 1 the end 6 is fixed, and length 2 puts
    // the start at 4.
    r.SetLengthKeepLimit(2, 1);
    ExpectLimits(r, 4, 6);
    r.SetLengthKeepLimit(4, 0);
    ExpectLimits(r, 4, 8);
    // The argument is the new length, taken about the unchanged centre: 6 - 1 and 6 + 1.
    r.Spread(2);
    ExpectLimits(r, 5, 7);

    CountingRange c(0, 10);
    c.SetLengthKeepCenter(4);
    ExpectLimits(c, 3, 7);
    c.SetLimitKeepLength(1, 20);
    ExpectLimits(c, 16, 20);
    c.SetLimitKeepLength(0, 0);
    ExpectLimits(c, 0, 4);
    c.SetMinKeepLength(10);
    ExpectLimits(c, 10, 14);
    c.SetMaxKeepLength(0);
    ExpectLimits(c, -4, 0);
    // Five setters were called since construction, each passing through Set exactly once.
    EXPECT_EQ(c.sets, 5);
    EXPECT_EQ(c.GetNearestEnd(-1), 1);
}

TEST(RangeR1Limits, DistanceToAValue)
{
    RangeR1 r(0, 10);
    // Distances are negative inside, measured to the nearer limit: 9 in [0, 10] gives -1. An
    // inside value is its own nearest point, and so is one that lies outside by less than the
    // tolerance.
    struct Case { double x, dist, nearest; } cases[] = {
        {5, -5, 5}, {12, 2, 10}, {-3, 3, 0}, {9, -1, 9}, {1, -1, 1}, {10 + 5e-11, 5e-11, 10 + 5e-11},
    };
    for (const auto& c : cases) {
        double nearest = -99;
        // Subtracting 10 from 10 + 5e-11 leaves a rounding error, so this one comparison isn't
        // exact.
        EXPECT_NEAR(r.GetDist(c.x, &nearest), c.dist, 1e-15) << c.x;
        EXPECT_EQ(nearest, c.nearest) << c.x;
    }
    double n = -99;
    // An empty interval has no nearest point: the distance is infinite and the output argument
    // keeps its old value.
    EXPECT_EQ(RangeR1().GetDist(3, &n), 1e307);
    EXPECT_EQ(n, -99);
    EXPECT_EQ(RangeR1(-1e307, 1e307).GetDist(3, &n), 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(Ext(1e307, 1e307).GetDist(3), 0);

    double far = -99;
    // Measures to the farther limit: 8 is 8 away from 0 but only 2 from 10.
    EXPECT_EQ(r.GetMaxDist(8, &far), 8);
    EXPECT_EQ(far, 0);
    EXPECT_EQ(r.GetMaxDist(2, &far), 8);
    EXPECT_EQ(far, 10);
    far = -99;
    EXPECT_EQ(RangeR1().GetMaxDist(2, &far), 1e307);
    // A full interval gives 0 rather than infinity and, unlike GetDist, leaves the output argument
    // unwritten.
    EXPECT_EQ(RangeR1(-1e307, 1e307).GetMaxDist(2, &far), 0);
    EXPECT_EQ(far, -99);
}

TEST(RangeR1Limits, DistanceBetweenIntervals)
{
    RangeR1 r(0, 10);
    EXPECT_EQ(r.GetDist(RangeR1(12, 15)), 2);
    EXPECT_EQ(r.GetDist(RangeR1(-5, -1)), 1);
    EXPECT_EQ(r.GetDist(RangeR1(5, 15)), 0);
    EXPECT_EQ(r.GetDist(RangeR1(2, 3), false), 0);
    // With true, a contained range yields the smaller gap between matching limits: 2 - 0 = 2
    // against 10 - 3 = 7. With false, overlapping intervals are simply 0 apart.
    EXPECT_EQ(r.GetDist(RangeR1(2, 3), true), 2);
    EXPECT_EQ(r.GetDist(RangeR1(6, 9), true), 1);
    EXPECT_EQ(r.GetMaxDist(RangeR1(12, 15)), 15);
    // The larger of the two reaches counts: 10 - 2 = 8 against 3 - 0 = 3.
    EXPECT_EQ(RangeR1(2, 3).GetMaxDist(RangeR1(0, 10)), 8);
    EXPECT_EQ(r.GetOverlap(RangeR1(7, 20)), 3);
}

TEST(RangeR1Limits, ScaleIsGuardedAgainstEveryDenominator)
{
    RangeR1 r(0, 10);
    EXPECT_DOUBLE_EQ(r.GetScale(RangeR1(4, 6), 5), 5);
    // Scaling [4, 8] about 5 may stretch the left part by 5 / 1 and the right part by 5 / 3 before
    // it reaches [0, 10]; the smaller factor wins.
    EXPECT_DOUBLE_EQ(r.GetScale(RangeR1(4, 8), 5), 5.0 / 3);
    struct Case { RangeR1 r; double x; } unset[] = {
        {RangeR1(0, 5), 5},        // r.b - x = 0: the denominator that was not guarded
        {RangeR1(0, 5), 5 + 5e-11}, // r.b - x slightly negative
        {RangeR1(0, 5), 6},        // x beyond r
        {RangeR1(4, 6), 0},        // x at a
        {RangeR1(4, 6), 4},        // x at r.a
        {RangeR1(4, 16), 10},      // x at b
    };
    for (const auto& c : unset) {
        const double s = r.GetScale(c.r, c.x);
        // 1e307 marks that no factor could be formed. It must be that finite value and not the
        // result of a division by zero, which the next check would catch.
        EXPECT_EQ(s, 1e307) << c.r.ToString() << " x " << c.x;
        EXPECT_TRUE(std::isfinite(s));
    }
}

TEST(RangeR1Sets, Intersect)
{
    // In the second row the ranges touch only through the tolerance. The result counts as
    // non-empty although its start exceeds its end by 5e-11. Truly disjoint ranges give the
    // default empty limits instead.
    struct Case { RangeR1 p, q; bool nonEmpty; double a, b; } cases[] = {
        {RangeR1(0, 10), RangeR1(2, 20), true, 2, 10},
        {RangeR1(0, 10), RangeR1(10.00000000005, 20), true, 10.00000000005, 10},
        {RangeR1(0, 10), RangeR1(11, 20), false, 1e307, -1e307},
        {RangeR1(0, 10), RangeR1(-5, 3), true, 0, 3},
        {RangeR1(0, 10), RangeR1(-5, 30), true, 0, 10},
        {RangeR1(0, 10), RangeR1(2, 3), true, 2, 3},
        {RangeR1(0, 10), RangeR1(), false, 1e307, -1e307},
        {RangeR1(), RangeR1(0, 10), false, 1e307, -1e307},
    };
    for (const auto& c : cases) {
        RangeR1 p = c.p;
        EXPECT_EQ(p.Intersect(c.q), c.nonEmpty) << c.p.ToString() << c.q.ToString();
        ExpectLimits(p, c.a, c.b);
    }
    // A strictly inner r is copied, flag included; the flags are otherwise ignored.
    RangeR1 p(0, 10);
    EXPECT_TRUE(p.Intersect(Ext(2, 3)));
    EXPECT_TRUE(p.external);
    RangeR1 e = Ext(0, 10);
    // A partial overlap only moves limits, so e keeps its own flag, even when a later intersection
    // leaves it empty.
    EXPECT_TRUE(e.Intersect(RangeR1(5, 20)));
    ExpectLimits(e, 5, 10);
    EXPECT_TRUE(e.external);
    e.Intersect(RangeR1(30, 40));
    EXPECT_TRUE(e.external);
}

TEST(RangeR1Sets, UniteIncludeAndAccumulate)
{
    RangeR1 r;
    r.Include(3);
    ExpectLimits(r, 3, 3);
    r.Include(-1);
    r.Include(5);
    ExpectLimits(r, -1, 5);
    // Uniting with an empty interval must not pull in its infinite limits. The return value tells
    // whether this interval grew.
    EXPECT_FALSE(r.Unite(RangeR1()));
    ExpectLimits(r, -1, 5);
    EXPECT_TRUE(r.Include(RangeR1(0, 9)));
    ExpectLimits(r, -1, 9);
    EXPECT_FALSE(r.Unite(RangeR1(0, 1)));

    RangeR1 acc;
    // An empty accumulator takes over the first operand whole, including its flag.
    acc += Ext(2, 4);
    ExpectLimits(acc, 2, 4);
    EXPECT_TRUE(acc.external);
    acc += RangeR1(-1, 3);
    ExpectLimits(acc, -1, 4);
    acc += RangeR1();
    ExpectLimits(acc, -1, 4);
}

TEST(RangeR1Sets, Subtract)
{
    // The count tells the caller where the pieces are. With two, this interval keeps the left one
    // and the argument receives the right: [0, 10] minus [3, 4] leaves [0, 3] and [4, 10].
    // Otherwise the argument stays as it was, and removing a single point cuts nothing.
    struct Case { RangeR1 p, q; int pieces; double a, b; double ra, rb; } cases[] = {
        {RangeR1(0, 10), RangeR1(3, 4), 2, 0, 3, 4, 10},
        {RangeR1(0, 10), RangeR1(-1, 4), 1, 4, 10, -1, 4},
        {RangeR1(0, 10), RangeR1(6, 11), 1, 0, 6, 6, 11},
        {RangeR1(0, 10), RangeR1(-1, 11), 0, 1e307, -1e307, -1, 11},
        {RangeR1(0, 10), RangeR1(5, 5), 1, 0, 10, 5, 5},
        {RangeR1(0, 10), RangeR1(12, 15), 1, 0, 10, 12, 15},
        {RangeR1(0, 10), RangeR1(0, 10), 0, 1e307, -1e307, 0, 10},
        {RangeR1(), RangeR1(0, 10), 0, 1e307, -1e307, 0, 10},
    };
    for (const auto& c : cases) {
        // Both sides are copied because Subtract can write to its argument as well.
        RangeR1 p = c.p, q = c.q;
        EXPECT_EQ(p.Subtract(q), c.pieces) << c.p.ToString() << " - " << c.q.ToString();
        ExpectLimits(p, c.a, c.b);
        ExpectLimits(q, c.ra, c.rb);
    }
}

TEST(RangeR1Sets, SubtractWritesThroughSetWhereItSaysSo)
{
    CountingRange p(0, 10), q(3, 4);
    EXPECT_EQ(p.Subtract(q), 2);
    EXPECT_EQ(q.sets, 1); // the right piece arrives through r's Set
    EXPECT_EQ(p.sets, 0); // the left piece is written directly
    // A single remaining piece does go through this interval's own Set, unlike the left piece of
    // two. A derived class that relies on its override has to allow for both ways.
    CountingRange s(0, 10), t(-1, 4);
    EXPECT_EQ(s.Subtract(t), 1);
    EXPECT_EQ(s.sets, 1);
    ExpectLimits(s, 4, 10);
}

TEST(RangeR1Sets, MoveMarginAdjustCentreCombine)
{
    RangeR1 r(0, 10);
    // Shifts just far enough to end the overlap, with the length kept: [8, 20] reaches 2 into [0,
    // 10], so r moves down by 2.
    EXPECT_TRUE(r.MoveAwayFrom(RangeR1(8, 20)));
    ExpectLimits(r, -2, 8);
    EXPECT_TRUE(r.MoveAwayFrom(RangeR1(-5, -1)));
    ExpectLimits(r, -1, 9);
    EXPECT_FALSE(r.MoveAwayFrom(RangeR1(20, 30)));
    ExpectLimits(r, -1, 9);

    RangeR1 m(0, 10);
    m.AddMargin(RangeR1(1, 9), 2);
    ExpectLimits(m, -1, 11);
    // The margin is measured from the argument, 1 - 2 and 9 + 2, so repeating the call adds
    // nothing.
    m.AddMargin(RangeR1(1, 9), 2);
    ExpectLimits(m, -1, 11);

    RangeR1 c(4, 6);
    // The centre 5 stays and the half-length grows to the farther limit of the argument: 5 - 1 = 4
    // against 7 - 5 = 2, giving 5 - 4 and 5 + 4.
    c.AdjustCentral(RangeR1(1, 7));
    ExpectLimits(c, 1, 9);

    CountingRange z(0, 2);
    z.Center(RangeR1(10, 20));
    ExpectLimits(z, 14, 16);
    EXPECT_EQ(z.sets, 1);
    // The target has the same length as z, and z is not moved although the centres differ.
    z.Center(RangeR1(0, 2));
    ExpectLimits(z, 14, 16);

    RangeR1 k;
    // Blends matching limits by the weight: halfway from 0 to 10 is 5, and halfway from 10 to 30
    // is 20.
    k.Combine(RangeR1(0, 10), RangeR1(10, 30), 0.5);
    ExpectLimits(k, 5, 20);
}

TEST(RangeR1Transform, MovesAndScales)
{
    RangeR1 r(0, 10);
    r.Translate(2);
    ExpectLimits(r, 2, 12);
    r.Expand(1);
    ExpectLimits(r, 1, 13);
    // Inflate without a centre takes the fraction to add: a length of 12 becomes 18 about the
    // centre 7. Scale below takes the whole factor, so 0.5 turns 18 into 9.
    r.Inflate(0.5);
    ExpectLimits(r, -2, 16);
    r.Scale(0.5);
    ExpectLimits(r, 2.5, 11.5);
    RangeR1 p(0, 10);
    // With a second argument the first is the full factor and the second a fixed point on the
    // line. In Inflate2 the fixed point is a ratio within the interval, so 1 holds the end 20 in
    // place.
    p.Inflate(2, 0);
    ExpectLimits(p, 0, 20);
    p.Inflate2(0.5, 1);
    ExpectLimits(p, 10, 20);
    // A negative factor reverses the order of the limits, so they are swapped to keep the start
    // below the end.
    p *= -1;
    ExpectLimits(p, -20, -10);
    p *= 2;
    ExpectLimits(p, -40, -20);

    RangeR1 s(-2, 5);
    // The limit of larger magnitude decides, so the interval grows and never loses a point; false
    // means it was symmetric already.
    EXPECT_TRUE(s.MakeSymmetric());
    ExpectLimits(s, -5, 5);
    EXPECT_FALSE(s.MakeSymmetric());

    RangeR1 d(0, 3.14159265358979);
    d.ToDegrees();
    ExpectLimits(d, 0, 180);
    d.ToRadians();
    EXPECT_NEAR(d.b, 3.14159265358979, 1e-14);

    RangeR1 v;
    // The sign of the argument chooses the side of zero, and 0 spans both sides. The later calls
    // replace limits that were already in order, unlike MakeValid without an argument.
    v.MakeValid(0);
    ExpectLimits(v, -10, 10);
    v.MakeValid(-2);
    ExpectLimits(v, -3, 0);
    v.MakeValid(2);
    ExpectLimits(v, 0, 3);
}

TEST(RangeR1Transform, Invert)
{
    // Reciprocals reverse the order, so [2, 4] becomes [1/4, 1/2], and an infinite limit becomes
    // 0. Reversed limits, or two at the same infinity, are refused and left as they were.
    struct Case { RangeR1 r; bool ok; double a, b; } cases[] = {
        {RangeR1(2, 4), true, 0.25, 0.5},
        {RangeR1(2, 1e307), true, 0, 0.5},
        {RangeR1(-1e307, -2), true, -0.5, 0},
        {RangeR1(-1e307, -1e307), false, -1e307, -1e307},
        {RangeR1(1e307, 1e307), false, 1e307, 1e307},
        {RangeR1(4, 2), false, 4, 2},
        {RangeR1(0, 5e-11), true, 1e307, 1e307},
        {RangeR1(0, 4), true, -1e307, 0.25},
        {RangeR1(-4, 0), true, -0.25, 1e307},
        {RangeR1(-2, 4), true, -0.5, 0.25},
    };
    for (const auto& c : cases) {
        RangeR1 r = c.r;
        EXPECT_EQ(r.Invert(), c.ok) << c.r.ToString();
        ExpectLimits(r, c.a, c.b);
    }
}

TEST(RangeR1Transform, SnapAndAlign)
{
    RangeR1 r(0, 10);
    double x = 10 - 5e-11;
    r.Snap(x);
    EXPECT_EQ(x, 10);
    x = 0.5;
    r.Snap(x, 1);
    EXPECT_EQ(x, 0);
    RangeR1 q(0.2, 9.7);
    // Both limits are pulled independently, being 0.2 and 0.3 from those of r and so within 0.5.
    r.Snap(q, 0.5);
    ExpectLimits(q, 0, 10);

    RangeR1 g(3.5, 9);
    // The first argument is the step and the second a point on the grid. The start drops to the
    // next grid point below, 3.5 to 2, while the end is left alone.
    g.Align(2, 10);
    ExpectLimits(g, 2, 9);
    RangeR1 h(3.5, 9);
    h.Align(2, -7);
    ExpectLimits(h, 3, 9);
    RangeR1 n(-3.5, 9);
    // Rounding goes down, not towards zero, which would give -2 here and cut off part of the
    // interval.
    n.Align(2, 0);
    ExpectLimits(n, -4, 9);
    RangeR1 k(3.5, 9);
    // A step below the tolerance is ignored rather than used as a divisor.
    k.Align(5e-11, 0);
    ExpectLimits(k, 3.5, 9);
}

TEST(RangeR1Params, PointsRatiosMapping)
{
    RangeR1 r(0, 10);
    EXPECT_EQ(r.GetPoint(0.25), 2.5);
    EXPECT_EQ(RangeR1::GetPoint(0.5, 2, 4), 3);
    // Knots beyond n wrap with period n + 1: 5 of 4 is knot 0 and 6 of 4 is knot 1. Negative
    // indexes don't wrap but extend past the start, and n = 0 gives the start.
    struct Case { int i, n; double p; } knots[] = {{0, 4, 0}, {1, 4, 2.5}, {4, 4, 10}, {5, 4, 0}, {6, 4, 2.5}, {3, 0, 0}, {-1, 4, -2.5}};
    for (const auto& c : knots)
        EXPECT_EQ(r.GetPoint(c.i, c.n), c.p) << c.i << "/" << c.n;
    EXPECT_EQ(r.GetRatio(2.5), 0.25);
    EXPECT_EQ(RangeR1(3, 3).GetRatio(7), 0);
    EXPECT_EQ(RangeR1::GetRatio(3, 2, 4), 0.5);
    // Normalised values run from -1 to 1: 2 * 0.75 - 1 = 0.5.
    EXPECT_EQ(r.GetNormalised(7.5), 0.5);
    EXPECT_EQ(RangeR1::RatioToNormalised(0), -1);
    EXPECT_EQ(RangeR1::NormalisedToRatio(0), 0.5);
    double x = 5;
    EXPECT_TRUE(r.ToUnitRange(x));
    EXPECT_EQ(x, 0.5);
    x = 3 + 5e-11;
    // An interval of no length can only accept its own point, which becomes 0. Any other value
    // fails and is left unchanged.
    EXPECT_TRUE(RangeR1(3, 3).ToUnitRange(x));
    EXPECT_EQ(x, 0);
    x = 4;
    EXPECT_FALSE(RangeR1(3, 3).ToUnitRange(x));
    EXPECT_EQ(x, 4);
    EXPECT_EQ(r.GetDiff(0.5, 0.25), 2.5);
    // The second argument is the source: 3 is halfway through [2, 4], hence 5 here. A source
    // without length maps to the start.
    EXPECT_EQ(r.Map(3, RangeR1(2, 4)), 5);
    EXPECT_EQ(r.Map(3, RangeR1(2, 2)), 0);
    CountingRange m(2, 3);
    r.Map(m, RangeR1(2, 4));
    ExpectLimits(m, 0, 5);
    EXPECT_EQ(m.sets, 1);
}

TEST(RangeR1Segments, SegmentOfAValue)
{
    RangeR1 r(0, 10);
    // Segments are 2.5 long, so 3 falls in segment 1. A value just below a knot is counted as on
    // it, which puts 4.99999999999 in segment 2 and not 1. The end itself gives n, one past the
    // last segment index, so callers must expect that.
    struct Case { double x; int n; int k; bool knot; } cases[] = {
        {3, 4, 1, false}, {5, 4, 2, true}, {10, 4, 4, true}, {4.99999999999, 4, 2, true},
        {0, 4, 0, true}, {-3, 4, -1, false}, {13, 4, 5, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so a flag that is never written fails the
        // check.
        bool knot = !c.knot;
        EXPECT_EQ(r.GetSegm(c.x, c.n, &knot), c.k) << c.x;
        EXPECT_EQ(knot, c.knot) << c.x;
        EXPECT_EQ(r.GetSegment(c.x, c.n), c.k) << c.x;
    }
    bool knot = false;
    EXPECT_EQ(r.GetSegm(3, 0, &knot), 0);
    EXPECT_FALSE(knot); // not written for n = 0
    EXPECT_EQ(RangeR1(2, 2).GetSegm(7, 3, &knot), 0);
    EXPECT_TRUE(knot);

    RangeR1 out = RangeR1();
    out.external = true;
    r.GetSegment(1, 4, out);
    ExpectLimits(out, 2.5, 5);
    EXPECT_TRUE(out.external);
    // Segment 4 of 4 lies past the last one, and the wrapped knot yields reversed limits, which
    // read as empty.
    r.GetSegment(4, 4, out); // knot 5 wraps to a
    ExpectLimits(out, 10, 0);
    RangeR1 self(0, 10);
    // Both knots must be worked out before either limit is stored, or the second would come from
    // the changed interval.
    self.GetSegment(1, 4, self); // this interval as the out-parameter
    ExpectLimits(self, 2.5, 5);
}

TEST(RangeR1Segments, NextAndUpperKnots)
{
    RangeR1 r(0, 10);
    bool knot = true;
    int next = -1;
    EXPECT_EQ(r.GetNext(3, 4, &knot, &next), 5);
    EXPECT_FALSE(knot);
    EXPECT_EQ(next, 2);
    // From a value on a knot, GetNext goes on to the following one, whereas GetUpper stays where
    // it is.
    EXPECT_EQ(r.GetNext(5, 4, &knot, &next), 7.5);
    EXPECT_TRUE(knot);
    EXPECT_EQ(next, 3);
    EXPECT_EQ(r.GetNext(10, 4, &knot, &next), 0); // knot n + 1 wraps to a
    // The returned index stops at 4 even though the returned value has wrapped to the start.
    EXPECT_EQ(next, 4);
    EXPECT_EQ(r.GetNext(3, 0, nullptr, &next), 0);
    EXPECT_EQ(next, 0);

    EXPECT_EQ(r.GetUpper(3, 4, &knot), 5);
    EXPECT_FALSE(knot);
    // The value comes back as given, not corrected to the exact knot.
    EXPECT_EQ(r.GetUpper(5 + 5e-11, 4, &knot), 5 + 5e-11);
    EXPECT_TRUE(knot);
    EXPECT_EQ(r.GetUpper(3, 0), 0);
}

TEST(RangeR1Segments, SetupAndCoverCount)
{
    // The count is the whole steps that fit plus one, so the end always moves past the old one: 10
    // / 2 gives 5 + 1 = 6 and a new end of 12. Values within the tolerance below a multiple count
    // as reaching it.
    struct Case { double b, step; int n; double nb; } cases[] = {
        {10, 2, 6, 12}, {9, 2, 5, 10}, {9.99999999999, 2, 6, 12}, {0, 2, 1, 2}, {1, 2, 1, 2}, {4 - 5e-11, 2, 3, 6},
    };
    for (const auto& c : cases) {
        RangeR1 r(0, c.b);
        int n = -1;
        r.Setup(c.step, n);
        EXPECT_EQ(n, c.n) << c.b;
        ExpectLimits(r, 0, c.nb);
    }
    RangeR1 r(3.5, 9);
    int n = 0;
    const double origin = 0;
    // With an origin the start is first aligned down from 3.5 to 2; then 7 / 2 = 3.5 gives 4 steps
    // and the end 10. A null origin leaves the start alone.
    r.Setup(2, n, &origin);
    EXPECT_EQ(r.a, 2);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(r.b, 10);
    RangeR1 s(3.5, 9);
    s.Setup(2, n, nullptr);
    ExpectLimits(s, 3.5, 9.5);

    // Rounds up, but unlike Setup adds no extra segment when the length divides evenly.
    EXPECT_EQ(RangeR1(0, 10).GetCoverSegmCount(3), 4);
    EXPECT_EQ(RangeR1(0, 9).GetCoverSegmCount(3), 3);
}

TEST(RangeR1Segments, CosineSampling)
{
    RangeR1 r(0, 10);
    EXPECT_NEAR(r.GetArcSingilarSamplingPt(0, 4, true), 0, 1e-12);
    EXPECT_NEAR(r.GetArcSingilarSamplingPt(4, 4, true), 10, 1e-12);
    EXPECT_NEAR(r.GetArcSingilarSamplingPt(0, 4, false), 0, 1e-12);
    EXPECT_NEAR(r.GetArcSingilarSamplingPt(4, 4, false), 10, 1e-12);
    // For n = 4 the angle step is pi / 8, with cosine about 0.924. The first point after the start
    // lies near 0.76 and its mirror image near 9.24, against 2.5 and 7.5 for even spacing.
    const double c = std::cos(0.5 * 3.14159265358979 / 4);
    EXPECT_NEAR(r.GetArcSingilarSamplingPt(1, 4, true), 10 * (1 - c), 1e-12);
    EXPECT_NEAR(r.GetArcSingilarSamplingPt(3, 4, false), 10 * c, 1e-12);
    EXPECT_LT(r.GetArcSingilarSamplingPt(1, 4, true), 2.5);  // crowd towards a
    EXPECT_GT(r.GetArcSingilarSamplingPt(3, 4, false), 7.5); // crowd towards b
}

TEST(RangeR1Text, ToString)
{
    EXPECT_EQ(RangeR1(0, 1).ToString(), "[0.0000,1.0000]");
    // Infinite limits print as a word with a trailing space in place of four decimals, so text
    // comparisons must include that space.
    EXPECT_EQ(RangeR1(-1e307, 2.5).ToString(), "[-inf ,2.5000]");
}
