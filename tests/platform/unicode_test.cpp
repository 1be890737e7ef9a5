/*
 * Checks the conversions between UTF-8, UTF-16 and BSTR, in both directions. Malformed input is
 * never refused: each bad piece becomes U+FFFD and the conversion goes on. The length functions
 * must predict exactly what the converters write, for good and bad text alike, so most tests check
 * the two together. Fixed tables cover the known edge cases, and a seeded random test covers the
 * mixtures between them.
 */
#include <ymbase/platform/unicode.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

using namespace YM;

TEST(Unicode, ValidTextRoundTrips)
{
    // The explicit length of 11 keeps the zero byte and what follows it; a plain literal would end
    // at "zero".
    const std::string texts[] = {
        "",
        "plain ascii text that is longer than sixteen bytes, to take the wide path",
        "\xC3\xA9t\xC3\xA9",                                 // é t é
        "\xE2\x82\xAC 100",                                  // euro sign
        "\xF0\x9F\x98\x80 smile",                            // U+1F600, a surrogate pair
        "mixed 0123456789abcdef\xC3\xA9 0123456789abcdef\xE2\x82\xAC",
        std::string("zero\0inside", 11),
    };
    for (const auto& t : texts) {
        const std::u16string w = Utf8ToUtf16(t);
        EXPECT_EQ(w.size(), Utf16Length(t)) << t;
        const std::string back = Utf16ToUtf8(w);
        EXPECT_EQ(back, t);
        EXPECT_EQ(back.size(), Utf8Length(w));
    }
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x200, give 0xDE00.
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), std::u16string(u"\xD83D\xDE00"));
    EXPECT_EQ(Utf8ToUtf16("\xC3\xA9"), std::u16string(u"\u00E9"));
}

TEST(Unicode, InvalidUtf8BecomesReplacementPerMaximalSubpart)
{
    // One U+FFFD stands for the longest prefix that could still have begun a valid sequence. E2 82
    // is such a prefix and gives one. In E0 80 AF the 80 may not follow E0, so each byte fails
    // alone and gives three.
    const struct {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"\x80", u"\uFFFD"},                        // lone continuation
        {"a\xC3", u"a\uFFFD"},                      // truncated at the end
        {"\xC0\xAF", u"\uFFFD\uFFFD"},              // overlong lead
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},    // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},    // encoded surrogate
        {"\xE2\x82", u"\uFFFD"},                    // truncated three-byte sequence
        {"\xE2\x82x", u"\uFFFDx"},
        {"\xF0\x9F\x98", u"\uFFFD"},                // truncated four-byte sequence
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\xF5", u"\uFFFD"},
        {"\xFF\xFE", u"\uFFFD\uFFFD"},
        {"0123456789abcdef\x80tail", u"0123456789abcdef\uFFFDtail"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToUtf16(c.in), c.out) << c.in;
        EXPECT_EQ(Utf16Length(c.in), c.out.size()) << c.in;
    }
}

TEST(Unicode, TruncatedInputIsNotReadPastItsEnd)
{
    // Exactly sized heap buffers so that the sanitizer catches any over-read.
    const std::string seqs[] = {"\xC3", "\xE2\x82", "\xF0\x9F\x98", "0123456789abcde\xF0\x9F"};
    for (const auto& s : seqs) {
        std::unique_ptr<char[]> buf(new char[s.size()]);
        std::memcpy(buf.get(), s.data(), s.size());
        // One unit per input byte is always enough: a four-byte sequence gives two units, and a
        // bad byte gives at most one.
        std::unique_ptr<char16_t[]> out(new char16_t[s.size()]);
        const std::size_t n = Utf8ToUtf16(buf.get(), s.size(), out.get());
        // The cut sequence is last, so its replacement is the last unit written. In the fourth
        // string, 15 letters come first and the sequence starts at byte 15, across the 16-byte
        // boundary.
        EXPECT_EQ(out[n - 1], u'\uFFFD');
    }
}

TEST(Unicode, LoneSurrogatesBecomeReplacement)
{
    const struct {
        std::u16string in;
        std::string out;
    } cases[] = {
        {u"\xD800", "\xEF\xBF\xBD"},
        {u"\xDC00", "\xEF\xBF\xBD"},
        {u"a\xD83Dz", "a\xEF\xBF\xBDz"},
        {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"}, // pair in the wrong order
        {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    // In the last row the first high surrogate is followed by another high one, so it is replaced
    // alone and the second still pairs with the low one.
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16ToUtf8(c.in), c.out);
        EXPECT_EQ(Utf8Length(c.in), c.out.size());
    }
}

TEST(Unicode, BstrConversions)
{
    BSTR b = Utf8ToBSTR("caf\xC3\xA9");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SysStringLen(b), 4u);
    EXPECT_EQ(SysStringByteLen(b), 8u);
    EXPECT_EQ(b[3], u'\u00E9');
    // The terminator sits after the four counted units and is not part of the length.
    EXPECT_EQ(b[4], 0);
    EXPECT_EQ(BSTRToUtf8(b), "caf\xC3\xA9");
    SysFreeString(b);

    BSTR e = Utf8ToBSTR("");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(SysStringLen(e), 0u);
    SysFreeString(e);
    EXPECT_EQ(BSTRToUtf8(nullptr), "");

    // The stored length of 3 decides where the text ends, so the zero in the middle survives.
    BSTR z = SysAllocStringLen(u"a\0b", 3);
    EXPECT_EQ(BSTRToUtf8(z), std::string("a\0b", 3));
    SysFreeString(z);
}

// Random byte strings, with long ASCII runs to exercise the 16-byte paths: the
// output has the predicted length, and its UTF-8 form is valid, so that it
// converts back to the same UTF-16 and then to the same UTF-8.
TEST(Unicode, RandomInputIsRepairedConsistently)
{
    // The fixed seed makes every run test the same 2000 strings, so a failure can be repeated.
    // Each draw takes bits 16 to 30 of the state, a value from 0 to 32767.
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int round = 0; round < 2000; ++round) {
        std::string in;
        const int len = int(next() % 80);
        for (int i = 0; i < len; ++i) {
            const unsigned r = next();
            if (r % 11 == 0)
                in.append(17 + r % 5, 'x');
            // A third of the draws give a byte from 0x80 up, a third a lower-case letter, and a
            // third a byte from 0xC0 up, so that lead bytes often meet the wrong follower.
            in.push_back(char(r % 3 == 0 ? 0x80 + r % 0x80 : r % 3 == 1 ? 'a' + r % 26 : 0xC0 + r % 0x40));
        }
        const std::u16string w = Utf8ToUtf16(in);
        ASSERT_EQ(w.size(), Utf16Length(in));
        const std::string repaired = Utf16ToUtf8(w);
        // The first conversion has already replaced whatever was malformed, so from here on
        // nothing may change any more.
        ASSERT_EQ(Utf8ToUtf16(repaired), w);
        ASSERT_EQ(Utf16ToUtf8(Utf8ToUtf16(repaired)), repaired);
        if (std::none_of(in.begin(), in.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            EXPECT_EQ(repaired, in);
        }
    }
}
