/*
 * Checks a set of intervals on the line and its spaced variant, partly by tables of limits and
 * partly by random trials. In the trials a fast operation and its plain element-by-element
 * counterpart run on copies of the same set and must agree bit for bit, flags included. The
 * generators supply sets in strict order, sets ordered by their ends alone and sets in no order,
 * because the choice between fast path and loop depends on that order. Counters make sure that
 * enough trials reached the fast path. Trials are seeded, so a seed named in a failure reproduces
 * its data.
 */
#include "support/throws.h"

#include <ymbase/interval/set_r1.h>
#include <ymbase/platform/archive.h>
#include <ymbase/platform/exception.h>
#include <ymbase/platform/file.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using YM::CArray;
using YM::CInvalidArgException;
using YM::Pair2;
using YM::RangeR1;
using YM::SetR1;
using YM::SetR1Spaced;

using ymtest::ThrowsInvalidArg;

namespace {

using Limits = std::vector<std::pair<double, double>>;

// AddRange appends without merging or sorting, so a test can start from overlapping, unordered or
// reversed elements. The template parameter lets the spacing tests build a SetR1Spaced the same
// way.
template <class S = SetR1>
S Make(std::initializer_list<std::pair<double, double>> items)
{
    S s;
    for (const auto& [a, b] : items)
        s.AddRange(a, b);
    return s;
}

// Drops the external flag, and comparing the pairs with == treats -0.0 and 0.0 as equal. Where
// either matters the tests use Identical.
Limits Of(const SetR1& s)
{
    Limits out;
    for (const RangeR1& r : s)
        out.emplace_back(r.a, r.b);
    return out;
}

// Compares representations, not values: -0.0 differs from 0.0 although == calls them equal, and a
// NaN matches a copy of itself although == says no.
bool SameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// Exact comparison: every limit bit for bit, and every flag.
::testing::AssertionResult Identical(const SetR1& x, const SetR1& y)
{
    // The loop below indexes both sets up to the size of x, so the sizes have to agree first.
    if (x.GetSize() != y.GetSize())
        return ::testing::AssertionFailure() << "sizes " << x.GetSize() << " and " << y.GetSize();
    for (YM::INT_PTR i = 0; i < x.GetSize(); ++i) {
        const RangeR1 &p = x.GetData()[i], &q = y.GetData()[i];
        if (!SameBits(p.a, q.a) || !SameBits(p.b, q.b) || p.external != q.external) {
            std::ostringstream os;
            // 17 significant digits tell any two finite doubles apart; the default 6 would print
            // limits 5e-11 apart as the same number.
            os.precision(17);
            os << "element " << i << ": [" << p.a << ", " << p.b << "] " << p.external << " vs [" << q.a << ", "
               << q.b << "] " << q.external;
            return ::testing::AssertionFailure() << os.str();
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// ---- union --------------------------------------------------------------------

struct UniteCase {
    // One row of the table: the elements appended as listed, the interval united with them, and
    // the limits expected from both Unite and UniteLinear.
    Limits set;
    std::pair<double, double> r;
    Limits expected;
};

TEST(SetR1Unite, Table)
{
    // An exactly shared limit counts as meeting. [1, 2] shares 1 and 2 with its neighbours and
    // closes the gap to [0, 3], while [1.0000001, 1.9] touches neither and is placed between them.
    const UniteCase cases[] = {
        {{{0, 1}, {2, 3}, {4, 5}}, {0.5, 3.5}, {{0, 3.5}, {4, 5}}},
        {{{0, 1}, {2, 3}}, {-1, 2.5}, {{-1, 3}}},
        {{{0, 1}, {2, 3}}, {1.5, 1.7}, {{0, 1}, {1.5, 1.7}, {2, 3}}},
        {{{0, 1}, {2, 3}}, {1, 2}, {{0, 3}}},
        {{{0, 1}, {2, 3}}, {1.0000001, 1.9}, {{0, 1}, {1.0000001, 1.9}, {2, 3}}},
        {{{0, 1}}, {6, 7}, {{0, 1}, {6, 7}}},
        {{{0, 1}, {2, 3}}, {-5, 10}, {{-5, 10}}},
        {{}, {2, 3}, {{2, 3}}},
        {{{0, 1}, {2, 3}}, {0.2, 0.4}, {{0, 1}, {2, 3}}},
        {{{0, 1}, {2, 3}}, {1.5, 2.5}, {{0, 1}, {1.5, 3}}},
        {{{0, 1}, {2, 3}}, {-1, -0.5}, {{-1, -0.5}, {0, 1}, {2, 3}}},
        {{{0, 1}, {2, 3}}, {3, 4}, {{0, 1}, {2, 4}}},
        {{{0, 1}, {2, 3}}, {-1, 0}, {{-1, 1}, {2, 3}}},
        // A gap below the tolerance still keeps two elements apart.
        {{{0, 1}}, {1 + 5e-11, 2}, {{0, 1}, {1 + 5e-11, 2}}},
    };
    for (const UniteCase& c : cases) {
        // Two equal sets, one for Unite and one for the linear scan. The table fixes the limits,
        // and Identical then holds the two methods to the same bits and flags.
        SetR1 s, t;
        for (const auto& [a, b] : c.set) {
            s.AddRange(a, b);
            t.AddRange(a, b);
        }
        s.Unite(RangeR1(c.r.first, c.r.second));
        t.UniteLinear(RangeR1(c.r.first, c.r.second));
        EXPECT_EQ(Of(s), c.expected) << "r = [" << c.r.first << ", " << c.r.second << "]";
        EXPECT_TRUE(Identical(s, t));
    }
}

TEST(SetR1Unite, EmptyIntervalIsIgnored)
{
    // The empty form would otherwise be appended as an element.
    SetR1 s = Make({{0, 1}});
    s.Unite(RangeR1());
    s.Unite(RangeR1(5, 4));
    EXPECT_EQ(Of(s), (Limits{{0, 1}}));
    SetR1 e;
    e.Unite(RangeR1());
    EXPECT_TRUE(e.IsEmpty());
    // AddRange stores the reversed [9, 8] as an element, so a union of two sets has to skip empty
    // elements of its argument too.
    SetR1 other = Make({{3, 4}});
    other.AddRange(9, 8);
    s.Unite(other);
    EXPECT_EQ(Of(s), (Limits{{0, 1}, {3, 4}}));
}

TEST(SetR1Unite, InsertedElementIsCopiedExactly)
{
    // Two elements within T of each other in both limits stay distinct.
    SetR1 s = Make({{1 + 5e-11, 1 + 6e-11}});
    // The new element takes slot 0, whose old limits are only 5e-11 and 4e-11 away. RangeR1's own
    // assignment keeps an old value that lies within T, so the set has to write and shift its
    // elements exactly.
    s.Unite(RangeR1(1, 1 + 2e-11));
    EXPECT_EQ(Of(s), (Limits{{1, 1 + 2e-11}, {1 + 5e-11, 1 + 6e-11}}));
}

TEST(SetR1Unite, WithItsOwnElement)
{
    // The argument is read as it was, although the union moves the elements.
    SetR1 s = Make({{0, 1}, {2, 3}, {5, 6}});
    s.AddRange(0.5, 5.5);
    // The argument refers into the array being changed. [0.5, 5.5] meets the first three elements
    // and makes [0, 6]; as the set is out of order, the element itself stays behind as the second
    // one.
    s.Unite(s.GetData()[3]);
    EXPECT_EQ(Of(s), (Limits{{0, 6}, {0.5, 5.5}}));
    SetR1 t = Make({{0, 1}, {2, 3}});
    t.Intersect(t.GetData()[1]);
    EXPECT_EQ(Of(t), (Limits{{2, 3}}));
}

TEST(SetR1Unite, NanLimitsEnd)
{
    // Comparisons with NaN are false, so a loop that advances on a comparison might not end. The
    // test asks just that these calls return; it states no expected limits.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    SetR1 s = Make({{0, 1}, {2, 3}});
    s.Unite(RangeR1(nan, 2.5));
    s.Unite(RangeR1(0.5, nan));
    SetR1 t = Make({{nan, nan}, {0, 1}});
    s.Unite(t);
    s.MergeAdjacent();
    s.Intersect(RangeR1(nan, 1));
    SUCCEED();
}

// ---- the linear paths against the element-by-element definition -------------

namespace {

// Limits on a coarse grid with offsets below, at and above the tolerance, so
// that touching, singletons, gaps within T and signed zeros all occur.
double Value(std::mt19937& g)
{
    // Four of the eleven offsets are 0, which keeps exact ties frequent among the small shifts.
    static const double offsets[] = {0, 0, 0, 0, 3e-11, -3e-11, 9e-11, -9e-11, 1e-10, 2e-10, 1e-7};
    if (g() % 8 == 0)
        return g() % 2 ? 0.0 : -0.0; // ties that differ only in the sign of zero
    // The grid has 41 points from -10 to 10 in steps of 0.5, few enough that limits of different
    // intervals often coincide.
    const int k = int(g() % 41) - 20;
    return k * 0.5 + offsets[g() % (sizeof offsets / sizeof offsets[0])];
}

// About a fifth of the draws become singletons, and with allowReversed about a tenth end 5e-11
// before they start. The number and order of draws from g decide what a seed produces, so adding
// or dropping one changes the data of the trials that use this function.
RangeR1 Interval(std::mt19937& g, bool allowReversed)
{
    double a = Value(g), b = Value(g);
    if (a > b)
        std::swap(a, b);
    if (g() % 5 == 0)
        b = a; // singleton
    if (allowReversed && g() % 10 == 0)
        b = a - 5e-11; // reversed within the tolerance
    RangeR1 r(a, b);
    r.external = g() % 3 == 0;
    return r;
}

// A set in the order Unite keeps, grown by the definition itself.
SetR1 OrderedSet(std::mt19937& g, int count)
{
    // Intervals that meet are merged on the way in, so the set may end with fewer than count
    // elements. Passing false keeps reversed intervals out, which would spoil the order.
    SetR1 s;
    for (int k = 0; k < count; ++k)
        s.UniteLinear(Interval(g, false));
    return s;
}

// Anything: appended as drawn, in any order.
SetR1 AnySet(std::mt19937& g, int count)
{
    SetR1 s;
    for (int k = 0; k < count; ++k)
        s.Add(Interval(g, true));
    return s;
}

// Appended in order of their ends only: overlaps, nesting and elements
// reversed within T, but ends that never decrease.
SetR1 EndsSortedSet(std::mt19937& g, int count)
{
    std::vector<RangeR1> items;
    for (int k = 0; k < count; ++k)
        items.push_back(Interval(g, true));
    // The sort is stable so that intervals with equal ends keep the order they were drawn in; with
    // std::sort that order, and so the data of a seed, could differ between libraries.
    std::stable_sort(items.begin(), items.end(), [](const RangeR1& p, const RangeR1& q) { return p.b < q.b; });
    SetR1 s;
    for (const RangeR1& r : items)
        s.Add(r);
    return s;
}

} // namespace

TEST(SetR1Differential, UniteOfTwoSets)
{
    int linear = 0;
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        std::mt19937 g(seed);
        const bool any = seed % 4 == 0;
        // Every fourth s and every seventh o is in no particular order, so the fallback is tried
        // as well. In 1929 of the 3000 seeds both come from OrderedSet, which leaves room above
        // the bound of 1500 checked at the end.
        const SetR1 s = any ? AnySet(g, int(g() % 8)) : OrderedSet(g, int(g() % 14));
        const SetR1 o = seed % 7 == 0 ? AnySet(g, int(g() % 8)) : OrderedSet(g, int(g() % 14));
        linear += s.IsStrictlyOrdered() && o.IsStrictlyOrdered();
        SetR1 fast(s), plain(s);
        fast.Unite(o);
        plain.UniteEach(o);
        ASSERT_TRUE(Identical(fast, plain)) << "seed " << seed;
        // Here the argument is the set being changed. The reference is run on itself too, so both
        // methods meet the same overlap of input and output.
        SetR1 self(s), selfPlain(s);
        self.Unite(self);
        selfPlain.UniteEach(selfPlain);
        ASSERT_TRUE(Identical(self, selfPlain)) << "self, seed " << seed;
    }
    EXPECT_GT(linear, 1500); // the linear path was the one exercised
}

TEST(SetR1Differential, UniteOfOneIntervalByBisection)
{
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        std::mt19937 g(seed);
        // The contract covers every set whose ends do not decrease.
        const SetR1 s = seed % 3 == 0 ? EndsSortedSet(g, int(g() % 12)) : OrderedSet(g, int(g() % 16));
        // Each of the four intervals goes to fresh copies of s, so one union cannot alter the
        // order that the next one relies on.
        for (int k = 0; k < 4; ++k) {
            const RangeR1 r = Interval(g, true);
            SetR1 fast(s), plain(s);
            fast.Unite(r);
            plain.UniteLinear(r);
            ASSERT_TRUE(Identical(fast, plain)) << "seed " << seed;
        }
    }
}

namespace {

// The definition of UniteMany: one Unite per interval, in the given order.
SetR1 UnitedOneByOne(SetR1 s, const std::vector<RangeR1>& items)
{
    for (const RangeR1& r : items)
        s.Unite(r);
    return s;
}

// s is taken by value, which leaves the caller's set untouched for the one-by-one run. An empty
// vector may give a null pointer, which UniteMany accepts together with a count of 0.
SetR1 UnitedAtOnce(SetR1 s, const std::vector<RangeR1>& items)
{
    s.UniteMany(items.data(), YM::INT_PTR(items.size()));
    return s;
}

} // namespace

TEST(SetR1Differential, UniteManyAgainstOneByOne)
{
    // Touching limits, gaps within T, singletons, signed zeros, empties,
    // reversed and NaN intervals (the loop then), on sets in strict order and
    // on anything; flags mixed, all clear and all set.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    int swept = 0;
    for (unsigned seed = 1; seed <= 4000; ++seed) {
        std::mt19937 g(seed);
        const SetR1 s = seed % 9 == 0 ? AnySet(g, int(g() % 8)) : OrderedSet(g, int(g() % 10));
        std::vector<RangeR1> items(g() % 40);
        const int flags = int(seed % 3); // 0 mixed, 1 all clear, 2 all set
        for (RangeR1& r : items) {
            r = Interval(g, seed % 5 == 0);
            if (g() % 12 == 0)
                r = RangeR1(); // empty
            if (seed % 97 == 0 && g() % 10 == 0)
                r.b = nan;
            if (flags != 0)
                r.external = flags == 2;
        }
        SetR1 base(s);
        // When the intervals share one flag value, the starting elements get it too; otherwise the
        // input as a whole would still be mixed.
        for (YM::INT_PTR k = 0; flags != 0 && k < base.GetSize(); ++k)
            base.ElementAt(k).external = flags == 2;
        // Counts the seeds meant for the sweep: a strictly ordered set and no nonempty interval
        // with its limits reversed. The comparison r.a <= r.b is also false for a NaN end.
        swept += base.IsStrictlyOrdered() && std::all_of(items.begin(), items.end(), [](const RangeR1& r) {
                     return r.IsEmpty() || r.a <= r.b;
                 });
        ASSERT_TRUE(Identical(UnitedAtOnce(base, items), UnitedOneByOne(base, items))) << "seed " << seed;
    }
    EXPECT_GT(swept, 2500); // the sweep, not the loop, was the one exercised
}

TEST(SetR1Differential, UniteManyOfManyIntervals)
{
    // Enough intervals, on a finer grid, that many founders of one element
    // meet late and flags pass through long chains of merges.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 g(seed);
        std::vector<RangeR1> items(500 + g() % 1500);
        for (RangeR1& r : items) {
            // A quarter of the starts move up by 5e-11. A start that would have touched another
            // interval's end then leaves a gap below the tolerance, and the two must stay apart
            // while exact matches join.
            const double a = double(g() % 20000) * 0.25 + (g() % 4 == 0 ? 5e-11 : 0.0);
            const double len = g() % 6 == 0 ? 0.0 : double(g() % 8) * 0.25;
            r = RangeR1(a, a + len);
            r.external = g() % 2 == 0;
        }
        // Unlimited and huge starts: a span that no bucket width covers.
        const double inf = std::numeric_limits<double>::infinity();
        // The remainder of the seed picks one extreme interval, put at a random place. Seeds
        // divisible by 4 get none, so ordinary input is covered too.
        if (seed % 4 == 1)
            items[g() % items.size()] = RangeR1(-inf, -1e308);
        if (seed % 4 == 2)
            items[g() % items.size()] = RangeR1(1e308, inf);
        if (seed % 4 == 3)
            items[g() % items.size()] = RangeR1(-1.5e308, 2);
        const SetR1 s = seed % 2 ? OrderedSet(g, 20) : SetR1();
        ASSERT_TRUE(Identical(UnitedAtOnce(s, items), UnitedOneByOne(s, items))) << "seed " << seed;
    }
}

TEST(SetR1Differential, UniteManyOfManyIntervalsOneFlag)
{
    // One flag value throughout, thousands of intervals: starts spread
    // evenly, crowded into a narrow window (one bucket of the sort far above
    // its share), or drawn from a few values with signed zeros (ends too);
    // some empties; with and without a set to unite into.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 g(seed);
        // kind repeats after 3 seeds, and the flag together with the choice of a starting set
        // after 4, so the 12 seeds go through each combination of the three exactly once.
        const int kind = int(seed % 3);
        const bool flag = seed % 2 == 0;
        std::vector<RangeR1> items(kind == 1 ? 20000 + g() % 2000 : 3000 + g() % 9000);
        for (RangeR1& r : items) {
            if (kind == 0) {
                const double a = double(g() % 40000) * 0.25;
                r = RangeR1(a, a + double(g() % 8) * 0.25);
            } else if (kind == 1) {
                // Nine starts in ten fall in [100, 101) at steps of 1/4096, the rest spread over 0
                // to 3999. Steps and lengths are exact in binary: a length of 2/8192 ends right on
                // the next possible start, 1/8192 stops short of it.
                const double a = g() % 10 == 0 ? double(g() % 4000) : 100 + double(g() % 4096) / 4096;
                r = RangeR1(a, a + double(g() % 4) / 8192);
            } else {
                // -0.0 and 0.0 tie in a comparison but differ in their bits, so Identical shows
                // which of the two was kept as the limit.
                const double starts[] = {-0.0, 0.0, -1, 1, 2.5};
                const double a = starts[g() % 5];
                r = g() % 4 == 0 ? RangeR1(-double(g() % 4), g() % 2 ? 0.0 : -0.0)
                                 : RangeR1(a, a + double(g() % 16) * 0.25);
            }
            if (g() % 50 == 0)
                r = RangeR1(); // empty
            r.external = flag;
        }
        SetR1 s = seed % 4 < 2 ? OrderedSet(g, 30) : SetR1();
        for (YM::INT_PTR k = 0; k < s.GetSize(); ++k)
            s.ElementAt(k).external = flag;
        // On a set out of strict order UniteMany falls back to its loop, and the trial would then
        // say nothing about the sweep.
        ASSERT_TRUE(s.IsStrictlyOrdered());
        ASSERT_TRUE(Identical(UnitedAtOnce(s, items), UnitedOneByOne(s, items))) << "seed " << seed;
    }
}

