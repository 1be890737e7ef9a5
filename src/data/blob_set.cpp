/*
 * Treats an array of blobs as one long run of bytes, and keeps large single blobs in temporary
 * files. BlobSet numbers bytes across its elements, turns positions into pointers and back, and
 * moves a cursor made of an element index and a pointer. BlobCached has its bytes in memory or in
 * a file of its own, told apart by caching, inMemory and data. After new bytes arrive, inMemory is
 * set first, then UpdateCachingFlag compares the size with the threshold, and Cache moves the
 * bytes out if needed.
 */
#include <ymbase/data/blob_set.h>
#include <ymbase/platform/exception.h>
#include <ymbase/platform/file.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace YM {

// ---- BlobSetPtr ----

BlobSetPtr::~BlobSetPtr() = default;

// ---- BlobSet ----

using BlobArray = CArray<HVBlob>;
YM_IMPLEMENT_DYNAMIC(BlobSet, BlobArray)

BlobSet::~BlobSet() = default;

namespace {
// The bytes an element really offers: none without a buffer.
uint32_t bytesOf(const HVBlob& b) { return b.data ? b.size : 0; }
} // namespace

uint32_t BlobSet::GetLength() const
{
    uint32_t n = 0;
    for (const HVBlob& b : *this)
        n += b.size;
    return n;
}

bool BlobSet::InRange(int i) const { return i >= 0 && i < GetSize(); }

unsigned char* BlobSet::GetData() const { return GetSize() ? m_pData[0].data : nullptr; }

unsigned char* BlobSet::GetPointer(uint32_t pos) const
{
    uint64_t start = 0;
    for (const HVBlob& b : *this) {
        // With element sizes 4, 0 and 6, position 5 skips the first two and gives offset 1 in the
        // third. start has 64 bits so that the running sum cannot wrap.
        if (pos < start + b.size)
            return b.data ? b.data + (pos - start) : nullptr;
        start += b.size;
    }
    return nullptr;
}

uint32_t BlobSet::GetPosition(const unsigned char* p) const
{
    uint64_t start = 0;
    for (const HVBlob& b : *this) {
        // If several elements share the same bytes, the first one that contains p determines the
        // position.
        if (b.In(p))
            return static_cast<uint32_t>(start + b.GetOffset(p));
        start += b.size;
    }
    return 0xFFFFFFFFu;
}

unsigned char* BlobSet::IncrementPointer(const unsigned char* p, uint32_t n) const
{
    const uint32_t pos = GetPosition(p);
    // Both the not-found value and a sum beyond 32 bits end here; otherwise the sum could wrap to
    // a position near the start.
    if (pos == 0xFFFFFFFFu || uint64_t(pos) + n > UINT32_MAX)
        return nullptr;
    return GetPointer(pos + n);
}

int BlobSet::FindBlob(const unsigned char* p, int from) const
{
    for (INT_PTR i = std::max(from, 0); i < GetSize(); ++i)
        if (m_pData[i].In(p))
            return static_cast<int>(i);
    return -1;
}

void BlobSet::CopyTo(HVBlob& dst) const
{
    if (!dst.data)
        return;
    uint32_t at = 0;
    for (const HVBlob& b : *this) {
        // n never exceeds the room left, so the subtraction cannot go below zero. Elements of 3
        // and 4 bytes fill a destination of 5 with 3 and 2.
        const uint32_t n = std::min(bytesOf(b), dst.size - at);
        if (n)
            std::memmove(dst.data + at, b.data, n);
        at += n;
        if (at >= dst.size)
            break;
    }
}

HVBlob BlobSet::GetMergedBlob() const
{
    // The new blob starts zeroed, so bytes that CopyTo does not reach read as zero.
    HVBlob merged(GetLength());
    CopyTo(merged);
    return merged;
}

bool BlobSet::SetLength(uint32_t n)
{
    const uint32_t len = GetLength();
    if (len >= n)
        return false;
    // The set only grows, by one zeroed element for the difference: from 10 to 16 adds a blob of 6
    // bytes.
    Add(HVBlob(n - len));
    return true;
}

void BlobSet::Reset()
{
    for (HVBlob& b : *this)
        b.Construct();
}

bool BlobSet::IsValid() const
{
    for (const HVBlob& b : *this)
        if (!b.IsValid())
            return false;
    return true;
}

BlobSetPtr BlobSet::GetHead() const
{
    if (GetSize() == 0)
        ThrowInvalidArg("BlobSet::GetHead: the set is empty");
    return BlobSetPtr(m_pData[0].data, 0);
}

