// The resource manager and the blob's resource operations over the platform's
// module files and loaded-module resources.
#include <ymbase/data/resource_manager.h>

#include <ymbase/data/blob.h>
#include <ymbase/platform/exception.h>
#include <ymbase/platform/module_file.h>
#include <ymbase/platform/system.h>

#include <cstring>
#include <memory>
#include <new>

namespace YM {
namespace {

// The blob releases its buffer and takes an own copy of the n bytes at p.
void TakeCopy(HVBlob& blob, const unsigned char* p, unsigned int n)
{
    blob.size = n;
    try {
        blob.Allocate();
    } catch (...) {
        blob.size = 0;
        throw;
    }
    if (n)
        std::memcpy(blob.data, p, n);
}

unsigned char* Fail(unsigned int& size, unsigned int code)
{
    size = code;
    return nullptr;
}

} // namespace

ResourceManager::~ResourceManager() = default;

unsigned char* ResourceManager::LoadResource(HINSTANCE hModule, const char* name, const char* type,
                                             unsigned int& size)
{
    if (!hModule)
        return Fail(size, eNullModule);
    const unsigned char* p = nullptr;
    std::uint32_t n = 0;
    switch (FindModuleResource(hModule, name, type, p, n)) {
    case ModuleResourceStatus::missing:
        return Fail(size, eNotFound);
    case ModuleResourceStatus::unreadable:
        return Fail(size, eCannotLoad);
    case ModuleResourceStatus::found:
        break;
    }
    if (!p)
        return Fail(size, eCannotLock);
    size = n;
    return const_cast<unsigned char*>(p); // read-only: the caller must not write
}

unsigned char* ResourceManager::LoadResource(const char* name, const char* type, unsigned int& size)
{
    const ExtensionModuleState* state = GetCurrentModuleState();
    if (!state || !state->bInitialized || !state->hModule)
        return Fail(size, eNoCurrentInstance);
    char file[260];
    if (GetModuleFileNameA(state->hModule, file, sizeof file) < 5)
        return Fail(size, eNoCurrentFileName);
    HMODULE h = GetModuleHandleA(file);
    if (!h)
        return Fail(size, eCurrentNotLoaded);
    return LoadResource(h, name, type, size);
}

unsigned char* ResourceManager::LoadResource(const char* moduleFile, const char* name, const char* type,
                                             unsigned int& size, bool* mustFree)
{
    if (!moduleFile)
        return LoadResource(name, type, size);
    if (mustFree)
        *mustFree = false;
    if (HMODULE h = GetModuleHandleA(moduleFile))
        return LoadResource(h, name, type, size);
    // Not loaded: read the file, never run it.
    ModuleFile file;
    if (!file.Open(moduleFile))
        return Fail(size, eCannotOpenFile);
    const unsigned char* p = nullptr;
    std::uint32_t n = 0;
    if (!file.GetResources().Find(type, name, p, n) || n == 0)
        return Fail(size, eMissingInFile);
    auto* copy = new (std::nothrow) unsigned char[n];
    if (!copy)
        ThrowMemory();
    std::memcpy(copy, p, n);
    size = n;
    if (mustFree)
        *mustFree = true;
    return copy;
}

bool ResourceManager::LoadResource(const char* name, const char* type, HVBlob& blob)
{
    if (!name || !type)
        return false;
    unsigned int n = 0;
    const unsigned char* p = LoadResource(name, type, n);
    if (!p)
        return false;
    TakeCopy(blob, p, n);
    return true;
}

bool ResourceManager::UpdateResourceA(const char* moduleFile, const char* name, const char* type, HVBlob& blob)
{
    if (!moduleFile)
        return false;
    ResourceEdit edit;
    if (!edit.type.Set(type) || !edit.name.Set(name))
        return false;
    if (!blob.data) {
        if (blob.size != 0)
            return false;
        edit.bRemove = true;
    } else {
        edit.bytes.assign(blob.data, blob.data + blob.size);
    }
    return UpdateModuleResources(moduleFile, {edit});
}

// ---- the blob's resource operations ----------------------------------------------

unsigned int HVBlob::LoadResource(const char* name, const char* type, const char* moduleFile)
{
    if (!type)
        return ResourceManager::eNullType;
    if (!name)
        return ResourceManager::eNullName;
    // The size arrives in a local: on failure the blob keeps its size and buffer.
    unsigned int n = 0;
    bool mustFree = false;
    unsigned char* p = ResourceManager::LoadResource(moduleFile, name, type, n, &mustFree);
    if (!p)
        return n;
    std::unique_ptr<unsigned char[]> owned(mustFree ? p : nullptr);
    TakeCopy(*this, p, n);
    return 0;
}

bool HVBlob::WriteResource(const char* name, const char* type, const char* moduleFile)
{
    if (!name || !type)
        return false;
    return ResourceManager::UpdateResourceA(moduleFile, name, type, *this);
}

} // namespace YM