TEST(SetR1UniteMany, Cases)
{
    struct Case {
        Limits set;
        Limits items;
        Limits expected;
    };
    // Results come out sorted whatever the order of the items. In the sixth case [3.5, 3.7] first
    // stands alone between [2, 3] and [4, 5]; then [0.5, 3.5] touches it at 3.5 and takes in [0,
    // 1] and [2, 3], giving [0, 3.7].
    const Case cases[] = {
        {{}, {{4, 5}, {0, 1}, {2, 3}}, {{0, 1}, {2, 3}, {4, 5}}},
        {{}, {{2, 3}, {0, 1}, {1, 2}}, {{0, 3}}},                       // touching limits merge
        {{}, {{1 + 5e-11, 2}, {0, 1}}, {{0, 1}, {1 + 5e-11, 2}}},       // a gap within T keeps apart
        {{}, {{1, 1}, {0, 1}, {3, 3}}, {{0, 1}, {3, 3}}},               // singletons
        {{}, {{5, 4}, {0, 1}, {9, 8}}, {{0, 1}}},                       // empties ignored
        {{{0, 1}, {2, 3}, {4, 5}}, {{3.5, 3.7}, {0.5, 3.5}}, {{0, 3.7}, {4, 5}}},
        {{{0, 1}, {2, 3}}, {{-5, -4}, {6, 7}, {-5, 10}}, {{-5, 10}}},
        {{{0, 1}}, {}, {{0, 1}}},
    };
    for (const Case& c : cases) {
        SetR1 s;
        for (const auto& [a, b] : c.set)
            s.AddRange(a, b);
        std::vector<RangeR1> items;
        for (const auto& [a, b] : c.items)
            items.emplace_back(a, b);
        const SetR1 u = UnitedAtOnce(s, items);
        EXPECT_EQ(Of(u), c.expected);
        EXPECT_TRUE(Identical(u, UnitedOneByOne(s, items)));
    }
}

