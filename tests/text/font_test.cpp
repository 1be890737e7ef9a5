/*
 * Tests font descriptions, the platform fonts made from them, a cache of such fonts and a
 * reference-counted interface that edits a description in place. FontSpecs is the plain data;
 * FontQN holds its own copy plus a handle created on demand, while FontOI only points at a
 * FontSpecs, so the tests write through the interface and read the result from the local
 * description. Sizes are stored in tenths of a point, but the interface speaks whole points.
 * FontOI objects on the stack are marked with SetByVal before interfaces are taken from them, and
 * each interface obtained is released before the test ends.
 */
#include <ymbase/text/font.h>
#include <ymbase/text/string_utils.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace YM;

namespace {

// Takes over the caller's BSTR: the text is copied out first, then the BSTR is freed, so the
// argument must not be used or freed again.
std::string take(BSTR b)
{
    std::string s = HVString::BSTRToStdString(b);
    SysFreeString(b);
    return s;
}

void ExpectBytes(const unsigned char (&c)[3], int r, int g, int b)
{
    EXPECT_EQ(c[0], r);
    EXPECT_EQ(c[1], g);
    EXPECT_EQ(c[2], b);
}

// A FontOI over a local description, with its interface.
struct Shown {
    // Has to outlive the FontOI, which keeps a pointer to this member. The destructor body
    // releases the face before members are destroyed, so that order holds.
    FontSpecs specs;
    FontOI* oi = new FontOI(&specs);
    IHVFont* face = nullptr;
    Shown()
    {
        // EXPECT is used because the ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_EQ(oi->QueryInterface(IID_IHVFont, reinterpret_cast<void**>(&face)), S_OK);
        oi->Release(); // the interface holds the only reference now
    }
    // Drops the last reference, so oi is valid only as long as the Shown object lives.
    ~Shown() { face->Release(); }
};

} // namespace

// ---- FontSpecs ------------------------------------------------------------------

