// The graphics module of the example: answers the query for the renderer of
// surfaces of revolution, and on "Show" talks to the modelling module through
// the registry: subscribes to its changes, asks for its component's object
// interface, reads the object and changes it, hearing of the change through
// the modelling module's NotifyServer.
#include "protocol.h"

#include <ymbase/module/module_ids.h>
#include <ymbase/object/dictionary.h>
#include <ymbase/object/interface_map.h>
#include <ymbase/object/object_oi.h>

#include <cstring>
#include <string>

using namespace YM;

namespace {

const char* kWho = "graphics";

// The module's notification client: an INotify that another module holds.
class ChangeListener : public RefObj {
public:
    class XNotify : public InterfaceImpl<ChangeListener, INotify> {
    public:
        using InterfaceImpl::InterfaceImpl;
        HRESULT OnNotify(void* message) override { return GetOwner()->OnNotify(static_cast<MessageQn*>(message)); }
    };

    ChangeListener() { SetByVal(); }
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        return hvAnswerQuery(*this, hvIdentity(static_cast<RefObj*>(this)), riid, ppv, m_xNotify);
    }
    HRESULT OnNotify(MessageQn* message)
    {
        if (message == nullptr) {
            ymSay(kWho, "notified: detached from the modelling module's change server");
            return S_OK;
        }
        double radius = 0;
        std::memcpy(&radius, &message->m_nData, sizeof(double));
        ymSay(kWho, "notified: event %d on a %s, radius now %g", int(message->m_eEvent),
              message->m_subject.IsSceneItem() ? "scene item" : "object", radius);
        ++m_nHeard;
        return S_OK;
    }

    XNotify m_xNotify{this};
    int m_nHeard = 0;
};

class GraphicsModule : public DynaModule {
public:
    GraphicsModule() : DynaModule(&ID_ModuleGraphics) {}

    bool Execute(QC& query) override
    {
        if (Mine(query.m_pModuleId) && query.m_nQueryKind == 2 && query.m_nObjType == eObjTypeSOR) {
            query.GetNamedParams(true)->SetString("renderer", "graphics module, SOR tessellator");
            ymSay(kWho, "query for the '%s' renderer: answering", DynaModule::GetTypeName(query.m_nObjType).c_str());
            return query.ReturnFound(true);
        }
        return DynaModule::Execute(query);
    }

    bool Execute(OpC& op) override
    {
        if (!Mine(op.m_pModuleId) || op.m_pszText1 == nullptr)
            return DynaModule::Execute(op);
        if (std::strcmp(op.m_pszText1, kOpShow) == 0)
            return Show();
        if (std::strcmp(op.m_pszText1, kOpHide) == 0)
            return Subscription(kCmdUnsubscribe);
        if (std::strcmp(op.m_pszText1, kOpPrepare) == 0 && op.m_pszText2 != nullptr) {
            ymSay(kWho, "operation '%s': preparing the tessellator for '%s'", op.m_pszText1, op.m_pszText2);
            ++m_nPrepared;
            return true;
        }
        return false;
    }

    bool Execute(const GUID* id, const char* command, Dictionary& params) override
    {
        if (Mine(id) && command != nullptr && std::strcmp(command, kCmdReport) == 0) {
            params.SetInt("heard", m_listener.m_nHeard);
            params.SetInt("prepared", m_nPrepared);
            params.SetInt("objType", m_nObjType);
            params.SetString("oiType", m_strOiType);
            params.SetDouble("radius", m_dRadius);
            return true;
        }
        return DynaModule::Execute(id, command, params);
    }

    bool Subscription(const char* command)
    {
        Dictionary params;
        params.SetInterface("client", &m_listener.m_xNotify);
        ymSay(kWho, "command '%s' to the modelling module", command);
        return m_pRegistry->Execute(&ID_ModuleModelling, command, params);
    }

    bool Show()
    {
        if (m_pRegistry == nullptr || !Subscription(kCmdSubscribe))
            return false;
        QC typeQuery(&ID_ModuleModelling);
        typeQuery.m_nQueryKind = kQueryObjectType;
        ymSay(kWho, "query to the modelling module: the type of its component's object?");
        if (!m_pRegistry->Execute(typeQuery))
            return false;
        m_nObjType = typeQuery.m_nObjType;
        ymSay(kWho, "answer: type %d, '%s'", m_nObjType, DynaModule::GetTypeName(m_nObjType).c_str());
        // An interface request that names only the component: the registry
        // gives it to the module that implements it.
        QC request(CLSID_ModellingKernel);
        ymSay(kWho, "interface request for the modelling component (no module named)");
        const HRESULT hr = m_pRegistry->GetInterface(request);
        IUnknown* object = nullptr;
        Dictionary* named = request.GetNamedParams(false);
        if (hr != S_OK || named == nullptr || !named->GetInterface("object", object) || object == nullptr)
            return false;
        m_strOiType = ObjectYM::GetOiType(object);
        void* face = nullptr;
        if (object->QueryInterface(IID_IObject_YM, &face) != S_OK)
            return false;
        auto* sphere = static_cast<IObject_YM*>(face);
        Dictionary values;
        VARIANT_BOOL done = VARIANT_FALSE;
        sphere->Execute("GetRadius", &values.m_xDictionary_YM, &done);
        ymSay(kWho, "got an IObject_YM of OI type '%s' with radius %g", m_strOiType.c_str(), values.GetDouble("radius"));

        OpC change(&ID_ModuleModelling, kOpSetRadius, "2.5");
        ymSay(kWho, "operation '%s %s' to the modelling module", change.m_pszText1, change.m_pszText2);
        const bool changed = m_pRegistry->Execute(change);
        sphere->Execute("GetRadius", &values.m_xDictionary_YM, &done);
        m_dRadius = values.GetDouble("radius");
        ymSay(kWho, "the sphere now reports radius %g", m_dRadius);
        sphere->Release();
        object->Release(); // the reference the component request handed out
        return changed;
    }

    bool Mine(const GUID* id) const { return id != nullptr && *id == *m_pId; }

    DynaModule* m_pRegistry = nullptr;
    ChangeListener m_listener;
    std::string m_strOiType;
    double m_dRadius = 0;
    int m_nPrepared = 0;
    int m_nObjType = 0;
};

ModuleFile<GraphicsModule> g_file("ymmod_graphics");

} // namespace

extern "C" __attribute__((visibility("default"))) DynaModule* ymModuleRegister(DynaModule* registry)
{
    return g_file.Register(registry);
}
