/*
 * Searches, splits, edits and converts byte strings, with positions passed as int and a failed
 * search reported as -1. The word searches find a raw match first and then let isWordAt accept or
 * reject it by the bytes on either side, moving on until one fits. The phrase functions build on
 * this by pairing two neighbouring words. Editing functions change the caller's string in place,
 * so indexes taken before an edit may no longer fit. Apart from the constant separator sets, the
 * functions share no state.
 */
#include <ymbase/text/name_compare.h>
#include <ymbase/text/string_utils.h>
#include <ymbase/platform/unicode.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

namespace YM {

namespace {

constexpr int kNotFound = -1;

// strchr also matches a set's terminating zero, so without the first test a null byte in the text
// would count as a separator. A null set contains nothing.
inline bool inSet(char c, const char* set) noexcept
{
    return c != '\0' && set != nullptr && std::strchr(set, c) != nullptr;
}

// Capping at the largest int keeps the size from turning negative when it is compared with int
// indexes.
inline int len(const std::string& s) noexcept
{
    return static_cast<int>(std::min<size_t>(s.size(), std::numeric_limits<int>::max()));
}

// The n bytes at i stand as a word: each side is the text's edge or a separator.
inline bool isWordAt(const std::string& s, size_t i, size_t n, const char* seps) noexcept
{
    const size_t j = i + n;
    // The edge tests come first so that s[i - 1] is not read at i = 0. For "cat" in "a cat", i = 2
    // and j = 5: s[1] is a space and j is the size, so it is a word.
    return (i == 0 || inSet(s[i - 1], seps)) && (j == s.size() || inSet(s[j], seps));
}

inline int toIndex(size_t i) noexcept
{
    return i == std::string::npos ? kNotFound : static_cast<int>(i);
}

} // namespace

const char* const HVString::WordSeparators = " \n\t\r[]{}*+\\/()~,\"':;";
// The dot separates here but not in WordSeparators, so "a.b" is one word to FindWord and two
// tokens to the phrase functions.
const char* const HVString::PhraseSeparators = " ,.;\t\n\r";

HVString::~HVString() = default;

// ---- Searching -------------------------------------------------------------

int HVString::FindWordSep(const std::string& s, const char* word, const char* seps, int* pos)
{
    if (word == nullptr || s.empty())
        return kNotFound;
    const size_t wlen = std::strlen(word);
    // A null or negative position starts the search at the beginning.
    size_t from = pos != nullptr && *pos > 0 ? static_cast<size_t>(*pos) : 0;
    while (from <= s.size()) {
        const size_t i = s.find(word, from, wlen);
        if (i == std::string::npos)
            return kNotFound;
        if (isWordAt(s, i, wlen, seps)) {
            // Leaving the position just past the word lets repeated calls walk the text; on a miss
            // it stays as it was. In "cat concat cat" the first call returns 0 and sets 3. The
            // next rejects the match at 7, because 'n' precedes it, then returns 11 and sets 14.
            if (pos != nullptr)
                *pos = static_cast<int>(i + wlen);
            return static_cast<int>(i);
        }
        // Advance one byte rather than the word's length, since a rejected match may overlap a
        // good one.
        from = i + 1;
    }
    return kNotFound;
}

int HVString::FindWord(const std::string& s, const char* word, int start)
{
    // Only the local copy of start is advanced, so the caller gets the index and nothing else.
    return FindWordSep(s, word, WordSeparators, &start);
}

int HVString::FindWordRef(const std::string& s, const char* word, int* pos)
{
    return FindWordSep(s, word, WordSeparators, pos);
}

int HVString::FindWordReverseSep(const std::string& s, const std::string& word, const char* seps,
                                 int start)
{
    if (s.empty())
        return kNotFound;
    // A negative start means the last byte here, whereas ReverseFind treats it as a miss. Callers
    // that step backwards must therefore stop before they reach -1.
    if (start < 0)
        start = len(s) - 1;
    int i = ReverseFind(s, word, start);
    while (i != kNotFound) {
        if (isWordAt(s, static_cast<size_t>(i), word.size(), seps))
            return i;
        if (i == 0)
            return kNotFound;
        i = ReverseFind(s, word, i - 1);
    }
    return kNotFound;
}

int HVString::FindWordReverse(const std::string& s, const std::string& word, int start)
{
    return FindWordReverseSep(s, word, WordSeparators, start);
}

// start is the highest index at which sub may begin; the match itself may reach beyond it. A
// negative start must be caught before the cast, which would turn it into a huge index and search
// the whole text.
int HVString::ReverseFind(const std::string& s, const std::string& sub, int start)
{
    if (start < 0)
        return kNotFound;
    return toIndex(s.rfind(sub, static_cast<size_t>(start)));
}

int HVString::ReverseFind(const std::string& s, char c, int start)
{
    if (start < 0)
        return kNotFound;
    return toIndex(s.rfind(c, static_cast<size_t>(start)));
}

int HVString::ReveseFindOneOf(const std::string& s, int start, const char* set)
{
    if (set == nullptr || start < 0 || s.empty())
        return kNotFound;
    // A start beyond the text is pulled back to the last byte, unlike in SkipReverse, where it is
    // a miss.
    for (int i = std::min(start, len(s) - 1); i >= 0; --i)
        if (inSet(s[i], set))
            return i;
    return kNotFound;
}

int HVString::FindOneOf(const std::string& s, int start, const char* set)
{
    if (set == nullptr)
        return kNotFound;
    for (int i = std::max(start, 0), n = len(s); i < n; ++i)
        if (inSet(s[i], set))
            return i;
    return kNotFound;
}

int HVString::FindOneOf(const std::string& s, const std::vector<std::string>& words, int start,
                        int* which)
{
    const size_t from = static_cast<size_t>(std::max(start, 0));
    size_t best = std::string::npos;
    int bestWord = kNotFound;
    for (size_t k = 0; k < words.size(); ++k) {
        const size_t i = s.find(words[k], from);
        // The strict comparison ignores npos and gives a tie to the word listed first: in "abcd"
        // both "bc" and "b" match at 1, so the order of the list decides. On a miss the caller's
        // which is left alone.
        if (i < best) {
            best = i;
            bestWord = static_cast<int>(k);
        }
    }
    if (bestWord != kNotFound && which != nullptr)
        *which = bestWord;
    return toIndex(best);
}

int HVString::Skip(const std::string& s, int start, const char* set)
{
    if (set == nullptr)
        return 0;
    for (int i = std::max(start, 0), n = len(s); i < n; ++i)
        if (!inSet(s[i], set))
            return i;
    return kNotFound;
}

int HVString::SkipReverse(const std::string& s, int start, const char* set)
{
    if (set == nullptr)
        return 0;
    if (start < 0 || start >= len(s))
        return kNotFound;
    for (int i = start; i >= 0; --i)
        if (!inSet(s[i], set))
            return i;
    return kNotFound;
}

int HVString::FindClosing(const std::string& s, int start, char open, char close)
{
    const size_t first = s.find(open, static_cast<size_t>(std::max(start, 0)));
    if (first == std::string::npos)
        return kNotFound;
    int depth = 0;
    for (size_t i = first; i < s.size(); ++i) {
        // Excluding the first index lets open and close be the same character, such as a quote:
        // the first one opens and the next closes. In "f(a(b)c)" the depth goes 1, 2, 1, 0 at
        // indexes 1, 3, 5, 7, so 7 is returned.
        if (i != first && s[i] == close) {
            if (--depth == 0)
                return static_cast<int>(i);
        } else if (s[i] == open) {
            ++depth;
        }
    }
    return kNotFound;
}

int HVString::GetNextWord(const std::string& s, int start, const char* seps, std::string& word)
{
    if (start < 0 || start >= len(s))
        return kNotFound;
    // A start inside a word first skips the rest of that word. In "ab cd" from 0, the separator is
    // found at 2 and the next word at 3. When no further word exists, the output word keeps its
    // old value.
    if (!inSet(s[start], seps)) {
        start = FindOneOf(s, start, seps);
        if (start == kNotFound)
            return kNotFound;
    }
    const int p = Skip(s, start, seps);
    if (p == kNotFound)
        return kNotFound;
    const int e = FindOneOf(s, p, seps);
    word = s.substr(static_cast<size_t>(p), e == kNotFound ? std::string::npos
                                                            : static_cast<size_t>(e - p));
    return p;
}

int HVString::GetPrevWord(const std::string& s, int start, const char* seps, std::string& word)
{
    // Finds the last word byte at or before start, then the separator ahead of it. In "ab cd  "
    // from 6, e = 4 and b = 2, giving "cd" and 3. A result of 0 can mean a word at the beginning
    // or no word at all; only an empty word tells them apart.
    const int e = SkipReverse(s, start, seps);
    const int b = ReveseFindOneOf(s, e, seps);
    if (e < 0)
        word.clear();
    else
        word = s.substr(static_cast<size_t>(b + 1), static_cast<size_t>(e - b));
    return b + 1;
}

int HVString::FindFraseReverse(const std::string& s, const std::string& first,
                               const std::string& second, int start)
{
    int i = FindWordReverseSep(s, second, WordSeparators, start);
    while (i != kNotFound) {
        // Steps back over the gap to the end of the preceding token, then to its beginning. In
        // "big red car" with second "car", i = 8, k = 6 and m = 3, so the token is "red" and a
        // match returns 4.
        const int k = SkipReverse(s, i - 1, PhraseSeparators);
        const int m = k < 0 ? kNotFound : ReveseFindOneOf(s, k, PhraseSeparators);
        const std::string_view token =
            k < 0 ? std::string_view{}
                  : std::string_view(s).substr(static_cast<size_t>(m + 1),
                                               static_cast<size_t>(k - m));
        if (hvNameEqual(token, first))
            return m + 1;
        // At index 0 nothing lies before: searching from i - 1 = -1 would
        // restart at the end and never finish.
        if (i == 0)
            return kNotFound;
        i = FindWordReverseSep(s, second, WordSeparators, i - 1);
    }
    return kNotFound;
}

// ---- Counting and splitting --------------------------------------------------

int HVString::Count(const std::string& s, const std::string& sub, int start, int end)
{
    // An empty sub would match at the same position again and again without advancing.
    if (sub.empty())
        return 0;
    size_t position = static_cast<size_t>(std::max(start, 0));
    // A negative end stands for the last byte. Signed arithmetic makes that -1 for an empty text,
    // so the loop does not run.
    const long long last = end < 0 ? static_cast<long long>(s.size()) - 1 : end;
    int count = 0;
    while (static_cast<long long>(position) <= last) {
        const size_t f = s.find(sub, position);
        if (f == std::string::npos)
            break;
        ++count;
        // Continuing after the match counts without overlap: "aa" occurs once in "aaa".
        position = f + sub.size();
    }
    return count;
}

int HVString::Count(const std::string& s, char c, int start, int end)
{
    return Count(s, std::string(1, c), start, end);
}

// Counts runs of non-separators and, as a side effect, trims separators off both ends of the
// caller's string: "  one, two " becomes "one, two" and gives 2.
int HVString::CountWords(std::string& s)
{
    const size_t b = s.find_first_not_of(WordSeparators);
    if (b == std::string::npos) {
        s.clear();
        return 0;
    }
    const size_t e = s.find_last_not_of(WordSeparators);
    s = s.substr(b, e - b + 1);
    int words = 0;
    bool inWord = false;
    for (char c : s) {
        const bool sep = inSet(c, WordSeparators);
        if (!sep && !inWord)
            ++words;
        inWord = !sep;
    }
    return words;
}

void HVString::Split(const std::string& s, const std::string& delims, std::vector<std::string>& out)
{
    // s must not be an element of out, because clearing destroys it before it is read. Runs of
    // delimiters give no empty pieces: "a,,b," splits into "a" and "b".
    out.clear();
    size_t i = s.find_first_not_of(delims);
    while (i != std::string::npos) {
        const size_t e = s.find_first_of(delims, i);
        out.push_back(s.substr(i, e == std::string::npos ? std::string::npos : e - i));
        i = e == std::string::npos ? e : s.find_first_not_of(delims, e);
    }
}

// ---- Editing -----------------------------------------------------------------

int HVString::Replace(std::string& s, int from, int to, const std::string& text)
{
    if (from < 0 || to < 0 || to < from || static_cast<size_t>(from) >= s.size())
        return 0;
    // Both from and to are included, and to is cut at the end of the text. Replacing 1 to 2 of
    // "abcdef" by four bytes removes 2 and returns the growth, 2. A result of 0 means either no
    // change in length or a rejected range.
    const size_t count = std::min(static_cast<size_t>(to - from) + 1, s.size() - from);
    s.replace(static_cast<size_t>(from), count, text);
    return static_cast<int>(static_cast<long long>(text.size()) - static_cast<long long>(count));
}

int HVString::Replace(std::string& s, int from, int to, const char* find, const char* with)
{
    if (find == nullptr || with == nullptr || *find == '\0' || from < 0 || to < 0 || to < from)
        return 0;
    if (static_cast<size_t>(from) >= s.size())
        return 0;
    const size_t flen = std::strlen(find);
    const size_t wlen = std::strlen(with);
    size_t regionEnd = std::min(static_cast<size_t>(to) + 1, s.size()); // one past, moves with edits
    size_t position = static_cast<size_t>(from);
    int count = 0;
    while (position + flen <= regionEnd) {
        const size_t f = s.find(find, position, flen);
        if (f == std::string::npos || f + flen > regionEnd)
            break;
        s.replace(f, flen, with, wlen);
        // The region's end follows each change in length so that the original last byte stays the
        // limit. For "aaaa", range 0 to 1, "a" to "bb", it goes 2, 3, 4 and the text ends as
        // "bbbbaa".
        regionEnd = regionEnd - flen + wlen;
        // Resuming after the inserted text keeps a replacement that contains the search text from
        // being replaced again.
        position = f + wlen;
        ++count;
    }
    return count;
}

int HVString::ReplaceFrase(std::string& s, const std::string& first, const std::string& second,
                           const std::string& with, int start)
{
    if (second.empty())
        return 0;
    int count = 0;
    size_t position = static_cast<size_t>(std::max(start, 0));
    while (position <= s.size()) {
        const size_t occ = s.find(first, position);
        if (occ == std::string::npos)
            break;
        // Set before the checks below, so that each continue moves on by one byte instead of
        // finding the same match forever.
        position = occ + 1;
        const size_t after = occ + first.size() + 1; // the character right after first is not examined
        if (after >= s.size())
            continue;
        const size_t p = s.find_first_not_of(PhraseSeparators, after);
        if (p == std::string::npos || p + second.size() > s.size())
            continue;
        // One past the end of second. In "in New  York, " the match of "New" is at 3, p = 8 and q
        // = 12; the comma there ends the phrase, and bytes 3 to 11 are replaced.
        const size_t q = p + second.size();
        if (!hvNameEqual(std::string_view(s).substr(p, second.size()), second))
            continue;
        if (q != s.size() && !inSet(s[q], PhraseSeparators))
            continue;
        s.replace(occ, q - occ, with);
        ++count;
        position = occ + with.size(); // resume after the inserted text
    }
    return count;
}

void HVString::PadRightMakeLength(std::string& s, int length, char c)
{
    if (length > len(s))
        s.append(static_cast<size_t>(length) - s.size(), c);
}

void HVString::Tab(std::string& s)
{
    std::string out;
    out.reserve(s.size() + s.size() / 16 + 1);
    out.push_back('\t');
    for (size_t i = 0; i < s.size(); ++i) {
        out.push_back(s[i]);
        // No tab follows a final newline, so "a\nb\n" becomes "\ta\n\tb\n". An empty text still
        // gets its one leading tab.
        if (s[i] == '\n' && i + 1 != s.size())
            out.push_back('\t');
    }
    s.swap(out);
}

// Accepts digits only, without sign or spaces; an empty text gives 0 and true. On failure value is
// unchanged.
bool HVString::ToInteger(const std::string& s, int& value)
{
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        // Checking after each digit stops v long before it could overflow long long.
        if (v > std::numeric_limits<int>::max())
            return false;
    }
    value = static_cast<int>(v);
    return true;
}

