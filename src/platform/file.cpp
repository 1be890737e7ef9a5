/*
 * Wraps a POSIX file descriptor in an object that owns it, and adds free functions for temporary
 * files, renaming and deletion. Open and Attach drop any descriptor already held before storing
 * the new one; the reading, writing, seeking and length methods first pass through NeedOpen.
 * System failures in those methods are thrown as pointers to heap-allocated CFileException objects
 * built from errno, so errno has to survive until ThrowErrno reads it. Open and the free file
 * functions report failure through their result instead.
 */
#include <ymbase/platform/file.h>
#include <ymbase/platform/system.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace YM {

YM_IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

int OpenFlagsToPosix(UINT f)
{
    // Keeps the descriptor from being inherited by programs started through exec.
    int flags = O_CLOEXEC;
    // The low two bits choose the access mode, and a value matching neither write mode falls back
    // to read-only.
    switch (f & 3) {
    case CFile::modeWrite:
        flags |= O_WRONLY;
        break;
    case CFile::modeReadWrite:
        flags |= O_RDWR;
        break;
    default:
        flags |= O_RDONLY;
        break;
    }
    if (f & CFile::modeCreate) {
        flags |= O_CREAT;
        // modeNoTruncate counts only together with modeCreate; without modeCreate an existing file
        // is not cut anyway.
        if (!(f & CFile::modeNoTruncate))
            flags |= O_TRUNC;
    }
    return flags;
}

} // namespace

CFile::CFile(const char* lpszFileName, UINT nOpenFlags)
{
    CFileException e;
    // The details in e die with this frame, so they are copied into a heap object whose pointer
    // the catcher receives.
    if (!Open(lpszFileName, nOpenFlags, &e))
        throw new CFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::CFile(int hFile, std::string path) noexcept : m_hFile(hFile), m_strFileName(std::move(path)) {}

void CFile::Attach(int hFile, std::string path) noexcept
{
    // Abort closes the old descriptor, so hFile must not be the one this object already holds.
    Abort();
    m_hFile = hFile;
    m_strFileName = std::move(path);
}

CFile::~CFile()
{
    // Abort rather than Close, because Close can throw.
    Abort();
}

bool CFile::Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // The previous file is closed even when the new open fails, so a failed Open leaves the object
    // closed.
    Abort();
    if (!lpszFileName || !*lpszFileName) {
        if (pError) {
            pError->m_cause = CFileException::badPath;
            pError->m_lOsError = ENOENT;
            pError->m_strFileName.clear();
        }
        errno = ENOENT;
        return false;
    }
    int fd;
    // An open interrupted by a signal is repeated; the mode 0666 is still reduced by the process
    // umask.
    do
        fd = ::open(lpszFileName, OpenFlagsToPosix(nOpenFlags), 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Saved at once because the assignments below may change errno, which callers without
        // pError still read.
        const int e = errno;
        if (pError) {
            pError->m_cause = CFileException::OsErrorToCause(e);
            pError->m_lOsError = e;
            pError->m_strFileName = lpszFileName;
        }
        errno = e;
        return false;
    }
    m_hFile = fd;
    m_strFileName = lpszFileName;
    return true;
}

void CFile::ThrowErrno(int cause) const
{
    // Read before the exception is allocated, which could overwrite it. A negative cause means
    // that the cause is derived from errno.
    const int e = errno;
    throw new CFileException(cause >= 0 ? cause : CFileException::OsErrorToCause(e), e, m_strFileName);
}

void CFile::NeedOpen() const
{
    if (!IsOpen()) {
        errno = EBADF;
        ThrowErrno(CFileException::invalidFile);
    }
}

// Loops over short reads, so a result below nCount means that the end of the file was reached. An
// error after some bytes have arrived throws, and their count is lost.
std::size_t CFile::Read(void* lpBuf, std::size_t nCount)
{
    NeedOpen();
    if (nCount && !lpBuf)
        ThrowInvalidArg("null read buffer");
    auto* p = static_cast<char*>(lpBuf);
    std::size_t done = 0;
    while (done < nCount) {
        const ssize_t r = ::read(m_hFile, p + done, nCount - done);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno();
        }
        if (r == 0)
            break;
        done += std::size_t(r);
    }
    return done;
}

// Returns once all nCount bytes have been accepted. When it throws, a leading part of the data may
// already have been written.
void CFile::Write(const void* lpBuf, std::size_t nCount)
{
    NeedOpen();
    if (nCount && !lpBuf)
        ThrowInvalidArg("null write buffer");
    const auto* p = static_cast<const char*>(lpBuf);
    std::size_t done = 0;
    while (done < nCount) {
        const ssize_t w = ::write(m_hFile, p + done, nCount - done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno();
        }
        // Without this case a write that makes no progress would loop forever.
        if (w == 0) {
            errno = ENOSPC;
            ThrowErrno(CFileException::diskFull);
        }
        done += std::size_t(w);
    }
}

std::uint64_t CFile::Seek(std::int64_t lOff, UINT nFrom)
{
    NeedOpen();
    // The value -1 marks an unknown origin.
    int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : -1;
    if (whence < 0) {
        errno = EINVAL;
        ThrowErrno(CFileException::badSeek);
    }
    const off_t r = ::lseek(m_hFile, off_t(lOff), whence);
    if (r < 0)
        ThrowErrno(CFileException::badSeek);
    return std::uint64_t(r);
}

