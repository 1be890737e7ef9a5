/*
 * Checks a list of intervals and the growing array under it by comparing limits exactly after each
 * operation. Make puts a starting layout into storage unmerged, and Of turns the result into pairs
 * that gtest can compare and print. The tests run from merging and intersecting through edits by
 * index and whole-list states to the storage rules of the array itself. Bad indexes are expected
 * to throw, and a comparison with the earlier content then shows that nothing changed.
 */
#include "support/throws.h"

#include <ymbase/interval/range_multi.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

using YM::CAISimpArr;
using YM::CInvalidArgException;
using YM::Range;
using YM::RangeMulti;
using YM::RangeS1;

using ymtest::ThrowsInvalidArg;

namespace {

using Limits = std::vector<std::pair<double, double>>;

// The base class's Add is named explicitly because RangeMulti's own Add merges. That lets layouts
// such as {0, 1}, {0.5, 2} or a reversed {5, 4} reach the list as written.
RangeMulti Make(std::initializer_list<std::pair<double, double>> items)
{
    RangeMulti m;
    for (const auto& [a, b] : items)
        m.CAISimpArr<Range>::Add(Range(a, b));
    return m;
}

// Takes the base array, so it serves both container types. It copies limits alone: a difference in
// the flag or the scalar type passes unnoticed, and such tests must look at the element itself.
Limits Of(const CAISimpArr<Range>& m)
{
    Limits out;
    for (YM::INT_PTR k = 0; k < m.GetCount(); ++k)
        out.emplace_back(m.GetData()[k].a, m.GetData()[k].b);
    return out;
}

} // namespace

TEST(RangeMultiAdd, MergesWhatItMeets)
{
    struct Case {
        std::pair<double, double> r;
        Limits expected;
    } const cases[] = {
        {{4, 5}, {{0, 1}, {2, 3}, {4, 5}}},
        {{1.5, 1.7}, {{0, 1}, {1.5, 1.7}, {2, 3}}},
        {{0.5, 2.5}, {{0, 3}}},
        {{3, 4}, {{0, 1}, {2, 4}}},
        {{-2, -1}, {{-2, -1}, {0, 1}, {2, 3}}},
        {{-1, 10}, {{-1, 10}}},
        {{3.00000000005, 4}, {{0, 1}, {2, 4}}}, // touching within T
    };
    // The pair is built anew for each case, so no result depends on an earlier one. [0.5, 2.5]
    // meets both elements and takes the lowest start and the highest end, giving [0, 3]. SetR1's
    // union differs on the last case: there a gap below the tolerance keeps two elements apart.
    for (const Case& c : cases) {
        RangeMulti m = Make({{0, 1}, {2, 3}});
        m.Add(Range(c.r.first, c.r.second));
        EXPECT_EQ(Of(m), c.expected) << c.r.first;
        EXPECT_TRUE(m.IsValid());
    }
    RangeMulti m = Make({{0, 1}, {2, 3}});
    m.Add(Range(5, 4)); // empty
    EXPECT_EQ(Of(m), (Limits{{0, 1}, {2, 3}}));
}

TEST(RangeMultiAdd, ManyInsertionsStayInsideTheStorage)
{
    // Each insertion between elements raises the count past the capacity.
    RangeMulti m;
    // Descending starts put each new interval in front of those already held, so they shift on
    // every insertion. The gaps of 1 between [38, 39] and [40, 41] and so on keep them from
    // merging.
    for (int k = 20; k >= 0; --k)
        m.Add(Range(2 * k, 2 * k + 1));
    ASSERT_EQ(m.GetCount(), 21);
    // Correct values alone would not reveal a count that has run past the allocated slots, so the
    // two are compared directly.
    EXPECT_LE(m.GetCount(), m.GetSize());
    for (int k = 0; k <= 20; ++k)
        EXPECT_EQ(m[k].a, 2 * k);
    // These intervals fit the gaps exactly: [1, 2] joins [0, 1] to [2, 3], and so on, until [41,
    // 42] extends the last element to 42.
    RangeMulti other;
    for (int k = 0; k < 21; ++k)
        other.Add(Range(2 * k + 1, 2 * k + 2));
    m.Unite(other);
    EXPECT_EQ(Of(m), (Limits{{0, 42}}));
    // The list is both read and written here, so the union must not depend on elements it has
    // already changed.
    m.Unite(m);
    EXPECT_EQ(Of(m), (Limits{{0, 42}}));
}

