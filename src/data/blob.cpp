#include <ymbase/data/bit_array.h>
#include <ymbase/data/blob.h>
#include <ymbase/platform/archive.h>
#include <ymbase/platform/com.h>
#include <ymbase/platform/exception.h>
#include <ymbase/platform/file.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace YM {

namespace {

// A new own buffer of n bytes (null for 0), zeroed on request; memory
// exhaustion throws CMemoryException.
unsigned char* newBytes(uint64_t n, bool zero = false)
{
    if (n == 0)
        return nullptr;
    // Within this bound the casts to size_t below cannot shorten n, even where size_t has 32 bits.
    if (n > PTRDIFF_MAX)
        ThrowMemory();
    auto* p = zero ? new (std::nothrow) unsigned char[static_cast<size_t>(n)]()
                   : new (std::nothrow) unsigned char[static_cast<size_t>(n)];
    if (!p)
        ThrowMemory();
    return p;
}

uint32_t checkedSize(uint64_t n)
{
    if (n > UINT32_MAX)
        ThrowMemory();
    return static_cast<uint32_t>(n);
}

// Releases b's buffer and gives it a new own one holding the n bytes at src;
// should the allocation fail, b is left empty.
void replaceBytes(HVBlob& b, const unsigned char* src, uint32_t n)
{
    // src must not point into b's old buffer, which is gone before the copy is made.
    delete[] b.data;
    b.data = nullptr;
    b.size = 0;
    b.data = newBytes(n);
    if (n)
        std::memcpy(b.data, src, n);
    b.size = n;
}

uint32_t readU32(const unsigned char* p)
{
    // The byte order is fixed, lowest first, whatever the machine: 05 01 00 00 gives 261. Each
    // byte is widened before its shift so that the top one never reaches the sign bit of an int.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void writeU32(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// Bits are numbered as in HVBitArray. The index has 64 bits because eight times a 32-bit size does
// not fit in 32.
bool getBit(const unsigned char* p, uint64_t k) { return (p[k >> 3] >> (k & 7)) & 1; }

void setBit(unsigned char* p, uint64_t k, bool v)
{
    const auto mask = static_cast<unsigned char>(1u << (k & 7));
    p[k >> 3] = static_cast<unsigned char>(v ? (p[k >> 3] | mask) : (p[k >> 3] & ~mask));
}

// Opens path for writing: an existing file without truncating, else created.
bool openForWrite(CFile& f, const std::string& path, bool create)
{
    if (!create && f.Open(path.c_str(), CFile::modeWrite | CFile::typeBinary))
        return true;
    return f.Open(path.c_str(), CFile::modeWrite | CFile::modeCreate | CFile::typeBinary);
}

} // namespace

// ---- construction ----

HVBlob::HVBlob(uint32_t n) : size(n), data(newBytes(n, true)) {}

HVBlob::HVBlob(uint32_t n, unsigned char* p) : size(n), data(p) {}

// The unnamed bool only selects this overload. A null p gives n zeroed bytes.
HVBlob::HVBlob(const unsigned char* p, uint32_t n, bool) : size(n), data(newBytes(n, p == nullptr))
{
    if (p && n)
        std::memcpy(data, p, n);
}

HVBlob::HVBlob(const char* hex) { StringToBinary(hex); }

// The initializer of data reads size, so size must stay declared before data in the class. The
// closing zero is counted: "abc" gives size 4.
HVBlob::HVBlob(const std::string& s) : size(checkedSize(uint64_t(s.size()) + 1)), data(newBytes(size))
{
    std::memcpy(data, s.data(), s.size());
    data[s.size()] = 0;
}

HVBlob::HVBlob(const HVBlob& b) : size(b.size), data(b.data) {}

HVBlob::HVBlob(HVBlob&& b) noexcept : size(b.size), data(b.data), autoDelete(b.autoDelete)
{
    // The source keeps its pointer and size as a view and loses only the right to free, so the
    // buffer is not deleted twice.
    b.autoDelete = false;
}

HVBlob::HVBlob(const HVBlob& b, bool deep)
{
    if (deep)
        Copy2(b);
    else
        CopyShallow(b);
}

HVBlob& HVBlob::operator=(const HVBlob& b)
{
    size = b.size;
    data = b.data;
    // This blob now looks at b's bytes and must not free them; they stay usable only as long as
    // b's buffer does. Use Copy for bytes of its own.
    autoDelete = false;
    return *this;
}

HVBlob::~HVBlob()
{
    if (autoDelete)
        delete[] data;
}

// ---- buffer management ----

uint32_t HVBlob::GetSize() const { return size; }

void HVBlob::Construct()
{
    // Forgets the buffer without freeing it, for cases where someone else is responsible for the
    // bytes.
    size = 0;
    data = nullptr;
    autoDelete = false;
}

void HVBlob::Allocate()
{
    delete[] data;
    // newBytes may throw, and a pointer left standing here would be deleted a second time later.
    data = nullptr;
    data = newBytes(size);
}

void HVBlob::SetSize(uint32_t n)
{
    // Growing throws the old bytes away and leaves the new ones unset. Shrinking only lowers size;
    // as the former capacity is not remembered, going from 8 to 4 and back to 8 allocates again.
    if (n > size || (!data && n > 0)) {
        delete[] data;
        data = nullptr;
        data = newBytes(n);
    }
    size = n;
}

void HVBlob::Delete()
{
    // A size-0 blob may be a view at the end or inside someone else's bytes
    // (GetOuterBlob, Copy(p) of a zero prefix): its pointer is only forgotten.
    if (size != 0)
        delete[] data;
    data = nullptr;
    size = 0;
}

void HVBlob::DeleteData()
{
    // size is kept, so Allocate or CopyData can later provide a buffer of the same length.
    delete[] data;
    data = nullptr;
}

unsigned char* HVBlob::Reset()
{
    // The caller receives the buffer and with it the duty to release it with delete[].
    unsigned char* p = data;
    data = nullptr;
    size = 0;
    return p;
}

bool HVBlob::IsValid() const { return size != 0 && data != nullptr; }

// ---- copying ----

void HVBlob::Copy(const HVBlob& b)
{
    if (&b == this)
        return;
    // Length and bytes are asked for through GetSize and CopyDataTo, the pair that BlobCached
    // redefines for bytes kept in a file, and not taken from the fields.
    const uint32_t n = b.GetSize();
    if (n == 0) {
        size = 0;
        return;
    }
    if (n > size || !data) {
        // Filled before the old buffer goes: b may be a view of it.
        unsigned char* p = newBytes(n);
        b.CopyDataTo(p);
        delete[] data;
        data = p;
        size = n;
        return;
    }
    size = n;
    b.CopyDataTo(data);
}

void HVBlob::Copy2(const HVBlob& b)
{
    Copy(b);
    // Guarantees a non-null pointer even after an empty source: one zero byte is allocated while
    // size stays 0.
    if (!data)
        data = new unsigned char[1]();
}

void HVBlob::CopyShallow(const HVBlob& b)
{
    size = b.size;
    // autoDelete is left alone here, unlike in operator=, so the caller must see to it that only
    // one of the two blobs frees the bytes.
    data = b.data;
}

void HVBlob::CopyData(const HVBlob& b)
{
    if (!data)
        data = newBytes(size);
    CopyData(b.data, b.size);
}

void HVBlob::CopyData(const unsigned char* p) { CopyData(p, size); }

void HVBlob::CopyData(const unsigned char* p, uint32_t n)
{
    // Copying never grows the blob. With size 4, an n of 10 copies 4 bytes, and an n of 2 leaves
    // bytes 2 and 3 as they were.
    n = std::min(n, size);
    if (data && p && n)
        std::memmove(data, p, n);
}

void HVBlob::CopyDataTo(unsigned char* dst) const
{
    if (dst && data && size)
        std::memmove(dst, data, size);
}

void HVBlob::CopyTo(unsigned char* dst) const
{
    if (!dst || !data || size == 0)
        return;
    // dst needs size + 4 bytes. An empty blob writes nothing at all, not even a zero length.
    writeU32(dst, size);
    std::memmove(dst + 4, data, size);
}

void HVBlob::Copy(unsigned char* p)
{
    if (!p)
        return;
    size = readU32(p);
    // The blob becomes a view into p, just behind the length prefix that CopyTo writes. Nothing is
    // copied, so p must outlive it and really hold the number of bytes its prefix states.
    data = p + 4;
}

bool HVBlob::CopyTo(SAFEARRAY** out) const
{
    if (!out)
        return false;
    const uint32_t n = GetSize();
    // A one-dimensional byte array starting at index 0; the caller takes it over through out and
    // has to destroy it.
    SAFEARRAY* sa = SafeArrayCreateVector(VT_UI1, 0, n);
    if (!sa)
        return false;
    void* p = nullptr;
    if (SUCCEEDED(SafeArrayAccessData(sa, &p))) {
        CopyDataTo(static_cast<unsigned char*>(p));
        SafeArrayUnaccessData(sa);
    }
    *out = sa;
    return true;
}

bool HVBlob::Copy(SAFEARRAY** in)
{
    if (!in || !*in)
        return false;
    SAFEARRAY* sa = *in;
    // With one dimension and one-byte elements, cElements is the byte count used for the view
    // below.
    if (SafeArrayGetDim(sa) != 1 || SafeArrayGetElemsize(sa) != 1)
        return false;
    void* p = nullptr;
    if (FAILED(SafeArrayAccessData(sa, &p)))
        return false;
    HVBlob view(sa->rgsabound[0].cElements, static_cast<unsigned char*>(p));
    try {
        Copy(view);
    } catch (...) {
        // Copy may throw when memory runs out, and the array would stay locked if the access were
        // not ended first.
        SafeArrayUnaccessData(sa);
        throw;
    }
    return SUCCEEDED(SafeArrayUnaccessData(sa));
}

// ---- combining and nesting ----

HVBlob HVBlob::operator+(const HVBlob& b) const
{
    // A blob without a buffer counts as empty here, whatever its size says.
    const uint32_t na = data ? size : 0, nb = b.data ? b.size : 0;
    HVBlob r;
    r.size = checkedSize(uint64_t(na) + nb);
    r.data = newBytes(r.size);
    if (na)
        std::memcpy(r.data, data, na);
    if (nb)
        std::memcpy(r.data + na, b.data, nb);
    return r;
}

HVBlob& HVBlob::operator+=(const HVBlob& b)
{
    Append(b);
    return *this;
}

void HVBlob::Append(const HVBlob& b)
{
    if (!b.data || b.size == 0)
        return;
    HVBlob joined = *this + b;
    // The joined bytes are complete before the old buffer goes, so b may be this blob or a view of
    // it.
    delete[] data;
    data = joined.data;
    size = joined.size;
}

HVBlob HVBlob::operator*(const HVBlob& b) const
{
    const uint32_t na = data ? size : 0, nb = b.data ? b.size : 0;
    HVBlob r;
    r.size = checkedSize(4 + uint64_t(na) + nb);
    r.data = newBytes(r.size);
    // The prefix holds the length of the left operand only. An inner blob of 3 bytes and an outer
    // one of 5 give 12 bytes: the prefix, the inner bytes at offset 4 and the outer ones at 7.
    writeU32(r.data, na);
    if (na)
        std::memcpy(r.data + 4, data, na);
    if (nb)
        std::memcpy(r.data + 4 + na, b.data, nb);
    return r;
}

void HVBlob::Embed(const HVBlob& inner)
{
    // inner goes in front and the former content of this blob becomes the outer part, as
    // GetInnerBlob and GetOuterBlob expect.
    HVBlob nested = inner * *this;
    data = nested.data;
    size = nested.size;
}

HVBlob HVBlob::GetInnerBlob() const
{
    if (!data || size < 4)
        return HVBlob();
    const uint32_t len = readU32(data);
    // The sum is taken in 64 bits because 4 + len would wrap for a length near the 32-bit limit
    // and pass the test.
    if (len == 0 || uint64_t(size) < 4 + uint64_t(len))
        return HVBlob();
    // A view into this buffer, not a copy: it is valid only while the buffer lives.
    return HVBlob(len, data + 4);
}

HVBlob HVBlob::GetOuterBlob() const
{
    if (!data || size < 4)
        return HVBlob();
    const uint32_t len = readU32(data);
    if (uint64_t(size) < 4 + uint64_t(len))
        return HVBlob();
    // With no outer bytes the result is a size-0 view at the end, not the
    // empty blob of a malformed form.
    return HVBlob(size - 4 - len, data + 4 + len);
}

// ---- access and search ----

unsigned char* HVBlob::GetPointer(uint32_t i) const { return data && i < size ? data + i : nullptr; }

unsigned char* HVBlob::GetEnd() const { return data ? data + size : nullptr; }

bool HVBlob::In(const unsigned char* p) const
{
    if (!data || !p)
        return false;
    // p may belong to another allocation, where comparing pointers directly is not defined, so the
    // addresses are compared as integers. Subtracting avoids forming data + size, and the end
    // itself lies outside.
    const auto a = reinterpret_cast<uintptr_t>(data), q = reinterpret_cast<uintptr_t>(p);
    return q >= a && q - a < size;
}

uint32_t HVBlob::GetOffset(const unsigned char* p) const
{
    // The failure value cannot be mistaken for an offset, since a real one is below size and so at
    // most 0xFFFFFFFE.
    return In(p) ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(data))
                 : 0xFFFFFFFFu;
}

