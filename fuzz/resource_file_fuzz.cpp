// Arbitrary bytes as a module file: the module-file form of the resource
// manager reads it (never running it), the resource section parser reads the
// bytes themselves, and an update of the file must either fail or read back
// exactly what it wrote.
#include <ymbase/data/blob.h>
#include <ymbase/data/resource_manager.h>
#include <ymbase/platform/file.h>
#include <ymbase/platform/module_file.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The static's initialiser runs once, on the first call, so all inputs of a run share one
// temporary file.
const std::string& ModulePath()
{
    static const std::string path = [] {
        std::string p = YM::CreateTempFile("ymres_fuzz_", "so");
        if (p.empty())
            std::abort();
        // The exit handler can't capture p, so it needs a static copy. That copy is built before
        // atexit is called, so it is destroyed only after the handler has run.
        static std::string keep = p;
        std::atexit([] { YM::RemoveFile(keep.c_str()); });
        return p;
    }();
    return path;
}

void WriteModule(const uint8_t* data, size_t size)
{
    // Mode "wb" truncates, so nothing of a longer earlier input or of an earlier resource update
    // stays behind.
    std::FILE* f = std::fopen(ModulePath().c_str(), "wb");
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0)
        std::abort();
}

void Walk(const YM::ResourceSection& s)
{
    for (std::uint32_t i = 0; i < s.GetCount(); ++i) {
        YM::ResourceId type, name;
        YM::WORD lang;
        const unsigned char* bytes;
        std::uint32_t size;
        s.GetEntry(i, type, name, lang, bytes, size);
        const unsigned char* found;
        std::uint32_t n;
        // Find takes no language, so entries that differ only in language look alike to it; only
        // success is checked, not which bytes it found.
        if (!s.Find(type, name, found, n))
            std::abort();
        // Volatile keeps the reads from being optimised away, so a wrong size shows under a
        // sanitizer.
        volatile unsigned sum = 0;
        for (std::uint32_t k = 0; k < size; ++k)
            sum = sum + bytes[k];
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YM::ResourceSection direct;
    if (direct.Parse(data, size))
        Walk(direct);

    WriteModule(data, size);
    const char* path = ModulePath().c_str();
    const char* ids[][2] = {{"greeting", "TEXT"}, {"#1", "#10"}, {"empty", "BIN"}};
    for (const auto& id : ids) {
        unsigned int n = 0;
        bool mustFree = false;
        unsigned char* p = YM::ResourceManager::LoadResource(path, id[0], id[1], n, &mustFree);
        if (p) {
            // A hit must be an array the caller owns, and never an empty one.
            if (!mustFree || n == 0)
                std::abort();
            delete[] p;
        } else if (n != YM::ResourceManager::eCannotOpenFile && n != YM::ResourceManager::eMissingInFile) {
            // Without data, n holds a reason code instead of a length.
            std::abort();
        }
    }
    YM::ModuleFile file;
    if (file.Open(path))
        Walk(file.GetResources());
    // Closed before WriteResource below changes the same file.
    file.Close();

    static const unsigned char payload[] = "fuzz payload";
    // sizeof counts the closing zero: 12 characters give 13 bytes.
    YM::HVBlob blob(sizeof payload, const_cast<unsigned char*>(payload));
    if (blob.WriteResource("fz", "TEXT", path)) {
        YM::HVBlob back;
        if (back.LoadResource("fz", "TEXT", path) != 0 || !back.IsSameData(blob))
            std::abort();
        back.Delete();
    }
    return 0;
}