TEST(RangeMultiIntersect, WithOneRange)
{
    RangeMulti m = Make({{0, 2}, {6, 7}});
    EXPECT_TRUE(m.Intersect(Range(1, 4)));
    // An element that misses the range keeps its slot as an empty interval, so the count stays 2.
    // Code that walks the list after this call has to expect empty elements.
    ASSERT_EQ(m.GetCount(), 2);
    EXPECT_EQ(m[0].a, 1);
    EXPECT_EQ(m[0].b, 2);
    EXPECT_TRUE(m[1].RangeR1::IsEmpty());
    EXPECT_FALSE(m.Intersect(Range(10, 11)));
    EXPECT_TRUE(m.IsEmpty());
}

TEST(RangeMultiIntersect, Pairwise)
{
    RangeMulti m = Make({{0, 2}, {3, 5}});
    m.Intersect(Make({{1, 4}}));
    EXPECT_EQ(Of(m), (Limits{{1, 2}, {3, 4}}));
    RangeMulti n = Make({{0, 2}, {3, 5}});
    // Two elements against two give four slots, grouped by this list's own element: [0, 2] with
    // [1, 4], [0, 2] with [6, 7], then [3, 5] with each. Pairs that miss leave an empty slot.
    n.Intersect(Make({{1, 4}, {6, 7}}));
    ASSERT_EQ(n.GetCount(), 4);
    EXPECT_EQ(n[0].a, 1);
    EXPECT_EQ(n[0].b, 2);
    EXPECT_TRUE(n[1].RangeR1::IsEmpty());
    EXPECT_EQ(n[2].a, 3);
    EXPECT_EQ(n[2].b, 4);
    EXPECT_TRUE(n[3].RangeR1::IsEmpty());
    n.Intersect(RangeMulti());
    EXPECT_EQ(n.GetCount(), 0);
    // Another multi-range holding only empty ranges is empty as well: no
    // element is left, rather than one empty element per pair.
    RangeMulti p = Make({{0, 2}, {3, 5}});
    p.Intersect(Make({{5, 4}, {9, 8}}));
    EXPECT_EQ(p.GetCount(), 0);
}

TEST(RangeMultiIntersect, TwoArcs)
{
    RangeMulti m;
    m.IntersectS1(RangeS1(-1, 1), RangeS1(0.5, 2));
    ASSERT_EQ(m.GetCount(), 1);
    EXPECT_EQ(m[0].GetScalarType(), Range::eScalarAngle);
    EXPECT_DOUBLE_EQ(m[0].a, 0.5);
    EXPECT_DOUBLE_EQ(m[0].b, 1);
    // An arc whose end is below its start runs on through pi, so [2, -2] spans about 2.28 radians
    // around pi and misses [-1, 1]. The count of 0 also shows that the call replaces the earlier
    // result instead of adding to it.
    m.IntersectS1(RangeS1(-1, 1), RangeS1(2, -2));
    EXPECT_EQ(m.GetCount(), 0);
    m.IntersectS1(RangeS1(-1, 1), RangeS1(-0.5, 0.5)); // a part of it
    ASSERT_EQ(m.GetCount(), 1);
    EXPECT_DOUBLE_EQ(m[0].a, -0.5);
    EXPECT_DOUBLE_EQ(m[0].b, 0.5);
    m.IntersectS1(RangeS1(-0.5, 0.5), RangeS1(-1, 1));
    ASSERT_EQ(m.GetCount(), 1);
    EXPECT_DOUBLE_EQ(m[0].a, -0.5);
    // A point of the arc stays a point, not the full circle.
    m.IntersectS1(RangeS1(-1, 1), RangeS1(0.5, 0.5));
    ASSERT_EQ(m.GetCount(), 1);
    EXPECT_FALSE(m[0].IsFull());
    EXPECT_TRUE(m[0].In(0.5));
    EXPECT_FALSE(m[0].In(0.7));
    // t runs from 2 round through pi and 0 to 1.5: both its ends lie in s =
    // [1, -1] (the long way round), giving two pieces; the one holding t.a first.
    m.IntersectS1(RangeS1(1, -1), RangeS1(2, 1.5));
    // Two stretches are missing: from -1 to 1, which s leaves out, and from 1.5 to 2, which t
    // leaves out. The first piece passes through pi, hence its start 2 above its end -1.
    ASSERT_EQ(m.GetCount(), 2);
    EXPECT_DOUBLE_EQ(m[0].a, 2);
    EXPECT_DOUBLE_EQ(m[0].b, -1);
    EXPECT_DOUBLE_EQ(m[1].a, 1);
    EXPECT_DOUBLE_EQ(m[1].b, 1.5);
}

