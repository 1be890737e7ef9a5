#include "scratch_tmpdir.h"
#include "support/throws.h"

#include <ymbase/data/blob.h>
#include <ymbase/platform/archive.h>
#include <ymbase/platform/com.h>
#include <ymbase/platform/exception.h>
#include <ymbase/platform/file.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace YM;
namespace fs = std::filesystem;

using ymtest::ThrowsPtr;

namespace {

// A blob with its own copy of the bytes; the test releases it.
HVBlob Bytes(std::vector<unsigned char> v)
{
    return HVBlob(v.data(), static_cast<uint32_t>(v.size()), false);
}

std::vector<unsigned char> Of(const HVBlob& b)
{
    return b.data ? std::vector<unsigned char>(b.data, b.data + b.size) : std::vector<unsigned char>{};
}

std::vector<unsigned char> FileBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path Scratch(const char* name) { return ymtest::ScratchTmpDir::Dir() / name; }

} // namespace

TEST(BlobConstruction, OwnershipAndSharing)
{
    HVBlob none;
    EXPECT_EQ(none.size, 0u);
    EXPECT_EQ(none.data, nullptr);
    EXPECT_FALSE(none.IsValid());

    HVBlob zeros(static_cast<uint32_t>(4));
    ASSERT_TRUE(zeros.IsValid());
    EXPECT_EQ(Of(zeros), std::vector<unsigned char>(4, 0));
    EXPECT_FALSE(zeros.autoDelete);
    EXPECT_EQ(HVBlob(static_cast<uint32_t>(0)).data, nullptr);

    HVBlob shared = zeros;
    EXPECT_EQ(shared.data, zeros.data);
    EXPECT_FALSE(shared.autoDelete);
    HVBlob deep(zeros, true);
    EXPECT_NE(deep.data, zeros.data);
    EXPECT_TRUE(deep.IsSameData(zeros));
    HVBlob assigned;
    assigned = zeros;
    EXPECT_EQ(assigned.data, zeros.data);
    shared.Delete(); // releases the bytes zeros and assigned point at
    EXPECT_EQ(shared.data, nullptr);
    deep.Delete();

    unsigned char raw[3] = {1, 2, 3};
    HVBlob attached(3u, raw);
    EXPECT_EQ(attached.data, raw);
    HVBlob copied(raw, 3, true);
    EXPECT_NE(copied.data, raw);
    EXPECT_EQ(Of(copied), (std::vector<unsigned char>{1, 2, 3}));
    copied.Delete();

    // Only the bool constructor sets auto-delete; such a blob frees its own buffer.
    HVBlob owner(true);
    EXPECT_TRUE(owner.autoDelete);
    owner.SetSize(64);
}

TEST(BlobConstruction, TextAndHexForms)
{
    HVBlob text(std::string("ab"));
    EXPECT_EQ(Of(text), (std::vector<unsigned char>{0x61, 0x62, 0x00}));
    EXPECT_EQ(text.ToString(), "ab");
    text.Delete();

    HVBlob hex("00af");
    EXPECT_EQ(Of(hex), (std::vector<unsigned char>{0x00, 0xAF}));
    EXPECT_EQ(hex.ToCString(), "00AF");
    hex.Delete();

    HVBlob bad("0G");
    EXPECT_EQ(bad.size, 0u);
    EXPECT_EQ(bad.data, nullptr);
}

TEST(BlobBuffer, SetSizeKeepsABufferThatIsLargeEnough)
{
    HVBlob b;
    b.SetSize(8);
    unsigned char* p = b.data;
    b.SetSize(4);
    EXPECT_EQ(b.data, p);
    EXPECT_EQ(b.GetSize(), 4u);
    b.SetSize(6); // larger than the size, though the buffer would hold it
    EXPECT_EQ(b.size, 6u);
    b.DeleteData();
    EXPECT_EQ(b.data, nullptr);
    EXPECT_EQ(b.size, 6u);
    b.Allocate();
    EXPECT_NE(b.data, nullptr);
    unsigned char* taken = b.Reset();
    EXPECT_EQ(b.data, nullptr);
    EXPECT_EQ(b.size, 0u);
    delete[] taken;
}

