// Module files through libelf (read-only mappings; nothing is ever run), the
// resource section format, its rewrite into a new file, and the per-module
// cache of read-only mappings behind FindModuleResource.
#include <ymbase/platform/module_file.h>

#include <ymbase/platform/exception.h>
#include <ymbase/platform/file.h>
#include <ymbase/platform/maps.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <link.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <unordered_map>

#include <dlfcn.h>

namespace YM {
namespace {

constexpr std::uint32_t kHeaderSize = 16;
constexpr std::uint32_t kEntrySize = 24;
constexpr std::uint16_t kVersion = 1;
constexpr std::uint32_t kNumericFlag = 0x80000000u;
constexpr std::size_t kMaxIdLength = 255;

std::uint32_t Rd16(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}
std::uint32_t Rd32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
void Wr16(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void Wr32(unsigned char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// An identifier as stored in a checked section: a number or a borrowed string.
struct IdView {
    bool bNumeric;
    std::uint32_t nId;
    std::string_view text;
};

// Decodes a stored identifier; false when it breaks the format.
bool ReadId(const unsigned char* base, std::size_t n, std::uint32_t v, IdView& out)
{
    if (v & kNumericFlag) {
        out = {true, v & 0xFFFFu, {}};
        return (v & 0x7FFF0000u) == 0 && out.nId != 0;
    }
    if (v >= n)
        return false;
    const auto* s = reinterpret_cast<const char*>(base + v);
    const std::size_t room = std::min(n - v, kMaxIdLength + 1);
    const void* z = std::memchr(s, 0, room);
    if (!z || z == s)
        return false;
    out = {false, 0, std::string_view(s, std::size_t(static_cast<const char*>(z) - s))};
    return true;
}

int Compare(const IdView& a, const IdView& b) noexcept
{
    if (a.bNumeric != b.bNumeric)
        return a.bNumeric ? -1 : 1;
    if (a.bNumeric)
        return a.nId < b.nId ? -1 : a.nId > b.nId ? 1 : 0;
    const int c = a.text.compare(b.text); // char_traits<char>::compare is unsigned bytewise
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

IdView View(const ResourceId& id) noexcept
{
    return {id.bNumeric, id.nId, id.strName};
}

ResourceId Own(const IdView& v)
{
    ResourceId id;
    id.bNumeric = v.bNumeric;
    id.nId = WORD(v.nId);
    if (!v.bNumeric)
        id.strName.assign(v.text);
    return id;
}

void SetError(std::string* pError, const std::string& text)
{
    if (pError)
        *pError = text;
}

std::string ErrnoText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

void InitLibelf()
{
    static const bool ok = elf_version(EV_CURRENT) != EV_NONE;
    static_cast<void>(ok);
}

} // namespace

// ---- identifiers ----------------------------------------------------------------

namespace {

// Decodes a caller's identifier without copying a string; see ResourceId::Set.
bool DecodeId(const char* p, IdView& out)
{
    out = {false, 0, {}};
    if (IsIntResource(p)) {
        out = {true, std::uint32_t(reinterpret_cast<UINT_PTR>(p)), {}};
        return out.nId != 0;
    }
    const std::size_t len = ::strnlen(p, kMaxIdLength + 1);
    if (len == 0 || len > kMaxIdLength)
        return false;
    if (p[0] != '#') {
        out.text = std::string_view(p, len);
        return true;
    }
    if (len < 2 || len > 6)
        return false;
    std::uint32_t v = 0;
    for (std::size_t i = 1; i < len; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        v = v * 10 + std::uint32_t(p[i] - '0');
    }
    out = {true, v, {}};
    return v != 0 && v <= 0xFFFF;
}

} // namespace

bool ResourceId::Set(const char* p)
{
    IdView v;
    const bool ok = DecodeId(p, v);
    *this = ok ? Own(v) : ResourceId();
    return ok;
}

std::string ResourceId::ToString() const
{
    return bNumeric ? "#" + std::to_string(nId) : strName;
}

bool ResourceId::operator==(const ResourceId& o) const noexcept
{
    return Compare(View(*this), View(o)) == 0;
}

bool ResourceId::operator<(const ResourceId& o) const noexcept
{
    return Compare(View(*this), View(o)) < 0;
}

// ---- the section ------------------------------------------------------------------

namespace {

struct EntryView {
    IdView type, name;
    std::uint32_t language, offset, size;
};

// Entry i of a section whose header and directory bounds were checked.
bool ReadEntry(const unsigned char* base, std::size_t n, std::uint32_t i, EntryView& e)
{
    const unsigned char* p = base + kHeaderSize + std::size_t(i) * kEntrySize;
    if (!ReadId(base, n, Rd32(p), e.type) || !ReadId(base, n, Rd32(p + 4), e.name))
        return false;
    e.language = Rd16(p + 8);
    e.offset = Rd32(p + 12);
    e.size = Rd32(p + 16);
    return e.offset <= n && e.size <= n - e.offset;
}

int CompareKey(const EntryView& a, const EntryView& b)
{
    if (int c = Compare(a.type, b.type))
        return c;
    if (int c = Compare(a.name, b.name))
        return c;
    return a.language < b.language ? -1 : a.language > b.language ? 1 : 0;
}

} // namespace

bool ResourceSection::Parse(const unsigned char* p, std::size_t n)
{
    m_p = nullptr;
    m_n = 0;
    m_nCount = 0;
    if (!p || n < kHeaderSize || std::memcmp(p, "YMRS", 4) != 0 || Rd16(p + 4) != kVersion ||
        Rd16(p + 6) != kHeaderSize || Rd32(p + 12) != kEntrySize)
        return false;
    const std::uint32_t count = Rd32(p + 8);
    if (count > (n - kHeaderSize) / kEntrySize)
        return false;
    EntryView prev{}, cur{};
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!ReadEntry(p, n, i, cur) || (i > 0 && CompareKey(prev, cur) >= 0))
            return false;
        prev = cur;
    }
    m_p = p;
    m_n = n;
    m_nCount = count;
    return true;
}

void ResourceSection::GetEntry(std::uint32_t i, ResourceId& type, ResourceId& name, WORD& language,
                               const unsigned char*& bytes, std::uint32_t& size) const
{
    EntryView e{};
    if (i >= m_nCount || !ReadEntry(m_p, m_n, i, e))
        ThrowInvalidArg("resource index");
    type = Own(e.type);
    name = Own(e.name);
    language = WORD(e.language);
    bytes = m_p + e.offset;
    size = e.size;
}

namespace {

// Compares stored identifier v of a checked section with key k, trusting the
// checks of Parse (every string is terminated inside the section).
int CompareStored(const unsigned char* base, std::uint32_t v, const IdView& k) noexcept
{
    if (v & kNumericFlag) {
        if (!k.bNumeric)
            return -1;
        const std::uint32_t id = v & 0xFFFFu;
        return id < k.nId ? -1 : id > k.nId ? 1 : 0;
    }
    if (k.bNumeric)
        return 1;
    // The stored string's own length bounds the comparison, so a key with a
    // zero byte inside never reads past it.
    const IdView stored{false, 0, std::string_view(reinterpret_cast<const char*>(base + v))};
    return Compare(stored, k);
}

const unsigned char* EntryAt(const unsigned char* base, std::uint32_t i) noexcept
{
    return base + kHeaderSize + std::size_t(i) * kEntrySize;
}

int CompareKeyAt(const unsigned char* base, std::uint32_t i, const IdView& t, const IdView& nm) noexcept
{
    const unsigned char* e = EntryAt(base, i);
    if (int c = CompareStored(base, Rd32(e), t))
        return c;
    return CompareStored(base, Rd32(e + 4), nm);
}

// From entry first on, the entry of type t and name nm in language 1033, else
// the first of them (the lowest language).
bool PickLanguage(const unsigned char* base, std::uint32_t count, std::uint32_t first, const IdView& t,
                  const IdView& nm, const unsigned char*& bytes, std::uint32_t& size) noexcept
{
    bool found = false;
    for (std::uint32_t i = first; i < count && CompareKeyAt(base, i, t, nm) == 0; ++i) {
        const unsigned char* e = EntryAt(base, i);
        const std::uint32_t lang = Rd16(e + 8);
        if (!found || lang == kResourceLanguage) {
            bytes = base + Rd32(e + 12);
            size = Rd32(e + 16);
            found = true;
        }
        if (lang >= kResourceLanguage)
            break;
    }
    return found;
}

// Binary search of the directory of checked section base with count entries.
bool FindIn(const unsigned char* base, std::uint32_t count, const IdView& t, const IdView& nm,
            const unsigned char*& bytes, std::uint32_t& size) noexcept
{
    std::uint32_t lo = 0, hi = count;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (CompareKeyAt(base, mid, t, nm) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return PickLanguage(base, count, lo, t, nm, bytes, size);
}

std::uint64_t HashKey(const IdView& t, const IdView& nm) noexcept
{
    auto one = [](const IdView& v) {
        return v.bNumeric ? detail::HashMum(v.nId, 0x9E3779B97F4A7C15ull) : detail::HashBytes(v.text.data(), v.text.size());
    };
    return detail::HashMum(one(t), one(nm) ^ 0xC2B2AE3D27D4EB4Full);
}

// A hash index over a checked section, for lookups in constant expected time
// in the sections of loaded modules: open addressing on the hash of (type,
// name), each used slot holding 1 + the first entry of that type and name.
class SectionIndex {
public:
    void Build(const ResourceSection& s)
    {
        const unsigned char* base = s.GetData();
        const std::uint32_t count = s.GetCount();
        std::size_t cap = 8;
        while (cap < 2 * std::size_t(count))
            cap *= 2;
        m_slots.assign(cap, 0);
        EntryView prev{}, cur{};
        for (std::uint32_t i = 0; i < count; ++i) {
            ReadEntry(base, s.GetSize(), i, cur);
            const bool groupStart = i == 0 || Compare(prev.type, cur.type) != 0 || Compare(prev.name, cur.name) != 0;
            prev = cur;
            if (!groupStart)
                continue;
            std::size_t slot = HashKey(cur.type, cur.name) & (cap - 1);
            while (m_slots[slot])
                slot = (slot + 1) & (cap - 1);
            m_slots[slot] = i + 1;
        }
    }
    bool Find(const ResourceSection& s, const IdView& t, const IdView& nm, const unsigned char*& bytes,
              std::uint32_t& size) const noexcept
    {
        if (m_slots.empty())
            return false;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = HashKey(t, nm) & mask; m_slots[slot]; slot = (slot + 1) & mask) {
            const std::uint32_t first = m_slots[slot] - 1;
            if (CompareKeyAt(s.GetData(), first, t, nm) == 0)
                return PickLanguage(s.GetData(), s.GetCount(), first, t, nm, bytes, size);
        }
        return false;
    }

private:
    std::vector<std::uint32_t> m_slots;
};

} // namespace

bool ResourceSection::Find(const ResourceId& type, const ResourceId& name, const unsigned char*& bytes,
                           std::uint32_t& size) const noexcept
{
    return FindIn(m_p, m_nCount, View(type), View(name), bytes, size);
}

bool ResourceSection::Find(const char* type, const char* name, const unsigned char*& bytes,
                           std::uint32_t& size) const noexcept
{
    IdView t, nm;
    return DecodeId(type, t) && DecodeId(name, nm) && FindIn(m_p, m_nCount, t, nm, bytes, size);
}

std::vector<ResourceItem> ResourceSection::GetItems() const
{
    std::vector<ResourceItem> items(m_nCount);
    for (std::uint32_t i = 0; i < m_nCount; ++i) {
        const unsigned char* b;
        std::uint32_t n;
        GetEntry(i, items[i].type, items[i].name, items[i].language, b, n);
        items[i].bytes.assign(b, b + n);
    }
    return items;
}

bool ResourceSection::Build(std::vector<ResourceItem> items, std::vector<unsigned char>& out)
{
    auto less = [](const ResourceItem& a, const ResourceItem& b) {
        if (int c = Compare(View(a.type), View(b.type)))
            return c < 0;
        if (int c = Compare(View(a.name), View(b.name)))
            return c < 0;
        return a.language < b.language;
    };
    // What Parse would refuse: the number 0, an empty string, a string longer
    // than 255 bytes or with a zero byte inside.
    auto valid = [](const ResourceId& id) {
        return id.bNumeric ? id.nId != 0
                           : !id.strName.empty() && id.strName.size() <= kMaxIdLength &&
                                 id.strName.find('\0') == std::string::npos;
    };
    for (const auto& it : items)
        if (!valid(it.type) || !valid(it.name))
            return false;
    std::sort(items.begin(), items.end(), less);
    for (std::size_t i = 1; i < items.size(); ++i)
        if (!less(items[i - 1], items[i]))
            return false;
    auto align8 = [](std::uint64_t v) { return (v + 7) & ~std::uint64_t(7); };
    std::uint64_t total = kHeaderSize + std::uint64_t(items.size()) * kEntrySize;
    for (const auto& it : items) {
        for (const ResourceId* id : {&it.type, &it.name})
            if (!id->bNumeric)
                total += id->strName.size() + 1;
    }
    total = align8(total);
    for (const auto& it : items)
        total = align8(total + it.bytes.size());
    if (total > 0xFFFFFFFFu)
        return false;

    std::vector<unsigned char> sec(total, 0);
    std::memcpy(sec.data(), "YMRS", 4);
    Wr16(&sec[4], kVersion);
    Wr16(&sec[6], kHeaderSize);
    Wr32(&sec[8], std::uint32_t(items.size()));
    Wr32(&sec[12], kEntrySize);
    std::size_t strPos = kHeaderSize + items.size() * kEntrySize;
    auto putId = [&](unsigned char* at, const ResourceId& id) {
        if (id.bNumeric) {
            Wr32(at, kNumericFlag | id.nId);
            return;
        }
        Wr32(at, std::uint32_t(strPos));
        std::memcpy(&sec[strPos], id.strName.data(), id.strName.size());
        strPos += id.strName.size() + 1;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        unsigned char* e = &sec[kHeaderSize + i * kEntrySize];
        putId(e, items[i].type);
        putId(e + 4, items[i].name);
        Wr16(e + 8, items[i].language);
    }
    std::size_t dataPos = std::size_t(align8(strPos));
    for (std::size_t i = 0; i < items.size(); ++i) {
        unsigned char* e = &sec[kHeaderSize + i * kEntrySize];
        Wr32(e + 12, std::uint32_t(dataPos));
        Wr32(e + 16, std::uint32_t(items[i].bytes.size()));
        if (!items[i].bytes.empty())
            std::memcpy(&sec[dataPos], items[i].bytes.data(), items[i].bytes.size());
        dataPos = std::size_t(align8(dataPos + items[i].bytes.size()));
    }
    out.swap(sec);
    return true;
}

// ---- module files ------------------------------------------------------------------

namespace {

// An ELF module opened read-only through libelf; the whole file is mapped.
struct ElfView {
    Elf* elf = nullptr;
    int fd = -1;
    const unsigned char* raw = nullptr;
    std::size_t rawSize = 0;
    struct stat st {};

