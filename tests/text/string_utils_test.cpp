/*
 * Checks the string helpers: searching by word, phrase or character set, counting and splitting,
 * editing in place, and converting between std::string, BSTR, GUID and numbers. Searches return a
 * zero-based index, or -1 when nothing is found, and most tests fix what happens at the edges: a
 * start outside the text, a null set, a match at index 0. Where a helper also fills an argument,
 * the tests set it beforehand to show whether a miss leaves it alone. The meaning of a start of -1
 * differs between the reverse searches, so each has its own check.
 */
#include <ymbase/platform/com.h>
#include <ymbase/text/string_utils.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace YM;

namespace {

// One search: the text, the word, the index to start from, and the index expected, or -1.
struct WordCase {
    const char* s;
    const char* word;
    int start;
    int expected;
};

TEST(HVStringSearch, FindWordWholeWordsOnly)
{
    // A hit needs a separator or an end of the text on both sides. In "concat cat" the match at 3
    // follows an 'n' and is rejected, so the answer is 7. In "a cat" a start of 3 lies past the
    // word's first letter at 2.
    const WordCase cases[] = {
        {"concat cat", "cat", 0, 7}, {"cats", "cat", 0, -1},  {"(cat)", "cat", 0, 1},
        {"cat", "cat", 0, 0},        {"a cat", "cat", 3, -1}, {"", "cat", 0, -1},
        {"x;cat;y", "cat", 0, 2},    {"catcat cat", "cat", 0, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HVString::FindWord(c.s, c.word, c.start), c.expected) << c.s << " / " << c.word;
    EXPECT_EQ(HVString::FindWord("cat", nullptr, 0), -1);
}

TEST(HVStringSearch, FindWordRefAdvancesPosition)
{
    int pos = 0;
    EXPECT_EQ(HVString::FindWordRef("a b a", "a", &pos), 0);
    // The position moves to just past the match, index 0 plus length 1, so that repeated calls
    // walk the text. A miss leaves it where it was, and a loop must therefore stop on the return
    // value.
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(HVString::FindWordRef("a b a", "a", &pos), 4);
    EXPECT_EQ(pos, 5);
    EXPECT_EQ(HVString::FindWordRef("a b a", "a", &pos), -1);
    EXPECT_EQ(pos, 5);
}

TEST(HVStringSearch, FindWordReverse)
{
    // Here -1 means from the end. Any other start limits where a match may begin, so a start of 3
    // leaves out the word at 4.
    EXPECT_EQ(HVString::FindWordReverse("a b a", "a", -1), 4);
    EXPECT_EQ(HVString::FindWordReverse("a b a", "a", 3), 0);
    EXPECT_EQ(HVString::FindWordReverse("ab a", "a", 2), -1); // only 'a' inside "ab" before 3
    EXPECT_EQ(HVString::FindWordReverse("xa", "a", -1), -1);  // rejected at index 1, then none
    EXPECT_EQ(HVString::FindWordReverse("", "a", -1), -1);
}

// Every byte value, inside a text, either bounds a word (exactly the 20 word
// separators) or joins it to the word; the same for the 7 phrase separators
// between and after the words of a phrase.
TEST(HVStringSearch, SeparatorSetsAreExact)
{
    const std::string words = " \n\t\r[]{}*+\\/()~,\"':;";
    const std::string phrases = " ,.;\t\n\r";
    ASSERT_EQ(words.size(), 20u);
    ASSERT_EQ(phrases.size(), 7u);
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        SCOPED_TRACE(b);
        const bool isWordSep = words.find(c) != std::string::npos;
        const bool isPhraseSep = phrases.find(c) != std::string::npos;
        // The string is built by appending a char, so the zero byte is tested in the middle of the
        // text like any other value.
        const std::string before = std::string("x") + c + "cat";
        const std::string after = std::string("cat") + c + "x";
        EXPECT_EQ(HVString::FindWord(before, "cat"), isWordSep ? 2 : -1);
        EXPECT_EQ(HVString::FindWord(after, "cat"), isWordSep ? 0 : -1);
        EXPECT_EQ(HVString::FindWordReverse(before, "cat"), isWordSep ? 2 : -1);

        // The space already parts the two words, so the result depends only on whether the byte
        // before it is allowed in the gap.
        EXPECT_EQ(HVString::FindFraseReverse(std::string("the") + c + " value", "the", "value"),
                  isPhraseSep ? 0 : -1);
        std::string r = std::string("the value") + c;
        EXPECT_EQ(HVString::ReplaceFrase(r, "the", "value", "X"), isPhraseSep ? 1 : 0);
        // The separator that ends the phrase is only looked at and stays in the text after the
        // replacement.
        EXPECT_EQ(r, isPhraseSep ? std::string("X") + c : std::string("the value") + c);
    }
}

TEST(HVStringSearch, ReverseFindAndOneOf)
{
    EXPECT_EQ(HVString::ReverseFind("abcabc", std::string("bc"), 5), 4);
    // The start limits the first character of the match: "bc" at 4 is out of reach from 3, so the
    // one at 1 is found.
    EXPECT_EQ(HVString::ReverseFind("abcabc", std::string("bc"), 3), 1);
    // Unlike in FindWordReverse, -1 here does not mean the end of the text; nothing is found.
    EXPECT_EQ(HVString::ReverseFind("abcabc", std::string("bc"), -1), -1);
    EXPECT_EQ(HVString::ReverseFind("abcabc", 'a', 2), 0);
    EXPECT_EQ(HVString::ReverseFind("abcabc", 'z', 5), -1);
    // A start past the end is accepted and the search covers the whole text.
    EXPECT_EQ(HVString::ReveseFindOneOf("a,b", 10, ","), 1);
    EXPECT_EQ(HVString::ReveseFindOneOf("a,b", 0, ","), -1);
    EXPECT_EQ(HVString::ReveseFindOneOf("a,b", 2, nullptr), -1);
    EXPECT_EQ(hvlibReverseFind("a,b;c", ",;"), 3);
    EXPECT_EQ(hvlibReverseFind("", ",;"), -1);
    EXPECT_EQ(hvlibReverseFind("abc", nullptr), -1);
    EXPECT_EQ(HVString::FindOneOf("abc;d", 0, ";"), 3);
    EXPECT_EQ(HVString::FindOneOf("abc;d", 4, ";"), -1);
    EXPECT_EQ(HVString::FindOneOf("abc;d", 0, nullptr), -1);
    // A zero byte inside the string is never a member of a set.
    EXPECT_EQ(HVString::FindOneOf(std::string("a\0b", 3), 0, ";"), -1);
}

TEST(HVStringSearch, FindOneOfWords)
{
    const std::vector<std::string> words{"lo", "hello", "l"};
    int which = -1;
    // The earliest position wins, not the order of the list: "hello" starts at 4, "l" is first
    // seen at 6 and "lo" at 7.
    EXPECT_EQ(HVString::FindOneOf("say hello", words, 0, &which), 4);
    EXPECT_EQ(which, 1);
    EXPECT_EQ(HVString::FindOneOf("say hello", words, 6, &which), 6);
    EXPECT_EQ(which, 2); // "l" at 6, "lo" only at 7
    // Tie at index 1 between "lo" and "l": the earlier word wins.
    EXPECT_EQ(HVString::FindOneOf("xlo", words, -5, &which), 1);
    EXPECT_EQ(which, 0);
    // A miss must not write the index of the word, which this value makes visible.
    which = 42;
    EXPECT_EQ(HVString::FindOneOf("xyz", words, 0, &which), -1);
    EXPECT_EQ(which, 42);
}

TEST(HVStringSearch, SkipAndSkipReverse)
{
    // The result is the first index whose character is not in the set, or -1 when only members are
    // left.
    EXPECT_EQ(HVString::Skip("  ab", 0, " "), 2);
    EXPECT_EQ(HVString::Skip("   ", 0, " "), -1);
    EXPECT_EQ(HVString::Skip("ab", 2, " "), -1);
    // With no set nothing is skipped, and the start itself is the answer.
    EXPECT_EQ(HVString::Skip("ab", 0, nullptr), 0);
    EXPECT_EQ(HVString::SkipReverse("ab  ", 3, " "), 1);
    EXPECT_EQ(HVString::SkipReverse("   ", 2, " "), -1);
    // A start equal to the length is out of range and is not moved back to the last character.
    EXPECT_EQ(HVString::SkipReverse("ab", 2, " "), -1);
    EXPECT_EQ(HVString::SkipReverse("ab", -1, " "), -1);
    EXPECT_EQ(HVString::SkipReverse("ab", 1, nullptr), 0);
}

TEST(HVStringSearch, FindClosingCountsNesting)
{
    // The depth goes to 1 at index 1 and to 2 at index 3, falls to 1 at 5 and reaches 0 at 7.
    // Started from 2, the first opening seen is the one at 3, so the answer is 5.
    EXPECT_EQ(HVString::FindClosing("f(a(b)c)d", 0, '(', ')'), 7);
    EXPECT_EQ(HVString::FindClosing("f(a(b)c)d", 2, '(', ')'), 5);
    EXPECT_EQ(HVString::FindClosing("f(a(b)c", 0, '(', ')'), -1);
    EXPECT_EQ(HVString::FindClosing("abc", 0, '(', ')'), -1);
    // When both marks are the same character, the second one closes and does not nest, which gives
    // index 4.
    EXPECT_EQ(HVString::FindClosing("x'ab'c", 0, '\'', '\''), 4);
}

TEST(HVStringSearch, NextAndPreviousWord)
{
    // The words start at 0, 6 and 12, the gap at 10 is two spaces wide, and the length is 17.
    const std::string s = "alpha beta  gamma";
    std::string w;
    EXPECT_EQ(HVString::GetNextWord(s, 0, " ", w), 6); // from inside a word: the next one
    EXPECT_EQ(w, "beta");
    EXPECT_EQ(HVString::GetNextWord(s, 10, " ", w), 12); // from a separator: the one after it
    EXPECT_EQ(w, "gamma");
    w = "kept";
    // The start lies inside the last word, so there is no next one, and the output keeps its
    // value.
    EXPECT_EQ(HVString::GetNextWord(s, 13, " ", w), -1);
    EXPECT_EQ(w, "kept");
    EXPECT_EQ(HVString::GetNextWord(s, -1, " ", w), -1);
    EXPECT_EQ(HVString::GetNextWord(s, 17, " ", w), -1);

    EXPECT_EQ(HVString::GetPrevWord(s, 11, " ", w), 6);
    EXPECT_EQ(w, "beta");
    // Going backwards, the word ends at the start index: from 3 only the characters 0 to 3 are
    // taken.
    EXPECT_EQ(HVString::GetPrevWord(s, 3, " ", w), 0);
    EXPECT_EQ(w, "alph");
    // With separators only, the result is 0 and not -1, so a caller has to look at the word to see
    // that nothing was found.
    EXPECT_EQ(HVString::GetPrevWord("   ", 2, " ", w), 0);
    EXPECT_EQ(w, "");
}

TEST(HVStringSearch, FindFraseReverse)
{
    // The result is the index of the first word of the phrase, although the search runs from the
    // end.
    EXPECT_EQ(HVString::FindFraseReverse("set the value, the value", "the", "value", -1), 15);
    EXPECT_EQ(HVString::FindFraseReverse("set the value, the value", "the", "value", 14), 4);
    // Several separators in a row may stand between the two words.
    EXPECT_EQ(HVString::FindFraseReverse("the ,; value", "the", "value", -1), 0);
    EXPECT_EQ(HVString::FindFraseReverse("a value", "the", "value", -1), -1);
    EXPECT_EQ(HVString::FindFraseReverse("", "the", "value", -1), -1);
}

// The second word at index 0 with no first before it: the search must end
// (searching again from -1 would restart at the end for ever).
TEST(HVStringSearch, FindFraseReverseEndsAtIndexZero)
{
    EXPECT_EQ(HVString::FindFraseReverse("value", "the", "value", -1), -1);
    // The last "value" has an 'x' before it, so the search goes on to the one at index 0, which
    // has nothing before it.
    EXPECT_EQ(HVString::FindFraseReverse("value x value", "the", "value", -1), -1);
    EXPECT_EQ(HVString::FindFraseReverse("value, the value", "the", "value", 3), -1);
}

TEST(HVStringCount, CountOccurrences)
{
    // An end of -1 means up to the end of the text.
    EXPECT_EQ(HVString::Count("1 2 3", ' ', 0, -1), 2);
    // Matches do not overlap: they are taken at 0 and 2, and the one at 1 is not counted.
    EXPECT_EQ(HVString::Count("aaaa", std::string("aa"), 0, -1), 2);
    // An empty pattern would match everywhere without moving on, so it counts as none.
    EXPECT_EQ(HVString::Count("aaaa", std::string(""), 0, -1), 0);
    EXPECT_EQ(HVString::Count("abab", std::string("ab"), 1, -1), 1);
    // A search starting at or before end counts what it finds, even past end.
    EXPECT_EQ(HVString::Count("a...b", 'b', 0, 1), 1);
    // The negative start counts as 0. After the match at 0 the next search would begin at 2, which
    // is past the end of 0, so the second "ab" is not counted.
    EXPECT_EQ(HVString::Count("ab ab", std::string("ab"), -3, 0), 1);
}

TEST(HVStringCount, CountWordsTrims)
{
    // The argument is changed too: counting trims its ends, and the separators inside stay.
    std::string s = "  alpha, beta;gamma ";
    EXPECT_EQ(HVString::CountWords(s), 3);
    EXPECT_EQ(s, "alpha, beta;gamma");
    // Commas and semicolons are trimmed like spaces, so a text of separators only ends up empty.
    std::string e = " ,; ";
    EXPECT_EQ(HVString::CountWords(e), 0);
    EXPECT_EQ(e, "");
}

TEST(HVStringCount, SplitDropsEmptyTokens)
{
    // The old entry shows that the list is cleared first and not appended to.
    std::vector<std::string> out{"old"};
    HVString::Split("a,,b", ",", out);
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b"}));
    // Each character of the delimiter string separates by itself, and leading or trailing ones
    // give no empty token.
    HVString::Split(",;x;y,", ",;", out);
    EXPECT_EQ(out, (std::vector<std::string>{"x", "y"}));
    HVString::Split("", ",", out);
    EXPECT_TRUE(out.empty());
}

TEST(HVStringEdit, ReplaceRange)
{
    std::string s = "hello world";
    // Both bounds are inclusive, so 0 to 4 covers the five letters of "hello". The result is the
    // change in length, 3 - 5 = -2.
    EXPECT_EQ(HVString::Replace(s, 0, 4, std::string("bye")), -2);
    EXPECT_EQ(s, "bye world");
    // A last index before the first, or a negative first index, leaves the text alone.
    EXPECT_EQ(HVString::Replace(s, 3, 2, std::string("x")), 0);
    EXPECT_EQ(HVString::Replace(s, -1, 2, std::string("x")), 0);
    EXPECT_EQ(s, "bye world");
    // A region reaching past the end is cut at the end.
    EXPECT_EQ(HVString::Replace(s, 4, 100, std::string("all")), -2);
    EXPECT_EQ(s, "bye all");
}

TEST(HVStringEdit, ReplaceFindWithInRegion)
{
    std::string s = "aaaa";
    // The region has to grow with the text. Each replacement adds two characters, and a fixed end
    // at 3 would miss the later matches.
    EXPECT_EQ(HVString::Replace(s, 0, 3, "a", "bbb"), 4);
    EXPECT_EQ(s, std::string(12, 'b'));
    std::string t = "xa xa xa";
    EXPECT_EQ(HVString::Replace(t, 2, 5, "xa", "y"), 1); // only "xa" at 3 lies wholly in [2, 5]
    EXPECT_EQ(t, "xa y xa");
    std::string u = "aa";
    EXPECT_EQ(HVString::Replace(u, 0, 1, "a", "aa"), 2); // inserted text is not searched
    EXPECT_EQ(u, "aaaa");
    // An empty or null search text replaces nothing.
    EXPECT_EQ(HVString::Replace(u, 0, 1, "", "x"), 0);
    EXPECT_EQ(HVString::Replace(u, 0, 1, nullptr, "x"), 0);
}

TEST(HVStringEdit, ReplaceFrase)
{
    std::string s = "set the  value, keep the valued";
    // Any run of separators joins the words, so the two spaces match. "valued" does not end the
    // phrase, because a 'd' follows the second word.
    EXPECT_EQ(HVString::ReplaceFrase(s, "the", "value", "it"), 1);
    EXPECT_EQ(s, "set it, keep the valued");
    std::string end = "the value";
    // The end of the text closes the phrase as a separator does.
    EXPECT_EQ(HVString::ReplaceFrase(end, "the", "value", "X"), 1);
    EXPECT_EQ(end, "X");
    std::string none = "the value";
    EXPECT_EQ(HVString::ReplaceFrase(none, "the", "", "X"), 0);
    EXPECT_EQ(none, "the value");
}

// A replacement that contains the phrase must not be searched again.
TEST(HVStringEdit, ReplaceFraseResumesAfterInsertedText)
{
    std::string s = "the value; the value";
    EXPECT_EQ(HVString::ReplaceFrase(s, "the", "value", "the value the value"), 2);
    EXPECT_EQ(s, "the value the value; the value the value");
}

TEST(HVStringEdit, PadTabToInteger)
{
    std::string p = "ab";
    // The number is the final length, not the count to add: three dots bring "ab" to 5. Text
    // already that long stays as it is, as the next call shows.
    HVString::PadRightMakeLength(p, 5, '.');
    EXPECT_EQ(p, "ab...");
    HVString::PadRightMakeLength(p, 2, '.');
    EXPECT_EQ(p, "ab...");

    std::string t = "x\ny\n";
    HVString::Tab(t);
    // A line break at the very end starts no new line, so no tab follows it, while an empty line
    // in the middle does get one.
    EXPECT_EQ(t, "\tx\n\ty\n");
    std::string t2 = "x\n\ny";
    HVString::Tab(t2);
    EXPECT_EQ(t2, "\tx\n\t\n\ty");

    int v = 7;
    EXPECT_TRUE(HVString::ToInteger("12", v));
    EXPECT_EQ(v, 12);
    // Only digits are accepted, so a sign or a leading space is refused, and a refusal keeps the
    // old value.
    EXPECT_FALSE(HVString::ToInteger("-1", v));
    EXPECT_FALSE(HVString::ToInteger(" 1", v));
    EXPECT_EQ(v, 12);
    // The empty string is accepted and gives 0, so a caller that needs a number must check for it
    // first.
    EXPECT_TRUE(HVString::ToInteger("", v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(HVString::ToInteger("2147483647", v));
    EXPECT_EQ(v, 2147483647);
    EXPECT_FALSE(HVString::ToInteger("2147483648", v)); // beyond int: refused, not wrapped
    EXPECT_EQ(v, 2147483647);
}

TEST(HVStringConvert, BstrRoundTrip)
{
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z"; // a é € 😀 z
    BSTR b = HVString::StdStringToBSTR(text);
    ASSERT_NE(b, nullptr);
    // Six units: one each for the first three characters and for 'z', and two for the emoji.
    EXPECT_EQ(SysStringLen(b), 6u); // 😀 is a surrogate pair
    EXPECT_EQ(HVString::BSTRtoCString(b), text);
    EXPECT_EQ(HVString::BSTRToStdString(b), text);
    SysFreeString(b);

    BSTR nul = nullptr;
    EXPECT_EQ(HVString::BSTRtoCString(nul), "");
    // Both directions go by the stored length, so a zero byte does not cut the text short.
    const std::string withZero("a\0b", 3);
    BSTR z = HVString::StdStringToBSTR(withZero);
    EXPECT_EQ(SysStringLen(z), 3u);
    EXPECT_EQ(HVString::BSTRToStdString(z), withZero);
    SysFreeString(z);
}

TEST(HVStringConvert, BadInputConvertsWithReplacement)
{
    // A lone lead byte at the very end must not be read past.
    const std::string bad = std::string("ok\xE2\x82", 4);
    BSTR b = HVString::StdStringToBSTR(bad);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b[0], u'o');
    EXPECT_EQ(b[1], u'k');
    // The two bytes left of the three-byte sequence are replaced together by one unit.
    EXPECT_EQ(b[2], u'\uFFFD');
    SysFreeString(b);

    const char16_t lone[] = {u'x', 0xD800, u'y', 0};
    BSTR s = SysAllocString(lone);
    // The lone surrogate is replaced by the three bytes of U+FFFD, and the letters around it are
    // kept.
    EXPECT_EQ(HVString::BSTRToStdString(s), "x\xEF\xBF\xBDy");
    SysFreeString(s);
}

// The target is an out parameter: its former value is neither read nor freed.
TEST(HVStringConvert, CStringToBstrStoresANewString)
{
    BSTR held = HVString::StdStringToBSTR("caller's own");
    // Both names point to one string. If the call freed the old value, held would dangle, and the
    // free at the end would release it twice.
    BSTR target = held;
    HVString::CStringToBSTR("new", &target);
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target, held);
    EXPECT_EQ(HVString::BSTRToStdString(held), "caller's own"); // untouched, still valid
    EXPECT_EQ(HVString::BSTRToStdString(target), "new");
    SysFreeString(target);

    target = held;
    // Empty text still gives an allocated string of length 0, not null, and the caller must free
    // it.
    HVString::CStringToBSTR("", &target);
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target, held);
    EXPECT_EQ(SysStringLen(target), 0u);
    SysFreeString(target);
    SysFreeString(held);

