/*
 * Draws UTF-8 text into 32-bit pixel memory with FreeType, finding font files through fontconfig,
 * and saves the result as PNG. A CFont owns a handle that shares a SizedFace, one face at one em
 * size with its rendered glyphs; CDC picks the font, measures the text and blends each glyph into
 * the selected CBitmap. Two kinds of lock are used: the one in FontSystem covers lookup, loading
 * and release of faces, and each SizedFace has its own for rendering. Font lookup therefore comes
 * first, and the face lock is taken only once the font is known.
 */
#include <ymbase/platform/drawing.h>

#include <ymbase/platform/unicode.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>

namespace YM {

namespace {

// ---- glyphs of one face at one size ------------------------------------------

// A glyph's advance (1/64 pixel) and its coverage bitmap (one byte per
// pixel, 0 to 255, rows of width bytes), placed left/top from the pen on
// the baseline.
struct Glyph {
    FT_Pos advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::size_t offset = 0; // into SizedFace::pool
    bool cached = false; // bitmap in the pool (else only the advance is kept)
};

// Bytes of glyph bitmaps one face keeps before it starts again.
constexpr std::size_t kGlyphPoolBytes = 8u << 20;
constexpr std::size_t kMaxGlyphEntries = 1u << 16;

// A face loaded at one em size, with the glyphs rendered so far. One thread
// at a time: hold `mutex` while using it.
struct SizedFace {
    std::mutex mutex;
    FT_Face face = nullptr;
    std::string file;
    LONG ascent = 0;
    LONG descent = 0;
    std::array<Glyph, 128> ascii{};
    std::unordered_map<char32_t, Glyph> others;
    // Glyphs refer to this by offset because growing the vector may move its storage, which would
    // leave stored pointers dangling.
    std::vector<unsigned char> pool;

    ~SizedFace();

