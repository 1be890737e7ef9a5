// Persisted forms of the interval types: "Rg", the 16-byte RangeR1, the
// 17-byte RangeS1, the two counts of CAISimpArr<Range> and the 32-byte records
// of SetR1, each against a golden file in both directions.
#include "persist/forms_fixture.h"

#include <ymbase/circle/range_s1.h>
#include <ymbase/interval/range_multi.h>
#include <ymbase/interval/set_r1.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace YM;
using namespace ymtest;

namespace {

bool SameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// ---- RangeR1: "Rg"

TEST(RangeR1Xml, GoldenBothWays)
{
    RangeR1 r(-2.5, 0.1);
    r.external = true; // not part of the form
    EXPECT_EQ(StoredXml([&](PCExBase& x) { r.PersistXML(x); }), GoldenText("range_r1.xml"));

    Loading l(GoldenText("range_r1.xml"));
    RangeR1 back(7, 8);
    back.external = true;
    back.PersistXML(l.x);
    EXPECT_TRUE(SameBits(back.a, -2.5));
    EXPECT_TRUE(SameBits(back.b, 0.1));
    EXPECT_TRUE(back.external);
}

TEST(RangeR1Xml, StoresTwoDoublesInOneElement)
{
    RangeR1 r(1.5, 4);
    EXPECT_EQ(StoredXml([&](PCExBase& x) { r.PersistXML(x); }), "<R>\n\t<Rg>1.5 4</Rg>\n</R>");
    // The engine's short format applies too.
    EXPECT_EQ(StoredXml([&](PCExBase& x) {
                  x.UseHighPrecision(false);
                  RangeR1(0.1, 1e307).PersistXML(x);
              }),
              "<R>\n\t<Rg>0.1 1e+307</Rg>\n</R>");
}

TEST(RangeR1Xml, LoadingKeepsWhatIsMissing)
{
    struct Case {
        const char* doc;
        double a, b;
    } cases[] = {
        {"<R><Rg>7</Rg></R>", 7, 2},         // one value: b kept
        {"<R><Rg>7 y</Rg></R>", 7, 2},       // the second does not parse
        {"<R><Rg>x 3</Rg></R>", 1, 2},       // the first does not parse: the list ends
        {"<R><Rg/></R>", 1, 2},              // empty
        {"<R><Q>5 6</Q></R>", 1, 2},         // no "Rg"
        {"<R><Rg>-1e307 1e307</Rg></R>", -1e307, 1e307},
        {"<R><Q><Rg>5 6</Rg></Q><Rg>3 4</Rg></R>", 3, 4}, // a child of the current element only
    };
    for (const Case& c : cases) {
        Loading l(c.doc);
        RangeR1 r(1, 2);
        r.PersistXML(l.x);
        EXPECT_EQ(r.a, c.a) << c.doc;
        EXPECT_EQ(r.b, c.b) << c.doc;
        EXPECT_FALSE(r.external);
        EXPECT_EQ(l.x.GetStackPosn(), 1) << c.doc;
    }
}

TEST(RangeR1Xml, ChildIndexAndUnsetModeLoad)
{
    Loading l("<R><Rg>1 2</Rg><Rg>3 4</Rg></R>");
    RangeR1 r;
    l.x.m_nChildIndex = 1;
    r.PersistXML(l.x);
    EXPECT_EQ(r.a, 3);
    EXPECT_EQ(r.b, 4);
    EXPECT_EQ(l.x.m_nChildIndex, 0);
    // Every mode but 1 loads.
    l.pc.m_nMode = -1;
    r.PersistXML(l.x);
    EXPECT_EQ(r.a, 1);
    EXPECT_EQ(r.b, 2);
}

// ---- RangeR1 and RangeS1: 16 and 17 bytes

TEST(RangeR1Archive, GoldenBothWays)
{
    RangeR1 r(1.5, -1);
    r.external = true;
    EXPECT_EQ(Stored([&](CArchive& ar) { r.Serialize(ar); }), Golden("range_r1.bin"));
    RangeR1 back(9, 9);
    Loaded(Golden("range_r1.bin"), [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.a, 1.5);
    EXPECT_EQ(back.b, -1);
    EXPECT_FALSE(back.external);
    RangeR1 flagged(9, 9);
    flagged.external = true; // not part of the form: kept
    Loaded(Golden("range_r1.bin"), [&](CArchive& ar) { flagged.Serialize(ar); });
    EXPECT_EQ(flagged.a, 1.5);
    EXPECT_TRUE(flagged.external);
}

TEST(RangeR1Archive, TruncatedLeavesTheRange)
{
    Bytes b = Golden("range_r1.bin");
    b.pop_back();
    RangeR1 r(5, 6);
    Loaded(b, [&](CArchive& ar) { EXPECT_EQ(ArchiveFailure([&] { r.Serialize(ar); }), CArchiveException::endOfFile); });
    EXPECT_EQ(r.a, 5);
    EXPECT_EQ(r.b, 6);
}

TEST(RangeS1Archive, GoldenBothWays)
{
    RangeS1 arc(0.5, 2.0);
    ASSERT_EQ(arc.state, RangeS1::eRegular);
    EXPECT_EQ(Stored([&](CArchive& ar) { arc.Serialize(ar); }), Golden("range_s1.bin"));
    RangeS1 back;
    Loaded(Golden("range_s1.bin"), [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.a, 0.5);
    EXPECT_EQ(back.b, 2.0);
    EXPECT_EQ(back.state, RangeS1::eRegular);
}

TEST(RangeS1Archive, StateByteMapping)
{
    const struct {
        unsigned char byte;
        RangeS1::EState state;
    } cases[] = {{0, RangeS1::eFull}, {1, RangeS1::eEmpty}, {2, RangeS1::eRegular}, {5, RangeS1::eRegular},
                 {255, RangeS1::eRegular}};
    for (const auto& c : cases) {
        Bytes b = Golden("range_s1.bin");
        b.back() = c.byte;
        RangeS1 arc;
        arc.state = c.byte == 0 ? RangeS1::eEmpty : RangeS1::eFull;
        Loaded(b, [&](CArchive& ar) { arc.Serialize(ar); });
        EXPECT_EQ(arc.state, c.state) << int(c.byte);
    }
    RangeS1 empty(0.5, 2.0);
    empty.state = RangeS1::eEmpty;
    EXPECT_EQ(Stored([&](CArchive& ar) { empty.Serialize(ar); }).back(), 1);
}

TEST(RangeS1Archive, TruncatedLeavesTheArc)
{
    const Bytes full = Golden("range_s1.bin");
    for (std::size_t n : {0u, 8u, 16u}) {
        RangeS1 arc(1.0, 1.5);
        arc.state = RangeS1::eEmpty;
        Loaded(Bytes(full.begin(), full.begin() + n),
               [&](CArchive& ar) { EXPECT_EQ(ArchiveFailure([&] { arc.Serialize(ar); }), CArchiveException::endOfFile); });
        EXPECT_EQ(arc.a, 1.0) << n;
        EXPECT_EQ(arc.b, 1.5) << n;
        EXPECT_EQ(arc.state, RangeS1::eEmpty) << n;
    }
}

// ---- CAISimpArr<Range>: two counts

TEST(RangeMultiArchive, GoldenBothWays)
{
    CAISimpArr<Range> arr;
    arr.SetSize(6, 2);
    arr[0] = Range(1, 2);
    arr[1] = Range(3, 4);
    EXPECT_EQ(Stored([&](CArchive& ar) { arr.Serialize(ar); }), Golden("range_multi.bin"));
    RangeMulti other;
    other.SetAtGrow(0, 5, 6);
    EXPECT_EQ(Stored([&](CArchive& ar) { other.Serialize(ar); }).size(), 8u); // whatever the contents

    // Loading into storage smaller than the stored capacity: default ranges.
    RangeMulti back;
    back.SetAtGrow(0, 7, 8);
    Loaded(Golden("range_multi.bin"), [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_TRUE(back[0].IsFull());
    EXPECT_TRUE(back[1].IsFull());
    // Storage large enough keeps its elements.
    CAISimpArr<Range> roomy;
    roomy.SetSize(8, 3);
    roomy[1] = Range(3, 4);
    Loaded(Golden("range_multi.bin"), [&](CArchive& ar) { roomy.Serialize(ar); });
    EXPECT_EQ(roomy.GetCount(), 2);
    EXPECT_EQ(roomy.GetSize(), 8);
    EXPECT_EQ(roomy[1].a, 3);
    EXPECT_EQ(roomy[1].b, 4);
}

TEST(RangeMultiArchive, BadCountsAreRefusedAndChangeNothing)
{
    auto counts = [](int32_t c, int32_t n) {
        return Stored([&](CArchive& ar) { ar << c << n; });
    };
    const struct {
        Bytes bytes;
        int cause;
    } cases[] = {
        {counts(-1, 0), CArchiveException::badSchema},
        {counts(4, -1), CArchiveException::badSchema},
        {counts(2, 3), CArchiveException::badSchema},           // count above the capacity
        {counts(INT32_MAX, INT32_MAX), CArchiveException::badSchema}, // nothing backs it
        {Bytes{6, 0, 0, 0, 2, 0}, CArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        RangeMulti m;
        m.SetAtGrow(0, 1, 2);
        Loaded(c.bytes, [&](CArchive& ar) { EXPECT_EQ(ArchiveFailure([&] { m.Serialize(ar); }), c.cause); });
        ASSERT_EQ(m.GetCount(), 1);
        EXPECT_EQ(m[0].a, 1);
        EXPECT_EQ(m[0].b, 2);
    }
    // A large stored capacity allocates only the count.
    CAISimpArr<Range> arr;
    Loaded(counts(INT32_MAX, 3), [&](CArchive& ar) { arr.Serialize(ar); });
    EXPECT_EQ(arr.GetCount(), 3);
    EXPECT_EQ(arr.GetSize(), 3);
}

// ---- growable array of RangeR1: count and 32-byte records

SetR1 GoldenSet()
{
    SetR1 s;
    s.AddRange(0.5, 2);
    s.AddRange(3, 1e307);
    s.GetData()[1].external = true;
    return s;
}

bool Identical(const SetR1& x, const SetR1& y)
{
    if (x.GetSize() != y.GetSize())
        return false;
    for (INT_PTR i = 0; i < x.GetSize(); ++i)
        if (!SameBits(x[i].a, y[i].a) || !SameBits(x[i].b, y[i].b) || x[i].external != y[i].external)
            return false;
    return true;
}

TEST(SetR1Archive, GoldenBothWays)
{
    SetR1 s = GoldenSet();
    EXPECT_EQ(Stored([&](CArchive& ar) { s.Serialize(ar); }), Golden("set_r1.bin"));
    SetR1 back;
    back.AddRange(9, 10);
    back.AddRange(11, 12);
    back.AddRange(13, 14);
    Loaded(Golden("set_r1.bin"), [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_TRUE(Identical(back, s));
    // Header and filler bytes are ignored; any non-zero flag byte sets the flag.
    Bytes noisy = Golden("set_r1.bin");
    for (int k = 0; k < 8; ++k)
        noisy[2 + k] = noisy[2 + 32 + k] = 0xAB;
    for (int k = 25; k < 32; ++k)
        noisy[2 + k] = 0xCD;
    noisy[2 + 32 + 24] = 0x80;
    SetR1 fromNoisy;
    Loaded(noisy, [&](CArchive& ar) { fromNoisy.Serialize(ar); });
    EXPECT_TRUE(Identical(fromNoisy, s));
    // From an archive that cannot tell its length, the same.
    SetR1 fromPipe;
    LoadedFromPipe(Golden("set_r1.bin"), [&](CArchive& ar) { fromPipe.Serialize(ar); });
    EXPECT_TRUE(Identical(fromPipe, s));
}

TEST(SetR1Archive, BadDataLeavesTheSet)
{
    const Bytes golden = Golden("set_r1.bin");
    const Bytes truncated(golden.begin(), golden.end() - 1);
    Bytes moreClaimed = golden;
    moreClaimed[0] = 3;
    // A count far beyond the data, in the 64-bit count form: refused before
    // any allocation (an attempt would raise CMemoryException instead).
    const Bytes huge = Concat(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 1, 0, 0},
                              Bytes(golden.begin() + 2, golden.end()));
    for (const Bytes* b : std::initializer_list<const Bytes*>{&truncated, &moreClaimed, &huge}) {
        SetR1 s;
        s.AddRange(1, 2);
        Loaded(*b, [&](CArchive& ar) { EXPECT_EQ(ArchiveFailure([&] { s.Serialize(ar); }), CArchiveException::endOfFile); });
        ASSERT_EQ(s.GetSize(), 1);
        EXPECT_EQ(s[0].a, 1);
        EXPECT_EQ(s[0].b, 2);
        SetR1 p;
        p.AddRange(1, 2);
        if (b != &huge) // through a pipe a huge count only fails at the end of the data
            LoadedFromPipe(*b, [&](CArchive& ar) {
                EXPECT_EQ(ArchiveFailure([&] { p.Serialize(ar); }), CArchiveException::endOfFile);
            });
        ASSERT_EQ(p.GetSize(), 1);
        EXPECT_EQ(p[0].a, 1);
    }
}

TEST(SetR1Archive, ManyRecordsRoundTrip)
{
    SetR1 s;
    for (int i = 0; i < 1000; ++i) // several record batches and an odd tail
        s.AddRange(2.0 * i, 2.0 * i + 0.5);
    s.GetData()[999].external = true;
    const Bytes b = Stored([&](CArchive& ar) { s.Serialize(ar); });
    EXPECT_EQ(b.size(), 2u + 1000u * 32u);
    SetR1 back;
    Loaded(b, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_TRUE(Identical(back, s));
    SetR1 fromPipe;
    LoadedFromPipe(b, [&](CArchive& ar) { fromPipe.Serialize(ar); });
    EXPECT_TRUE(Identical(fromPipe, s));
}
