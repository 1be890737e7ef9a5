#include <ymbase/circle/s1.h>
#include <ymbase/data/blob_set.h>
#include <ymbase/object/dictionary.h>
#include <ymbase/object/value_oi.h>

#include "interface_guard.h"

#include <string>

namespace YM {

namespace {

// The count of an aggregatable interval object: the outer's when attached.
template <class T>
ULONG aggregateAddRef(T& o)
{
    if (o.m_pOuter != nullptr)
        return o.m_pOuter->AddRef();
    return ++o.m_nRefCount;
}

template <class T>
ULONG aggregateRelease(T& o)
{
    if (o.m_pOuter != nullptr)
        return o.m_pOuter->Release();
    if (--o.m_nRefCount != 0)
        return o.m_nRefCount;
    delete &o;
    return 0;
}

// QueryInterface of an interval object: IRange (and IUnknown when asked to
// answer it) give the XRange member.
template <class T>
HRESULT aggregateQuery(T& o, REFIID riid, void** ppv, bool answersUnknown)
{
    if (ppv != nullptr && (riid == IID_IRange || (answersUnknown && riid == IID_IUnknown))) {
        *ppv = static_cast<IRange*>(&o.m_xRange);
        o.AddRef();
        return S_OK;
    }
    return hvNoInterface(ppv);
}

} // namespace

// ---- BlobOI --------------------------------------------------------------------------

BlobOI::BlobOI()
{
    m_nRefCount = 0;
}

BlobOI::BlobOI(ULONG size, unsigned char* data) : BlobOI()
{
    m_blob.size = size;
    m_blob.data = size != 0 ? new unsigned char[size]() : nullptr;
    if (data != nullptr)
        m_blob.CopyData(data, size);
}

BlobOI::BlobOI(HVBlob* blob) : BlobOI()
{
    if (blob != nullptr)
        m_pBlob = blob;
}

BlobOI::BlobOI(bool separate, bool cached) : BlobOI()
{
    m_bCached = cached;
    if (separate) {
        HVBlob* b = cached ? new BlobCached() : new HVBlob();
        b->autoDelete = true;
        m_pBlob = b;
        m_bOwnsSeparate = true;
    }
}

BlobOI::BlobOI(const BlobOI& source) : RefObj(source), m_blob(source.m_blob, true)
{
    m_blob.autoDelete = true;
    if (source.m_pBlob == &source.m_blob) {
        m_pBlob = &m_blob;
    } else if (source.m_bOwnsSeparate) {
        auto* b = new HVBlob(*source.m_pBlob, true);
        b->autoDelete = true;
        m_pBlob = b;
        m_bOwnsSeparate = true;
    } else {
        m_pBlob = source.m_pBlob;
        m_bCached = source.m_bCached;
    }
}

BlobOI::~BlobOI()
{
    DropSeparate();
}

void BlobOI::DropSeparate()
{
    if (m_bOwnsSeparate)
        delete m_pBlob;
    m_bOwnsSeparate = false;
}

void BlobOI::Construct()
{
    DropSeparate();
    m_nRefCount = 0;
    m_bCached = false;
    m_pBlob = &m_blob;
}

HRESULT BlobOI::QueryInterface(REFIID riid, void** ppv)
{
    return hvAnswerQuery(*this, kNoIdentity, riid, ppv, m_xBlob);
}

HRESULT BlobOI::XBlob::GetSize(ULONG* size)
{
    if (size == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    *size = GetOwner()->m_pBlob->GetSize();
    return S_OK;
}

HRESULT BlobOI::XBlob::Read(const char* path)
{
    constexpr HRESULT kReadFailed = 2;
    if (path == nullptr)
        return kReadFailed;
    return hvGuarded(kReadFailed, [&] { return GetOwner()->m_pBlob->Read(std::string(path)) ? S_OK : kReadFailed; });
}

HRESULT BlobOI::XBlob::Write(const char* path)
{
    if (path == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    return hvGuarded(E_UNEXPECTED, [&] { return GetOwner()->m_pBlob->Write(std::string(path)) ? S_OK : E_UNEXPECTED; });
}

HRESULT BlobOI::XBlob::Copy(SAFEARRAY** data)
{
    if (data == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    return hvGuarded(E_UNEXPECTED, [&] { return GetOwner()->m_pBlob->Copy(data) ? S_OK : YM_E_PARAMNOTOPTIONAL; });
}

HRESULT BlobOI::XBlob::CopyTo(SAFEARRAY** data)
{
    if (data == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    return hvGuarded(E_OUTOFMEMORY, [&] {
        SAFEARRAY* made = nullptr;
        if (!GetOwner()->m_pBlob->CopyTo(&made))
            return E_OUTOFMEMORY;
        *data = made;
        return S_OK;
    });
}

// ---- RangeR1OI ----------------------------------------------------------------------------

RangeR1OI::RangeR1OI() = default;

RangeR1OI::RangeR1OI(const RangeR1OI& source)
    : RangeR1(source),
      m_pRange(source.m_pRange == &source ? this : source.m_pRange),
      m_pOuter(source.m_pOuter),
      m_nRefCount(source.m_nRefCount),
      m_bReadOnly(source.m_bReadOnly)
{
}

RangeR1OI& RangeR1OI::operator=(const RangeR1OI& source)
{
    if (&source == this)
        return *this;
    a = source.a;
    b = source.b;
    external = source.external;
    m_pRange = source.m_pRange == &source ? this : source.m_pRange;
    m_pOuter = source.m_pOuter;
    m_bReadOnly = source.m_bReadOnly;
    return *this;
}

RangeR1OI::~RangeR1OI() = default;

HRESULT RangeR1OI::QueryInterface(REFIID riid, void** ppv)
{
    return aggregateQuery(*this, riid, ppv, true);
}

ULONG RangeR1OI::AddRef()
{
    return aggregateAddRef(*this);
}

ULONG RangeR1OI::Release()
{
    return aggregateRelease(*this);
}

HRESULT RangeR1OI::XRange::GetMin(double* value)
{
    const RangeR1* r = GetOwner()->m_pRange;
    if (r == nullptr)
        return E_UNEXPECTED;
    if (value == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    *value = r->a;
    return S_OK;
}

HRESULT RangeR1OI::XRange::GetMax(double* value)
{
    if (value == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    const RangeR1* r = GetOwner()->m_pRange;
    if (r == nullptr)
        return E_UNEXPECTED;
    *value = r->b;
    return S_OK;
}

HRESULT RangeR1OI::XRange::SetRange(double a, double b)
{
    RangeR1OI* o = GetOwner();
    if (o->m_bReadOnly)
        return YM_E_NOTIMPL;
    if (o->m_pRange == nullptr)
        return E_UNEXPECTED;
    return hvGuarded(E_UNEXPECTED, [&] {
        o->m_pRange->Set(a, b);
        return S_OK;
    });
}

// ---- RangeS1OI ----------------------------------------------------------------------------

RangeS1OI::RangeS1OI() = default;

RangeS1OI::RangeS1OI(RangeS1* arc) : m_pArc(arc) {}

RangeS1OI::RangeS1OI(const RangeS1OI& source)
    : RangeS1(source),
      m_pArc(source.m_pArc == &source ? this : source.m_pArc),
      m_pOuter(source.m_pOuter),
      m_nRefCount(source.m_nRefCount)
{
}

RangeS1OI& RangeS1OI::operator=(const RangeS1OI& source)
{
    if (&source == this)
        return *this;
    RangeS1::operator=(source);
    m_pArc = source.m_pArc == &source ? this : source.m_pArc;
    m_pOuter = source.m_pOuter;
    return *this;
}

RangeS1OI::~RangeS1OI() = default;

HRESULT RangeS1OI::QueryInterface(REFIID riid, void** ppv)
{
    return aggregateQuery(*this, riid, ppv, false);
}

ULONG RangeS1OI::AddRef()
{
    return aggregateAddRef(*this);
}

ULONG RangeS1OI::Release()
{
    return aggregateRelease(*this);
}

HRESULT RangeS1OI::XRange::GetMin(double* value)
{
    const RangeS1* r = GetOwner()->m_pArc;
    if (r == nullptr)
        return E_UNEXPECTED;
    if (value == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    *value = r->GetA();
    return S_OK;
}

HRESULT RangeS1OI::XRange::GetMax(double* value)
{
    if (value == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    const RangeS1* r = GetOwner()->m_pArc;
    if (r == nullptr)
        return E_UNEXPECTED;
    *value = r->b;
    return S_OK;
}

HRESULT RangeS1OI::XRange::SetRange(double a, double b)
{
    RangeS1* r = GetOwner()->m_pArc;
    if (r == nullptr)
        return E_UNEXPECTED;
    if (!S1::IsValid(a) || !S1::IsValid(b))
        return YM_E_PARAMNOTOPTIONAL;
    return hvGuarded(E_UNEXPECTED, [&] {
        r->Set(a, b);
        return S_OK;
    });
}

// ---- SetR1OI ---------------------------------------------------------------------------------

SetR1OI::SetR1OI() = default;

SetR1OI::SetR1OI(SetR1* set) : m_pSet(set) {}

SetR1OI::SetR1OI(bool ownSet)
{
    if (ownSet) {
        m_pSet = new SetR1();
        m_bOwnSet = true;
    }
}

SetR1OI::SetR1OI(const SetR1OI& source) : RefObj(source)
{
    if (source.m_bOwnSet && source.m_pSet != nullptr) {
        m_pSet = new SetR1(*source.m_pSet);
        m_bOwnSet = true;
    } else {
        m_pSet = source.m_pSet;
    }
}

SetR1OI::~SetR1OI()
{
    if (m_bOwnSet)
        delete m_pSet;
}

HRESULT SetR1OI::QueryInterface(REFIID riid, void** ppv)
{
    return hvAnswerQuery(*this, kNoIdentity, riid, ppv, m_xSetR1_YM);
}

HRESULT SetR1OI::XSetR1_YM::IsEmpty(VARIANT_BOOL* empty)
{
    if (empty == nullptr)
        return S_OK;
    const SetR1* set = GetOwner()->m_pSet;
    if (set == nullptr)
        return E_UNEXPECTED;
    *empty = hvToVariantBool(set->GetSize() == 0);
    return S_OK;
}

HRESULT SetR1OI::XSetR1_YM::GetCount(LONG* count)
{
    if (count == nullptr)
        return S_OK;
    const SetR1* set = GetOwner()->m_pSet;
    if (set == nullptr)
        return E_UNEXPECTED;
    *count = static_cast<LONG>(set->GetSize());
    return S_OK;
}

HRESULT SetR1OI::XSetR1_YM::GetAt(LONG index, double* limits)
{
    if (limits == nullptr)
        return S_OK;
    const SetR1* set = GetOwner()->m_pSet;
    if (set == nullptr)
        return E_UNEXPECTED;
    if (index < 0 || index >= set->GetSize())
        return YM_E_BADINDEX;
    const RangeR1& r = set->GetData()[index];
    limits[0] = r.a;
    limits[1] = r.b;
    return S_OK;
}

// ---- DataContext ---------------------------------------------------------------------------------

YM_IMPLEMENT_DYNAMIC(DataContext, CObject)

DataContext::DataContext(const DataContext& source)
    : RefObj(source), m_bVerbose(source.m_bVerbose), m_bSuppressWarnings(source.m_bSuppressWarnings)
{
}

DataContext::~DataContext() = default;

HRESULT DataContext::QueryInterface(REFIID riid, void** ppv)
{
    return hvAnswerQuery(*this, hvIdentity(static_cast<RefObj*>(this)), riid, ppv, m_xDataContext);
}

void DataContext::Reset()
{
    m_bVerbose = true;
    m_bSuppressWarnings = false;
}

void DataContext::Copy(const DataContext* source)
{
    if (source == nullptr)
        return;
    m_bVerbose = source->m_bVerbose;
    m_bSuppressWarnings = source->m_bSuppressWarnings;
}

void DataContext::Copy(const Dictionary* params)
{
    if (params == nullptr)
        return;
    const ETri verbose = params->GetBool2("Verbose");
    if (verbose != eUnknown)
        m_bVerbose = verbose == eTrue;
    const ETri warnings = params->GetBool2("NeedWarnings");
    if (warnings != eUnknown)
        m_bSuppressWarnings = warnings == eFalse;
}

HRESULT DataContext::XDataContext::SetVerbose(VARIANT_BOOL verbose)
{
    GetOwner()->m_bVerbose = hvFromVariantBool(verbose);
    return S_OK;
}

HRESULT DataContext::XDataContext::SetSuppressWarnings(VARIANT_BOOL suppress)
{
    GetOwner()->m_bSuppressWarnings = hvFromVariantBool(suppress);
    return S_OK;
}

} // namespace YM