uint32_t HVBlob::GetLength(const unsigned char* p) const
{
    return In(p) ? size - GetOffset(p) : 0xFFFFFFFFu;
}

unsigned char* HVBlob::FindChar(unsigned char c, uint32_t from) const
{
    if (!data || from >= size)
        return nullptr;
    return static_cast<unsigned char*>(std::memchr(data + from, c, size - from));
}

unsigned char* HVBlob::FindData(const HVBlob& pattern) const
{
    // An empty pattern is treated as not found, whereas memmem alone would report a match at the
    // start.
    if (!data || !size || !pattern.data || !pattern.size)
        return nullptr;
    return static_cast<unsigned char*>(::memmem(data, size, pattern.data, pattern.size));
}

bool HVBlob::IsSameData(const HVBlob& b) const
{
    if (size != b.size)
        return false;
    // Two blobs of size 0 are equal even if only one of them has a buffer.
    if (size == 0 || data == b.data)
        return true;
    if (!data || !b.data)
        return false;
    return std::memcmp(data, b.data, size) == 0;
}

bool HVBlob::IsAllZeros(const unsigned char* p, int n)
{
    if (!p || n < 1)
        return true;
    for (int k = 0; k < n; ++k)
        if (p[k])
            return false;
    return true;
}

void HVBlob::Inject(const HVBlob& b)
{
    if (!b.data || b.size == 0 || b.size > size || !data)
        return;
    // The bits of b are spread evenly over this buffer, and the bits between them keep their
    // values. With size 4 and b.size 2 the step is 2, so bit 1 goes to bit 2 and bit 5 to bit 10.
    // Code that collects them again must repeat this float arithmetic exactly.
    const float r = static_cast<float>(size) / static_cast<float>(b.size);
    const uint64_t bits = uint64_t(8) * b.size;
    const uint64_t limit = uint64_t(8) * size;
    int64_t prev = -1;
    for (uint64_t i = 0; i < bits; ++i) {
        int64_t j = static_cast<int64_t>(static_cast<float>(i) * r);
        // A float holds whole numbers exactly only up to 2^24, so beyond that two source bits can
        // round to one target; the later one then takes the next bit.
        if (j == prev)
            j = prev + 1;
        prev = j;
        if (j >= 0 && uint64_t(j) < limit)
            setBit(data, uint64_t(j), getBit(b.data, i));
    }
}

