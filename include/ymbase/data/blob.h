#pragma once
// HVBlob: a light handle on a run of bytes (size, pointer, auto-delete flag).
//
// Copies share the bytes unless a deep copy is asked for; only a blob made
// with HVBlob(bool) and the flag set frees its buffer on destruction. The
// buffer is either own (allocated by a blob operation as an array of bytes)
// or attached (someone else's); operations marked "releases" may only be used
// on a blob whose buffer is own or null. Memory exhaustion throws
// `new CMemoryException`.
//
// Byte layouts, integers little-endian:
//   length-prefixed: u32 N, then N bytes.
//   nested:          u32 L, the L bytes of the inner blob, then the outer bytes.
//   file:            the bytes alone.
//   text:            the characters and one zero byte (counted in the size).
// Every read of a nested or length-prefixed layout stays inside the blob.
#include <ymbase/data/hex.h>
#include <ymbase/platform/export.h>
#include <ymbase/platform/types.h>

#include <cstdint>
#include <string>
#include <type_traits>

namespace YM {

class CFile;
class CArchive;
class PCExBase;
class HVBitArray;
struct SAFEARRAY;

class YM_API HVBlob {
public:
    uint32_t size = 0;             // number of bytes
    unsigned char* data = nullptr; // the bytes; null when there is no buffer
    bool autoDelete = false;       // the destructor releases the buffer

    // Size 0, no buffer.
    HVBlob() = default;
    // Size 0, no buffer, auto-delete from the argument (a bool only).
    template <class B, std::enable_if_t<std::is_same_v<B, bool>, int> = 0>
    explicit HVBlob(B autoDeleteFlag) : autoDelete(autoDeleteFlag)
    {
    }
    // An own buffer of n zero bytes (no buffer for n = 0).
    explicit HVBlob(uint32_t n);
    // Attaches p as a buffer of n bytes (no copy).
    HVBlob(uint32_t n, unsigned char* p);
    // An own buffer of n bytes, filled from p when p is set (zero otherwise);
    // the flag is not used.
    HVBlob(const unsigned char* p, uint32_t n, bool unused);
    // StringToBinary(hex): empty when the text is not hexadecimal.
    explicit HVBlob(const char* hex);
    // The text form of s: its characters and a zero byte.
    explicit HVBlob(const std::string& s);
    // Shares b's buffer; auto-delete clear.
    HVBlob(const HVBlob& b);
    // Shares b's buffer and takes over b's auto-delete flag, so that at most
    // one handle frees the buffer.
    HVBlob(HVBlob&& b) noexcept;
    // deep: a copy of b's bytes in an own buffer (Copy2); otherwise shares.
    HVBlob(const HVBlob& b, bool deep);
    // Shares b's buffer, auto-delete clear; the previous buffer is not released.
    HVBlob& operator=(const HVBlob& b);

    // ---- virtual operations, in slot order ----
    // The number of bytes.
    virtual uint32_t GetSize() const;
    // Deep copy of b's bytes (b's GetSize and CopyDataTo): releases and
    // reallocates when b is larger than this size, allocates without a
    // buffer; an empty b gives size 0 and keeps the buffer.
    virtual void Copy(const HVBlob& b);
    // Releases; reads the rest of the file from its current position into a
    // new buffer; returns and keeps as size the number of bytes read. File
    // errors throw CFileException.
    virtual uint32_t Read(CFile& file);
    // WriteNonVirt(file).
    virtual bool Write(CFile& file) const;
    // Copies the bytes to dst (nothing for a null dst or no bytes).
    virtual void CopyDataTo(unsigned char* dst) const;
    // Releases the buffer when auto-delete is set.
    virtual ~HVBlob();