TEST(SetR1UniteMany, FirstOfEqualLimitsAndLowestFounderFlag)
{
    // [-1, +0] then [-2, -0]: the first end stays +0; the other way round -0.
    const std::vector<RangeR1> up = {RangeR1(-1, 0.0), RangeR1(-2, -0.0)};
    const std::vector<RangeR1> down = {RangeR1(-2, -0.0), RangeR1(-1, 0.0)};
    const SetR1 u = UnitedAtOnce(SetR1(), up), d = UnitedAtOnce(SetR1(), down);
    ASSERT_EQ(u.GetSize(), 1);
    ASSERT_EQ(d.GetSize(), 1);
    // The sign bit is read directly because 0.0 == -0.0 holds whichever end was kept.
    EXPECT_FALSE(std::signbit(u.GetData()[0].b));
    EXPECT_TRUE(std::signbit(d.GetData()[0].b));
    // [5, 6] (set) and [0, 1] (clear) met nothing when they came; [0.5, 5.5]
    // joins them: the lower founder's flag stays, whatever came first.
    std::vector<RangeR1> items = {RangeR1(5, 6), RangeR1(0, 1), RangeR1(0.5, 5.5)};
    items[0].external = true;
    SetR1 s = UnitedAtOnce(SetR1(), items);
    ASSERT_EQ(Of(s), (Limits{{0, 6}}));
    EXPECT_FALSE(s.GetData()[0].external);
    EXPECT_TRUE(Identical(s, UnitedOneByOne(SetR1(), items)));
    // [0.5, 5.5] first: it founds the element, and the later two only join it.
    std::rotate(items.begin(), items.begin() + 2, items.end());
    // The order is now [0.5, 5.5], [5, 6], [0, 1], and just the first has its flag set. [0, 1] has
    // the lowest start and a clear flag, so taking the flag from the lowest interval instead of
    // the founder would fail here.
    items[0].external = true;
    items[1].external = false;
    s = UnitedAtOnce(SetR1(), items);
    EXPECT_TRUE(s.GetData()[0].external);
    EXPECT_TRUE(Identical(s, UnitedOneByOne(SetR1(), items)));
}

