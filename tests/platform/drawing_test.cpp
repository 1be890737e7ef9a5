/*
 * Checks fonts, text measuring, contexts and bitmaps, using FreeType itself as the reference for
 * sizes and pixels and libpng for saved images. A CFont is created for the resolution of a CDC and
 * selected into it for measuring; TextOut also needs a selected CBitmap to write to. SansContext
 * and Reference have to be built with the same size and resolution, or their numbers cannot be
 * compared. The tests expect the DejaVu fonts to be installed, DejaVu Sans at the fixed path
 * below. The face cache is shared by the fonts, so the test that switches it off switches it on
 * again.
 */
#include <ymbase/platform/drawing.h>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace YM;

namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The same face measured and drawn by FreeType directly, as a reference.
class Reference {
public:
    Reference(const std::string& file, int tenths, int dpi)
    {
        EXPECT_EQ(FT_Init_FreeType(&m_lib), 0);
        EXPECT_EQ(FT_New_Face(m_lib, file.c_str(), 0, &m_face), 0);
        FT_Size_RequestRec req{};
        req.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
        // Turns tenths of a point into 1/64 pixels, rounded to the nearest: a point is 1/72 inch,
        // hence tenths * dpi / 720 pixels. For 100 at 96 dpi this is (614400 + 360) / 720 = 853,
        // or 13.33 pixels.
        req.width = req.height = (FT_Long(tenths) * 64 * dpi + 360) / 720;
        EXPECT_EQ(FT_Request_Size(m_face, &req), 0);
        // FreeType gives both values in 1/64 pixels and the descender as a negative number, below
        // the baseline. Each is rounded up on its own, so their sum can be a pixel more than the
        // rounded sum.
        ascent = int((m_face->size->metrics.ascender + 63) >> 6);
        descent = int((-m_face->size->metrics.descender + 63) >> 6);
    }
    ~Reference()
    {
        // The face belongs to the library, so it has to go first: FT_Done_FreeType would release
        // it too and leave m_face dangling.
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_lib);
    }
    // A copy would hold the same two handles and release them a second time.
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    // Width of one line of ASCII text: the hinted advances rounded up.
    int Width(const std::string& line)
    {
        // The advances are added in 1/64 pixels and rounded once at the end, so no error builds up
        // from glyph to glyph. A sum of 129 gives (129 + 63) >> 6 = 3 pixels.
        FT_Pos pen = 0;
        for (unsigned char c : line) {
            EXPECT_EQ(FT_Load_Char(m_face, c, FT_LOAD_DEFAULT), 0);
            pen += m_face->glyph->advance.x;
        }
        return int((pen + 63) >> 6);
    }

    // Draws one ASCII line at (0, 0) over pixels (0xFFRRGGBB words) with the
    // blend the layer promises.
    void Draw(const std::string& line, std::vector<std::uint32_t>& px, int w, int h, COLORREF text)
    {
        FT_Pos pen = 0;
        for (unsigned char ch : line) {
            EXPECT_EQ(FT_Load_Char(m_face, ch, FT_LOAD_RENDER), 0);
            const FT_GlyphSlot g = m_face->glyph;
            // The pen is rounded to the nearest whole pixel before the glyph's own offset is
            // added. bitmap_top counts upwards from the baseline, which lies ascent rows below the
            // top of the line: with an ascent of 13 and a top of 10 the glyph starts in row 3.
            const int gx = int((pen + 32) >> 6) + g->bitmap_left, gy = ascent - g->bitmap_top;
            for (int r = 0; r < int(g->bitmap.rows); ++r)
                for (int c = 0; c < int(g->bitmap.width); ++c) {
                    const int x = gx + c, y = gy + r;
                    // Rows of the glyph bitmap are pitch bytes apart, which need not equal its
                    // width. Each byte is the coverage of one pixel, from 0 to 255.
                    const unsigned a = g->bitmap.buffer[r * g->bitmap.pitch + c];
                    if (x < 0 || y < 0 || x >= w || y >= h || a == 0)
                        continue;
                    std::uint32_t& d = px[std::size_t(y) * w + x];
                    // Coverage 0 gives dst and 255 gives t; adding 127 rounds to the nearest. For
                    // dst 0, t 255 and a 128 the result is (32640 + 127) / 255 = 128. The
                    // comparison with the layer is exact, so a change in this rounding shows up as
                    // failing pixels.
                    auto mix = [&](unsigned dst, unsigned t) { return (dst * (255 - a) + t * a + 127) / 255; };
                    d = 0xFF000000u | (mix((d >> 16) & 0xFF, GetRValue(text)) << 16) |
                        (mix((d >> 8) & 0xFF, GetGValue(text)) << 8) | mix(d & 0xFF, GetBValue(text));
                }
            pen += g->advance.x;
        }
    }

    int ascent = 0;
    int descent = 0;

