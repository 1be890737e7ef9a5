/*
 * Checks CArchive over a temporary file: values, strings, counts and arrays go out through a
 * storing archive and come back through a loading one, and hand-made bytes provoke the failures.
 * The fixture's one CFile is shared by the helpers and the archives, and so is its position. A
 * storing archive therefore has to be closed or destroyed, which flushes its buffer, before the
 * file is rewound and read. SetBytes plants the input for failing loads, and LoadFails turns the
 * exception into its cause for comparison.
 */
#include <ymbase/platform/archive.h>
#include <ymbase/platform/array.h>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <unistd.h>

using namespace YM;

namespace {

// A temporary file, open for reading and writing, removed afterwards.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = CreateTempFile("ymar", "bin", -1, nullptr, &file);
        ASSERT_FALSE(path.empty());
    }
    void TearDown() override
    {
        file.Abort();
        RemoveFile(path.c_str());
    }
    std::string Bytes()
    {
        file.SeekToBegin();
        std::string s(file.GetLength(), '\0');
        file.Read(s.data(), s.size());
        file.SeekToBegin();
        return s;
    }
    void SetBytes(const std::string& s)
    {
        // Cutting the file to nothing first keeps the tail of longer, earlier contents from
        // following the new bytes. The rewind at the end lets the next loading archive start at
        // the first byte.
        file.SetLength(0);
        file.SeekToBegin();
        file.Write(s.data(), s.size());
        file.SeekToBegin();
    }
    template <class F>
    int LoadFails(F&& f)
    {
        // Gives the cause of the exception that f raises, or -1 when f returns normally. The
        // archive is a local of the try block, so it is already destroyed when the handler runs.
        try {
            CArchive ar(&file, CArchive::load);
            f(ar);
        } catch (CArchiveException* e) {
            auto owned = AdoptException(e);
            return e->m_cause;
        }
        return -1;
    }
    std::string path;
    CFile file;
};

struct Rec {
    std::int32_t id = 0;
    std::string name;
    void Serialize(CArchive& ar)
    {
        // The fields carry no names in the file, so both branches must list them in the same
        // order.
        if (ar.IsStoring())
            ar << id << name;
        else
            ar >> id >> name;
    }
};

} // namespace

TEST_F(ArchiveTest, RoundTripOfEveryValueKind)
{
    {
        CArchive ar(&file, CArchive::store, 64); // small buffer: many flushes
        EXPECT_TRUE(ar.IsStoring());
        // The values lie where a wrong width or sign shows: 250 read as a signed byte would be -6,
        // and 65000 read as a signed 16-bit number would be -536. The last string is longer than
        // the 64-byte buffer, so it has to cross several buffer loads.
        ar << true << false << std::int8_t(-5) << std::uint8_t(250) << std::int16_t(-30000)
           << std::uint16_t(65000) << std::int32_t(-2000000000) << std::uint32_t(4000000000u)
           << std::int64_t(-9000000000000000000LL) << std::uint64_t(18000000000000000000ULL) << 1.5f
           << -2.25 << std::string("text") << std::string() << std::string(300, 'z');
        // These counts sit around the markers of the count format: 0xFFFF announces a 32-bit count
        // and 0xFFFFFFFF after it a 64-bit one, so neither can be stored as a plain count in its
        // own width.
        ar.WriteCount(7);
        ar.WriteCount(0xFFFE);
        ar.WriteCount(0xFFFF);
        ar.WriteCount(0xFFFFFFFFull);
        ar.Write("raw", 3);
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load, 64);
    EXPECT_TRUE(ar.IsLoading());
    bool t, f;
    std::int8_t i8;
    std::uint8_t u8;
    std::int16_t i16;
    std::uint16_t u16;
    std::int32_t i32;
    std::uint32_t u32;
    std::int64_t i64;
    std::uint64_t u64;
    float fl;
    double d;
    std::string s1, s2, s3;
    ar >> t >> f >> i8 >> u8 >> i16 >> u16 >> i32 >> u32 >> i64 >> u64 >> fl >> d >> s1 >> s2 >> s3;
    EXPECT_TRUE(t);
    EXPECT_FALSE(f);
    EXPECT_EQ(i8, -5);
    EXPECT_EQ(u8, 250);
    EXPECT_EQ(i16, -30000);
    EXPECT_EQ(u16, 65000);
    EXPECT_EQ(i32, -2000000000);
    EXPECT_EQ(u32, 4000000000u);
    EXPECT_EQ(i64, -9000000000000000000LL);
    EXPECT_EQ(u64, 18000000000000000000ULL);
    EXPECT_EQ(fl, 1.5f);
    EXPECT_EQ(d, -2.25);
    EXPECT_EQ(s1, "text");
    EXPECT_EQ(s2, "");
    EXPECT_EQ(s3, std::string(300, 'z'));
    EXPECT_EQ(ar.ReadCount(), 7u);
    EXPECT_EQ(ar.ReadCount(), 0xFFFEu);
    EXPECT_EQ(ar.ReadCount(), 0xFFFFu);
    EXPECT_EQ(ar.ReadCount(), 0xFFFFFFFFull);
    char raw[8];
    // Read reports how much it got, while the >> operators and ReadExact need the full size.
    EXPECT_EQ(ar.Read(raw, sizeof raw), 3u); // fewer bytes at the end
    EXPECT_EQ(std::string(raw, 3), "raw");
}