bool BlobSet::GetNextBlob(BlobSetPtr& c) const
{
    // Index -1 stands before the first element, and running off the end returns the cursor there,
    // so another call starts over. The addition is done in INT_PTR so that a large index cannot
    // overflow.
    if (c.index < -1 || c.index + INT_PTR(1) >= GetSize()) {
        c = BlobSetPtr(nullptr, -1);
        return false;
    }
    ++c.index;
    c.pointer = m_pData[c.index].data;
    return true;
}

bool BlobSet::Increment(BlobSetPtr& c, uint32_t n) const
{
    if (!InRange(c.index))
        ThrowInvalidArg("BlobSet::Increment: the cursor names no element");
    const HVBlob& first = m_pData[c.index];
    // An element of size 0 contains no address, so there the cursor is accepted if it equals the
    // element's own pointer.
    if (!first.In(c.pointer) && !(first.size == 0 && c.pointer == first.data))
        ThrowInvalidArg("BlobSet::Increment: the cursor lies outside its element");
    uint64_t left = n;
    int i = c.index;
    unsigned char* p = c.pointer;
    for (;;) {
        const HVBlob& b = m_pData[i];
        const uint64_t r = p ? bytesOf(b) - (p - b.data) : 0;
        // The comparison is strict: a cursor that lands exactly on the end of an element moves to
        // the start of the next. With sizes 4 and 6, going 3 on from offset 3 uses up 1 byte and
        // stops at offset 2 of the second.
        if (r > left) {
            c = BlobSetPtr(p + left, i);
            return true;
        }
        if (i + INT_PTR(1) >= GetSize()) {
            // Running out within the starting element keeps its index and clears only the pointer;
            // running out later resets the whole cursor.
            if (i == c.index)
                c.pointer = nullptr;
            else
                c = BlobSetPtr(nullptr, -1);
            return false;
        }
        left -= r;
        ++i;
        p = m_pData[i].data;
    }
}

bool BlobSet::IsValid(const BlobSetPtr& c) const
{
    return c.pointer && InRange(c.index) && m_pData[c.index].In(c.pointer);
}

// ---- BlobCached ----

