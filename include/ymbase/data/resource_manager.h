#pragma once
// ResourceManager: reads a resource, given by name and type, from a loaded
// module, from the current module or from a module file, and writes a blob
// into a module file as a resource. The resources of a module live in its
// ".ymres" ELF section (format in platform/module_file.h); names and types are
// strings or 16-bit numbers (MakeIntResource, or the text "#<decimal>").
//
// A failed load returns null and puts its error code into size (ERes). The
// returned bytes:
//   - from a loaded module (handle, current module, or a module file that is
//     already loaded): read-only, not copied, valid while that module stays
//     loaded (the module's file is mapped read-only once and the mapping is
//     kept while the module is loaded);
//   - from a module file that is not loaded: a new array of size bytes that
//     the caller releases with delete[] (*mustFree is set). The file is only
//     opened and parsed, never loaded or run.
// Nothing here throws, except CMemoryException when a copy cannot be made.
#include <ymbase/platform/export.h>
#include <ymbase/platform/types.h>

namespace YM {

class HVBlob;

class YM_API ResourceManager {
public:
    // Error codes carried in the size out-parameter (8 and 9 are
    // HVBlob::LoadResource's own; 0 is never an error).
    enum ERes : unsigned int {
        eNoCurrentInstance = 1,  // the current module state names no module
        eNoCurrentFileName = 2,  // its file name is unknown or shorter than 5 characters
        eCurrentNotLoaded = 3,   // no loaded module answers to that file name
        eNullModule = 4,         // the module handle is null
        eNotFound = 5,           // the module has no resource of that name and type
        eCannotLoad = 6,         // the module's resources cannot be read (file gone, damaged section)
        eCannotLock = 7,         // no pointer to the bytes (does not occur on this platform)
        eNullType = 8,           // HVBlob::LoadResource: type is null
        eNullName = 9,           // HVBlob::LoadResource: name is null
        eCannotOpenFile = 10,    // the module file is not loaded and cannot be read as a module
        eMissingInFile = 11,     // the module file (not loaded) has no such resource, or it is empty
    };

    ResourceManager() = default;
    ResourceManager(const ResourceManager&) = default;
    ResourceManager& operator=(const ResourceManager&) = default;
    virtual ~ResourceManager();

    // From loaded module hModule (a handle of a loaded module; see
    // GetModuleHandleA). Codes 4 to 7. A resource of size 0 is a success.
    static unsigned char* LoadResource(HINSTANCE hModule, const char* name, const char* type, unsigned int& size);
    // From the current module (GetCurrentModuleState: the host program
    // unless a module made itself current with SetCurrentModuleState, see
    // platform/system.h): its file name (GetModuleFileNameA, 260 characters
    // at most) names the loaded module to read. Codes 1 to 3, then those of
    // the handle form.
    static unsigned char* LoadResource(const char* name, const char* type, unsigned int& size);
    // From module file moduleFile (null: the current module, *mustFree not
    // touched). A module that is loaded is read as by the handle form (codes
    // 5 to 7, *mustFree false); otherwise the file is parsed without being
    // run and a new array is returned with *mustFree true (codes 10, 11; a
    // resource of size 0 gives 11).
    static unsigned char* LoadResource(const char* moduleFile, const char* name, const char* type,
                                       unsigned int& size, bool* mustFree = nullptr);
    // A copy of the current module's resource in blob (it releases its buffer
    // and allocates a new own one); false, blob untouched, for a null name or
    // type or when the resource cannot be loaded.
    bool LoadResource(const char* name, const char* type, HVBlob& blob);
    // Adds or replaces the resource of that type and name in language 1033
    // with blob's size bytes, keeping every other resource; a blob with no
    // buffer and size 0 removes it. The file is rewritten into a new file
    // beside it (same mode) that is renamed over it, so on false (a null
    // argument, a blob with a size but no buffer, a file that is not an ELF
    // module, a file or folder that the caller may not write, a failed
    // write) the file is byte for byte as it was. The module still loads and
    // runs as before.
    static bool UpdateResourceA(const char* moduleFile, const char* name, const char* type, HVBlob& blob);
};

} // namespace YM