private:
    FT_Library m_lib = nullptr;
    FT_Face m_face = nullptr;
};

// A context at dpi with DejaVu Sans at tenths selected.
struct SansContext {
    CDC dc;
    CFont font;
    explicit SansContext(int tenths, int dpi = 96)
    {
        // The resolution comes first, because CreatePointFont takes it from the context to work
        // out the size in pixels.
        EXPECT_TRUE(dc.SetResolution(dpi));
        EXPECT_TRUE(font.CreatePointFont(tenths, "DejaVu Sans", &dc));
        // Even the first selection returns a font, since a new context already has a default one.
        EXPECT_NE(dc.SelectObject(&font), nullptr);
    }
};

std::string TempPath(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr && *dir ? dir : "/tmp") + "/ymbase_drawing_" + name;
}

} // namespace

// ---- fonts ------------------------------------------------------------------------

TEST(DrawingFont, MatchesNamesIncludingMissingOnes)
{
    // A name with no matching face still yields a usable font from some installed file, while
    // GetLogFont goes on reporting the name that was asked for.
    for (const char* name : {"DejaVu Sans", "Arial", "No Such Face 12345", ""}) {
        CFont f;
        ASSERT_TRUE(f.CreatePointFont(100, name)) << name;
        EXPECT_NE(f.GetSafeHandle(), nullptr);
        EXPECT_FALSE(f.GetFontFile().empty()) << name;
        LOGFONT lf;
        ASSERT_TRUE(f.GetLogFont(&lf));
        EXPECT_EQ(std::string(lf.lfFaceName), name);
        // The minus sign marks an em height rather than the height of a whole line, as in GDI.
        EXPECT_EQ(lf.lfHeight, -13); // 13.33 px of em at 96 dpi
    }
    CFont sans;
    ASSERT_TRUE(sans.CreatePointFont(100, "DejaVu Sans"));
    EXPECT_EQ(sans.GetFontFile(), kDejaVuSans);
}

TEST(DrawingFont, BadSizesAndFilesFail)
{
    CDC dc;
    struct Case {
        int tenths;
        int dpi;
        bool ok;
    };
    // The size in pixels is tenths * dpi / 720 and has to lie between 1 and 2048. 5 at 96 dpi is
    // 0.67 and fails, 8 is 1.07 and passes, 15361 is just over 2048. The resolution counts too: at
    // 9600 dpi, 100 tenths make 1333 pixels, but 1000 make 13333. For 2000000000 the product no
    // longer fits in 32 bits.
    const Case cases[] = {
        {0, 96, false},     {-100, 96, false},    {5, 96, false},       // below one pixel of em
        {8, 96, true},      {100, 96, true},      {15360, 96, true},    // 2048 px: the largest em
        {15361, 96, false}, {2000000000, 96, false}, {100, 9600, true}, {1000, 9600, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(dc.SetResolution(c.dpi));
        CFont f;
        EXPECT_EQ(f.CreatePointFont(c.tenths, "DejaVu Sans", &dc), c.ok) << c.tenths << " at " << c.dpi;
        EXPECT_EQ(f.GetSafeHandle() != nullptr, c.ok);
    }
    CFont f;
    ASSERT_TRUE(f.CreatePointFont(100, "DejaVu Sans"));
    EXPECT_FALSE(f.CreatePointFont(0, "DejaVu Sans")); // a failed creation leaves the font empty
    EXPECT_EQ(f.GetSafeHandle(), nullptr);
    EXPECT_FALSE(f.DeleteObject());

    EXPECT_FALSE(f.CreateFontFile("/nonexistent/font.ttf", 100));
    EXPECT_FALSE(f.CreateFontFile(nullptr, 100));
    // Unlike the path above, this file exists and can be opened, so the refusal has to come from
    // its contents.
    const std::string junk = TempPath("junk.ttf");
    if (FILE* out = std::fopen(junk.c_str(), "wb")) {
        std::fputs("not a font at all", out);
        std::fclose(out);
    }
    EXPECT_FALSE(f.CreateFontFile(junk.c_str(), 100));
    std::remove(junk.c_str());
    EXPECT_TRUE(f.CreateFontFile(kDejaVuSans, 100));
    EXPECT_FALSE(f.CreateFontFile(kDejaVuSans, -1));

    LOGFONT lf;
    // Far beyond the largest em of 2048 pixels, so the limit holds for this way of creating a font
    // too.
    lf.lfHeight = 5000;
    EXPECT_FALSE(f.CreateFontIndirect(&lf));
    EXPECT_FALSE(f.CreateFontIndirect(nullptr));
    lf.lfHeight = -20;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "DejaVu Sans");
    ASSERT_TRUE(f.CreateFontIndirect(&lf));
    TEXTMETRIC tm;
    ASSERT_TRUE(f.GetTextMetrics(tm));
    // 150 * 96 / 720 = 20, the same em as lfHeight -20, so both routes must give the same metrics.
    Reference ref(kDejaVuSans, 150, 96); // 20 px of em
    EXPECT_EQ(tm.tmAscent, ref.ascent);
    EXPECT_EQ(tm.tmDescent, ref.descent);
}