    // The glyph of code point cp, rendered; bits receives its coverage (valid
    // until the next call). Null when FreeType cannot load it.
    const Glyph* Get(char32_t cp, const unsigned char*& bits);
    // The pool and both glyph tables must be emptied together, since a glyph still marked cached
    // would point at bytes that are gone or reused.
    void Clear()
    {
        ascii.fill(Glyph{});
        others.clear();
        pool.clear();
    }
};

// ---- process-wide font state -------------------------------------------------

struct FaceFile {
    std::string file;
    int index = 0;
    bool found = false;
};

struct FaceKey {
    std::string file;
    int index;
    FT_F26Dot6 em;
    // Compares the two numbers before the path, so the string is examined only for faces of equal
    // size and index. All three take part, or distinct faces would share one cache entry.
    bool operator<(const FaceKey& o) const
    {
        if (em != o.em)
            return em < o.em;
        if (index != o.index)
            return index < o.index;
        return file < o.file;
    }
};

// This is the size at which FindFace starts dropping unused faces, not a hard limit: when fonts
// hold all 64, the map still grows.
constexpr std::size_t kMaxCachedFaces = 64;
constexpr std::size_t kMaxCachedNames = 1024;

struct FontSystem {
    std::mutex mutex; // guards everything here, FT_New_Face and FT_Done_Face
    FT_Library library = nullptr;
    // Remembers a failed start of FreeType so that later loads give up at once instead of trying
    // again.
    bool libraryFailed = false;
    std::unordered_map<std::string, FaceFile> names;
    std::map<FaceKey, std::shared_ptr<SizedFace>> faces;
    std::map<int, CFont*> stockFonts; // default font per resolution, never freed
};

// Never destroyed: fonts may be released by static objects at exit.
FontSystem& System()
{
    static FontSystem* system = new FontSystem;
    return *system;
}

// Read on each lookup. Turning it off bypasses the stored names and faces but does not discard
// them, so they serve again once it is turned back on.
std::atomic<bool> g_faceCacheEnabled{true};

// Takes the FontSystem mutex, so the last reference to a face must never be released by a thread
// that already holds it; the mutex is not recursive.
SizedFace::~SizedFace()
{
    if (face != nullptr) {
        std::lock_guard<std::mutex> lock(System().mutex);
        FT_Done_Face(face);
    }
}

const Glyph* SizedFace::Get(char32_t cp, const unsigned char*& bits)
{
    Glyph* g;
    if (cp < 128) {
        g = &ascii[cp];
    } else {
        // Only a new entry can push the table past its limit, so a code point already present does
        // not cause a reset.
        if (others.size() >= kMaxGlyphEntries && others.find(cp) == others.end())
            Clear();
        g = &others[cp];
    }
    if (g->cached) {
        bits = pool.data() + g->offset;
        return g;
    }
    // On failure the entry stays behind with cached false, so the next request for this code point
    // tries FreeType again.
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0)
        return nullptr;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g->advance = slot->advance.x;
    g->left = slot->bitmap_left;
    g->top = slot->bitmap_top;
    g->width = int(bm.width);
    g->rows = int(bm.rows);
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.num_grays != 256) { // not 8-bit coverage
        g->width = g->rows = 0; // keep the advance, draw nothing
        bits = nullptr;
        return g;
    }
    const std::size_t bytes = std::size_t(g->width) * std::size_t(g->rows);
    unsigned char* dst;
    // Bitmaps up to 512 KiB, a sixteenth of the pool, are kept. Larger ones would fill the pool
    // quickly and force frequent resets.
    if (bytes <= kGlyphPoolBytes / 16) {
        if (pool.size() + bytes > kGlyphPoolBytes) {
            // Clear wipes the ASCII table and destroys the entries in others, so g is dead
            // afterwards. The measurements are saved first and put into a freshly looked-up entry.
            const Glyph keep = *g;
            Clear();
            g = cp < 128 ? &ascii[cp] : &others[cp];
            *g = keep;
        }
        g->offset = pool.size();
        pool.resize(pool.size() + bytes);
        g->cached = true;
        dst = pool.data() + g->offset;
    } else { // too large to keep: this call's copy only
        // One buffer per thread serves every face, so a large glyph's coverage lasts only until
        // this thread renders another large one. The glyph stays uncached and is rendered again
        // each time.
        static thread_local std::vector<unsigned char> scratch;
        scratch.resize(bytes);
        dst = scratch.data();
    }
    for (int r = 0; r < g->rows; ++r) // FreeType's rows are pitch bytes apart
        std::memcpy(dst + std::size_t(r) * std::size_t(g->width), bm.buffer + std::ptrdiff_t(r) * bm.pitch,
                    std::size_t(g->width));
    bits = dst;
    return g;
}

// Needs System().mutex held.
FT_Library Library(FontSystem& sys)
{
    if (sys.library == nullptr && !sys.libraryFailed && FT_Init_FreeType(&sys.library) != 0) {
        sys.library = nullptr;
        sys.libraryFailed = true;
    }
    return sys.library;
}

// The font file fontconfig matches for a face name (best match; empty name:
// the default face), remembered when the cache is on. Needs System().mutex held.
FaceFile MatchName(FontSystem& sys, const std::string& name, bool cache)
{
    // Failed matches are stored as well, so a name without a font does not repeat the fontconfig
    // search while the cache is on.
    if (auto it = sys.names.find(name); cache && it != sys.names.end())
        return it->second;
    FaceFile result;
    if (FcInit()) {
        if (FcPattern* pat = FcPatternCreate()) {
            if (!name.empty())
                FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
            // Asks for outline fonts, because LoadFace rejects a face that cannot be scaled.
            FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
            FcConfigSubstitute(nullptr, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult res = FcResultNoMatch;
            if (FcPattern* match = FcFontMatch(nullptr, pat, &res)) {
                FcChar8* file = nullptr;
                int index = 0;
                if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                    // The string belongs to match, so it is copied before the pattern is destroyed
                    // below.
                    result.file = reinterpret_cast<const char*>(file);
                    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
                        result.index = index;
                    result.found = true;
                }
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pat);
        }
    }
    if (cache) {
        // A full table is emptied whole; the names still in use are simply matched again.
        if (sys.names.size() >= kMaxCachedNames)
            sys.names.clear();
        sys.names.emplace(name, result);
    }
    return result;
}

