/*
 * Gives the CObject hierarchy its run-time type information. A type test follows the base links of
 * the CRuntimeClass records and compares addresses, ending at CObject, whose link is null. Library
 * classes are registered as getter functions, which are called only when ForEachLibraryClass
 * visits them.
 */
#include <ymbase/platform/object.h>

#include <ostream>
#include <vector>

namespace YM {

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBase) const
{
    if (!pBase)
        return false;
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == pBase)
            return true;
    return false;
}

CObject* CRuntimeClass::CreateObject() const
{
    // A class without a factory function yields null.
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

const CRuntimeClass* CObject::GetThisClass()
{
    static const CRuntimeClass rc{"CObject", nullptr, nullptr};
    return &rc;
}

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return GetThisClass();
}

CObject::~CObject() = default;

void CObject::Serialize(CArchive&) {}

void CObject::AssertValid() const {}

void CObject::Dump(std::ostream& out) const
{
    out << "a " << GetRuntimeClass()->m_lpszClassName << " at " << static_cast<const void*>(this) << '\n';
}

namespace {
std::vector<const CRuntimeClass* (*)()>& LibraryClassGetters()
{
    // Being local to the function, the vector is constructed on first use, so static initialisers
    // elsewhere can register classes in any order.
    static std::vector<const CRuntimeClass* (*)()> getters;
    return getters;
}
} // namespace

void RegisterLibraryClass(const CRuntimeClass* (*getClass)())
{
    if (getClass)
        LibraryClassGetters().push_back(getClass);
}

void ForEachLibraryClass(void (*visit)(const CRuntimeClass*, void*), void* context)
{
    if (!visit)
        return;
    for (auto get : LibraryClassGetters())
        visit(get(), context);
}

bool CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    const CRuntimeClass* rc = GetRuntimeClass();
    return rc && rc->IsDerivedFrom(pClass);
}

} // namespace YM