    ElfView() = default;
    ElfView(const ElfView&) = delete;
    ElfView& operator=(const ElfView&) = delete;
    ~ElfView() { Close(); }
    void Close() noexcept
    {
        if (elf)
            elf_end(elf);
        if (fd >= 0)
            ::close(fd);
        elf = nullptr;
        fd = -1;
        raw = nullptr;
        rawSize = 0;
    }
    bool Open(const char* path, std::string* pError)
    {
        Close();
        InitLibelf();
        if (!path || !*path) {
            SetError(pError, "no file name");
            return false;
        }
        // A device or FIFO is refused before it is opened: opening some
        // devices has effects of its own. The check after the open stays, for
        // a file replaced in between.
        struct stat before;
        if (::stat(path, &before) == 0 && !S_ISREG(before.st_mode)) {
            SetError(pError, "not a regular file");
            return false;
        }
        do
            fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            SetError(pError, ErrnoText("cannot open"));
            return false;
        }
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            SetError(pError, "not a regular file");
            Close();
            return false;
        }
        elf = elf_begin(fd, ELF_C_READ_MMAP, nullptr);
        GElf_Ehdr eh;
        if (!elf || elf_kind(elf) != ELF_K_ELF || !gelf_getehdr(elf, &eh)) {
            SetError(pError, "not an ELF file");
            Close();
            return false;
        }
        if (eh.e_type != ET_DYN && eh.e_type != ET_EXEC) {
            SetError(pError, "not an ELF shared object or executable");
            Close();
            return false;
        }
        std::size_t n = 0;
        raw = reinterpret_cast<const unsigned char*>(elf_rawfile(elf, &n));
        rawSize = n;
        if (!raw || rawSize != std::uint64_t(st.st_size)) {
            SetError(pError, "cannot read the whole file");
            Close();
            return false;
        }
        return true;
    }
    // Index of the resource section (0 when there is none) and its header.
    std::size_t FindResourceSection(GElf_Shdr& sh) const
    {
        std::size_t strndx;
        if (elf_getshdrstrndx(elf, &strndx) != 0)
            return 0;
        for (Elf_Scn* scn = elf_nextscn(elf, nullptr); scn; scn = elf_nextscn(elf, scn)) {
            if (!gelf_getshdr(scn, &sh))
                return 0;
            const char* name = elf_strptr(elf, strndx, sh.sh_name);
            if (name && std::strcmp(name, kResourceSectionName) == 0)
                return elf_ndxscn(scn);
        }
        return 0;
    }
    // The bytes of a section when they lie inside the file.
    bool SectionBytes(const GElf_Shdr& sh, const unsigned char*& p, std::size_t& n) const
    {
        if (sh.sh_type == SHT_NOBITS || sh.sh_offset > rawSize || sh.sh_size > rawSize - sh.sh_offset)
            return false;
        p = raw + sh.sh_offset;
        n = std::size_t(sh.sh_size);
        return true;
    }
};

} // namespace

