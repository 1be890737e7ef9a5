#include "tours.h"

#include <ymbase/data/blob.h>
#include <ymbase/data/resource_manager.h>

#include <cstdio>

// A resource that the build put into the demo program itself, read back
// through the current module (the host program).
void tour_resources(const std::filesystem::path&)
{
    using namespace YM;
    std::printf("\n== module resources\n");
    HVBlob about;
    const unsigned int code = about.LoadResource("about", "TEXT");
    if (code == 0)
        std::printf("the program's own \"about\" resource, %u bytes: %s", about.size, about.ToString().c_str());
    else
        std::printf("the program's own \"about\" resource is missing (code %u)\n", code);
    about.Delete();
    unsigned int size = 0;
    ResourceManager::LoadResource("nothere", "TEXT", size);
    std::printf("a resource it does not have gives code %u\n", size);
}