TEST(DrawingFont, ManySizesCycleThroughTheFaceCache)
{
    // More sizes than the cache keeps: unused faces are dropped while fonts
    // in use keep theirs.
    CFont kept;
    ASSERT_TRUE(kept.CreatePointFont(90, "DejaVu Sans"));
    CDC dc;
    dc.SelectObject(&kept);
    const CSize before = dc.GetTextExtent("kept");
    // Two rounds over 200 sizes: in the second one, sizes whose faces were dropped in the meantime
    // have to be opened again.
    for (int round = 0; round < 2; ++round)
        for (int tenths = 100; tenths < 300; ++tenths) {
            CFont f;
            ASSERT_TRUE(f.CreatePointFont(tenths, "DejaVu Sans")) << tenths;
            // Declared after f, so it is destroyed before f at the end of each turn; then nothing
            // uses the face any longer and the cache may drop it.
            CDC other;
            other.SelectObject(&f);
            EXPECT_GT(other.GetTextExtent("x").cx, 0);
        }
    // kept stayed selected throughout, so its face must have outlived all the replacements and
    // still measure the same.
    EXPECT_EQ(dc.GetTextExtent("kept"), before);
}

// ---- measuring --------------------------------------------------------------------

TEST(DrawingMeasure, ExtentsMatchFreeTypeMetrics)
{
    const char* strings[] = {"Label 1234", "Wg", "iiiii", "A quick brown fox, 42!", " "};
    // Pairs of tenths of a point and dpi. Some give a broken number of pixels, such as 333 at 72
    // dpi with 33.3, and one a whole number, 240 at 300 dpi with 100.
    const int sizes[][2] = {{100, 96}, {85, 96}, {120, 96}, {100, 192}, {333, 72}, {240, 300}};
    for (const auto& sz : sizes) {
        SansContext sans(sz[0], sz[1]);
        CDC& dc = sans.dc;
        Reference ref(kDejaVuSans, sz[0], sz[1]);
        TEXTMETRIC tm;
        ASSERT_TRUE(dc.GetTextMetrics(tm));
        EXPECT_EQ(tm.tmAscent, ref.ascent);
        EXPECT_EQ(tm.tmHeight, ref.ascent + ref.descent);
        for (const char* s : strings) {
            const CSize e = dc.GetTextExtent(s);
            EXPECT_EQ(e.cx, ref.Width(s)) << s << " at " << sz[0] << "/" << sz[1];
            // The height comes from the font and not from the glyphs, so a lone space is as tall
            // as "Wg".
            EXPECT_EQ(e.cy, ref.ascent + ref.descent) << s;
        }
    }
}