// Loads file's face at em (1/64 pixel). Needs System().mutex held.
std::shared_ptr<SizedFace> LoadFace(FontSystem& sys, const std::string& file, int index, FT_F26Dot6 em)
{
    FT_Library lib = Library(sys);
    if (lib == nullptr)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, file.c_str(), index, &face) != 0)
        return nullptr;
    // With the resolution fields left at zero, FreeType takes width and height as 1/64 pixel, the
    // unit em already has.
    FT_Size_RequestRec req{};
    req.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
    req.width = em;
    req.height = em;
    if (!FT_IS_SCALABLE(face) || FT_Request_Size(face, &req) != 0 || face->size == nullptr) {
        // Freed directly here: the caller holds the mutex that ~SizedFace would lock.
        FT_Done_Face(face);
        return nullptr;
    }
    auto sized = std::make_shared<SizedFace>();
    sized->face = face;
    sized->file = file;
    const FT_Size_Metrics& m = face->size->metrics;
    // Both are rounded up to whole pixels so that no part of a line is cut off. FreeType's
    // descender is normally negative, hence the sign change: an ascender of 700 gives 11 and a
    // descender of -150 gives 3.
    sized->ascent = LONG((m.ascender + 63) >> 6);
    sized->descent = LONG((-m.descender + 63) >> 6);
    return sized;
}

// The face for (file, index, em): shared through the cache when it is on.
std::shared_ptr<SizedFace> FindFace(const std::string& file, int index, FT_F26Dot6 em)
{
    FontSystem& sys = System();
    std::vector<std::shared_ptr<SizedFace>> dropped; // released after the lock: ~SizedFace takes it
    std::lock_guard<std::mutex> lock(sys.mutex);
    // With the cache off, each font gets a face of its own, freed with its last handle.
    if (!g_faceCacheEnabled.load(std::memory_order_relaxed))
        return LoadFace(sys, file, index, em);
    const FaceKey key{file, index, em};
    if (auto it = sys.faces.find(key); it != sys.faces.end())
        return it->second;
    auto face = LoadFace(sys, file, index, em);
    if (face == nullptr)
        return nullptr;
    if (sys.faces.size() >= kMaxCachedFaces) { // drop the faces no font uses
        for (auto it = sys.faces.begin(); it != sys.faces.end();) {
            // A count of one means that only the map holds the face. No one can gain a new
            // reference from the map meanwhile, because that needs the mutex held here.
            if (it->second.use_count() == 1) {
                dropped.push_back(std::move(it->second));
                it = sys.faces.erase(it);
            } else {
                ++it;
            }
        }
    }
    sys.faces.emplace(key, face);
    return face;
}

// The em in 1/64 pixel of tenths points at dpi; 0 when outside the limits.
FT_F26Dot6 EmOf(std::int64_t tenths, int dpi)
{
    if (tenths <= 0 || dpi < kMinResolution || dpi > kMaxResolution)
        return 0;
    if (tenths > std::int64_t(kMaxFontEmPixels) * 720) // keeps the product below in range
        return 0;
    const std::int64_t em = (tenths * 64 * dpi + 360) / 720;
    if (em < 64 || em > std::int64_t(kMaxFontEmPixels) * 64)
        return 0;
    return FT_F26Dot6(em);
}

// EmOf for a point size in tenths on pDC (the default resolution without one).
FT_F26Dot6 PointEm(int tenths, const CDC* pDC)
{
    return EmOf(tenths, pDC != nullptr ? pDC->GetResolution() : kDefaultResolution);
}

// The record's height of a font made from a point size: minus the em in
// whole pixels, rounded.
LONG PointHeight(FT_F26Dot6 em) noexcept
{
    return LONG(-((em + 32) >> 6));
}

FaceFile ResolveName(const std::string& name)
{
    FontSystem& sys = System();
    std::lock_guard<std::mutex> lock(sys.mutex);
    return MatchName(sys, name, g_faceCacheEnabled.load(std::memory_order_relaxed));
}

// Reorders the channels, as a COLORREF has red in its low byte while a bitmap word has blue there,
// and sets alpha to opaque: RGB(255, 128, 0) becomes 0xFFFF8000.
std::uint32_t PixelOf(COLORREF c) noexcept
{
    return 0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
           std::uint32_t(GetBValue(c));
}