ModuleFile::~ModuleFile()
{
    Close();
}

void ModuleFile::Close() noexcept
{
    delete static_cast<ElfView*>(m_pElf);
    m_pElf = nullptr;
    m_bHasSection = false;
    m_bSectionValid = false;
    m_section = ResourceSection();
}

bool ModuleFile::Open(const char* path, std::string* pError)
{
    Close();
    auto view = std::make_unique<ElfView>();
    if (!view->Open(path, pError))
        return false;
    GElf_Shdr sh;
    if (view->FindResourceSection(sh) != 0) {
        m_bHasSection = true;
        const unsigned char* p;
        std::size_t n;
        m_bSectionValid = view->SectionBytes(sh, p, n) && m_section.Parse(p, n);
    }
    m_pElf = view.release();
    return true;
}

// ---- rewriting a module file ---------------------------------------------------------

namespace {

// Puts integers into file bytes in the byte order of the ELF file.
struct Writer {
    bool big;
    void Put(unsigned char* p, std::uint64_t v, int bytes) const
    {
        for (int i = 0; i < bytes; ++i)
            p[big ? bytes - 1 - i : i] = static_cast<unsigned char>(v >> (8 * i));
    }
};

std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void ApplyEdits(std::vector<ResourceItem>& items, const std::vector<ResourceEdit>& edits)
{
    for (const ResourceEdit& e : edits) {
        auto it = std::find_if(items.begin(), items.end(), [&](const ResourceItem& r) {
            return r.type == e.type && r.name == e.name && r.language == e.language;
        });
        if (e.bRemove) {
            if (it != items.end())
                items.erase(it);
        } else if (it != items.end()) {
            it->bytes = e.bytes;
        } else {
            items.push_back({e.type, e.name, e.language, e.bytes});
        }
    }
}

// The end of the bytes that the ELF header, the program headers, the
// segments and the sections other than skip1 and skip2 describe; false when
// any of them lies outside the file.
bool DescribedEnd(const ElfView& in, const GElf_Ehdr& eh, const std::vector<GElf_Shdr>& sh, std::size_t skip1,
                  std::size_t skip2, std::uint64_t& end)
{
    const std::uint64_t fileSize = in.rawSize;
    auto within = [&](std::uint64_t off, std::uint64_t len) { return off <= fileSize && len <= fileSize - off; };
    end = eh.e_ehsize;
    std::size_t phnum = 0;
    if (elf_getphdrnum(in.elf, &phnum) != 0 || (phnum && !within(eh.e_phoff, std::uint64_t(phnum) * eh.e_phentsize)))
        return false;
    if (phnum)
        end = std::max<std::uint64_t>(end, eh.e_phoff + std::uint64_t(phnum) * eh.e_phentsize);
    for (std::size_t i = 0; i < phnum; ++i) {
        GElf_Phdr ph;
        if (!gelf_getphdr(in.elf, int(i), &ph) || !within(ph.p_offset, ph.p_filesz))
            return false;
        end = std::max<std::uint64_t>(end, ph.p_offset + ph.p_filesz);
    }
    for (std::size_t i = 1; i < sh.size(); ++i) {
        if (i == skip1 || i == skip2 || sh[i].sh_type == SHT_NOBITS)
            continue;
        if (!within(sh[i].sh_offset, sh[i].sh_size))
            return false;
        end = std::max<std::uint64_t>(end, sh[i].sh_offset + sh[i].sh_size);
    }
    return true;
}

// The section header table in the file's class and byte order.
std::vector<unsigned char> EncodeSectionHeaders(const std::vector<GElf_Shdr>& sh, bool is64, const Writer& w)
{
    const std::size_t entsize = is64 ? sizeof(Elf64_Shdr) : sizeof(Elf32_Shdr);
    const int wide = is64 ? 8 : 4;
    std::vector<unsigned char> out(sh.size() * entsize, 0);
    for (std::size_t i = 0; i < sh.size(); ++i) {
        unsigned char* p = &out[i * entsize];
        const GElf_Shdr& s = sh[i];
        w.Put(p, s.sh_name, 4);
        w.Put(p + 4, s.sh_type, 4);
        std::size_t at = 8;
        for (std::uint64_t v : {std::uint64_t(s.sh_flags), std::uint64_t(s.sh_addr), std::uint64_t(s.sh_offset),
                                std::uint64_t(s.sh_size)}) {
            w.Put(p + at, v, wide);
            at += std::size_t(wide);
        }
        w.Put(p + at, s.sh_link, 4);
        w.Put(p + at + 4, s.sh_info, 4);
        w.Put(p + at + 8, s.sh_addralign, wide);
        w.Put(p + at + 8 + std::size_t(wide), s.sh_entsize, wide);
    }
    return out;
}

// One run of bytes of the new file; a null p stands for n zero bytes.
struct Piece {
    const unsigned char* p;
    std::uint64_t n;
};

// Writes the pieces into a new file beside real with the mode (and, for
// root, the owner) of st; returns its path, or an empty string (nothing left
// behind) on failure.
std::string WriteBeside(const char* real, const struct stat& st, const std::vector<Piece>& pieces, std::string* pError)
{
    const std::string dir = DirectoryOf(real);
    CFile out;
    const std::string tmp = CreateTempFile("ymres_", "tmp", -1, &dir, &out);
    if (tmp.empty()) {
        SetError(pError, ErrnoText(("cannot create a file in " + dir).c_str()));
        return {};
    }
    try {
        if (::fchmod(out.m_hFile, st.st_mode & 07777) != 0)
            ThrowFile(CFileException::accessDenied, errno, tmp);
        if (::geteuid() == 0)
            static_cast<void>(::fchown(out.m_hFile, st.st_uid, st.st_gid));
        static const unsigned char zeros[8] = {};
        for (const Piece& piece : pieces) {
            if (piece.p)
                out.Write(piece.p, std::size_t(piece.n));
            else
                out.Write(zeros, std::size_t(piece.n)); // alignment padding, below 8 bytes
        }
        out.Flush();
        out.Close();
    } catch (CException* e) {
        ExceptionGuard guard(e);
        const int err = errno;
        out.Abort();
        errno = err;
        SetError(pError, ErrnoText(("cannot write " + tmp).c_str()));
        RemoveFile(tmp.c_str());
        return {};
    }
    return tmp;
}

} // namespace