TEST(SetR1UniteMany, OwnElementsAndBadArguments)
{
    SetR1 s = Make({{0, 1}, {2, 3}, {5, 6}});
    s.AddRange(0.5, 5.5); // out of order: the loop
    SetR1 t(s);
    // The pointer leads into the set's own storage, at [5, 6] and [0.5, 5.5]. Both must be read as
    // they were before the first union moves anything; t gets the same two as separate values.
    s.UniteMany(s.GetData() + 2, 2);
    t.Unite(RangeR1(5, 6));
    t.Unite(RangeR1(0.5, 5.5));
    EXPECT_TRUE(Identical(s, t));
    SetR1 o = Make({{0, 1}, {2, 3}});
    o.UniteMany(o.GetData(), o.GetSize());
    EXPECT_EQ(Of(o), (Limits{{0, 1}, {2, 3}}));
    // A negative count is refused even with a valid pointer, and a null pointer is refused when
    // the count is positive. A null pointer with count 0 is an empty list and changes nothing.
    const RangeR1 one(7, 8);
    EXPECT_TRUE(ThrowsInvalidArg([&] { o.UniteMany(&one, -1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { o.UniteMany(nullptr, 2); }));
    o.UniteMany(nullptr, 0);
    EXPECT_EQ(Of(o), (Limits{{0, 1}, {2, 3}}));
}

TEST(SetR1Differential, IntersectWithOneInterval)
{
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        std::mt19937 g(seed);
        // Odd seeds use sets in no order, since the intersection has to agree with its reference
        // there as well.
        const SetR1 s = seed % 2 ? AnySet(g, int(g() % 12)) : OrderedSet(g, int(g() % 14));
        RangeR1 r = Interval(g, true);
        if (seed % 50 == 0)
            r = RangeR1();
        SetR1 fast(s), plain(s);
        // The returned values are compared too, because callers may use them to learn whether
        // anything is left.
        const bool f = fast.Intersect(r);
        const bool p = plain.IntersectEach(r);
        ASSERT_EQ(f, p) << "seed " << seed;
        ASSERT_TRUE(Identical(fast, plain)) << "seed " << seed;
    }
}

TEST(SetR1Differential, MergeAdjacent)
{
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        std::mt19937 g(seed);
        SetR1 s;
        // Chains of neighbours touching within T, mixed with gaps and overlaps.
        double x = Value(g);
        const int count = int(g() % 12);
        for (int k = 0; k < count; ++k) {
            const double len = (g() % 4) * 0.5 + (g() % 3 ? 0 : 4e-11);
            RangeR1 r(x, x + len);
            r.external = g() % 2;
            s.Add(r);
            // Steps of 0 and 4e-11 either way leave neighbours touching within the tolerance,
            // 1e-10 lies at its edge, 0.5 opens a real gap and -0.25 makes a real overlap.
            static const double steps[] = {0, 4e-11, -4e-11, 1e-10, 0.5, -0.25};
            x += len + steps[g() % 6];
        }
        // One interval from anywhere on the grid is appended to some chains, which can break their
        // order at the end.
        if (seed % 5 == 0)
            s.Add(Interval(g, true));
        SetR1 fast(s), plain(s);
        fast.MergeAdjacent();
        plain.MergeAdjacentEach();
        ASSERT_TRUE(Identical(fast, plain)) << "seed " << seed;
    }
}

