// The host of the two-module example: loads the modules with dlopen, lets
// each register its DynaModule in the host's registry, starts the exchange
// between them and checks what crossed. The module files are given as
// arguments, or found next to this program.
#include "protocol.h"

#include <ymbase/frame/state.h>
#include <ymbase/module/module_ids.h>
#include <ymbase/object/dictionary.h>
#include <ymbase/platform/system.h>

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace YM;

namespace {

const char* kWho = "host";

int Fail(const char* what)
{
    std::fprintf(stderr, "ymbase_modules_host: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
        files.emplace_back(argv[i]);
    if (files.empty()) {
        const std::filesystem::path here = std::filesystem::canonical("/proc/self/exe").parent_path();
        for (const char* name : {"libymmod_modelling.so", "libymmod_graphics.so"})
            files.push_back((here / name).string());
    }

    std::printf("ymbase two-module example: what crosses between two modules loaded at run time\n");
    InitBaseLibDll();
    DynaModule registry(&ID_ModuleApplication);

    std::vector<void*> handles;
    for (const std::string& file : files) {
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return Fail(dlerror());
        auto reg = reinterpret_cast<YmModuleRegisterFn>(dlsym(handle, kRegisterSymbol));
        if (reg == nullptr)
            return Fail("a module without the register entry point");
        DynaModule* module = reg(&registry);
        handles.push_back(handle);
        ymSay(kWho, "loaded %s: module %s, in the extension-module chain: %s",
              std::filesystem::path(file).filename().c_str(),
              module->GetID() != nullptr && *module->GetID() == ID_ModuleGraphics ? "graphics" : "modelling",
              module->IsMFCChainOK() ? "yes" : "no");
    }

    std::printf("1. modelling asks who renders a type without naming a module, and has it prepared\n");
    OpC build(&ID_ModuleModelling, kOpBuild, nullptr);
    const bool built = registry.Execute(build);
    std::printf("2. graphics subscribes, asks about and for the modelling component and changes its object\n");
    OpC show(&ID_ModuleGraphics, kOpShow, nullptr);
    const bool shown = registry.Execute(show);
    std::printf("3. graphics unsubscribes\n");
    OpC hide(&ID_ModuleGraphics, kOpHide, nullptr);
    const bool hidden = registry.Execute(hide);

    Dictionary graphics, modelling;
    registry.Execute(&ID_ModuleGraphics, kCmdReport, graphics);
    registry.Execute(&ID_ModuleModelling, kCmdReport, modelling);
    const bool ok = built && shown && hidden && graphics.GetInt("heard") == 1 && graphics.GetInt("prepared") == 1 &&
                    graphics.GetInt("objType") == eObjTypeSphere &&
                    graphics.GetString("oiType") == "Sphere" && graphics.GetDouble("radius") == 2.5 &&
                    modelling.GetInt("changes") == 1 && modelling.GetInt("subscribers") == 0;
    std::printf("summary: graphics heard %d notification(s) about a '%s' of radius %g; modelling made %d "
                "change(s) and has %d subscriber(s) left: %s\n",
                graphics.GetInt("heard"), graphics.GetString("oiType").c_str(), graphics.GetDouble("radius"),
                modelling.GetInt("changes"), modelling.GetInt("subscribers"), ok ? "as expected" : "NOT as expected");

    for (auto it = handles.rbegin(); it != handles.rend(); ++it)
        dlclose(*it);
    return ok ? 0 : 1;
}
