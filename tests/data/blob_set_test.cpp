#include "scratch_tmpdir.h"
#include "support/throws.h"

#include <ymbase/data/blob_set.h>
#include <ymbase/platform/exception.h>
#include <ymbase/platform/file.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace YM;
namespace fs = std::filesystem;

using ymtest::ThrowsPtr;

namespace {

std::vector<unsigned char> Of(const HVBlob& b)
{
    return b.data ? std::vector<unsigned char>(b.data, b.data + b.size) : std::vector<unsigned char>{};
}

std::vector<unsigned char> FileBytes(const std::string& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// n bytes counting up from seed.
std::vector<unsigned char> Pattern(size_t n, unsigned seed = 1)
{
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned char>(seed + i * 31);
    return v;
}

// n pattern bytes in a plain blob that frees them as it goes, also when a
// test stops early on an ASSERT or a skip.
struct PatternBlob : HVBlob {
    explicit PatternBlob(uint32_t n) : HVBlob(Pattern(n).data(), n, false), bytes(data, data + size)
    {
        autoDelete = true;
    }
    std::vector<unsigned char> bytes;
};

// A BlobSet of elements of 3 and 5 bytes over one array.
class ThreeFive : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<unsigned char>(10 + i);
        set.Add(HVBlob(3u, bytes));
        set.Add(HVBlob(5u, bytes + 3));
    }
    unsigned char bytes[8];
    BlobSet set;
};

} // namespace

TEST_F(ThreeFive, PositionsMapAcrossElements)
{
    EXPECT_EQ(set.GetLength(), 8u);
    EXPECT_EQ(set.GetData(), bytes);
    EXPECT_EQ(set.GetPointer(3), bytes + 3);
    EXPECT_EQ(set.GetPosition(bytes + 3), 3u);
    EXPECT_EQ(set.GetPointer(7), bytes + 7);
    EXPECT_EQ(set.GetPointer(8), nullptr);
    unsigned char outside = 0;
    EXPECT_EQ(set.GetPosition(&outside), 0xFFFFFFFFu);
    EXPECT_EQ(set.IncrementPointer(bytes + 1, 4), bytes + 5);
    EXPECT_EQ(set.IncrementPointer(&outside, 1), nullptr);
    EXPECT_EQ(set.FindBlob(bytes + 4, 0), 1);
    EXPECT_EQ(set.FindBlob(bytes + 1, 1), -1);
    EXPECT_TRUE(set.InRange(1));
    EXPECT_FALSE(set.InRange(2));
    EXPECT_TRUE(set.IsValid());
    EXPECT_EQ(BlobSet().GetData(), nullptr);
}

TEST_F(ThreeFive, CursorWalksAcrossBoundaries)
{
    BlobSetPtr c = set.GetHead();
    EXPECT_EQ(c.pointer, bytes);
    EXPECT_EQ(c.index, 0);
    ASSERT_TRUE(set.Increment(c, 3));
    EXPECT_EQ(c.pointer, bytes + 3);
    EXPECT_EQ(c.index, 1);
    EXPECT_TRUE(set.IsValid(c));

    BlobSetPtr far = set.GetHead();
    EXPECT_FALSE(set.Increment(far, 8));
    EXPECT_EQ(far.pointer, nullptr);
    EXPECT_EQ(far.index, -1);

    BlobSetPtr last(bytes + 4, 1);
    EXPECT_FALSE(set.Increment(last, 4)); // from the last element: the index stays
    EXPECT_EQ(last.pointer, nullptr);
    EXPECT_EQ(last.index, 1);

    BlobSetPtr n = set.GetHead();
    EXPECT_TRUE(set.GetNextBlob(n));
    EXPECT_EQ(n.pointer, bytes + 3);
    EXPECT_FALSE(set.GetNextBlob(n));
    EXPECT_EQ(n.pointer, nullptr);
    EXPECT_EQ(n.index, -1);

    // Index -1 stands before the first element: a walk can begin there.
    struct Case {
        int index;
        bool moved;
        unsigned char* pointer;
        int after;
    };
    const Case cases[] = {{-1, true, bytes, 0}, {0, true, bytes + 3, 1}, {1, false, nullptr, -1},
                          {2, false, nullptr, -1}, {-2, false, nullptr, -1}};
    for (const Case& k : cases) {
        BlobSetPtr c(nullptr, k.index);
        EXPECT_EQ(set.GetNextBlob(c), k.moved) << k.index;
        EXPECT_EQ(c.pointer, k.pointer) << k.index;
        EXPECT_EQ(c.index, k.after) << k.index;
    }
    BlobSetPtr start(nullptr, -1);
    EXPECT_FALSE(BlobSet().GetNextBlob(start));
    EXPECT_EQ(start.index, -1);
}