bool UpdateModuleResources(const char* path, const std::vector<ResourceEdit>& edits, std::string* pError)
{
    if (!path || !*path) {
        SetError(pError, "no file name");
        return false;
    }
    char real[PATH_MAX];
    if (!::realpath(path, real)) {
        SetError(pError, ErrnoText("cannot find the file"));
        return false;
    }
    // The file is replaced, not written, so its own permission is checked
    // here: a file that the caller may not write is left alone.
    if (::faccessat(AT_FDCWD, real, W_OK, AT_EACCESS) != 0) {
        SetError(pError, ErrnoText("cannot write the file"));
        return false;
    }
    ElfView in;
    if (!in.Open(real, pError))
        return false;
    GElf_Ehdr eh;
    gelf_getehdr(in.elf, &eh);
    const bool is64 = eh.e_ident[EI_CLASS] == ELFCLASS64;
    const Writer w{eh.e_ident[EI_DATA] == ELFDATA2MSB};
    std::size_t shnum = 0, strndx = 0;
    if (elf_getshdrnum(in.elf, &shnum) != 0 || shnum == 0 || eh.e_shnum == 0 || shnum >= 0xFE00 ||
        elf_getshdrstrndx(in.elf, &strndx) != 0 || strndx == 0 || strndx >= shnum ||
        eh.e_shentsize != (is64 ? sizeof(Elf64_Shdr) : sizeof(Elf32_Shdr)) ||
        eh.e_ehsize != (is64 ? sizeof(Elf64_Ehdr) : sizeof(Elf32_Ehdr))) {
        SetError(pError, "the file has no usable section headers");
        return false;
    }
    std::vector<GElf_Shdr> sh(shnum);
    for (std::size_t i = 0; i < shnum; ++i) {
        Elf_Scn* scn = elf_getscn(in.elf, i);
        if (!scn || !gelf_getshdr(scn, &sh[i])) {
            SetError(pError, "damaged section headers");
            return false;
        }
    }
    GElf_Shdr resHdr;
    const std::size_t resIdx = in.FindResourceSection(resHdr);

    // The resources after the edits.
    std::vector<ResourceItem> items;
    if (resIdx) {
        const unsigned char* p;
        std::size_t n;
        ResourceSection old;
        if (!in.SectionBytes(resHdr, p, n) || !old.Parse(p, n)) {
            SetError(pError, "the resource section is damaged");
            return false;
        }
        items = old.GetItems();
    }
    ApplyEdits(items, edits);
    std::vector<unsigned char> section;
    if (!ResourceSection::Build(std::move(items), section)) {
        SetError(pError, "a type or name is not valid, or the resources do not fit in a resource section");
        return false;
    }

    // Every byte that a header describes is kept, apart from the old
    // resource section and the section header table, which are written anew
    // at the end. "others" is that end without the section name table.
    std::uint64_t others = 0;
    GElf_Shdr& str = sh[strndx];
    if (!DescribedEnd(in, eh, sh, resIdx, strndx, others) || str.sh_type != SHT_STRTAB ||
        str.sh_offset > in.rawSize || str.sh_size > in.rawSize - str.sh_offset) {
        SetError(pError, "damaged program or section headers");
        return false;
    }
    std::uint64_t keep = std::max<std::uint64_t>(others, str.sh_offset + str.sh_size);
    // Bytes past everything that is kept or written anew (data appended to
    // the module) would be lost: such a file is refused.
    std::uint64_t rewritten = std::max<std::uint64_t>(keep, eh.e_shoff + std::uint64_t(shnum) * eh.e_shentsize);
    if (resIdx)
        rewritten = std::max<std::uint64_t>(rewritten, resHdr.sh_offset + resHdr.sh_size);
    if (rewritten < in.rawSize) {
        SetError(pError, "bytes after the last section that no header describes would be lost");
        return false;
    }
    std::vector<unsigned char> newNames; // a grown name table, when the section is new
    if (!resIdx) {
        // A name past the end of the table would come to name whatever the
        // table grows by.
        for (const GElf_Shdr& s : sh)
            if (s.sh_name >= str.sh_size) {
                SetError(pError, "damaged section names");
                return false;
            }
        newNames.assign(in.raw + str.sh_offset, in.raw + str.sh_offset + str.sh_size);
        GElf_Shdr added{};
        added.sh_name = std::uint32_t(newNames.size());
        const std::string_view nm = kResourceSectionName;
        newNames.insert(newNames.end(), nm.begin(), nm.end());
        newNames.push_back(0);
        // The name table grows in place when nothing else follows it.
        keep = others <= str.sh_offset ? str.sh_offset : keep;
        str.sh_offset = keep;
        str.sh_size = newNames.size();
        sh.push_back(added);
    }
    auto align = [](std::uint64_t v, std::uint64_t a) { return (v + a - 1) & ~(a - 1); };
    const std::uint64_t resOff = align(keep + newNames.size(), 8);
    const std::uint64_t shoff = align(resOff + section.size(), is64 ? 8 : 4);
    GElf_Shdr& res = sh[resIdx ? resIdx : sh.size() - 1];
    res.sh_type = SHT_PROGBITS;
    res.sh_flags = 0;
    res.sh_addr = 0;
    res.sh_offset = resOff;
    res.sh_size = section.size();
    res.sh_link = 0;
    res.sh_info = 0;
    res.sh_addralign = 8;
    res.sh_entsize = 0;
    const std::vector<unsigned char> shdrs = EncodeSectionHeaders(sh, is64, w);
    if (!is64 && shoff + shdrs.size() > 0xFFFFFFFFu) {
        SetError(pError, "the file would grow beyond 4 GiB");
        return false;
    }

    // The new file: the kept bytes with a patched ELF header, the name
    // table, the resource section and the section header table.
    std::vector<unsigned char> ehdr(in.raw, in.raw + eh.e_ehsize);
    w.Put(&ehdr[is64 ? 40 : 32], shoff, is64 ? 8 : 4);
    w.Put(&ehdr[is64 ? 60 : 48], sh.size(), 2);
    const std::string tmp = WriteBeside(real, in.st,
                                        {{ehdr.data(), ehdr.size()},
                                         {in.raw + ehdr.size(), keep - ehdr.size()},
                                         {newNames.data(), newNames.size()},
                                         {nullptr, resOff - keep - newNames.size()},
                                         {section.data(), section.size()},
                                         {nullptr, shoff - resOff - section.size()},
                                         {shdrs.data(), shdrs.size()}},
                                        pError);
    if (tmp.empty())
        return false;
    // The new file must read back with exactly this resource section.
    ModuleFile check;
    const ResourceSection& back = check.GetResources();
    if (!check.Open(tmp.c_str()) || !check.IsResourceSectionValid() || back.GetSize() != section.size() ||
        std::memcmp(back.GetData(), section.data(), section.size()) != 0) {
        SetError(pError, "the rewritten file does not read back");
        RemoveFile(tmp.c_str());
        return false;
    }
    check.Close();
    if (!RenameFile(tmp.c_str(), real)) {
        SetError(pError, ErrnoText("cannot replace the file"));
        RemoveFile(tmp.c_str());
        return false;
    }
    return true;
}

