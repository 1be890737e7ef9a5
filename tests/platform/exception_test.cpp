/*
 * Checks exceptions that are thrown as heap pointers and have to be deleted by the handler that
 * catches them. The ownership tests share g_live, which counts living Counted objects and is reset
 * at the start of each, so a missed delete shows as a count that does not return to 0. The throw
 * helpers are then checked for type, cause and message text.
 */
#include <ymbase/platform/exception.h>

#include <gtest/gtest.h>

#include <cerrno>

using namespace YM;

namespace {

int g_live = 0;

class Counted : public CException {
public:
    explicit Counted(bool autoDelete = true) : CException(autoDelete) { ++g_live; }
    ~Counted() override { --g_live; }
};

} // namespace

TEST(Exception, AdoptDeletesOnEveryPath)
{
    g_live = 0;
    try {
        throw new Counted();
    } catch (CException* e) {
        // `owned` lasts until the handler ends, so the object still counts as alive inside it and
        // is gone right after.
        auto owned = AdoptException(e);
        EXPECT_EQ(g_live, 1);
    }
    EXPECT_EQ(g_live, 0);

    // Leaving the handler by another exception still deletes.
    try {
        try {
            throw new Counted();
        } catch (CException* e) {
            // Unwinding destroys the guard while 42 leaves the handler; a Delete call placed after
            // the throw would not be reached.
            ExceptionGuard guard(e);
            throw 42;
        }
    } catch (int) {
    }
    EXPECT_EQ(g_live, 0);

    // release() hands ownership back (rethrow of the same pointer).
    try {
        try {
            throw new Counted();
        } catch (CException* e) {
            ExceptionGuard guard(e);
            // release() is evaluated before the guard is unwound, so the guard has nothing left to
            // delete. The outer handler receives a live object and must delete it itself.
            throw guard.release();
        }
    } catch (CException* e) {
        EXPECT_EQ(g_live, 1);
        e->Delete();
    }
    EXPECT_EQ(g_live, 0);
}

TEST(Exception, DeleteKeepsNonAutoDeleteObjects)
{
    g_live = 0;
    {
        // With the flag false, Delete must leave the object alone: using delete on a stack object
        // is undefined. The count falls only when the block ends.
        Counted onStack(false);
        onStack.Delete();
        EXPECT_EQ(g_live, 1);
    }
    EXPECT_EQ(g_live, 0);
}

TEST(Exception, ThrowHelpersThrowHeapPointersOfTheirKind)
{
    try {
        ThrowInvalidArg("index 7");
    } catch (CException* e) {
        auto owned = AdoptException(e);
        EXPECT_TRUE(e->IsKindOf(YM_RUNTIME_CLASS(CInvalidArgException)));
        EXPECT_NE(e->GetErrorMessage().find("index 7"), std::string::npos);
    }
    try {
        ThrowFile(CFileException::fileNotFound, ENOENT, "/no/such");
    } catch (CFileException* e) {
        auto owned = AdoptException(e);
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->m_lOsError, ENOENT);
        EXPECT_EQ(e->m_strFileName, "/no/such");
        EXPECT_NE(e->GetErrorMessage().find("/no/such"), std::string::npos);
    }
    try {
        ThrowArchive(CArchiveException::endOfFile);
    } catch (CArchiveException* e) {
        auto owned = AdoptException(e);
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
    }
    try {
        ThrowXml(static_cast<HRESULT>(0xC00CE558u), "bad document");
    } catch (CXmlException* e) {
        auto owned = AdoptException(e);
        EXPECT_EQ(e->m_hr, static_cast<HRESULT>(0xC00CE558u));
        EXPECT_NE(e->GetErrorMessage().find("0xC00CE558"), std::string::npos);
    }
    try {
        ThrowMemory();
    } catch (CException* e) {
        auto owned = AdoptException(e);
        EXPECT_TRUE(e->IsKindOf(YM_RUNTIME_CLASS(CMemoryException)));
    }
}

TEST(Exception, ErrnoToCause)
{
    // Error 0 maps to `none`, and EXDEV shows the general cause for an error that gets no more
    // specific one.
    const struct {
        int err;
        int cause;
    } cases[] = {
        {0, CFileException::none},
        {ENOENT, CFileException::fileNotFound},
        {EACCES, CFileException::accessDenied},
        {ENOSPC, CFileException::diskFull},
        {EMFILE, CFileException::tooManyOpenFiles},
        {EBADF, CFileException::invalidFile},
        {EXDEV, CFileException::genericException},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFileException::OsErrorToCause(c.err), c.cause) << c.err;
}
