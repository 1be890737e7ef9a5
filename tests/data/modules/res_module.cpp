// A module with resources of every kind (added by ymbase_add_resources) that
// can make itself the current module.
#include <ymbase/platform/module_file.h>
#include <ymbase/platform/system.h>

extern "C" __attribute__((visibility("default"))) int ym_res_answer()
{
    return 42;
}

// The module's own state, initialised with its own handle.
extern "C" __attribute__((visibility("default"))) YM::ExtensionModuleState* ym_res_module_state()
{
    static YM::ExtensionModuleState state;
    if (!state.bInitialized)
        YM::InitExtensionModule(state, YM::GetModuleHandleFromAddress(reinterpret_cast<const void*>(&ym_res_answer)),
                                "ym_res_module");
    return &state;
}