// ---- loaded modules ----------------------------------------------------------------------

namespace {

// What /proc/self/maps says of an address.
enum class Mapping { unknown, none, file };

// The file identity (device, inode) of the mapping that contains address a,
// with that mapping's range: file when a file is mapped there, none when no
// file is, unknown when the list of mappings cannot be read (no file
// descriptor left, no /proc).
Mapping MappingIdentity(std::uintptr_t a, dev_t& dev, ino_t& ino, std::uintptr_t& lo, std::uintptr_t& hi)
{
    std::FILE* f = std::fopen("/proc/self/maps", "re");
    if (!f)
        return Mapping::unknown;
    char line[4096];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f)) {
        unsigned long start, end, inode;
        unsigned major, minor;
        if (std::sscanf(line, "%lx-%lx %*s %*s %x:%x %lu", &start, &end, &major, &minor, &inode) == 5 &&
            a >= start && a < end) {
            dev = makedev(major, minor);
            ino = ino_t(inode);
            lo = start;
            hi = end;
            found = inode != 0;
        }
    }
    std::fclose(f);
    return found ? Mapping::file : Mapping::none;
}

// The loaded modules as (load address, recorded name).
int CollectModule(dl_phdr_info* info, std::size_t, void* data)
{
    static_cast<std::vector<std::pair<std::uintptr_t, std::string>>*>(data)->emplace_back(
        std::uintptr_t(info->dlpi_addr), info->dlpi_name ? info->dlpi_name : "");
    return 0;
}

