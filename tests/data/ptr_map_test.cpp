/*
 * Checks the reverse lookup from value to key in a pointer map and the text dump that Pr sends to
 * standard output. Listing captures the dump, and Header rebuilds its first line from the same map
 * for comparison. Keys and values are integers cast to pointers and not dereferenced.
 */
#include <ymbase/data/ptr_map.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using namespace YM;

namespace {

void* P(uintptr_t v) { return reinterpret_cast<void*>(v); }

std::vector<std::string> Lines(const std::string& s)
{
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);)
        v.push_back(line);
    return v;
}

// The line holds the low 32 bits of the map's own address, so m must be the very object that was
// listed.
std::string Header(const MapPtrToPtrQN& m)
{
    char buf[80];
    std::snprintf(buf, sizeof buf, "MapPtrToPtrQN: 0x%08x count=%d map (key, value):",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(&m) & 0xFFFFFFFFu), static_cast<int>(m.GetCount()));
    return buf;
}

std::string Listing(const MapPtrToPtrQN& m)
{
    testing::internal::CaptureStdout();
    m.Pr();
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(PtrMap, FindValueFollowsIterationOrder)
{
    MapPtrToPtrQN m;
    EXPECT_EQ(m.FindValue(P(1)), nullptr);
    m.SetAt(P(0x10), P(7));
    m.SetAt(P(0x20), P(7));
    m.SetAt(P(0x30), P(8));
    // Two keys hold 7 and their order is not assumed, so a walk finds which comes first.
    POSITION pos = m.GetStartPosition();
    void* firstWithSeven = nullptr;
    while (pos && !firstWithSeven) {
        void *k, *v;
        m.GetNextAssoc(pos, k, v);
        if (v == P(7))
            firstWithSeven = k;
    }
    EXPECT_EQ(m.FindValue(P(7)), firstWithSeven);
    EXPECT_EQ(m.FindValue(P(8)), P(0x30));
    EXPECT_EQ(m.FindValue(P(9)), nullptr);
}

TEST(PtrMap, ListingFormats)
{
    MapPtrToPtrQN empty;
    EXPECT_EQ(Listing(empty), Header(empty) + "\n\n");

    // Keys and values print as their low 32 bits.
    MapPtrToPtrQN one;
    one.SetAt(P(0x1234567890ull), P(0xABC));
    EXPECT_EQ(Listing(one), Header(one) + "\n0x34567890   0x00000abc\n\n");

    // Both sizes give 22 lines: header, 20 pairs, then a blank line at 20 or the notice at 25.
    for (int n : {20, 25}) {
        MapPtrToPtrQN m;
        for (int i = 1; i <= n; ++i)
            m.SetAt(P(uintptr_t(i) * 16), P(uintptr_t(i)));
        const std::vector<std::string> lines = Lines(Listing(m));
        ASSERT_EQ(lines.size(), 22u);
        EXPECT_EQ(lines[0], Header(m));
        for (int i = 1; i <= 20; ++i)
            EXPECT_EQ(lines[i].size(), 23u) << lines[i];
        EXPECT_EQ(lines[21], n == 20 ? "" : "First 20 pairs. Has more");
    }
}
