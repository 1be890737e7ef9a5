#pragma once
// Fonts: FontSpecs, a plain font description (face name, size in tenths of
// a point, text and background colours, seven carried attributes); FontQN,
// a platform font built from one; FontQNCache, an owning list of fonts
// found by description; FontOI, a counted object showing a FontSpecs that
// lives elsewhere through IHVFont.
//
// Colour values as floats: v is stored as the integer part of v * 255
// (truncated toward zero) reduced to its low 8 bits (1.0 gives 255, 0.5
// gives 127, 2.0 gives 254, -0.5 gives 129; NaN and infinities give 0).
// Bytes read back as b / 255.
#include <ymbase/object/interface_map.h>
#include <ymbase/object/interfaces.h>
#include <ymbase/object/ref_obj.h>
#include <ymbase/platform/array.h>
#include <ymbase/platform/com.h>
#include <ymbase/platform/drawing.h>
#include <ymbase/platform/export.h>

#include <cstdint>
#include <string>

namespace YM {

class PCExBase;

// The byte of a colour value, as described above.
YM_API BYTE hvColorByte(float v) noexcept;

class YM_API FontSpecs {
public:
    // "Arial", 100 (10 pt), black on white, attributes 400, 1, 0, 1, 0, 0, 0.
    FontSpecs() = default;
    FontSpecs(const FontSpecs&) = default;
    FontSpecs& operator=(const FontSpecs&) = default;

    // Copies every field.
    void Copy(const FontSpecs& other) { *this = other; }
    // Equal sizes, names (hvNameEqual), the seven attributes and both colours
    // byte for byte.
    bool IsSame(const FontSpecs& other) const noexcept;
    // Each text colour byte = hvColorByte(value); no range check.
    void SetColor(float r, float g, float b) noexcept;
    // XML element "Ft": "N" (the face name, absent when empty), "Sz", "Co"
    // and "Bk" (three bytes each). Stores in mode 1, loads in every other
    // mode: a missing "Ft" changes nothing; a found one empties the name
    // first, and a missing value leaves its field. The seven attributes are
    // not stored.
    void PersistXML(PCExBase& pc);

    // The text colour and the background colour as COLORREF (red low).
    COLORREF GetColorRef() const noexcept { return RGB(m_color[0], m_color[1], m_color[2]); }
    COLORREF GetBkColorRef() const noexcept { return RGB(m_bkColor[0], m_bkColor[1], m_bkColor[2]); }

    std::string m_strName = "Arial";                    // face name
    std::int32_t m_nSize = 100;                         // tenths of a point
    unsigned char m_color[3] = {0, 0, 0};               // text colour: red, green, blue
    unsigned char m_bkColor[3] = {255, 255, 255};       // background colour: red, green, blue
    std::int32_t m_aAttrs[7] = {400, 1, 0, 1, 0, 0, 0}; // carried and compared only
};

// A platform font made from a description. The font handle is created by
// Create or CreateIndirect and released with the object.
class YM_API FontQN : public CFont {
public:
    // Default description, no font handle.
    FontQN() = default;
    // A copy of the description, no font handle.
    explicit FontQN(const FontSpecs& specs) : m_specs(specs) {}
    // Copies the description only; no font handle.
    FontQN(const FontQN& other) : CFont(), m_specs(other.m_specs) {}
    // Copies the description only; this font's handle is not touched.
    FontQN& operator=(const FontQN& other)
    {
        m_specs = other.m_specs;
        return *this;
    }

    // Without a handle yet, creates the font from m_strName and m_nSize
    // (tenths of a point, for pDC's resolution). Then selects it into pDC and
    // returns the font selected there before. Null, selecting nothing, when
    // pDC is null or the font cannot be created.
    CFont* Create(CDC* pDC);
    // Creates the font from a record of height m_nSize / 10 pixels
    // (truncated) and face name the first 31 bytes of m_strName (cut back to
    // a whole UTF-8 character), other fields 0, replacing any handle; whether
    // a handle was attached. A height of 0 or below fails (no handle).
    bool CreateIndirect();
    // FontSpecs::IsSame of the descriptions.
    bool IsSame(const FontQN& other) const noexcept { return m_specs.IsSame(other.m_specs); }