TEST(SetR1Differential, ComplementWithinBounds)
{
    // Reference: the clipped copy by the element-by-element intersection, then
    // the gaps in order.
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        std::mt19937 g(seed);
        const SetR1 s = OrderedSet(g, int(g() % 10));
        const RangeR1 bounds = Interval(g, false);
        SetR1 c(s);
        // Clipping first keeps the gaps computed below within the bounds.
        c.IntersectEach(bounds);
        Limits expected;
        // If nothing of s lies within the bounds, the bounds themselves are the one gap.
        if (c.IsEmpty()) {
            expected.emplace_back(bounds.a, bounds.b);
        } else {
            const auto& d = c.GetData();
            const YM::INT_PTR k = c.GetSize();
            // The gaps at the two ends count when they are longer than kTol, so a set starting
            // 5e-11 after the bounds leaves none there. The gaps between elements are taken at any
            // length.
            if (d[0].a - bounds.a > YM::kTol)
                expected.emplace_back(bounds.a, d[0].a);
            for (YM::INT_PTR m = 1; m < k; ++m)
                expected.emplace_back(d[m - 1].b, d[m].a);
            if (bounds.b - d[k - 1].b > YM::kTol)
                expected.emplace_back(d[k - 1].b, bounds.b);
        }
        SetR1 out;
        s.GetComplimentarySet(bounds, out);
        ASSERT_EQ(Of(out), expected) << "seed " << seed;
    }
}

