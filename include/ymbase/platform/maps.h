#pragma once
// CMapPtrToPtr and CMapStringToPtr: hash maps from an untyped pointer or a
// string (compared byte-wise, case-sensitive) to an untyped pointer.
//
// Both are open-addressing tables with one control byte per slot, probed 16
// slots at a time. A walk (GetStartPosition / GetNextAssoc) visits every entry
// exactly once, in no particular order; removing entries during a walk is
// allowed (it never moves other entries), adding entries invalidates the walk's
// POSITION. References returned by operator[] stay valid until the next
// insertion of a new key. Values are borrowed: the maps free nothing they hold.
#include <ymbase/platform/exception.h>
#include <ymbase/platform/export.h>
#include <ymbase/platform/object.h>
#include <ymbase/platform/types.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace YM {

namespace detail {

[[noreturn]] YM_API void MapNoMemory();

inline std::uint64_t MixPtr(const void* p) noexcept
{
    std::uint64_t x = reinterpret_cast<std::uintptr_t>(p);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    return x;
}

// Hash of a byte string, 8 bytes a step.
inline std::uint64_t HashMum(std::uint64_t a, std::uint64_t b) noexcept
{
    const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(r) ^ static_cast<std::uint64_t>(r >> 64);
}
inline std::uint64_t HashLoad64(const unsigned char* p) noexcept
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline std::uint64_t HashLoad32(const unsigned char* p) noexcept
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
// 64-bit hash of len bytes: 16 bytes a step, short keys and tails read with
// overlapping loads that stay inside the key.
inline std::uint64_t HashBytes(const void* data, std::size_t len) noexcept
{
    constexpr std::uint64_t k0 = 0xa0761d6478bd642full, k1 = 0xe7037ed1a0b428dbull,
                            k2 = 0x8ebc6af09c88c6e3ull;
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = k0 ^ (len * k2);
    std::uint64_t a = 0, b = 0;
    if (len <= 16) {
        if (len >= 8) {
            a = HashLoad64(p);
            b = HashLoad64(p + len - 8);
        } else if (len >= 4) {
            a = HashLoad32(p);
            b = HashLoad32(p + len - 4);
        } else if (len > 0) {
            a = (std::uint64_t(p[0]) << 16) | (std::uint64_t(p[len >> 1]) << 8) | p[len - 1];
        }
    } else {
        std::size_t n = len;
        while (n > 16) {
            h = HashMum(HashLoad64(p) ^ k1, HashLoad64(p + 8) ^ h);
            p += 16;
            n -= 16;
        }
        a = HashLoad64(p + n - 16);
        b = HashLoad64(p + n - 8);
    }
    h = HashMum(a ^ k1, b ^ h);
    return HashMum(h ^ k2, len ^ k1);
}

// Open-addressing table of {Key, void*} entries. Traits give Hash(k) and
// Eq(storedKey, k) for every key form K used for lookups, and Make(k) -> Key.
template <class Key, class Traits>
class HashTable {
public:
    struct Entry {
        Key key;
        void* value;
    };
    static constexpr std::size_t kGroup = 16;
    static constexpr std::uint8_t kEmpty = 0x80;
    static constexpr std::uint8_t kDeleted = 0xFE;

    HashTable() noexcept = default;
    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;
    ~HashTable() { Free(); }

    std::size_t Count() const noexcept { return m_count; }
    std::size_t Capacity() const noexcept { return m_cap; }

    template <class K>
    Entry* Find(const K& k) const noexcept
    {
        if (m_count == 0)
            return nullptr;
        const std::uint64_t h = Traits::Hash(k);
        const std::uint8_t h7 = std::uint8_t(h & 0x7F);
        std::size_t pos = std::size_t(h >> 7) & m_mask;
        // An entry mostly sits in one of the first slots of its group: start
        // fetching them together with the control bytes rather than after.
        PrefetchEntries(pos);
        for (;;) {
            unsigned match = MatchByte(pos, h7);
            while (match) {
                const std::size_t i = (pos + unsigned(__builtin_ctz(match))) & m_mask;
                if (Traits::Eq(m_entries[i].key, k)) [[likely]]
                    return &m_entries[i];
                match &= match - 1;
            }
            if (MatchByte(pos, kEmpty))
                return nullptr;
            pos = (pos + kGroup) & m_mask;
        }
    }

