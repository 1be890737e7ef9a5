#include <ymbase/object/object_oi.h>

#include <ymbase/object/array_oi.h>
#include <ymbase/object/dictionary.h>
#include <ymbase/text/name_compare.h>
#include <ymbase/text/string_utils.h>

#include <cstdint>

namespace YM {

// ---- ObjectYM's IObject_YM face and OI type ------------------------------------

HRESULT ObjectYM::CreateObjectYmFace(ObjectYM* obj, void** ppv)
{
    return ObjectYmOI::Create(obj, ppv);
}

std::string ObjectYM::GetOiType(IUnknown* p)
{
    if (p == nullptr)
        return {};
    void* face = nullptr;
    if (p->QueryInterface(IID_IObject_YM, &face) != S_OK || face == nullptr)
        return {};
    auto* object = static_cast<IObject_YM*>(face);
    std::string type = GetOiType(object);
    object->Release();
    return type;
}

std::string ObjectYM::GetOiType(IObject_YM* p)
{
    if (p == nullptr)
        return {};
    Dictionary local;
    IDictionary_YM* params = &local.m_xDictionary_YM;
    params->AddRef();
    VARIANT_BOOL flag = VARIANT_FALSE;
    const HRESULT hr = p->Execute("GetOiType", params, &flag);
    params->Release();
    if (hr != S_OK || flag == VARIANT_FALSE)
        return {};
    return local.GetString("OiType");
}

// ---- ObjectYmOI -----------------------------------------------------------------

ObjectYmOI::ObjectYmOI() noexcept
{
    m_nRefCount = 0;
}

ObjectYmOI::ObjectYmOI(ObjectYM* obj) noexcept : m_pObject(obj)
{
    m_nRefCount = 0;
}

ObjectYmOI::ObjectYmOI(ObjectYM* obj, bool addRef) noexcept : m_pObject(obj)
{
    m_nRefCount = addRef ? 1 : 0;
    if (addRef && obj != nullptr)
        obj->AddRef();
}

ObjectYmOI::ObjectYmOI(void* adapted, std::string typeName)
    : m_pObject(new ObjectYMAdaptor(adapted, std::move(typeName)))
{
    if (adapted != nullptr)
        static_cast<IUnknown*>(adapted)->AddRef();
}

ObjectYmOI::~ObjectYmOI() = default;

HRESULT ObjectYmOI::QueryInterface(REFIID riid, void** ppv)
{
    const HRESULT hr = hvAnswerQuery(*this, kNoIdentity, riid, ppv, m_xObject_YM);
    if (hr != E_NOINTERFACE || m_pObject == nullptr)
        return hr;
    return m_pObject->QueryInterface(riid, ppv);
}

ULONG ObjectYmOI::AddRef()
{
    if (m_pObject != nullptr)
        m_pObject->AddRef();
    return RefObj::AddRef();
}

ULONG ObjectYmOI::Release()
{
    if (m_pObject != nullptr)
        m_pObject->Release();
    return RefObj::Release();
}

HRESULT ObjectYmOI::Create(ObjectYM* obj, void** ppv)
{
    if (obj == nullptr || ppv == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    return (new ObjectYmOI(obj))->QueryInterface(IID_IObject_YM, ppv);
}

HRESULT ObjectYmOI::XObject_YM::IsSameObject(IUnknown* other, VARIANT_BOOL* result)
{
    if (other == nullptr || result == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    void* identity = nullptr;
    if (other->QueryInterface(IID_RefObj, &identity) != S_OK || identity == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    RefObj* wrapped = GetOwner()->m_pObject;
    *result = hvToVariantBool(wrapped != nullptr && identity == static_cast<void*>(wrapped));
    return S_OK;
}

HRESULT ObjectYmOI::XObject_YM::IsSame(IObject_YM* other, IUnknown* params, ThreeState_YM* result)
{
    if (result == nullptr)
        return S_OK;
    if (other == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    *result = eYMUnknown;
    ObjectYM* wrapped = GetOwner()->m_pObject;
    if (wrapped == nullptr)
        return S_OK;
    Dictionary local;
    void* face = nullptr;
    if (local.QueryInterface(IID_IDictionary_YM, &face) != S_OK || face == nullptr)
        return E_UNEXPECTED;
    auto* dict = static_cast<IDictionary_YM*>(face);
    VARIANT_BOOL flag = VARIANT_FALSE;
    if (other->Execute("GetObjectYmOI", dict, &flag) == S_OK && flag == VARIANT_TRUE) {
        auto* otherWrapper = static_cast<ObjectYmOI*>(local.GetPointer("ObjectYmOI"));
        if (otherWrapper == nullptr)
            *result = eYMFalse;
        else
            *result = wrapped->IsSame(otherWrapper->m_pObject, hvIdentityAs<Dictionary>(params));
    } else {
        *result = eYMFalse;
    }
    dict->Release();
    return S_OK;
}

HRESULT ObjectYmOI::XObject_YM::GetHash(ULONG* hash)
{
    if (hash == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    *hash = HVHash::Hash(GetOwner()->m_pObject);
    return S_OK;
}

HRESULT ObjectYmOI::XObject_YM::Copy(IUnknown* source, IUnknown* params)
{
    if (source == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    ObjectYM* wrapped = GetOwner()->m_pObject;
    // A numeric array copies only from a source that answers IArrayNum.
    if (auto* numbers = dynamic_cast<NumArrayOI*>(wrapped))
        return numbers->m_xObject_QN.CopyFrom(source);
    ObjectYM* from = hvIdentityAs<ObjectYM>(source);
    if (from == nullptr || wrapped == nullptr)
        return E_UNEXPECTED;
    wrapped->Copy(from, hvIdentityAs<Dictionary>(params));
    return S_OK;
}

HRESULT ObjectYmOI::XObject_YM::Clone(IObject_YM** clone)
{
    if (clone == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    *clone = nullptr;
    ObjectYM* wrapped = GetOwner()->m_pObject;
    ObjectYM* copy = wrapped != nullptr ? wrapped->Clone() : nullptr;
    if (copy == nullptr)
        return E_UNEXPECTED;
    const HRESULT hr = (new ObjectYmOI(copy))->QueryInterface(IID_IObject_YM, reinterpret_cast<void**>(clone));
    // The face's reference stands in for the clone's creation reference.
    copy->Release();
    return hr;
}

HRESULT ObjectYmOI::XObject_YM::Execute(const char* command, IUnknown* params, VARIANT_BOOL* result)
{
    if (result != nullptr)
        *result = VARIANT_FALSE;
    if (command == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    Dictionary* dict = params != nullptr ? hvIdentityAs<Dictionary>(params) : nullptr;
    if (hvNameEqual(command, "GetObjectYmOI")) {
        if (dict == nullptr)
            return S_OK;
        dict->SetPointer("ObjectYmOI", GetOwner());
        if (result != nullptr)
            *result = VARIANT_TRUE;
        return S_OK;
    }
    ObjectYM* wrapped = GetOwner()->m_pObject;
    if (wrapped == nullptr)
        return E_UNEXPECTED;
    const bool done = wrapped->Execute(command, dict);
    if (result != nullptr)
        *result = hvToVariantBool(done);
    return S_OK;
}

// ---- Object_QnOI ----------------------------------------------------------------

Object_QnOI::Object_QnOI(RefObj* obj) noexcept : m_pObject(obj)
{
    if (obj != nullptr)
        obj->AddRef();
}

Object_QnOI::~Object_QnOI()
{
    if (m_pObject != nullptr) {
        RefObj* obj = m_pObject;
        m_pObject = nullptr;
        obj->Release();
    }
}

HRESULT Object_QnOI::QueryInterface(REFIID riid, void** ppv)
{
    const HRESULT hr = hvAnswerQuery(*this, kNoIdentity, riid, ppv, m_xObject_QN);
    if (hr != E_NOINTERFACE || m_pObject == nullptr)
        return hr;
    return m_pObject->QueryInterface(riid, ppv);
}

HRESULT Object_QnOI::XObject_QN::IsSameObject(IUnknown* other, VARIANT_BOOL* result)
{
    RefObj* wrapped = GetOwner()->m_pObject;
    if (wrapped == nullptr)
        return E_UNEXPECTED;
    if (result == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    void* face = nullptr;
    const HRESULT hr = wrapped->QueryInterface(IID_IObject_QN, &face);
    *result = (hr == S_OK && face != nullptr && face == static_cast<void*>(other)) ? 1 : 0;
    if (hr == S_OK && face != nullptr)
        static_cast<IObject_QN*>(face)->Release();
    return S_OK;
}

HRESULT Object_QnOI::XObject_QN::GetId(ULONG* id)
{
    if (GetOwner()->m_pObject == nullptr)
        return E_UNEXPECTED;
    if (id != nullptr)
        *id = ULONG(reinterpret_cast<uintptr_t>(GetOwner()));
    return S_OK;
}

HRESULT Object_QnOI::XObject_QN::CopyFrom(IUnknown*)
{
    return YM_E_NOTIMPL;
}

HRESULT Object_QnOI::XObject_QN::Clone(IObject_QN**)
{
    return YM_E_NOTIMPL;
}

HRESULT Object_QnOI::XObject_QN::Reserved1()
{
    return YM_E_NOTIMPL;
}

HRESULT Object_QnOI::XObject_QN::Reserved2()
{
    return YM_E_NOTIMPL;
}

} // namespace YM
