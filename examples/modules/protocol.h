#pragma once
// What the two example modules and their host agree on, as the suite's
// modules share their public headers: the entry point every module exports,
// the command texts, the parameter names and the notification event.
#include <ymbase/module/dyna_module.h>
#include <ymbase/object/object_handles.h>
#include <ymbase/platform/system.h>

#include <cstdarg>
#include <cstdio>

// Every module exports this entry point: it registers the module's
// DynaModule in the host's registry (registry->AddUser), remembers the
// registry to send its own requests through, joins the host's chain of
// extension modules and returns the module. Called once after dlopen.
extern "C" {
using YmModuleRegisterFn = YM::DynaModule* (*)(YM::DynaModule* registry);
}
inline constexpr const char* kRegisterSymbol = "ymModuleRegister";

// The lifetime of one module file, kept in a global of the module: loading
// initialises the module's extension-module state; Register creates the
// module (a DynaModule with a public m_pRegistry), lists it in the host's
// registry and joins the host's chain; unloading frees the module and
// terminates the state, which unlinks it from the chain.
template <class Module>
class ModuleFile {
public:
    explicit ModuleFile(const char* name) { YM::InitExtensionModule(m_state, nullptr, name); }
    ModuleFile(const ModuleFile&) = delete;
    ModuleFile& operator=(const ModuleFile&) = delete;
    ~ModuleFile()
    {
        delete m_pModule;
        YM::TermExtensionModule(m_state);
    }

    YM::DynaModule* Register(YM::DynaModule* registry)
    {
        if (m_pModule == nullptr) {
            m_pModule = new Module;
            m_pModule->m_pRegistry = registry;
            if (registry != nullptr)
                registry->AddUser(m_pModule);
            m_pModule->Start(m_state);
        }
        return m_pModule;
    }

private:
    YM::ExtensionModuleState m_state;
    Module* m_pModule = nullptr;
};

// Operations (OpC text 1; text 2 carries the argument).
inline constexpr const char* kOpBuild = "Build";         // host -> modelling
inline constexpr const char* kOpShow = "Show";           // host -> graphics
inline constexpr const char* kOpHide = "Hide";           // host -> graphics
inline constexpr const char* kOpSetRadius = "SetRadius"; // graphics -> modelling, text 2 the radius
inline constexpr const char* kOpPrepare = "Prepare";     // modelling -> graphics, text 2 a type name
// Query kinds (QC::m_nQueryKind; 2 with object type 22 is the registry's SOR rule).
inline constexpr int kQueryObjectType = 1; // graphics -> modelling: the component's object type
// Commands (Execute(id, command, Dictionary&)).
inline constexpr const char* kCmdSubscribe = "Subscribe";     // interface "client": an INotify
inline constexpr const char* kCmdUnsubscribe = "Unsubscribe"; // interface "client"
inline constexpr const char* kCmdReport = "Report";           // the module writes its counters
// Notification bit and event of the modelling module's change server.
inline constexpr YM::ULONG kMaskGeometry = 1;
inline constexpr YM::MessageQn::EEvent kEventRadiusChanged = YM::MessageQn::EEvent(1);

// One line of what crossed between modules.
__attribute__((format(printf, 2, 3))) inline void ymSay(const char* who, const char* format, ...)
{
    std::printf("  [%s] ", who);
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::printf("\n");
    std::fflush(stdout);
}