struct LoadCounts {
    unsigned long long adds = 0, subs = 0;
    bool operator==(const LoadCounts&) const = default;
};

int ReadLoadCounts(dl_phdr_info* info, std::size_t size, void* data)
{
    if (size >= offsetof(dl_phdr_info, dlpi_subs) + sizeof info->dlpi_subs)
        *static_cast<LoadCounts*>(data) = {info->dlpi_adds, info->dlpi_subs};
    return 1; // the first module carries the counts
}

// One loaded module whose file is mapped read-only for as long as it stays
// loaded. A module counts as still loaded while a module with the same load
// address and name is loaded from the same file (device and inode).
struct CachedModule {
    std::uintptr_t base = 0;
    std::string name;
    std::uintptr_t probe = 0; // an address inside the module's file mapping
    bool bIdentity = false;
    dev_t dev = 0;
    ino_t ino = 0;
    ModuleFile file;
    bool bOpened = false;
    SectionIndex index; // over file's resources
};

class ModuleCache {
public:
    ModuleResourceStatus Find(HMODULE h, const char* type, const char* name, const unsigned char*& bytes,
                              std::uint32_t& size)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Prune();
        auto it = m_modules.find(h);
        if (it == m_modules.end()) {
            std::unique_ptr<CachedModule> loaded = Load(h);
            if (!loaded->bOpened)
                return ModuleResourceStatus::unreadable; // not remembered: the next call tries again
            it = m_modules.emplace(h, std::move(loaded)).first;
        }
        const CachedModule& m = *it->second;
        if (m.file.HasResourceSection() && !m.file.IsResourceSectionValid())
            return ModuleResourceStatus::unreadable;
        IdView t, nm;
        return DecodeId(type, t) && DecodeId(name, nm) && m.index.Find(m.file.GetResources(), t, nm, bytes, size)
                   ? ModuleResourceStatus::found
                   : ModuleResourceStatus::missing;
    }

