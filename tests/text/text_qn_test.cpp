/*
 * Tests a reference-counted text object that holds a string and a font description, hands out font
 * interfaces over that description and draws itself into a bitmap. Setters and font interfaces
 * change only the description; UpdateFont then compares it with the one in the cached font and
 * replaces the font if they differ. CreateImage brings that font up to date, creates its platform
 * handle, measures the text and fills a bitmap of that size. The image tests compare the result
 * with an extent measured separately in a fresh context.
 */
#include <ymbase/text/string_utils.h>
#include <ymbase/text/text_qn.h>

#include <gtest/gtest.h>

#include <string>

using namespace YM;

namespace {

// Consumes the BSTR: its text is copied before it is freed, so the caller must not touch it
// afterwards.
std::string take(BSTR b)
{
    std::string s = HVString::BSTRToStdString(b);
    SysFreeString(b);
    return s;
}

// The caller gets a reference and must release it. EXPECT is used because ASSERT cannot appear in
// a function that returns a value; on failure the result stays null and the caller has to check
// it.
IHVFont* FontOf(TextQN& t)
{
    IHVFont* f = nullptr;
    EXPECT_EQ(t.QueryInterface(IID_IHVFont, reinterpret_cast<void**>(&f)), S_OK);
    return f;
}

} // namespace

// ---- Lifetime and interfaces ---------------------------------------------------------

TEST(TextQNLife, ConstructorsAndCopy)
{
    TextQN t;
    // A default text starts with one reference, which belongs to its creator. One built with true
    // starts at 0, because its lifetime is that of the variable, not of the count.
    EXPECT_EQ(t.GetRef(), 1u);
    EXPECT_FALSE(t.IsByVal());
    EXPECT_TRUE(t.m_strText.empty());
    EXPECT_TRUE(t.m_specs.IsSame(FontSpecs()));
    EXPECT_EQ(t.m_pFont, nullptr);
    TextQN byVal(true);
    EXPECT_EQ(byVal.GetRef(), 0u);
    EXPECT_TRUE(byVal.IsByVal());
    TextQN notByVal(false);
    EXPECT_EQ(notByVal.GetRef(), 1u);

    t.m_strText = "abc";
    t.SetFontSize(140);
    // Gives the source a font, so that the null pointer in the copy below means the font was
    // deliberately not shared.
    t.UpdateFont();
    ASSERT_NE(t.m_pFont, nullptr);
    TextQN copy(t);
    EXPECT_EQ(copy.m_strText, "abc");
    EXPECT_EQ(copy.GetFontSize(), 140);
    EXPECT_EQ(copy.m_pFont, nullptr); // no font of its own yet
    EXPECT_EQ(copy.GetRef(), t.GetRef());
    copy.UpdateFont();
    EXPECT_NE(copy.m_pFont, t.m_pFont);
}

