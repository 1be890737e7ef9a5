// The persistence context.
#include <ymbase/persist/pc.h>

#include <ymbase/object/dictionary.h>

namespace YM {

namespace {

// Gives up the context's reference; a by-value dictionary is left alone.
void ReleaseParams(Dictionary*& d)
{
    if (d && !d->IsByVal())
        d->Release();
    d = nullptr;
}

// Every field but m_pInfo and m_pParams.
void CopyValues(PC& to, const PC& src)
{
    to.m_uKind = src.m_uKind;
    to.m_eSchema = src.m_eSchema;
    to.m_nAux1 = src.m_nAux1;
    to.m_nMode = src.m_nMode;
    to.m_strAux = src.m_strAux;
    to.m_strInfo = src.m_strInfo;
    to.m_nInfo = src.m_nInfo;
    to.m_nAux2 = src.m_nAux2;
    to.m_nAux3 = src.m_nAux3;
    to.m_nAux4 = src.m_nAux4;
    to.m_bAux1 = src.m_bAux1;
    to.m_bAux2 = src.m_bAux2;
    to.m_bAux3 = src.m_bAux3;
}

} // namespace

PC::PC() = default;

PC::PC(unsigned int kind, unsigned int schema)
    : m_uKind(kind), m_eSchema(schema >= 1 && schema <= 23 ? ESchema2(schema) : ESchema2(0))
{
}

PC::PC(unsigned int kind, ESchema2 schema) : m_uKind(kind), m_eSchema(schema) {}

PC::PC(const std::string& info) : m_strInfo(info) {}

PC::PC(const PC& src)
{
    Copy(src);
}

PC::PC(const PC& src, bool)
{
    CopyEx(src);
}

PC& PC::operator=(const PC& src)
{
    // The source's dictionary gains its reference before the old one is
    // released: with this == &src (or a shared dictionary) it must survive.
    Dictionary* params = src.m_pParams;
    if (params)
        params->AddRef();
    ReleaseParams(m_pParams);
    m_pParams = params;
    CopyValues(*this, src);
    m_pInfo = src.m_pInfo;
    return *this;
}

PC::~PC()
{
    ReleaseParams(m_pParams);
}

void PC::Construct()
{
    m_uKind = 0;
    m_eSchema = ESchema2(0);
    m_nAux1 = 0;
    m_nMode = -1;
    m_nInfo = 0;
    m_nAux2 = 0;
    m_nAux3 = -1;
    m_nAux4 = 16;
    m_pInfo = nullptr;
    m_pParams = nullptr;
}

void PC::Copy(const PC& src)
{
    CopyValues(*this, src);
    if (src.m_pParams) {
        if (m_pParams) {
            if (m_pParams != src.m_pParams)
                m_pParams->Copy(*src.m_pParams);
        } else {
            // The copy belongs to this context (one reference, released by it),
            // also when the source's dictionary lives by value.
            m_pParams = new Dictionary(*src.m_pParams);
            m_pParams->SetByVal(false, false);
        }
    } else {
        ReleaseParams(m_pParams);
    }
}

void PC::CopyEx(const PC& src)
{
    Copy(src);
    CopyExInfo(src);
}

void PC::CopyExInfo(const PC& src)
{
    m_strInfo = src.m_strInfo;
    m_nInfo = src.m_nInfo;
    if (src.m_pInfo)
        m_pInfo = src.m_pInfo;
}

} // namespace YM
