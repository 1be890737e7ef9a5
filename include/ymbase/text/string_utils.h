#pragma once
// Text toolbox over 8-bit strings: whole-word, reverse and phrase search,
// counting, splitting, editing, conversions to and from 16-bit BSTR strings
// (UTF-8 on the 8-bit side), GUID text and a pointer hash.
//
// Conventions: indexes are signed 32-bit and 0-based, -1 means "not found".
// A character set is a zero-terminated list of characters; the terminating
// zero is not a member, so a zero byte inside a string never matches a set.
// Names and words are matched with hvNameEqual (case-sensitive bytes).
#include <ymbase/platform/com.h>
#include <ymbase/platform/export.h>

#include <cstdint>
#include <string>
#include <vector>

namespace YM {

class YM_API HVString {
public:
    virtual ~HVString();

    // The 20 word separators: space, LF, TAB, CR, [ ] { } * + \ / ( ) ~ , " ' : ;
    static const char* const WordSeparators;
    // The 7 phrase separators: space , . ; TAB LF CR
    static const char* const PhraseSeparators;

    // ---- Searching ------------------------------------------------------

    // First whole-word occurrence of word (bounded by characters of seps or
    // the string's ends) starting at or after *pos (0 when pos is null; a
    // negative *pos counts as 0). When found and pos is given, *pos is set
    // just past it. -1 when word is null, s is empty or there is none.
    static int FindWordSep(const std::string& s, const char* word, const char* seps,
                           int* pos = nullptr);
    // FindWordSep with the word separators from start.
    static int FindWord(const std::string& s, const char* word, int start = 0);
    // FindWordSep with the word separators; updates *pos.
    static int FindWordRef(const std::string& s, const char* word, int* pos);
    // Last whole-word occurrence of word starting at or before start (the
    // last index when start < 0); -1 when s is empty or there is none.
    static int FindWordReverseSep(const std::string& s, const std::string& word,
                                  const char* seps, int start = -1);
    static int FindWordReverse(const std::string& s, const std::string& word, int start = -1);
    // Largest i <= start at which sub lies wholly inside s; -1 when none or start < 0.
    static int ReverseFind(const std::string& s, const std::string& sub, int start);
    // Largest i <= start with s[i] == c; -1 when none or start < 0.
    static int ReverseFind(const std::string& s, char c, int start);
    // Largest i <= min(start, last index) with s[i] in set; -1 when none,
    // start < 0 or set is null.
    static int ReveseFindOneOf(const std::string& s, int start, const char* set);
    // First i >= start with s[i] in set; -1 when none or set is null. A
    // negative start counts as 0.
    static int FindOneOf(const std::string& s, int start, const char* set);
    // Smallest i >= max(start, 0) at which any of words occurs; *which gets
    // the array index of that word (the earlier word wins a tie); -1 when none.
    static int FindOneOf(const std::string& s, const std::vector<std::string>& words,
                         int start = 0, int* which = nullptr);
    // First i >= start with s[i] not in set; -1 when none or start is not
    // below the length; 0 when set is null. A negative start counts as 0.
    static int Skip(const std::string& s, int start, const char* set);
    // Largest i <= start with s[i] not in set; -1 when none or start lies
    // outside s; 0 when set is null.
    static int SkipReverse(const std::string& s, int start, const char* set);
    // Index of the close character matching the first open character at or
    // after start, nested pairs counted; -1 when no open character or no match.
    static int FindClosing(const std::string& s, int start, char open, char close);
    // From inside a word: the next word; from a separator: the word after it.
    // word receives it and its index is returned; -1 (word unchanged) when
    // start lies outside s or no word follows.
    static int GetNextWord(const std::string& s, int start, const char* seps, std::string& word);
    // The word that ends at or before start: word receives it (empty when
    // none) and the index where it begins is returned (0 when none).
    static int GetPrevWord(const std::string& s, int start, const char* seps, std::string& word);
    // Searching backwards from start (the last index when start < 0), the
    // two-word phrase "first second" (second a whole word, the token before
    // it equal to first, phrase separators between them); returns where
    // first begins, -1 when there is none. The search always ends.
    static int FindFraseReverse(const std::string& s, const std::string& first,
                                const std::string& second, int start = -1);