    // ---- buffer management ----
    // Size 0, no buffer, auto-delete clear; nothing released.
    void Construct();
    // Releases; then a new uninitialised buffer of size bytes (none for 0).
    void Allocate();
    // Releases and allocates n bytes when n > size or there is no buffer;
    // size = n. Contents are not preserved when a new buffer is made.
    void SetSize(uint32_t n);
    // Releases the buffer when size != 0 (a size-0 blob's pointer is only
    // forgotten; DeleteData releases it); then size 0, no buffer.
    void Delete();
    // Releases the buffer; the size is left as it was.
    void DeleteData();
    // Hands the buffer to the caller and forgets it (size 0, no buffer).
    unsigned char* Reset();
    // Size != 0 and a buffer.
    bool IsValid() const;

    // ---- copying ----
    // As Copy, but also makes sure a buffer exists for an empty b.
    void Copy2(const HVBlob& b);
    // Shares b's buffer (size and pointer); auto-delete untouched.
    void CopyShallow(const HVBlob& b);
    // Copies min(size, b's size) bytes into this buffer (allocating size
    // bytes without a buffer); size unchanged.
    void CopyData(const HVBlob& b);
    // Copies size bytes from p.
    void CopyData(const unsigned char* p);
    // Copies min(n, size) bytes from p.
    void CopyData(const unsigned char* p, uint32_t n);
    // Writes the length-prefixed form (4 + size bytes) to dst; nothing for a
    // null dst or no bytes.
    void CopyTo(unsigned char* dst) const;
    // Attaches to the length-prefixed form at p (no copy): size = the prefix,
    // data = p + 4. The caller vouches for the 4 + N bytes at p.
    void Copy(unsigned char* p);
    // A new one-dimensional VT_UI1 array of GetSize() elements filled by
    // CopyDataTo; false only for a null out or when it cannot be created.
    bool CopyTo(SAFEARRAY** out) const;
    // Copy of a one-dimensional array of one-byte elements; false for any
    // other array, a null one, or when it cannot be locked; otherwise whether
    // it could be unlocked again.
    bool Copy(SAFEARRAY** in);

    // ---- combining and nesting: results are own buffers, auto-delete clear ----
    // This blob's bytes followed by b's.
    HVBlob operator+(const HVBlob& b) const;
    // Releases: this blob becomes its bytes followed by b's; nothing for an empty b.
    HVBlob& operator+=(const HVBlob& b);
    void Append(const HVBlob& b);
    // The nested form with this blob inside and b outside.
    HVBlob operator*(const HVBlob& b) const;
    // This blob becomes inner * this; its previous buffer is not released.
    void Embed(const HVBlob& inner);
    // Shares the inner bytes of the nested form; empty without a buffer, for
    // fewer than 4 bytes, L = 0, or fewer than 4 + L bytes.
    HVBlob GetInnerBlob() const;
    // Shares the outer bytes (offset 4 + L to the end; size 0 at the end when
    // the blob holds exactly 4 + L bytes); empty (no buffer) without a buffer,
    // for fewer than 4 bytes, or fewer than 4 + L bytes.
    HVBlob GetOuterBlob() const;

    // ---- access and search; p is inside when data <= p < data + size ----
    // data + i for i < size, else null.
    unsigned char* GetPointer(uint32_t i) const;
    // data + size, or null without a buffer.
    unsigned char* GetEnd() const;
    bool In(const unsigned char* p) const;
    // p - data when p is inside, else 0xFFFFFFFF.
    uint32_t GetOffset(const unsigned char* p) const;
    // Bytes from p to the end when p is inside, else 0xFFFFFFFF.
    uint32_t GetLength(const unsigned char* p) const;
    // The first byte equal to c at or after offset from, or null (also for from > size).
    unsigned char* FindChar(unsigned char c, uint32_t from) const;
    // The first position of pattern's bytes, or null (also for an empty blob or pattern).
    unsigned char* FindData(const HVBlob& pattern) const;
    // Equal sizes and bytes (two empty blobs are equal).
    bool IsSameData(const HVBlob& b) const;
    // True for a null p or n < 1, else whether all n bytes are zero.
    static bool IsAllZeros(const unsigned char* p, int n);
    // Spreads b's bits evenly over this blob's bits (bit k = bit k mod 8 of
    // byte k div 8); nothing when b is empty or larger than this blob.
    void Inject(const HVBlob& b);
    // Reverses every complete group of four bytes; 1-3 trailing bytes stay.
    void SwapEndianBytes();
    static void SwapEndianBytes(unsigned char* p, uint32_t n);

