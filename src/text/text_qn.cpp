#include <ymbase/text/text_qn.h>

#include <ymbase/text/string_utils.h>

#include <new>

namespace YM {

TextQN::TextQN(bool byVal)
{
    if (byVal)
        SetByVal();
}

TextQN::TextQN(const TextQN& other) : OIObj(other), m_strText(other.m_strText), m_specs(other.m_specs) {}

TextQN::~TextQN()
{
    delete m_pFont;
}

HRESULT TextQN::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv != nullptr && riid == IID_IHVFont) {
        FontOI* font = new (std::nothrow) FontOI(&m_xText, &m_specs); // count 1: the caller's
        if (font == nullptr) {
            *ppv = nullptr;
            return E_OUTOFMEMORY;
        }
        *ppv = static_cast<IHVFont*>(&font->m_xHVFont);
        return S_OK;
    }
    return hvAnswerQuery(*this, hvIdentity(static_cast<RefObj*>(this)), riid, ppv, m_xText);
}

void TextQN::SetFontColor(unsigned char r, unsigned char g, unsigned char b) noexcept
{
    m_specs.m_color[0] = r;
    m_specs.m_color[1] = g;
    m_specs.m_color[2] = b;
}

void TextQN::SetBackgroundColor(unsigned char r, unsigned char g, unsigned char b) noexcept
{
    m_specs.m_bkColor[0] = r;
    m_specs.m_bkColor[1] = g;
    m_specs.m_bkColor[2] = b;
}

void TextQN::UpdateFont()
{
    if (m_pFont != nullptr && !m_pFont->m_specs.IsSame(m_specs)) {
        delete m_pFont;
        m_pFont = nullptr;
    }
    if (m_pFont == nullptr)
        m_pFont = new FontQN(m_specs);
}

bool TextQN::CreateImage(CDC* dc, CBitmap& image, CSize* extent)
{
    if (dc == nullptr)
        return false;
    CDC mem;
    mem.CreateCompatibleDC(dc);
    UpdateFont();
    m_pFont->Create(&mem); // on failure the context keeps its default font
    const CSize size = mem.GetTextExtent(m_strText);
    if (extent != nullptr)
        *extent = size;
    if (!image.CreateCompatibleBitmap(dc, size.cx, size.cy))
        return false;
    mem.SelectObject(&image);
    mem.SetTextColor(m_pFont->m_specs.GetColorRef());
    mem.SetBkColor(m_pFont->m_specs.GetBkColorRef());
    mem.SetBkMode(OPAQUE);
    mem.TextOut(0, 0, m_strText);
    return true;
}

HRESULT TextQN::XText::SetText(const char* text)
{
    if (text == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    GetOwner()->m_strText = text;
    return S_OK;
}

HRESULT TextQN::XText::GetText(BSTR* text)
{
    if (text == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    HVString::CStringToBSTR(GetOwner()->m_strText, text);
    return S_OK;
}

} // namespace YM
