#include <ymbase/platform/maps.h>

namespace YM {

namespace detail {

void MapNoMemory()
{
    throw new CMemoryException();
}

} // namespace detail

YM_IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
YM_IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)

CMapPtrToPtr::~CMapPtrToPtr() = default;

void CMapPtrToPtr::GetNextAssoc(POSITION& rPos, void*& rKey, void*& rValue) const
{
    if (!rPos)
        ThrowInvalidArg("null map position");
    auto* e = reinterpret_cast<Table::Entry*>(rPos);
    rKey = e->key;
    rValue = e->value;
    rPos = ToPos(m_table.Next(e));
}

void CMapPtrToPtr::InitHashTable(UINT nEntries, bool)
{
    m_table.Reserve(nEntries);
}

CMapStringToPtr::~CMapStringToPtr() = default;

void CMapStringToPtr::GetNextAssoc(POSITION& rPos, std::string& rKey, void*& rValue) const
{
    if (!rPos)
        ThrowInvalidArg("null map position");
    auto* e = reinterpret_cast<Table::Entry*>(rPos);
    rKey = e->key;
    rValue = e->value;
    rPos = ToPos(m_table.Next(e));
}

void CMapStringToPtr::InitHashTable(UINT nEntries, bool)
{
    m_table.Reserve(nEntries);
}

} // namespace YM
