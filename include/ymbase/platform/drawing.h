#pragma once
// The 2-D drawing layer: fonts found by face name (fontconfig) and drawn with
// FreeType, memory drawing contexts with a resolution, text and background
// colours and opaque text output, 32-bit bitmaps in memory and their PNG
// export.
//
// Units. A font size is given in tenths of a point. At a resolution of d dots
// per inch, s tenths of a point make an em of s * d / 720 pixels (requested
// in 1/64 pixel, rounded to nearest); 100 (10 pt) at 96 dpi is an em of
// 13.33 pixels, of which the face's hinting may keep whole pixels only.
// Coordinates and extents are in pixels, y growing downwards.
//
// Fonts. A font can be created only with an em of at least 1 and at most
// kMaxFontEmPixels pixels; anything else fails and leaves the font empty.
// A face name is matched by fontconfig: a name the machine lacks ("Arial"
// on a bare system) resolves to fontconfig's best match (DejaVu Sans on
// Debian with fonts-dejavu-core); the empty name asks for the default face.
// Text is UTF-8 (each invalid byte sequence draws U+FFFD); a line feed
// starts a new line (a carriage return just before it is ignored); advances
// are the hinted advances of the glyphs, without kerning.
//
// Threads: a font, context or bitmap is used by one thread at a time. Faces
// loaded for one face name and size are shared by all fonts through a
// process-wide cache that is safe to use from several threads.
#include <ymbase/platform/export.h>
#include <ymbase/platform/object.h>
#include <ymbase/platform/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace YM {

