/*
 * Defines the exception classes, which are thrown as pointers to heap objects, and the functions
 * that throw them. A handler that ends the handling calls Delete rather than deleting the object
 * itself, as CArchive's destructor does. Each class builds its message on demand from the cause,
 * file name or code it was given, and system error numbers can be mapped to file causes
 * separately.
 */
#include <ymbase/platform/exception.h>
#include <ymbase/platform/system.h>

#include <cerrno>
#include <cstdio>

namespace YM {

YM_IMPLEMENT_DYNAMIC(CException, CObject)
YM_IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
YM_IMPLEMENT_DYNAMIC(CMemoryException, CException)
YM_IMPLEMENT_DYNAMIC(CFileException, CException)
YM_IMPLEMENT_DYNAMIC(CArchiveException, CException)
YM_IMPLEMENT_DYNAMIC(CXmlException, CException)

CException::CException(bool bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

CException::~CException() = default;

void CException::Delete()
{
    // With auto-delete off, the object belongs to someone else and this call does nothing.
    // Otherwise the exception is gone afterwards and must not be used.
    if (m_bAutoDelete)
        delete this;
}

std::string CException::GetErrorMessage() const
{
    return "unknown error";
}

CInvalidArgException::CInvalidArgException(std::string what) : m_strWhat(std::move(what)) {}

std::string CInvalidArgException::GetErrorMessage() const
{
    // The detail is appended only when there is one, so an empty text leaves no dangling colon.
    return m_strWhat.empty() ? std::string("invalid argument") : "invalid argument: " + m_strWhat;
}

CMemoryException::CMemoryException() = default;

std::string CMemoryException::GetErrorMessage() const
{
    return "out of memory";
}

CFileException::CFileException(int cause, int osError, std::string fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName))
{
}

int CFileException::OsErrorToCause(int e)
{
    // Several errno values share a cause: ENOSPC, EDQUOT and EFBIG all become diskFull. The
    // mapping loses detail, so the original number is kept separately in m_lOsError. Unlisted
    // values become genericException.
    switch (e) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
        return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    case ESPIPE:
    case EOVERFLOW:
        return badSeek;
    case EIO:
        return hardIO;
    default:
        return genericException;
    }
}

std::string CFileException::GetErrorMessage() const
{
    // Indexed directly by cause, so the order must follow the enumeration and a new cause needs
    // its text at the same position.
    static const char* const kCause[] = {
        "no error", "file error", "file not found", "bad path", "too many open files",
        "access denied", "invalid file", "cannot remove the current directory", "directory full",
        "bad seek", "hardware I/O error", "sharing violation", "lock violation", "disk full",
        "end of file",
    };
    // Causes outside the table fall back to a general text, which keeps the index in range.
    std::string s = (m_cause >= 0 && m_cause <= endOfFile) ? kCause[m_cause] : "file error";
    if (!m_strFileName.empty())
        s += ": " + m_strFileName;
    // The system text is added only for a nonzero error number. A missing a.dat reads "file not
    // found: a.dat" followed by that text in parentheses.
    if (m_lOsError != 0)
        s += " (" + GetErrorText(m_lOsError) + ")";
    return s;
}

CArchiveException::CArchiveException(int cause, std::string fileName)
    : m_cause(cause), m_strFileName(std::move(fileName))
{
}

std::string CArchiveException::GetErrorMessage() const
{
    static const char* const kCause[] = {
        "no error", "archive error", "storing into a loading archive", "unexpected end of archive",
        "loading from a storing archive", "bad index in archive", "bad class in archive",
        "archive data not as expected",
    };
    // The upper limit is the last cause with a text; raise it together with the table when adding
    // one.
    std::string s = (m_cause >= 0 && m_cause <= badSchema) ? kCause[m_cause] : "archive error";
    if (!m_strFileName.empty())
        s += ": " + m_strFileName;
    return s;
}

CXmlException::CXmlException(HRESULT hr, std::string what) : m_hr(hr), m_strWhat(std::move(what)) {}

std::string CXmlException::GetErrorMessage() const
{
    char code[32];
    // The cast shows a negative HRESULT as its unsigned bit pattern, for example 0x80004005. Eight
    // digits, the 0x and the terminator need 11 bytes, well within the buffer.
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(m_hr));
    std::string s = "XML document error ";
    s += code;
    if (!m_strWhat.empty())
        s += ": " + m_strWhat;
    return s;
}

void ThrowInvalidArg(const char* what)
{
    // A std::string cannot be built from a null pointer, so null becomes empty text and the
    // message is just "invalid argument".
    throw new CInvalidArgException(what ? what : "");
}

void ThrowMemory()
{
    throw new CMemoryException();
}

void ThrowFile(int cause, int osError, const std::string& fileName)
{
    throw new CFileException(cause, osError, fileName);
}

// CArchive passes the path of its file here, or leaves the name out when no file is attached.
void ThrowArchive(int cause, const std::string& fileName)
{
    throw new CArchiveException(cause, fileName);
}

void ThrowXml(HRESULT hr, const std::string& what)
{
    throw new CXmlException(hr, what);
}

} // namespace YM