TEST(TextQNLife, QueryInterface)
{
    TextQN t(true);
    EXPECT_EQ(t.QueryInterface(IID_IText, nullptr), YM_E_PARAMNOTOPTIONAL);
    EXPECT_EQ(t.QueryInterface(IID_IHVFont, nullptr), YM_E_PARAMNOTOPTIONAL);
    IText* text = nullptr;
    IUnknown* unk = nullptr;
    ASSERT_EQ(t.QueryInterface(IID_IText, reinterpret_cast<void**>(&text)), S_OK);
    ASSERT_EQ(text->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unk)), S_OK);
    // IText and IUnknown must be the same address, so that comparing IUnknown pointers identifies
    // the object.
    EXPECT_EQ(static_cast<void*>(unk), static_cast<void*>(text));
    EXPECT_EQ(t.GetRef(), 2u);
    void* id = nullptr;
    // Returns the object without counting a reference: the total stays 2, and id is not released.
    EXPECT_EQ(text->QueryInterface(IID_RefObj, &id), S_OK);
    EXPECT_EQ(id, static_cast<RefObj*>(&t));
    EXPECT_EQ(t.GetRef(), 2u);
    void* none = &id;
    EXPECT_EQ(t.QueryInterface(IID_IDictionary_QN, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    unk->Release();
    text->Release();
    EXPECT_EQ(t.GetRef(), 0u);
}

TEST(TextQNLife, IText)
{
    TextQN t(true);
    IText* text = nullptr;
    ASSERT_EQ(t.QueryInterface(IID_IText, reinterpret_cast<void**>(&text)), S_OK);
    EXPECT_EQ(text->SetText(nullptr), YM_E_PARAMNOTOPTIONAL);
    // Text goes in as UTF-8 and comes out as a BSTR, so the two-byte character shows that the
    // conversion works both ways.
    EXPECT_EQ(text->SetText("Label \xC3\xA9"), S_OK);
    EXPECT_EQ(t.m_strText, "Label \xC3\xA9");
    EXPECT_EQ(text->GetText(nullptr), YM_E_PARAMNOTOPTIONAL);
    BSTR mine = SysAllocString(u"mine");
    BSTR out = mine; // an out parameter: not read, not freed
    ASSERT_EQ(text->GetText(&out), S_OK);
    EXPECT_EQ(take(out), "Label \xC3\xA9");
    EXPECT_EQ(take(mine), "mine");
    text->Release();
}

TEST(TextQNLife, EachFontQueryMakesANewFontObjectOverTheSameDescription)
{
    TextQN* t = new TextQN; // count 1: ours
    IHVFont* a = FontOf(*t);
    IHVFont* b = FontOf(*t);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // One reference from the creator plus one from each of the two font objects.
    EXPECT_EQ(t->GetRef(), 3u); // each font object holds one reference on the text
    void* ida = nullptr;
    void* idb = nullptr;
    // These queries add no reference, so ida and idb are only for looking at the counts.
    a->QueryInterface(IID_RefObj, &ida);
    b->QueryInterface(IID_RefObj, &idb);
    EXPECT_EQ(static_cast<RefObj*>(ida)->GetRef(), 1u); // the caller's reference only

    // Both font objects point at the text's own description: 14 points set through a is stored as
    // 140 tenths and read back through b as 14.
    EXPECT_EQ(a->SetSize(14), S_OK);
    EXPECT_EQ(t->GetFontSize(), 140);
    UINT pts = 0;
    EXPECT_EQ(b->GetSize(&pts), S_OK);
    EXPECT_EQ(pts, 14u);
    EXPECT_EQ(b->SetName("DejaVu Serif"), S_OK);
    EXPECT_EQ(t->GetFontName(), "DejaVu Serif");

    // Gives up the creator's reference. The pointer t stays usable only because a and b still hold
    // the text, so it must not be touched after b is released.
    t->Release(); // the fonts keep the text alive
    EXPECT_EQ(t->GetRef(), 2u);
    EXPECT_EQ(a->SetColor(1, 0, 0), S_OK);
    EXPECT_EQ(t->m_specs.m_color[0], 255);
    a->Release();
    b->Release(); // the last reference: the text goes too (ASan checks)
}

TEST(TextQNLife, Setters)
{
    TextQN t;
    t.SetFontName("DejaVu Sans Mono");
    EXPECT_EQ(t.GetFontName(), "DejaVu Sans Mono");
    // Tenths of a point, stored unrounded: 95 is 9.5 points.
    t.SetFontSize(95);
    EXPECT_EQ(t.GetFontSize(), 95);
    t.SetFontColor(1, 2, 3);
    t.SetBackgroundColor(4, 5, 6);
    EXPECT_EQ(t.m_specs.GetColorRef(), RGB(1, 2, 3));
    EXPECT_EQ(t.m_specs.GetBkColorRef(), RGB(4, 5, 6));
}

// ---- UpdateFont ------------------------------------------------------------------------

TEST(TextQNFont, UpdateFontReplacesOnlyAFontThatNoLongerMatches)
{
    TextQN t;
    t.UpdateFont();
    // Kept to show by address that the later calls reuse this font instead of making a new one.
    FontQN* first = t.m_pFont;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->m_specs.IsSame(t.m_specs));
    EXPECT_EQ(first->GetSafeHandle(), nullptr); // the platform font comes with the image
    t.UpdateFont();
    EXPECT_EQ(t.m_pFont, first);
    t.m_strText = "text changes do not count";
    t.UpdateFont();
    EXPECT_EQ(t.m_pFont, first);

    struct Case {
        const char* what;
        void (*change)(TextQN&);
    };
    // One change for each kind of field that IsSame compares. Colours count too, although they do
    // not affect the shape of the letters.
    const Case cases[] = {
        {"name", [](TextQN& x) { x.SetFontName("DejaVu Serif"); }},
        {"size", [](TextQN& x) { x.SetFontSize(x.GetFontSize() + 10); }},
        {"colour", [](TextQN& x) { x.SetFontColor(9, 9, 9); }},
        {"background", [](TextQN& x) { x.SetBackgroundColor(8, 8, 8); }},
        {"attribute", [](TextQN& x) { x.m_specs.m_aAttrs[0] = 700; }},
    };
    // Changes pile up on the same text. After each one the font's description must match, and a
    // second call must keep the font. The new pointer is not required to differ from the old,
    // since an allocator may reuse a freed address.
    for (const Case& c : cases) {
        c.change(t);
        t.UpdateFont();
        ASSERT_NE(t.m_pFont, nullptr) << c.what;
        EXPECT_TRUE(t.m_pFont->m_specs.IsSame(t.m_specs)) << c.what;
        FontQN* now = t.m_pFont;
        t.UpdateFont();
        EXPECT_EQ(t.m_pFont, now) << c.what;
    }
}