void HVBlob::SwapEndianBytes()
{
    if (data)
        SwapEndianBytes(data, size);
}

void HVBlob::SwapEndianBytes(unsigned char* p, uint32_t n)
{
    if (!p)
        return;
    // Only whole groups of four are reversed: 01 02 03 04 05 becomes 04 03 02 01 05.
    for (uint32_t k = 0; k + 4 <= n; k += 4) {
        std::swap(p[k], p[k + 3]);
        std::swap(p[k + 1], p[k + 2]);
    }
}

// ---- text and hexadecimal ----

void HVBlob::Set(const char* s)
{
    if (!s)
        return;
    const size_t len = std::strlen(s);
    const uint32_t n = checkedSize(uint64_t(len) + 1);
    unsigned char* p = newBytes(n);
    // The text is copied before the old buffer is released, so s may point into this blob. The
    // closing zero is part of size.
    std::memcpy(p, s, len + 1);
    delete[] data;
    data = p;
    size = n;
}

bool HVBlob::StringToBinary(const char* hex)
{
    if (!hex)
        return false;
    const uint32_t n = checkedSize(std::strlen(hex) / 2);
    // This repeats the condition under which SetSize allocates and must be kept in step with it.
    // It has to be evaluated first, because SetSize changes both size and data.
    const bool fresh = n > size || (!data && n > 0);
    SetSize(n);
    if (hvStringToBinary(hex, n, data))
        return true;
    // The blob is left empty. A buffer this call made is released; one it kept
    // may be someone else's and is only forgotten.
    if (fresh)
        delete[] data;
    data = nullptr;
    size = 0;
    return false;
}

