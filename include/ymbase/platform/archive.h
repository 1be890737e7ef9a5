#pragma once
// CArchive: buffered little-endian binary archive over a CFile, either storing
// or loading. Reading past the end throws `new CArchiveException(endOfFile)`;
// storing into a loading archive (or the reverse) throws readOnly / writeOnly;
// file failures throw CFileException.
#include <ymbase/platform/exception.h>
#include <ymbase/platform/export.h>
#include <ymbase/platform/file.h>
#include <ymbase/platform/types.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace YM {

class YM_API CArchive {
public:
    enum Mode { store = 0, load = 1 };

    // The archive borrows pFile (null throws CInvalidArgException) and reads or
    // writes from its current position.
    CArchive(CFile* pFile, UINT nMode, std::size_t nBufSize = 4096);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // A storing archive writes what is buffered, ignoring errors: call Close
    // to learn of them.
    ~CArchive();

    bool IsStoring() const noexcept { return m_nMode == store; }
    bool IsLoading() const noexcept { return m_nMode == load; }
    CFile* GetFile() const noexcept { return m_pFile; }

    // Storing: writes the buffer to the file. Loading: nothing.
    void Flush();
    // Flush, then detach from the file (the file stays open). Later use throws.
    void Close();
    // Detach without writing.
    void Abort() noexcept;

    // Loading: reads up to nMax bytes; returns the number delivered (less only
    // at the end of the data).
    std::size_t Read(void* lpBuf, std::size_t nMax);
    // Loading: reads exactly n bytes or throws endOfFile.
    void ReadExact(void* lpBuf, std::size_t n);
    // Storing: writes n bytes.
    void Write(const void* lpBuf, std::size_t n);
    // Loading from a regular file: the bytes still to be read (buffered ones
    // included). UINT64_MAX when that is unknown (a pipe, a device, a file
    // whose position cannot be read); 0 when storing or closed. Lets a reader
    // refuse a count the data cannot hold before allocating for it.
    std::uint64_t GetBytesLeft() const;

    // Element count form: 16 bits; 0xFFFF then 32 bits; 0xFFFFFFFF then 64 bits.
    void WriteCount(std::uint64_t n);
    std::uint64_t ReadCount();

    // Fixed-width values, little-endian, of the argument's own size.
    CArchive& operator<<(bool v);
    CArchive& operator<<(char v) { return Put(v); }
    CArchive& operator<<(signed char v) { return Put(v); }
    CArchive& operator<<(unsigned char v) { return Put(v); }
    CArchive& operator<<(short v) { return Put(v); }
    CArchive& operator<<(unsigned short v) { return Put(v); }
    CArchive& operator<<(int v) { return Put(v); }
    CArchive& operator<<(unsigned int v) { return Put(v); }
    CArchive& operator<<(long v) { return Put(v); }
    CArchive& operator<<(unsigned long v) { return Put(v); }
    CArchive& operator<<(long long v) { return Put(v); }
    CArchive& operator<<(unsigned long long v) { return Put(v); }
    CArchive& operator<<(float v) { return Put(v); }
    CArchive& operator<<(double v) { return Put(v); }
    // The byte count (count form), then the bytes.
    CArchive& operator<<(const std::string& s);

    // A bool is one byte; any non-zero byte reads as true.
    CArchive& operator>>(bool& v);
    CArchive& operator>>(char& v) { return Get(v); }
    CArchive& operator>>(signed char& v) { return Get(v); }
    CArchive& operator>>(unsigned char& v) { return Get(v); }
    CArchive& operator>>(short& v) { return Get(v); }
    CArchive& operator>>(unsigned short& v) { return Get(v); }
    CArchive& operator>>(int& v) { return Get(v); }
    CArchive& operator>>(unsigned int& v) { return Get(v); }
    CArchive& operator>>(long& v) { return Get(v); }
    CArchive& operator>>(unsigned long& v) { return Get(v); }
    CArchive& operator>>(long long& v) { return Get(v); }
    CArchive& operator>>(unsigned long long& v) { return Get(v); }
    CArchive& operator>>(float& v) { return Get(v); }
    CArchive& operator>>(double& v) { return Get(v); }
    // Reads a string written by operator<<; a length beyond the data throws
    // endOfFile without allocating the length up front.
    CArchive& operator>>(std::string& s);

    UINT m_nMode;

private:
    template <class V>
    CArchive& Put(V v)
    {
        static_assert(sizeof(V) <= 8);
        unsigned char b[sizeof(V)];
        std::memcpy(b, &v, sizeof(V));
        if constexpr (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
            for (std::size_t i = 0; i < sizeof(V) / 2; ++i)
                std::swap(b[i], b[sizeof(V) - 1 - i]);
        Write(b, sizeof(V));
        return *this;
    }
    template <class V>
    CArchive& Get(V& v)
    {
        unsigned char b[sizeof(V)];
        ReadExact(b, sizeof(V));
        if constexpr (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
            for (std::size_t i = 0; i < sizeof(V) / 2; ++i)
                std::swap(b[i], b[sizeof(V) - 1 - i]);
        std::memcpy(&v, b, sizeof(V));
        return *this;
    }
    void CheckStoring();
    void CheckLoading();
    std::size_t Fill();

    CFile* m_pFile;
    std::vector<unsigned char> m_buf;
    std::size_t m_nCur = 0; // loading: next byte to deliver; storing: bytes buffered
    std::size_t m_nEnd = 0; // loading: bytes in the buffer
};

} // namespace YM