// ---- CreateImage ---------------------------------------------------------------------

namespace {

// Every pixel of the image is a per-channel mix of the two colours; returns
// how many are exactly the text colour and exactly the background.
std::pair<int, int> CheckMix(const CBitmap& img, COLORREF text, COLORREF bk)
{
    // If both colours were equal, a matching pixel would count in both totals.
    int t = 0, b = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x) {
            const COLORREF c = img.GetPixel(x, y);
            const BYTE ch[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
            const BYTE lo[3] = {GetRValue(text), GetGValue(text), GetBValue(text)};
            const BYTE hi[3] = {GetRValue(bk), GetGValue(bk), GetBValue(bk)};
            // Smoothed edges blend the two colours, so exact equality would be too strict. Each
            // channel must instead lie between its two ends: with blue 160 for text and 200 for
            // background, 180 passes and 210 fails.
            for (int k = 0; k < 3; ++k) {
                EXPECT_GE(ch[k], std::min(lo[k], hi[k])) << x << "," << y;
                EXPECT_LE(ch[k], std::max(lo[k], hi[k])) << x << "," << y;
            }
            t += c == text;
            b += c == bk;
        }
    return {t, b};
}

// The extent of s in a context's own font made from the same description.
CSize Measure(const std::string& s, const char* face, int tenths, int dpi = 96)
{
    // A separate context keeps the measurement independent of the one under test.
    CDC dc;
    // Must come before the font is created, because the point size is turned into pixels using the
    // context's resolution. 100 tenths is about 13.3 pixels at 96 dpi and twice that at 192.
    dc.SetResolution(dpi);
    CFont f;
    EXPECT_TRUE(f.CreatePointFont(tenths, face, &dc));
    dc.SelectObject(&f);
    return dc.GetTextExtent(s);
}

} // namespace