// ---- Conversions and formatting --------------------------------------------

std::string HVString::BSTRtoCString(const BSTR& b)
{
    return BSTRToUtf8(b);
}

std::string HVString::BSTRToStdString(BSTR b)
{
    return BSTRToUtf8(b);
}

void HVString::CStringToBSTR(const std::string& s, BSTR* target)
{
    if (target != nullptr)
        *target = Utf8ToBSTR(s);
}

BSTR HVString::StdStringToBSTR(const std::string& s)
{
    return Utf8ToBSTR(s);
}

std::string HVString::CStringToStd(const std::string& s)
{
    return s;
}

std::string HVString::StdToCString(const std::string& s)
{
    // Going through the C string cuts the text at its first null byte, where CStringToStd keeps
    // all of it.
    return std::string(s.c_str());
}

const char* HVString::StdToCharPtr(const std::string& s)
{
    // The pointer belongs to s and holds only until s is changed or destroyed.
    return s.c_str();
}

std::string HVString::Format(const char* format, ...)
{
    if (format == nullptr)
        return {};
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and the writing pass below
    // gets the original.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n));
        // The extra byte is for the terminating zero, which lands on the string's own terminator.
        std::vsnprintf(out.data(), out.size() + 1, format, args);
    }
    va_end(args);
    return out;
}