TEST(DrawingMeasure, LinesEmptyTextAndInvalidUtf8)
{
    SansContext sans(100);
    CDC& dc = sans.dc;
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(tm));
    const LONG wide = dc.GetTextExtent("wide line").cx, narrow = dc.GetTextExtent("ab").cx;
    EXPECT_EQ(dc.GetTextExtent(""), (CSize{0, 0}));
    // The width is that of the widest line and the height counts the lines. A carriage return
    // before the line feed adds no width, and a line feed at the end opens one more, empty line:
    // "ab\n" has two lines and "\n\n" three. Empty text is the exception, with no line at all.
    EXPECT_EQ(dc.GetTextExtent("ab\nwide line"), (CSize{wide, 2 * tm.tmHeight}));
    EXPECT_EQ(dc.GetTextExtent("wide line\r\nab"), (CSize{wide, 2 * tm.tmHeight}));
    EXPECT_EQ(dc.GetTextExtent("ab\n"), (CSize{narrow, 2 * tm.tmHeight}));
    EXPECT_EQ(dc.GetTextExtent("\n\n"), (CSize{0, 3 * tm.tmHeight}));
    // Each invalid byte is one U+FFFD.
    const LONG fffd = dc.GetTextExtent("\xEF\xBF\xBD").cx;
    EXPECT_GT(fffd, 0);
    // FF can never occur in UTF-8, and C3 begins a two-byte sequence that the end of the text cuts
    // short; each is replaced on its own.
    EXPECT_EQ(dc.GetTextExtent("\xFF\xC3").cx, dc.GetTextExtent("\xEF\xBF\xBD\xEF\xBF\xBD").cx);
    // The explicit length puts the zero byte into the text, where it must not count as a line
    // break.
    EXPECT_EQ(dc.GetTextExtent(std::string("a\0b", 3)).cy, tm.tmHeight);
}

TEST(DrawingMeasure, DefaultFontAndCacheSwitch)
{
    CDC dc;
    CFont* stock = dc.GetCurrentFont();
    ASSERT_NE(stock, nullptr);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, "", &dc));
    EXPECT_EQ(stock->GetFontFile(), font.GetFontFile());
    const CSize withDefault = dc.GetTextExtent("Label 1234");
    // SelectObject returns the font selected until now, here the default one. The equal extents
    // after it show that the default font has the size of 100 tenths.
    EXPECT_EQ(dc.SelectObject(&font), stock);
    EXPECT_EQ(dc.GetTextExtent("Label 1234"), withDefault);

    const bool was = CFont::SetFaceCacheEnabled(false);
    EXPECT_TRUE(was);
    CFont uncached;
    ASSERT_TRUE(uncached.CreatePointFont(100, "", &dc));
    // The switch is static and would otherwise stay off for the tests that follow. It returns the
    // previous state, false here, and the font created without the cache stays usable after the
    // cache is back on.
    EXPECT_EQ(CFont::SetFaceCacheEnabled(true), false);
    dc.SelectObject(&uncached);
    EXPECT_EQ(dc.GetTextExtent("Label 1234"), withDefault);
}

// ---- contexts -----------------------------------------------------------------------