std::string HVBlob::ToCString() const
{
    if (!data || !size)
        return {};
    return hvBinaryToString(data, size);
}

std::string HVBlob::ToString() const
{
    if (!data || !size)
        return {};
    // The text ends at the first zero byte, or at size when there is none.
    const void* zero = std::memchr(data, 0, size);
    const size_t n = zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - data) : size;
    return std::string(reinterpret_cast<const char*>(data), n);
}

char* HVBlob::ToString(int& len) const
{
    // At this limit the two digits per byte come to 0x7FFFFFFE, which still fits the int in len.
    if (!data || !size || size > 0x3FFFFFFFu) {
        len = 0;
        return nullptr;
    }
    const size_t n = 2 * size_t(size);
    // The caller must release the string with delete[].
    char* s = new char[n + 1];
    hvBinaryToString(data, size, s);
    s[n] = 0;
    len = static_cast<int>(n);
    return s;
}

// ---- files ----

uint32_t HVBlob::Read(CFile& file) { return ReadNonVirt(file, 0, 0); }

bool HVBlob::Read(const std::string& path)
{
    CFile f;
    if (!f.Open(path.c_str(), CFile::modeRead | CFile::typeBinary))
        return false;
    // The count is not passed on: true means that the file was opened, even if it held no bytes.
    Read(f);
    return true;
}