TEST(TextQNImage, BitmapIsTheExtentWithTextColourOnBackground)
{
    CDC dc;
    TextQN t;
    t.m_strText = "Label 1234";
    t.SetFontName("DejaVu Sans");
    t.SetFontColor(0, 0, 160);
    t.SetBackgroundColor(255, 255, 200);
    CBitmap img;
    CSize extent;
    ASSERT_TRUE(t.CreateImage(&dc, img, &extent));
    EXPECT_EQ(extent, Measure("Label 1234", "DejaVu Sans", 100));
    EXPECT_EQ(img.GetSize(), extent);
    const auto [text, bk] = CheckMix(img, RGB(0, 0, 160), RGB(255, 255, 200));
    EXPECT_GT(text, 20); // the stems of L, l, 1 and 4
    // Letters cover a small part of their box, so more than half of the pixels must be plain
    // background.
    EXPECT_GT(bk, extent.cx * extent.cy / 2);
    EXPECT_EQ(img.GetPixel(extent.cx - 1, extent.cy - 1), RGB(255, 255, 200)); // below the baseline
    ASSERT_NE(t.m_pFont, nullptr);
    // UpdateFont alone leaves this handle null; drawing is what creates it.
    EXPECT_NE(t.m_pFont->GetSafeHandle(), nullptr);
    ASSERT_TRUE(t.CreateImage(&dc, img)); // the extent is optional
}

TEST(TextQNImage, NullContextChangesNothing)
{
    TextQN t;
    t.m_strText = "x";
    CBitmap img;
    // The 3 by 3 bitmap and the extent of 7 by 7 are marker values: if the call wrote to either
    // before rejecting the null context, the checks below would fail.
    ASSERT_TRUE(img.CreateCompatibleBitmap(nullptr, 3, 3));
    CSize extent{7, 7};
    EXPECT_FALSE(t.CreateImage(nullptr, img, &extent));
    EXPECT_EQ(img.GetSize(), (CSize{3, 3}));
    EXPECT_EQ(extent, (CSize{7, 7}));
    EXPECT_EQ(t.m_pFont, nullptr);
}

TEST(TextQNImage, NewBackgroundAndSameFontBetweenImages)
{
    CDC dc;
    TextQN t;
    t.m_strText = "Hello";
    CBitmap img;
    ASSERT_TRUE(t.CreateImage(&dc, img));
    FontQN* font = t.m_pFont;
    // The handle is compared as well as the pointer, since the same FontQN could have been given a
    // newly created platform font.
    const HFONT handle = font->GetSafeHandle();
    ASSERT_TRUE(t.CreateImage(&dc, img));
    EXPECT_EQ(t.m_pFont, font);
    EXPECT_EQ(t.m_pFont->GetSafeHandle(), handle);
    EXPECT_EQ(img.GetPixel(0, 0), RGB(255, 255, 255));

    // A colour change alone makes the cached font out of date, so the next image goes through the
    // replacement path and must show the new background.
    t.SetBackgroundColor(10, 200, 30);
    ASSERT_TRUE(t.CreateImage(&dc, img));
    EXPECT_EQ(img.GetPixel(0, 0), RGB(10, 200, 30));
    CheckMix(img, RGB(0, 0, 0), RGB(10, 200, 30));
    EXPECT_TRUE(t.m_pFont->m_specs.IsSame(t.m_specs));
}

TEST(TextQNImage, CopyMakesItsOwnFont)
{
    CDC dc;
    TextQN t;
    t.m_strText = "Copy";
    CBitmap a, b;
    ASSERT_TRUE(t.CreateImage(&dc, a));
    TextQN c(t);
    EXPECT_EQ(c.m_pFont, nullptr);
    ASSERT_TRUE(c.CreateImage(&dc, b));
    ASSERT_NE(c.m_pFont, nullptr);
    // Separate fonts let the text and its copy be changed or destroyed independently, while equal
    // descriptions must still give identical pixels.
    EXPECT_NE(c.m_pFont, t.m_pFont);
    EXPECT_EQ(a.GetSize(), b.GetSize());
    EXPECT_TRUE(std::equal(a.GetBits(), a.GetBits() + a.GetWidth() * a.GetHeight(), b.GetBits()));
}