TEST(BlobCopy, DeepCopiesAndEmptySources)
{
    HVBlob src = Bytes({1, 2, 3});
    HVBlob dst;
    dst.Copy(src);
    EXPECT_NE(dst.data, src.data);
    EXPECT_TRUE(dst.IsSameData(src));
    unsigned char* kept = dst.data;
    dst.Copy(HVBlob());
    EXPECT_EQ(dst.size, 0u);
    EXPECT_EQ(dst.data, kept);

    HVBlob made;
    made.Copy2(HVBlob());
    EXPECT_NE(made.data, nullptr);
    EXPECT_EQ(made.size, 0u);
    made.DeleteData(); // Delete would only forget a buffer at size 0
    EXPECT_EQ(made.data, nullptr);

    HVBlob part(static_cast<uint32_t>(2));
    part.CopyData(src);
    EXPECT_EQ(Of(part), (std::vector<unsigned char>{1, 2}));
    const unsigned char more[] = {9, 8, 7, 6};
    part.CopyData(more, 4); // at most size bytes
    EXPECT_EQ(Of(part), (std::vector<unsigned char>{9, 8}));

    unsigned char out[3] = {};
    src.CopyDataTo(out);
    EXPECT_EQ(out[2], 3);
    src.CopyDataTo(nullptr);
    dst.DeleteData(); // the buffer kept at size 0
    part.Delete();
    src.Delete();
}

// A deep copy that must grow takes the bytes before it releases its buffer,
// so a source that shares that buffer still delivers them.
TEST(BlobCopy, GrowingFromAViewOfItsOwnBuffer)
{
    HVBlob a = Bytes({1, 2, 3, 4, 5});
    const HVBlob whole = a; // shares the five bytes
    a.SetSize(2);           // keeps the buffer
    a.Copy(whole);
    EXPECT_EQ(Of(a), (std::vector<unsigned char>{1, 2, 3, 4, 5}));
    EXPECT_NE(a.data, whole.data);
    HVBlob b = Bytes({7, 8, 9});
    const HVBlob view(2u, b.data + 1);
    b.SetSize(1);
    b.Copy2(view);
    EXPECT_EQ(Of(b), (std::vector<unsigned char>{8, 9}));
    a.Delete();
    b.Delete();
}

TEST(BlobLayouts, LengthPrefixedForm)
{
    HVBlob b = Bytes({1, 2, 3});
    unsigned char area[7] = {};
    b.CopyTo(area);
    const unsigned char expect[] = {3, 0, 0, 0, 1, 2, 3};
    EXPECT_EQ(std::memcmp(area, expect, 7), 0);
    HVBlob view;
    view.Copy(area);
    EXPECT_EQ(view.size, 3u);
    EXPECT_EQ(view.data, area + 4);
    b.Delete();
}

TEST(BlobLayouts, NestedForm)
{
    HVBlob a = Bytes({0x0A, 0x0B});
    HVBlob c = Bytes({0x0C});
    HVBlob nested = a * c;
    const std::vector<unsigned char> expect{2, 0, 0, 0, 0x0A, 0x0B, 0x0C};
    EXPECT_EQ(Of(nested), expect);
    EXPECT_EQ(Of(nested.GetInnerBlob()), (std::vector<unsigned char>{0x0A, 0x0B}));
    EXPECT_EQ(Of(nested.GetOuterBlob()), (std::vector<unsigned char>{0x0C}));
    EXPECT_EQ(nested.GetInnerBlob().data, nested.data + 4);

    unsigned char* old = c.data;
    c.Embed(a);
    EXPECT_EQ(Of(c), expect);
    delete[] old; // Embed does not release the previous buffer
    nested.Delete();
    c.Delete();
    a.Delete();
}

