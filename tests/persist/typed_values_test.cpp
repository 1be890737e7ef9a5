// Typed values: text forms, list parsing, the two-way operations and what
// loading leaves unchanged.
#include "engine_fixture.h"

#include <ymbase/persist/pcex_base.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>

using namespace YM;
using ymtest::Loading;
using ymtest::Storing;

namespace {

// The text of the value element that f stores under the root.
template <class F>
std::string Stored(F&& f)
{
    Storing s;
    // Indentation is switched off before f writes, so the expected strings need no line breaks or
    // tabs.
    s.x.m_bIndent = false;
    f(s.x);
    std::string xml = s.Finish();
    return xml;
}

TEST(TypedValuesText, WriterForms)
{
    // Pairs the expected document with the calls that produce it. The calls are kept as a function
    // so that Stored can run them on a fresh writer for each row.
    struct Case {
        const char* expect;
        std::function<void(PCExBase&)> store;
    };
    // Some rows show a loss or a change of form. PushHex keeps the low 32 bits, so 0x12FFFFFFFF
    // becomes 0xffffffff, and PersistDWORD writes 0xFFFFFFFF as the signed number -1. A null
    // pointer or a count of 0 writes no element at all. PersistString also leaves out an empty
    // string, while PersistStringCore writes an empty element for it.
    const Case cases[] = {
        {"<R><v>-7</v></R>", [](PCExBase& x) { x.PushInt("v", -7); }},
        {"<R><v>-32768</v></R>", [](PCExBase& x) { x.PushShort("v", -32768); }},
        {"<R><v>65535</v></R>", [](PCExBase& x) { x.PushUShort("v", 65535); }},
        {"<R><v>18446744073709551615</v></R>", [](PCExBase& x) { uint64_t u = ~0ull; x.PushUInt64("v", u); }},
        {"<R><v>0x000000ff</v></R>", [](PCExBase& x) { x.PushHex("v", 255); }},
        {"<R><v>0xffffffff</v></R>", [](PCExBase& x) { x.PushHex("v", 0x12FFFFFFFFull); }},
        {"<R><v>1</v><w>0</w></R>", [](PCExBase& x) { x.PushBool("v", true); x.PushBool("w", false); }},
        {"<R><v>1.5 -2</v></R>", [](PCExBase& x) { double d[] = {1.5, -2}; x.PushData("v", d, 2); }},
        {"<R><v>0.333333</v></R>", [](PCExBase& x) { x.UseHighPrecision(false); double d = 1.0 / 3; x.PushData("v", &d, 1); }},
        {"<R><v>0.3333333333333333148296162562473909929395</v></R>", [](PCExBase& x) { double d = 1.0 / 3; x.PushData("v", &d, 1); }},
        {"<R><v>1e+30</v></R>", [](PCExBase& x) { x.UseHighPrecision(false); double d = 1e30; x.PushData("v", &d, 1); }},
        {"<R><v>0.1 0.25</v></R>", [](PCExBase& x) { float f[] = {0.1f, 0.25f}; x.PushDataFloat("v", f, 2); }},
        {"<R><v>1 -2 3</v></R>", [](PCExBase& x) { int i[] = {1, -2, 3}; x.PushDataInt("v", i, 3); }},
        {"<R><v>0 128 255</v></R>", [](PCExBase& x) { unsigned char b[] = {0, 128, 255}; x.PushDataByte("v", b, 3); }},
        {"<R/>", [](PCExBase& x) { x.PushData("v", nullptr, 3); double d = 1; x.PushData("w", &d, 0); }},
        {"<R><v>-1</v></R>", [](PCExBase& x) { uint64_t d = 0xFFFFFFFFull; x.PersistDWORD("v", d); }},
        {"<R><v>-1</v></R>", [](PCExBase& x) { ETri t = eUnknown; x.PersistTer("v", t); }},
        {"<R><Co>0.5 0.25 1</Co></R>", [](PCExBase& x) { float c[] = {0.5f, 0.25f, 1, 9}; x.PersistColor(c); }},
        {"<R><Co>0.5 0.25 1 9</Co></R>", [](PCExBase& x) { float c[] = {0.5f, 0.25f, 1, 9}; x.PersistColor4(c); }},
        {"<R/>", [](PCExBase& x) { std::string e; x.PersistString("s", e); }},
        {"<R><s/></R>", [](PCExBase& x) { std::string e; x.PersistStringCore("s", e); }},
        {"<R><s>a &amp; b</s></R>", [](PCExBase& x) { std::string t = "a & b"; x.PersistString("s", t); }},
        {"<R/>", [](PCExBase& x) { CArray<double> a; x.PersistArrayDouble("a", a); CArray<int> i; x.PersistArrayInt("i", i); }},
        {"<R><a>2 4</a></R>", [](PCExBase& x) { CArray<int> a; a.Add(2); a.Add(4); x.PersistArrayInt("a", a); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Stored(c.store), c.expect);
}

TEST(TypedValuesText, FormatAndCount)
{
    PCExBase x;
    double d[] = {1.5, -2};
    EXPECT_EQ(x.FormatData(d, 2), "1.5 -2");
    EXPECT_EQ(x.FormatData(nullptr, 2), "");
    EXPECT_EQ(x.FormatData(d, 0), "");
    // The return value is the previous setting. High precision is on at first, so this call gives
    // true and the next one, which turns it on again, gives false.
    EXPECT_TRUE(x.UseHighPrecision(false));
    EXPECT_FALSE(x.UseHighPrecision(true));
    // Blanks at both ends are ignored and then single spaces are counted, so "3  4" gives 3
    // although it holds two numbers. The count can therefore be larger than the number of values a
    // read fills in. A tab inside the text does not separate, so "1\t2" counts as 1.
    struct {
        const char* text;
        unsigned long count;
    } counts[] = {{"", 0}, {"  ", 0}, {"3 4", 2}, {" 3 4 ", 2}, {"3  4", 3}, {"5", 1}, {"\t1\n", 1}, {"1\t2", 1}};
    for (auto& c : counts)
        EXPECT_EQ(PCExBase::GetElementCount(c.text), c.count) << '"' << c.text << '"';
}

TEST(TypedValuesRead, ListParser)
{
    // filled is how many leading slots get a value, and element is whether ReadData returns an
    // element. The two are separate: "1 x 3" fills one slot and still returns no element.
    struct {
        const char* text;
        unsigned long filled;
        bool element;
    } cases[] = {
        {"1 2", 2, true},        // fewer values than asked
        {"1 x 3", 1, false},     // a value that does not parse ends the list and the result
        {"1  2", 2, true},       // two spaces: the format skips the second
        {"1 2 3 4", 3, true},    // at most n
        {"x", 0, false},
        {"", 0, false},
        {"1\t2", 1, true},       // a tab does not separate values
        {"1e+030 2", 2, true},
    };
    for (auto& c : cases) {
        Loading l(std::string("<R><v>") + c.text + "</v></R>");
        // The value -9 occurs in none of the texts, so a slot that still holds it was not written.
        double v[3] = {-9, -9, -9};
        XmlElement e = l.x.ReadData("v", v, 3, true);
        EXPECT_EQ(bool(e), c.element) << c.text;
        for (unsigned long i = c.filled; i < 3; ++i) {
            EXPECT_EQ(v[i], -9) << c.text << " slot " << i;
        }
        if (c.filled >= 1) {
            // The rows that fill a slot begin with 1, apart from the one with the three-digit
            // exponent, which must read as 1e30.
            EXPECT_EQ(v[0], std::strcmp(c.text, "1e+030 2") == 0 ? 1e30 : 1) << c.text;
        }
    }
    Loading l("<R><v>1 2</v></R>");
    // A null destination yields no element, whether the named element exists, as v does, or not,
    // as w.
    EXPECT_FALSE(l.x.ReadData("v", nullptr, 3, true));
    EXPECT_FALSE(l.x.ReadData("w", nullptr, 3, true));
    double v[2] = {0, 0};
    // This overload takes the value element itself instead of a name to look up, and returns the
    // number of values read.
    EXPECT_EQ(PCExBase::ReadData(l.doc->GetDocumentElement().SelectFirstChildElement("v"), v, 2), 2u);
    EXPECT_EQ(v[1], 2);
}

TEST(TypedValuesRead, SingleValuesAndUnchangedOnFailure)
{
    Loading l("<R><i>42x</i><neg>-5</neg><big>4294967295</big><x>x</x><b>7</b><z>0</z><u>-1</u>"
              "<e></e><t1>1</t1><t5>5</t5><tm>-1</tm><f>2.5</f><h>300</h></R>");
    int i = 0;
    // Parsing stops at the first character that does not belong to the number, so "42x" reads as
    // 42.
    EXPECT_TRUE(l.x.PersistInt("i", i));
    EXPECT_EQ(i, 42);
    EXPECT_TRUE(l.x.PersistInt("big", i));
    EXPECT_EQ(i, -1); // "%d" keeps the low 32 bits
    // Text without a number, an empty element and a missing one all return false and must leave
    // this 3 in place.
    i = 3;
    EXPECT_FALSE(l.x.PersistInt("x", i));
    EXPECT_FALSE(l.x.PersistInt("e", i));
    EXPECT_FALSE(l.x.PersistInt("missing", i));
    EXPECT_EQ(i, 3);

    bool b = false;
    // A number other than 0 means true, so 7 is accepted. Text that is no number fails and keeps
    // the old value, which is why b is still true after reading x.
    EXPECT_TRUE(l.x.PersistBool("b", b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(l.x.PersistBool("x", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(l.x.PersistBool("z", b));
    EXPECT_FALSE(b);

    short s = 1;
    EXPECT_TRUE(l.x.PersistShort("neg", s));
    EXPECT_EQ(s, -5);
    unsigned short us = 0;
    // A negative number wraps in an unsigned target: -1 becomes 65535 in 16 bits and the largest
    // value in 64 bits.
    EXPECT_TRUE(l.x.PersistUShort("u", us));
    EXPECT_EQ(us, 65535);
    uint64_t u64 = 0;
    EXPECT_TRUE(l.x.PersistUInt64("u", u64));
    EXPECT_EQ(u64, ~0ull);

    XmlElement root = l.doc->GetDocumentElement();
    unsigned char byte = 0;
    // The value does not fit in a byte and is cut to its low 8 bits: 300 - 256 = 44.
    EXPECT_TRUE(PCExBase::ReadBYTE(root, "h", byte));
    EXPECT_EQ(byte, 300 & 0xFF);
    uint32_t dw = 0;
    // The text -5 is stored as its 32-bit two's complement pattern, 0xFFFFFFFB.
    EXPECT_TRUE(PCExBase::ReadDWORD(root, "neg", dw));
    EXPECT_EQ(dw, 0xFFFFFFFBu);
    // An empty node is a legal argument and reads as not found.
    EXPECT_FALSE(PCExBase::ReadInt(XmlNode(), "i", i));

    // PersistDWORD: zero-extended, 0 when nothing was read.
    uint64_t d = 5;
    // The -1 becomes 0xFFFFFFFF in 32 bits and is then widened with zeros, so the result is
    // 4294967295 and not a 64-bit value with all bits set.
    EXPECT_TRUE(l.x.PersistDWORD("tm", d));
    EXPECT_EQ(d, 0xFFFFFFFFull);
    d = 5;
    EXPECT_FALSE(l.x.PersistDWORD("missing", d));
    EXPECT_EQ(d, 0u);
    // A default-constructed PCExBase leaves d untouched, whereas the loading one above sets it to
    // 0 for a missing element.
    PCExBase none;
    d = 5;
    none.PersistDWORD("tm", d);
    EXPECT_EQ(d, 5u);

    // PersistTer maps through IntToTer; a missing element maps the old value.
    ETri t = eUnknown;
    l.x.PersistTer("t1", t);
    EXPECT_EQ(t, eTrue);
    // A number other than 1 and -1, here 5, becomes eFalse and raises no error.
    l.x.PersistTer("t5", t);
    EXPECT_EQ(t, eFalse);
    l.x.PersistTer("tm", t);
    EXPECT_EQ(t, eUnknown);
    // The old value passes through the integer form and back even when nothing is read, so all
    // three states have to survive that trip.
    for (ETri old : {eUnknown, eFalse, eTrue}) {
        t = old;
        l.x.PersistTer("missing", t);
        EXPECT_EQ(t, old);
    }
    float f = 0;
    EXPECT_TRUE(l.x.PersistFloat("f", f));
    EXPECT_EQ(f, 2.5f);
    double dbl = 4;
    EXPECT_FALSE(l.x.PersistDouble("x", dbl));
    EXPECT_EQ(dbl, 4);
}

TEST(TypedValuesRead, ArraysAutoArraysColoursStrings)
{
    Loading l("<R><a>1e+030 2</a><e></e><i>4 5 6</i><Co>0.5 0.25 1 9</Co><s>text</s><blank>  </blank></R>");
    CArray<double> ad;
    // The array starts with an element so that the reads below show whether old contents are
    // replaced or kept.
    ad.Add(9);
    EXPECT_TRUE(l.x.PersistArrayDouble("a", ad));
    ASSERT_EQ(ad.GetSize(), 2);
    EXPECT_EQ(ad[0], 1e30);
    EXPECT_EQ(ad[1], 2);
    // The two array types differ for a missing element: the double array is emptied, while the int
    // array below keeps its old 7.
    l.x.PersistArrayDouble("missing", ad);
    EXPECT_EQ(ad.GetSize(), 0);

    CArray<int> ai;
    ai.Add(7);
    l.x.PersistArrayInt("missing", ai);
    l.x.PersistArrayInt("e", ai);
    ASSERT_EQ(ai.GetSize(), 1);
    EXPECT_TRUE(l.x.PersistArrayInt("i", ai));
    ASSERT_EQ(ai.GetSize(), 3);
    EXPECT_EQ(ai[2], 6);

    // PersistDataIntAuto allocates the array itself, sets n to the number of values and leaves the
    // caller to release it with delete[].
    int* values = nullptr;
    unsigned long n = 99;
    EXPECT_TRUE(l.x.PersistDataIntAuto("i", values, n));
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(values[0], 4);
    EXPECT_EQ(values[2], 6);
    delete[] values;
    // The pointer still refers to the released array. It is cleared so that the check below can
    // show that an empty element allocates nothing.
    values = nullptr;
    EXPECT_FALSE(l.x.PersistDataIntAuto("e", values, n));
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(values, nullptr);
    n = 4;
    // An element holding just spaces counts as having no values, so the read fails and n goes from
    // 4 to 0.
    EXPECT_FALSE(l.x.PersistDataIntAuto("blank", values, n));
    EXPECT_EQ(n, 0u);

    // PersistColor fills three components and must not touch the fourth, which keeps its -1.
    // PersistColor4 reads the same element and fills all four.
    float c[4] = {-1, -1, -1, -1};
    EXPECT_TRUE(l.x.PersistColor(c));
    EXPECT_EQ(c[0], 0.5f);
    EXPECT_EQ(c[2], 1.0f);
    EXPECT_EQ(c[3], -1.0f);
    EXPECT_TRUE(l.x.PersistColor4(c));
    EXPECT_EQ(c[3], 9.0f);
    EXPECT_FALSE(l.x.PersistColor(nullptr));

    std::string s = "old";
    EXPECT_TRUE(l.x.PersistString("s", s));
    EXPECT_EQ(s, "text");
    // A missing string is cleared, unlike the int, bool and double above, which keep their old
    // value when the read fails.
    EXPECT_FALSE(l.x.PersistString("missing", s));
    EXPECT_EQ(s, "");
    s = "old";
    EXPECT_FALSE(l.x.PersistStringCore("missing", s));
    EXPECT_EQ(s, "");
    EXPECT_TRUE(l.x.PersistStringCore("s", s));
    EXPECT_EQ(s, "text");

    // The third byte is a guard. With a count of 2 the read stops after 4 and 5, although the
    // element holds three numbers.
    unsigned char bytes[3] = {1, 1, 1};
    EXPECT_TRUE(l.x.PersistDataByte("i", bytes, 2));
    EXPECT_EQ(bytes[1], 5);
    EXPECT_EQ(bytes[2], 1);
}

TEST(TypedValuesRead, ChildIndexSelectsAmongSameNamedValues)
{
    Loading l("<R><Rg>1 2</Rg><Rg>3 4</Rg><Rg>5 6</Rg></R>");
    double p[2] = {0, 0};
    // The index counts from 0 among children of the same name, so 2 picks the third Rg. The read
    // uses it up and sets it back to 0, which is why the same call then returns the first one.
    l.x.m_nChildIndex = 2;
    EXPECT_TRUE(l.x.PersistData("Rg", p, 2));
    EXPECT_EQ(p[0], 5);
    EXPECT_EQ(l.x.m_nChildIndex, 0);
    EXPECT_TRUE(l.x.PersistData("Rg", p, 2));
    EXPECT_EQ(p[0], 1);
    // The current element itself without find.
    ASSERT_TRUE(l.x.PersistElement("Rg", true));
    double q = 0;
    // With the last argument false the name plays no part: the value comes from the element made
    // current by PersistElement. The PopElement below ends that step into the element.
    EXPECT_TRUE(l.x.ReadData("ignored", &q, 1, false));
    EXPECT_EQ(q, 1);
    l.x.PopElement(false);
}

TEST(TypedValuesRoundTrip, EveryDoubleComesBackExactly)
{
    // The seed is fixed, so a failing value turns up again at the same index in the next run.
    std::mt19937_64 rng(3);
    std::vector<double> values;
    for (int i = 0; i < 2000; ++i) {
        uint64_t bits = rng();
        double d;
        // Random bits used directly as a double cover the whole range of exponents, which random
        // numbers from an interval would not. Infinities and NaNs also arise this way and are
        // skipped.
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d))
            values.push_back(d);
    }
    // Adds edge cases that random bits will hardly hit: both zeros, the smallest subnormal, the
    // largest finite double, and 0.1, which has no exact binary form.
    values.insert(values.end(), {0.0, -0.0, 5e-324, 1.7976931348623157e308, 0.1});
    Storing s;
    // The names d0, d1 and so on are unique, so a value can be looked up by its index.
    for (size_t i = 0; i < values.size(); ++i)
        s.x.PersistDouble(("d" + std::to_string(i)).c_str(), values[i]);
    std::string text = s.Finish();
    Loading l(text);
    for (size_t i = 0; i < values.size(); ++i) {
        double back = 0;
        ASSERT_TRUE(l.x.PersistDouble(("d" + std::to_string(i)).c_str(), back));
        // Comparing the bytes tells -0.0 from 0.0, which == would treat as equal.
        ASSERT_EQ(std::memcmp(&back, &values[i], sizeof back), 0) << i;
    }
}

} // namespace