TEST(RangeMultiEdit, InsertSetAndRemove)
{
    RangeMulti m = Make({{0, 1}, {4, 5}});
    m.InsertAt(1, Range(2, 3));
    EXPECT_EQ(Of(m), (Limits{{0, 1}, {2, 3}, {4, 5}}));
    // Insertion by index neither sorts nor merges: [0.2, 0.3] lies inside [0, 1] and still becomes
    // an element of its own after it.
    m.InsertAfter(0, Make({{0.2, 0.3}, {0.5, 0.6}}));
    EXPECT_EQ(Of(m), (Limits{{0, 1}, {0.2, 0.3}, {0.5, 0.6}, {2, 3}, {4, 5}}));
    // Index -1 is valid here and means before the first element.
    m.InsertAfter(-1, Make({{-2, -1}}));
    EXPECT_EQ(m[0].a, -2);
    // Both indexes are included, so 1 to 3 takes out three of the six elements.
    m.Remove(1, 3);
    EXPECT_EQ(Of(m), (Limits{{-2, -1}, {2, 3}, {4, 5}}));
    m.Remove(2, 1); // j < i: nothing
    EXPECT_EQ(m.GetCount(), 3);
    m.SetAt(1, Make({{2, 2.2}, {2.4, 2.6}, {2.8, 3}}));
    EXPECT_EQ(Of(m), (Limits{{-2, -1}, {2, 2.2}, {2.4, 2.6}, {2.8, 3}, {4, 5}}));
    // Putting an empty list in place of an element does not remove it: the count stays 5.
    m.SetAt(0, RangeMulti());
    EXPECT_EQ(m.GetCount(), 5);
    // One element gives way to five copies, 4 + 5 = 9. The source is the list being resized, so
    // its old content must survive the move.
    m.SetAt(4, m); // from itself
    EXPECT_EQ(m.GetCount(), 9);
    EXPECT_LE(m.GetCount(), m.GetSize());
    m.Set(0, 7, 8);
    EXPECT_EQ(m[0].a, 7);
    // 2.5 lies in elements 2 and 6, the second being the copy made above; the lower index is
    // returned.
    EXPECT_EQ(m.FindRange(2.5), 2);
    EXPECT_EQ(m.FindRange(100), -1);
    EXPECT_EQ(m.FindFirstOnLeft(2.3), 5); // the last start below: the copy's [2, 2.2]
    EXPECT_EQ(m.FindFirstOnLeft(-100), -1);
}

