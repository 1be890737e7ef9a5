#pragma once
// The platform exception family. Every exception is thrown as a pointer to a
// heap object (`throw new CFileException(...)`); the catcher owns it and
// disposes of it with Delete(), most simply through AdoptException.
#include <ymbase/platform/export.h>
#include <ymbase/platform/object.h>
#include <ymbase/platform/types.h>

#include <memory>
#include <string>

namespace YM {

// Base of the family.
class YM_API CException : public CObject {
    YM_DECLARE_DYNAMIC(CException)
public:
    // bAutoDelete: Delete() frees the object (true for heap objects, the rule).
    explicit CException(bool bAutoDelete = true);
    ~CException() override;

    // Frees the exception when it is auto-delete, else does nothing.
    void Delete();
    // The human-readable text of the failure (never throws).
    virtual std::string GetErrorMessage() const;

    bool m_bAutoDelete;
};

// Misuse of a container or a function: bad index, null position, bad argument.
class YM_API CInvalidArgException : public CException {
    YM_DECLARE_DYNAMIC(CInvalidArgException)
public:
    explicit CInvalidArgException(std::string what = {});
    std::string GetErrorMessage() const override;

    std::string m_strWhat; // optional detail; empty gives a generic text
};

// An allocation failed.
class YM_API CMemoryException : public CException {
    YM_DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException();
    std::string GetErrorMessage() const override;
};

// A file operation failed: the cause, the system's errno and the file name.
class YM_API CFileException : public CException {
    YM_DECLARE_DYNAMIC(CFileException)
public:
    enum Cause {
        none = 0,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };
    explicit CFileException(int cause = none, int osError = 0, std::string fileName = {});
    // The cause that best describes an errno value (ENOENT: fileNotFound, ...).
    static int OsErrorToCause(int osError);
    std::string GetErrorMessage() const override;

    int m_cause;
    int m_lOsError; // errno of the failed call, 0 when none
    std::string m_strFileName;
};

// A binary archive could not be stored or loaded.
class YM_API CArchiveException : public CException {
    YM_DECLARE_DYNAMIC(CArchiveException)
public:
    enum Cause {
        none = 0,
        genericException,
        readOnly,   // storing into a loading archive
        endOfFile,  // read past the end: truncated data
        writeOnly,  // loading from a storing archive
        badIndex,
        badClass,
        badSchema,  // the data cannot be what the reader expects
    };
    explicit CArchiveException(int cause = none, std::string fileName = {});
    std::string GetErrorMessage() const override;

    int m_cause;
    std::string m_strFileName;
};

// An XML document operation failed; m_hr is its 32-bit failure code.
class YM_API CXmlException : public CException {
    YM_DECLARE_DYNAMIC(CXmlException)
public:
    explicit CXmlException(HRESULT hr, std::string what = {});
    std::string GetErrorMessage() const override;

    HRESULT m_hr;
    std::string m_strWhat;
};

// Deleter that disposes of an exception with Delete().
struct ExceptionDeleter {
    void operator()(CException* e) const noexcept
    {
        if (e)
            e->Delete();
    }
};

// Owner of a caught exception pointer.
template <class E = CException>
using ExceptionPtr = std::unique_ptr<E, ExceptionDeleter>;

// Takes ownership of a caught pointer so that it is deleted on every path:
// `catch (CException* e) { auto owned = AdoptException(e); ... }`.
template <class E>
ExceptionPtr<E> AdoptException(E* e) noexcept
{
    return ExceptionPtr<E>(e);
}

// Scope guard form of AdoptException.
class ExceptionGuard {
public:
    explicit ExceptionGuard(CException* e) noexcept : m_p(e) {}
    ExceptionGuard(const ExceptionGuard&) = delete;
    ExceptionGuard& operator=(const ExceptionGuard&) = delete;
    ~ExceptionGuard()
    {
        if (m_p)
            m_p->Delete();
    }
    CException* get() const noexcept { return m_p; }
    CException* operator->() const noexcept { return m_p; }
    // Gives up ownership (for rethrowing the pointer).
    CException* release() noexcept
    {
        CException* p = m_p;
        m_p = nullptr;
        return p;
    }

private:
    CException* m_p;
};

// Throw helpers: each throws a new heap exception of its kind.
[[noreturn]] YM_API void ThrowInvalidArg(const char* what = nullptr);
[[noreturn]] YM_API void ThrowMemory();
[[noreturn]] YM_API void ThrowFile(int cause, int osError = 0, const std::string& fileName = {});
[[noreturn]] YM_API void ThrowArchive(int cause, const std::string& fileName = {});
[[noreturn]] YM_API void ThrowXml(HRESULT hr, const std::string& what = {});

} // namespace YM
