/*
 * Exercises a table of fixed-size rows in one contiguous buffer, and a field layout that sets the
 * row size of a table attached to it. Rows builds small tables through AddNewRow and Names reads
 * them back, so most expectations compare lists of two-letter names. The tests tell apart growth
 * with spare room from exact sizing, and deep copies from shared buffers, where two tables must
 * not both release the same memory.
 */
#include "support/throws.h"

#include <ymbase/data/row_buffer.h>
#include <ymbase/platform/exception.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace YM;

using ymtest::ThrowsPtr;

namespace {

// A table of 2-byte rows, each row the two characters of one name.
BufferBase Rows(const std::vector<std::string>& names)
{
    BufferBase t(2);
    // The row pointer is used at once, because the next AddNewRow may move the buffer.
    for (const std::string& n : names)
        std::memcpy(t.AddNewRow(), n.data(), 2);
    return t;
}

std::vector<std::string> Names(const BufferBase& t)
{
    std::vector<std::string> v;
    // Rows have no terminating zero, so the length 2 is passed explicitly.
    for (uint32_t i = 0; i < t.GetCount(); ++i)
        v.emplace_back(reinterpret_cast<const char*>(t.GetRow(i)), 2);
    return v;
}

} // namespace

TEST(RowBuffer, AddNewRowGrowsByDoubling)
{
    BufferBase t(4);
    struct Step {
        uint32_t count, reserve;
        bool moved;
    };
    // The reserve is in bytes. The first row gets exactly 4; a later move makes room for twice the
    // new count, so 2 rows give 2 * 2 * 4 = 16 and 5 rows give 40. Rows 3 and 4 fit into the 16
    // bytes and stay in place.
    const Step steps[] = {{1, 4, true}, {2, 16, true}, {3, 16, false}, {4, 16, false}, {5, 40, true}};
    unsigned char* last = nullptr;
    for (const Step& s : steps) {
        unsigned char* row = t.AddNewRow();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(t.GetCount(), s.count);
        EXPECT_EQ(t.reserve, s.reserve);
        EXPECT_EQ(t.GetData() != last, s.moved) << s.count;
        EXPECT_EQ(row, t.GetRow(s.count - 1));
        EXPECT_EQ(std::vector<unsigned char>(row, row + 4), std::vector<unsigned char>(4, 0));
        // Marks the row with its number, so that the loop at the end can tell whether the bytes
        // moved along with each new buffer.
        std::memset(row, int(s.count), 4);
        last = t.GetData();
    }
    // The rows survive each reallocation.
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(t.GetRow(i)[3], i + 1);
}

// SetCount and Allocate size the buffer for exactly the requested rows and leave the reserve at 0,
// unlike AddNewRow. Rows that still fit the new count keep their bytes.
TEST(RowBuffer, ExactSizing)
{
    BufferBase none;
    none.Allocate(3); // no row size: nothing
    EXPECT_EQ(none.GetCount(), 0u);
    EXPECT_EQ(none.GetData(), nullptr);
    EXPECT_EQ(none.AddNewRow(), nullptr);

    BufferBase t(3, 2);
    EXPECT_EQ(t.GetCount(), 2u);
    std::memset(t.GetData(), 7, 6);
    t.SetCount(4);
    EXPECT_EQ(t.GetRow(1)[2], 7);
    EXPECT_EQ(t.reserve, 0u);
    t.Allocate(1);
    EXPECT_EQ(t.GetCount(), 1u);
    EXPECT_EQ(t.GetRow(0)[0], 7);
    EXPECT_EQ(t.GetRow(1), nullptr);
    // Releases the buffer but keeps the count, which Allocate without an argument then uses to
    // make a new one.
    t.DestroyNoCount();
    EXPECT_EQ(t.GetData(), nullptr);
    EXPECT_EQ(t.GetCount(), 1u);
    t.Allocate();
    EXPECT_NE(t.GetData(), nullptr);
    t.SetCount(0);
    EXPECT_EQ(t.GetData(), nullptr);
    t.SetCount(2);
    t.Clear();
    EXPECT_EQ(t.GetCount(), 0u);
    EXPECT_EQ(t.GetRowSize(), 3);

    // Row 2 starts at byte 2 * 255 = 510 and the write hits byte 764, the last of 765, so offsets
    // must be computed in more than 8 bits.
    BufferBase wide(255, 3);
    EXPECT_NE(wide.GetRow(2), nullptr);
    wide.GetRow(2)[254] = 1;
}

TEST(RowBuffer, RemoveAndCopyRows)
{
    BufferBase t = Rows({"aa", "bb", "cc", "dd"});
    unsigned char* buf = t.GetData();
    t.RemoveRow(1);
    EXPECT_EQ(Names(t), (std::vector<std::string>{"aa", "cc", "dd"}));
    t.RemoveRow(2); // the last row: only the count changes
    EXPECT_EQ(Names(t), (std::vector<std::string>{"aa", "cc"}));
    EXPECT_EQ(t.GetData(), buf);
    // The target comes first and the source second: row 0 receives "cc" from row 1.
    t.CopyRow(0, 1);
    EXPECT_EQ(Names(t), (std::vector<std::string>{"cc", "cc"}));
}

