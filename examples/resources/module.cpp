// A module that carries its own resources (put in at build time by
// ymbase_add_resources) and reads them back through the resource manager.
#include <ymbase/data/blob.h>
#include <ymbase/platform/module_file.h>

#include <string>

// The text of the module's "about" resource, read from its own file.
extern "C" __attribute__((visibility("default"))) int ymbase_example_about(char* buf, int n)
{
    char self[4096];
    if (YM::GetModuleFileNameA(YM::GetModuleHandleFromAddress(reinterpret_cast<const void*>(&ymbase_example_about)),
                               self, sizeof self) == 0)
        return -1;
    YM::HVBlob blob;
    if (blob.LoadResource("about", "TEXT", self) != 0)
        return -1;
    const std::string text = blob.ToString();
    blob.Delete();
    if (int(text.size()) >= n)
        return -1;
    text.copy(buf, text.size());
    buf[text.size()] = 0;
    return int(text.size());
}
