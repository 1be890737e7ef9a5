// The resource section format: identifiers, building, the checks of the
// reader on damaged sections, and lookup.
#include <ymbase/platform/exception.h>
#include <ymbase/platform/module_file.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using YM::ResourceId;
using YM::ResourceItem;
using YM::ResourceSection;

namespace {

using Bytes = std::vector<unsigned char>;

// Turns text or a number in pointer form into an identifier and fails the test if Set refuses it.
// The message prints "number" for the latter, because streaming such a pointer as text would read
// from a meaningless address.
ResourceId Id(const char* p)
{
    ResourceId id;
    EXPECT_TRUE(id.Set(p)) << (YM::IsIntResource(p) ? "number" : p);
    return id;
}

ResourceItem Item(const char* type, const char* name, Bytes bytes, YM::WORD lang = 1033)
{
    return {Id(type), Id(name), lang, std::move(bytes)};
}

// Four entries handed over out of order. Sorted, they become #10/#1, BIN/#5, TEXT/a and TEXT/b,
// and the damage table further down relies on these positions.
Bytes Sample()
{
    Bytes out;
    EXPECT_TRUE(ResourceSection::Build({Item("TEXT", "b", {1, 2, 3}), Item("#10", "#1", {}),
                                        Item("TEXT", "a", Bytes(20, 7)), Item("BIN", "#5", {9})},
                                       out));
    return out;
}

// Writes the low byte first, whatever the host's byte order: 0x8001000A becomes 0A 00 01 80.
void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
}

} // namespace

TEST(ResourceIdentifier, DecodesNumbersAndStrings)
{
    struct Case {
        const char* text;
        bool ok;
        bool numeric;
        // The pairs sit on the limits: 65535 is the largest number and 65536 is refused, while 0
        // is refused and leading zeros are not. The numeric and id columns are compared just for
        // accepted texts.
        unsigned id;
    } cases[] = {
        {"TEXT", true, false, 0},   {"#1", true, true, 1},     {"#65535", true, true, 65535},
        {"#65536", false, false, 0}, {"#0", false, false, 0},  {"#", false, false, 0},
        {"#12a", false, false, 0},  {"", false, false, 0},     {"#0001", true, true, 1},
        {"#1234567", false, false, 0},
    };
    for (const Case& c : cases) {
        ResourceId id;
        EXPECT_EQ(id.Set(c.text), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(id.bNumeric, c.numeric) << c.text;
            EXPECT_EQ(id.nId, c.id) << c.text;
        }
    }
    ResourceId id;
    EXPECT_FALSE(id.Set(nullptr));
    EXPECT_TRUE(id.Set(YM::MakeIntResource(300)));
    EXPECT_TRUE(id.bNumeric);
    EXPECT_EQ(id.ToString(), "#300");
    // 255 bytes is the longest accepted string.
    EXPECT_TRUE(id.Set(std::string(255, 'x').c_str()));
    EXPECT_FALSE(id.Set(std::string(256, 'x').c_str()));
    EXPECT_TRUE(Id("#7") < Id("A")) << "numbers sort first";
    // 0xC3 is negative as a signed char and would then sort before 'B', so this pins the unsigned
    // comparison.
    EXPECT_TRUE(Id("B") < Id("\xc3\xa9")) << "strings by unsigned bytes";
    EXPECT_TRUE(Id("#7") == Id(YM::MakeIntResource(7)));
}