    // ---- Counting and splitting -----------------------------------------

    // Non-overlapping occurrences of sub found by searches that start at or
    // before end (the last index when end < 0), from max(start, 0); 0 for an
    // empty sub.
    static int Count(const std::string& s, const std::string& sub, int start = 0, int end = -1);
    static int Count(const std::string& s, char c, int start = 0, int end = -1);
    // Number of words of s; trims s of word separators at both ends.
    static int CountWords(std::string& s);
    // out = the maximal runs of characters not in delims (a set), in order;
    // never an empty token.
    static void Split(const std::string& s, const std::string& delims,
                      std::vector<std::string>& out);

    // ---- Editing ----------------------------------------------------------

    // Replaces s[from..to] (inclusive; a region past the end is cut at the
    // end) by text; returns the change in length. 0 and no change when from
    // or to is negative, to < from or from lies past the end.
    static int Replace(std::string& s, int from, int to, const std::string& text);
    // Replaces every occurrence of find lying wholly inside s[from..to] (as
    // it was before), left to right, never looking into inserted text;
    // returns the number of replacements. 0 when find or with is null, find
    // is empty, from or to is negative or to < from.
    static int Replace(std::string& s, int from, int to, const char* find, const char* with);
    // Replaces each phrase "first <phrase separators> second" (second
    // followed by a phrase separator or the end) found from start by with;
    // the search resumes after the inserted text. An empty second replaces
    // nothing. Returns the number of replacements.
    static int ReplaceFrase(std::string& s, const std::string& first, const std::string& second,
                            const std::string& with, int start = 0);
    // Appends c until s has the given length.
    static void PadRightMakeLength(std::string& s, int length, char c = ' ');
    // Indents every line by one tab (none after a final line feed).
    static void Tab(std::string& s);
    // value = the decimal number of s; false (value unchanged) when a
    // character is not a digit or the number exceeds 2147483647. An empty s
    // gives true and 0.
    static bool ToInteger(const std::string& s, int& value);

    // ---- Conversions and formatting ---------------------------------------

    // The UTF-8 text of b; empty for a null or empty BSTR. An unpaired
    // surrogate becomes U+FFFD.
    static std::string BSTRtoCString(const BSTR& b);
    static std::string BSTRToStdString(BSTR b);
    // Stores a new BSTR holding s's text into *target (nothing when target is
    // null). *target is an out parameter: whatever it held is neither read
    // nor freed; the caller owns the new BSTR. Invalid UTF-8 becomes U+FFFD.
    static void CStringToBSTR(const std::string& s, BSTR* target);
    // A new BSTR of the whole string (embedded zeros included); caller frees it.
    static BSTR StdStringToBSTR(const std::string& s);
    static std::string CStringToStd(const std::string& s);
    // The text up to the first zero character.
    static std::string StdToCString(const std::string& s);
    // The string's own zero-terminated text, valid while s is unchanged.
    static const char* StdToCharPtr(const std::string& s);
    // printf-style formatting into a string of exactly the formatted length.
    static std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // "XXXXXXXX_XXXX_XXXX_XXXX_XXXXXXXXXXXX" in upper-case hexadecimal.
    static std::string GuidToString(const GUID& guid);
    // GuidToString of a new random (version 4) GUID (platform NewGuid).
    static std::string GetUniqueStringGuid();
};

class YM_API HVHash {
public:
    // Pointer hash: lo = low 32 bits - 0x33072B17, rotated left by 5, plus
    // the high 32 bits (unsigned 32-bit wrap-around).
    static uint32_t Hash(const void* p);
};

// Lower-cases ASCII upper-case letters in place; returns the length (0 for null).
YM_API int hvToLower(char* text);
// Largest index of s whose character is in set; -1 when none, s empty or set null.
YM_API int hvlibReverseFind(const std::string& s, const char* set);

} // namespace YM
