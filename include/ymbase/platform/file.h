#pragma once
// Files over POSIX descriptors, the temporary directory and safe temporary
// files. Failures throw `new CFileException` (cause, errno, file name) unless
// an operation says it reports them otherwise.
#include <ymbase/platform/exception.h>
#include <ymbase/platform/export.h>
#include <ymbase/platform/object.h>
#include <ymbase/platform/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace YM {

class YM_API CFile : public CObject {
    YM_DECLARE_DYNAMIC(CFile)
public:
    // Open flags: one access mode, optionally ORed with modeCreate (create
    // the file, truncating it unless modeNoTruncate is given). typeBinary and
    // the share flags are accepted and ignored.
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile() noexcept = default;
    // Opens or throws CFileException.
    CFile(const char* lpszFileName, UINT nOpenFlags);
    // Adopts an open descriptor (closed by this object).
    explicit CFile(int hFile, std::string path = {}) noexcept;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    // Closes the file, ignoring errors.
    ~CFile() override;

    // Opens the file (closing any open one first); false on failure, with the
    // failure described in *pError when given. Nothing is thrown.
    bool Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    bool IsOpen() const noexcept { return m_hFile != hFileNull; }
    // Closes any open file, then adopts the open descriptor hFile.
    void Attach(int hFile, std::string path) noexcept;

    // Reads up to nCount bytes; returns the number read (less only at the end
    // of the file, 0 there). Throws on a read error or a closed file.
    std::size_t Read(void* lpBuf, std::size_t nCount);
    // Writes all nCount bytes or throws (diskFull, hardIO, ...).
    void Write(const void* lpBuf, std::size_t nCount);
    // Moves the file position; returns the new position from the start.
    // nFrom is begin, current or end; a position before the start throws badSeek.
    std::uint64_t Seek(std::int64_t lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    std::uint64_t SeekToEnd() { return Seek(0, end); }
    std::uint64_t GetPosition() const;
    // Size in bytes.
    std::uint64_t GetLength() const;
    // Truncates or extends (with zeros) the file to dwNewLen bytes.
    void SetLength(std::uint64_t dwNewLen);
    // Flushes written data to the device.
    void Flush();
    // Closes the file; throws when closing reports an error. Closing a
    // closed file does nothing.
    void Close();
    // Closes the file, ignoring errors.
    void Abort() noexcept;

    // Full path as given to Open; GetFileName the part after the last '/'.
    const std::string& GetFilePath() const noexcept { return m_strFileName; }
    std::string GetFileName() const;

    // Renames / removes a file; throw CFileException on failure.
    static void Rename(const char* lpszOldName, const char* lpszNewName);
    static void Remove(const char* lpszFileName);

    int m_hFile = hFileNull; // POSIX descriptor, hFileNull when closed

protected:
    [[noreturn]] void ThrowErrno(int cause = -1) const;
    // Throws invalidFile (errno EBADF) when no file is open.
    void NeedOpen() const;
    std::string m_strFileName;
};

// The temporary directory: $TMPDIR when set and not empty, else "/tmp"; no
// trailing slash.
YM_API std::string GetTempDirectory();

// Creates a new empty file "<dir>/<prefix><hex><.ext>" with O_CREAT | O_EXCL
// and mode 0600, drawing a random hexadecimal number again on a name
// collision; returns its full path, or an empty string on failure (errno
// tells why). Only the first nPrefixKeep characters of prefix are kept (all
// when negative) and characters other than letters, digits, '_' and '-' in
// prefix and ext become '_', so neither can leave the directory. An empty ext
// gives no extension. dir defaults to GetTempDirectory(). When pOpened is
// given the file is left open in it for reading and writing.
YM_API std::string CreateTempFile(std::string_view prefix, std::string_view ext = "tmp",
                                  int nPrefixKeep = -1, const std::string* dir = nullptr,
                                  CFile* pOpened = nullptr);

// Removes / renames a file; false on failure (errno tells why). Never throws.
YM_API bool RemoveFile(const char* path) noexcept;
YM_API bool RenameFile(const char* oldPath, const char* newPath) noexcept;

} // namespace YM
