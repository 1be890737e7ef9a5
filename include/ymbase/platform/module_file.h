#pragma once
// Module files (ELF shared objects and executables), loaded-module handles and
// the resources that a module file carries.
//
// Resource section format, version 1. It is a file format: a change needs a
// new version number, and readers refuse versions they do not know.
//
//   The resources of a module live in one ELF section named ".ymres"
//   (SHT_PROGBITS, no flags, so the loader neither maps nor needs it; file
//   offset a multiple of 8). All integers are little-endian, whatever the ELF
//   byte order; offsets count from the start of the section.
//
//   header, 16 bytes:
//     0  4  magic "YMRS"
//     4  2  version, 1
//     6  2  header size, 16
//     8  4  entry count N
//     12 4  entry size, 24
//   directory at offset 16: N entries of 24 bytes, strictly ascending by
//   (type, name, language); a number sorts before every string, numbers by
//   value, strings by their unsigned bytes:
//     0  4  type: 0x80000000 | id for a 16-bit number, else the offset of a
//           string of 1 to 255 bytes followed by a zero byte
//     4  4  name: the same form as type
//     8  2  language (1033 for every resource written here)
//     10 2  reserved, 0
//     12 4  offset of the bytes (written as a multiple of 8)
//     16 4  number of bytes (0 allowed)
//     20 4  reserved, 0
//   then the strings, then the bytes of each resource, each padded with
//   zeros to a multiple of 8.
//
//   A reader checks, before any use, that the header, the directory, every
//   string with its terminator and every run of bytes lie inside the section,
//   and the section inside the file; a section that fails any check counts as
//   unreadable, never as partly read.
#include <ymbase/platform/export.h>
#include <ymbase/platform/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace YM {

// ---- resource identifiers ---------------------------------------------------

// A resource type or name is a zero-terminated string or a 16-bit number
// carried in the pointer value itself (a value below 0x10000). The string
// "#<decimal>" also names that number.
inline const char* MakeIntResource(WORD id) noexcept
{
    return reinterpret_cast<const char*>(static_cast<UINT_PTR>(id));
}
inline bool IsIntResource(const char* p) noexcept
{
    return (reinterpret_cast<UINT_PTR>(p) >> 16) == 0;
}

// A decoded identifier: a number, or a string of 1 to 255 bytes.
struct YM_API ResourceId {
    bool bNumeric = false;
    WORD nId = 0;
    std::string strName; // the string when not numeric

    // Decodes p; false for null, the number 0, an empty string, a string
    // longer than 255 bytes, and "#" followed by anything but a decimal
    // number from 1 to 65535.
    bool Set(const char* p);
    // "#<id>" for a number, else the string.
    std::string ToString() const;
    bool operator==(const ResourceId& o) const noexcept;
    // A number sorts before every string; numbers by value, strings bytewise.
    bool operator<(const ResourceId& o) const noexcept;
};

// ---- the resource section ------------------------------------------------------

// The language of every resource written by this library (U.S. English).
inline constexpr WORD kResourceLanguage = 1033;
// The name of the ELF section that holds the resources.
inline constexpr const char* kResourceSectionName = ".ymres";

// One resource with its own copy of the bytes.
struct YM_API ResourceItem {
    ResourceId type;
    ResourceId name;
    WORD language = kResourceLanguage;
    std::vector<unsigned char> bytes;
};

// A checked view of the bytes of a resource section (borrowed, not copied).
class YM_API ResourceSection {
public:
    // Checks the whole section (see the format above); false, leaving this
    // view empty, when any check fails.
    bool Parse(const unsigned char* p, std::size_t n);
    std::uint32_t GetCount() const noexcept { return m_nCount; }
    // The checked section bytes (null and 0 when empty).
    const unsigned char* GetData() const noexcept { return m_p; }
    std::size_t GetSize() const noexcept { return m_n; }
    // Entry i < GetCount(): its type, name, language and bytes.
    void GetEntry(std::uint32_t i, ResourceId& type, ResourceId& name, WORD& language,
                  const unsigned char*& bytes, std::uint32_t& size) const;
    // The resource of that type and name (language 1033 when there is one,
    // else the lowest language); false when there is none. O(log N).
    bool Find(const ResourceId& type, const ResourceId& name, const unsigned char*& bytes,
              std::uint32_t& size) const noexcept;
    // The same with type and name in the callers' form (ResourceId::Set);
    // false also when either is not a valid identifier. Copies nothing.
    bool Find(const char* type, const char* name, const unsigned char*& bytes, std::uint32_t& size) const noexcept;
    // Copies of every entry, in directory order.
    std::vector<ResourceItem> GetItems() const;

