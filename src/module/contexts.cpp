#include <ymbase/module/contexts.h>

#include <ymbase/object/dictionary.h>

#include <algorithm>
#include <iterator>

namespace YM {

namespace {

// Gives back the query's reference on its named parameters, unless the
// dictionary lives by value (its count then destroys nothing and is not ours).
void ReleaseParams(Dictionary* d) noexcept
{
    if (d != nullptr && !d->IsByVal())
        d->Release();
}

template <class T, std::size_t N>
void CopyArray(T (&to)[N], const T (&from)[N]) noexcept
{
    std::copy(std::begin(from), std::end(from), std::begin(to));
}

} // namespace

// ---- QC -------------------------------------------------------------------------

QC::QC(const QC& source) noexcept
{
    CopyFields(source);
    m_pNamedParams = source.m_pNamedParams;
    if (m_pNamedParams != nullptr)
        m_pNamedParams->AddRef();
}

QC& QC::operator=(const QC& source) noexcept
{
    Dictionary* incoming = source.m_pNamedParams;
    if (incoming != nullptr)
        incoming->AddRef();
    ReleaseParams(m_pNamedParams);
    CopyFields(source);
    m_pNamedParams = incoming;
    return *this;
}

QC::~QC()
{
    ReleaseParams(m_pNamedParams);
}

void QC::CopyFields(const QC& source) noexcept
{
    m_pModuleId = source.m_pModuleId;
    m_pIid = source.m_pIid;
    m_nValue3 = source.m_nValue3;
    CopyArray(m_aValues3, source.m_aValues3);
    CopyNoID(source);
}

void QC::Construct() noexcept
{
    CopyFields(QC()); // the defaults are the member initialisers
    m_pNamedParams = nullptr;
}

void QC::CopyNoID(const QC& source) noexcept
{
    m_nValue1 = source.m_nValue1;
    m_nQueryKind = source.m_nQueryKind;
    m_nFound = source.m_nFound;
    m_nValue2 = source.m_nValue2;
    m_nObjType = source.m_nObjType;
    CopyArray(m_aValues1, source.m_aValues1);
    CopyArray(m_aFlags, source.m_aFlags);
    m_nIndex = source.m_nIndex;
    CopyArray(m_aValues2, source.m_aValues2);
}

Dictionary* QC::GetNamedParams(bool create)
{
    if (m_pNamedParams == nullptr && create)
        m_pNamedParams = new Dictionary(true, false);
    return m_pNamedParams;
}

void QC::SetBool(const char* name, bool value)
{
    GetNamedParams(true)->SetBool(name, value);
}

ETri QC::GetBool(const char* name) const
{
    return m_pNamedParams != nullptr ? m_pNamedParams->GetBool2(name) : eUnknown;
}

bool QC::ReturnFound(bool found) noexcept
{
    if (found && m_nFound == 0)
        m_nFound = 1;
    return true;
}

QC::EObjecType QC::EObjectTypeToQc(EObjectType type) noexcept
{
    switch (type) {
    case eObjTypeBRepSection:
        return eQcObjBRepSection;
    case eObjTypeMesh:
        return eQcObjMesh;
    case eObjTypeSectionOCC:
        return eQcObjSectionOCC;
    case eObjTypeLabel3D:
        return eQcObjLabel3D;
    case eObjTypeMeasurement:
        return eQcObjMeasurement;
    case eObjTypeLabelSection:
        return eQcObjLabelSection;
    default:
        return eQcObjNone;
    }
}

// ---- OpC ------------------------------------------------------------------------

OpC::~OpC() = default;

void OpC::Copy(const OpC& source) noexcept
{
    const GUID* module = m_pModuleId;
    const int64_t value3 = m_nValue3;
    int32_t values3[5];
    CopyArray(values3, m_aValues3);
    *this = source;
    m_pModuleId = module;
    m_nValue3 = value3;
    CopyArray(m_aValues3, values3);
}

} // namespace YM