TEST(TextQNImage, ResolutionAndLines)
{
    CDC dc;
    // Twice the 96 dpi default of Measure, so an image that ignored the context's resolution would
    // come out at the wrong size.
    ASSERT_TRUE(dc.SetResolution(192));
    TextQN t;
    t.m_strText = "two\nlines here";
    t.SetFontName("DejaVu Sans");
    CBitmap img;
    CSize extent;
    ASSERT_TRUE(t.CreateImage(&dc, img, &extent));
    EXPECT_EQ(extent, Measure(t.m_strText, "DejaVu Sans", 100, 192));
    // The line break adds a full line: the height is exactly twice that of a single line in the
    // same font.
    EXPECT_EQ(extent.cy, 2 * Measure("x", "DejaVu Sans", 100, 192).cy);
    EXPECT_EQ(img.GetSize(), extent);
    // The whole bitmap is covered, the short first line's right side included.
    CheckMix(img, RGB(0, 0, 0), RGB(255, 255, 255));
    // The first line is the shorter one, so this corner lies past its last letter and is coloured
    // only if the whole bitmap was filled.
    EXPECT_EQ(img.GetPixel(extent.cx - 1, 0), RGB(255, 255, 255));
}

TEST(TextQNImage, BadInput)
{
    CDC dc;
    TextQN t;
    CBitmap img;
    CSize extent{5, 5};
    // Empty text: an empty bitmap.
    ASSERT_TRUE(img.CreateCompatibleBitmap(nullptr, 4, 4));
    // Empty text counts as success. The old 4 by 4 bitmap is still discarded and the extent is set
    // to zero.
    EXPECT_TRUE(t.CreateImage(&dc, img, &extent));
    EXPECT_EQ(extent, (CSize{0, 0}));
    EXPECT_TRUE(img.IsEmpty());

    // Sizes the platform refuses: the context's default font draws the text.
    t.m_strText = "Label 1234";
    const CSize byDefault = Measure(t.m_strText, "", 100);
    // Zero and negative sizes give no usable height, 3 tenths of a point is about 0.4 pixels at 96
    // dpi, and the last value is far too large. The last one stays set after the loop, which is
    // why the size is put back to 100 for the next case.
    for (int size : {0, -100, 3, 2000000000}) {
        t.SetFontSize(size);
        EXPECT_TRUE(t.CreateImage(&dc, img, &extent)) << size;
        EXPECT_EQ(extent, byDefault) << size;
        EXPECT_EQ(img.GetSize(), byDefault) << size;
        // The font object exists but has no platform handle, which shows that the text was drawn
        // without it.
        EXPECT_EQ(t.m_pFont->GetSafeHandle(), nullptr) << size;
    }

    // A face that does not exist still renders (with the best match).
    t.SetFontSize(100);
    t.SetFontName("No Such Face At All");
    EXPECT_TRUE(t.CreateImage(&dc, img, &extent));
    EXPECT_GT(extent.cx, 0);
    EXPECT_EQ(img.GetSize(), extent);

    // Text too large for a bitmap: failure, an empty image, no huge allocation.
    t.m_strText = std::string(20000, 'W');
    EXPECT_FALSE(t.CreateImage(&dc, img, &extent));
    // The extent is reported even though the call fails, so a caller can see how large the text
    // would have been. The image from the previous case must be gone.
    EXPECT_GT(extent.cx, kMaxBitmapSide);
    EXPECT_TRUE(img.IsEmpty());
    t.m_strText.assign(3000, '\n');
    t.SetFontSize(15000); // about 2000 px a line
    // The height alone has to trigger the failure. 15000 tenths is 1500 points, or 2000 pixels at
    // 96 dpi, so 3000 lines come to about 6,000,000 pixels, while the width is 0 because the lines
    // are empty. A check based on the area alone would see zero and miss this.
    EXPECT_FALSE(t.CreateImage(&dc, img, &extent));
    EXPECT_EQ(extent.cx, 0);
    EXPECT_TRUE(img.IsEmpty());
}