// A row index at or past the count is no error: nothing changes and nothing
// is thrown, with or without a buffer.
TEST(RowBuffer, BadRowIndexChangesNothing)
{
    BufferBase t = Rows({"aa", "bb"});
    BufferBase bare(2);
    // Indexes 0 and 1 are now below the count, so only the missing buffer can stop the calls on
    // this table.
    bare.count = 3; // rows counted but no buffer
    struct Case {
        BufferBase* table;
        int op; // 0 RemoveRow(a), 1 CopyRow(a, b)
        uint32_t a, b;
    };
    const Case cases[] = {
        {&t, 0, 2, 0}, {&t, 0, 0xFFFFFFFFu, 0}, {&t, 1, 0, 2}, {&t, 1, 5, 0},
        {&bare, 0, 0, 0}, {&bare, 1, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ThrowsPtr<CInvalidArgException>([&] {
            if (c.op == 0)
                c.table->RemoveRow(c.a);
            else
                c.table->CopyRow(c.a, c.b);
        })) << c.op << " " << c.a << " " << c.b;
    }
    EXPECT_EQ(Names(t), (std::vector<std::string>{"aa", "bb"}));
    EXPECT_EQ(bare.GetCount(), 3u);
    EXPECT_EQ(t.GetRow(2), nullptr);
    EXPECT_FALSE(t.IsInRange(2));
}

// Copy and the copy constructor duplicate rows, while CopyShallow and assignment take over the
// pointer. With true as its second argument, CopyShallow also empties the source, which leaves one
// owner.
TEST(RowBuffer, CopyAndShallowCopy)
{
    BufferBase src = Rows({"aa", "bb", "cc"});
    BufferBase dst;
    dst.Copy(src, 1);
    EXPECT_EQ(Names(dst), (std::vector<std::string>{"bb", "cc"}));
    EXPECT_EQ(dst.GetRowSize(), 2);
    dst.Copy(src, 3); // past the end: nothing
    EXPECT_EQ(dst.GetCount(), 2u);
    // Source and target are the same table, so the rows from index 1 on must be taken before the
    // old buffer goes.
    dst.Copy(dst, 1); // from itself
    EXPECT_EQ(Names(dst), (std::vector<std::string>{"cc"}));

    BufferBase deep(src);
    EXPECT_NE(deep.GetData(), src.GetData());
    EXPECT_TRUE(deep.IsSame(src));

    BufferBase taker;
    taker.CopyShallow(src, true);
    EXPECT_EQ(src.GetCount(), 0u);
    EXPECT_EQ(src.GetData(), nullptr);
    EXPECT_EQ(Names(taker), (std::vector<std::string>{"aa", "bb", "cc"}));

    BufferBase sharer;
    sharer = taker;
    EXPECT_EQ(sharer.GetData(), taker.GetData());
    sharer.Construct(); // forget the shared buffer before both go
}

// Merge appends all rows of the other table and returns the count from before, which is the index
// of the first appended row. Unite leaves out the shared rows and returns how many there were.
// Tables with different row sizes are left alone, and the result is 0.
TEST(RowBuffer, MergeAndUnite)
{
    BufferBase four(4, 1), eight(8, 1);
    EXPECT_EQ(four.Merge(eight), 0u);
    EXPECT_EQ(four.GetCount(), 1u);
    EXPECT_EQ(eight.GetCount(), 1u);

    struct Case {
        std::vector<std::string> mine, other;
        uint32_t shared;
        std::vector<std::string> result;
    };
    // In the first case 3 + 4 rows with 2 shared give 5. The shared rows stand at the start of
    // both tables in these cases.
    const Case cases[] = {
        {{"AA", "BB", "CC"}, {"AA", "BB", "DD", "EE"}, 2, {"AA", "BB", "CC", "DD", "EE"}},
        {{"AA", "BB", "CC"}, {"XX", "YY"}, 0, {"AA", "BB", "CC", "XX", "YY"}},
        {{"AA", "BB"}, {"AA", "BB"}, 2, {"AA", "BB"}},
        {{}, {"AA"}, 0, {"AA"}},
    };
    for (const Case& c : cases) {
        BufferBase a = Rows(c.mine), b = Rows(c.other);
        // Both queries must run before Unite, which adds rows to a.
        EXPECT_EQ(a.GetCountCoinsidingRows(b, 0), c.shared);
        EXPECT_EQ(a.IsOverlapping(b), c.shared != 0);
        EXPECT_EQ(a.Unite(b), c.shared);
        EXPECT_EQ(Names(a), c.result);
    }

    BufferBase a = Rows({"AA", "BB"}), b = Rows({"CC"});
    EXPECT_EQ(a.Merge(b), 2u);
    EXPECT_EQ(Names(a), (std::vector<std::string>{"AA", "BB", "CC"}));
    // Merging a table with itself doubles it once: the 3 rows present at the call are appended,
    // not the ones being added.
    EXPECT_EQ(a.Merge(a), 3u);
    EXPECT_EQ(Names(a), (std::vector<std::string>{"AA", "BB", "CC", "AA", "BB", "CC"}));
    BufferBase empty;
    EXPECT_EQ(a.Merge(empty), 6u);
    EXPECT_EQ(a.GetCountCoinsidingRows(b, 7), 0u);

    // A table without a row size adopts the one of the table merged into it; the 0 returned here
    // is its old count, not a refusal.
    BufferBase unset;
    EXPECT_EQ(unset.Merge(b), 0u);
    EXPECT_EQ(unset.GetRowSize(), 2);
    EXPECT_TRUE(unset.IsSame(b));
    EXPECT_TRUE(BufferBase().IsSame(empty));
}

