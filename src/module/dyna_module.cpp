#include <ymbase/module/dyna_module.h>

#include <ymbase/module/module_ids.h>
#include <ymbase/object/object_type.h>

#include <atomic>
#include <unordered_set>
#include <vector>

namespace YM {

namespace {

// Numbers the searches of every thread, so that a module's search mark names
// one search only.
std::atomic<uint64_t> g_nSearches{0};

// The broadcast this thread is running: the request being broadcast and the
// modules it has been offered to. A broadcast of another request started from
// inside a handler gets its own record.
struct BroadcastRecord {
    const void* request = nullptr;
    std::unordered_set<const DynaModule*>* offered = nullptr;
};
thread_local BroadcastRecord t_broadcast;

bool SameId(const GUID* a, const GUID* b) noexcept
{
    return a != nullptr && b != nullptr && *a == *b;
}

} // namespace

DynaModule::~DynaModule()
{
    m_users.RemoveAll();
}

void DynaModule::Construct() noexcept
{
    m_pId = nullptr;
    m_eConfig = eConfigDefault;
    m_nData = 0;
    m_bData = false;
    m_bChainOK = false;
}

void DynaModule::AddUser(DynaModule* module)
{
    m_users.AddTail(module);
}

DynaModule* DynaModule::Search(const GUID* id, bool includeSelf) const
{
    if (id == nullptr || m_pId == nullptr)
        return nullptr;
    if (includeSelf && *m_pId == *id)
        return const_cast<DynaModule*>(this);
    const uint64_t mark = ++g_nSearches;
    m_nSearchMark = mark;
    // Depth-first in list order: a module's list is pushed last to first, so
    // its first module is visited next.
    std::vector<const DynaModule*> stack;
    auto pushList = [&stack](const DynaModule* m) {
        for (POSITION pos = m->m_users.GetTailPosition(); pos != nullptr;)
            if (const DynaModule* u = m->m_users.GetPrev(pos))
                stack.push_back(u);
    };
    pushList(this);
    while (!stack.empty()) {
        const DynaModule* m = stack.back();
        stack.pop_back();
        if (m->m_nSearchMark == mark)
            continue;
        m->m_nSearchMark = mark;
        if (m->m_pId == nullptr)
            continue; // not searched below
        if (*m->m_pId == *id)
            return const_cast<DynaModule*>(m);
        pushList(m);
    }
    return nullptr;
}

DynaModule* DynaModule::GetDependency(const GUID* id) const
{
    return Search(id, true);
}

DynaModule* DynaModule::FindListed(const GUID* id) const
{
    return Search(id, false);
}

template <class Offer>
bool DynaModule::Broadcast(const void* request, Offer offer)
{
    const BroadcastRecord outer = t_broadcast;
    std::unordered_set<const DynaModule*> offered;
    struct Restore {
        const BroadcastRecord& saved;
        bool active;
        ~Restore()
        {
            if (active)
                t_broadcast = saved;
        }
    } restore{outer, outer.request != request};
    if (restore.active) {
        offered.insert(this);
        t_broadcast = {request, &offered};
    }
    std::unordered_set<const DynaModule*>& seen = *t_broadcast.offered;
    for (POSITION pos = m_users.GetHeadPosition(); pos != nullptr;) {
        DynaModule* m = m_users.GetNext(pos);
        if (m == nullptr || !seen.insert(m).second)
            continue;
        if (offer(m))
            return true;
    }
    return false;
}

bool DynaModule::Start(ExtensionModuleState& state)
{
    if (m_bChainOK)
        return false;
    // Links itself at the head of the chain; the state's termination frees it.
    static_cast<void>(new CDynLinkLibrary(state, false));
    m_bChainOK = true;
    return true;
}

void* DynaModule::ConstructObject(std::string&, Dictionary*)
{
    return nullptr;
}

bool DynaModule::Execute(const GUID* id, const char* command, Dictionary& params)
{
    if (id == nullptr || command == nullptr || m_pId == nullptr || *m_pId == *id)
        return false;
    DynaModule* m = FindListed(id);
    return m != nullptr && m->Execute(id, command, params);
}

bool DynaModule::Execute(OpC& operation)
{
    const GUID* target = operation.m_pModuleId;
    if (SameId(m_pId, target))
        return false;
    if (target == nullptr)
        return Broadcast(&operation, [&operation](DynaModule* m) { return m->Execute(operation); });
    DynaModule* m = FindListed(target);
    return m != nullptr && m->Execute(operation);
}

bool DynaModule::Execute(QC& query)
{
    const GUID* target = query.m_pModuleId;
    if (SameId(m_pId, target))
        return false;
    if (target == nullptr) {
        if (query.m_nQueryKind == 2 && query.m_nObjType == eObjTypeSOR) {
            query.m_pModuleId = &ID_ModuleGraphics;
            return Execute(query);
        }
        return Broadcast(&query, [&query](DynaModule* m) { return m->Execute(query) && query.m_nFound != 0; });
    }
    DynaModule* m = FindListed(target);
    return m != nullptr && m->Execute(query);
}

ObjectEx* DynaModule::Upgrade(CObject* object, QC& query)
{
    const GUID* target = query.m_pModuleId;
    if (target == nullptr || SameId(m_pId, target))
        return nullptr;
    DynaModule* m = FindListed(target);
    return m != nullptr ? m->Upgrade(object, query) : nullptr;
}

HRESULT DynaModule::GetInterface(QC& query)
{
    if (query.m_pIid != nullptr && query.m_pModuleId == nullptr)
        query.m_pModuleId = GetImplementationModule(query.m_pIid);
    const GUID* target = query.m_pModuleId;
    if (target == nullptr || SameId(m_pId, target))
        return E_NOINTERFACE;
    DynaModule* m = FindListed(target);
    if (m == nullptr || m == this)
        return E_NOINTERFACE;
    return m->GetInterface(query);
}

ObjectEx* DynaModule::UpgradeObject(CObject* object, QC& query)
{
    DynaModule* m = GetDependency(query.m_pModuleId);
    return m != nullptr ? m->Upgrade(object, query) : nullptr;
}

std::string DynaModule::GetTypeName(int code)
{
    return hvObjectTypeName(code);
}

void DynaModule::GetCompatibleTypes(int code, CArray<int>& out)
{
    hvCompatibleObjectTypes(code, out);
}

const GUID* DynaModule::GetImplementationModule(const GUID* iid) noexcept
{
    return iid != nullptr && *iid == CLSID_ModellingKernel ? &ID_ModuleModelling : nullptr;
}

} // namespace YM