TEST_F(ArchiveTest, LittleEndianLayout)
{
    {
        CArchive ar(&file, CArchive::store);
        ar << std::uint32_t(0x01020304) << std::uint16_t(0xA0B0);
        ar.WriteCount(0x10000);
        ar << std::string("ab");
    }
    // Traced: the first number gives 04 03 02 01 and the second B0 A0. 0x10000 does not fit in 16
    // bits, so the marker FF FF comes first and then 00 00 01 00. "ab" is the count 02 00 and its
    // two characters. The explicit length 16 is needed because the bytes include zeros.
    EXPECT_EQ(Bytes(), std::string("\x04\x03\x02\x01\xB0\xA0"
                                   "\xFF\xFF\x00\x00\x01\x00"
                                   "\x02\x00" "ab",
                                   16));
}

TEST_F(ArchiveTest, TruncatedOrBadDataThrowsEndOfFile)
{
    SetBytes(std::string("\x01\x02\x03", 3));
    EXPECT_EQ(LoadFails([](CArchive& ar) {
                  std::uint32_t v;
                  ar >> v;
              }),
              CArchiveException::endOfFile);
    // A string length far beyond the data: fails at the end, not by allocating.
    SetBytes(std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F" "abc", 15));
    EXPECT_EQ(LoadFails([](CArchive& ar) {
                  std::string s;
                  ar >> s;
              }),
              CArchiveException::endOfFile);
    SetBytes(std::string("\x05\x00" "abc", 5));
    EXPECT_EQ(LoadFails([](CArchive& ar) {
                  std::string s = "kept";
                  try {
                      // Five characters are announced and three are there. The target must keep
                      // its old value when the read fails half way.
                      ar >> s;
                  } catch (CArchiveException*) {
                      EXPECT_EQ(s, "kept");
                      // Passes the same exception object on to LoadFails, which adopts it;
                      // adopting it here as well would give it two owners.
                      throw;
                  }
              }),
              CArchiveException::endOfFile);
    // A corrupt array count fails at the end of the data.
    SetBytes(std::string("\xFF\xFF\xFF\xFF\xFF\x0F" "abcd", 10));
    // FF FF is the marker and FF FF FF 0F the 32-bit count 0x0FFFFFFF, about 268 million elements,
    // while the four bytes left hold one.
    EXPECT_EQ(LoadFails([](CArchive& ar) {
                  CArray<std::int32_t> a;
                  a.Serialize(ar);
              }),
              CArchiveException::endOfFile);
}

TEST_F(ArchiveTest, WrongDirectionThrows)
{
    CArchive st(&file, CArchive::store);
    try {
        int v;
        st >> v;
        ADD_FAILURE() << "no throw";
    } catch (CArchiveException* e) {
        auto owned = AdoptException(e);
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
    }
    // After Close even the right direction has to throw; the cause is left open here.
    st.Close();
    try {
        st << 1;
        ADD_FAILURE() << "no throw";
    } catch (CArchiveException* e) {
        auto owned = AdoptException(e);
    }
    CArchive ld(&file, CArchive::load);
    try {
        ld << 1;
        ADD_FAILURE() << "no throw";
    } catch (CArchiveException* e) {
        auto owned = AdoptException(e);
        EXPECT_EQ(e->m_cause, CArchiveException::readOnly);
    }
}

TEST_F(ArchiveTest, ArraysSerialiseTheirElements)
{
    CArray<std::int32_t> ints;
    for (int i = 0; i < 70000; ++i) // more than one loading chunk
        ints.Add(i * 3);
    CArray<Rec> recs;
    recs.Add(Rec{1, "one"});
    recs.Add(Rec{2, "two"});
    {
        CArchive ar(&file, CArchive::store);
        ints.Serialize(ar);
        recs.Serialize(ar);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CArray<std::int32_t> ints2;
    // Loading replaces the old contents: the size checked below is 70000, not 70001.
    ints2.Add(99);
    CArray<Rec> recs2;
    ints2.Serialize(ar);
    recs2.Serialize(ar);
    ASSERT_EQ(ints2.GetSize(), 70000);
    EXPECT_EQ(ints2[69999], 69999 * 3);
    ASSERT_EQ(recs2.GetSize(), 2);
    EXPECT_EQ(recs2[1].name, "two");
    EXPECT_EQ(recs2[0].id, 1);
}

TEST_F(ArchiveTest, BytesLeftCountsTheBufferAndTheFile)
{
    SetBytes(std::string(10000, 'x'));
    {
        CArchive ar(&file, CArchive::load, 4096);
        EXPECT_EQ(ar.GetBytesLeft(), 10000u);
        char c[3];
        ar.ReadExact(c, 3); // the archive has read ahead: 4093 bytes buffered
        // Of the 10000 bytes, 4096 went into the buffer and 5904 are still in the file; 4093 +
        // 5904 = 9997.
        EXPECT_EQ(ar.GetBytesLeft(), 9997u);
        std::string rest(9997, '\0');
        ar.ReadExact(rest.data(), rest.size());
        EXPECT_EQ(ar.GetBytesLeft(), 0u);
    }
    CArchive st(&file, CArchive::store);
    EXPECT_EQ(st.GetBytesLeft(), 0u);
    st.Abort();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[1]);
    // A pipe has no length to ask for, so the number of bytes left is unknown and comes back as
    // the largest value.
    CFile pipeEnd(fds[0]);
    CArchive unknown(&pipeEnd, CArchive::load);
    EXPECT_EQ(unknown.GetBytesLeft(), UINT64_MAX);
}

TEST_F(ArchiveTest, ArrayCountBeyondTheDataIsRefusedBeforeAllocating)
{
    // 2^40 ints claimed in the 64-bit count form, with four bytes behind it:
    // an allocation would raise CMemoryException; the count check comes first.
    SetBytes(std::string("\xFF\xFF\xFF\xFF\xFF\xFF\0\0\0\0\0\1\0\0" "abcd", 18));
    CArray<std::int32_t> ints;
    ints.Add(5);
    // The element added before has to survive the refused load, so the count is checked before the
    // array is emptied.
    EXPECT_EQ(LoadFails([&](CArchive& ar) { ints.Serialize(ar); }), CArchiveException::endOfFile);
    ASSERT_EQ(ints.GetSize(), 1);
    EXPECT_EQ(ints[0], 5);
}