// ---- intersection, complement, merging -------------------------------------

TEST(SetR1Intersect, KeepsWhatLiesInside)
{
    // Elements that miss the interval are removed, so [6, 7] leaves no empty slot behind.
    // RangeMulti's intersection with one range keeps such slots instead.
    SetR1 s = Make({{0, 2}, {3, 5}, {6, 7}});
    EXPECT_TRUE(s.Intersect(RangeR1(1, 4)));
    EXPECT_EQ(Of(s), (Limits{{1, 2}, {3, 4}}));
    EXPECT_FALSE(s.Intersect(RangeR1(10, 11)));
    EXPECT_TRUE(s.IsEmpty());
}

TEST(SetR1Complement, GapsAreSorted)
{
    const SetR1 s = Make({{0, 1}, {2, 3}, {4, 5}, {6, 7}});
    SetR1 out;
    // The bounds start inside the gap between 3 and 4, so the first gap is cut to [3.5, 4], and
    // the elements before it play no part.
    s.GetComplimentarySet(RangeR1(3.5, 10), out);
    EXPECT_EQ(Of(out), (Limits{{3.5, 4}, {5, 6}, {7, 10}}));
    // Bounds that coincide with the outer limits of the set give no gaps of length 0 at the ends.
    s.GetComplimentarySet(RangeR1(0, 7), out);
    EXPECT_EQ(Of(out), (Limits{{1, 2}, {3, 4}, {5, 6}}));
    s.GetComplimentarySet(RangeR1(-1, 8), out);
    EXPECT_EQ(Of(out), (Limits{{-1, 0}, {1, 2}, {3, 4}, {5, 6}, {7, 8}}));
    SetR1().GetComplimentarySet(RangeR1(0, 1), out);
    EXPECT_EQ(Of(out), (Limits{{0, 1}}));
    Make({{0, 10}}).GetComplimentarySet(RangeR1(2, 3), out);
    EXPECT_TRUE(out.IsEmpty());
    // Into itself: the gaps do not inherit the elements' flags.
    SetR1 t = Make({{1, 2}});
    t.GetData()[0].external = true;
    t.GetComplimentarySet(RangeR1(0, 3), t);
    EXPECT_EQ(Of(t), (Limits{{0, 1}, {2, 3}}));
    EXPECT_FALSE(t.GetData()[0].external);
}

TEST(SetR1Merge, TouchingWithinToleranceOnly)
{
    // A gap of 5e-11 is closed here, whereas Unite would leave it open.
    SetR1 s = Make({{0, 1}, {1.00000000005, 2}});
    s.MergeAdjacent();
    EXPECT_EQ(Of(s), (Limits{{0, 2}}));
    // A real overlap is left alone: merging needs the end of one element and the start of the next
    // to agree within the tolerance, and 1.5 and 1 do not.
    SetR1 t = Make({{0, 1.5}, {1, 2}});
    t.MergeAdjacent();
    EXPECT_EQ(Of(t), (Limits{{0, 1.5}, {1, 2}}));
    SetR1 u = Make({{0, 1}, {1, 1}, {1, 3}, {4, 5}});
    u.MakeValid();
    EXPECT_EQ(Of(u), (Limits{{0, 3}, {4, 5}}));
}

// ---- queries ----------------------------------------------------------------

TEST(SetR1Query, Points)
{
    const SetR1 s = Make({{0, 1}, {2, 3}});
    // The result is the lowest point of the set that is not below the argument: 1.5 lies in a gap
    // and moves up to 2, while 2.5 is inside and returned as it is. 1e307 means there is none.
    EXPECT_EQ(s.GetFirstPoint(1.5), 2);
    EXPECT_EQ(s.GetFirstPoint(2.5), 2.5);
    EXPECT_EQ(s.GetFirstPoint(4), 1e307);
    EXPECT_EQ(s.GetFirstPoint(-2e306), 0);
    EXPECT_EQ(SetR1().GetFirstPoint(0), 1e307);
    bool inside = true;
    // Despite the name, a point in a gap gives the element after it: 1.5 gives index 1, the
    // interval [2, 3]. The optional flag tells the two cases apart, and -1 means that the point
    // lies beyond the last element.
    EXPECT_EQ(s.FindPrevRange(1.5, &inside), 1);
    EXPECT_FALSE(inside);
    EXPECT_EQ(s.FindPrevRange(0.5, &inside), 0);
    EXPECT_TRUE(inside);
    EXPECT_EQ(s.FindPrevRange(9), -1);
    EXPECT_EQ(s.FindRange(1.00000000005), 0);
    EXPECT_EQ(s.FindRange(1.5), -1);
    EXPECT_EQ(s.GetLastPoint(), 3);
    EXPECT_EQ(s.GetLastPointFirstRange(), 1);
    EXPECT_EQ(SetR1().GetLastPoint(), 1e307);
    EXPECT_EQ(SetR1().GetLastPointFirstRange(), 1e307);
    RangeR1 hull(0, 0);
    hull.external = true;
    // GetBounds writes the two limits and leaves the flag of its argument as it was.
    s.GetBounds(hull);
    EXPECT_EQ(hull.a, 0);
    EXPECT_EQ(hull.b, 3);
    EXPECT_TRUE(hull.external);
}