// An RGB colour, red in the low byte, then green, then blue; the high byte 0.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) noexcept
{
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) noexcept { return BYTE(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) noexcept { return BYTE((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) noexcept { return BYTE((c >> 16) & 0xFF); }
// Returned by pixel reads outside a bitmap.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// Background modes of text output.
inline constexpr int TRANSPARENT = 1; // glyphs only
inline constexpr int OPAQUE = 2;      // the text's extent is filled with the background colour first

// Width and height in pixels.
struct CSize {
    LONG cx = 0;
    LONG cy = 0;
    friend constexpr bool operator==(const CSize&, const CSize&) = default;
};

// Limits that keep a bad size from turning into a huge allocation.
inline constexpr int kMaxFontEmPixels = 2048;
inline constexpr LONG kMaxBitmapSide = 32767;
inline constexpr std::int64_t kMaxBitmapPixels = std::int64_t(1) << 25; // 128 MiB of pixels

// The resolution of a context that nobody set.
inline constexpr int kDefaultResolution = 96;
// The resolutions a context accepts.
inline constexpr int kMinResolution = 1;
inline constexpr int kMaxResolution = 9600;

// Font record for CFont::CreateFontIndirect. Only the height and the face
// name are used; the other fields are carried.
struct LOGFONT {
    LONG lfHeight = 0; // |lfHeight| is the em in pixels; 0 asks for 10 pt at 96 dpi
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[32] = {}; // zero-terminated, at most 31 bytes
};

// Vertical metrics of a font in pixels: height = ascent + descent, the line
// spacing of multi-line text.
struct TEXTMETRIC {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
};

class CDC;
struct YmFontHandle;
// Handle of a created font (a face at one pixel size); owned by its CFont.
using HFONT = YmFontHandle*;

// A font: empty until one of the Create functions succeeds. Owns its handle
// and releases it on destruction. Not copyable (the handle has one owner).
class YM_API CFont : public CObject {
public:
    CFont() noexcept = default;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;
    ~CFont() override;

    // Creates the font from a size in tenths of a point, scaled for pDC's
    // resolution (96 dpi when pDC is null), and a face name (null or empty:
    // the default face). A font that already has a handle is replaced. False
    // (and an empty font) when the size gives no valid em or no face can be
    // loaded.
    bool CreatePointFont(int nPointSize, const char* lpszFaceName, CDC* pDC = nullptr);
    // Creates the font from a record: |lfHeight| pixels of em (0: 10 pt at
    // 96 dpi) of the face lfFaceName (read up to its first zero, at most 31
    // bytes). False as CreatePointFont.
    bool CreateFontIndirect(const LOGFONT* lpLogFont);
    // Creates the font from a font file (face index 0) at nPointSize tenths
    // of a point for pDC's resolution. False when the file is missing or is
    // not a font, or for a bad size.
    bool CreateFontFile(const char* path, int nPointSize, CDC* pDC = nullptr);
    // Releases the handle; the font is empty again. False when it was empty.
    bool DeleteObject() noexcept;

    HFONT GetSafeHandle() const noexcept { return m_hObject; }
    // The record the font was made from (height in pixels, the face name as
    // asked, before matching); false for an empty font.
    bool GetLogFont(LOGFONT* pLogFont) const;
    // The font file the face was loaded from; empty for an empty font.
    std::string GetFontFile() const;
    // The metrics of the font; false (zeros) for an empty font.
    bool GetTextMetrics(TEXTMETRIC& tm) const;

    // Whether fonts share loaded faces through the process-wide cache (on by
    // default). Off, every new font matches its name and loads its face anew;
    // fonts made before keep what they have. Returns the previous setting.
    static bool SetFaceCacheEnabled(bool enabled) noexcept;

private:
    bool Adopt(HFONT handle) noexcept;

    HFONT m_hObject = nullptr;
};

// A 32-bit bitmap in memory: width x height pixels, rows top-down, each pixel
// one 32-bit word 0xFFRRGGBB (bytes B, G, R, 255 in memory). Owns its pixels;
// empty (0 x 0) until created. Not copyable.
class YM_API CBitmap : public CObject {
public:
    CBitmap() noexcept = default;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
    ~CBitmap() override;

    // Replaces the pixels by a black bitmap of nWidth x nHeight (0 x 0 gives an
    // empty bitmap). False, and an empty bitmap, for a negative side, a side
    // above kMaxBitmapSide or more than kMaxBitmapPixels pixels. pDC (its
    // format is always 32-bit) may be null.
    bool CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // Frees the pixels; false when the bitmap was already empty.
    bool DeleteObject() noexcept;

    LONG GetWidth() const noexcept { return m_nWidth; }
    LONG GetHeight() const noexcept { return m_nHeight; }
    CSize GetSize() const noexcept { return {m_nWidth, m_nHeight}; }
    bool IsEmpty() const noexcept { return m_nWidth == 0 || m_nHeight == 0; }
    // The pixel at (x, y) as RGB; CLR_INVALID outside the bitmap.
    COLORREF GetPixel(int x, int y) const noexcept;
    // Sets the pixel at (x, y); ignored outside the bitmap.
    void SetPixel(int x, int y, COLORREF color) noexcept;
    // The pixel words, width * height of them, row after row; null when empty.
    const std::uint32_t* GetBits() const noexcept { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    std::uint32_t* GetBits() noexcept { return m_pixels.empty() ? nullptr : m_pixels.data(); }

    // Writes the bitmap as an 8-bit RGBA PNG file (alpha 255). False for an
    // empty bitmap or when the file cannot be written.
    bool SavePng(const char* path) const;

private:
    LONG m_nWidth = 0;
    LONG m_nHeight = 0;
    std::vector<std::uint32_t> m_pixels;
};

// A drawing context: a resolution, a selected font and bitmap, text and
// background colours and a background mode. A default context is a display
// context at 96 dpi: it measures text but has no surface until a bitmap is
// selected. Fonts and bitmaps are borrowed: they must outlive their
// selection. Defaults: black text, white background, OPAQUE.
class YM_API CDC : public CObject {
public:
    CDC() noexcept;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    ~CDC() override;

    // Makes this a memory context compatible with pDC: its resolution (96 dpi
    // for null), no bitmap, the default font and the default colours and mode.
    bool CreateCompatibleDC(CDC* pDC);
    // Drops the selections and restores the defaults (the resolution is kept).
    bool DeleteDC() noexcept;

    int GetResolution() const noexcept { return m_nResolution; }
    // Sets the resolution in dots per inch; false (unchanged) outside
    // [kMinResolution, kMaxResolution]. Fonts created before keep their size.
    bool SetResolution(int dpi) noexcept;

    // Selects a created font; returns the font selected before, as
    // GetCurrentFont gave it (the default font, the default face at 10 pt for
    // the context's resolution, when none was: a shared font the caller must
    // not delete). Null, and nothing selected, for a null or empty font.
    CFont* SelectObject(CFont* pFont);
    // Selects a bitmap (null: none) as the drawing surface; returns the one
    // selected before (null when none).
    CBitmap* SelectObject(CBitmap* pBitmap) noexcept;
    // The selected font (the default font when none is selected, or when the
    // selected one has been emptied since); null only when not even the
    // default face can be loaded.
    CFont* GetCurrentFont();
    CBitmap* GetCurrentBitmap() const noexcept { return m_pBitmap; }

    // Each returns the previous value.
    COLORREF SetTextColor(COLORREF color) noexcept;
    COLORREF SetBkColor(COLORREF color) noexcept;
    int SetBkMode(int mode) noexcept; // TRANSPARENT or OPAQUE; anything else is ignored (returns 0)
    COLORREF GetTextColor() const noexcept { return m_textColor; }
    COLORREF GetBkColor() const noexcept { return m_bkColor; }
    int GetBkMode() const noexcept { return m_nBkMode; }

    // Extent of text in the current font: the widest line's advance (rounded
    // up to whole pixels) by the line count times the font's height. (0, 0)
    // for empty text or without a font; sides saturate at LONG's maximum.
    CSize GetTextExtent(std::string_view text);
    // Metrics of the current font; false (zeros) without a font.
    bool GetTextMetrics(TEXTMETRIC& tm);
    // Draws text with its extent's top-left corner at (x, y) into the selected
    // bitmap, clipped to it. OPAQUE first fills the extent with the background
    // colour. A glyph pixel of coverage a (0 to 255) becomes, per channel,
    // (dst * (255 - a) + text * a + 127) / 255. False without a bitmap or a font.
    bool TextOut(int x, int y, std::string_view text);

private:
    int m_nResolution = kDefaultResolution;
    CFont* m_pFont = nullptr; // null: the default font
    CBitmap* m_pBitmap = nullptr;
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_bkColor = RGB(255, 255, 255);
    int m_nBkMode = OPAQUE;
};

} // namespace YM