// Lengths that point past the end, including ones whose 4 + L wraps in 32
// bits, give empty blobs and never a view beyond the bytes. A well-formed
// nest without outer bytes gives a size-0 outer view at the end, which a
// caller can tell from the empty blob of a malformed one.
TEST(BlobLayouts, NestedReadsStayInsideTheBlob)
{
    struct Case {
        std::vector<unsigned char> bytes;
        uint32_t inner, outer;
        bool outerAtEnd; // a size-0 outer view at the end rather than no buffer
    };
    const Case cases[] = {
        {{}, 0, 0, false},
        {{1, 0, 0}, 0, 0, false},
        {{0, 0, 0, 0}, 0, 0, true},
        {{0, 0, 0, 0, 7, 8}, 0, 2, false},
        {{2, 0, 0, 0, 1, 2}, 2, 0, true},
        {{3, 0, 0, 0, 1, 2}, 0, 0, false},
        {{0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3}, 0, 0, false},
        {{0xFC, 0xFF, 0xFF, 0xFF, 1, 2, 3}, 0, 0, false},
        {{0xFD, 0xFF, 0xFF, 0xFF, 1, 2, 3}, 0, 0, false},
    };
    for (const Case& k : cases) {
        HVBlob b = Bytes(k.bytes);
        const HVBlob in = b.GetInnerBlob(), out = b.GetOuterBlob();
        EXPECT_EQ(in.size, k.inner) << k.bytes.size();
        EXPECT_EQ(out.size, k.outer) << k.bytes.size();
        if (in.size)
            EXPECT_TRUE(b.In(in.data) && b.In(in.data + in.size - 1));
        else
            EXPECT_EQ(in.data, nullptr);
        if (out.size)
            EXPECT_TRUE(b.In(out.data) && b.In(out.data + out.size - 1));
        else
            EXPECT_EQ(out.data, k.outerAtEnd ? b.GetEnd() : nullptr) << k.bytes.size();
        b.Delete();
    }
}

// Delete releases only a buffer that holds bytes: a size-0 blob may be a
// view into someone else's bytes, and releasing it would free memory that
// was never allocated as a buffer.
TEST(BlobBuffer, DeleteForgetsSizeZeroViews)
{
    // A zero length prefix, then a nest of three inner bytes and no outer ones.
    auto* area = new unsigned char[12]{0, 0, 0, 0, 3, 0, 0, 0, 1, 2, 3, 9};
    const HVBlob nest(7u, area + 4);
    HVBlob views[] = {HVBlob(), nest.GetOuterBlob(), HVBlob(0u, area + 5)};
    views[0].Copy(area); // size 0 at area + 4
    EXPECT_EQ(views[1].data, area + 11);
    for (HVBlob& v : views) {
        EXPECT_EQ(v.size, 0u);
        v.Delete();
        EXPECT_EQ(v.data, nullptr);
        EXPECT_EQ(v.size, 0u);
    }
    EXPECT_EQ(area[8], 1); // still ours, still intact
    delete[] area;
}