    // The entry of k, inserted with a null value when missing.
    template <class K>
    Entry& FindOrInsert(const K& k)
    {
        if (Entry* e = Find(k))
            return *e;
        if (m_count + m_deleted + 1 > m_maxLoad)
            Grow();
        const std::uint64_t h = Traits::Hash(k);
        std::size_t pos = std::size_t(h >> 7) & m_mask;
        for (;;) {
            unsigned free = MatchFree(pos);
            if (free) {
                const std::size_t i = (pos + unsigned(__builtin_ctz(free))) & m_mask;
                Entry* e = &m_entries[i];
                ::new (static_cast<void*>(e)) Entry{Traits::Make(k), nullptr};
                if (m_ctrl[i] == kDeleted)
                    --m_deleted;
                SetCtrl(i, std::uint8_t(h & 0x7F));
                ++m_count;
                return *e;
            }
            pos = (pos + kGroup) & m_mask;
        }
    }

    template <class K>
    bool Erase(const K& k) noexcept
    {
        Entry* e = Find(k);
        if (!e)
            return false;
        const std::size_t i = std::size_t(e - m_entries);
        e->~Entry();
        SetCtrl(i, kDeleted);
        ++m_deleted;
        --m_count;
        return true;
    }

    void Clear() noexcept { Free(); }

    // Makes room for n entries without further growth.
    void Reserve(std::size_t n)
    {
        std::size_t cap = kGroup;
        while (cap - cap / 8 < n + 1)
            cap *= 2;
        if (cap > m_cap)
            Rehash(cap);
    }

    // First entry in slot order, or null.
    Entry* First() const noexcept { return NextFrom(0); }
    // The entry after e in slot order, or null.
    Entry* Next(const Entry* e) const noexcept { return NextFrom(std::size_t(e - m_entries) + 1); }

private:
    Entry* NextFrom(std::size_t i) const noexcept
    {
        for (; i < m_cap; ++i)
            if (m_ctrl[i] < 0x80)
                return &m_entries[i];
        return nullptr;
    }
    void PrefetchEntries(std::size_t pos) const noexcept
    {
        // The second line may lie past the table's end: a prefetch never faults.
        const std::uintptr_t p = reinterpret_cast<std::uintptr_t>(m_entries + pos);
        __builtin_prefetch(reinterpret_cast<const void*>(p));
        __builtin_prefetch(reinterpret_cast<const void*>(p + 64));
    }
    void SetCtrl(std::size_t i, std::uint8_t c) noexcept
    {
        m_ctrl[i] = c;
        if (i < kGroup)
            m_ctrl[m_cap + i] = c;
    }
#if defined(__SSE2__)
    unsigned MatchByte(std::size_t pos, std::uint8_t b) const noexcept
    {
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_ctrl + pos));
        return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(g, _mm_set1_epi8(char(b)))));
    }
    // Empty or deleted slots (control bytes with the high bit set).
    unsigned MatchFree(std::size_t pos) const noexcept
    {
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_ctrl + pos));
        return unsigned(_mm_movemask_epi8(g));
    }
#else
    unsigned MatchByte(std::size_t pos, std::uint8_t b) const noexcept
    {
        unsigned m = 0;
        for (unsigned k = 0; k < kGroup; ++k)
            m |= unsigned(m_ctrl[pos + k] == b) << k;
        return m;
    }
    unsigned MatchFree(std::size_t pos) const noexcept
    {
        unsigned m = 0;
        for (unsigned k = 0; k < kGroup; ++k)
            m |= unsigned(m_ctrl[pos + k] >= 0x80) << k;
        return m;
    }
#endif
    void Grow()
    {
        std::size_t cap = m_cap ? m_cap : kGroup;
        if (m_count + 1 > cap / 2)
            cap *= 2; // otherwise mostly tombstones: rehash in place size
        Rehash(cap);
    }
    void Rehash(std::size_t cap)
    {
        if (cap > (SIZE_MAX / 2) / sizeof(Entry))
            MapNoMemory();
        auto* entries = static_cast<Entry*>(std::malloc(cap * sizeof(Entry)));
        auto* ctrl = static_cast<std::uint8_t*>(std::malloc(cap + kGroup));
        if (!entries || !ctrl) {
            std::free(entries);
            std::free(ctrl);
            MapNoMemory();
        }
        std::memset(ctrl, kEmpty, cap + kGroup);
        const std::size_t mask = cap - 1;
        for (std::size_t i = 0; i < m_cap; ++i) {
            if (m_ctrl[i] >= 0x80)
                continue;
            Entry& old = m_entries[i];
            const std::uint64_t h = Traits::Hash(old.key);
            std::size_t pos = std::size_t(h >> 7) & mask;
            for (;;) {
                bool placed = false;
                for (std::size_t k = 0; k < kGroup; ++k) {
                    const std::size_t j = (pos + k) & mask;
                    if (ctrl[j] == kEmpty) {
                        ::new (static_cast<void*>(&entries[j])) Entry{std::move(old.key), old.value};
                        old.~Entry();
                        ctrl[j] = std::uint8_t(h & 0x7F);
                        if (j < kGroup)
                            ctrl[cap + j] = ctrl[j];
                        placed = true;
                        break;
                    }
                }
                if (placed)
                    break;
                pos = (pos + kGroup) & mask;
            }
        }
        std::free(m_entries);
        std::free(m_ctrl);
        m_entries = entries;
        m_ctrl = ctrl;
        m_cap = cap;
        m_mask = mask;
        m_maxLoad = cap - cap / 8;
        m_deleted = 0;
    }
    void Free() noexcept
    {
        for (std::size_t i = 0; i < m_cap; ++i)
            if (m_ctrl[i] < 0x80)
                m_entries[i].~Entry();
        std::free(m_entries);
        std::free(m_ctrl);
        m_entries = nullptr;
        m_ctrl = nullptr;
        m_cap = m_mask = m_count = m_deleted = m_maxLoad = 0;
    }

    Entry* m_entries = nullptr;
    std::uint8_t* m_ctrl = nullptr; // m_cap + kGroup bytes; the last kGroup mirror the first
    std::size_t m_cap = 0;          // a power of two >= kGroup, or 0
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
    std::size_t m_deleted = 0;
    std::size_t m_maxLoad = 0;
};