// Calls line(begin, end) for each line of text (a line feed ends a line, a
// carriage return just before it is dropped).
template <class F>
void ForEachLine(std::string_view text, F&& line)
{
    std::size_t start = 0;
    // Runs at least once, even for empty text, and a closing line feed yields one more empty line:
    // "a\r\nb" gives "a" and "b", while "a\n" gives "a" and "". A carriage return at the very end
    // of the text is kept.
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        std::string_view l = text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        if (lf != std::string_view::npos && !l.empty() && l.back() == '\r')
            l.remove_suffix(1);
        line(l);
        if (lf == std::string_view::npos)
            return;
        start = lf + 1;
    }
}

LONG Saturate(std::int64_t v) noexcept
{
    return LONG(std::min<std::int64_t>(v, LONG_MAX));
}

} // namespace

// ---- font handles ---------------------------------------------------------------

struct YmFontHandle {
    // Never null in a handle from MakeHandle, which is why the metrics and drawing code follow it
    // without a test.
    std::shared_ptr<SizedFace> face;
    LOGFONT log;
};

namespace {

HFONT MakeHandle(std::shared_ptr<SizedFace> face, const LOGFONT& log)
{
    if (face == nullptr)
        return nullptr;
    return new (std::nothrow) YmFontHandle{std::move(face), log};
}

LOGFONT RecordOf(LONG height, const char* faceName)
{
    LOGFONT lf;
    lf.lfHeight = height;
    if (faceName != nullptr) {
        // A long name is cut to leave room for the terminator. This affects only the record, as
        // CreatePointFont passes the full name on to the font search.
        const std::size_t n = strnlen(faceName, sizeof lf.lfFaceName - 1);
        std::memcpy(lf.lfFaceName, faceName, n);
        lf.lfFaceName[n] = '\0';
    }
    return lf;
}

HFONT CreateHandle(const char* faceName, FT_F26Dot6 em, const LOGFONT& log)
{
    if (em == 0)
        return nullptr;
    const FaceFile f = ResolveName(faceName != nullptr ? faceName : "");
    if (!f.found)
        return nullptr;
    return MakeHandle(FindFace(f.file, f.index, em), log);
}

} // namespace

CFont::~CFont()
{
    DeleteObject();
}

// Takes ownership of handle and drops the old one even when handle is null, so a failed creation
// leaves the font empty. Callers build the new handle first, while the old one still keeps its
// face alive.
bool CFont::Adopt(HFONT handle) noexcept
{
    DeleteObject();
    m_hObject = handle;
    return handle != nullptr;
}

bool CFont::CreatePointFont(int nPointSize, const char* lpszFaceName, CDC* pDC)
{
    const FT_F26Dot6 em = PointEm(nPointSize, pDC);
    const LOGFONT log = RecordOf(PointHeight(em), lpszFaceName);
    return Adopt(CreateHandle(lpszFaceName, em, log));
}

bool CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    if (lpLogFont == nullptr)
        return Adopt(nullptr);
    LOGFONT log = *lpLogFont;
    // The caller's array may lack a terminator, and the name is used as a C string below.
    log.lfFaceName[sizeof log.lfFaceName - 1] = '\0';
    // Either sign of lfHeight is taken as the em in pixels. Widening before the negation keeps the
    // most negative value from overflowing.
    const std::int64_t px = lpLogFont->lfHeight < 0 ? -std::int64_t(lpLogFont->lfHeight) : lpLogFont->lfHeight;
    FT_F26Dot6 em;
    // A height of zero asks for the default size, 10 points at the default resolution; a height
    // over the limit becomes em 0, which CreateHandle refuses.
    if (px == 0)
        em = EmOf(100, kDefaultResolution);
    else
        em = px <= kMaxFontEmPixels ? FT_F26Dot6(px * 64) : 0;
    return Adopt(CreateHandle(log.lfFaceName, em, log));
}