TEST(ResourceSectionFormat, BuildsSortedAndFindsEveryEntry)
{
    const Bytes sec = Sample();
    ASSERT_EQ(std::memcmp(sec.data(), "YMRS", 4), 0);
    EXPECT_EQ(sec.size() % 8, 0u);
    ResourceSection s;
    ASSERT_TRUE(s.Parse(sec.data(), sec.size()));
    ASSERT_EQ(s.GetCount(), 4u);
    // Expected order: by type and then by name, with numbers ahead of strings at both levels.
    const char* order[][2] = {{"#10", "#1"}, {"BIN", "#5"}, {"TEXT", "a"}, {"TEXT", "b"}};
    for (std::uint32_t i = 0; i < 4; ++i) {
        ResourceId type, name;
        YM::WORD lang;
        const unsigned char* bytes;
        std::uint32_t size;
        s.GetEntry(i, type, name, lang, bytes, size);
        EXPECT_EQ(type.ToString(), order[i][0]);
        EXPECT_EQ(name.ToString(), order[i][1]);
        EXPECT_EQ(lang, 1033);
        EXPECT_EQ(std::size_t(bytes - sec.data()) % 8, 0u) << "bytes start at a multiple of 8";
        const unsigned char* found;
        std::uint32_t n;
        // The identifiers read back from the entry serve as the search key, so the directory and
        // the lookup must agree on the same bytes.
        ASSERT_TRUE(s.Find(type, name, found, n));
        EXPECT_EQ(found, bytes);
        EXPECT_EQ(n, size);
    }
    const unsigned char* p;
    std::uint32_t n;
    // The misses are a name past the last entry, a wrong number under an existing type, and a type
    // that is just a prefix of a stored one.
    EXPECT_FALSE(s.Find(Id("TEXT"), Id("c"), p, n));
    EXPECT_FALSE(s.Find(Id("#10"), Id("#2"), p, n));
    EXPECT_FALSE(s.Find(Id("TEX"), Id("a"), p, n));
    bool thrown = false;
    try {
        ResourceId t, nm;
        YM::WORD l;
        // With four entries the valid indexes are 0 to 3, so 4 is the first one refused. The
        // exception arrives as a pointer, which AdoptException takes over.
        s.GetEntry(4, t, nm, l, p, n);
    } catch (YM::CInvalidArgException* e) {
        YM::AdoptException(e);
        thrown = true;
    }
    EXPECT_TRUE(thrown) << "an index past the end";
}

TEST(ResourceSectionFormat, PrefersLanguage1033ElseTheLowest)
{
    Bytes sec;
    // For "n", 1033 must win although 7 is lower. For "m" there is no 1033, so 9 wins over 2000
    // even though it was given last.
    ASSERT_TRUE(ResourceSection::Build({Item("T", "n", {1}, 7), Item("T", "n", {2}, 1033), Item("T", "n", {3}, 2000),
                                        Item("T", "m", {4}, 2000), Item("T", "m", {5}, 9)},
                                       sec));
    ResourceSection s;
    ASSERT_TRUE(s.Parse(sec.data(), sec.size()));
    const unsigned char* p;
    std::uint32_t n;
    ASSERT_TRUE(s.Find(Id("T"), Id("n"), p, n));
    EXPECT_EQ(*p, 2);
    ASSERT_TRUE(s.Find(Id("T"), Id("m"), p, n));
    EXPECT_EQ(*p, 5);
}

TEST(ResourceSectionFormat, BuildRefusesDuplicates)
{
    // The one byte put in beforehand shows whether a refused build wrote to its output.
    Bytes out = {1};
    // Both items have the default language, so type, name and language all coincide. Entries that
    // differ in language are accepted, as the test above shows.
    EXPECT_FALSE(ResourceSection::Build({Item("T", "n", {1}), Item("T", "n", {2})}, out));
    EXPECT_EQ(out, Bytes{1}) << "untouched";
    EXPECT_TRUE(ResourceSection::Build({}, out));
    ResourceSection s;
    EXPECT_TRUE(s.Parse(out.data(), out.size()));
    EXPECT_EQ(s.GetCount(), 0u);
}

