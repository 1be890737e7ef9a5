/*
 * Searches a pointer map backwards, from a value to its key, and prints its pairs for debugging;
 * both walk the associations from GetStartPosition through GetNextAssoc until the position becomes
 * null.
 */
#include <ymbase/data/ptr_map.h>

#include <cstdint>
#include <cstdio>

namespace YM {

namespace {
unsigned low32(const void* p)
{
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p) & 0xFFFFFFFFu);
}
} // namespace

MapPtrToPtrQN::MapPtrToPtrQN() = default;
MapPtrToPtrQN::~MapPtrToPtrQN() = default;

// A linear scan over the pairs: if several keys hold the value, the first in iteration order is
// returned, and null may also be a stored null key.
void* MapPtrToPtrQN::FindValue(void* value) const
{
    POSITION pos = GetStartPosition();
    while (pos) {
        void* key = nullptr;
        void* v = nullptr;
        GetNextAssoc(pos, key, v);
        if (v == value)
            return key;
    }
    return nullptr;
}

void MapPtrToPtrQN::Pr() const
{
    std::printf("MapPtrToPtrQN: 0x%08x count=%d map (key, value):\n", low32(this),
                static_cast<int>(static_cast<int32_t>(GetCount())));
    POSITION pos = GetStartPosition();
    int printed = 0;
    while (pos && printed < 20) {
        void* key = nullptr;
        void* v = nullptr;
        GetNextAssoc(pos, key, v);
        std::printf("0x%08x   0x%08x\n", low32(key), low32(v));
        ++printed;
    }
    if (pos)
        std::printf("First 20 pairs. Has more");
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace YM