struct PtrKeyTraits {
    static std::uint64_t Hash(void* k) noexcept { return MixPtr(k); }
    static bool Eq(void* a, void* b) noexcept { return a == b; }
    static void* Make(void* k) noexcept { return k; }
};

// A map's own copy of a string key: up to kInline bytes inside the table's
// entry (no separate block to fetch on a lookup), longer ones on the heap.
// Move-only; a moved-from key is empty.
class MapKey {
public:
    static constexpr std::size_t kInline = 36;

    explicit MapKey(std::string_view s)
        : m_size(CheckedSize(s.size()))
    {
        char* d = m_inline;
        if (s.size() > kInline) {
            d = static_cast<char*>(std::malloc(s.size()));
            if (!d)
                MapNoMemory();
            m_heap = d;
        }
        if (!s.empty())
            std::memcpy(d, s.data(), s.size());
    }
    MapKey(MapKey&& o) noexcept
        : m_size(o.m_size)
    {
        std::memcpy(m_inline, o.m_inline, kInline); // the heap pointer too, when long
        o.m_size = 0;
    }
    MapKey(const MapKey&) = delete;
    MapKey& operator=(const MapKey&) = delete;
    MapKey& operator=(MapKey&&) = delete;
    ~MapKey()
    {
        if (m_size > kInline)
            std::free(m_heap);
    }

    const char* data() const noexcept { return m_size > kInline ? m_heap : m_inline; }
    std::size_t size() const noexcept { return m_size; }
    std::string_view view() const noexcept { return {data(), m_size}; }

private:
    static std::uint32_t CheckedSize(std::size_t n)
    {
        if (n > UINT32_MAX)
            MapNoMemory();
        return std::uint32_t(n);
    }
    union {
        char m_inline[kInline];
        char* m_heap;
    };
    std::uint32_t m_size;
};

struct StringKeyTraits {
    static std::uint64_t Hash(const MapKey& k) noexcept { return HashBytes(k.data(), k.size()); }
    static std::uint64_t Hash(std::string_view k) noexcept { return HashBytes(k.data(), k.size()); }
    static bool Eq(const MapKey& a, std::string_view b) noexcept { return Eq(a.view(), b); }
    static bool Eq(std::string_view a, std::string_view b) noexcept
    {
        const std::size_t n = b.size();
        if (a.size() != n)
            return false;
        const auto* p = reinterpret_cast<const unsigned char*>(a.data());
        const auto* q = reinterpret_cast<const unsigned char*>(b.data());
        // Up to 16 bytes inline, with overlapping loads that stay inside both keys.
        if (n >= 8 && n <= 16)
            return ((HashLoad64(p) ^ HashLoad64(q)) | (HashLoad64(p + n - 8) ^ HashLoad64(q + n - 8))) == 0;
        if (n >= 4 && n < 8)
            return ((HashLoad32(p) ^ HashLoad32(q)) | (HashLoad32(p + n - 4) ^ HashLoad32(q + n - 4))) == 0;
        return std::memcmp(p, q, n) == 0;
    }
    static MapKey Make(std::string_view k) { return MapKey(k); }
};

} // namespace detail