    // A null target is ignored, so nothing is allocated that could not be handed back.
    HVString::CStringToBSTR("ignored", nullptr);
}

TEST(HVStringConvert, StdAndFormat)
{
    // This conversion stops at the first zero byte, unlike the BSTR ones above, so five bytes
    // become "ab".
    EXPECT_EQ(HVString::StdToCString(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(HVString::CStringToStd("ab"), "ab");
    const std::string s = "text";
    // The pointer leads into s itself and not to a copy, so it is valid only while s lives and is
    // not changed.
    EXPECT_EQ(HVString::StdToCharPtr(s), s.c_str());
    EXPECT_EQ(HVString::Format("%d-%s-%.2f", 7, "x", 1.5), "7-x-1.50");
    // The long argument shows that the output is not cut at a fixed size: 1000 letters and the
    // mark make 1001.
    const std::string longText(1000, 'q');
    EXPECT_EQ(HVString::Format("%s!", longText.c_str()).size(), 1001u);
    EXPECT_EQ(HVString::Format("%s", ""), "");
}

TEST(HVStringConvert, GuidText)
{
    const GUID g{0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    // The first three fields are printed as numbers and the last eight bytes in order, in upper
    // case, with underscores where the usual form has hyphens.
    EXPECT_EQ(HVString::GuidToString(g), "01234567_89AB_CDEF_0123_456789ABCDEF");
    const std::string a = HVString::GetUniqueStringGuid();
    const std::string b = HVString::GetUniqueStringGuid();
    // 32 hex digits and 4 underscores. Index 14 is the first digit of the third group, after 8 + 1
    // + 4 + 1 characters.
    EXPECT_EQ(a.size(), 36u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a[8], '_');
    EXPECT_EQ(a[14], '4'); // version 4
}

TEST(HVHashTest, PointerHash)
{
    EXPECT_EQ(HVHash::Hash(nullptr), 0x9F1A9D39u);
    // lo = 0x33072B17 - 0x33072B17 = 0 -> 0, plus the high word 1.
    EXPECT_EQ(HVHash::Hash(reinterpret_cast<void*>(0x133072B17ull)), 1u);
}

TEST(HvToLower, LowersInPlace)
{
    // The text must be a writable array, since the function changes it where it stands. It returns
    // the length, and digits and punctuation stay as they are.
    char text[] = "AbC-Z9";
    EXPECT_EQ(hvToLower(text), 6);
    EXPECT_STREQ(text, "abc-z9");
    EXPECT_EQ(hvToLower(nullptr), 0);
}

} // namespace