namespace {

// Returns 0 for a file that is missing, cannot be opened or exceeds 32 bits, so a caller cannot
// tell these from an empty one.
uint32_t fileSize(const std::string& path)
{
    if (path.empty())
        return 0;
    try {
        CFile f;
        if (!f.Open(path.c_str(), CFile::modeRead | CFile::typeBinary))
            return 0;
        const uint64_t n = f.GetLength();
        return n > UINT32_MAX ? 0 : static_cast<uint32_t>(n);
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
}

// Writes the bytes of the file `from` into `to` at its position. False on any
// file failure.
bool copyFileTo(const std::string& from, CFile& to)
{
    try {
        CFile in;
        if (!in.Open(from.c_str(), CFile::modeRead | CFile::typeBinary))
            return false;
        std::vector<unsigned char> buf(1 << 20);
        for (;;) {
            const size_t got = in.Read(buf.data(), buf.size());
            if (got == 0)
                break;
            to.Write(buf.data(), got);
        }
        return true;
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
}

} // namespace

BlobCached::BlobCached(const BlobCached& b) : HVBlob(b) { CopyFrom(b); }

BlobCached& BlobCached::operator=(const BlobCached& b)
{
    if (&b == this)
        return *this;
    // The old file and loaded bytes must go first, because the base assignment overwrites data and
    // CopyFrom changes the flags that ReleaseLoaded tests.
    RemoveCacheFile();
    ReleaseLoaded();
    HVBlob::operator=(b);
    CopyFrom(b);
    return *this;
}

void BlobCached::CopyFrom(const BlobCached& b)
{
    cacheFile.clear();
    caching = b.caching;
    inMemory = b.inMemory;
    if (!b.caching)
        return; // the bytes in memory are shared, as blob copies share them
    // The base copy has just shared b's pointer. It is dropped without being freed, since those
    // bytes are still b's.
    data = nullptr;
    size = 0;
    if (!b.inMemory && !b.cacheFile.empty()) {
        CFile f;
        const std::string path = CreateTempFile("qnBlob", "tmp", 3, nullptr, &f);
        // Each copy needs a file of its own because every destructor removes the file it names.
        if (!path.empty() && copyFileTo(b.cacheFile, f)) {
            cacheFile = path;
            return;
        }
        f.Abort();
        if (!path.empty())
            RemoveFile(path.c_str());
    }
    // A copy of its own in memory: this blob may release it when it caches.
    inMemory = true;
    HVBlob::Copy(static_cast<const HVBlob&>(b));
}

BlobCached::~BlobCached()
{
    // After this the base destructor finds no loaded bytes left to free, as ReleaseLoaded also
    // clears the pointer.
    RemoveCacheFile();
    ReleaseLoaded();
}

void BlobCached::ReleaseLoaded() noexcept
{
    // Only bytes loaded back from the cache file are freed here. Bytes that live in memory may be
    // shared with copies and are left alone.
    if (!(caching && !inMemory))
        return;
    delete[] data;
    data = nullptr;
    size = 0;
}

uint32_t BlobCached::WholeSize() const
{
    if (caching && !inMemory)
        return data ? size : fileSize(cacheFile);
    return size;
}

uint32_t BlobCached::GetSize() const { return WholeSize(); }

void BlobCached::Copy(const HVBlob& b)
{
    if (&b == this)
        return;
    ReleaseLoaded(); // the cache file stays until replaced
    HVBlob::Copy(b);
    // This must precede UpdateCachingFlag, which would otherwise take the size from the old cache
    // file.
    inMemory = true;
    UpdateCachingFlag();
    Cache();
}

uint32_t BlobCached::Read(CFile& file)
{
    uint32_t n = 0;
    try {
        n = HVBlob::Read(file);
    } catch (...) {
        // A failed read may leave a part-filled buffer; while the bytes live in
        // the file it must not pass for loaded bytes (whose size would count).
        ReleaseLoaded();
        throw;
    }
    inMemory = true;
    UpdateCachingFlag();
    Cache();
    return n;
}

bool BlobCached::Write(CFile& file) const
{
    // Bytes that exist only in the file are streamed from there without being loaded into this
    // blob.
    if (caching && !inMemory && !data) {
        if (cacheFile.empty())
            return true;
        return copyFileTo(cacheFile, file);
    }
    return WriteNonVirt(file);
}

void BlobCached::CopyDataTo(unsigned char* dst) const
{
    if (!dst)
        return;
    if (!(caching && !inMemory && !data)) {
        HVBlob::CopyDataTo(dst);
        return;
    }
    if (cacheFile.empty())
        return;
    // Straight from the file into dst: nothing is loaded into this blob.
    CFile in;
    if (!in.Open(cacheFile.c_str(), CFile::modeRead | CFile::typeBinary))
        return;
    const uint64_t n = std::min<uint64_t>(in.GetLength(), UINT32_MAX);
    size_t done = 0;
    while (done < n) {
        // A read may deliver less than asked for, so it is repeated until the length is reached or
        // nothing more comes. dst must have room for GetSize() bytes.
        const size_t got = in.Read(dst + done, static_cast<size_t>(n - done));
        if (got == 0)
            break;
        done += got;
    }
}

void BlobCached::UpdateCachingFlag()
{
    // A blob of exactly the threshold size still stays in memory.
    const bool want = WholeSize() > kCacheThreshold;
    if (caching && !want) {
        DeleteCache();
        if (!cacheFile.empty())
            return; // the bytes could not be brought back: keep them cached
    }
    caching = want;
}

void BlobCached::Cache()
{
    if (!caching || !inMemory)
        return;
    CFile f;
    if (cacheFile.empty()) {
        const std::string path = CreateTempFile("qnBlob", "tmp", 3, nullptr, &f);
        if (path.empty())
            return;
        cacheFile = path;
    } else if (!f.Open(cacheFile.c_str(), CFile::modeWrite | CFile::typeBinary)) {
        // The old file no longer matches the bytes in memory, so it is given up and the blob
        // carries on from memory.
        RemoveCacheFile();
        return;
    }
    bool ok = WriteNonVirt(f);
    if (ok) {
        try {
            // A reused file may be longer than the new content, and its old tail would otherwise
            // count in WholeSize.
            f.SetLength(data ? size : 0);
            f.Close();
        } catch (CFileException* e) {
            e->Delete();
            ok = false;
        }
    }
    if (!ok) {
        // The bytes stay in memory, where they are current; the file is useless.
        f.Abort();
        RemoveCacheFile();
        return;
    }
    // Memory is released only once the file has been written and closed. From here on a null data
    // means that the bytes are not loaded.
    HVBlob::Delete();
    inMemory = false;
}

bool BlobCached::LoadFromFile()
{
    return !cacheFile.empty() && HVBlob::ReadNonVirt(cacheFile, 0, 0);
}

void BlobCached::LoadCache()
{
    if (caching && !inMemory && !cacheFile.empty())
        LoadFromFile();
}

void BlobCached::DeleteCache()
{
    if (cacheFile.empty())
        return;
    if (!inMemory) {
        // Bytes already loaded are simply kept, and the file is read only if there are none.
        if (!data && !LoadFromFile())
            return; // the file holds the only copy: keep it
        inMemory = true;
    }
    RemoveCacheFile();
}

void BlobCached::RemoveCacheFile() noexcept
{
    if (cacheFile.empty())
        return;
    RemoveFile(cacheFile.c_str());
    // An empty name marks that there is no file, which UpdateCachingFlag relies on after
    // DeleteCache.
    cacheFile.clear();
}

} // namespace YM