bool CFont::CreateFontFile(const char* path, int nPointSize, CDC* pDC)
{
    const FT_F26Dot6 em = PointEm(nPointSize, pDC);
    if (path == nullptr || em == 0)
        return Adopt(nullptr);
    const LOGFONT log = RecordOf(PointHeight(em), nullptr);
    return Adopt(MakeHandle(FindFace(path, 0, em), log));
}

bool CFont::DeleteObject() noexcept
{
    if (m_hObject == nullptr)
        return false;
    delete m_hObject;
    m_hObject = nullptr;
    return true;
}

bool CFont::GetLogFont(LOGFONT* pLogFont) const
{
    if (m_hObject == nullptr || pLogFont == nullptr)
        return false;
    *pLogFont = m_hObject->log;
    return true;
}

std::string CFont::GetFontFile() const
{
    return m_hObject != nullptr ? m_hObject->face->file : std::string();
}

bool CFont::GetTextMetrics(TEXTMETRIC& tm) const
{
    tm = TEXTMETRIC{};
    if (m_hObject == nullptr)
        return false;
    tm.tmAscent = m_hObject->face->ascent;
    tm.tmDescent = m_hObject->face->descent;
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    return true;
}

// Returns the previous setting, so a caller can restore it later.
bool CFont::SetFaceCacheEnabled(bool enabled) noexcept
{
    return g_faceCacheEnabled.exchange(enabled);
}

// ---- bitmaps --------------------------------------------------------------------

CBitmap::~CBitmap() = default;

// The old pixels go first and the size is recorded only after the new ones exist, so a refused
// size or failed allocation leaves an empty bitmap. A new bitmap is opaque black.
bool CBitmap::CreateCompatibleBitmap(CDC*, int nWidth, int nHeight)
{
    DeleteObject();
    if (nWidth < 0 || nHeight < 0 || nWidth > kMaxBitmapSide || nHeight > kMaxBitmapSide ||
        std::int64_t(nWidth) * nHeight > kMaxBitmapPixels)
        return false;
    try {
        m_pixels.assign(std::size_t(nWidth) * std::size_t(nHeight), 0xFF000000u);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    return true;
}

bool CBitmap::DeleteObject() noexcept
{
    const bool had = m_nWidth != 0 || m_nHeight != 0;
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<std::uint32_t>().swap(m_pixels);
    m_nWidth = m_nHeight = 0;
    return had;
}

COLORREF CBitmap::GetPixel(int x, int y) const noexcept
{
    // An x past the right edge must be refused here, as the index below would otherwise land in
    // the next row.
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return CLR_INVALID;
    const std::uint32_t p = m_pixels[std::size_t(y) * std::size_t(m_nWidth) + std::size_t(x)];
    return RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p));
}

void CBitmap::SetPixel(int x, int y, COLORREF color) noexcept
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return;
    m_pixels[std::size_t(y) * std::size_t(m_nWidth) + std::size_t(x)] = PixelOf(color);
}