TEST(DrawingContext, StateAndSelection)
{
    CDC screen;
    EXPECT_EQ(screen.GetResolution(), 96);
    EXPECT_FALSE(screen.SetResolution(0));
    EXPECT_FALSE(screen.SetResolution(9601));
    EXPECT_TRUE(screen.SetResolution(144));
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    EXPECT_EQ(mem.GetResolution(), 144);
    // Without a source the context goes back to 96 dpi instead of keeping the 144 it had.
    EXPECT_TRUE(mem.CreateCompatibleDC(nullptr));
    EXPECT_EQ(mem.GetResolution(), 96);

    EXPECT_EQ(mem.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(mem.GetBkColor(), RGB(255, 255, 255));
    EXPECT_EQ(mem.GetBkMode(), OPAQUE);
    EXPECT_EQ(mem.SetTextColor(RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(mem.SetTextColor(RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(mem.SetBkColor(RGB(7, 8, 9)), RGB(255, 255, 255));
    EXPECT_EQ(mem.SetBkMode(TRANSPARENT), OPAQUE);
    // An unknown mode is refused with 0 and leaves the current mode as it was.
    EXPECT_EQ(mem.SetBkMode(7), 0);
    EXPECT_EQ(mem.GetBkMode(), TRANSPARENT);

    CFont empty;
    EXPECT_EQ(mem.SelectObject(&empty), nullptr);
    EXPECT_EQ(mem.SelectObject(static_cast<CFont*>(nullptr)), nullptr);
    CBitmap a, b;
    // A bitmap without pixels can be selected, unlike an empty font. The null here means that no
    // bitmap was selected before.
    EXPECT_EQ(mem.SelectObject(&a), nullptr);
    EXPECT_EQ(mem.SelectObject(&b), &a);
    EXPECT_EQ(mem.GetCurrentBitmap(), &b);
    // DeleteDC drops the selection and puts the drawing state back to its defaults, so the TextOut
    // below has nothing to draw on and fails.
    EXPECT_TRUE(mem.DeleteDC());
    EXPECT_EQ(mem.GetCurrentBitmap(), nullptr);
    EXPECT_EQ(mem.GetBkMode(), OPAQUE);
    EXPECT_FALSE(mem.TextOut(0, 0, "no surface"));
}

TEST(DrawingContext, AFontEmptiedAfterItsSelectionGivesWayToTheDefaultFont)
{
    CDC dc;
    const CSize byDefault = dc.GetTextExtent("Label 1234");
    TEXTMETRIC stock;
    ASSERT_TRUE(dc.GetTextMetrics(stock));
    CFont big;
    ASSERT_TRUE(big.CreatePointFont(400, "DejaVu Serif", &dc));
    dc.SelectObject(&big);
    // If both fonts measured alike, the equality checked after the failure would prove nothing.
    ASSERT_NE(dc.GetTextExtent("Label 1234"), byDefault);
    EXPECT_FALSE(big.CreatePointFont(0, "DejaVu Serif", &dc)); // fails: the font is empty now
    // Nothing was selected in between: the context has to notice by itself that its font has
    // become empty, when measuring as well as when drawing.
    EXPECT_NE(dc.GetCurrentFont(), &big);
    EXPECT_EQ(dc.GetTextExtent("Label 1234"), byDefault);
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(tm));
    EXPECT_EQ(tm.tmHeight, stock.tmHeight);
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, byDefault.cx, byDefault.cy));
    dc.SelectObject(&bmp);
    EXPECT_TRUE(dc.TextOut(0, 0, "Label 1234"));
}

// ---- bitmaps and drawing --------------------------------------------------------------

TEST(DrawingBitmap, SizesAndLimits)
{
    CBitmap bmp;
    EXPECT_TRUE(bmp.IsEmpty());
    EXPECT_EQ(bmp.GetBits(), nullptr);
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(nullptr, 3, 2));
    EXPECT_EQ(bmp.GetSize(), (CSize{3, 2}));
    EXPECT_EQ(bmp.GetPixel(2, 1), RGB(0, 0, 0));
    // Pixel (2, 1) is at index 1 * 3 + 2 = 5. A new bitmap is opaque black, with 0xFF in the top
    // byte.
    EXPECT_EQ(bmp.GetBits()[5], 0xFF000000u);
    bmp.SetPixel(2, 1, RGB(10, 20, 30));
    EXPECT_EQ(bmp.GetPixel(2, 1), RGB(10, 20, 30));
    // The words hold red above green above blue, here 0A 14 1E for 10, 20, 30, while a COLORREF
    // has red in its lowest byte. The two cannot be exchanged without conversion.
    EXPECT_EQ(bmp.GetBits()[5], 0xFF0A141Eu);
    for (auto xy : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}})
        EXPECT_EQ(bmp.GetPixel(xy.first, xy.second), CLR_INVALID);
    bmp.SetPixel(3, 0, RGB(1, 1, 1)); // ignored

    // Both the sides and the total are limited. 32768 x 1 has few pixels but too long a side; 8192
    // x 4097 is 33562624 pixels, one row over the limit of 33554432.
    const int bad[][2] = {{-1, 5}, {5, -1}, {32768, 1}, {1, 32768}, {32767, 32767}, {8192, 4097}};
    for (const auto& wh : bad) {
        CBitmap b;
        // Starting with pixels shows that a failed creation also releases the old ones.
        ASSERT_TRUE(b.CreateCompatibleBitmap(nullptr, 2, 2));
        EXPECT_FALSE(b.CreateCompatibleBitmap(nullptr, wh[0], wh[1])) << wh[0] << "x" << wh[1];
        EXPECT_TRUE(b.IsEmpty());
        EXPECT_EQ(b.GetBits(), nullptr);
    }
    CBitmap edge;
    EXPECT_TRUE(edge.CreateCompatibleBitmap(nullptr, 8192, 4096)); // exactly the pixel limit
    // A side of zero is no failure: the bitmap has no pixels and counts as empty, but it keeps its
    // size and still is an object that DeleteObject can delete once.
    EXPECT_TRUE(edge.CreateCompatibleBitmap(nullptr, 0, 17));
    EXPECT_TRUE(edge.IsEmpty());
    EXPECT_EQ(edge.GetSize(), (CSize{0, 17}));
    EXPECT_TRUE(edge.DeleteObject());
    EXPECT_FALSE(edge.DeleteObject());
}

