/*
 * Checks a bounded byte stack and three operations on 64-bit index arrays: counting distinct
 * values, renumbering them and splitting at -1. Arr and Vec convert between arrays and plain
 * vectors so that results compare by content. The split pieces arrive as heap arrays in an untyped
 * pointer list, and the receiver must delete them.
 */
#include <ymbase/frame/index_alg.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

using YM::CPtrList;
using YM::IndexAlg;
using YM::IndexArray;
using YM::IndexMultiByte;
using YM::POSITION;

namespace {

IndexArray Arr(std::initializer_list<std::int64_t> v)
{
    IndexArray a;
    for (std::int64_t x : v)
        a.Add(x);
    return a;
}

std::vector<std::int64_t> Vec(const IndexArray& a) { return std::vector<std::int64_t>(a.begin(), a.end()); }

// Splits a and returns the pieces, deleting the arrays the list received.
std::vector<std::vector<std::int64_t>> Split(const IndexArray& a)
{
    CPtrList out;
    IndexAlg::SplitIndex(a, out);
    std::vector<std::vector<std::int64_t>> pieces;
    // GetNext moves p on before it returns, so the piece can be deleted inside the loop; p becomes
    // null after the last one.
    for (POSITION p = out.GetHeadPosition(); p;) {
        auto* piece = static_cast<IndexArray*>(out.GetNext(p));
        pieces.push_back(Vec(*piece));
        delete piece;
    }
    return pieces;
}

} // namespace

TEST(IndexMultiByte, BoundedStack)
{
    IndexMultiByte s;
    EXPECT_EQ(s.m_count, 0);
    s.Pop();
    EXPECT_EQ(s.m_count, 0);
    // The stack holds 20 bytes. The 21st push, value 120, is dropped and overwrites nothing.
    for (int k = 0; k < 21; ++k)
        s.Push(static_cast<unsigned char>(100 + k));
    EXPECT_EQ(s.m_count, 20);
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(s.m_bytes[k], 100 + k);
    s.Pop();
    EXPECT_EQ(s.m_count, 19);
    EXPECT_EQ(s.m_bytes[19], 119); // popped entries are not cleared
    IndexMultiByte t;
    // Assignment also copies the slots above the count, as the last check shows.
    t = s;
    EXPECT_EQ(t.m_count, 19);
    EXPECT_EQ(t.m_bytes[19], 119);
}

TEST(IndexAlg, CountUnique)
{
    EXPECT_EQ(IndexAlg::CountUnique(Arr({5, 7, 5, 5, -1})), 3);
    EXPECT_EQ(IndexAlg::CountUnique(Arr({})), 0);
    // Both 64-bit extremes are ordinary values, so neither can serve as an internal marker.
    EXPECT_EQ(IndexAlg::CountUnique(Arr({INT64_MIN, INT64_MAX, 0, INT64_MIN})), 3);
}

TEST(IndexAlg, CompactifyInOrderOfFirstOccurrence)
{
    const IndexArray a = Arr({40, 10, 40, 30, 10});
    // The outputs start with old content, one of them longer than the input, to show that they are
    // replaced and not appended to.
    IndexArray index = Arr({9, 9, 9, 9, 9, 9, 9}), unique = Arr({1});
    IndexAlg::Compactify(a, index, unique);
    // Each value maps to its place in unique, so unique[index[k]] equals a[k]: 40 is 0, 10 is 1
    // and 30 is 2.
    EXPECT_EQ(Vec(index), (std::vector<std::int64_t>{0, 1, 0, 2, 1}));
    EXPECT_EQ(Vec(unique), (std::vector<std::int64_t>{40, 10, 30}));

    // Into the input itself.
    IndexArray b = Arr({40, 10, 40, 30, 10}), u;
    // Input and index output are the same array, so a value must be read before its slot is
    // overwritten.
    IndexAlg::Compactify(b, b, u);
    EXPECT_EQ(Vec(b), (std::vector<std::int64_t>{0, 1, 0, 2, 1}));
    EXPECT_EQ(Vec(u), (std::vector<std::int64_t>{40, 10, 30}));

    IndexArray e, ei = Arr({3}), eu = Arr({4});
    IndexAlg::Compactify(e, ei, eu);
    EXPECT_TRUE(ei.IsEmpty());
    EXPECT_TRUE(eu.IsEmpty());
}

TEST(IndexAlg, SplitIndexAtSeparators)
{
    using P = std::vector<std::vector<std::int64_t>>;
    EXPECT_EQ(Split(Arr({1, 2, -1, 3})), (P{{1, 2}, {3}}));
    // A leading or doubled separator yields an empty piece, but a trailing one does not, and an
    // empty input yields no pieces.
    EXPECT_EQ(Split(Arr({-1, 4})), (P{{}, {4}}));
    EXPECT_EQ(Split(Arr({4, -1, -1, 5})), (P{{4}, {}, {5}}));
    EXPECT_EQ(Split(Arr({4, -1})), (P{{4}}));
    EXPECT_EQ(Split(Arr({4, 5})), (P{{4, 5}}));
    EXPECT_EQ(Split(Arr({})), P{});
}

TEST(IndexAlg, SplitIndexAppendsToTheList)
{
    CPtrList out;
    int marker = 0;
    out.AddTail(&marker);
    const IndexArray a = Arr({1, -1, 2});
    IndexAlg::SplitIndex(a, out);
    ASSERT_EQ(out.GetCount(), 3);
    EXPECT_EQ(out.GetHead(), &marker);
    EXPECT_EQ(Vec(a), (std::vector<std::int64_t>{1, -1, 2}));
    POSITION p = out.GetHeadPosition();
    // Steps over the marker, which is a local int and must not be deleted as an array.
    out.GetNext(p);
    while (p)
        delete static_cast<IndexArray*>(out.GetNext(p));
}
