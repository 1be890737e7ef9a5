#pragma once
// HVBitArray: a view of a run of bytes as numbered bits. Bit i is bit i mod 8
// (least significant first) of byte i div 8. The view does not own its bytes.
#include <ymbase/platform/export.h>

#include <cstdint>
#include <string>

namespace YM {

class YM_API HVBitArray {
public:
    unsigned char* data = nullptr; // the viewed bytes; null when there are none
    int bitCount = 0;              // number of bits; the byte count is ceil(bitCount / 8)

    HVBitArray() = default;
    // A view of p with `bits` bits; nothing is copied.
    HVBitArray(unsigned char* p, int bits);
    // A view of p whose bytes are all set to 0xFF (value true) or 0x00; with a
    // null p nothing is written.
    HVBitArray(unsigned char* p, int bits, bool value);
    // A view of the 32 bits of v, its bytes in memory order.
    explicit HVBitArray(uint32_t& v);
    // Shares the other array's bytes.
    HVBitArray(const HVBitArray&) = default;
    HVBitArray& operator=(const HVBitArray&) = default;
    // Releases nothing: the bytes belong to someone else.
    virtual ~HVBitArray();

    void SetData(unsigned char* p, int bits);

    // Bit i; false for a bit outside the bytes of the view.
    bool Get(int i) const;
    // Bit i := value; nothing for a bit outside the bytes of the view.
    void Set(int i, bool value);
    void Clear(int i);
    // Every byte 0xFF or 0x00 (nothing without bytes).
    void SetAll(bool value);
    void ClearAll();
    // All bytes zero, bits beyond the bit count included; true without bytes.
    bool IsClear() const;
    // Index of the first of the bitCount bits equal to value, or -1.
    int FindFirstBit(bool value) const;

    // The byte holding bit i, or null when i lies outside the bytes.
    unsigned char* GetByte(int i) const;
    // The byte holding bit i (0 outside the bytes); i becomes i mod 8.
    unsigned char GetByteValFactor(int& i) const;
    int GetByteCount() const;
    // ceil(bits / 8), 0 for a negative count.
    static int GetByteCount(int bits);

    // Bits from..to packed with bit `from` as the least significant bit; bits
    // past the eighth are dropped; 0 when from > to.
    unsigned char GetBitsValue(unsigned char from, unsigned char to) const;
    // Bits from..to at their own positions: bit i weighs 2^(i mod 32); 0 when from > to.
    uint32_t GetVal(int from, int to) const;
    // Bit p := value for every position p (0..31) set in mask and inside the bytes.
    void SetBits(uint32_t mask, bool value);
    // Bit i := bit (i - from) of value for i = from..to; at most the 16 bits
    // from..from+15 are written (the width of value).
    void SetBitsValue(unsigned char from, unsigned char to, unsigned short value);

    // Sets the bit count; when the byte count grows (or there are no bytes) the
    // bytes are released as an array and new uninitialised ones allocated.
    void SetSize(int bits);
    // Deep copy of other's bytes (nothing when other has none); see SetSize.
    void Copy(const HVBitArray& other);
    // Copies the byte count's worth of bytes from p, allocating them first
    // when the array has none; nothing for a null p.
    void Copy(const unsigned char* p);
    // Copies the bytes to dst (nothing for a null dst).
    void CopyTo(unsigned char* dst) const;

    // Equal bit counts and equal bytes over the byte count.
    bool operator==(const HVBitArray& other) const;
    bool operator!=(const HVBitArray& other) const { return !(*this == other); }

    // Two upper-case hexadecimal digits per byte, byte 0 first; empty without bytes.
    std::string GetHexString() const;
    // bitCount characters '0'/'1', the highest-numbered bit first.
    std::string GetString() const;

    // The byte with only bit i mod 8 set.
    static unsigned char ConstructFlagByte(int i);
    // The byte with every bit set except bit i mod 8.
    static unsigned char ConstructHoleByte(int i);
    // Bit i (0..31, byte i div 8 in memory order) of v; false outside.
    static bool GetFlag(int i, uint32_t& v);
    // Bit i (0..31) of v := value; nothing outside.
    static void SetFlag(int i, bool value, uint32_t& v);
    // Bit i of b; false for i >= 8.
    static bool GetFlagByte(unsigned char i, unsigned char& b);
    // Bit i of b := value; nothing for i >= 8.
    static void SetFlagByte(unsigned char i, bool value, unsigned char& b);
    // The lowest set bit of value names a position k; bit k of v := on.
    // Nothing when value is 0.
    static void SetFlagFromValue(uint32_t value, bool on, uint32_t& v);
    // Byte i (0..3, memory order) of v := b; nothing for i > 3.
    static void SetDwordByte(uint32_t& v, unsigned char i, unsigned char b);
};

} // namespace YM