bool CBitmap::SavePng(const char* path) const
{
    if (path == nullptr || IsEmpty())
        return false;
    png_image image;
    // libpng expects the structure zeroed, apart from the fields set below.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(m_nWidth);
    image.height = png_uint_32(m_nHeight);
    image.format = PNG_FORMAT_BGRA; // the bytes of 0xFFRRGGBB on a little-endian machine
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel words are written as BGRA bytes");
    // A row stride of 0 tells libpng that the rows follow each other without gaps, which is how
    // m_pixels is laid out.
    const int ok = png_image_write_to_file(&image, path, 0, m_pixels.data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0;
}

// ---- drawing contexts --------------------------------------------------------------

namespace {

// The default font for a resolution: the default face at 10 pt. Shared,
// never freed; null when no face can be loaded.
CFont* StockFont(int dpi)
{
    {
        std::lock_guard<std::mutex> lock(System().mutex);
        if (auto it = System().stockFonts.find(dpi); it != System().stockFonts.end())
            return it->second;
    }
    auto font = std::make_unique<CFont>();
    CDC probe;
    probe.SetResolution(dpi);
    if (!font->CreatePointFont(100, "", &probe))
        return nullptr;
    std::lock_guard<std::mutex> lock(System().mutex);
    // Another thread may have stored a font for this dpi meanwhile; then emplace keeps that one
    // and ours is deleted. Since font is declared before lock, its deletion comes after the
    // unlock, which matters because it may release a face.
    auto [it, added] = System().stockFonts.emplace(dpi, font.get());
    if (added)
        font.release();
    return it->second;
}

struct Measured {
    std::int64_t width = 0; // the widest line's advance, pixels
    std::int64_t lines = 0;
};

// Needs face.mutex held.
Measured Measure(SizedFace& face, std::string_view text)
{
    Measured m;
    ForEachLine(text, [&](std::string_view line) {
        std::int64_t pen = 0;
        for (std::size_t i = 0; i < line.size();) {
            const char32_t cp = Utf8NextCodePoint(line, i);
            const unsigned char* bits;
            if (const Glyph* g = face.Get(cp, bits))
                pen += g->advance;
        }
        // The pen adds up fractions of a pixel and only the total is rounded up: an advance of 100
        // units gives (100 + 63) >> 6 = 2 pixels.
        m.width = std::max(m.width, (pen + 63) >> 6);
        ++m.lines;
    });
    return m;
}

} // namespace

CDC::CDC() noexcept = default;

CDC::~CDC() = default;

bool CDC::CreateCompatibleDC(CDC* pDC)
{
    m_nResolution = pDC != nullptr ? pDC->m_nResolution : kDefaultResolution;
    return DeleteDC();
}

// Forgets the selected font and bitmap without deleting them, as the context does not own them.
// The resolution is kept, so CreateCompatibleDC can set it beforehand.
bool CDC::DeleteDC() noexcept
{
    m_pFont = nullptr;
    m_pBitmap = nullptr;
    m_textColor = RGB(0, 0, 0);
    m_bkColor = RGB(255, 255, 255);
    m_nBkMode = OPAQUE;
    return true;
}

bool CDC::SetResolution(int dpi) noexcept
{
    if (dpi < kMinResolution || dpi > kMaxResolution)
        return false;
    m_nResolution = dpi;
    return true;
}

// A null or empty font is refused and the selection stays as it was. The returned font can be the
// shared default one, so callers must not delete it blindly.
CFont* CDC::SelectObject(CFont* pFont)
{
    if (pFont == nullptr || pFont->GetSafeHandle() == nullptr)
        return nullptr;
    CFont* before = GetCurrentFont();
    m_pFont = pFont;
    return before;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) noexcept
{
    return std::exchange(m_pBitmap, pBitmap);
}

CFont* CDC::GetCurrentFont()
{
    // A selected font emptied since (a failed re-creation) gives way to the default.
    return m_pFont != nullptr && m_pFont->GetSafeHandle() != nullptr ? m_pFont : StockFont(m_nResolution);
}

COLORREF CDC::SetTextColor(COLORREF color) noexcept
{
    // Only the three colour bytes are stored; the top byte is dropped.
    return std::exchange(m_textColor, color & 0xFFFFFFu);
}

COLORREF CDC::SetBkColor(COLORREF color) noexcept
{
    return std::exchange(m_bkColor, color & 0xFFFFFFu);
}

// Returns 0 and changes nothing for an unknown mode, otherwise the mode that was set before.
int CDC::SetBkMode(int mode) noexcept
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_nBkMode, mode);
}

bool CDC::GetTextMetrics(TEXTMETRIC& tm)
{
    CFont* font = GetCurrentFont();
    if (font == nullptr) {
        tm = TEXTMETRIC{};
        return false;
    }
    return font->GetTextMetrics(tm);
}

CSize CDC::GetTextExtent(std::string_view text)
{
    CFont* font = GetCurrentFont();
    // Without the early return, empty text would be one line high, since ForEachLine reports one
    // line for it.
    if (text.empty() || font == nullptr)
        return {};
    SizedFace& face = *font->GetSafeHandle()->face;
    std::lock_guard<std::mutex> lock(face.mutex);
    const Measured m = Measure(face, text);
    return {Saturate(m.width), Saturate(m.lines * (face.ascent + face.descent))};
}