TEST(FontSpecs, Defaults)
{
    FontSpecs s;
    EXPECT_EQ(s.m_strName, "Arial");
    EXPECT_EQ(s.m_nSize, 100);
    ExpectBytes(s.m_color, 0, 0, 0);
    ExpectBytes(s.m_bkColor, 255, 255, 255);
    // Seven separate values, compared one by one so that a failure shows which attribute changed.
    const int attrs[7] = {400, 1, 0, 1, 0, 0, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(s.m_aAttrs[i], attrs[i]);
    EXPECT_EQ(s.GetColorRef(), RGB(0, 0, 0));
    EXPECT_EQ(s.GetBkColorRef(), RGB(255, 255, 255));
}

// Equality covers name, size, both colours and the attributes. Each case changes one field of a
// fresh default description, so a field left out of IsSame or of a copy route fails under its own
// label.
TEST(FontSpecs, IsSameComparesEveryFieldButCopiesAll)
{
    const FontSpecs base;
    struct Case {
        const char* what;
        void (*change)(FontSpecs&);
    };
    const Case cases[] = {
        {"name", [](FontSpecs& s) { s.m_strName = "arial"; }}, // case-sensitive
        {"size", [](FontSpecs& s) { s.m_nSize = 101; }},
        {"text colour", [](FontSpecs& s) { s.m_color[2] = 1; }},
        {"background", [](FontSpecs& s) { s.m_bkColor[0] = 254; }},
        {"attribute", [](FontSpecs& s) { s.m_aAttrs[6] = 1; }},
    };
    for (const Case& c : cases) {
        FontSpecs s;
        EXPECT_TRUE(s.IsSame(base)) << c.what;
        c.change(s);
        EXPECT_FALSE(s.IsSame(base)) << c.what;
        // Checked in both directions, because the comparison must not depend on which side was
        // changed.
        EXPECT_FALSE(base.IsSame(s)) << c.what;
        // Copy constructor, assignment and Copy are three separate routes, and each must carry the
        // changed field.
        FontSpecs copied(s), assigned, viaCopy;
        assigned = s;
        viaCopy.Copy(s);
        EXPECT_TRUE(copied.IsSame(s)) << c.what;
        EXPECT_TRUE(assigned.IsSame(s)) << c.what;
        EXPECT_TRUE(viaCopy.IsSame(s)) << c.what;
    }
}

TEST(FontSpecs, ColorBytesTruncateAndKeepLowBits)
{
    struct Case {
        float v;
        int byte;
    };
    // The value is scaled by 255, cut towards zero and reduced to its low 8 bits. So 0.5 gives
    // 127.5 and then 127; 2.0 gives 510, which is 0x1FE, leaving 254; -0.5 gives -127, whose low
    // byte is 129. A value far too big for an integer, such as 1e30, yields 0.
    const Case cases[] = {{1.0f, 255}, {0.5f, 127}, {0.0f, 0},   {0.999f, 254},
                          {2.0f, 254}, {-0.5f, 129}, {-0.001f, 0}, {1e30f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(hvColorByte(c.v), c.byte) << c.v;
    // Neither NaN nor infinity has an integer value, so a plain cast would be undefined; the
    // expected result is a definite 0.
    EXPECT_EQ(hvColorByte(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(hvColorByte(std::numeric_limits<float>::infinity()), 0);
    FontSpecs s;
    s.SetColor(1.0f, 0.5f, 2.0f); // no range check here
    ExpectBytes(s.m_color, 255, 127, 254);
}

// ---- FontQN and the cache ------------------------------------------------------------

TEST(FontQN, CopyAndAssignmentCopyTheDescriptionOnly)
{
    FontSpecs s;
    s.m_strName = "DejaVu Sans";
    FontQN a(s);
    EXPECT_EQ(a.GetSafeHandle(), nullptr);
    EXPECT_TRUE(a.m_specs.IsSame(s));
    // Gives the source a real handle. Without it, the null handles checked in b and c would prove
    // nothing.
    ASSERT_TRUE(a.CreateIndirect());
    FontQN b;
    b = a;
    EXPECT_TRUE(b.IsSame(a));
    EXPECT_EQ(b.GetSafeHandle(), nullptr);
    FontQN c(a);
    EXPECT_TRUE(c.IsSame(a));
    EXPECT_EQ(c.GetSafeHandle(), nullptr);
    const HFONT before = a.GetSafeHandle();
    // Assignment replaces the description while the old handle stays, so afterwards the two no
    // longer describe the same font.
    a = FontQN();
    EXPECT_EQ(a.GetSafeHandle(), before); // the handle is not touched
    EXPECT_EQ(a.m_specs.m_strName, "Arial");
}

TEST(FontQN, CreateIndirectUsesHeightInPixelsAndAtMost31Bytes)
{
    FontQN f;
    f.m_specs.m_strName = std::string(40, 'x');
    // The height is the size divided by ten with the remainder dropped: 129 becomes 12.
    f.m_specs.m_nSize = 129;
    ASSERT_TRUE(f.CreateIndirect()); // an unknown face still resolves to the best match
    LOGFONT lf;
    ASSERT_TRUE(f.GetLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, 12);
    EXPECT_EQ(std::string(lf.lfFaceName), std::string(31, 'x'));
    EXPECT_EQ(lf.lfWeight, 0);

    // A multi-byte character that would straddle byte 31 is left out whole.
    f.m_specs.m_strName = std::string(30, 'y') + "\xC3\xA9" + "z";
    ASSERT_TRUE(f.CreateIndirect());
    ASSERT_TRUE(f.GetLogFont(&lf));
    EXPECT_EQ(std::string(lf.lfFaceName), std::string(30, 'y'));

    // The font still holds a handle from the successful call above, so the first round also shows
    // that a failed call discards the earlier one. Size 9 fails because 9 / 10 is 0.
    for (int size : {9, 0, -100}) { // no whole pixel: fails and leaves no handle
        f.m_specs.m_nSize = size;
        EXPECT_FALSE(f.CreateIndirect()) << size;
        EXPECT_EQ(f.GetSafeHandle(), nullptr);
    }
}

TEST(FontQN, CreateSelectsTheFontAndReturnsThePreviousOne)
{
    CDC dc;
    FontQN a, b;
    a.m_specs.m_nSize = 120;
    // Without a context there is nothing to select into, so the result is null.
    EXPECT_EQ(a.Create(nullptr), nullptr);
    CFont* stock = a.Create(&dc);
    ASSERT_NE(stock, nullptr);
    EXPECT_NE(stock, &a); // the context's default font
    EXPECT_NE(a.GetSafeHandle(), nullptr);
    EXPECT_EQ(dc.GetCurrentFont(), &a);
    const HFONT handle = a.GetSafeHandle();
    // Each call returns the font that was selected before it, which lets a caller restore it: b
    // reports a, then a reports b.
    EXPECT_EQ(b.Create(&dc), &a);
    EXPECT_EQ(a.Create(&dc), &b);
    EXPECT_EQ(a.GetSafeHandle(), handle); // made once

    FontQN bad;
    // A zero size yields no platform font, and the context must then keep its current selection.
    bad.m_specs.m_nSize = 0;
    EXPECT_EQ(bad.Create(&dc), nullptr);
    EXPECT_EQ(dc.GetCurrentFont(), &a); // nothing selected
}

TEST(FontQNCache, OneFontPerDescription)
{
    FontQNCache cache;
    FontSpecs s;
    EXPECT_EQ(cache.Find(s), nullptr);
    // Looks for an equal description first and adds an entry only when there is none, so callers
    // share the pointer, which the cache owns.
    FontQN* first = cache.CreateFontA(s);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSafeHandle(), nullptr); // created later, by Create
    EXPECT_EQ(cache.CreateFontA(s), first);
    EXPECT_EQ(cache.GetSize(), 1);
    EXPECT_EQ(cache.Find(s), first);

    FontSpecs other = s;
    other.m_bkColor[1] = 0; // colours count
    FontQN* second = cache.CreateFontA(other);
    EXPECT_NE(second, first);
    EXPECT_EQ(cache.GetSize(), 2);
    EXPECT_EQ(cache.Find(other), second);
    EXPECT_EQ(cache.Find(s), first);

    // Add makes no search for duplicates and takes over the heap object. Find still returns the
    // earlier entry, so pointers handed out before stay the ones in use.
    cache.Add(new FontQN(s)); // a later equal entry is never found first
    EXPECT_EQ(cache.Find(s), first);
    cache.DeleteAll();
    EXPECT_EQ(cache.GetSize(), 0);
    EXPECT_EQ(cache.Find(s), nullptr);
    cache.CreateFontA(s); // deleted by the destructor (ASan would report a leak)
}

// ---- FontOI through IHVFont ------------------------------------------------------

TEST(FontOI, QueryInterfaceAndCounts)
{
    FontSpecs specs;
    FontOI oi(&specs);
    // Marks the local object as not heap-owned, so releasing its last interface must not delete
    // it. Its count then starts at 0, which is why three queries give 3.
    oi.SetByVal();
    EXPECT_EQ(oi.QueryInterface(IID_IHVFont, nullptr), YM_E_PARAMNOTOPTIONAL);
    IHVFont* f = nullptr;
    IUnknown* u1 = nullptr;
    IUnknown* u2 = nullptr;
    ASSERT_EQ(oi.QueryInterface(IID_IHVFont, reinterpret_cast<void**>(&f)), S_OK);
    ASSERT_EQ(f->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u1)), S_OK);
    ASSERT_EQ(oi.QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u2)), S_OK);
    // COM identity rule: asking for IUnknown by any route must give the same pointer, since
    // callers compare these to tell objects apart.
    EXPECT_EQ(u1, u2);
    EXPECT_EQ(static_cast<void*>(u1), static_cast<void*>(f));
    EXPECT_EQ(oi.GetRef(), 3u);
    void* id = nullptr;
    // Yields the object itself without adding a reference: the count stays 3, so id must not be
    // released.
    EXPECT_EQ(f->QueryInterface(IID_RefObj, &id), S_OK);
    EXPECT_EQ(id, static_cast<RefObj*>(&oi));
    EXPECT_EQ(oi.GetRef(), 3u);
    // Starts non-null so that the clearing of the out pointer on failure can be seen.
    void* none = &id;
    EXPECT_EQ(oi.QueryInterface(IID_IText, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    f->Release();
    u1->Release();
    u2->Release();
    EXPECT_EQ(oi.GetRef(), 0u);
}

TEST(FontOI, OwnerKeptAliveAndCopied)
{
    FontSpecs specs;
    FontOI owner(&specs);
    owner.SetByVal();
    IUnknown* unk = nullptr;
    ASSERT_EQ(owner.QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unk)), S_OK);
    EXPECT_EQ(owner.GetRef(), 1u);
    {
        // A FontOI built with an owner holds a reference on it, and a copy takes one more. Leaving
        // the block destroys both, and the owner's count falls from 3 back to 1.
        FontOI a(unk, &specs);
        EXPECT_EQ(owner.GetRef(), 2u);
        FontOI b(a);
        EXPECT_EQ(owner.GetRef(), 3u);
        EXPECT_EQ(b.m_pSpecs, &specs);
        EXPECT_EQ(b.GetRef(), a.GetRef());
    }
    EXPECT_EQ(owner.GetRef(), 1u);
    unk->Release();
}

