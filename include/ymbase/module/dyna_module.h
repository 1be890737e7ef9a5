#pragma once
// DynaModule: the registry entry of one module of the suite. It carries the
// module's identifier and the list of further modules reachable from it, and
// routes requests (OpC commands, QC queries and interface requests, and
// identifier/command/dictionary calls) through that tree to the module the
// request names. A derived module overrides the virtual operations, answers
// the requests meant for itself and calls the base for all others; the base
// answers none of its own.
//
// The tree is searched depth-first in list order; the first module found
// wins. Each module is visited at most once per search and offered a
// broadcast at most once, so a tree with a cycle (a module listed in its own
// subtree) ends its searches too; for a tree without a cycle searches find
// what they would find without this rule, and a broadcast reaches the modules
// in the same order, except that a module reachable along several paths is
// offered it only along the first. Searches use no recursion. The lists
// hold plain pointers: a module must outlive every list it is in. The base's
// routing raises nothing of its own (apart from running out of memory); a
// request whose target cannot be found gives false, null or E_NOINTERFACE.
#include <ymbase/circle/cyclic_list.h>
#include <ymbase/module/contexts.h>
#include <ymbase/object/objects.h>
#include <ymbase/platform/array.h>
#include <ymbase/platform/com.h>
#include <ymbase/platform/export.h>
#include <ymbase/platform/object.h>
#include <ymbase/platform/system.h>

#include <cstdint>
#include <string>

namespace YM {

class Dictionary;

class YM_API DynaModule : public CObject {
public:
    // Configuration codes are the derived modules'; 2 is the default.
    enum EConfiguration : int32_t { eConfigDefault = 2 };

    // All fields at their defaults: no identifier, empty list, configuration
    // 2, data 0 and false, not in the chain.
    DynaModule() = default;
    // id (borrowed, may be null) and config, the rest at the defaults.
    explicit DynaModule(const GUID* id, EConfiguration config = eConfigDefault) : m_pId(id), m_eConfig(config) {}
    DynaModule(const DynaModule&) = delete;
    DynaModule& operator=(const DynaModule&) = delete;
    // Empties the list; the listed modules are not touched.
    ~DynaModule() override;

    // No identifier, configuration 2, data 0 and false, not in the chain; the
    // list stays.
    void Construct() noexcept;
    const GUID* GetID() const noexcept { return m_pId; }
    // Appends module (borrowed) at the end of the list; no check for null,
    // duplicates or cycles (a null entry is skipped by every search).
    void AddUser(DynaModule* module);
    // The first module of the tree, this one included, whose identifier
    // equals id; null when none, when id is null or when this module has no
    // identifier. A module without identifier is not searched below.
    DynaModule* GetDependency(const GUID* id) const;
    // First call: links this module into the host's chain of extension
    // modules with state (the module's own extension-module state, which
    // owns the link until it is terminated), sets the chain flag, true.
    // Later calls: nothing, false.
    bool Start(ExtensionModuleState& state);
    bool IsMFCChainOK() const noexcept { return m_bChainOK; }

    // Virtual operations after CObject's, in this slot order.

    // Base: null. A derived module creates an object of the named type.
    virtual void* ConstructObject(std::string& typeName, Dictionary* params);
    // Base: false for a null id or this module's own; otherwise the call of
    // the module found for id (GetDependency), false when none is found.
    virtual bool Execute(const GUID* id, const char* command, Dictionary& params);
    // Base: false when the target is this module. Without a target the
    // operation is offered to each listed module in order until one returns
    // true (then true). With a target, the first module found for it in the
    // lists receives the operation and answers; false when none is found or
    // this module has no identifier.
    virtual bool Execute(OpC& operation);
    // Base: as Execute(OpC&) with two differences. Without a target, a query
    // of kind 2 for object type 22 (SOR) is given the graphics module's
    // identifier (which stays in the query) and routed to it; any other is
    // offered to each listed module until one returns true with the found
    // marker set. With a target, as Execute(OpC&).
    virtual bool Execute(QC& query);
    // Base: null when the query has no target, when this module has no
    // identifier or is the target; otherwise the Upgrade of the first module
    // found for the target in the lists (null when none).
    virtual ObjectEx* Upgrade(CObject* object, QC& query);
    // Base: a query naming an interface but no module first gets
    // GetImplementationModule(interface) as its module. Then E_NOINTERFACE
    // without a target, without an identifier of this module, when the
    // target is this module or when no module is found for it; otherwise the
    // GetInterface of the first module found for it in the lists.
    virtual HRESULT GetInterface(QC& query);

    // Null without a target; otherwise the Upgrade of the module found by
    // GetDependency(target) (this one included); null when none is found.
    ObjectEx* UpgradeObject(CObject* object, QC& query);

    // The short type name of code (object/object_type.h); "" for none.
    static std::string GetTypeName(int code);
    // out emptied, then the codes compatible with code (object/object_type.h).
    static void GetCompatibleTypes(int code, CArray<int>& out);
    // ID_ModuleModelling for CLSID_ModellingKernel; null for any other
    // identifier and for null.
    static const GUID* GetImplementationModule(const GUID* iid) noexcept;

    const GUID* m_pId = nullptr;                // this module's identifier, borrowed
    HVPtrListBase2<DynaModule> m_users;          // further modules, borrowed
    EConfiguration m_eConfig = eConfigDefault;  // stored, not interpreted
    int64_t m_nData = 0;                        // for derived modules
    bool m_bData = false;                       // for derived modules
    bool m_bChainOK = false;                    // joined the host's chain (Start)

private:
    // The first module found for id in the lists (this module excluded).
    DynaModule* FindListed(const GUID* id) const;
    // Depth-first search from the given roots, in order.
    DynaModule* Search(const GUID* id, bool includeSelf) const;
    // Offers a broadcast to the listed modules not yet offered it; offer
    // returns whether the walk ends with true.
    template <class Offer>
    bool Broadcast(const void* request, Offer offer);

    mutable uint64_t m_nSearchMark = 0; // the last search that visited this module
};

} // namespace YM