TEST(DrawingBitmap, PngRoundTrip)
{
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(nullptr, 4, 3));
    // Each channel follows a different pattern, so swapped channels, rows or columns would show.
    // The largest values are 180, 200 and 5 and fit in a byte.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            bmp.SetPixel(x, y, RGB(BYTE(x * 60), BYTE(y * 100), BYTE(x + y)));
    const std::string path = TempPath("round.png");
    ASSERT_TRUE(bmp.SavePng(path.c_str()));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0);
    EXPECT_EQ(image.width, 4u);
    EXPECT_EQ(image.height, 3u);
    // The format has to be set before the buffer is sized, because PNG_IMAGE_SIZE depends on it;
    // RGBA gives four bytes for each pixel.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr), 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const unsigned char* p = &rgba[std::size_t(y * 4 + x) * 4];
            EXPECT_EQ(RGB(p[0], p[1], p[2]), bmp.GetPixel(x, y));
            EXPECT_EQ(p[3], 255);
        }
    std::remove(path.c_str());

    CBitmap empty;
    EXPECT_FALSE(empty.SavePng(path.c_str()));
    EXPECT_FALSE(bmp.SavePng("/nonexistent/dir/x.png"));
    EXPECT_FALSE(bmp.SavePng(nullptr));
}

TEST(DrawingText, PixelsMatchFreeTypeGlyphsBlended)
{
    // The three channels differ in both colours, so an exchange of red and blue cannot go
    // unnoticed.
    const COLORREF text = RGB(200, 10, 30), bk = RGB(20, 40, 250);
    // 15360 tenths is a 2048-pixel em: glyphs too large to be kept are drawn too.
    for (int tenths : {100, 180, 15360}) {
        SansContext sans(tenths);
        CDC& dc = sans.dc;
        // With an em of 2048 pixels two letters are enough; a longer text would make the bitmap
        // very large.
        const std::string s = tenths > 1000 ? "gW" : "Hgj&W";
        const CSize e = dc.GetTextExtent(s);
        CBitmap bmp;
        ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, e.cx, e.cy));
        dc.SelectObject(&bmp);
        dc.SetTextColor(text);
        dc.SetBkColor(bk);
        ASSERT_TRUE(dc.TextOut(0, 0, s));

        Reference ref(kDejaVuSans, tenths, 96);
        // Packed by hand rather than through the layer: 20, 40, 250 become 0xFF1428FA. The bitmap
        // is exactly as large as the text, so opaque output has to fill it completely before the
        // glyphs are blended.
        const std::uint32_t bkWord = 0xFF000000u | (250u << 0) | (40u << 8) | (20u << 16);
        std::vector<std::uint32_t> expect(std::size_t(e.cx) * e.cy, bkWord);
        ref.Draw(s, expect, e.cx, e.cy, text);
        // Counting pure text and pure background pixels makes sure that the match above them is
        // not one between two blank images.
        int textPixels = 0, bkPixels = 0;
        for (int y = 0; y < e.cy; ++y)
            for (int x = 0; x < e.cx; ++x) {
                ASSERT_EQ(bmp.GetBits()[std::size_t(y) * e.cx + x], expect[std::size_t(y) * e.cx + x])
                    << x << "," << y;
                textPixels += bmp.GetPixel(x, y) == text;
                bkPixels += bmp.GetPixel(x, y) == bk;
            }
        EXPECT_GT(textPixels, 10);
        EXPECT_GT(bkPixels, e.cx * e.cy / 3);
    }
}

