/*
 * Keeps a small bounded stack of bytes, and works on arrays of 64-bit indices: counting distinct
 * values, renumbering them densely and cutting an array at its -1 separators.
 */
#include <ymbase/frame/index_alg.h>

#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace YM {

IndexMultiByte::IndexMultiByte() : m_count(0) { std::memset(m_bytes, 0, sizeof m_bytes); }

IndexMultiByte& IndexMultiByte::operator=(const IndexMultiByte& other)
{
    std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
    m_count = other.m_count;
    return *this;
}

IndexMultiByte::~IndexMultiByte() = default;

// A push onto a full stack is ignored, as is a pop from an empty one, so m_count stays within
// 0..kMaxCount.
void IndexMultiByte::Push(unsigned char b)
{
    if (m_count < kMaxCount)
        m_bytes[m_count++] = b;
}

void IndexMultiByte::Pop()
{
    if (m_count > 0)
        --m_count;
}

std::int64_t IndexAlg::CountUnique(const IndexArray& a)
{
    const INT_PTR n = a.GetSize();
    const std::int64_t* d = a.GetData();
    std::unordered_set<std::int64_t> seen;
    seen.reserve(std::size_t(n));
    std::int64_t count = 0;
    for (INT_PTR i = 0; i < n; ++i)
        count += seen.insert(d[i]).second ? 1 : 0;
    return count;
}

// Numbers the values by first appearance, so that unique[index[i]] equals a[i]: {7, 3, 7} gives
// unique {7, 3} and index {0, 1, 0}.
void IndexAlg::Compactify(const IndexArray& a, IndexArray& index, IndexArray& unique)
{
    std::unique_ptr<IndexArray> copy;
    const IndexArray* src = &a;
    // Resizing and filling an output would overwrite the input if they are the same array.
    if (&a == &index || &a == &unique) {
        copy = std::make_unique<IndexArray>(a);
        src = copy.get();
    }
    const INT_PTR n = src->GetSize();
    unique.SetSize(INT_PTR(CountUnique(*src)));
    index.SetSize(n);
    const std::int64_t* in = src->GetData();
    std::unordered_map<std::int64_t, std::int64_t> ids;
    ids.reserve(std::size_t(n));
    std::int64_t next = 0;
    for (INT_PTR i = 0; i < n; ++i) {
        const std::int64_t v = in[i];
        const auto [it, added] = ids.try_emplace(v, next);
        index.GetData()[i] = it->second;
        if (added)
            unique.GetData()[next++] = v;
    }
}

// {4, 5, -1, 6} yields {4, 5} and {6}. A leading or doubled -1 yields an empty piece, a trailing
// one does not.
void IndexAlg::SplitIndex(const IndexArray& a, CPtrList& out)
{
    const INT_PTR n = a.GetSize();
    const std::int64_t* d = a.GetData();
    INT_PTR s = 0;
    while (s < n) {
        INT_PTR e = s;
        while (e < n && d[e] != -1)
            ++e;
        auto piece = std::make_unique<IndexArray>();
        piece->SetSize(e - s);
        if (e > s)
            std::memcpy(piece->GetData(), d + s, sizeof(std::int64_t) * std::size_t(e - s));
        out.AddTail(piece.get());
        // Released only after AddTail, so the piece is freed if that throws.
        piece.release();
        s = e + 1;
    }
}

} // namespace YM
