/*
 * Checks bit access over borrowed bytes, 32-bit words and blobs, where bit n sits in byte n / 8 at
 * position n % 8, counted from the lowest. Access is bounded by the whole bytes that the bit count
 * needs, not by the count itself, so spare bits in the last byte can matter. SetSize and Copy may
 * allocate a buffer that the array does not free, which is why the tests release it themselves.
 */
#include <ymbase/data/bit_array.h>
#include <ymbase/data/blob.h>

#include <gtest/gtest.h>

using namespace YM;

TEST(BitArray, ReadsBitsLeastSignificantFirst)
{
    unsigned char b[] = {0x05, 0x80};
    HVBitArray a(b, 16);
    EXPECT_TRUE(a.Get(0));
    EXPECT_FALSE(a.Get(1));
    EXPECT_TRUE(a.Get(2));
    EXPECT_TRUE(a.Get(15));
    EXPECT_EQ(a.FindFirstBit(true), 0);
    EXPECT_EQ(a.FindFirstBit(false), 1);
    // The bit string starts with the highest bit, while the hex string follows the bytes in memory
    // order.
    EXPECT_EQ(a.GetString(), "1000000000000101");
    EXPECT_EQ(a.GetHexString(), "0580");
    EXPECT_EQ(a.GetByteCount(), 2);
}

TEST(BitArray, GroupsPackedOrInPlace)
{
    unsigned char b[] = {0x05, 0x80};
    HVBitArray a(b, 16);
    EXPECT_EQ(a.GetBitsValue(0, 3), 5);
    EXPECT_EQ(a.GetVal(0, 3), 5u);
    // GetBitsValue shifts the group down to bit 0, while GetVal leaves the bits at their own
    // positions, hence 0x80 against 0x8000.
    EXPECT_EQ(a.GetBitsValue(8, 15), 0x80);
    EXPECT_EQ(a.GetVal(8, 15), 0x8000u);
    EXPECT_EQ(a.GetBitsValue(3, 2), 0);
    EXPECT_EQ(a.GetVal(3, 2), 0u);
    // Past the eighth bit the packed value drops bits; past the bytes reads are 0.
    EXPECT_EQ(a.GetBitsValue(0, 15), 5);
    EXPECT_EQ(a.GetVal(0, 200), 0x8005u);
}

TEST(BitArray, WritesStayInsideTheBytes)
{
    // The third byte lies outside the 16 bits and acts as a guard: 0x77 must survive each write.
    unsigned char b[3] = {0, 0, 0x77};
    HVBitArray a(b, 16);
    // Bit 0 of the value goes to position 4, so 0xA fills the upper half of the first byte.
    a.SetBitsValue(4, 7, 0x000A);
    EXPECT_EQ(b[0], 0xA0);
    a.SetBits(0xFFFFFFFFu, true); // positions 16..31 lie outside the two bytes
    EXPECT_EQ(b[0], 0xFF);
    EXPECT_EQ(b[1], 0xFF);
    EXPECT_EQ(b[2], 0x77);
    a.Set(16, false);
    EXPECT_FALSE(a.Get(40));
    EXPECT_EQ(b[2], 0x77);
    a.Clear(3);
    EXPECT_EQ(b[0], 0xF7);
    // A value is 16 bits wide: a longer span writes only its first 16 bits.
    b[0] = b[1] = 0;
    a.SetBitsValue(0, 200, 0xFFFF);
    EXPECT_EQ(b[0], 0xFF);
    EXPECT_EQ(b[1], 0xFF);
    EXPECT_EQ(b[2], 0x77);
}

TEST(BitArray, FillConstructorWithNullPointerWritesNothing)
{
    HVBitArray none(nullptr, 64, true);
    EXPECT_EQ(none.data, nullptr);
    EXPECT_TRUE(none.IsClear());
    unsigned char b[2] = {0x12, 0x34};
    // Nine bits need two bytes, and the fill writes both whole, including the seven spare bits.
    HVBitArray ones(b, 9, true);
    EXPECT_EQ(b[0], 0xFF);
    EXPECT_EQ(b[1], 0xFF);
    HVBitArray zeros(b, 9, false);
    EXPECT_TRUE(zeros.IsClear());
}

TEST(BitArray, BitsBeyondTheCountTakePartInByteOperations)
{
    unsigned char x = 0x01, y = 0x09;
    // 0x09 differs from 0x01 only in bit 3, beyond the count of 3, yet equality compares whole
    // bytes.
    HVBitArray a(&x, 3), b(&y, 3);
    EXPECT_NE(a, b);
    y = 0x01;
    EXPECT_EQ(a, b);
    unsigned char z = 0x08;
    EXPECT_FALSE(HVBitArray(&z, 3).IsClear());
    EXPECT_EQ(HVBitArray(&z, 3).FindFirstBit(true), -1); // bit 3 is beyond the count
}

TEST(BitArray, SetSizeReallocatesOnlyToGrow)
{
    HVBitArray a;
    a.SetSize(16);
    ASSERT_NE(a.data, nullptr);
    unsigned char* first = a.data;
    // 12 bits still need two bytes, so the buffer stays. 20 bits need three and force a new one.
    a.SetSize(12);
    EXPECT_EQ(a.data, first);
    a.SetSize(20);
    EXPECT_EQ(a.GetByteCount(), 3);
    unsigned char* second = a.data;
    a.SetSize(8);
    EXPECT_EQ(a.data, second);
    delete[] a.data;
}