TEST(BlobCombine, AppendAndSum)
{
    HVBlob a = Bytes({1, 2});
    HVBlob b = Bytes({3});
    HVBlob sum = a + b;
    EXPECT_EQ(Of(sum), (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_FALSE(sum.autoDelete);
    a += b;
    EXPECT_EQ(Of(a), (std::vector<unsigned char>{1, 2, 3}));
    unsigned char* p = a.data;
    a.Append(HVBlob());
    EXPECT_EQ(a.data, p);
    sum.Delete();
    a.Delete();
    b.Delete();
}

TEST(BlobAccess, PointersOffsetsAndSearch)
{
    HVBlob b = Bytes({5, 6, 7, 6, 9});
    EXPECT_EQ(b.GetPointer(4), b.data + 4);
    EXPECT_EQ(b.GetPointer(5), nullptr);
    EXPECT_EQ(b.GetEnd(), b.data + 5);
    EXPECT_TRUE(b.In(b.data + 4));
    EXPECT_FALSE(b.In(b.data + 5));
    EXPECT_EQ(b.GetOffset(b.data + 3), 3u);
    EXPECT_EQ(b.GetOffset(b.data + 5), 0xFFFFFFFFu);
    EXPECT_EQ(b.GetLength(b.data + 3), 2u);
    EXPECT_EQ(b.GetLength(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(b.FindChar(6, 0), b.data + 1);
    EXPECT_EQ(b.FindChar(6, 2), b.data + 3);
    EXPECT_EQ(b.FindChar(6, 4), nullptr);
    EXPECT_EQ(b.FindChar(6, 99), nullptr);

    HVBlob pat = Bytes({6, 9});
    EXPECT_EQ(b.FindData(pat), b.data + 3);
    EXPECT_EQ(b.FindData(HVBlob()), nullptr);
    EXPECT_EQ(HVBlob().FindData(pat), nullptr);

    HVBlob same = Bytes({5, 6, 7, 6, 9});
    HVBlob other = Bytes({5, 6, 7, 6, 8});
    EXPECT_TRUE(b.IsSameData(same));
    EXPECT_FALSE(b.IsSameData(other));
    EXPECT_TRUE(HVBlob().IsSameData(HVBlob()));
    EXPECT_TRUE(HVBlob::IsAllZeros(nullptr, 3));
    const unsigned char z[] = {0, 0, 1};
    EXPECT_TRUE(HVBlob::IsAllZeros(z, 2));
    EXPECT_FALSE(HVBlob::IsAllZeros(z, 3));
    for (HVBlob* x : {&b, &pat, &same, &other})
        x->Delete();
}

TEST(BlobBits, SwapEndianAndInject)
{
    HVBlob b = Bytes({1, 2, 3, 4, 5, 6});
    b.SwapEndianBytes();
    EXPECT_EQ(Of(b), (std::vector<unsigned char>{4, 3, 2, 1, 5, 6}));
    b.Delete();

    // One byte over two: bits 0..7 land on bit positions 0, 2, ..., 14.
    HVBlob wide(static_cast<uint32_t>(2));
    HVBlob one = Bytes({0xFF});
    wide.Inject(one);
    EXPECT_EQ(Of(wide), (std::vector<unsigned char>{0x55, 0x55}));
    HVBlob pattern = Bytes({0x81});
    HVBlob wide2(static_cast<uint32_t>(2));
    wide2.Inject(pattern);
    EXPECT_EQ(Of(wide2), (std::vector<unsigned char>{0x01, 0x40}));
    // Larger than the target: nothing happens.
    HVBlob tiny = Bytes({0});
    tiny.Inject(wide);
    EXPECT_EQ(tiny.data[0], 0);
    for (HVBlob* x : {&wide, &one, &pattern, &wide2, &tiny})
        x->Delete();
}

TEST(BlobText, SetStringToBinaryAndHexText)
{
    HVBlob b;
    b.Set("ab");
    EXPECT_EQ(b.size, 3u);
    EXPECT_EQ(b.ToString(), "ab");
    b.Set(nullptr);
    EXPECT_EQ(b.size, 3u);

    EXPECT_TRUE(b.StringToBinary("ABC")); // the odd character is ignored
    EXPECT_EQ(Of(b), (std::vector<unsigned char>{0xAB}));
    EXPECT_FALSE(b.StringToBinary(nullptr));
    EXPECT_TRUE(b.StringToBinary(""));
    EXPECT_EQ(b.size, 0u);
    b.DeleteData(); // the buffer kept at size 0

    // Bad text leaves the blob empty, whether the buffer was new or kept.
    HVBlob grow;
    EXPECT_FALSE(grow.StringToBinary("00112G"));
    EXPECT_EQ(grow.size, 0u);
    EXPECT_EQ(grow.data, nullptr);
    unsigned char mine[4] = {};
    HVBlob kept(4u, mine);
    EXPECT_FALSE(kept.StringToBinary("zz"));
    EXPECT_EQ(kept.size, 0u);
    EXPECT_EQ(kept.data, nullptr);

    HVBlob bytes = Bytes({0x00, 0xAF});
    int len = 0;
    char* text = bytes.ToString(len);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(len, 4);
    EXPECT_STREQ(text, "00AF");
    delete[] text;
    EXPECT_EQ(HVBlob().ToString(len), nullptr);
    EXPECT_EQ(HVBlob().ToCString(), "");
    bytes.Delete();
}

TEST(BlobFiles, WriteKeepsALongerFilesTailAndReadTakesAllBytes)
{
    const fs::path p = Scratch("blob.bin");
    HVBlob five = Bytes({1, 2, 3, 4, 5});
    ASSERT_TRUE(five.Write(p.string()));
    EXPECT_EQ(FileBytes(p), Of(five));
    HVBlob two = Bytes({9, 9});
    ASSERT_TRUE(two.Write(p.string()));
    EXPECT_EQ(FileBytes(p), (std::vector<unsigned char>{9, 9, 3, 4, 5}));
    ASSERT_TRUE(two.Write(p.string(), true));
    EXPECT_EQ(FileBytes(p), (std::vector<unsigned char>{9, 9}));
    ASSERT_TRUE(five.WriteNonVirt(p.string()));

    HVBlob back;
    ASSERT_TRUE(back.Read(p.string()));
    EXPECT_EQ(Of(back), Of(five));
    HVBlob tail;
    ASSERT_TRUE(tail.ReadNonVirt(p.string(), 1, 3));
    EXPECT_EQ(Of(tail), (std::vector<unsigned char>{2, 3, 4}));
    ASSERT_TRUE(tail.ReadNonVirt(p.string(), 3, 0));
    EXPECT_EQ(Of(tail), (std::vector<unsigned char>{4, 5}));
    ASSERT_TRUE(tail.ReadNonVirt(p.string(), 9, 100)); // nothing past the end
    EXPECT_EQ(tail.size, 0u);

    HVBlob untouched = Bytes({7});
    EXPECT_FALSE(untouched.Read(Scratch("missing").string()));
    EXPECT_EQ(Of(untouched), (std::vector<unsigned char>{7}));
    EXPECT_FALSE(five.Write((Scratch("no-dir") / "x").string()));
    fs::remove(p);
    for (HVBlob* x : {&five, &two, &back, &tail, &untouched})
        x->Delete();
}

TEST(BlobFiles, ArchiveFileFormAndSerialize)
{
    const fs::path p = Scratch("blob.arc");
    HVBlob b = Bytes({1, 2, 3});
    {
        CFile f(p.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        b.Write(ar);
        ar.Close();
    }
    EXPECT_EQ(FileBytes(p), Of(b));
    {
        CFile f(p.c_str(), CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        HVBlob r;
        r.Read(ar);
        EXPECT_EQ(Of(r), Of(b));
        r.Delete();
    }
    {
        CFile f(p.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        b.Serialize(ar);
        ar.Close();
    }
    EXPECT_EQ(FileBytes(p), (std::vector<unsigned char>{3, 0, 0, 0, 1, 2, 3}));
    {
        CFile f(p.c_str(), CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        HVBlob r;
        r.Serialize(ar);
        EXPECT_EQ(Of(r), Of(b));
        r.Delete();
    }
    // A size far beyond the data fails at the end of the data without
    // allocating that size, and leaves the blob as it was.
    {
        CFile f(p.c_str(), CFile::modeCreate | CFile::modeWrite);
        const unsigned char corrupt[] = {0xF0, 0xFF, 0xFF, 0xFF, 1, 2};
        f.Write(corrupt, sizeof corrupt);
    }
    {
        CFile f(p.c_str(), CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        HVBlob r = Bytes({4});
        EXPECT_TRUE(ThrowsPtr<CArchiveException>([&] { r.Serialize(ar); }));
        EXPECT_EQ(Of(r), (std::vector<unsigned char>{4}));
        r.Delete();
    }
    fs::remove(p);
    b.Delete();
}

TEST(BlobFiles, WriteToTempFileNamesAndMode)
{
    HVBlob b = Bytes({1, 2, 3});
    const std::string plain = b.WriteToTempFile();
    ASSERT_FALSE(plain.empty());
    const fs::path pp(plain);
    EXPECT_EQ(pp.parent_path(), ymtest::ScratchTmpDir::Dir());
    EXPECT_EQ(pp.filename().string().rfind("qnx", 0), 0u);
    EXPECT_NE(pp.filename().string().rfind("qnxl", 0), 0u); // three characters of the prefix
    EXPECT_EQ(pp.extension(), ".tmp");
    EXPECT_EQ(FileBytes(pp), Of(b));
    struct stat st {};
    ASSERT_EQ(::stat(plain.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The extension replaces "tmp"; it cannot lead out of the folder.
    const std::string xml = b.WriteToTempFile("xml");
    EXPECT_EQ(fs::path(xml).extension(), ".xml");
    const std::string sneaky = b.WriteToTempFile("/../../evil");
    ASSERT_FALSE(sneaky.empty());
    EXPECT_EQ(fs::path(sneaky).parent_path(), ymtest::ScratchTmpDir::Dir());
    EXPECT_EQ(fs::path(sneaky).filename().string().find('/'), std::string::npos);
    for (const std::string& s : {plain, xml, sneaky})
        fs::remove(s);

    // A folder that cannot take the file gives an empty result.
    const std::string saved = ::getenv("TMPDIR");
    ::setenv("TMPDIR", (ymtest::ScratchTmpDir::Dir() / "absent").c_str(), 1);
    EXPECT_EQ(b.WriteToTempFile(), "");
    ::setenv("TMPDIR", saved.c_str(), 1);
    b.Delete();
}

// A blob whose writes fail, as a full disk would make them.
struct FailingBlob : HVBlob {
    bool Write(CFile&) const override { return false; }
};

TEST(BlobFiles, FailedTempWriteRemovesTheFile)
{
    FailingBlob b;
    b.Set("abc");
    EXPECT_EQ(b.WriteToTempFile("xml"), "");
    EXPECT_TRUE(ymtest::BlobTempFiles(ymtest::ScratchTmpDir::Dir()).empty());
    b.Delete();
}

TEST(BlobComponentArray, RoundTrip)
{
    HVBlob b = Bytes({1, 2, 3, 4});
    SAFEARRAY* sa = nullptr;
    ASSERT_TRUE(b.CopyTo(&sa));
    ASSERT_NE(sa, nullptr);
    EXPECT_EQ(SafeArrayGetDim(sa), 1u);
    EXPECT_EQ(sa->rgsabound[0].cElements, 4u);
    EXPECT_EQ(sa->cLocks, 0u);
    HVBlob back;
    ASSERT_TRUE(back.Copy(&sa));
    EXPECT_TRUE(back.IsSameData(b));
    EXPECT_NE(back.data, static_cast<unsigned char*>(sa->pvData));
    EXPECT_EQ(sa->cLocks, 0u);
    SafeArrayDestroy(sa);

    SAFEARRAY* ints = SafeArrayCreateVector(VT_I4, 0, 2);
    HVBlob refused = Bytes({9});
    EXPECT_FALSE(refused.Copy(&ints));
    EXPECT_EQ(Of(refused), (std::vector<unsigned char>{9}));
    SafeArrayDestroy(ints);
    SAFEARRAY* none = nullptr;
    EXPECT_FALSE(refused.Copy(&none));
    EXPECT_FALSE(refused.Copy(static_cast<SAFEARRAY**>(nullptr)));
    EXPECT_FALSE(refused.CopyTo(static_cast<SAFEARRAY**>(nullptr)));
    refused.Delete();
    back.Delete();
    b.Delete();
}
