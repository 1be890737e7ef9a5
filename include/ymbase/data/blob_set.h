#pragma once
// BlobSet: a growable array of blob handles read as one run of bytes, with a
// cursor (BlobSetPtr) that walks across element boundaries. BlobCached: a blob
// that keeps more than 10000 bytes in a temporary file and reads them back
// only while they are needed.
#include <ymbase/data/blob.h>
#include <ymbase/platform/array.h>
#include <ymbase/platform/export.h>

#include <cstdint>
#include <string>

namespace YM {

class PCExBase;

// The growable array of blobs stores each element as a 32-byte record: 8 zero
// bytes, the size (32 bits), 12 zero bytes where the buffer reference would
// be, the auto-delete flag as one byte and 7 zero bytes. The bytes are not
// stored: a loaded element is an empty blob (size 0, no buffer) with the
// stored auto-delete flag. This declaration must be seen wherever
// CArray<HVBlob> is used.
template <>
YM_API void SerializeElements<HVBlob>(CArchive& ar, HVBlob* elements, INT_PTR n);
template <>
struct ArchiveRecordSize<HVBlob> : std::integral_constant<std::size_t, 32> {};

// A cursor into a BlobSet: a byte of one element, or (null, -1) once it has
// run off the end.
class YM_API BlobSetPtr {
public:
    unsigned char* pointer = nullptr;
    int index = 0;

    BlobSetPtr() = default;
    BlobSetPtr(unsigned char* p, int i) : pointer(p), index(i) {}
    BlobSetPtr(const BlobSetPtr&) = default;
    BlobSetPtr& operator=(const BlobSetPtr&) = default;
    virtual ~BlobSetPtr();
};

// Element i covers the global byte positions from the sum of the sizes before
// it, for its own size. Elements are handles: the set frees no bytes.
class YM_API BlobSet : public CArray<HVBlob> {
    YM_DECLARE_DYNAMIC(BlobSet)
public:
    BlobSet() = default;
    ~BlobSet() override;

    // The sum of the element sizes (32-bit).
    uint32_t GetLength() const;
    bool InRange(int i) const;
    // The first element's bytes; null when there are no elements.
    unsigned char* GetData() const;
    // The byte at global position pos, or null beyond the end.
    unsigned char* GetPointer(uint32_t pos) const;
    // The global position of p, or 0xFFFFFFFF when p lies in no element.
    uint32_t GetPosition(const unsigned char* p) const;
    // GetPointer(GetPosition(p) + n); null when p lies in no element.
    unsigned char* IncrementPointer(const unsigned char* p, uint32_t n) const;
    // Index of the first element at or after from that contains p, or -1.
    int FindBlob(const unsigned char* p, int from) const;
    // Copies every element's bytes, in order, into dst's buffer from its
    // start; at most dst's size bytes are written (nothing is allocated).
    void CopyTo(HVBlob& dst) const;
    // A new blob with its own buffer of GetLength() bytes holding the bytes.
    HVBlob GetMergedBlob() const;
    // False when the length is already at least n; otherwise appends one new
    // element of n - length zero bytes (own buffer) and returns true.
    bool SetLength(uint32_t n);
    // Every element becomes an empty blob (buffers forgotten, not released).
    void Reset();
    // Every element has a non-zero size and a buffer (true for none).
    bool IsValid() const;

    // A cursor at the first byte of element 0; throws CInvalidArgException
    // for an empty set.
    BlobSetPtr GetHead() const;
    // Moves c to the first byte of the next element (true); a cursor of index
    // -1 (before the first, or run off the end) moves to element 0. From the
    // last element (or a later or lower index) c becomes (null, -1) and false.
    bool GetNextBlob(BlobSetPtr& c) const;
    // Moves c forward by n bytes across element boundaries (reaching the end
    // of an element lands on the next one's first byte). Past the end: false,
    // with c = (null, -1), or a null pointer when c started in the last
    // element. Throws CInvalidArgException when c's index names no element or
    // its pointer lies outside that element.
    bool Increment(BlobSetPtr& c, uint32_t n) const;
    // c's pointer is set and lies inside the element c names.
    bool IsValid(const BlobSetPtr& c) const;
};

// A blob whose bytes move to a temporary file "qnB<hex>.tmp" (0600, O_EXCL)
// while its whole size exceeds 10000 bytes. Reading operations take the bytes
// from the file and release what they loaded; the file is removed when the
// blob goes, and never while it holds the only copy of the bytes.
class YM_API BlobCached : public HVBlob {
public:
    static constexpr uint32_t kCacheThreshold = 10000;

    std::string cacheFile; // full path of the cache file; empty when there is none
    bool caching = false;  // the bytes belong in the cache file
    bool inMemory = true;  // the bytes in memory are current and not yet written

    BlobCached() = default;
    // A copy shares the bytes held in memory; bytes held in a cache file are
    // copied into a cache file of the copy's own, so that each object removes
    // only its own file.
    BlobCached(const BlobCached& b);
    BlobCached& operator=(const BlobCached& b);
    // Removes the cache file; releases bytes loaded from it.
    ~BlobCached() override;

    using HVBlob::Copy;
    using HVBlob::Read;
    using HVBlob::Write;

    // The whole size: the cache file's while the bytes are not in memory.
    uint32_t GetSize() const override;
    // The blob's Copy (the new bytes are current), the caching rule, Cache().
    void Copy(const HVBlob& b) override;
    // The blob's Read (the new bytes are current), the caching rule, Cache();
    // returns the number of bytes read.
    uint32_t Read(CFile& file) override;
    // Writes the bytes, from the cache file when they are not in memory.
    bool Write(CFile& file) const override;
    // Copies the bytes to dst, from the cache file when they are not in memory.
    void CopyDataTo(unsigned char* dst) const override;

    // Applies the caching rule (caching exactly when the whole size exceeds
    // 10000 bytes); when caching turns off, the bytes come back into memory
    // and then the cache file is removed.
    void UpdateCachingFlag();
    // When caching and the bytes in memory are current: writes them to the
    // cache file (created when there is none; the file is cut to the bytes
    // written), then releases them and clears inMemory. Nothing changes when
    // the file cannot be made or written.
    void Cache();
    // When caching, not in memory and a cache file exists: reads the file into
    // memory (inMemory stays clear; a later read releases nothing it did not load).
    void LoadCache();
    // When a cache file exists: brings the bytes back into memory if they are
    // only in the file (inMemory set), then removes the file (failures ignored)
    // and forgets its name.
    void DeleteCache();

    // The XML form of HVBlob around the cache: storing takes the bytes from
    // the cache file for the moment; loading marks the new bytes current and
    // applies the caching rule; every mode then calls Cache(). Always true.
    bool PersistXML(PCExBase& pc);

private:
    uint32_t WholeSize() const;
    // Reads the cache file into memory; true when the bytes are now there.
    bool LoadFromFile();
    void RemoveCacheFile() noexcept;
    // While the bytes live in the cache file: frees the copy loaded from it.
    void ReleaseLoaded() noexcept;
    void CopyFrom(const BlobCached& b);
};

} // namespace YM
