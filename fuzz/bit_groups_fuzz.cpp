// Arbitrary bytes read and written as groups of bits: packed values must agree
// with bit-by-bit reads, writes must stay inside the bytes of the view, and
// spreading one blob over another keeps every bit.
#include <ymbase/data/bit_array.h>
#include <ymbase/data/blob.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t len)
{
    if (len < 4 || len > 4096)
        return 0;
    // The first two bytes choose the bit count (at most the bits of the rest).
    const size_t n = len - 2;
    auto* buf = new unsigned char[n];
    std::memcpy(buf, bytes + 2, n);
    const int maxBits = static_cast<int>(8 * n);
    const int bits = (bytes[0] | bytes[1] << 8) % (maxBits + 1);
    YM::HVBitArray view(buf, bits);
    check(view.GetByteCount() == (bits + 7) / 8);

    // Groups read from the bytes themselves.
    for (size_t k = 0; k + 1 < n; k += 2) {
        const unsigned char from = buf[k], to = buf[k + 1];
        uint32_t ref = 0;
        unsigned packed = 0;
        for (int i = from; i <= to; ++i) {
            if (view.Get(i)) {
                ref |= 1u << (i & 31);
                if (i - from < 8)
                    packed |= 1u << (i - from);
            }
        }
        check(view.GetVal(from, to) == (from > to ? 0 : ref));
        check(view.GetBitsValue(from, to) == (from > to ? 0 : packed));
    }

    const int first = view.FindFirstBit(true);
    check(first == -1 || (first < bits && view.Get(first)));
    for (int i = 0; i < (first < 0 ? bits : first); ++i)
        check(!view.Get(i));
    check(view.GetString().size() == static_cast<size_t>(bits));
    check(view.GetHexString().size() == 2 * static_cast<size_t>(view.GetByteCount()));

    // Writes: a 16-bit value at a place chosen by the input, read back.
    const unsigned char from = bytes[2 % len];
    const unsigned char to = static_cast<unsigned char>(from + bytes[3 % len] % 16);
    const unsigned short value = static_cast<unsigned short>(bytes[0] << 8 | bytes[1]);
    if (to >= from) {
        view.SetBitsValue(from, to, value);
        for (int i = from; i <= to; ++i)
            if (i < 8 * view.GetByteCount())
                check(view.Get(i) == (((value >> (i - from)) & 1) != 0));
    }
    view.SetBits(static_cast<uint32_t>(bytes[1]) * 0x01010101u, true);

    // Spreading a short blob over the whole one keeps its bits in order.
    YM::HVBlob whole(static_cast<uint32_t>(n), buf);
    const uint32_t m = 1 + bytes[0] % static_cast<uint32_t>(n);
    YM::HVBlob part(bytes + 2, m, false);
    whole.Inject(part);
    const float r = static_cast<float>(n) / static_cast<float>(m);
    if (r >= 1.0f && r * 8 * m < float(1 << 24)) {
        const YM::HVBitArray src = part.GetBits(), dst = whole.GetBits();
        int64_t prev = -1;
        for (int i = 0; i < src.bitCount; ++i) {
            int64_t j = static_cast<int64_t>(static_cast<float>(i) * r);
            if (j == prev)
                j = prev + 1;
            prev = j;
            if (j < dst.bitCount)
                check(dst.Get(static_cast<int>(j)) == src.Get(i));
        }
    }
    part.Delete();

    YM::HVBitArray copy;
    copy.Copy(view);
    check(copy == view);
    delete[] copy.data;
    delete[] buf;
    return 0;
}