TEST_F(ThreeFive, BadCursorsAndEmptySetsThrow)
{
    BlobSetPtr bad(bytes, 5);
    EXPECT_TRUE(ThrowsPtr<CInvalidArgException>([&] { set.Increment(bad, 1); }));
    unsigned char outside = 0;
    BlobSetPtr stray(&outside, 0);
    EXPECT_TRUE(ThrowsPtr<CInvalidArgException>([&] { set.Increment(stray, 1); }));
    EXPECT_EQ(stray.pointer, &outside);
    EXPECT_FALSE(set.IsValid(stray));
    BlobSet empty;
    EXPECT_TRUE(ThrowsPtr<CInvalidArgException>([&] { empty.GetHead(); }));
}

TEST_F(ThreeFive, MergeAndGrow)
{
    HVBlob merged = set.GetMergedBlob();
    EXPECT_EQ(Of(merged), std::vector<unsigned char>(bytes, bytes + 8));
    HVBlob small(static_cast<uint32_t>(5));
    set.CopyTo(small); // only as much as the destination holds
    EXPECT_EQ(Of(small), std::vector<unsigned char>(bytes, bytes + 5));

    EXPECT_FALSE(set.SetLength(4));
    EXPECT_TRUE(set.SetLength(10));
    ASSERT_EQ(set.GetSize(), 3);
    EXPECT_EQ(Of(set[2]), std::vector<unsigned char>(2, 0));
    set[2].Delete();

    set.Reset();
    EXPECT_EQ(set.GetLength(), 0u);
    EXPECT_FALSE(set.IsValid());
    EXPECT_TRUE(BlobSet().IsValid());
    merged.Delete();
    small.Delete();
}

TEST(BlobSetStorage, ElementsAreHandles)
{
    BlobSet set;
    HVBlob owner(true);
    owner.SetSize(16);
    set.Add(owner); // a copy of the handle: shares the bytes, does not own them
    EXPECT_EQ(set[0].data, owner.data);
    EXPECT_FALSE(set[0].autoDelete);

    // An element that owns its bytes keeps them while the array grows.
    set.Add(HVBlob());
    set[1].SetSize(8);
    set[1].autoDelete = true;
    for (int i = 0; i < 40; ++i)
        set.Add(HVBlob());
    EXPECT_TRUE(set[1].autoDelete);
    set[1].data[7] = 1;
    EXPECT_EQ(set.GetLength(), 24u);
    EXPECT_EQ(std::string(set.GetRuntimeClass()->m_lpszClassName), "BlobSet");
}

// ---- BlobCached ----

TEST(BlobCached, StaysInMemoryUpToTheThreshold)
{
    const PatternBlob src(10000);
    const auto& bytes = src.bytes;
    BlobCached c;
    c.Copy(src);
    EXPECT_FALSE(c.caching);
    EXPECT_TRUE(c.inMemory);
    EXPECT_TRUE(c.cacheFile.empty());
    EXPECT_EQ(c.GetSize(), 10000u);
    EXPECT_EQ(Of(c), bytes);
    c.Delete();
}

TEST(BlobCached, MovesLargeBytesToItsFileAndReadsThemBackOnlyWhileNeeded)
{
    const PatternBlob src(10001);
    const auto& bytes = src.bytes;
    std::string file;
    {
        BlobCached c;
        c.Copy(src);
        ASSERT_TRUE(c.caching);
        EXPECT_FALSE(c.inMemory);
        EXPECT_EQ(c.data, nullptr);
        EXPECT_EQ(c.size, 0u);
        file = c.cacheFile;
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(fs::path(file).filename().string().rfind("qnB", 0), 0u);
        EXPECT_EQ(fs::path(file).parent_path(), ymtest::ScratchTmpDir::Dir());
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(FileBytes(file), bytes);
        EXPECT_EQ(c.GetSize(), 10001u);

        std::vector<unsigned char> out(10001);
        c.CopyDataTo(out.data());
        EXPECT_EQ(out, bytes);
        EXPECT_EQ(c.data, nullptr); // nothing stays in memory

        const std::string written = (ymtest::ScratchTmpDir::Dir() / "out.bin").string();
        ASSERT_TRUE(c.Write(written, true));
        EXPECT_EQ(FileBytes(written), bytes);
        EXPECT_EQ(c.data, nullptr);
        fs::remove(written);

        // A plain deep copy from the cached blob takes the bytes from the file.
        HVBlob plain;
        plain.Copy(c);
        EXPECT_EQ(Of(plain), bytes);
        plain.Delete();
    }
    EXPECT_FALSE(fs::exists(file)); // removed with its blob
}

