#include <ymbase/text/font.h>

#include <ymbase/platform/exception.h>
#include <ymbase/text/name_compare.h>
#include <ymbase/text/string_utils.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace YM {

BYTE hvColorByte(float v) noexcept
{
    const double x = std::trunc(double(v) * 255.0);
    if (!std::isfinite(x))
        return 0;
    double low = std::fmod(x, 256.0); // exact for every finite double
    if (low < 0)
        low += 256.0;
    return BYTE(low);
}

namespace {

// Each byte of c = hvColorByte of its value.
void StoreColor(unsigned char (&c)[3], float r, float g, float b) noexcept
{
    c[0] = hvColorByte(r);
    c[1] = hvColorByte(g);
    c[2] = hvColorByte(b);
}

} // namespace

// ---- FontSpecs ------------------------------------------------------------

bool FontSpecs::IsSame(const FontSpecs& other) const noexcept
{
    return m_nSize == other.m_nSize && hvNameEqual(m_strName, other.m_strName) &&
           std::equal(std::begin(m_aAttrs), std::end(m_aAttrs), std::begin(other.m_aAttrs)) &&
           std::memcmp(m_color, other.m_color, sizeof m_color) == 0 &&
           std::memcmp(m_bkColor, other.m_bkColor, sizeof m_bkColor) == 0;
}

void FontSpecs::SetColor(float r, float g, float b) noexcept
{
    StoreColor(m_color, r, g, b);
}

// ---- FontQN -----------------------------------------------------------------

CFont* FontQN::Create(CDC* pDC)
{
    if (pDC == nullptr)
        return nullptr;
    if (GetSafeHandle() == nullptr && !CreatePointFont(m_specs.m_nSize, m_specs.m_strName.c_str(), pDC))
        return nullptr;
    return pDC->SelectObject(this);
}

bool FontQN::CreateIndirect()
{
    LOGFONT lf;
    lf.lfHeight = m_specs.m_nSize / 10;
    if (lf.lfHeight <= 0) { // no whole pixel of em (a record's 0 would mean the default size)
        DeleteObject();
        return false;
    }
    std::size_t n = std::min(m_specs.m_strName.size(), sizeof lf.lfFaceName - 1);
    if (n < m_specs.m_strName.size()) // do not split a UTF-8 character
        while (n > 0 && (static_cast<unsigned char>(m_specs.m_strName[n]) & 0xC0) == 0x80)
            --n;
    std::memcpy(lf.lfFaceName, m_specs.m_strName.data(), n);
    lf.lfFaceName[n] = '\0';
    return CreateFontIndirect(&lf);
}

// ---- FontQNCache --------------------------------------------------------------

FontQNCache::~FontQNCache()
{
    DeleteAll();
}

FontQN* FontQNCache::Find(const FontSpecs& specs) const noexcept
{
    for (FontQN* font : *this)
        if (font != nullptr && font->m_specs.IsSame(specs))
            return font;
    return nullptr;
}

FontQN* FontQNCache::CreateFontA(const FontSpecs& specs)
{
    if (FontQN* found = Find(specs))
        return found;
    FontQN* font = new (std::nothrow) FontQN(specs);
    if (font == nullptr)
        ThrowMemory();
    try {
        Add(font);
    } catch (...) {
        delete font;
        throw;
    }
    return font;
}

void FontQNCache::DeleteAll() noexcept
{
    for (FontQN* font : *this)
        delete font;
    RemoveAll();
}

// ---- FontOI -------------------------------------------------------------------

FontOI::FontOI(IUnknown* owner, FontSpecs* specs) : m_pSpecs(specs)
{
    AttachOwner(owner);
}

FontOI::~FontOI() = default;

HRESULT FontOI::QueryInterface(REFIID riid, void** ppv)
{
    return hvAnswerQuery(*this, hvIdentity(static_cast<RefObj*>(this)), riid, ppv, m_xHVFont);
}

void FontOI::SetBackgroundColor(unsigned char r, unsigned char g, unsigned char b) noexcept
{
    m_pSpecs->m_bkColor[0] = r;
    m_pSpecs->m_bkColor[1] = g;
    m_pSpecs->m_bkColor[2] = b;
}

namespace {

bool InUnitRange(float v) noexcept
{
    return v >= 0.0f && v <= 1.0f; // false for NaN
}

HRESULT ReadColor(const unsigned char (&c)[3], float* r, float* g, float* b) noexcept
{
    if (r == nullptr || g == nullptr || b == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    *r = float(c[0]) / 255.0f;
    *g = float(c[1]) / 255.0f;
    *b = float(c[2]) / 255.0f;
    return S_OK;
}

// f(the shown description), or E_UNEXPECTED when there is none.
template <class F>
HRESULT WithSpecs(FontOI* oi, F&& f)
{
    return oi->m_pSpecs != nullptr ? f(*oi->m_pSpecs) : E_UNEXPECTED;
}

} // namespace

HRESULT FontOI::XHVFont::SetSize(UINT points)
{
    return WithSpecs(GetOwner(), [&](FontSpecs& s) {
        const std::uint64_t tenths = std::uint64_t(points) * 10;
        s.m_nSize = std::int32_t(std::min<std::uint64_t>(tenths, std::numeric_limits<std::int32_t>::max()));
        return S_OK;
    });
}

HRESULT FontOI::XHVFont::GetSize(UINT* points)
{
    return WithSpecs(GetOwner(), [&](FontSpecs& s) {
        if (points == nullptr)
            return YM_E_PARAMNOTOPTIONAL;
        *points = UINT(s.m_nSize / 10);
        return S_OK;
    });
}

HRESULT FontOI::XHVFont::SetName(const char* name)
{
    return WithSpecs(GetOwner(), [&](FontSpecs& s) {
        if (name == nullptr)
            return YM_E_PARAMNOTOPTIONAL;
        s.m_strName = name;
        return S_OK;
    });
}

HRESULT FontOI::XHVFont::GetName(BSTR* name)
{
    return WithSpecs(GetOwner(), [&](FontSpecs& s) {
        if (name == nullptr)
            return YM_E_PARAMNOTOPTIONAL;
        HVString::CStringToBSTR(s.m_strName, name);
        return S_OK;
    });
}

HRESULT FontOI::XHVFont::GetColor(float* r, float* g, float* b)
{
    return WithSpecs(GetOwner(), [&](FontSpecs& s) { return ReadColor(s.m_color, r, g, b); });
}

HRESULT FontOI::XHVFont::SetColor(float r, float g, float b)
{
    return WithSpecs(GetOwner(), [&](FontSpecs& s) {
        if (!InUnitRange(r) || !InUnitRange(g) || !InUnitRange(b))
            return YM_E_PARAMNOTOPTIONAL;
        s.SetColor(r, g, b);
        return S_OK;
    });
}

HRESULT FontOI::XHVFont::GetBkColor(float* r, float* g, float* b)
{
    return WithSpecs(GetOwner(), [&](FontSpecs& s) { return ReadColor(s.m_bkColor, r, g, b); });
}

HRESULT FontOI::XHVFont::SetBkColor(float r, float g, float b)
{
    return WithSpecs(GetOwner(), [&](FontSpecs& s) {
        StoreColor(s.m_bkColor, r, g, b);
        return S_OK;
    });
}

} // namespace YM