private:
    // Drops the modules that were unloaded since the last call; cheap when
    // no module was loaded or unloaded in between. A module whose mapping
    // cannot be checked now is kept: its bytes may still be in use.
    void Prune()
    {
        LoadCounts now;
        dl_iterate_phdr(ReadLoadCounts, &now);
        if (now == m_counts && m_bCounted)
            return;
        m_counts = now;
        m_bCounted = true;
        std::vector<std::pair<std::uintptr_t, std::string>> loaded;
        dl_iterate_phdr(CollectModule, &loaded);
        for (auto it = m_modules.begin(); it != m_modules.end();) {
            const CachedModule& m = *it->second;
            bool alive = std::find(loaded.begin(), loaded.end(), std::make_pair(m.base, m.name)) != loaded.end();
            if (alive && m.bIdentity) {
                dev_t dev;
                ino_t ino;
                std::uintptr_t lo, hi;
                switch (MappingIdentity(m.probe, dev, ino, lo, hi)) {
                case Mapping::unknown:
                    break;
                case Mapping::none:
                    alive = false;
                    break;
                case Mapping::file:
                    alive = dev == m.dev && ino == m.ino;
                    break;
                }
            }
            it = alive ? std::next(it) : m_modules.erase(it);
        }
    }

    static std::unique_ptr<CachedModule> Load(HMODULE h)
    {
        auto m = std::make_unique<CachedModule>();
        link_map* lm = nullptr;
        if (::dlinfo(h, RTLD_DI_LINKMAP, &lm) != 0 || !lm)
            return m;
        m->base = std::uintptr_t(lm->l_addr);
        m->name = lm->l_name ? lm->l_name : "";
        std::string path = m->name.empty() ? "/proc/self/exe" : m->name;
        m->probe = std::uintptr_t(lm->l_ld);
        std::uintptr_t lo = 0, hi = 0;
        m->bIdentity = m->probe && MappingIdentity(m->probe, m->dev, m->ino, lo, hi) == Mapping::file;
        if (m->bIdentity) {
            // The file at that name may have been replaced since the module
            // was loaded; the loaded image's own file is then reached through
            // its mapping.
            struct stat st;
            if (::stat(path.c_str(), &st) != 0 || st.st_dev != m->dev || st.st_ino != m->ino) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "/proc/self/map_files/%lx-%lx", static_cast<unsigned long>(lo),
                              static_cast<unsigned long>(hi));
                path = buf;
            }
        }
        m->bOpened = m->file.Open(path.c_str());
        m->index.Build(m->file.GetResources());
        return m;
    }

    std::mutex m_mutex;
    LoadCounts m_counts;
    bool m_bCounted = false;
    std::unordered_map<HMODULE, std::unique_ptr<CachedModule>> m_modules;
};

