#include <ymbase/platform/maps.h>

namespace YM {

namespace detail {

void MapNoMemory()
{
    throw new CMemoryException();
}

namespace {
inline std::uint64_t Mum(std::uint64_t a, std::uint64_t b) noexcept
{
    const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(r) ^ static_cast<std::uint64_t>(r >> 64);
}
inline std::uint64_t Load64(const unsigned char* p) noexcept
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
} // namespace

std::uint64_t HashBytes(const void* data, std::size_t len) noexcept
{
    constexpr std::uint64_t k0 = 0xa0761d6478bd642full, k1 = 0xe7037ed1a0b428dbull,
                            k2 = 0x8ebc6af09c88c6e3ull;
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = k0 ^ (len * k2);
    std::size_t n = len;
    while (n >= 16) {
        h = Mum(Load64(p) ^ k1, Load64(p + 8) ^ h);
        p += 16;
        n -= 16;
    }
    std::uint64_t a = 0, b = 0;
    if (n >= 8) {
        a = Load64(p);
        b = Load64(p + n - 8);
    } else if (n > 0) {
        unsigned char tmp[8] = {};
        std::memcpy(tmp, p, n);
        a = Load64(tmp);
    }
    h = Mum(a ^ k1, b ^ h);
    return Mum(h ^ k2, len ^ k1);
}

} // namespace detail

YM_IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
YM_IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)

CMapPtrToPtr::~CMapPtrToPtr() = default;

void CMapPtrToPtr::GetNextAssoc(POSITION& rPos, void*& rKey, void*& rValue) const
{
    if (!rPos)
        ThrowInvalidArg("null map position");
    auto* e = reinterpret_cast<Table::Entry*>(rPos);
    rKey = e->key;
    rValue = e->value;
    rPos = ToPos(m_table.Next(e));
}

void CMapPtrToPtr::InitHashTable(UINT nEntries, bool)
{
    m_table.Reserve(nEntries);
}

CMapStringToPtr::~CMapStringToPtr() = default;

void CMapStringToPtr::GetNextAssoc(POSITION& rPos, std::string& rKey, void*& rValue) const
{
    if (!rPos)
        ThrowInvalidArg("null map position");
    auto* e = reinterpret_cast<Table::Entry*>(rPos);
    rKey = e->key;
    rValue = e->value;
    rPos = ToPos(m_table.Next(e));
}

void CMapStringToPtr::InitHashTable(UINT nEntries, bool)
{
    m_table.Reserve(nEntries);
}

} // namespace YM
