#include <ymbase/object/objects.h>

#include <ymbase/object/interface_map.h>
#include <ymbase/platform/exception.h>
#include <ymbase/text/name_compare.h>

namespace YM {

// ---- QNObject ----------------------------------------------------------------

QNObject::~QNObject() = default;

bool QNObject::IsKindOf_QN(const CRuntimeClass* base) const
{
    const CRuntimeClass* cls = GetRuntimeClass();
    if (cls == nullptr)
        throw new CInvalidArgException("QNObject::IsKindOf_QN: no run-time class record");
    return IsDerivedFrom_QN(cls, base);
}

// The class itself counts as derived. Names are compared instead of record addresses, so two
// records with the same name are equal, and a missing name is treated as empty.
bool QNObject::IsDerivedFrom_QN(const CRuntimeClass* cls, const CRuntimeClass* base) const
{
    if (cls == nullptr || base == nullptr)
        throw new CInvalidArgException("QNObject::IsDerivedFrom_QN: null run-time class record");
    const char* baseName = base->m_lpszClassName != nullptr ? base->m_lpszClassName : "";
    for (const CRuntimeClass* r = cls; r != nullptr; r = r->m_pBaseClass) {
        const char* name = r->m_lpszClassName != nullptr ? r->m_lpszClassName : "";
        if (hvNameEqual(name, baseName))
            return true;
    }
    return false;
}

bool QNObject::Execute(OpC&)
{
    return false;
}

bool QNObject::Execute(const char*, Dictionary*)
{
    return false;
}

QNObject* QNObject::Clone()
{
    return nullptr;
}

// ---- ObjectEx ------------------------------------------------------------------

ObjectEx::ObjectEx() noexcept = default;

// A null source gives no owner and type 0. The reference count is not copied, and the new object
// is not by value, whatever the source is.
ObjectEx::ObjectEx(const ObjectEx* source) noexcept
    : RefObj(),
      m_pOwner(source != nullptr ? source->m_pOwner : nullptr),
      m_bByVal(false),
      m_nType(source != nullptr ? source->m_nType : 0)
{
}

ObjectEx::~ObjectEx()
{
    if (m_bByVal)
        m_nRefCount = 0;
}

HRESULT ObjectEx::QueryInterface(REFIID, void** ppv)
{
    return hvNoInterface(ppv);
}

void ObjectEx::OnModified(void*) {}

// The object must come from new, and nothing may touch it after this call.
void ObjectEx::Delete()
{
    delete this;
}

bool ObjectEx::Execute(QC&)
{
    return false;
}

bool ObjectEx::Execute(const char*, Dictionary*)
{
    return false;
}

ULONG ObjectEx::GetData()
{
    return 1984;
}

void ObjectEx::SetData(ULONG) {}

// ---- ObjectYMAdaptor -----------------------------------------------------------

ObjectYMAdaptor::ObjectYMAdaptor(void* adapted, std::string typeName)
    : m_pAdapted(adapted), m_strTypeName(std::move(typeName))
{
}

ObjectYMAdaptor::~ObjectYMAdaptor() = default;

bool ObjectYMAdaptor::Execute(const char* command, Dictionary*)
{
    return command != nullptr && hvNameEqual(command, "Is_ObjectYMAdaptor");
}

void ObjectYMAdaptor::Copy(ObjectYMAdaptor*, Dictionary*) {}

} // namespace YM