bool CDC::TextOut(int x, int y, std::string_view text)
{
    CFont* font = GetCurrentFont();
    if (m_pBitmap == nullptr || font == nullptr)
        return false;
    if (text.empty())
        return true;
    CBitmap& bmp = *m_pBitmap;
    const std::int64_t W = bmp.GetWidth(), H = bmp.GetHeight();
    std::uint32_t* px = bmp.GetBits();
    SizedFace& face = *font->GetSafeHandle()->face;
    std::lock_guard<std::mutex> lock(face.mutex);
    const std::int64_t lineHeight = face.ascent + face.descent;

    if (m_nBkMode == OPAQUE && px != nullptr) {
        const Measured m = Measure(face, text);
        // The bounds are clamped so that the fill stays inside each row: x = -5 with a width of 20
        // fills columns 0 to 14. Text right of the bitmap gives x0 = x1 = W, an empty range.
        const std::int64_t x0 = std::clamp<std::int64_t>(x, 0, W);
        const std::int64_t x1 = std::clamp<std::int64_t>(x + m.width, x0, W);
        const std::int64_t y0 = std::max<std::int64_t>(y, 0),
                           y1 = std::min<std::int64_t>(y + m.lines * lineHeight, H);
        const std::uint32_t bk = PixelOf(m_bkColor);
        for (std::int64_t r = y0; r < y1; ++r)
            std::fill(px + r * W + x0, px + r * W + x1, bk);
    }
    if (px == nullptr)
        return true;

    const std::uint32_t tr = GetRValue(m_textColor), tg = GetGValue(m_textColor), tb = GetBValue(m_textColor);
    std::int64_t lineTop = y;
    ForEachLine(text, [&](std::string_view line) {
        // The pen runs in 1/64 pixel so that fractional advances add up without drift. Each glyph
        // is placed at the nearest whole pixel: 100 units become (100 + 32) >> 6 = 2.
        std::int64_t pen = std::int64_t(x) * 64;
        const std::int64_t baseline = lineTop + face.ascent;
        for (std::size_t i = 0; i < line.size();) {
            const char32_t cp = Utf8NextCodePoint(line, i);
            const unsigned char* bits = nullptr;
            const Glyph* g = face.Get(cp, bits);
            if (g == nullptr)
                continue;
            const std::int64_t gx = ((pen + 32) >> 6) + g->left, gy = baseline - g->top;
            pen += g->advance;
            // Tested after the pen has moved, so a glyph without coverage still takes up its
            // space.
            if (bits == nullptr)
                continue;
            // Limits the glyph's own columns and rows to those on the bitmap. With gx = -3 the
            // first column is 3; with gx = W - 4 a 10-wide glyph stops after 4.
            const std::int64_t c0 = std::max<std::int64_t>(0, -gx), c1 = std::min<std::int64_t>(g->width, W - gx);
            const std::int64_t r0 = std::max<std::int64_t>(0, -gy), r1 = std::min<std::int64_t>(g->rows, H - gy);
            for (std::int64_t r = r0; r < r1; ++r) {
                const unsigned char* src = bits + r * g->width;
                std::uint32_t* row = px + (gy + r) * W; // gx + c lies in [0, W)
                for (std::int64_t c = c0; c < c1; ++c) {
                    const std::uint32_t a = src[c];
                    if (a == 0)
                        continue;
                    std::uint32_t& dst = row[gx + c];
                    const std::uint32_t d = dst;
                    const std::uint32_t ia = 255 - a;
                    // Weights the old and new channel by coverage, with 127 added to round to
                    // nearest. Full coverage gives exactly the text colour; black over white at a
                    // = 128 gives (255 * 127 + 127) / 255 = 127. The result cannot exceed 255, so
                    // the channels do not spill into each other.
                    const std::uint32_t r8 = (((d >> 16) & 0xFF) * ia + tr * a + 127) / 255;
                    const std::uint32_t g8 = (((d >> 8) & 0xFF) * ia + tg * a + 127) / 255;
                    const std::uint32_t b8 = ((d & 0xFF) * ia + tb * a + 127) / 255;
                    dst = 0xFF000000u | (r8 << 16) | (g8 << 8) | b8;
                }
            }
        }
        lineTop += lineHeight;
    });
    return true;
}

} // namespace YM
