/*
 * Checks file access on a real file system: reading, seeking, resizing, error reports and uniquely
 * named temporary files. The fixture gives each of its tests a new directory, and the tests enter
 * the files they create in `made`, because the directory can be removed only once it is empty.
 * Failures appear in two forms: a plain result such as false or an empty name, or a thrown heap
 * exception that the handler takes over.
 */
#include <ymbase/platform/file.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace YM;

namespace {

// A private temporary directory for each test, removed afterwards.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = GetTempDirectory() + "/ymfileXXXXXX";
        // mkdtemp writes the final name over the X characters, so it needs a writable buffer, and
        // `dir` can be set only after it succeeds.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        // The files go first because rmdir refuses a directory with entries. A name that no longer
        // exists, such as one renamed during the test, only makes unlink fail, and that result is
        // ignored.
        for (const auto& p : made)
            ::unlink(p.c_str());
        ::rmdir(dir.c_str());
    }
    std::string dir;
    std::set<std::string> made;
};

} // namespace

TEST_F(FileTest, WriteReadSeekLength)
{
    const std::string path = dir + "/data.bin";
    made.insert(path);
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        f.Write("hello world", 11);
        EXPECT_EQ(f.GetLength(), 11u);
        f.SetLength(5);
        EXPECT_EQ(f.GetLength(), 5u);
        f.Close();
        f.Close(); // closing twice is harmless
    }
    CFile f(path.c_str(), CFile::modeReadWrite);
    EXPECT_EQ(f.GetFilePath(), path);
    EXPECT_EQ(f.GetFileName(), "data.bin");
    char buf[16] = {};
    // Asking for 16 bytes returns the 5 that exist; at the end of the file the next read returns 0
    // and does not throw.
    EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
    EXPECT_EQ(std::string(buf, 5), "hello");
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
    // Two back from the end at 5 is position 3, where "lo" starts.
    EXPECT_EQ(f.Seek(-2, CFile::end), 3u);
    EXPECT_EQ(f.Read(buf, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), "lo");
    f.SeekToBegin();
    EXPECT_EQ(f.GetPosition(), 0u);
    EXPECT_EQ(f.SeekToEnd(), 5u);

    // The target lies before the first byte. ADD_FAILURE is reached only if Seek returns normally.
    try {
        f.Seek(-10, CFile::begin);
        ADD_FAILURE() << "no throw";
    } catch (CFileException* e) {
        auto owned = AdoptException(e);
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
    }

    // modeCreate truncates unless modeNoTruncate is given.
    {
        CFile keep(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        EXPECT_EQ(keep.GetLength(), 5u);
    }
    {
        CFile trunc(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(trunc.GetLength(), 0u);
    }
}

TEST_F(FileTest, OpenFailuresReportCauseErrnoAndName)
{
    const std::string missing = dir + "/missing.bin";
    CFile f;
    CFileException err;
    // With an error object Open reports failure by returning false and filling it; the constructor
    // further down has no return value and throws.
    EXPECT_FALSE(f.Open(missing.c_str(), CFile::modeRead, &err));
    EXPECT_EQ(err.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(err.m_lOsError, ENOENT);
    EXPECT_EQ(err.m_strFileName, missing);
    try {
        CFile g(missing.c_str(), CFile::modeRead);
        ADD_FAILURE() << "no throw";
    } catch (CFileException* e) {
        auto owned = AdoptException(e);
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    }
    try {
        char c;
        // `f` is still closed because its Open failed above.
        f.Read(&c, 1); // closed file
        ADD_FAILURE() << "no throw";
    } catch (CFileException* e) {
        auto owned = AdoptException(e);
        EXPECT_EQ(e->m_cause, CFileException::invalidFile);
    }
    EXPECT_FALSE(RemoveFile(missing.c_str()));
    try {
        CFile::Remove(missing.c_str());
        ADD_FAILURE() << "no throw";
    } catch (CFileException* e) {
        auto owned = AdoptException(e);
        EXPECT_EQ(e->m_lOsError, ENOENT);
    }
}

TEST_F(FileTest, TempFilesAreNewPrivateAndUnique)
{
    std::set<std::string> names;
    for (int i = 0; i < 50; ++i) {
        // The 3 limits how much of the prefix is used, so "qnxl" appears in the name as "qnx".
        const std::string p = CreateTempFile("qnxl", "tmp", 3, &dir);
        ASSERT_FALSE(p.empty());
        made.insert(p);
        names.insert(p);
        struct stat st;
        ASSERT_EQ(::stat(p.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, 0);
        const std::string name = p.substr(dir.size() + 1);
        EXPECT_EQ(name.substr(0, 3), "qnx");
        EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
        // Three prefix characters and the four of ".tmp" are left out, so size - 7 characters
        // remain. The cast matters because isxdigit is undefined for negative char values.
        for (char c : name.substr(3, name.size() - 7))
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c))) << name;
    }
    EXPECT_EQ(names.size(), 50u);

    // A prefix cannot leave the directory.
    const std::string sneaky = CreateTempFile("../x/", "t/mp", -1, &dir);
    ASSERT_FALSE(sneaky.empty());
    made.insert(sneaky);
    // The last slash must be the one directly after `dir`, so neither prefix nor extension has
    // added another path level.
    EXPECT_EQ(sneaky.rfind('/'), dir.size());
    EXPECT_EQ(sneaky.find(".."), std::string::npos);

    // The file can be handed back open.
    CFile opened;
    const std::string p = CreateTempFile("qnBlob", "", 3, &dir, &opened);
    made.insert(p);
    ASSERT_TRUE(opened.IsOpen());
    opened.Write("abc", 3);
    EXPECT_EQ(opened.GetLength(), 3u);
    // The search starts at the end of `dir`, since the directory's own path may contain a dot.
    EXPECT_EQ(p.find('.', dir.size()), std::string::npos); // no extension
    EXPECT_TRUE(RenameFile(p.c_str(), (p + "x").c_str()));
    made.insert(p + "x");

    // Without a writable directory: an empty result.
    const std::string none = dir + "/no/such/dir";
    EXPECT_TRUE(CreateTempFile("qnx", "tmp", 3, &none).empty());
}

TEST(TempDirectory, FromEnvironmentElseTmp)
{
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards `old`
    // only tells whether the variable was set.
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", "/var/tmp/", 1);
    EXPECT_EQ(GetTempDirectory(), "/var/tmp");
    ::setenv("TMPDIR", "", 1);
    EXPECT_EQ(GetTempDirectory(), "/tmp");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(GetTempDirectory(), "/tmp");
    // If the variable was unset at first, the unsetenv above has already restored that state for
    // later tests.
    if (old)
        ::setenv("TMPDIR", saved.c_str(), 1);
}