TEST(DrawingText, TransparentKeepsTheBackgroundAndClips)
{
    SansContext sans(100);
    CDC& dc = sans.dc;
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 10, 8));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            bmp.SetPixel(x, y, RGB(0, 255, 0));
    dc.SelectObject(&bmp);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 0, 0));
    // Far outside, partly outside, negative: clipped, never written out of bounds.
    EXPECT_TRUE(dc.TextOut(-7, -9, "WWWW"));
    EXPECT_TRUE(dc.TextOut(1000000, 5, "WWWW"));
    EXPECT_TRUE(dc.TextOut(-2000000000, -2000000000, "WWWW"));
    EXPECT_TRUE(dc.TextOut(5, 3, "W\nW"));
    int green = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const COLORREF c = bmp.GetPixel(x, y);
            EXPECT_EQ(GetBValue(c), 0);
            // Red over green with coverage a gives a for red and 255 - a for green, so the sum
            // stays 255 however often glyphs overlap. A fill with the white default background
            // would break both checks.
            EXPECT_EQ(int(GetRValue(c)) + GetGValue(c), 255); // a mix of the two only
            green += c == RGB(0, 255, 0);
        }
    EXPECT_GT(green, 0);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(0, 0, 255));
    // Opaque output wholly outside fills nothing.
    std::vector<std::uint32_t> before(bmp.GetBits(), bmp.GetBits() + 80);
    // (10, 0) and (0, 8) are the first column and the first row past the 10 x 8 bitmap; the others
    // lie far out, where adding a text width must not wrap round into the visible area.
    const std::pair<int, int> outside[] = {{1000000, 0},     {10, 0},          {0, 8},
                                           {-2000000000, 0}, {0, -2000000000}, {2000000000, 2000000000}};
    for (auto xy : outside)
        EXPECT_TRUE(dc.TextOut(xy.first, xy.second, "WW")) << xy.first << "," << xy.second;
    EXPECT_TRUE(std::equal(before.begin(), before.end(), bmp.GetBits()));
    EXPECT_TRUE(dc.TextOut(0, 0, " ")); // a space fills its cell only
    EXPECT_EQ(bmp.GetPixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(bmp.GetPixel(9, 7), RGB(0, 255, 0)) << "outside the cell";
}

TEST(DrawingText, RandomBytesMeasureAndDrawWithinBounds)
{
    // Arbitrary bytes (invalid UTF-8, control characters, line feeds) at
    // arbitrary places: measured and drawn without a read or write outside.
    std::mt19937 rng(2027);
    SansContext sans(90);
    CDC& dc = sans.dc;
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 64, 40));
    dc.SelectObject(&bmp);
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(tm));
    for (int i = 0; i < 3000; ++i) {
        std::string s(rng() % 24, '\0');
        for (char& c : s)
            c = char(rng() % 4 == 0 ? "\n\r\xC3\xE2\x80\xF0\xFF"[rng() % 7] : rng() % 256);
        const CSize e = dc.GetTextExtent(s);
        // Only line feeds add lines; carriage returns and broken UTF-8 must leave the height
        // alone. Empty text has no height.
        EXPECT_EQ(e.cy, s.empty() ? 0 : tm.tmHeight * LONG(1 + std::count(s.begin(), s.end(), '\n')));
        dc.SetBkMode(rng() % 2 ? OPAQUE : TRANSPARENT);
        // The positions run from -60 to 59 and from -40 to 39 over a 64 x 40 bitmap, so texts
        // start outside the left and top edges and run over the right and bottom ones.
        EXPECT_TRUE(dc.TextOut(int(rng() % 120) - 60, int(rng() % 80) - 40, s));
    }
}

TEST(DrawingText, FontsAreUsableFromSeveralThreads)
{
    // Returns its pixels through out, because ASSERT_TRUE needs a function without a result. A
    // failed assertion ends this run early and leaves out shorter, which the comparison at the end
    // shows as well.
    auto render = [](std::vector<std::uint32_t>& out) {
        for (int i = 0; i < 50; ++i) {
            // Three sizes in turn, so the threads keep asking for the same few faces at the same
            // time.
            SansContext sans(100 + i % 3);
            CDC& dc = sans.dc;
            const std::string s = "Label " + std::to_string(1000 + i) + " \xE2\x82\xAC";
            const CSize e = dc.GetTextExtent(s);
            CBitmap bmp;
            ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, e.cx, e.cy));
            dc.SelectObject(&bmp);
            ASSERT_TRUE(dc.TextOut(0, 0, s));
            out.insert(out.end(), bmp.GetBits(), bmp.GetBits() + e.cx * e.cy);
        }
    };
    std::vector<std::uint32_t> alone;
    render(alone);
    // Sized before the threads start: each holds a reference to one element, which a growing
    // vector would invalidate.
    std::vector<std::vector<std::uint32_t>> results(4);
    std::vector<std::thread> threads;
    for (auto& r : results)
        threads.emplace_back(render, std::ref(r));
    // All threads have to be done before their results are read below.
    for (auto& t : threads)
        t.join();
    for (const auto& r : results)
        EXPECT_EQ(r, alone);
}
