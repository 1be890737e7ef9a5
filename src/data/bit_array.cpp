/*
 * Presents a byte buffer as a numbered run of bits, where bit i lives in byte i / 8 at position i
 * & 7, lowest bit first. Get and Set find their byte through GetByte, which checks the range in
 * whole bytes, so the spare bits of a partly used last byte can be reached too. The destructor
 * releases nothing, yet SetSize and Copy may delete[] the buffer and put a new one in its place.
 * An array laid over memory that did not come from new[] must therefore not be grown.
 */
#include <ymbase/data/bit_array.h>
#include <ymbase/data/hex.h>

#include <bit>
#include <cstring>

namespace YM {

HVBitArray::HVBitArray(unsigned char* p, int bits) : data(p), bitCount(bits) {}

HVBitArray::HVBitArray(unsigned char* p, int bits, bool value) : data(p), bitCount(bits)
{
    SetAll(value);
}

// Views v in place, so v must outlive the array and a Set on the array changes v itself.
HVBitArray::HVBitArray(uint32_t& v) : data(reinterpret_cast<unsigned char*>(&v)), bitCount(32) {}

HVBitArray::~HVBitArray() = default;

void HVBitArray::SetData(unsigned char* p, int bits)
{
    data = p;
    bitCount = bits;
}

int HVBitArray::GetByteCount(int bits)
{
    // Adding 7 in 64 bits keeps a count near INT_MAX from overflowing. 9 bits need 2 bytes; zero
    // or negative counts need none.
    return bits <= 0 ? 0 : static_cast<int>((static_cast<int64_t>(bits) + 7) / 8);
}

int HVBitArray::GetByteCount() const { return GetByteCount(bitCount); }

unsigned char* HVBitArray::GetByte(int i) const
{
    // The sign is tested first because -1 / 8 is 0 and would pass as byte 0. With bitCount 10
    // there are 2 bytes, so bit 15 is accepted and bit 16 is not.
    if (!data || i < 0 || i / 8 >= GetByteCount())
        return nullptr;
    return data + i / 8;
}

unsigned char HVBitArray::GetByteValFactor(int& i) const
{
    const unsigned char* b = GetByte(i);
    // i is also an output: once the byte is found it is cut down to the position inside it, even
    // when the index was out of range. 13 selects byte 1 and comes back as 5.
    i = i & 7;
    return b ? *b : 0;
}

bool HVBitArray::Get(int i) const
{
    const unsigned char* b = GetByte(i);
    return b && ((*b >> (i & 7)) & 1);
}

void HVBitArray::Set(int i, bool value)
{
    if (unsigned char* b = GetByte(i))
        SetFlagByte(static_cast<unsigned char>(i & 7), value, *b);
}

void HVBitArray::Clear(int i) { Set(i, false); }

void HVBitArray::SetAll(bool value)
{
    // Whole bytes are filled, spare bits of the last one included, and IsClear and operator== look
    // at those bits as well.
    if (data)
        std::memset(data, value ? 0xFF : 0x00, static_cast<size_t>(GetByteCount()));
}

void HVBitArray::ClearAll() { SetAll(false); }

bool HVBitArray::IsClear() const
{
    const int n = data ? GetByteCount() : 0;
    for (int k = 0; k < n; ++k)
        if (data[k])
            return false;
    return true;
}

int HVBitArray::FindFirstBit(bool value) const
{
    if (!data || bitCount < 1)
        return -1;
    const int n = GetByteCount();
    const unsigned char skip = value ? 0x00 : 0xFF;
    for (int k = 0; k < n; ++k) {
        // A byte equal to skip cannot hold the wanted bit, so the first other byte decides the
        // search.
        if (data[k] == skip)
            continue;
        const unsigned bits = value ? data[k] : static_cast<unsigned char>(~data[k]);
        const int i = k * 8 + std::countr_zero(bits);
        // Looking for a clear bit in FF 07 stops at k = 1, where the inverted byte F8 has 3
        // trailing zeros, giving 11. A hit at or past bitCount is only a spare bit and counts as
        // not found.
        return i < bitCount ? i : -1;
    }
    return -1;
}

unsigned char HVBitArray::GetBitsValue(unsigned char from, unsigned char to) const
{
    if (from > to)
        return 0;
    unsigned v = 0;
    // Bit from becomes bit 0 of the result and at most 8 bits are taken. For byte 0x28, bits 3 to
    // 5 give binary 101, which is 5.
    for (int i = from; i <= to && i - from < 8; ++i)
        if (Get(i))
            v |= 1u << (i - from);
    return static_cast<unsigned char>(v);
}

uint32_t HVBitArray::GetVal(int from, int to) const
{
    if (from > to || to < 0)
        return 0;
    if (from < 0)
        from = 0;
    uint32_t v = 0;
    for (int i = from; i <= to; ++i) {
        if (!GetByte(i))
            break;
        // Bits keep their own position modulo 32 instead of moving down to 0: bits 4 to 7 of 0xF0
        // give 0xF0. Bit 33 is merged into bit 1.
        if (Get(i))
            v |= 1u << (i & 31);
    }
    return v;
}

void HVBitArray::SetBits(uint32_t mask, bool value)
{
    for (int p = 0; p < 32; ++p)
        if ((mask >> p) & 1u)
            Set(p, value);
}

void HVBitArray::SetBitsValue(unsigned char from, unsigned char to, unsigned short value)
{
    // Writes zeros as well as ones: value 5 over bits 6 to 9 sets 6 and 8 and clears 7 and 9.
    for (int i = from; i <= to && i - from < 16; ++i)
        Set(i, (value >> (i - from)) & 1u);
}

void HVBitArray::SetSize(int bits)
{
    const int newBytes = GetByteCount(bits);
    // Growing discards the old bits and leaves the new ones unset, while shrinking keeps the
    // buffer and only lowers bitCount.
    if (newBytes > GetByteCount() || (!data && newBytes > 0)) {
        delete[] data;
        data = new unsigned char[static_cast<size_t>(newBytes)];
    }
    bitCount = bits;
}

void HVBitArray::Copy(const HVBitArray& other)
{
    // An empty source leaves this array as it was; it does not clear it.
    if (!other.data || other.GetByteCount() == 0 || &other == this)
        return;
    const int n = other.GetByteCount();
    if (n > GetByteCount() || !data) {
        // Filled before the old bytes go: other may be a view of them.
        auto* p = new unsigned char[static_cast<size_t>(n)];
        std::memcpy(p, other.data, static_cast<size_t>(n));
        delete[] data;
        data = p;
        bitCount = other.bitCount;
        return;
    }
    bitCount = other.bitCount;
    std::memmove(data, other.data, static_cast<size_t>(n));
}

void HVBitArray::Copy(const unsigned char* p)
{
    const int n = GetByteCount();
    if (!p || n == 0)
        return;
    if (!data)
        data = new unsigned char[static_cast<size_t>(n)];
    std::memmove(data, p, static_cast<size_t>(n));
}

void HVBitArray::CopyTo(unsigned char* dst) const
{
    if (dst && data)
        std::memmove(dst, data, static_cast<size_t>(GetByteCount()));
}

bool HVBitArray::operator==(const HVBitArray& other) const
{
    if (bitCount != other.bitCount)
        return false;
    // Equal bit counts are compared byte by byte, so differing spare bits make two arrays unequal.
    const int n = GetByteCount();
    if (n == 0 || data == other.data)
        return true;
    if (!data || !other.data)
        return false;
    return std::memcmp(data, other.data, static_cast<size_t>(n)) == 0;
}

std::string HVBitArray::GetHexString() const
{
    if (!data)
        return {};
    return hvBinaryToString(data, static_cast<uint32_t>(GetByteCount()));
}

std::string HVBitArray::GetString() const
{
    if (bitCount <= 0)
        return {};
    std::string s(static_cast<size_t>(bitCount), '0');
    // The highest bit is written leftmost: 4 bits over byte 0x01 read "0001".
    for (int i = 0; i < bitCount; ++i)
        if (Get(i))
            s[static_cast<size_t>(bitCount - 1 - i)] = '1';
    return s;
}

unsigned char HVBitArray::ConstructFlagByte(int i) { return static_cast<unsigned char>(1u << (i & 7)); }

unsigned char HVBitArray::ConstructHoleByte(int i) { return static_cast<unsigned char>(~ConstructFlagByte(i)); }

bool HVBitArray::GetFlag(int i, uint32_t& v)
{
    if (i < 0 || i >= 32)
        return false;
    const auto* b = reinterpret_cast<const unsigned char*>(&v);
    return (b[i / 8] >> (i & 7)) & 1;
}

void HVBitArray::SetFlag(int i, bool value, uint32_t& v)
{
    if (i < 0 || i >= 32)
        return;
    auto* b = reinterpret_cast<unsigned char*>(&v);
    SetFlagByte(static_cast<unsigned char>(i & 7), value, b[i / 8]);
}

bool HVBitArray::GetFlagByte(unsigned char i, unsigned char& b)
{
    return i < 8 && ((b >> i) & 1);
}

void HVBitArray::SetFlagByte(unsigned char i, bool value, unsigned char& b)
{
    if (i >= 8)
        return;
    if (value)
        b = static_cast<unsigned char>(b | ConstructFlagByte(i));
    else
        b = static_cast<unsigned char>(b & ConstructHoleByte(i));
}

void HVBitArray::SetFlagFromValue(uint32_t value, bool on, uint32_t& v)
{
    if (value == 0)
        return;
    // Only the lowest set bit of value picks the flag, so 0x0C changes bit 2 and leaves bit 3
    // alone.
    SetFlag(std::countr_zero(value), on, v);
}

void HVBitArray::SetDwordByte(uint32_t& v, unsigned char i, unsigned char b)
{
    if (i > 3)
        return;
    reinterpret_cast<unsigned char*>(&v)[i] = b;
}

} // namespace YM