std::string HVString::GuidToString(const GUID& g)
{
    // The text is 32 hex digits and 4 underscores, which with the terminator needs 37 bytes.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08X_%04X_%04X_%02X%02X_%02X%02X%02X%02X%02X%02X",
                  static_cast<unsigned>(g.Data1), static_cast<unsigned>(g.Data2),
                  static_cast<unsigned>(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                  g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

std::string HVString::GetUniqueStringGuid()
{
    return GuidToString(NewGuid());
}

// ---- Hash and free functions ---------------------------------------------------

uint32_t HVHash::Hash(const void* p)
{
    // Widening to 64 bits first keeps the shift by 32 defined where pointers have only 32 bits;
    // the high half is then 0.
    const uint64_t v = reinterpret_cast<uintptr_t>(p);
    const uint32_t lo = static_cast<uint32_t>(v) - 0x33072B17u;
    const uint32_t hi = static_cast<uint32_t>(v >> 32);
    // Rotates left by 5, so the bits pushed out at the top return at the bottom. Sums wrap modulo
    // 2 to the 32nd.
    return ((lo << 5) | (lo >> 27)) + hi;
}

int hvToLower(char* text)
{
    if (text == nullptr)
        return 0;
    int n = 0;
    for (; text[n] != '\0'; ++n)
        if (std::isupper(static_cast<unsigned char>(text[n])))
            text[n] = static_cast<char>(text[n] + 32);
    return n;
}

int hvlibReverseFind(const std::string& s, const char* set)
{
    if (s.empty() || set == nullptr)
        return kNotFound;
    return HVString::ReveseFindOneOf(s, len(s) - 1, set);
}

} // namespace YM
