// Persisted forms of the binary data types: "Bl" of HVBlob and BlobCached,
// "BB" of BufferBase, the size-prefixed HVBlob and the 32-byte records of
// BlobSet, each against a golden file in both directions, and the loads of
// data whose counts claim more than the data holds.
#include "data/scratch_tmpdir.h"
#include "persist/forms_fixture.h"

#include <ymbase/data/blob.h>
#include <ymbase/data/blob_set.h>
#include <ymbase/data/row_buffer.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace YM;
using namespace ymtest;

namespace {

// An own blob holding the bytes; the caller releases it with Delete().
HVBlob Own(const Bytes& bytes)
{
    return HVBlob(bytes.data(), uint32_t(bytes.size()), false);
}

Bytes Of(const HVBlob& b)
{
    return b.data ? Bytes(b.data, b.data + b.size) : Bytes{};
}

Bytes Pattern(uint32_t n)
{
    Bytes b(n);
    for (uint32_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(i * 7 + 3);
    return b;
}

Bytes Rows(const BufferBase& t)
{
    return t.data ? Bytes(t.data, t.data + std::size_t(t.rowSize) * t.count) : Bytes{};
}

// A buffer of row size rs holding the bytes as its rows.
void Fill(BufferBase& t, unsigned char rs, const Bytes& bytes)
{
    t.SetRowSize(rs);
    t.SetCount(uint32_t(bytes.size() / rs));
    if (!bytes.empty())
        std::memcpy(t.data, bytes.data(), bytes.size());
}

} // namespace

// ---- HVBlob: "Bl"

TEST(BlobXml, GoldenBothWays)
{
    HVBlob b = Own({0x0A, 0x0B, 0x0C});
    EXPECT_EQ(StoredXml([&](PCExBase& x) { EXPECT_TRUE(b.PersistXML(x)); }), GoldenText("blob.xml"));
    Loading l(GoldenText("blob.xml"));
    HVBlob back = Own({1, 2, 3, 4, 5});
    EXPECT_TRUE(back.PersistXML(l.x));
    EXPECT_EQ(Of(back), Of(b));
    EXPECT_EQ(l.x.GetStackPosn(), 1);
    b.Delete();
    back.Delete();
}

TEST(BlobXml, EmptyGoldenBothWays)
{
    HVBlob empty;
    EXPECT_EQ(StoredXml([&](PCExBase& x) { EXPECT_TRUE(empty.PersistXML(x)); }), GoldenText("blob_empty.xml"));
    Loading l(GoldenText("blob_empty.xml"));
    HVBlob back = Own({9});
    EXPECT_FALSE(back.PersistXML(l.x));
    EXPECT_EQ(back.size, 0u);
    EXPECT_EQ(back.data, nullptr);
}

TEST(BlobXml, WhereTheBlobElementIsFound)
{
    // The current element itself when it is "Bl"; else its first child "Bl".
    Loading self("<Bl><Sz>1</Sz><Dt>AA</Dt><Bl><Sz>1</Sz><Dt>BB</Dt></Bl></Bl>");
    HVBlob b;
    EXPECT_TRUE(b.PersistXML(self.x));
    EXPECT_EQ(Of(b), (Bytes{0xAA}));
    Loading child("<R><Q/><Bl><Sz>1</Sz><Dt>CC</Dt></Bl><Bl><Sz>1</Sz><Dt>DD</Dt></Bl></R>");
    child.x.m_nChildIndex = 1; // not consulted
    EXPECT_TRUE(b.PersistXML(child.x));
    EXPECT_EQ(Of(b), (Bytes{0xCC}));
    b.Delete();
}

TEST(BlobXml, LoadsThatGiveNoBytes)
{
    const char* docs[] = {
        "<R><Bl><Sz>4</Sz></Bl></R>",                // no "Dt"
        "<R><Bl><Dt>0A0B</Dt></Bl></R>",             // no "Sz"
        "<R><Bl><Sz>x</Sz><Dt>0A0B</Dt></Bl></R>",   // "Sz" no number
        "<R><Q><Bl><Sz>1</Sz><Dt>0A</Dt></Bl></Q></R>", // not a child of the current element
        "<R/>",
        // Mended: a "Dt" shorter than "Sz", or not hexadecimal, gives no bytes
        // (never a buffer of unset bytes).
        "<R><Bl><Sz>3</Sz><Dt>0A0B</Dt></Bl></R>",
        "<R><Bl><Sz>3</Sz><Dt>0A0B0</Dt></Bl></R>",
        "<R><Bl><Sz>3</Sz><Dt>0AZZ0C</Dt></Bl></R>",
        "<R><Bl><Sz>4000000000</Sz><Dt>0A</Dt></Bl></R>",
        "<R><Bl><Sz>-1</Sz><Dt>0A</Dt></Bl></R>",
    };
    for (const char* doc : docs) {
        Loading l(doc);
        HVBlob b = Own({1, 2});
        EXPECT_FALSE(b.PersistXML(l.x)) << doc;
        EXPECT_EQ(b.size, 0u) << doc;
        EXPECT_EQ(b.data, nullptr) << doc;
    }
    // A longer text is read as far as the size goes.
    Loading l("<R><Bl><Sz>2</Sz><Dt>0a0B0C0D</Dt></Bl></R>");
    HVBlob b;
    EXPECT_TRUE(b.PersistXML(l.x));
    EXPECT_EQ(Of(b), (Bytes{0x0A, 0x0B}));
    b.Delete();
}

TEST(BlobXml, OtherModesDoNothing)
{
    Loading l(GoldenText("blob.xml"));
    l.pc.m_nMode = -1;
    HVBlob b = Own({7});
    EXPECT_TRUE(b.PersistXML(l.x));
    EXPECT_EQ(Of(b), (Bytes{7}));
    b.Delete();
}

TEST(BlobXml, NoCurrentElementEmptiesAndGivesFalse)
{
    Loading l(GoldenText("blob.xml"));
    l.x.PopElement(false);
    ASSERT_FALSE(l.x.GetCurElem());
    HVBlob b = Own({1, 2});
    EXPECT_FALSE(b.PersistXML(l.x));
    EXPECT_EQ(b.size, 0u);
    EXPECT_EQ(b.data, nullptr);
    BufferBase t;
    Fill(t, 2, {1, 2});
    t.PersistXML(l.x, true);
    EXPECT_EQ(t.rowSize, 2);
    EXPECT_EQ(Rows(t), (Bytes{1, 2}));
}

// ---- HVBlob: size-prefixed

TEST(BlobArchive, GoldenBothWays)
{
    HVBlob b = Own({0x0A, 0x0B, 0x0C});
    EXPECT_EQ(Stored([&](CArchive& ar) { b.Serialize(ar); }), Golden("blob.bin"));
    HVBlob back = Own({1});
    back.autoDelete = true;
    Loaded(Golden("blob.bin"), [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(Of(back), Of(b));
    EXPECT_TRUE(back.autoDelete); // untouched
    HVBlob empty;
    EXPECT_EQ(Stored([&](CArchive& ar) { empty.Serialize(ar); }), (Bytes{0, 0, 0, 0}));
    b.Delete();
}

TEST(BlobArchive, ShortDataRaisesAndLeavesTheBlob)
{
    const Bytes cases[] = {
        {3, 0, 0, 0, 0x0A, 0x0B},      // one byte short
        {0xF0, 0xFF, 0xFF, 0xFF, 1, 2}, // a size far beyond the data
        {3, 0},                         // no whole size
    };
    for (const Bytes& c : cases) {
        HVBlob b = Own({4});
        Loaded(c, [&](CArchive& ar) { EXPECT_EQ(ArchiveFailure([&] { b.Serialize(ar); }), CArchiveException::endOfFile); });
        EXPECT_EQ(Of(b), (Bytes{4}));
        LoadedFromPipe(c, [&](CArchive& ar) {
            EXPECT_EQ(ArchiveFailure([&] { b.Serialize(ar); }), CArchiveException::endOfFile);
        });
        EXPECT_EQ(Of(b), (Bytes{4}));
        b.Delete();
    }
    // Through a pipe, whose length the archive cannot know, the same bytes.
    HVBlob fromPipe;
    LoadedFromPipe(Golden("blob.bin"), [&](CArchive& ar) { fromPipe.Serialize(ar); });
    EXPECT_EQ(Of(fromPipe), (Bytes{0x0A, 0x0B, 0x0C}));
    fromPipe.Delete();
}

// ---- growable array of HVBlob: count and 32-byte records

TEST(BlobSetArchive, GoldenBothWays)
{
    HVBlob three = Own({1, 2, 3});
    HVBlob five = Own({1, 2, 3, 4, 5});
    BlobSet set;
    set.Add(three);
    set.Add(five);
    set[1].autoDelete = true; // the set's element now owns five's bytes
    EXPECT_EQ(Stored([&](CArchive& ar) { set.Serialize(ar); }), Golden("blob_set.bin"));

    BlobSet back;
    Loaded(Golden("blob_set.bin"), [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetSize(), 2);
    // No bytes travel: each loaded blob is empty, with the stored flag.
    for (INT_PTR i = 0; i < 2; ++i) {
        EXPECT_EQ(back[i].size, 0u);
        EXPECT_EQ(back[i].data, nullptr);
        EXPECT_EQ(back[i].autoDelete, i == 1);
    }
    // Bad data leaves the set as it was.
    Bytes truncated = Golden("blob_set.bin");
    truncated.pop_back();
    Loaded(truncated, [&](CArchive& ar) { EXPECT_EQ(ArchiveFailure([&] { set.Serialize(ar); }), CArchiveException::endOfFile); });
    ASSERT_EQ(set.GetSize(), 2);
    EXPECT_EQ(Of(set[1]), (Bytes{1, 2, 3, 4, 5}));
    three.Delete();
}

// ---- BlobCached: "Bl" around the cache

TEST(BlobCachedXml, GoldenLoadsIntoTheCacheAndStoresBack)
{
    const Bytes bytes = Pattern(10001);
    Loading l(GoldenText("blob_cached.xml"));
    BlobCached c;
    EXPECT_TRUE(c.PersistXML(l.x));
    EXPECT_TRUE(c.caching);
    EXPECT_FALSE(c.inMemory);
    EXPECT_FALSE(c.cacheFile.empty());
    EXPECT_EQ(c.data, nullptr);
    EXPECT_EQ(c.GetSize(), 10001u);
    Bytes copy(10001);
    c.CopyDataTo(copy.data());
    EXPECT_EQ(copy, bytes);
    // Storing takes the bytes from the cache file and releases them again.
    EXPECT_EQ(StoredXml([&](PCExBase& x) { EXPECT_TRUE(c.PersistXML(x)); }), GoldenText("blob_cached.xml"));
    EXPECT_EQ(c.data, nullptr);
    EXPECT_FALSE(c.cacheFile.empty());

    // Loading a small blob turns caching off and removes the file.
    Loading small(GoldenText("blob.xml"));
    EXPECT_TRUE(c.PersistXML(small.x));
    EXPECT_FALSE(c.caching);
    EXPECT_TRUE(c.cacheFile.empty());
    EXPECT_EQ(Of(c), (Bytes{0x0A, 0x0B, 0x0C}));
    c.Delete();
}

TEST(BlobCachedXml, ThresholdIsExclusive)
{
    const Bytes bytes = Pattern(10000);
    HVBlob b = Own(bytes);
    const std::string doc = StoredXml([&](PCExBase& x) { b.PersistXML(x); });
    Loading l(doc);
    BlobCached c;
    EXPECT_TRUE(c.PersistXML(l.x));
    EXPECT_FALSE(c.caching);
    EXPECT_TRUE(c.cacheFile.empty());
    EXPECT_EQ(Of(c), bytes);
    b.Delete();
    c.Delete();
}

TEST(BlobCachedXml, OtherModesOnlyCache)
{
    // Bytes in memory that belong in the cache file: a mode neither 0 nor 1
    // loads nothing from the document and only writes them to the cache.
    const Bytes bytes = Pattern(10001);
    BlobCached c;
    c.data = new unsigned char[bytes.size()];
    std::memcpy(c.data, bytes.data(), bytes.size());
    c.size = uint32_t(bytes.size());
    c.caching = true;
    c.inMemory = true;
    Loading l(GoldenText("blob.xml"));
    l.pc.m_nMode = -1;
    EXPECT_TRUE(c.PersistXML(l.x));
    EXPECT_EQ(c.data, nullptr);
    EXPECT_FALSE(c.inMemory);
    EXPECT_FALSE(c.cacheFile.empty());
    EXPECT_EQ(c.GetSize(), 10001u);
    Bytes copy(bytes.size());
    c.CopyDataTo(copy.data());
    EXPECT_EQ(copy, bytes);
}

// ---- BufferBase: "BB"

TEST(RowBufferXml, GoldenBothWays)
{
    BufferBase t;
    Fill(t, 4, {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(StoredXml([&](PCExBase& x) { t.PersistXML(x, false); }), GoldenText("row_buffer_dec.xml"));
    EXPECT_EQ(StoredXml([&](PCExBase& x) { t.PersistXML(x, true); }), GoldenText("row_buffer_hex.xml"));
    for (const char* name : {"row_buffer_dec.xml", "row_buffer_hex.xml"}) {
        Loading l(GoldenText(name));
        BufferBase back;
        Fill(back, 2, {9, 9});
        back.PersistXML(l.x, !std::strcmp(name, "row_buffer_dec.xml")); // hex is not used when loading
        EXPECT_EQ(back.rowSize, 4) << name;
        EXPECT_EQ(back.count, 2u) << name;
        EXPECT_EQ(Rows(back), Rows(t)) << name;
        EXPECT_EQ(l.x.GetStackPosn(), 1);
    }
}

TEST(RowBufferXml, ShortAndEmptyBuffers)
{
    BufferBase three;
    Fill(three, 3, {1, 2, 3});
    EXPECT_EQ(StoredXml([&](PCExBase& x) { three.PersistXML(x, false); }), GoldenText("row_buffer_short.xml"));
    // Loading it back: the row size and count, with rows no word gave (zero).
    Loading l(GoldenText("row_buffer_short.xml"));
    BufferBase back;
    Fill(back, 2, {9, 9, 9, 9});
    back.PersistXML(l.x, true);
    EXPECT_EQ(back.rowSize, 3);
    EXPECT_EQ(back.count, 1u);
    EXPECT_EQ(Rows(back), (Bytes{0, 0, 0}));
    BufferBase none(5);
    EXPECT_EQ(StoredXml([&](PCExBase& x) { none.PersistXML(x, true); }),
              "<R>\n\t<BB>\n\t\t<SR>5</SR>\n\t\t<C>0</C>\n\t\t<Bn>1</Bn>\n\t</BB>\n</R>");
    // A row of 6 bytes in decimal: one whole word; the last 2 bytes are not written.
    BufferBase six;
    Fill(six, 6, {2, 1, 0, 0, 7, 7});
    EXPECT_EQ(StoredXml([&](PCExBase& x) { six.PersistXML(x, false); }),
              "<R>\n\t<BB>\n\t\t<SR>6</SR>\n\t\t<C>1</C>\n\t\t<Bn>0</Bn>\n\t\t<Dt>258</Dt>\n\t</BB>\n</R>");
}

TEST(RowBufferXml, LoadingReadsWhatTheTextGives)
{
    struct Case {
        const char* doc;
        unsigned char rowSize;
        Bytes rows;
    } cases[] = {
        // More decimal words than rows: only total / 4.
        {"<R><BB><SR>4</SR><C>1</C><Bn>0</Bn><Dt>5 6 7</Dt></BB></R>", 4, {5, 0, 0, 0}},
        // Words end at the first item that is not a number; the rest stay zero.
        {"<R><BB><SR>4</SR><C>2</C><Bn>0</Bn><Dt>5 x 7 8</Dt></BB></R>", 4, {5, 0, 0, 0, 0, 0, 0, 0}},
        {"<R><BB><SR>4</SR><C>2</C><Bn>0</Bn><Dt>5 4294967296</Dt></BB></R>", 4, {5, 0, 0, 0, 0, 0, 0, 0}},
        {"<R><BB><SR>4</SR><C>2</C><Bn>0</Bn><Dt>\n\t7\n\t\t258 </Dt></BB></R>", 4, {7, 0, 0, 0, 2, 1, 0, 0}},
        // A missing "Bn" means hexadecimal.
        {"<R><BB><SR>2</SR><C>1</C><Dt>ABCD</Dt></BB></R>", 2, {0xAB, 0xCD}},
        // Bad hexadecimal ends the parse; the rest stay zero.
        {"<R><BB><SR>2</SR><C>2</C><Bn>1</Bn><Dt>ABXX0102</Dt></BB></R>", 2, {0xAB, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Loading l(c.doc);
        BufferBase t;
        t.PersistXML(l.x, true);
        EXPECT_EQ(t.rowSize, c.rowSize) << c.doc;
        EXPECT_EQ(Rows(t), c.rows) << c.doc;
    }
}

TEST(RowBufferXml, LoadsThatLeaveTheBuffer)
{
    const std::string docs[] = {
        "<BB><SR>4</SR><C>1</C><Dt>01020304</Dt></BB>",            // the current element itself is not taken
        "<R><Q><BB><SR>4</SR><C>1</C><Dt>01020304</Dt></BB></Q></R>", // nor a grandchild
        // Row size x count not 0 and no "Dt": nothing taken.
        "<R><BB><SR>4</SR><C>3</C></BB></R>",
        // Mended: a count that the text cannot back, or a product beyond 32
        // bits (255 x 16843010 wraps to 255), is refused.
        "<R><BB><SR>4</SR><C>1000000</C><Dt>00</Dt></BB></R>",
        "<R><BB><SR>255</SR><C>16843010</C><Dt>" + std::string(2 * 255, '0') + "</Dt></BB></R>",
        "<R><BB><SR>4</SR><C>100</C><Bn>0</Bn><Dt>1 2</Dt></BB></R>",
        "<R><BB><SR>4</SR><C>2</C><Bn>1</Bn><Dt>0102030405</Dt></BB></R>",
    };
    for (const std::string& doc : docs) {
        Loading l(doc);
        BufferBase t;
        Fill(t, 2, {1, 2, 3, 4});
        unsigned char* before = t.data;
        t.PersistXML(l.x, true);
        EXPECT_EQ(t.rowSize, 2) << doc;
        EXPECT_EQ(t.count, 2u) << doc;
        EXPECT_EQ(t.data, before) << doc;
        EXPECT_EQ(Rows(t), (Bytes{1, 2, 3, 4})) << doc;
    }
    // Row size or count 0: both are taken, and no rows are claimed.
    Loading l("<R><BB><SR>4</SR><C>0</C></BB></R>");
    BufferBase t;
    Fill(t, 2, {1, 2, 3, 4});
    t.PersistXML(l.x, true);
    EXPECT_EQ(t.rowSize, 4);
    EXPECT_EQ(t.count, 0u);
    // Other modes do nothing.
    Loading other(GoldenText("row_buffer_hex.xml"));
    other.pc.m_nMode = -1;
    BufferBase u;
    Fill(u, 2, {1, 2});
    u.PersistXML(other.x, true);
    EXPECT_EQ(u.rowSize, 2);
    EXPECT_EQ(Rows(u), (Bytes{1, 2}));
}

// ---- outside input nested a million deep

TEST(FormsDeepDocuments, ValueElementsHoldingDeepTreesLoad)
{
    const int depth = 1000000;
    std::string deep;
    deep.reserve(std::size_t(depth) * 7 + 16);
    for (int i = 0; i < depth; ++i)
        deep += "<a>";
    deep += "0A0B";
    for (int i = 0; i < depth; ++i)
        deep += "</a>";
    // The text of "Dt" is that of everything below it, read without
    // following the depth on the stack.
    Loading blobDoc("<R><Bl><Sz>2</Sz><Dt>" + deep + "</Dt></Bl></R>");
    HVBlob b;
    EXPECT_TRUE(b.PersistXML(blobDoc.x));
    EXPECT_EQ(Of(b), (Bytes{0x0A, 0x0B}));
    b.Delete();
    Loading rowsDoc("<R><BB><SR>2</SR><C>1</C><Dt>" + deep + "</Dt></BB><Bl>" + deep + "</Bl></R>");
    BufferBase t;
    t.PersistXML(rowsDoc.x, true);
    EXPECT_EQ(Rows(t), (Bytes{0x0A, 0x0B}));
    HVBlob none;
    EXPECT_FALSE(none.PersistXML(rowsDoc.x));
}