    // ---- text and hexadecimal ----
    // Releases: the text form of s (nothing for a null s).
    void Set(const char* s);
    // Size = half the characters (a trailing odd one is ignored), buffer as
    // SetSize; false for a null text, and for bad hexadecimal text, which
    // leaves the blob empty (size 0, no buffer).
    bool StringToBinary(const char* hex);
    // The hexadecimal text of the bytes (empty without bytes).
    std::string ToCString() const;
    // The bytes as text up to the first zero byte or the end.
    std::string ToString() const;
    // A new zero-terminated array (release with delete[]) holding the
    // hexadecimal text; len = its characters; null without bytes.
    char* ToString(int& len) const;

    // ---- files (the platform's CFile) ----
    // Opens path for reading: false (blob unchanged) when that fails, else
    // Read(file) and true.
    bool Read(const std::string& path);
    // Writes the size bytes; a CFileException is caught and gives false.
    bool WriteNonVirt(CFile& file) const;
    // Opens an existing file for writing without truncating it (bytes beyond
    // size stay), else creates it; false when neither works; then the
    // virtual Write(file) / WriteNonVirt(file).
    bool Write(const std::string& path) const;
    bool WriteNonVirt(const std::string& path) const;
    // With create: creates (truncating) directly; otherwise as Write(path).
    bool Write(const std::string& path, bool create) const;
    // Releases; reads as many bytes as the archive's file is long (fewer at
    // the end of the data: the size is the number delivered).
    void Read(CArchive& ar);
    // Writes the size bytes through the archive (nothing for an empty blob).
    void Write(CArchive& ar) const;
    // Releases; skips offset bytes from the file's current position, then
    // reads length bytes (all that remain for 0) into a new buffer; the size
    // is the number read, which is returned.
    uint32_t ReadNonVirt(CFile& file, uint32_t offset, uint32_t length);
    // The same on the file at path; false when it cannot be opened.
    bool ReadNonVirt(const std::string& path, uint32_t offset, uint32_t length);
    // Writes the bytes to a new file "qnx<hex>.<ext>" ("tmp" without ext) in
    // the temporary directory, created with O_EXCL and mode 0600; characters
    // of ext other than letters, digits, '_' and '-' become '_'. Returns its
    // full path, or an empty string when it cannot be made or written (the
    // file is then removed).
    std::string WriteToTempFile(const char* ext = nullptr) const;

    // ---- bit views ----
    // A bit array of 8 * size bits over the bytes (shared).
    HVBitArray GetBits() const;
    // Deep copy of the array's bytes: size = its byte count, buffer as SetSize.
    void Copy(const HVBitArray& bits);

    // ---- module resources (defined with the resource manager) ----
    unsigned int LoadResource(const char* name, const char* type, const char* moduleFile = nullptr);
    bool WriteResource(const char* name, const char* type, const char* moduleFile = nullptr);

    // ---- persisted forms ----
    // XML form "Bl": "Sz" (the size) and, unless it is 0, "Dt" (the bytes'
    // hexadecimal text). Storing: true. Loading releases, then reads the
    // current element when it is "Bl", else its first child "Bl"; true
    // exactly when bytes were read (a "Dt" shorter than "Sz" or not
    // hexadecimal gives none). Other modes: nothing, true.
    bool PersistXML(PCExBase& pc);
    // Archive form: the size as 32 bits, then the bytes. Loading releases and
    // reads into a new buffer; truncated data throws
    // CArchiveException(endOfFile) and leaves the blob as it was.
    void Serialize(CArchive& ar);
};

} // namespace YM