// Map from untyped pointer (any value, null included) to untyped pointer.
class YM_API CMapPtrToPtr : public CObject {
    YM_DECLARE_DYNAMIC(CMapPtrToPtr)
    using Table = detail::HashTable<void*, detail::PtrKeyTraits>;

public:
    CMapPtrToPtr() = default;
    CMapPtrToPtr(const CMapPtrToPtr&) = delete;
    CMapPtrToPtr& operator=(const CMapPtrToPtr&) = delete;
    ~CMapPtrToPtr() override;

    INT_PTR GetCount() const noexcept { return INT_PTR(m_table.Count()); }
    INT_PTR GetSize() const noexcept { return INT_PTR(m_table.Count()); }
    bool IsEmpty() const noexcept { return m_table.Count() == 0; }

    // True and the value when key is present; rValue untouched otherwise.
    bool Lookup(void* key, void*& rValue) const noexcept
    {
        if (auto* e = m_table.Find(key)) {
            rValue = e->value;
            return true;
        }
        return false;
    }
    // The value slot of key, created null when missing.
    void*& operator[](void* key) { return m_table.FindOrInsert(key).value; }
    // Adds or replaces the association.
    void SetAt(void* key, void* newValue) { m_table.FindOrInsert(key).value = newValue; }
    // Removes the association; false when key was absent.
    bool RemoveKey(void* key) noexcept { return m_table.Erase(key); }
    // Removes every association and releases the table.
    void RemoveAll() noexcept { m_table.Clear(); }

    // Position of the first association of a walk, null when empty.
    POSITION GetStartPosition() const noexcept { return ToPos(m_table.First()); }
    // The association at rPos; rPos moves to the next one (null after the
    // last). A null rPos throws CInvalidArgException.
    void GetNextAssoc(POSITION& rPos, void*& rKey, void*& rValue) const;

    // Prepares the table for about nEntries associations (never shrinks).
    void InitHashTable(UINT nEntries, bool bAllocNow = true);
    // Number of slots in the table.
    UINT GetHashTableSize() const noexcept { return UINT(m_table.Capacity()); }

private:
    static POSITION ToPos(Table::Entry* e) noexcept { return reinterpret_cast<POSITION>(e); }
    Table m_table;
};

// Map from 8-bit string (byte-wise, case-sensitive) to untyped pointer. The
// map keeps its own copy of every key. A null const char* key is absent for
// Lookup and RemoveKey and throws CInvalidArgException for SetAt and [].
class YM_API CMapStringToPtr : public CObject {
    YM_DECLARE_DYNAMIC(CMapStringToPtr)
    using Table = detail::HashTable<detail::MapKey, detail::StringKeyTraits>;

public:
    CMapStringToPtr() = default;
    CMapStringToPtr(const CMapStringToPtr&) = delete;
    CMapStringToPtr& operator=(const CMapStringToPtr&) = delete;
    ~CMapStringToPtr() override;

    INT_PTR GetCount() const noexcept { return INT_PTR(m_table.Count()); }
    INT_PTR GetSize() const noexcept { return INT_PTR(m_table.Count()); }
    bool IsEmpty() const noexcept { return m_table.Count() == 0; }

    bool Lookup(std::string_view key, void*& rValue) const noexcept
    {
        if (auto* e = m_table.Find(key)) {
            rValue = e->value;
            return true;
        }
        return false;
    }
    bool Lookup(const char* key, void*& rValue) const noexcept
    {
        return key ? Lookup(std::string_view(key), rValue) : false;
    }
    void*& operator[](std::string_view key) { return m_table.FindOrInsert(key).value; }
    void*& operator[](const char* key) { return (*this)[std::string_view(NeedKey(key))]; }
    void SetAt(std::string_view key, void* newValue) { m_table.FindOrInsert(key).value = newValue; }
    void SetAt(const char* key, void* newValue) { SetAt(std::string_view(NeedKey(key)), newValue); }
    bool RemoveKey(std::string_view key) noexcept { return m_table.Erase(key); }
    bool RemoveKey(const char* key) noexcept { return key ? RemoveKey(std::string_view(key)) : false; }
    void RemoveAll() noexcept { m_table.Clear(); }

    POSITION GetStartPosition() const noexcept { return ToPos(m_table.First()); }
    // The association at rPos; rPos moves on (null after the last). A null
    // rPos throws CInvalidArgException.
    void GetNextAssoc(POSITION& rPos, std::string& rKey, void*& rValue) const;

    void InitHashTable(UINT nEntries, bool bAllocNow = true);
    UINT GetHashTableSize() const noexcept { return UINT(m_table.Capacity()); }

private:
    static const char* NeedKey(const char* key)
    {
        if (!key)
            ThrowInvalidArg("null map key");
        return key;
    }
    static POSITION ToPos(Table::Entry* e) noexcept { return reinterpret_cast<POSITION>(e); }
    Table m_table;
};

} // namespace YM
