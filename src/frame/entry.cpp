// Load and unload hooks of the shared library, and its registration with the
// host's chain of extension modules.
#include <ymbase/frame/state.h>

#include <ymbase/platform/system.h>

#include <new>

namespace YM {
namespace {

// The library's extension-module state. Allocated once and never destroyed,
// so that the unload hook can still reach it after static destructors ran.
ExtensionModuleState& BaseLibState()
{
    static ExtensionModuleState* state = new ExtensionModuleState;
    return *state;
}

bool g_bRegistered = false;

// Load: initialise the extension-module state with the library's own module
// (the null handle names the library itself). A shared library cannot refuse
// its load from here; the state then simply stays uninitialised.
__attribute__((constructor)) void OnLibraryLoad()
{
    static_cast<void>(InitExtensionModule(BaseLibState(), nullptr, "libymbase"));
}

// Unload: terminate the state, which releases its registration objects.
__attribute__((destructor)) void OnLibraryUnload()
{
    TermExtensionModule(BaseLibState(), false);
}

} // namespace

void InitBaseLibDll()
{
    if (g_bRegistered)
        return;
    // The host finds the library's run-time classes through the chain.
    ForEachLibraryClass([](const CRuntimeClass* c, void*) { AddModuleClass(BaseLibState(), c); }, nullptr);
    // Links itself into the chain; the chain owns it until unload.
    static_cast<void>(new (std::nothrow) CDynLinkLibrary(BaseLibState(), false));
    g_bRegistered = true;
}

} // namespace YM
