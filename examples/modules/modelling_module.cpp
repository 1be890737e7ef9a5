// The modelling module of the example: owns a sphere (an ObjectYM handed out
// through IObject_YM), implements the modelling component, tells subscribers
// about its changes through a NotifyServer, and asks the graphics module who
// renders surfaces of revolution.
#include "protocol.h"

#include <ymbase/module/module_ids.h>
#include <ymbase/object/dictionary.h>
#include <ymbase/object/notify.h>
#include <ymbase/object/object_oi.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace YM;

namespace {

const char* kWho = "modelling";

// The module's one object: a sphere with a radius.
class Sphere : public ObjectYM {
public:
    using ObjectYM::Execute;
    bool Execute(const char* command, Dictionary* params) override
    {
        if (std::strcmp(command, "GetOiType") == 0 && params != nullptr) {
            params->SetString("OiType", "Sphere");
            return true;
        }
        if (std::strcmp(command, "GetRadius") == 0 && params != nullptr) {
            params->SetDouble("radius", m_radius);
            return true;
        }
        return false;
    }
    double m_radius = 1.0;
};

class ModellingModule : public DynaModule {
public:
    ModellingModule() : DynaModule(&ID_ModuleModelling) { m_sphere.SetByVal(); }

    bool Execute(OpC& op) override
    {
        if (!Mine(op.m_pModuleId) || op.m_pszText1 == nullptr)
            return DynaModule::Execute(op);
        if (std::strcmp(op.m_pszText1, kOpBuild) == 0)
            return AskWhoRenders();
        if (std::strcmp(op.m_pszText1, kOpSetRadius) == 0 && op.m_pszText2 != nullptr) {
            m_sphere.m_radius = std::atof(op.m_pszText2);
            ymSay(kWho, "radius set to %s; notifying %d subscriber(s)", op.m_pszText2, int(m_changes.GetSize()));
            MessageQn message(kEventRadiusChanged, &m_sphere, OW::eTypeSceneItem);
            std::memcpy(&message.m_nData, &m_sphere.m_radius, sizeof(double));
            m_changes.Notify(&message, kMaskGeometry);
            ++m_nChanges;
            return true;
        }
        return false;
    }

    bool Execute(const GUID* id, const char* command, Dictionary& params) override
    {
        if (!Mine(id) || command == nullptr)
            return DynaModule::Execute(id, command, params);
        if (std::strcmp(command, kCmdReport) == 0) {
            params.SetInt("changes", m_nChanges);
            params.SetInt("subscribers", int(m_changes.GetSize()));
            return true;
        }
        IUnknown* client = nullptr;
        void* face = nullptr;
        if (!params.GetInterface("client", client) || client == nullptr ||
            client->QueryInterface(IID_INotify, &face) != S_OK)
            return false;
        auto* notify = static_cast<INotify*>(face);
        if (std::strcmp(command, kCmdSubscribe) == 0) {
            m_changes.AddClient(notify, kMaskGeometry); // holds its own reference
            ymSay(kWho, "'%s': a client of another module now hears of geometry changes", command);
        } else if (std::strcmp(command, kCmdUnsubscribe) == 0) {
            m_changes.DetachClient(notify);
            ymSay(kWho, "'%s': the client is detached", command);
        }
        notify->Release();
        return true;
    }

    bool Execute(QC& query) override
    {
        if (!Mine(query.m_pModuleId) || query.m_nQueryKind != kQueryObjectType)
            return DynaModule::Execute(query);
        query.m_nObjType = eObjTypeSphere;
        ymSay(kWho, "query for the component's object type: answering %d", int(query.m_nObjType));
        return query.ReturnFound(true);
    }

    HRESULT GetInterface(QC& query) override
    {
        if (!Mine(query.m_pModuleId) || query.m_pIid == nullptr || !(*query.m_pIid == CLSID_ModellingKernel))
            return DynaModule::GetInterface(query);
        void* face = nullptr;
        const HRESULT hr = m_sphere.QueryInterface(IID_IObject_YM, &face);
        if (hr != S_OK)
            return hr;
        query.GetNamedParams(true)->SetInterface("object", static_cast<IUnknown*>(static_cast<IObject_YM*>(face)));
        query.ReturnFound(true);
        ymSay(kWho, "component request: handing out the sphere's IObject_YM (the caller releases it)");
        return S_OK;
    }

    // Asks, without naming a module, who renders surfaces of revolution: the
    // registry routes such a query to the graphics module.
    bool AskWhoRenders()
    {
        QC query;
        query.m_nQueryKind = 2;
        query.m_nObjType = eObjTypeSOR;
        ymSay(kWho, "query: who renders a '%s'? (no module named)", DynaModule::GetTypeName(eObjTypeSOR).c_str());
        const bool answered = m_pRegistry != nullptr && m_pRegistry->Execute(query);
        Dictionary* params = query.GetNamedParams(false);
        ymSay(kWho, "answer %s, found marker %lld, routed to %s: \"%s\"", answered ? "true" : "false",
              static_cast<long long>(query.m_nFound),
              query.m_pModuleId != nullptr && *query.m_pModuleId == ID_ModuleGraphics ? "graphics" : "?",
              params != nullptr ? params->GetString("renderer").c_str() : "");
        if (!answered)
            return false;
        const std::string type = DynaModule::GetTypeName(eObjTypeSOR); // the operation borrows its texts
        OpC prepare(&ID_ModuleGraphics, kOpPrepare, type.c_str());
        ymSay(kWho, "operation '%s %s' to the graphics module", prepare.m_pszText1, prepare.m_pszText2);
        return m_pRegistry->Execute(prepare);
    }

    bool Mine(const GUID* id) const { return id != nullptr && *id == *m_pId; }

    DynaModule* m_pRegistry = nullptr;
    Sphere m_sphere;
    NotifyServer m_changes;
    int m_nChanges = 0;
};

ModuleFile<ModellingModule> g_file("ymmod_modelling");

} // namespace

extern "C" __attribute__((visibility("default"))) DynaModule* ymModuleRegister(DynaModule* registry)
{
    return g_file.Register(registry);
}
