#pragma once
// TextQN: a counted piece of text with its own font description, rendered
// into a bitmap exactly as large as the text, for labels. It shows the text
// through IText (primary) and its font through IHVFont.
#include <ymbase/object/interface_map.h>
#include <ymbase/object/interfaces.h>
#include <ymbase/object/ref_obj.h>
#include <ymbase/platform/com.h>
#include <ymbase/platform/drawing.h>
#include <ymbase/platform/export.h>
#include <ymbase/text/font.h>

#include <string>

namespace YM {

class PCExBase;

class YM_API TextQN : public OIObj {
public:
    class YM_API XText : public InterfaceImpl<TextQN, IText> {
    public:
        using InterfaceImpl::InterfaceImpl;
        // m_strText = text; null: 0x8002000F.
        HRESULT SetText(const char* text) override;
        // *text = a new BSTR of m_strText (out only: the value it held is
        // neither read nor freed); null: 0x8002000F.
        HRESULT GetText(BSTR* text) override;
    };

    // Empty text, default font description, no font; count 1.
    TextQN() = default;
    // As above; with byVal the object lives by value with count 0.
    explicit TextQN(bool byVal);
    // OIObj's copy, the text and the description; no font of its own yet.
    TextQN(const TextQN& other);
    TextQN& operator=(const TextQN&) = delete;
    // Deletes the font, then the rest.
    ~TextQN() override;

    // IText and IUnknown: m_xText, one reference added. IHVFont: a new FontOI
    // over m_specs owned through this object's IText (it holds one reference
    // on this object) carrying the caller's reference only; each query makes a
    // new one. IID_RefObj: this object, no reference. Null ppv: 0x8002000F;
    // else E_NOINTERFACE.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;

    std::string GetFontName() const { return m_specs.m_strName; }
    void SetFontName(const std::string& name) { m_specs.m_strName = name; }
    // Size in tenths of a point.
    int GetFontSize() const noexcept { return m_specs.m_nSize; }
    void SetFontSize(int size) noexcept { m_specs.m_nSize = size; }
    void SetFontColor(unsigned char r, unsigned char g, unsigned char b) noexcept;
    void SetBackgroundColor(unsigned char r, unsigned char g, unsigned char b) noexcept;

    // Makes m_pFont match m_specs: a font whose description is no longer
    // IsSame is deleted; a missing one is made from a copy of m_specs (its
    // platform font is created at the next image).
    void UpdateFont();
    // Renders the text into image, replacing what it held: a bitmap exactly
    // as large as the text's extent in the font (created for a memory context
    // compatible with dc, at dc's resolution), the text in the text colour on
    // the background colour filling the whole bitmap. Multi-line text (line
    // feeds) gives one line per row of the font's height. extent, when given,
    // receives the extent; empty text gives (0, 0) and an empty bitmap. A font
    // that cannot be created (a size of 0 or below, an absurd size) leaves the
    // text drawn in the context's default font. False, image unchanged, when
    // dc is null; false with an empty image when the extent is larger than a
    // bitmap may be (see kMaxBitmapSide and kMaxBitmapPixels).
    bool CreateImage(CDC* dc, CBitmap& image, CSize* extent = nullptr);
    // XML element "Tx": "St" (the text, absent when empty), then the "Ft" of
    // the font description. Stores in mode 1, loads in every other mode: a
    // missing "Tx" changes nothing; a found one empties the text first. The
    // built font is not stored; UpdateFont replaces one that no longer
    // matches a loaded description.
    void PersistXML(PCExBase& pc);

    XText m_xText{this};
    std::string m_strText;
    FontSpecs m_specs;
    FontQN* m_pFont = nullptr; // owned; made on demand by UpdateFont
};

} // namespace YM