bool HVBlob::Write(CFile& file) const { return WriteNonVirt(file); }

bool HVBlob::WriteNonVirt(CFile& file) const
{
    try {
        if (data && size)
            file.Write(data, size);
    } catch (CFileException* e) {
        // A caught CFileException has to be released with Delete by whoever handles it.
        e->Delete();
        return false;
    }
    return true;
}

bool HVBlob::Write(const std::string& path) const { return Write(path, false); }

bool HVBlob::WriteNonVirt(const std::string& path) const
{
    CFile f;
    if (!openForWrite(f, path, false))
        return false;
    return WriteNonVirt(f);
}

bool HVBlob::Write(const std::string& path, bool create) const
{
    CFile f;
    // Without create, an existing file is overwritten from its start and keeps any tail: 3 bytes
    // written over a 10-byte file leave it 10 bytes long.
    if (!openForWrite(f, path, create))
        return false;
    return Write(f);
}

void HVBlob::Read(CArchive& ar)
{
    CFile* f = ar.GetFile();
    const uint64_t len = f ? f->GetLength() : 0;
    // Read in slices so that the bytes delivered, not the file's length, size
    // the buffer.
    std::vector<unsigned char> bytes;
    const size_t slice = 1 << 20;
    while (bytes.size() < len) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(slice, len - bytes.size()));
        const size_t at = bytes.size();
        bytes.resize(at + want);
        const size_t got = ar.Read(bytes.data() + at, want);
        bytes.resize(at + got);
        // A short read ends the loop, and the vector has already been cut to the bytes that came.
        // No length prefix is expected here, unlike in Serialize.
        if (got < want)
            break;
    }
    const uint32_t n = checkedSize(bytes.size());
    replaceBytes(*this, bytes.data(), n);
}

