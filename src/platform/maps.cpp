#include <ymbase/platform/maps.h>

namespace YM {

namespace detail {

void MapNoMemory()
{
    throw new CMemoryException();
}

} // namespace detail

namespace {

void AssignKey(void*& rKey, void* key) noexcept
{
    rKey = key;
}
void AssignKey(std::string& rKey, const detail::MapKey& key)
{
    rKey.assign(key.data(), key.size());
}

// One step of a walk over table: the entry at rPos into rKey and rValue, then
// rPos to the next entry (null after the last). A null rPos throws.
template <class Table, class Key>
void StepAssoc(const Table& table, POSITION& rPos, Key& rKey, void*& rValue)
{
    if (!rPos)
        ThrowInvalidArg("null map position");
    auto* e = reinterpret_cast<typename Table::Entry*>(rPos);
    AssignKey(rKey, e->key);
    rValue = e->value;
    rPos = reinterpret_cast<POSITION>(table.Next(e));
}

} // namespace

YM_IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
YM_IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)

CMapPtrToPtr::~CMapPtrToPtr() = default;

void CMapPtrToPtr::GetNextAssoc(POSITION& rPos, void*& rKey, void*& rValue) const
{
    StepAssoc(m_table, rPos, rKey, rValue);
}

void CMapPtrToPtr::InitHashTable(UINT nEntries, bool)
{
    m_table.Reserve(nEntries);
}

CMapStringToPtr::~CMapStringToPtr() = default;

void CMapStringToPtr::GetNextAssoc(POSITION& rPos, std::string& rKey, void*& rValue) const
{
    StepAssoc(m_table, rPos, rKey, rValue);
}

void CMapStringToPtr::InitHashTable(UINT nEntries, bool)
{
    m_table.Reserve(nEntries);
}

} // namespace YM