TEST(SetR1Query, SearchesOverSeveralSets)
{
    SetR1 p = Make({{5, 6}}), q = Make({{2, 3}}), r = Make({{2, 9}}), empty;
    CArray<SetR1*> sets;
    sets.Add(&p);
    // A null pointer is skipped but still counts in the numbering, which is why q is reported as
    // 2.
    sets.Add(nullptr);
    sets.Add(&q);
    sets.Add(&r);
    sets.Add(&empty);
    Pair2<int, double> out;
    EXPECT_TRUE(SetR1::GetFirstPoint(sets, 1, out));
    EXPECT_EQ(out, (Pair2<int, double>(2, 2))); // q and r tie at 2: the first wins
    EXPECT_FALSE(SetR1::GetFirstPoint(sets, 10, out));
    // The value for nothing found is 1e306 here, not the 1e307 that a search in a single set
    // returns; the index -1 is the clearer sign.
    EXPECT_EQ(out, (Pair2<int, double>(-1, 1e306)));
    // Among the ends of the first elements, 6, 3 and 9, the smallest wins. The empty set offers no
    // end.
    EXPECT_TRUE(SetR1::GetLastPointFirstRange(sets, out));
    EXPECT_EQ(out, (Pair2<int, double>(2, 3)));
    CArray<SetR1*> none;
    EXPECT_FALSE(SetR1::GetLastPointFirstRange(none, out));
    EXPECT_EQ(out.first, -1);
}

TEST(SetR1Query, SingletonsAndValidity)
{
    // The last element has length 5e-11 and counts as a singleton along with [0, 0], because the
    // length is judged with the tolerance.
    SetR1 s = Make({{0, 0}, {1, 2}, {3, 3.00000000005}});
    EXPECT_EQ(s.GetSingletonCount(), 2);
    CArray<double> starts;
    // An entry present beforehand shows that the list is appended to and that the returned 2
    // counts just the new entries.
    starts.Add(-7);
    EXPECT_EQ(s.ListSingletons(starts), 2);
    ASSERT_EQ(starts.GetSize(), 3);
    EXPECT_EQ(starts[1], 0);
    EXPECT_EQ(starts[2], 3);
    s.RemoveSingletons();
    EXPECT_EQ(Of(s), (Limits{{1, 2}}));
    EXPECT_TRUE(s.Is(1, 2));
    EXPECT_TRUE(s.Is(0, 1.00000000005, 2));
    // Is2 compares with the tolerance given last: 1.1 against 1 passes at 0.2 and fails at 0.05.
    // Is uses the fixed one.
    EXPECT_TRUE(s.Is2(1.1, 2, 0.2));
    EXPECT_FALSE(s.Is2(0, 1.1, 2, 0.05));
    EXPECT_TRUE(SetR1().IsValid());
    EXPECT_FALSE(Make({{1, 0}}).IsValid());
    EXPECT_TRUE(Make({{0, 1}, {1, 2}}).IsValidEx(0));
    // The argument is the gap required between neighbours. Touching elements satisfy 0 but not
    // 0.5.
    EXPECT_FALSE(Make({{0, 1}, {1, 2}}).IsValidEx(0.5));
    EXPECT_TRUE(Make<SetR1Spaced>({{0, 1}, {1, 2}}).IsValidEx(0));
    EXPECT_FALSE(Make<SetR1Spaced>({{0, 1}, {1, 2}}).IsValidEx(0.5));
}

TEST(SetR1Edit, RangesExpandAndCenter)
{
    SetR1 s = Make({{0, 1}, {2, 3}});
    s.SetRange(1, 4, 5);
    const RangeR1 clip(0.5, 4.5);
    // The interval [0, 2] is cut to the clip before it is stored, which makes it [0.5, 2].
    s.SetRange2(0, 0, 2, &clip);
    EXPECT_EQ(Of(s), (Limits{{0.5, 2}, {4, 5}}));
    s.Expand(0.5);
    EXPECT_EQ(Of(s), (Limits{{0, 2.5}, {3.5, 5.5}}));
    const SetR1 wide = Make({{0, 10}, {20, 30}});
    // Each element keeps its length and moves to the middle of its counterpart: [0, 2.5] goes
    // around 5 as [3.75, 6.25], and [3.5, 5.5] around 25 as [24, 26].
    s.Center(wide);
    EXPECT_EQ(Of(s), (Limits{{3.75, 6.25}, {24, 26}}));
    s.Center(Make({{0, 100}})); // sizes differ: nothing
    EXPECT_EQ(Of(s), (Limits{{3.75, 6.25}, {24, 26}}));
    SetR1 copy = Make({{3.75 + 3e-11, 6.25}, {0, 0}, {1, 1}});
    copy.Copy(s);
    EXPECT_TRUE(Identical(copy, s)); // exact, also within T of the old elements
    copy = Make({{1, 2}});
    EXPECT_EQ(Of(copy), (Limits{{1, 2}}));
}