// CopyDataTo and Write release afterwards only what they loaded themselves.
TEST(BlobCached, ReadingKeepsBytesTheCallDidNotLoad)
{
    const PatternBlob src(12000);
    const auto& bytes = src.bytes;
    BlobCached c;
    c.Copy(src);
    c.LoadCache();
    ASSERT_NE(c.data, nullptr);
    unsigned char* loaded = c.data;
    std::vector<unsigned char> out(12000);
    c.CopyDataTo(out.data());
    EXPECT_EQ(out, bytes);
    EXPECT_EQ(c.data, loaded);
    CFile f;
    const std::string p = (ymtest::ScratchTmpDir::Dir() / "w.bin").string();
    ASSERT_TRUE(f.Open(p.c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_TRUE(c.Write(f));
    f.Close();
    EXPECT_EQ(c.data, loaded);
    EXPECT_EQ(FileBytes(p), bytes);
    fs::remove(p);
}

// The rule applies to the whole size, so a blob held only in its file keeps
// the file (the only copy of its bytes).
TEST(BlobCached, UpdateCachingFlagKeepsTheOnlyCopy)
{
    const PatternBlob src(20000);
    const auto& bytes = src.bytes;
    BlobCached c;
    c.Copy(src);
    ASSERT_FALSE(c.inMemory);
    const std::string file = c.cacheFile;
    c.UpdateCachingFlag();
    EXPECT_TRUE(c.caching);
    EXPECT_EQ(c.cacheFile, file);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(c.GetSize(), 20000u);

    // Deleting the cache brings the bytes back first.
    c.DeleteCache();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(c.cacheFile.empty());
    EXPECT_TRUE(c.inMemory);
    EXPECT_EQ(Of(c), bytes);
    c.Cache(); // still caching: into a new file
    EXPECT_FALSE(c.cacheFile.empty());
    EXPECT_EQ(c.data, nullptr);
    EXPECT_EQ(c.GetSize(), 20000u);
}

// A read that fails half-way (here: a folder, whose length is known but
// whose bytes cannot be read) must not leave a buffer that the caching rule
// takes for the loaded bytes, or the rule would delete the only copy.
TEST(BlobCached, FailedReadKeepsTheCacheFile)
{
    const PatternBlob src(20000);
    const auto& bytes = src.bytes;
    BlobCached c;
    c.Copy(src);
    const std::string file = c.cacheFile;
    ASSERT_FALSE(c.inMemory);
    CFile folder;
    ASSERT_TRUE(folder.Open(ymtest::ScratchTmpDir::Dir().c_str(), CFile::modeRead));
    if (folder.GetLength() == 0)
        GTEST_SKIP() << "a folder of length 0 reads without failing";
    EXPECT_TRUE(ThrowsPtr<CFileException>([&] { c.Read(folder); }));
    c.UpdateCachingFlag();
    EXPECT_TRUE(c.caching);
    EXPECT_EQ(c.cacheFile, file);
    EXPECT_EQ(c.GetSize(), 20000u);
    std::vector<unsigned char> out(20000);
    c.CopyDataTo(out.data());
    EXPECT_EQ(out, bytes);
}

TEST(BlobCached, ShrinkingBelowTheThresholdBringsTheBytesBack)
{
    const auto big = Pattern(15000, 3), small = Pattern(100, 5);
    HVBlob b(big.data(), 15000, false), s(small.data(), 100, false);
    BlobCached c;
    c.Copy(b);
    const std::string file = c.cacheFile;
    ASSERT_FALSE(file.empty());
    c.Copy(s);
    EXPECT_FALSE(c.caching);
    EXPECT_TRUE(c.inMemory);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Of(c), small);
    c.Delete();
    b.Delete();
    s.Delete();
}

// New bytes copied into a cached blob are the current ones, and its file is
// cut to them rather than keeping the old, longer tail.
TEST(BlobCached, RewrittenCacheFileHoldsExactlyTheNewBytes)
{
    const auto first = Pattern(30000, 1), second = Pattern(12000, 2);
    HVBlob a(first.data(), 30000, false), b(second.data(), 12000, false);
    BlobCached c;
    c.Copy(a);
    const std::string file = c.cacheFile;
    c.Copy(b);
    EXPECT_EQ(c.cacheFile, file);
    EXPECT_EQ(FileBytes(file), second);
    EXPECT_EQ(c.GetSize(), 12000u);
    std::vector<unsigned char> out(12000);
    c.CopyDataTo(out.data());
    EXPECT_EQ(out, second);
    a.Delete();
    b.Delete();
}

// When the cache file cannot be made, the bytes stay in memory.
TEST(BlobCached, FailedCacheKeepsTheBytes)
{
    const PatternBlob src(11000);
    const auto& bytes = src.bytes;
    const std::string saved = ::getenv("TMPDIR");
    ::setenv("TMPDIR", (ymtest::ScratchTmpDir::Dir() / "absent").c_str(), 1);
    BlobCached c;
    c.Copy(src);
    ::setenv("TMPDIR", saved.c_str(), 1);
    EXPECT_TRUE(c.caching);
    EXPECT_TRUE(c.inMemory);
    EXPECT_TRUE(c.cacheFile.empty());
    EXPECT_EQ(Of(c), bytes);
    EXPECT_EQ(c.GetSize(), 11000u);

    // Reading operations keep bytes that no call loaded, even while caching.
    std::vector<unsigned char> out(11000);
    c.CopyDataTo(out.data());
    EXPECT_EQ(out, bytes);
    const std::string p = (ymtest::ScratchTmpDir::Dir() / "copy.bin").string();
    ASSERT_TRUE(c.Write(p, true));
    EXPECT_EQ(FileBytes(p), bytes);
    fs::remove(p);
    EXPECT_EQ(Of(c), bytes);

    // A cache file that cannot be written: the bytes stay, the file is dropped.
    const fs::path full = ymtest::ScratchTmpDir::Dir() / "qnBfull";
    fs::create_symlink("/dev/full", full);
    c.cacheFile = full.string();
    c.Cache();
    EXPECT_TRUE(c.inMemory);
    EXPECT_EQ(Of(c), bytes);
    EXPECT_TRUE(c.cacheFile.empty());
    EXPECT_FALSE(fs::is_symlink(full));
    EXPECT_TRUE(fs::exists("/dev/full"));

    // Written successfully later, the bytes move to the file.
    c.Cache();
    EXPECT_FALSE(c.inMemory);
    EXPECT_EQ(FileBytes(c.cacheFile), bytes);
}

// Copies never share one cache file, so the first destroyed cannot take the
// other's bytes with it.
TEST(BlobCached, CopiesOwnTheirCacheFiles)
{
    const PatternBlob src(10500);
    const auto& bytes = src.bytes;
    auto* a = new BlobCached;
    a->Copy(src);
    BlobCached b(*a);
    BlobCached c;
    c = *a;
    EXPECT_NE(b.cacheFile, a->cacheFile);
    EXPECT_NE(c.cacheFile, a->cacheFile);
    EXPECT_FALSE(b.cacheFile.empty());
    delete a;
    std::vector<unsigned char> out(10500);
    b.CopyDataTo(out.data());
    EXPECT_EQ(out, bytes);
    EXPECT_EQ(c.GetSize(), 10500u);
}

TEST(BlobCached, ReadFromAFileCachesLargeContent)
{
    const auto bytes = Pattern(10001);
    const std::string p = (ymtest::ScratchTmpDir::Dir() / "in.bin").string();
    {
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    BlobCached c;
    ASSERT_TRUE(c.Read(p));
    EXPECT_TRUE(c.caching);
    EXPECT_FALSE(c.inMemory);
    EXPECT_EQ(c.GetSize(), 10001u);
    fs::remove(p);
}

// Everything above, run in one scratch TMPDIR: no "qnB" or "qnx" file is left
// behind once the blobs are gone (the environment checks the whole program too).
TEST(TempFiles, NoneLeftBehind)
{
    const PatternBlob src(25000);
    {
        BlobCached a;
        a.Copy(src);
        BlobCached b(a);
        b.LoadCache();
        BlobCached c;
        c = b;
        EXPECT_GE(ymtest::BlobTempFiles(ymtest::ScratchTmpDir::Dir()).size(), 3u);
        const std::string t = src.WriteToTempFile("dat");
        ASSERT_FALSE(t.empty());
        fs::remove(t);
    }
    EXPECT_TRUE(ymtest::BlobTempFiles(ymtest::ScratchTmpDir::Dir()).empty());
}