TEST(FontOI, SizeAndName)
{
    Shown s;
    UINT pts = 0;
    EXPECT_EQ(s.face->GetSize(&pts), S_OK);
    EXPECT_EQ(pts, 10u);
    EXPECT_EQ(s.face->SetSize(12), S_OK);
    EXPECT_EQ(s.specs.m_nSize, 120);
    // This setter takes tenths directly. 125 is kept exactly, but GetSize reports 12 because the
    // half point is cut off.
    s.oi->SetFontSize(125);
    EXPECT_EQ(s.oi->GetFontSize(), 125);
    EXPECT_EQ(s.face->GetSize(&pts), S_OK);
    EXPECT_EQ(pts, 12u);
    EXPECT_EQ(s.face->GetSize(nullptr), YM_E_PARAMNOTOPTIONAL);
    // In tenths this would be 40,000,000,000, far above the 32-bit signed limit of 2,147,483,647.
    EXPECT_EQ(s.face->SetSize(4000000000u), S_OK); // saturates instead of wrapping negative
    EXPECT_EQ(s.specs.m_nSize, std::numeric_limits<std::int32_t>::max());

    EXPECT_EQ(s.face->SetName(nullptr), YM_E_PARAMNOTOPTIONAL);
    EXPECT_EQ(s.specs.m_strName, "Arial");
    EXPECT_EQ(s.face->SetName("DejaVu Serif"), S_OK);
    EXPECT_EQ(s.oi->GetFontName(), "DejaVu Serif");
    EXPECT_EQ(s.face->GetName(nullptr), YM_E_PARAMNOTOPTIONAL);
}