ModuleCache& TheModuleCache()
{
    static ModuleCache* cache = new ModuleCache; // lives to the end of the process
    return *cache;
}

bool SameFile(const char* a, const char* b)
{
    struct stat sa, sb;
    return ::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

HMODULE GetModuleHandleA(const char* file) noexcept
{
    if (!file)
        return ::dlopen(nullptr, RTLD_LAZY);
    if (!*file)
        return nullptr;
    if (std::strchr(file, '/')) {
        struct stat st;
        if (::stat(file, &st) != 0 || !S_ISREG(st.st_mode))
            return nullptr;
        if (SameFile(file, "/proc/self/exe"))
            return ::dlopen(nullptr, RTLD_LAZY); // the host program cannot be unloaded
    }
    // RTLD_NOLOAD finds a loaded module by name or by file and loads nothing;
    // the reference it adds is given back at once.
    HMODULE h = ::dlopen(file, RTLD_LAZY | RTLD_NOLOAD);
    if (h)
        ::dlclose(h);
    else
        static_cast<void>(::dlerror());
    return h;
}

HMODULE GetModuleHandleFromAddress(const void* p) noexcept
{
    Dl_info info;
    void* lm = nullptr;
    // With glibc a module's handle is its link map.
    if (!p || ::dladdr1(p, &info, &lm, RTLD_DL_LINKMAP) == 0)
        return nullptr;
    return lm;
}

DWORD GetModuleFileNameA(HMODULE h, char* buf, DWORD n) noexcept
{
    if (!h || !buf || n == 0)
        return 0;
    link_map* lm = nullptr;
    if (::dlinfo(h, RTLD_DI_LINKMAP, &lm) != 0 || !lm) {
        static_cast<void>(::dlerror());
        buf[0] = 0;
        return 0;
    }
    std::string name = lm->l_name ? lm->l_name : "";
    if (name.empty()) {
        char exe[PATH_MAX];
        const ssize_t len = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (len > 0)
            name.assign(exe, std::size_t(len));
    }
    const std::size_t len = std::min<std::size_t>(name.size(), n - 1);
    std::memcpy(buf, name.data(), len);
    buf[len] = 0;
    return DWORD(len);
}

ModuleResourceStatus FindModuleResource(HMODULE h, const char* name, const char* type, const unsigned char*& bytes,
                                        std::uint32_t& size) noexcept
{
    try {
        if (!h)
            return ModuleResourceStatus::missing;
        return TheModuleCache().Find(h, type, name, bytes, size);
    } catch (...) {
        return ModuleResourceStatus::unreadable;
    }
}

} // namespace YM
