/*
 * Tests CArray: how its capacity grows, what its editing calls do to the elements, and how it
 * answers bad arguments. The element types are chosen to expose shortcuts. Item and Poly have
 * default values that zeroed memory would not give, strings own memory, and Sticky has an
 * assignment that may keep the old value. Elements copies an array into a std::vector so that
 * whole contents can be compared in one step. Capacity is checked through GetCapacity, apart from
 * the contents.
 */
#include "support/throws.h"

#include <ymbase/platform/array.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace YM;

using ymtest::ThrowsInvalidArg;

namespace {

// Default-constructs to a recognisable value, like an empty interval.
struct Item {
    double a = 1e307;
    double b = -1e307;
    Item() = default;
    Item(double x, double y) : a(x), b(y) {}
    // The virtual destructor gives Item a vtable pointer, so new elements must really be
    // constructed. Zeroed memory would not be a valid Item.
    virtual ~Item() = default;
    Item(const Item&) = default;
    Item& operator=(const Item&) = default;
    bool operator==(const Item& o) const { return a == o.a && b == o.b; }
};

// A value class with a vtable, declared movable as raw bytes.
struct Poly {
    // A default other than 0 tells a constructed element from zeroed memory.
    int v = -1;
    Poly() = default;
    explicit Poly(int x) : v(x) {}
    virtual ~Poly() = default;
    Poly(const Poly&) = default;
    Poly& operator=(const Poly&) = default;
    virtual int Twice() const { return 2 * v; }
};

} // namespace

// The specialisation must come before the first use of CArray<Poly>. The unnamed namespace is
// closed around it because a template of YM cannot be specialised from inside it.
template <>
struct YM::IsTriviallyRelocatable<Poly> : std::true_type {};

namespace {

// Copies the contents into a vector, which is empty for an empty array. The element type is taken
// from the non-const operator[], since a vector cannot hold const elements.
template <class A>
std::vector<typename std::remove_reference_t<decltype(std::declval<A&>()[0])>> Elements(const A& arr)
{
    return {arr.GetData(), arr.GetData() + arr.GetSize()};
}

} // namespace

TEST(ArrayGrowth, AutomaticStepIsAnEighthClampedTo4And1024)
{
    CArray<int> a;
    std::vector<INT_PTR> caps;
    INT_PTR last = -1;
    for (int i = 0; i < 50; ++i) {
        a.Add(i);
        // Records a capacity when it differs from the last one seen, so the list holds one entry
        // per reallocation.
        if (a.GetCapacity() != last)
            caps.push_back(last = a.GetCapacity());
    }
    // 4 while size/8 < 4 (up to size 32), then size/8.
    const std::vector<INT_PTR> expected = {4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 45, 50};
    // The last entries show the change of rule: 40 / 8 = 5 leads to 45, and 45 / 8 is again 5 in
    // integer division, which leads to 50.
    EXPECT_EQ(caps, expected);

    CArray<int> big;
    big.SetSize(10000);
    EXPECT_EQ(big.GetCapacity(), 10000); // the request is larger than capacity + step
    // An eighth of 10000 would be 1250, which is above the limit.
    big.Add(1);
    EXPECT_EQ(big.GetCapacity(), 10000 + 1024); // step clamped to 1024
}

