/*
 * Moves fixed-width values to and from raw bytes without bounds checks, so callers provide 8
 * bytes, or 4 for PutU32; doubles pass through the 64-bit pair as bit patterns.
 */
#pragma once
// Little-endian fields of the binary record forms, whatever the host's order.
#include <bit>
#include <cstdint>
#include <cstring>

namespace YM::forms {

inline void PutU64(unsigned char* p, uint64_t v)
{
    if constexpr (std::endian::native == std::endian::little) {
        // memcpy lets p have any alignment.
        std::memcpy(p, &v, 8);
    } else {
        for (int i = 0; i < 8; ++i)
            p[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

inline uint64_t GetU64(const unsigned char* p)
{
    uint64_t v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, 8);
    } else {
        // Widening comes first: a byte promoted to int could not be shifted by 32 or more.
        for (int i = 0; i < 8; ++i)
            v |= uint64_t(p[i]) << (8 * i);
    }
    return v;
}

inline void PutU32(unsigned char* p, uint32_t v)
{
    // Lowest byte first: 0x0102 is stored as 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

inline void PutDouble(unsigned char* p, double v) { PutU64(p, std::bit_cast<uint64_t>(v)); }
inline double GetDouble(const unsigned char* p) { return std::bit_cast<double>(GetU64(p)); }

} // namespace YM::forms