TEST(BitArray, CopiesAreDeep)
{
    unsigned char b[] = {0xAB, 0xCD};
    HVBitArray src(b, 16);
    HVBitArray dst;
    dst.Copy(src);
    // The copy must have its own buffer, or the delete[] below would be applied to the local array
    // b.
    ASSERT_NE(dst.data, b);
    EXPECT_EQ(dst, src);
    unsigned char out[2] = {};
    dst.CopyTo(out);
    EXPECT_EQ(out[1], 0xCD);

    HVBitArray fromBytes;
    // A raw pointer carries no length, so the count must be set before Copy: 16 bits means two
    // bytes are read.
    fromBytes.bitCount = 16;
    fromBytes.Copy(b);
    EXPECT_EQ(fromBytes, src);
    delete[] dst.data;
    delete[] fromBytes.data;
}

// A copy that must grow takes the bytes before it releases its own, so a
// source that views them still delivers them.
TEST(BitArray, GrowingCopyFromAViewOfItsOwnBytes)
{
    HVBitArray a;
    a.SetSize(16);
    a.data[0] = 0x12;
    a.data[1] = 0x34;
    a.SetSize(8); // keeps the two bytes
    // The buffer still has two bytes although a now counts only 8 bits, so this view is within
    // bounds and makes the copy grow.
    const HVBitArray view(a.data, 16);
    a.Copy(view);
    EXPECT_EQ(a.bitCount, 16);
    EXPECT_EQ(a.GetHexString(), "1234");
    delete[] a.data;
}

TEST(BitArray, ViewOfAWord)
{
    uint32_t v = 0;
    HVBitArray a(v);
    a.Set(31, true);
    a.Set(0, true);
    // Bit 31 is the top bit of the fourth byte, so this value assumes a little-endian platform.
    EXPECT_EQ(v, 0x80000001u);
    EXPECT_EQ(a.bitCount, 32);
}

TEST(BitArray, FlagHelpers)
{
    // The bit is taken within its byte: 9 % 8 = 1 gives 0x02, and the hole byte is its complement.
    EXPECT_EQ(HVBitArray::ConstructFlagByte(9), 0x02);
    EXPECT_EQ(HVBitArray::ConstructHoleByte(9), 0xFD);
    uint32_t v = 0;
    // 0x0C has bits 2 and 3 set, and the lowest one picks the flag, 4. A value of 0 names no flag
    // and leaves the word alone.
    HVBitArray::SetFlagFromValue(0x0C, true, v);
    EXPECT_EQ(v, 4u);
    HVBitArray::SetFlagFromValue(0, true, v);
    EXPECT_EQ(v, 4u);
    HVBitArray::SetFlag(9, true, v);
    EXPECT_TRUE(HVBitArray::GetFlag(9, v));
    EXPECT_EQ(v, 0x204u);
    // Shifting a 32-bit word by 32 is undefined in C++, so such an index has to be turned away:
    // the write does nothing and the read gives false.
    HVBitArray::SetFlag(32, true, v);
    EXPECT_FALSE(HVBitArray::GetFlag(32, v));
    EXPECT_EQ(v, 0x204u);
    unsigned char b = 0;
    HVBitArray::SetFlagByte(7, true, b);
    HVBitArray::SetFlagByte(8, true, b);
    EXPECT_EQ(b, 0x80);
    EXPECT_TRUE(HVBitArray::GetFlagByte(7, b));
    EXPECT_FALSE(HVBitArray::GetFlagByte(8, b));
    HVBitArray::SetDwordByte(v, 3, 0xAB);
    HVBitArray::SetDwordByte(v, 4, 0xCD);
    EXPECT_EQ(v, 0xAB000204u);
    EXPECT_EQ(HVBitArray::GetByteCount(-3), 0);
    EXPECT_EQ(HVBitArray::GetByteCount(9), 2);
}

TEST(BitArray, BlobBitViews)
{
    HVBlob blob(static_cast<uint32_t>(2));
    HVBitArray bits = blob.GetBits();
    EXPECT_EQ(bits.bitCount, 16);
    // Bit 9 is bit 1 of the second byte. The view shares the blob's memory, so the blob itself
    // changes.
    bits.Set(9, true);
    EXPECT_EQ(blob.data[1], 0x02);

    unsigned char b[3] = {1, 2, 3};
    HVBitArray three(b, 20);
    HVBlob copy;
    copy.Copy(three);
    ASSERT_EQ(copy.size, 3u);
    EXPECT_NE(copy.data, b);
    EXPECT_EQ(copy.data[2], 3);
    copy.Delete();

    // Growing from a view of its own buffer reads the bytes before releasing it.
    HVBlob own(static_cast<uint32_t>(3));
    own.data[2] = 0x5A;
    // Lowers the size so that the next Copy has to grow. The view then reads three bytes, which
    // relies on the buffer being kept.
    own.SetSize(1);
    own.Copy(HVBitArray(own.data, 24));
    ASSERT_EQ(own.size, 3u);
    EXPECT_EQ(own.data[2], 0x5A);
    own.Delete();
    blob.Delete();
}