    // The section bytes for items; sorts them and returns false (out
    // untouched) for an item whose type or name is no valid identifier (see
    // ResourceId::Set), two items of equal type, name and language or a
    // section beyond 4 GiB.
    static bool Build(std::vector<ResourceItem> items, std::vector<unsigned char>& out);

private:
    const unsigned char* m_p = nullptr;
    std::size_t m_n = 0;
    std::uint32_t m_nCount = 0;
};

// ---- module files, read without being run ---------------------------------------

// A module file opened read-only and parsed as ELF; nothing in it runs. The
// resource view stays valid while this object lives.
class YM_API ModuleFile {
public:
    ModuleFile() = default;
    ModuleFile(const ModuleFile&) = delete;
    ModuleFile& operator=(const ModuleFile&) = delete;
    ~ModuleFile();

    // Opens path (a regular file holding an ELF shared object or executable);
    // false, with the reason in *pError when given, otherwise. A module
    // without a resource section opens with no resources.
    bool Open(const char* path, std::string* pError = nullptr);
    void Close() noexcept;
    // Whether the file has a resource section, and whether it passed its checks.
    bool HasResourceSection() const noexcept { return m_bHasSection; }
    bool IsResourceSectionValid() const noexcept { return m_bSectionValid; }
    // The checked resources (empty when there are none or they are unreadable).
    const ResourceSection& GetResources() const noexcept { return m_section; }

private:
    void* m_pElf = nullptr; // Elf*
    int m_fd = -1;
    bool m_bHasSection = false;
    bool m_bSectionValid = false;
    ResourceSection m_section;
};

// One change of a module file's resources: sets the resource of that type,
// name and language to bytes, or removes it when bRemove.
struct ResourceEdit {
    ResourceId type;
    ResourceId name;
    WORD language = kResourceLanguage;
    bool bRemove = false;
    std::vector<unsigned char> bytes;
};

// Applies edits to the module file at path (a symbolic link is followed),
// keeping every other resource and every other byte that a header of the
// file describes. The new file is written beside the old one with the same
// mode, checked, and renamed over it; on any failure (a file that is not an
// ELF module, a damaged resource section, bytes appended after the last
// section that no header describes, a file or folder that the caller may not
// write, a failed write) false is returned, the reason goes to *pError when
// given, and the file is left byte for byte as it was. The loader ignores
// the section, so the module still loads and runs as before.
YM_API bool UpdateModuleResources(const char* path, const std::vector<ResourceEdit>& edits,
                                  std::string* pError = nullptr);

// ---- loaded modules ----------------------------------------------------------

// The handle of the loaded module that answers to file (its recorded name,
// or the same file as its file); null when none. Never loads or runs
// anything. A name with a '/' answers only while it names an existing regular
// file. The host program answers to its own file; null file gives the host.
YM_API HMODULE GetModuleHandleA(const char* file) noexcept;
// The handle of the loaded module that contains address p; null when none.
// A module gets its own handle with GetModuleHandleFromAddress(&some_function).
YM_API HMODULE GetModuleHandleFromAddress(const void* p) noexcept;
// Copies the file name of loaded module h (the name it was loaded by; the
// host program's full path) into buf of n characters, zero-terminated and
// cut to n - 1 characters; returns the characters copied, 0 on failure.
YM_API DWORD GetModuleFileNameA(HMODULE h, char* buf, DWORD n) noexcept;

// Outcome of FindModuleResource.
enum class ModuleResourceStatus { found, missing, unreadable };

// The resource of that type and name in loaded module h (which must be a
// handle of a module that is loaded). The bytes are read-only and stay valid
// while h stays loaded: the module's file is mapped read-only once per loaded
// module and kept while it stays loaded, with a hash index of its resources,
// so a lookup takes constant expected time. unreadable when the file cannot
// be mapped or its resource section fails its checks. Safe to call from
// several threads.
YM_API ModuleResourceStatus FindModuleResource(HMODULE h, const char* name, const char* type,
                                               const unsigned char*& bytes, std::uint32_t& size) noexcept;

} // namespace YM