void HVBlob::Write(CArchive& ar) const
{
    if (data && size)
        ar.Write(data, size);
}

uint32_t HVBlob::ReadNonVirt(CFile& file, uint32_t offset, uint32_t length)
{
    const uint64_t len = file.GetLength();
    const uint64_t pos = file.GetPosition();
    // offset counts from the current position and a length of 0 means up to the end. At position
    // 10 of a 100-byte file, offset 20 leaves 70 bytes; an offset past the end leaves none.
    const uint64_t avail = len > pos + offset ? len - pos - offset : 0;
    const uint64_t want = length ? std::min<uint64_t>(length, avail) : avail;
    // This may throw, so it comes before the old buffer is released and a file that is too large
    // leaves the blob as it was.
    const uint32_t n = checkedSize(want);
    delete[] data;
    data = nullptr;
    size = 0;
    if (offset)
        file.Seek(offset, CFile::current);
    data = newBytes(n);
    // size follows the bytes delivered, so a short read exposes no unset ones. If Read throws,
    // size is still 0 although data is set.
    size = static_cast<uint32_t>(n ? file.Read(data, n) : 0);
    return size;
}

bool HVBlob::ReadNonVirt(const std::string& path, uint32_t offset, uint32_t length)
{
    CFile f;
    if (!f.Open(path.c_str(), CFile::modeRead | CFile::typeBinary))
        return false;
    ReadNonVirt(f, offset, length);
    return true;
}

std::string HVBlob::WriteToTempFile(const char* ext) const
{
    CFile f;
    const std::string path = CreateTempFile("qnxl", ext ? ext : "tmp", 3, nullptr, &f);
    if (path.empty())
        return {};
    bool ok = false;
    try {
        ok = Write(f);
        // Closing belongs inside the try because it can still fail to write, and the file would
        // then be incomplete.
        f.Close();
    } catch (CException* e) {
        e->Delete();
        ok = false;
    }
    if (!ok) {
        // The file has to be closed before it is removed, and Abort closes it without throwing.
        f.Abort();
        RemoveFile(path.c_str());
        return {};
    }
    return path;
}

// ---- bit views ----

HVBitArray HVBlob::GetBits() const
{
    const uint64_t bits = uint64_t(8) * size;
    // A bit array counts in int, so from 0x10000000 bytes upwards the view covers only the first
    // INT32_MAX bits.
    return HVBitArray(data, bits > INT32_MAX ? INT32_MAX : static_cast<int>(bits));
}

void HVBlob::Copy(const HVBitArray& bits)
{
    // Whole bytes are taken, so 10 bits make a blob of 2 bytes, spare bits included.
    const uint32_t n = static_cast<uint32_t>(bits.GetByteCount());
    if ((n > size || !data) && n && bits.data) {
        // Filled before the old buffer goes: bits may view it.
        unsigned char* p = newBytes(n);
        std::memcpy(p, bits.data, n);
        delete[] data;
        data = p;
        size = n;
        return;
    }
    SetSize(n);
    if (n && bits.data)
        std::memmove(data, bits.data, n);
}

} // namespace YM
