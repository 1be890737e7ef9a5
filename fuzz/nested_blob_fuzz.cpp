// Arbitrary bytes walked as nested blobs: every inner and outer blob of a
// GetInnerBlob / GetOuterBlob chain must lie inside the bytes it came from.
// The same bytes are also walked as a BlobSet with a cursor.
#include <ymbase/data/blob.h>
#include <ymbase/data/blob_set.h>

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

// b's bytes lie within [lo, lo + n).
bool within(const YM::HVBlob& b, const unsigned char* lo, size_t n)
{
    if (b.size == 0)
        return true;
    return b.data >= lo && b.data + b.size <= lo + n;
}

void walk(const YM::HVBlob& b, int depth)
{
    if (depth > 32 || !b.IsValid())
        return;
    const YM::HVBlob inner = b.GetInnerBlob();
    const YM::HVBlob outer = b.GetOuterBlob();
    check(within(inner, b.data, b.size));
    check(within(outer, b.data, b.size));
    if (inner.IsValid()) {
        check(4 + uint64_t(inner.size) + outer.size == b.size);
        check(inner.data == b.data + 4);
    }
    // Touch every byte so that a wrong bound shows under the sanitizer.
    volatile unsigned sum = 0;
    for (uint32_t i = 0; i < inner.size; ++i)
        sum = sum + inner.data[i];
    for (uint32_t i = 0; i < outer.size; ++i)
        sum = sum + outer.data[i];
    walk(inner, depth + 1);
    walk(outer, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t len)
{
    if (len > (1u << 20))
        return 0;
    auto* copy = new unsigned char[len ? len : 1];
    if (len)
        std::memcpy(copy, bytes, len);
    const YM::HVBlob whole(static_cast<uint32_t>(len), copy);
    walk(whole, 0);

    // Nesting what was read gives the bytes back.
    const YM::HVBlob inner = whole.GetInnerBlob();
    if (inner.IsValid()) {
        const YM::HVBlob outer = whole.GetOuterBlob();
        YM::HVBlob again = inner * outer;
        check(again.IsSameData(whole));
        again.Delete();
    }

    // The same bytes as a set of pieces cut at the first byte's value.
    YM::BlobSet set;
    uint32_t at = 0;
    while (at < len) {
        const uint32_t piece = std::min<uint32_t>(static_cast<uint32_t>(len) - at, 1 + copy[at] % 7);
        set.Add(YM::HVBlob(piece, copy + at));
        at += piece;
    }
    check(set.GetLength() == len);
    if (set.GetSize() > 0) {
        YM::BlobSetPtr c = set.GetHead();
        uint32_t pos = 0;
        const uint32_t step = 1 + (len ? copy[0] % 5 : 0);
        while (set.IsValid(c)) {
            check(set.GetPosition(c.pointer) == pos);
            check(*c.pointer == copy[pos]);
            if (!set.Increment(c, step))
                break;
            pos += step;
        }
        check(pos + step >= len || set.IsValid(c));
        YM::HVBlob merged = set.GetMergedBlob();
        check(merged.IsSameData(whole));
        merged.Delete();
    }

    // Search and byte order stay inside the bytes.
    if (len >= 2) {
        const YM::HVBlob pattern(static_cast<uint32_t>(std::min<size_t>(len / 2, 8)), copy + len / 2);
        const unsigned char* hit = whole.FindData(pattern);
        check(hit != nullptr && whole.In(hit));
        check(whole.FindChar(copy[len - 1], 0) != nullptr);
    }
    YM::HVBlob swapped(whole, true);
    swapped.SwapEndianBytes();
    swapped.SwapEndianBytes();
    check(swapped.IsSameData(whole));
    swapped.DeleteData(); // a deep copy of no bytes still has a buffer, at size 0

    delete[] copy;
    return 0;
}