    FontSpecs m_specs;
};

// An owning list of fonts, searched in insertion order. The cache deletes
// the fonts it holds in DeleteAll and in its destructor, so a pointer must
// be held by one cache only (the inherited Copy, Append, SetAt and InsertAt
// copy pointers, not fonts). Not copyable.
class YM_API FontQNCache : public CArray<FontQN*> {
public:
    FontQNCache() = default;
    FontQNCache(const FontQNCache&) = delete;
    FontQNCache& operator=(const FontQNCache&) = delete;
    ~FontQNCache() override;

    // The first font whose description IsSame as specs; null when none.
    FontQN* Find(const FontSpecs& specs) const noexcept;
    // Find, or else a new font with a copy of specs appended and returned (its
    // handle is created later by FontQN::Create). Throws CMemoryException when
    // memory runs out.
    FontQN* CreateFontA(const FontSpecs& specs);
    // Deletes every font, then empties the array.
    void DeleteAll() noexcept;
};

// Shows a FontSpecs that lives elsewhere (not owned) through IHVFont, the
// primary interface. Answers IHVFont, IUnknown and IID_RefObj (its own
// address, no reference). Born with count 1. Without a description (a null
// specs pointer) every IHVFont method returns E_UNEXPECTED; the class
// operations need one.
class YM_API FontOI : public OIObj {
public:
    class YM_API XHVFont : public InterfaceImpl<FontOI, IHVFont> {
    public:
        using InterfaceImpl::InterfaceImpl;
        // m_nSize = points * 10 (saturating at the 32-bit maximum); S_OK.
        HRESULT SetSize(UINT points) override;
        // *points = m_nSize / 10 truncated toward zero; null: 0x8002000F.
        HRESULT GetSize(UINT* points) override;
        // m_strName = name; null: 0x8002000F.
        HRESULT SetName(const char* name) override;
        // *name = a new BSTR of m_strName (an out parameter: the value it held
        // is neither read nor freed; the caller frees the new one); null: 0x8002000F.
        HRESULT GetName(BSTR* name) override;
        // Each = text colour byte / 255; any null: 0x8002000F, nothing written.
        HRESULT GetColor(float* r, float* g, float* b) override;
        // Each value in [0, 1] (else 0x8002000F, nothing changes); then
        // FontSpecs::SetColor.
        HRESULT SetColor(float r, float g, float b) override;
        // Each = background colour byte / 255; any null: 0x8002000F.
        HRESULT GetBkColor(float* r, float* g, float* b) override;
        // Each background byte = hvColorByte(value), no range check; S_OK.
        HRESULT SetBkColor(float r, float g, float b) override;
    };

    // No owner; shows specs (which must outlive the object).
    explicit FontOI(FontSpecs* specs) noexcept : m_pSpecs(specs) {}
    // AttachOwner(owner): one reference on the object that holds specs.
    FontOI(IUnknown* owner, FontSpecs* specs);
    // OIObj's copy (count, flag, owner with its own reference) and the same specs.
    FontOI(const FontOI& other) : OIObj(other), m_pSpecs(other.m_pSpecs) {}
    ~FontOI() override;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;

    // A copy of the face name.
    std::string GetFontName() const { return m_pSpecs->m_strName; }
    // m_nSize in tenths of a point.
    int GetFontSize() const noexcept { return m_pSpecs->m_nSize; }
    void SetFontSize(int size) noexcept { m_pSpecs->m_nSize = size; }
    void SetBackgroundColor(unsigned char r, unsigned char g, unsigned char b) noexcept;

    XHVFont m_xHVFont{this};
    FontSpecs* m_pSpecs;
};

} // namespace YM