std::uint64_t CFile::GetPosition() const
{
    NeedOpen();
    // Moving by 0 from the current place yields the offset without changing it.
    const off_t r = ::lseek(m_hFile, 0, SEEK_CUR);
    if (r < 0)
        ThrowErrno(CFileException::badSeek);
    return std::uint64_t(r);
}

std::uint64_t CFile::GetLength() const
{
    NeedOpen();
    struct stat st;
    if (::fstat(m_hFile, &st) != 0)
        ThrowErrno();
    return std::uint64_t(st.st_size);
}

void CFile::SetLength(std::uint64_t dwNewLen)
{
    NeedOpen();
    // A length of 2^63 or more would turn negative when converted to a signed off_t.
    if (dwNewLen > std::uint64_t(INT64_MAX)) {
        errno = EFBIG;
        ThrowErrno(CFileException::diskFull);
    }
    int r;
    do
        r = ::ftruncate(m_hFile, off_t(dwNewLen));
    while (r != 0 && errno == EINTR);
    if (r != 0)
        ThrowErrno();
}

void CFile::Flush()
{
    if (!IsOpen())
        return;
    // fsync gives EINVAL or EROFS for descriptors that do not support syncing, such as pipes; that
    // is not treated as a failure.
    if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        ThrowErrno(CFileException::hardIO);
}

void CFile::Close()
{
    if (!IsOpen())
        return;
    const int fd = m_hFile;
    // Cleared before closing, so that a throw below leaves the object closed and the destructor
    // does not close a number that may by then belong to another file.
    m_hFile = hFileNull;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowErrno(CFileException::hardIO);
}

void CFile::Abort() noexcept
{
    if (IsOpen()) {
        // Keeps the errno of an earlier failure from being replaced by that of the cleanup.
        const int e = errno;
        ::close(m_hFile);
        errno = e;
        m_hFile = hFileNull;
    }
}

std::string CFile::GetFileName() const
{
    // For "/a/b.txt" the last slash is at 2 and the result is "b.txt"; a path ending in a slash
    // gives an empty name.
    const auto slash = m_strFileName.rfind('/');
    return slash == std::string::npos ? m_strFileName : m_strFileName.substr(slash + 1);
}

void CFile::Rename(const char* lpszOldName, const char* lpszNewName)
{
    if (!lpszOldName || !lpszNewName)
        ThrowInvalidArg("null file name");
    if (::rename(lpszOldName, lpszNewName) != 0) {
        const int e = errno;
        throw new CFileException(CFileException::OsErrorToCause(e), e, lpszOldName);
    }
}

void CFile::Remove(const char* lpszFileName)
{
    if (!lpszFileName)
        ThrowInvalidArg("null file name");
    if (::unlink(lpszFileName) != 0) {
        const int e = errno;
        throw new CFileException(CFileException::OsErrorToCause(e), e, lpszFileName);
    }
}

std::string GetTempDirectory()
{
    const char* t = std::getenv("TMPDIR");
    std::string dir = (t && *t) ? t : "/tmp";
    // "/tmp//" becomes "/tmp", while the root "/" stays as it is.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

namespace {

// Replaces each byte outside letters, digits, '_' and '-', so that a part cannot introduce a
// directory or a further dot: "a/b.c" becomes "a_b_c".
std::string SafeNamePart(std::string_view s)
{
    std::string r(s);
    for (char& c : r) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok)
            c = '_';
    }
    return r;
}

} // namespace

// Creates the file as well as the name. With pOpened the open descriptor passes to it; without,
// the empty file is closed and stays on disk. A negative nPrefixKeep keeps the whole prefix, a
// null dir selects the temporary directory, and an empty result means failure with the reason in
// errno.
std::string CreateTempFile(std::string_view prefix, std::string_view ext, int nPrefixKeep, const std::string* dir,
                           CFile* pOpened)
{
    if (nPrefixKeep >= 0 && prefix.size() > std::size_t(nPrefixKeep))
        prefix = prefix.substr(0, std::size_t(nPrefixKeep));
    std::string base = dir ? *dir : GetTempDirectory();
    if (base.empty())
        base.push_back('.');
    if (base.back() != '/')
        base += '/';
    base += SafeNamePart(prefix);
    std::string suffix;
    if (!ext.empty()) {
        suffix = ".";
        suffix += SafeNamePart(ext);
    }

    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint32_t r;
        // When no random bytes are available, the attempt number still varies the name between
        // tries within one millisecond.
        if (!GetRandomBytes(&r, sizeof r))
            r = std::uint32_t(GetTickCount32() * 2654435761u + std::uint32_t(::getpid()) + std::uint32_t(attempt));
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(r));
        std::string path = base;
        path += hex;
        path += suffix;
        int fd;
        do
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            if (pOpened)
                pOpened->Attach(fd, path);
            else
                ::close(fd);
            return path;
        }
        // Only a name collision is worth another try; a missing directory, for instance, would
        // fail the same way again.
        if (errno != EEXIST)
            return {};
    }
    errno = EEXIST;
    return {};
}

bool RemoveFile(const char* path) noexcept
{
    return path && ::unlink(path) == 0;
}

bool RenameFile(const char* oldPath, const char* newPath) noexcept
{
    return oldPath && newPath && ::rename(oldPath, newPath) == 0;
}

} // namespace YM