TEST(FontOI, GetNameIsAnOutParameter)
{
    Shown s;
    // The incoming value is neither read nor freed: a garbage pointer must
    // survive (ASan would catch a free or a read), and a caller's BSTR stays
    // valid and the caller's to free.
    BSTR mine = SysAllocString(u"keep");
    BSTR out = mine;
    ASSERT_EQ(s.face->GetName(&out), S_OK);
    EXPECT_NE(out, mine);
    EXPECT_EQ(take(out), "Arial");
    EXPECT_EQ(take(mine), "keep");
    BSTR garbage = reinterpret_cast<BSTR>(std::uintptr_t(0x10));
    ASSERT_EQ(s.face->GetName(&garbage), S_OK);
    EXPECT_EQ(take(garbage), "Arial");
}

TEST(FontOI, Colours)
{
    Shown s;
    // Starting at -1 shows that the zeros checked below were really written.
    float r = -1, g = -1, b = -1;
    EXPECT_EQ(s.face->GetColor(&r, &g, &b), S_OK);
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(s.face->SetColor(1.0f, 0.5f, 0.0f), S_OK);
    ExpectBytes(s.specs.m_color, 255, 127, 0);
    EXPECT_EQ(s.face->GetColor(&r, &g, &b), S_OK);
    EXPECT_EQ(r, 1.0f);
    // The round trip through a byte loses precision: 0.5 is stored as 127 and comes back as about
    // 0.498.
    EXPECT_EQ(g, 127.0f / 255.0f);
    EXPECT_EQ(b, 0.0f);

    // Each row puts a bad value in a different channel: above 1, below 0 and NaN. The bytes must
    // stay as they were, so all three channels are checked before one is stored.
    const float bad[][3] = {{1.5f, 0, 0}, {0, -0.1f, 0}, {0, 0, std::nanf("")}};
    for (const auto& v : bad) {
        EXPECT_EQ(s.face->SetColor(v[0], v[1], v[2]), YM_E_PARAMNOTOPTIONAL);
        ExpectBytes(s.specs.m_color, 255, 127, 0);
    }
    EXPECT_EQ(s.face->GetColor(nullptr, &g, &b), YM_E_PARAMNOTOPTIONAL);
    EXPECT_EQ(s.face->GetColor(&r, &g, nullptr), YM_E_PARAMNOTOPTIONAL);

    EXPECT_EQ(s.face->GetBkColor(&r, &g, &b), S_OK);
    EXPECT_EQ(g, 1.0f);
    EXPECT_EQ(s.face->SetBkColor(0.5f, 0.5f, 0.5f), S_OK);
    ExpectBytes(s.specs.m_bkColor, 127, 127, 127);
    // Unlike SetColor, the background setter has no range check: 2.0 is stored as 254 and -0.5 as
    // 129.
    EXPECT_EQ(s.face->SetBkColor(2.0f, -0.5f, 1.0f), S_OK); // accepted, low 8 bits
    ExpectBytes(s.specs.m_bkColor, 254, 129, 255);
    EXPECT_EQ(s.face->GetBkColor(&r, nullptr, &b), YM_E_PARAMNOTOPTIONAL);
    // Takes bytes from 0 to 255, not fractions.
    s.oi->SetBackgroundColor(1, 2, 3);
    ExpectBytes(s.specs.m_bkColor, 1, 2, 3);
}

TEST(FontOI, WithoutADescriptionEveryMethodIsUnexpected)
{
    // Interfaces can still be queried without a description; it is the font methods that fail. The
    // arguments below are valid, so the missing description is the only cause of the error.
    FontOI oi(nullptr);
    oi.SetByVal();
    IHVFont* f = nullptr;
    ASSERT_EQ(oi.QueryInterface(IID_IHVFont, reinterpret_cast<void**>(&f)), S_OK);
    UINT pts = 0;
    float r, g, b;
    BSTR name = nullptr;
    EXPECT_EQ(f->SetSize(1), E_UNEXPECTED);
    EXPECT_EQ(f->GetSize(&pts), E_UNEXPECTED);
    EXPECT_EQ(f->SetName("x"), E_UNEXPECTED);
    EXPECT_EQ(f->GetName(&name), E_UNEXPECTED);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(f->GetColor(&r, &g, &b), E_UNEXPECTED);
    EXPECT_EQ(f->SetColor(0, 0, 0), E_UNEXPECTED);
    EXPECT_EQ(f->GetBkColor(&r, &g, &b), E_UNEXPECTED);
    EXPECT_EQ(f->SetBkColor(0, 0, 0), E_UNEXPECTED);
    f->Release();
}