TEST(ResourceSectionFormat, DamagedSectionsAreRefusedWhole)
{
    const Bytes good = Sample();
    // One reader serves every case, so a refused Parse must also leave it with no entries.
    ResourceSection s;
    // Each case damages a copy of the sample; none may parse.
    struct Damage {
        const char* what;
        // The offsets follow the layout: a 16-byte header with the count at byte 8, then 24-byte
        // entries. Entry i starts at 16 + 24 * i, with its data offset at +12 and its size at +16.
        // The top bit of an identifier field marks a number, which must fit 16 bits, so 0x8001000A
        // is refused. In the wrapping case 8 + 0xFFFFFFFC comes to 4 in 32 bits, which would pass
        // a check done on the wrapped sum.
        void (*apply)(Bytes&);
    } damages[] = {
        {"bad magic", [](Bytes& b) { b[0] = 'X'; }},
        {"unknown version", [](Bytes& b) { b[4] = 2; }},
        {"other header size", [](Bytes& b) { b[6] = 20; }},
        {"other entry size", [](Bytes& b) { b[12] = 32; }},
        {"count beyond the section", [](Bytes& b) { Put32(b, 8, 5); }},
        {"huge count", [](Bytes& b) { Put32(b, 8, 0xFFFFFFFFu); }},
        {"string offset beyond the section", [](Bytes& b) { Put32(b, 16 + 24 * 2, std::uint32_t(b.size())); }},
        {"string without terminator", [](Bytes& b) { Put32(b, 16 + 24 * 2, std::uint32_t(b.size() - 1)); b.back() = 'x'; }},
        {"empty string", [](Bytes& b) { Put32(b, 16 + 24 * 2, std::uint32_t(b.size() - 1)); b.back() = 0; }},
        {"numeric id 0", [](Bytes& b) { Put32(b, 16, 0x80000000u); }},
        {"numeric id with high bits", [](Bytes& b) { Put32(b, 16, 0x8001000Au); }},
        {"bytes beyond the section", [](Bytes& b) { Put32(b, 16 + 24 * 3 + 16, std::uint32_t(b.size())); }},
        {"offset beyond the section", [](Bytes& b) { Put32(b, 16 + 24 * 3 + 12, 0xFFFFFFF0u); }},
        {"wrapping offset + size", [](Bytes& b) { Put32(b, 16 + 24 * 3 + 12, 8); Put32(b, 16 + 24 * 3 + 16, 0xFFFFFFFCu); }},
        {"entries out of order", [](Bytes& b) { std::swap_ranges(b.begin() + 16, b.begin() + 40, b.begin() + 40); }},
        {"duplicate entries", [](Bytes& b) { std::copy(b.begin() + 64, b.begin() + 88, b.begin() + 88); }},
        {"truncated directory", [](Bytes& b) { b.resize(16 + 24 * 3); }},
        {"truncated header", [](Bytes& b) { b.resize(15); }},
    };
    for (const Damage& d : damages) {
        Bytes b = good;
        d.apply(b);
        EXPECT_FALSE(s.Parse(b.data(), b.size())) << d.what;
        EXPECT_EQ(s.GetCount(), 0u) << d.what;
    }
    EXPECT_FALSE(s.Parse(nullptr, 100));
    // The undamaged sample still parses with the same reader, so the refusals above come from the
    // damage and leave no lasting state.
    EXPECT_TRUE(s.Parse(good.data(), good.size()));
}

TEST(ModuleFileOpen, RefusesWhatIsNotAModule)
{
    YM::ModuleFile f;
    std::string why;
    EXPECT_FALSE(f.Open("/nonexistent/x.so", &why));
    EXPECT_NE(why.find("cannot open"), std::string::npos) << why;
    // A directory exists but is no regular file, so it is refused for a different reason than a
    // missing path.
    EXPECT_FALSE(f.Open("/", &why));
    EXPECT_EQ(why, "not a regular file");
    EXPECT_FALSE(f.Open(nullptr, &why));
    std::string error;
    EXPECT_FALSE(YM::UpdateModuleResources("/nonexistent/x.so", {}, &error));
    EXPECT_FALSE(error.empty());
}

TEST(ResourceSectionFormat, KeysThatAreNoIdentifierFindNothing)
{
    // The string "ab" ends the section; keys that are no valid identifier
    // (a zero byte inside, empty, too long, number 0) must match nothing and
    // read nothing past it.
    Bytes sec;
    ASSERT_TRUE(ResourceSection::Build({Item("T", "ab", {})}, sec));
    ResourceSection s;
    ASSERT_TRUE(s.Parse(sec.data(), sec.size()));
    ResourceId zeroInside;
    // Set refuses such strings, so the fields are filled directly. This name starts with the
    // stored "ab" and its terminating zero, so a comparison that stopped at the zero would take it
    // for a match.
    zeroInside.strName = std::string("ab\0", 3) + std::string(400, 'x');
    ResourceId empty, tooLong, zero;
    tooLong.strName = std::string(256, 'a');
    zero.bNumeric = true;
    const unsigned char* p;
    std::uint32_t n;
    // Each bad key is tried once as the name and once as the type, with a valid identifier in the
    // other place.
    for (const ResourceId* key : {&zeroInside, &empty, &tooLong, &zero}) {
        EXPECT_FALSE(s.Find(Id("T"), *key, p, n));
        EXPECT_FALSE(s.Find(*key, Id("ab"), p, n));
    }
    EXPECT_TRUE(s.Find(Id("T"), Id("ab"), p, n));
    // Build refuses them rather than write a section that Parse refuses.
    for (const ResourceId* key : {&zeroInside, &empty, &tooLong, &zero}) {
        // Refilled on every pass, so each pair of refusals is checked for leaving the output
        // alone.
        Bytes out = {1};
        EXPECT_FALSE(ResourceSection::Build({{Id("T"), *key, 1033, {}}}, out));
        EXPECT_FALSE(ResourceSection::Build({{*key, Id("T"), 1033, {}}}, out));
        EXPECT_EQ(out, Bytes{1});
    }
}