TEST(RowBufferFields, LayoutSizesTheTable)
{
    BufferEx layout;
    EXPECT_EQ(layout.FindField("x"), -1);
    layout.SetFieldCount(3);
    // The field count can be set only once; this second call changes nothing.
    layout.SetFieldCount(2);
    EXPECT_EQ(layout.GetFieldCount(), 3);
    layout.SetFieldDefinition(0, 4, "int", "id");
    layout.SetFieldDefinition(1, 8, std::string("double"), std::string("x"));
    layout.SetFieldDefinition(2, 8, "double", nullptr);
    // Valid indexes are 0 to 2, so this definition is dropped and the row size stays 4 + 8 + 8 =
    // 20.
    layout.SetFieldDefinition(3, 1, "ignored", "z");
    EXPECT_EQ(layout.FindField("x"), 1);
    EXPECT_EQ(layout.FindField("X"), -1); // names match case-sensitively
    EXPECT_EQ(layout.FindField("z"), -1);
    EXPECT_EQ(layout.FindField(nullptr), -1);
    EXPECT_EQ(layout.GetRowSize(), 20);

    BufferBase table;
    layout.Allocate(5); // no table attached: nothing
    // The layout keeps only a pointer to the table, and assignment passes that pointer on, so the
    // table must outlive its use through either layout.
    layout.AttachData(&table);
    layout.Allocate(5);
    EXPECT_EQ(table.GetRowSize(), 20);
    EXPECT_EQ(table.GetCount(), 5u);

    BufferEx copy(layout);
    EXPECT_NE(copy.fields, layout.fields);
    EXPECT_EQ(copy.FindField("id"), 0);
    BufferEx assigned;
    assigned = layout;
    EXPECT_EQ(assigned.fields[1].second, "x");
    EXPECT_EQ(assigned.data, &table);

    BufferEx wrap;
    wrap.SetFieldCount(2);
    wrap.SetFieldDefinition(0, 200, "", "a");
    wrap.SetFieldDefinition(1, 100, "", "b");
    EXPECT_EQ(wrap.GetRowSize(), 44); // 300 modulo 256
}

// A layout of another width over a table that holds rows: the new buffer
// keeps the old bytes as far as they fill whole new rows and reads nothing
// beyond them.
TEST(RowBufferFields, NewWidthOverFilledTable)
{
    struct Case {
        std::vector<std::string> rows; // 2-byte rows
        unsigned char width;
        uint32_t n;
        std::string kept; // the leading bytes of the new buffer
    };
    // In the first case AddNewRow has reserved 2 * 2 * 2 = 8 bytes, enough for one new row, but
    // only the 6 bytes of counted rows matter, so nothing is kept. In the second, 8 bytes fill two
    // rows of 4 and the third is zero. In the last two, the new count is the limit.
    const Case cases[] = {
        {{"aa", "bb", "cc"}, 8, 3, std::string(8, '\0')}, // 6 bytes fill no 8-byte row
        {{"aa", "bb", "cc", "dd"}, 4, 3, std::string("aabbccdd") + std::string(4, '\0')},
        {{"aa", "bb", "cc", "dd", "ee"}, 4, 1, "aabb"},
        {{"aa", "bb"}, 1, 2, "aa"},
    };
    for (const Case& c : cases) {
        BufferBase table = Rows(c.rows);
        BufferEx layout;
        layout.SetFieldCount(1);
        layout.SetFieldDefinition(0, c.width, "", "f");
        layout.AttachData(&table);
        layout.Allocate(c.n);
        EXPECT_EQ(table.GetRowSize(), c.width);
        EXPECT_EQ(table.GetCount(), c.n);
        EXPECT_EQ(table.reserve, 0u);
        ASSERT_NE(table.GetData(), nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(table.GetData()), c.kept.size()), c.kept) << int(c.width);
    }
}