TEST(RangeMultiEdit, BadIndexesThrowAndChangeNothing)
{
    RangeMulti m = Make({{0, 1}, {2, 3}});
    const Limits before = Of(m);
    EXPECT_TRUE(ThrowsInvalidArg([&] { m.InsertAt(3, Range(5, 6)); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { m.InsertAfter(2, m); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { m.SetAt(-1, m); }));
    // The count is 2 and the upper index is inclusive, so 2 is already outside.
    EXPECT_TRUE(ThrowsInvalidArg([&] { m.Remove(0, 2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { m.Set(2, 0, 0); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { (void)m[5]; }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { m.RemoveAt(1, 2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { m.CopySubArr(m, 1, 2, false); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { m.SetAtGrow(-1, Range(0, 1)); }));
    EXPECT_EQ(Of(m), before);
    EXPECT_TRUE(ThrowsInvalidArg([] { RangeMulti().GetLast(); }));
    // Removing no element reaches no index: nothing happens, whatever i is.
    for (const auto& c : {std::pair<YM::INT_PTR, YM::INT_PTR>{0, 0}, {5, 0}, {-1, -1}, {1, -3}}) {
        EXPECT_FALSE(ThrowsInvalidArg([&] { m.RemoveAt(c.first, c.second); })) << c.first << " " << c.second;
        EXPECT_EQ(Of(m), before) << c.first << " " << c.second;
    }
}

TEST(RangeMultiState, FullEmptyValid)
{
    RangeMulti m(3);
    ASSERT_EQ(m.GetCount(), 3);
    EXPECT_TRUE(m[2].IsFull());
    m.SetEmpty();
    EXPECT_TRUE(m.IsEmpty());
    m.SetFull();
    ASSERT_EQ(m.GetCount(), 1);
    EXPECT_EQ(m[0].a, -1e307);
    m.SetFullAngle();
    ASSERT_EQ(m.GetCount(), 1);
    EXPECT_EQ(m[0].a, -3.14159265343979);
    // Neighbours may overlap by 5e-11, which is within the tolerance, but not by 0.5.
    EXPECT_TRUE(Make({{0, 1}, {0.99999999995, 2}}).IsValid());
    EXPECT_FALSE(Make({{0, 1}, {0.5, 2}}).IsValid());
    RangeMulti copy(m);
    EXPECT_EQ(Of(copy), Of(m));
    copy = Make({{1, 2}});
    EXPECT_EQ(Of(copy), (Limits{{1, 2}}));
}

TEST(CAISimpArr, Storage)
{
    CAISimpArr<Range> s;
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.GetGrowBy(), 3);
    // Writing at index 3 makes the count 4 and fills slots 0 to 2 with defaults; the storage
    // becomes 6, two steps of 3.
    s.SetAtGrow(3, Range(1, 2));
    EXPECT_EQ(s.GetSize(), 6);
    EXPECT_EQ(s.GetCount(), 4);
    EXPECT_TRUE(s[0].IsFull()); // slots grown are default ranges
    // A step of 0 does not stop growth: needing 7 slots, the storage goes from 6 to 10.
    s.SetGrowBy(0);
    s.SetAtGrow(6, Range(3, 4));
    EXPECT_EQ(s.GetSize(), 10);
    // SetSize past the capacity drops the elements; SetSizeGrow keeps them.
    s.SetSizeGrow(12);
    EXPECT_EQ(s[3].a, 1);
    s.SetSize(20);
    EXPECT_EQ(s.GetCount(), 7);
    EXPECT_TRUE(s[3].IsFull());
    // The second argument is the new count, while a capacity request below the present 20 leaves
    // the storage as it is.
    s.SetSize(5, 2);
    EXPECT_EQ(s.GetSize(), 20);
    EXPECT_EQ(s.GetCount(), 2);
    // Unlike SetSize, Create also shrinks the storage. The count of 2 survives both calls: Add()
    // takes index 2 and the next Add returns 3.
    s.Create(4);
    EXPECT_EQ(s.GetSize(), 4);
    s.Create(30);
    EXPECT_EQ(s.GetSize(), 30);
    Range* r = s.Add();
    EXPECT_EQ(r, &s.GetLast());
    EXPECT_EQ(s.Add(Range(8, 9)), 3);
    EXPECT_EQ(s(3).b, 9);
    EXPECT_EQ(s.GetRefAt(3), &s.Elem(3));
    const Range probe(8.00000000005, 9);
    EXPECT_EQ(s.Find(&probe), 3);
    EXPECT_EQ(s.Find(nullptr), -1);
    s.Air(7);

    // Attach and Detach hand the storage over.
    Range* raw = s.Detach();
    EXPECT_EQ(s.GetCount(), 0);
    EXPECT_EQ(s.GetData(), nullptr);
    CAISimpArr<Range> t;
    t.Attach(raw, 4);
    EXPECT_EQ(t.GetCount(), 4);
    EXPECT_EQ(t[3].a, 8);
}

// Copy(other, d, s) writes other's elements from s on at d; slots between
// the old count and d become default elements, even over stale storage.
TEST(CAISimpArr, CopyFromSToDTable)
{
    const double U = Range().b; // a default element is [-U, U]
    CAISimpArr<Range> other;
    for (const auto& [a, b] : Limits{{0, 1}, {2, 3}, {5, 6}})
        other.Add(Range(a, b));
    struct Case {
        YM::INT_PTR d, s;
        Limits want;
    };
    // The final count is the larger of the old count and d plus the elements copied: {0, 3} copies
    // none and keeps 2, {6, 2} gives 6 + 1 = 7.
    const Case cases[] = {
        {0, 0, {{0, 1}, {2, 3}, {5, 6}}},
        {1, 2, {{10, 11}, {5, 6}}},
        {0, 3, {{10, 11}, {12, 13}}},
        {2, 0, {{10, 11}, {12, 13}, {0, 1}, {2, 3}, {5, 6}}},
        {3, 1, {{10, 11}, {12, 13}, {-U, U}, {2, 3}, {5, 6}}},
        {5, 3, {{10, 11}, {12, 13}, {-U, U}, {-U, U}, {-U, U}}},
        {6, 2, {{10, 11}, {12, 13}, {-U, U}, {-U, U}, {-U, U}, {-U, U}, {5, 6}}},
    };
    for (const Case& c : cases) {
        // Count 2 over a storage of 5 whose slots 2..4 still hold old values.
        CAISimpArr<Range> dest;
        for (const auto& [a, b] : Limits{{10, 11}, {12, 13}, {14, 15}, {16, 17}, {18, 19}})
            dest.Add(Range(a, b));
        // Lowering the count leaves the old values in place, so a gap not reset would show [14,
        // 15] where [-U, U] is wanted.
        dest.SetCount(2);
        dest.Copy(other, c.d, c.s);
        EXPECT_EQ(Of(dest), c.want) << "d " << c.d << " s " << c.s;
        EXPECT_LE(dest.GetCount(), dest.GetSize());
    }

    CAISimpArr<Range> self;
    self.Add(Range(0, 1));
    self.Add(Range(2, 3));
    self.Copy(self, 4, 0);
    EXPECT_EQ(Of(self), (Limits{{0, 1}, {2, 3}, {-U, U}, {-U, U}, {0, 1}, {2, 3}}));

    // Indexes that would read outside other, or a negative or overflowing d.
    const std::pair<YM::INT_PTR, YM::INT_PTR> bad[] = {{-1, 0}, {0, -1}, {0, 4}, {INTPTR_MAX, 0}};
    // With 3 elements in other, s = 3 copies nothing and is accepted in the table above, while s =
    // 4 is refused. INTPTR_MAX plus 3 elements would overflow the count.
    for (const auto& c : bad) {
        CAISimpArr<Range> dest;
        dest.Add(Range(10, 11));
        EXPECT_TRUE(ThrowsInvalidArg([&] { dest.Copy(other, c.first, c.second); })) << c.first << " " << c.second;
        EXPECT_EQ(Of(dest), (Limits{{10, 11}})) << c.first << " " << c.second;
    }
}

TEST(CAISimpArr, CopiesAndMerge)
{
    CAISimpArr<Range> p, q, out;
    p.Add(Range(0, 1));
    p.Add(Range(2, 3));
    p.Add(Range(5, 6));
    CAISimpArr<Range> sub;
    // Both indexes are inclusive, and the last argument reverses the order.
    sub.CopySubArr(p, 0, 2, true);
    EXPECT_EQ(Of(sub), (Limits{{5, 6}, {2, 3}, {0, 1}}));
    p.GetSubArray(sub, 1, 2);
    EXPECT_EQ(Of(sub), (Limits{{2, 3}, {5, 6}}));
    sub.Copy(p, 1, 1);
    EXPECT_EQ(Of(sub), (Limits{{2, 3}, {2, 3}, {5, 6}}));
    sub.Copy(p, 3, 0);
    EXPECT_EQ(sub.GetCount(), 6);
    EXPECT_LE(sub.GetCount(), sub.GetSize());

    q.Add(Range(0, 4));
    q.Add(Range(5.00000000005, 7));
    EXPECT_EQ(out.Merge(p, q), 4);
    // [0, 1] lies in [0, 4] with the same start: [0, 4] is dropped; [2, 3] is
    // not inside the next, which goes first; then p's rest follows.
    EXPECT_EQ(Of(out), (Limits{{0, 1}, {5.00000000005, 7}, {2, 3}, {5, 6}}));
    EXPECT_EQ(out.Merge(p, CAISimpArr<Range>()), 3);
    EXPECT_EQ(Of(out), Of(p));
    EXPECT_EQ(out.Merge(CAISimpArr<Range>(), CAISimpArr<Range>()), 0);

    // Ends count as well as starts: nested has starts 0, 2 but ends 10, 3, and fails. Equal
    // neighbours pass.
    EXPECT_TRUE(p.IsIncreasing());
    CAISimpArr<Range> nested;
    nested.Add(Range(0, 10));
    nested.Add(Range(2, 3));
    EXPECT_FALSE(nested.IsIncreasing());
    CAISimpArr<Range> same;
    same.Add(Range(0, 10));
    same.Add(Range(0, 10));
    EXPECT_TRUE(same.IsIncreasing());
}