TEST(SetR1Archive, RecordsOf32Bytes)
{
    SetR1 s = Make({{0.5, 2}, {3, 1e307}});
    s.GetData()[1].external = true;
    const std::string path = YM::CreateTempFile("setr1", "bin");
    ASSERT_FALSE(path.empty());
    {
        YM::CFile f(path.c_str(), YM::CFile::modeWrite);
        YM::CArchive ar(&f, YM::CArchive::store);
        s.Serialize(ar);
        ar.Close();
    }
    std::vector<unsigned char> bytes;
    {
        YM::CFile f(path.c_str(), YM::CFile::modeRead);
        bytes.resize(std::size_t(f.GetLength()));
        ASSERT_EQ(f.Read(bytes.data(), bytes.size()), bytes.size());
    }
    ASSERT_GE(bytes.size(), 64u);
    // The two records are found from the end of the file, so whatever precedes them may have any
    // length. Within a record the start is at byte 8, the end at 16 and the flag at 24.
    const unsigned char* rec = bytes.data() + bytes.size() - 64;
    double a = 0, b = 0;
    std::memcpy(&a, rec + 8, 8);
    std::memcpy(&b, rec + 16, 8);
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(rec[24], 0);
    EXPECT_EQ(rec[32 + 24], 1);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(rec[32 + k], 0);

    // Starts with more elements than the file holds, so loading has to replace the content and
    // shrink the set.
    SetR1 loaded = Make({{9, 9}, {8, 8}, {7, 7}});
    {
        YM::CFile f(path.c_str(), YM::CFile::modeRead);
        YM::CArchive ar(&f, YM::CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_TRUE(Identical(loaded, s));
    YM::RemoveFile(path.c_str());
}

TEST(SetR1Edit, RemoveAtMovesElementsExactly)
{
    // Neighbours within T of each other in both limits.
    SetR1 s = Make({{0, 5e-11}, {6e-11, 7e-11}, {1, 2}});
    // [6e-11, 7e-11] moves into the slot of [0, 5e-11], within the tolerance of both old limits.
    // An assignment that keeps close values would leave the removed element in place.
    s.RemoveAt(0);
    EXPECT_EQ(Of(s), (Limits{{6e-11, 7e-11}, {1, 2}}));
    s.RemoveAt(0, 2);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(SetR1Edit, IndexOutsideThrowsAndChangesNothing)
{
    SetR1 s = Make({{0, 1}, {2, 3}});
    const SetR1 before(s);
    // The second argument is a count, so two elements from index 1 would reach past the end of a
    // set of two.
    EXPECT_TRUE(ThrowsInvalidArg([&] { s.RemoveAt(1, 2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { s.RemoveAt(-1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { s.SetRange(2, 5, 6); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { s.SetRange(-1, 5, 6); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { s.SetRange2(7, 5, 6, nullptr); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { (void)s.Is(2, 0, 1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { (void)s.Is2(-3, 0, 1, 0.1); }));
    EXPECT_TRUE(Identical(s, before));
    SetR1Spaced sp = Make<SetR1Spaced>({{0, 2}, {1, 3}, {2, 4}});
    const SetR1 spBefore(sp);
    EXPECT_TRUE(ThrowsInvalidArg([&] { sp.PushSingleRange(-1, true, 1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { sp.PushRange(-1, false, 1); }));
    EXPECT_TRUE(Identical(sp, spBefore));
}

// ---- spacing ----------------------------------------------------------------

TEST(SetR1Spaced, CenterIndex)
{
    // For n > 0 this is (n - 1) / 2 in integer division, so an even count takes the lower of the
    // two middle elements. An empty set also gives 0, which is then not a usable index.
    const int expected[] = {0, 0, 0, 1, 1, 2};
    for (int n = 0; n <= 5; ++n) {
        SetR1Spaced s;
        for (int k = 0; k < n; ++k)
            s.AddRange(k, k + 1);
        EXPECT_EQ(s.GetCenter(), expected[n]) << n;
    }
}

TEST(SetR1Spaced, ArrangeOverlappingLayouts)
{
    // The middle element stays. [0, 2] overlaps it by 1 and moves left by 1, and [2, 4] moves
    // right by 1.
    SetR1Spaced s = Make<SetR1Spaced>({{0, 2}, {1, 3}, {2, 4}});
    s.Arrange();
    EXPECT_EQ(Of(s), (Limits{{-1, 1}, {1, 3}, {3, 5}}));

    // Five elements piled on one another: each outer one moves by the overlap
    // left over by its inner neighbour, and the layout ends without overlaps.
    SetR1Spaced pile = Make<SetR1Spaced>({{0, 2}, {0.5, 2.5}, {1, 3}, {1.5, 3.5}, {2, 4}});
    // [0.5, 2.5] overlaps the middle [1, 3] by 1.5 and goes to [-1, 1]; [0, 2] must then end at
    // -1, so it moves by 3 in all. The right side mirrors this.
    pile.Arrange();
    EXPECT_EQ(Of(pile), (Limits{{-3, -1}, {-1, 1}, {1, 3}, {3, 5}, {5, 7}}));
    EXPECT_TRUE(pile.IsValidEx(0));

    // With a spacing every neighbour pair keeps at least that gap, lengths kept.
    SetR1Spaced spaced = Make<SetR1Spaced>({{0, 2}, {1, 3}, {2, 4}});
    // The overlap of 1 and the spacing of 1 add up, so each outer element moves by 2.
    spaced.Arrange(1);
    EXPECT_EQ(Of(spaced), (Limits{{-2, 0}, {1, 3}, {4, 6}}));
    EXPECT_TRUE(spaced.IsValidEx(1));

    // Already apart: the free room is not used to pull elements in.
    SetR1Spaced apart = Make<SetR1Spaced>({{0, 1}, {5, 6}, {10, 11}});
    apart.Arrange();
    EXPECT_EQ(Of(apart), (Limits{{0, 1}, {5, 6}, {10, 11}}));

    // A lone element has no neighbour to be spaced from, so neither the default nor a negative
    // spacing moves it.
    SetR1Spaced one = Make<SetR1Spaced>({{0, 1}});
    one.Arrange();
    one.Arrange(-1);
    EXPECT_EQ(Of(one), (Limits{{0, 1}}));
    EXPECT_EQ(one.PushRange(0, true, 5), 0);
}
