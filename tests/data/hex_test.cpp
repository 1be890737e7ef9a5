#include <ymbase/data/hex.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace YM;

TEST(Hex, EncodesUpperCaseHighNibbleFirst)
{
    const unsigned char bytes[] = {0x00, 0xAF, 0x10, 0xFF};
    EXPECT_EQ(hvBinaryToString(bytes, 4), "00AF10FF");
    EXPECT_EQ(hvBinaryToString(bytes, 0), "");
    EXPECT_EQ(hvBinaryToString(nullptr, 4), "");
}

// Long runs take the vector path; every byte value must come out as the table says.
TEST(Hex, EveryByteValueRoundTripsThroughLongRuns)
{
    std::vector<unsigned char> all(256 * 3 + 5);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<unsigned char>(i * 7 + 3);
    const std::string text = hvBinaryToString(all.data(), static_cast<uint32_t>(all.size()));
    ASSERT_EQ(text.size(), 2 * all.size());
    static const char digits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < all.size(); ++i) {
        ASSERT_EQ(text[2 * i], digits[all[i] >> 4]);
        ASSERT_EQ(text[2 * i + 1], digits[all[i] & 15]);
    }
    std::vector<unsigned char> back(all.size());
    ASSERT_TRUE(hvStringToBinary(text.c_str(), static_cast<uint32_t>(back.size()), back.data()));
    EXPECT_EQ(back, all);
}

// Every length up to a few vector widths, so that each split between the
// wide steps and the byte-wise tail is taken.
TEST(Hex, EveryLengthEncodesLikeTheTable)
{
    static const char digits[] = "0123456789ABCDEF";
    std::vector<unsigned char> bytes(200);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 13 + 5);
    for (uint32_t n = 0; n <= bytes.size(); ++n) {
        std::string expect;
        for (uint32_t i = 0; i < n; ++i) {
            expect += digits[bytes[i] >> 4];
            expect += digits[bytes[i] & 15];
        }
        ASSERT_EQ(hvBinaryToString(bytes.data(), n), expect) << n;
        std::vector<unsigned char> back(n + 1, 0xEE);
        ASSERT_TRUE(hvStringToBinary(expect.c_str(), n, back.data())) << n;
        ASSERT_TRUE(std::equal(back.begin(), back.begin() + n, bytes.begin())) << n;
        ASSERT_EQ(back[n], 0xEE) << n;
    }
}

TEST(Hex, DecodesEitherCase)
{
    unsigned char out[3] = {};
    ASSERT_TRUE(hvStringToBinary("00afAF", 3, out));
    EXPECT_EQ(out[0], 0x00);
    EXPECT_EQ(out[1], 0xAF);
    EXPECT_EQ(out[2], 0xAF);
    EXPECT_TRUE(hvStringToBinary(nullptr, 0, nullptr));
    EXPECT_FALSE(hvStringToBinary(nullptr, 1, out));
}

// A bad pair anywhere, in the vector part or in the tail, stops the parse
// exactly there: the bytes before it are written, nothing after it.
TEST(Hex, StopsAtTheFirstBadPair)
{
    const char* bads = "gG/:@`\x80 z";
    for (size_t where : {0u, 1u, 15u, 16u, 17u, 31u, 40u}) {
        for (const char* b = bads; *b; ++b) {
            std::string text(2 * 48, '5');
            text[2 * where + (where & 1)] = *b;
            std::vector<unsigned char> out(48, 0xEE);
            EXPECT_FALSE(hvStringToBinary(text.c_str(), 48, out.data())) << where << " " << int(*b);
            for (size_t k = 0; k < where; ++k)
                ASSERT_EQ(out[k], 0x55) << where;
            for (size_t k = where; k < 48; ++k)
                ASSERT_EQ(out[k], 0xEE) << where;
        }
    }
}

TEST(Hex, StringFormNeedsAnEvenLength)
{
    uint32_t n = 0;
    EXPECT_EQ(hvStringToBinary(std::string("ABC"), n), nullptr);
    EXPECT_EQ(n, 0xFFFFFFFFu);

    unsigned char* p = hvStringToBinary(std::string("0a0B"), n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(p[0], 0x0A);
    EXPECT_EQ(p[1], 0x0B);
    delete[] p;

    // A failed parse is not reported; the bytes from the bad pair on are zero.
    p = hvStringToBinary(std::string("01zz03"), n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(p[0], 0x01);
    EXPECT_EQ(p[1], 0x00);
    EXPECT_EQ(p[2], 0x00);
    delete[] p;
}

TEST(Hex, IsHexTakesUpperCaseOnly)
{
    EXPECT_TRUE(hvIsHex('A'));
    EXPECT_TRUE(hvIsHex('0'));
    EXPECT_TRUE(hvIsHex('F'));
    EXPECT_FALSE(hvIsHex('a'));
    EXPECT_FALSE(hvIsHex('G'));
}

TEST(Hex, GetBuffIsTheStringsOwnBuffer)
{
    std::string s = "abc";
    hvGetBuff(s)[1] = 'X';
    EXPECT_EQ(s, "aXc");
}
