#pragma once
// Index utilities: IndexMultiByte, a bounded stack of byte-sized indices (a
// path of up to 20 levels), and IndexAlg, static operations on growable
// arrays of signed 64-bit indices.
#include <ymbase/platform/array.h>
#include <ymbase/platform/export.h>
#include <ymbase/platform/ptr_list.h>

#include <cstdint>

namespace YM {

// Up to 20 byte entries; entry 0 is the first pushed. Entries from m_count up
// are stale.
class YM_API IndexMultiByte {
public:
    static constexpr unsigned char kMaxCount = 20;

    unsigned char m_bytes[kMaxCount];
    unsigned char m_count;

    // All entries and the count 0.
    IndexMultiByte();
    IndexMultiByte(const IndexMultiByte&) = default;
    IndexMultiByte& operator=(const IndexMultiByte& other);
    ~IndexMultiByte();

    // Stores b at m_count and counts it; nothing on a full stack.
    void Push(unsigned char b);
    // Drops the last entry (its byte is kept); nothing on an empty stack.
    void Pop();
};

// A growable array of signed 64-bit indices.
typedef CArray<std::int64_t> IndexArray;

class YM_API IndexAlg {
public:
    IndexAlg() = default;
    IndexAlg& operator=(const IndexAlg&) = default;
    ~IndexAlg() = default;

    // Number of distinct values in a; 0 for an empty array.
    static std::int64_t CountUnique(const IndexArray& a);
    // Gives each value of a a dense id from 0 in the order of its first
    // occurrence: index[i] = the id of a[i], unique[id] = its value. Both
    // outputs are resized and overwritten; either may be a itself.
    static void Compactify(const IndexArray& a, IndexArray& index, IndexArray& unique);
    // Appends to out one new heap array (IndexArray*) per run of a between
    // separators (-1), empty runs included, but none after a final separator
    // and none for an empty a. The list is not cleared; the caller owns and
    // deletes the arrays. A failed allocation propagates; arrays already
    // appended stay in the list.
    static void SplitIndex(const IndexArray& a, CPtrList& out);
};

} // namespace YM
