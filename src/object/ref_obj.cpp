#include <ymbase/object/ref_obj.h>

namespace YM {

RefObj::~RefObj() = default;

HRESULT RefObj::QueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_RefObj) {
        *ppv = this;
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG RefObj::ReleaseLast()
{
    if (!m_bRefByVal)
        delete this;
    return 0;
}

OIObj::OIObj(const OIObj& source) : RefObj(source), m_pOwner(source.m_pOwner), m_pInner(source.m_pInner)
{
    if (m_pOwner != nullptr)
        m_pOwner->AddRef();
    if (m_pInner != nullptr)
        m_pInner->AddRef();
}

OIObj::~OIObj()
{
    if (m_pOwner != nullptr)
        m_pOwner->Release();
    else if (m_pInner != nullptr)
        m_pInner->Release();
}

// Takes a reference of its own on owner, which the destructor releases; null is accepted.
void OIObj::AttachOwner(IUnknown* owner)
{
    m_pOwner = owner;
    if (owner != nullptr)
        owner->AddRef();
}

} // namespace YM