TEST(ArrayGrowth, ExplicitStepAndKeptStep)
{
    CArray<int> a;
    a.SetSize(100, 7);
    EXPECT_EQ(a.GetGrowBy(), 7);
    a.SetSize(101); // -1 keeps the step
    // Going from 100 to 101 adds one step of 7, hence 107. The next request, 200, is beyond 107 +
    // 7 = 114, so the capacity becomes exactly 200.
    EXPECT_EQ(a.GetCapacity(), 107);
    a.SetSize(200);
    EXPECT_EQ(a.GetCapacity(), 200);
    a.SetSize(10, 0); // back to automatic; shrinking keeps capacity
    EXPECT_EQ(a.GetCapacity(), 200);
    a.FreeExtra();
    EXPECT_EQ(a.GetCapacity(), 10);
    // RemoveAll also releases the storage, whereas SetSize with a smaller size keeps it.
    a.RemoveAll();
    EXPECT_EQ(a.GetCapacity(), 0);
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(ArrayGrowth, GrownElementsAreDefaultConstructed)
{
    CArray<int> ints;
    ints.Add(5);
    // The first Add already made room for 4, so this grows inside existing storage. The three new
    // slots must still be set to 0.
    ints.SetSize(4);
    EXPECT_EQ(Elements(ints), (std::vector<int>{5, 0, 0, 0}));

    CArray<Item> items;
    // Writing at index 2 of an empty array makes its size 3, and the two skipped slots get default
    // values.
    items.SetAtGrow(2, Item(1, 2));
    ASSERT_EQ(items.GetSize(), 3);
    EXPECT_EQ(items[0], Item());
    EXPECT_EQ(items[1], Item());
    EXPECT_EQ(items[2], Item(1, 2));
}

TEST(ArrayAccess, BadIndexThrowsAndChangesNothing)
{
    CArray<std::string> a;
    a.Add("x");
    a.Add("y");
    const auto before = Elements(a);
    const INT_PTR cap = a.GetCapacity();
    const std::string v = "z";
    // Both index and count are checked. InsertAt(3) is one past the permitted end, because
    // inserting at the size itself, 2, appends. RemoveAt(1, 2) starts at a valid index but runs
    // past the last element.
    const std::vector<std::function<void()>> misuse = {
        [&] { a.GetAt(2); },
        [&] { a.GetAt(-1); },
        [&] { a.ElementAt(2); },
        [&] { (void)a[2]; },
        [&] { (void)a[-1]; },
        [&] { a.SetAt(2, v); },
        [&] { a.SetAtGrow(-1, v); },
        [&] { a.InsertAt(3, v); },
        [&] { a.InsertAt(-1, v); },
        [&] { a.InsertAt(0, v, -1); },
        [&] { a.InsertAt(0, static_cast<const CArray<std::string>*>(nullptr)); },
        [&] { a.RemoveAt(2); },
        [&] { a.RemoveAt(-1); },
        [&] { a.RemoveAt(1, 2); },
        [&] { a.RemoveAt(0, -1); },
        [&] { a.SetSize(-1); },
    };
    // The state is compared after each call, so a call that throws after changing something is
    // caught and named by its number.
    for (std::size_t k = 0; k < misuse.size(); ++k) {
        EXPECT_TRUE(ThrowsInvalidArg(misuse[k])) << "case " << k;
        EXPECT_EQ(Elements(a), before) << "case " << k;
        EXPECT_EQ(a.GetCapacity(), cap) << "case " << k;
    }
    const CArray<std::string>& c = a;
    // Indexing a const array goes through a const operator[], which needs the same range check.
    EXPECT_TRUE(ThrowsInvalidArg([&] { (void)c[5]; }));
    CArray<int> empty;
    EXPECT_TRUE(ThrowsInvalidArg([&] { empty.GetAt(0); }));
    EXPECT_EQ(empty.GetUpperBound(), -1);
}

TEST(ArrayEdit, InsertRemoveAppendCopy)
{
    CArray<std::string> a;
    for (const char* s : {"a", "b", "c"})
        a.Add(s);
    a.InsertAt(1, std::string("x"), 2);
    EXPECT_EQ(Elements(a), (std::vector<std::string>{"a", "x", "x", "b", "c"}));
    a.InsertAt(5, std::string("end")); // at size: appends
    a.RemoveAt(1, 2);
    EXPECT_EQ(Elements(a), (std::vector<std::string>{"a", "b", "c", "end"}));

    CArray<std::string> b;
    b.Add("p");
    b.Add("q");
    a.InsertAt(2, &b);
    EXPECT_EQ(Elements(a), (std::vector<std::string>{"a", "b", "p", "q", "c", "end"}));
    // The source is the array being shifted and enlarged. Its six elements must come out intact
    // twice, so index 6 again holds "a".
    a.InsertAt(0, &a); // the whole array into itself
    EXPECT_EQ(a.GetSize(), 12);
    EXPECT_EQ(a[0], "a");
    EXPECT_EQ(a[6], "a");

    EXPECT_EQ(b.Append(b), 2); // self-append doubles
    EXPECT_EQ(Elements(b), (std::vector<std::string>{"p", "q", "p", "q"}));

    CArray<std::string> c;
    c.Add("old");
    c.Copy(b);
    EXPECT_EQ(Elements(c), Elements(b));
    // Copying an array onto itself must not clear it before reading from it.
    c.Copy(c);
    EXPECT_EQ(c.GetSize(), 4);
    CArray<std::string> d(c);
    EXPECT_EQ(Elements(d), Elements(c));
    EXPECT_EQ(d.GetCount(), 4);
    EXPECT_EQ(d.GetUpperBound(), 3);
}

TEST(ArrayEdit, AddOfOwnElementSurvivesGrowth)
{
    CArray<std::string> s;
    s.Add(std::string(40, 'q'));
    // Fills the array up to its capacity, so that the next Add is forced to reallocate.
    while (s.GetSize() < s.GetCapacity())
        s.Add("f");
    s.Add(s[0]); // storage moves while the argument lives in it
    EXPECT_EQ(s[s.GetUpperBound()], std::string(40, 'q'));

    CArray<int> i;
    i.Add(7);
    while (i.GetSize() < i.GetCapacity())
        i.Add(0);
    i.Add(i[0]);
    // The array grows from 5 to 101 elements while the argument refers to its first one. The
    // insert below then takes its value from index 100 and moves that element to index 103.
    i.SetAtGrow(100, i[0]);
    i.InsertAt(0, i[100], 3);
    EXPECT_EQ(i[0], 7);
    EXPECT_EQ(i[103], 7);
}

TEST(ArrayEdit, ElementAtGivesWritableReferenceAndRangeFor)
{
    CArray<int> a;
    a.SetSize(3);
    a.ElementAt(1) = 4;
    a[2] = 9;
    a.SetAt(0, 1);
    int sum = 0;
    for (int v : a)
        sum += v;
    // The three ways of writing gave 1, 4 and 9, which add up to 14.
    EXPECT_EQ(sum, 14);
    EXPECT_EQ(a.GetAt(1), 4);
}

TEST(ArrayObject, RuntimeClass)
{
    CArray<int> a;
    EXPECT_TRUE(a.IsKindOf(YM_RUNTIME_CLASS(CObject)));
    // The class name carries no element type.
    EXPECT_STREQ(a.GetRuntimeClass()->m_lpszClassName, "CArray");
}

TEST(ArrayGrowth, RelocatableElementsKeepValueAndVtable)
{
    CArray<Poly> a;
    for (int i = 0; i < 3000; ++i)
        a.Add(Poly(i));
    // Two elements go in at the front and one comes out again, so an old element i now sits at
    // index i + 1. That is why index 3000 holds 2999 and index 2500 holds 2499.
    a.InsertAt(0, Poly(-7), 2);
    a.RemoveAt(1);
    a.SetSize(3100);
    ASSERT_EQ(a.GetSize(), 3100);
    EXPECT_EQ(a[0].Twice(), -14);
    EXPECT_EQ(a[1].Twice(), 0);
    EXPECT_EQ(a[3000].Twice(), 2 * 2999);
    EXPECT_EQ(a[3099].v, -1); // grown elements default-constructed
    a.FreeExtra();
    EXPECT_EQ(a.GetCapacity(), 3100);
    EXPECT_EQ(a[2500].Twice(), 2 * 2499);
}

namespace {
// An element whose assignment keeps its own value when the new one is close,
// as tolerant value types do.
struct Sticky {
    double v = 0;
    Sticky() = default;
    explicit Sticky(double x) : v(x) {}
    // Copy construction takes the value exactly, so an array that moves elements by constructing
    // them in their new place loses nothing.
    Sticky(const Sticky& o) noexcept : v(o.v) {}
    Sticky& operator=(const Sticky& o)
    {
        // Keeps the old value when the two are less than 1 apart. The negated form means that a
        // NaN on either side fails the comparison and is therefore assigned.
        if (!(o.v - v < 1 && v - o.v < 1))
            v = o.v;
        return *this;
    }
};
} // namespace

TEST(ArrayEdit, RemoveAtMovesElementsExactlyWhateverTheirAssignment)
{
    CArray<Sticky> a;
    // 0.5 lies within 1 of 0.0, so assigning it over the removed first element would have no
    // effect. 10.0 is far enough away to be assigned normally.
    for (double x : {0.0, 0.5, 10.0})
        a.Add(Sticky(x));
    a.RemoveAt(0);
    ASSERT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a[0].v, 0.5); // a shift by assignment would have kept 0.0
    EXPECT_EQ(a[1].v, 10.0);
}
