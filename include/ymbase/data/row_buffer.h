#pragma once
// BufferBase: a contiguous table of fixed-size rows (1 to 255 bytes) that owns
// one buffer; BufferEx: a layout of named fields that sizes an attached table.
//
// Invariants of BufferBase: row i lives at data + rowSize * i for i < count;
// reserve is 0 when the buffer holds exactly count rows, else the buffer's
// capacity in bytes (grown by doubling, AllocateEx). Sizes beyond memory throw
// `new CMemoryException`; a row index at or past the count changes nothing
// (GetRow gives null, RemoveRow and CopyRow do nothing).
#include <ymbase/platform/export.h>

#include <cstdint>
#include <string>

namespace YM {

class PCExBase;

class YM_API BufferBase {
public:
    unsigned char rowSize = 0;    // bytes per row; 0 means not yet set
    uint32_t count = 0;           // rows in use
    uint32_t reserve = 0;         // capacity in bytes after AllocateEx; 0: exactly count rows
    unsigned char* data = nullptr; // the rows; owned

    BufferBase() = default;
    explicit BufferBase(unsigned char rowSize);
    // That row size, then SetCount(n).
    BufferBase(unsigned char rowSize, uint32_t n);
    // A deep copy: its own buffer holding src's rows (reserve 0).
    BufferBase(const BufferBase& src);
    // Copies the four fields: both tables then share one buffer, and one of
    // them must be forgotten with Construct() before both are destroyed.
    BufferBase& operator=(const BufferBase& src);
    // Releases the buffer.
    ~BufferBase();

    // Row size, count and buffer pointer set to 0; nothing is released.
    void Construct();
    unsigned char GetRowSize() const { return rowSize; }
    // Sets the row size and nothing else.
    void SetRowSize(unsigned char n) { rowSize = n; }
    uint32_t GetCount() const { return count; }
    bool IsInRange(uint32_t i) const { return i < count; }
    unsigned char* GetData() const { return data; }
    // Row i, or null when there is no buffer or i >= count.
    unsigned char* GetRow(uint32_t i) const;

    // Nothing when the row size is 0; otherwise a zeroed buffer of n rows
    // holding the old rows as far as they fit; count n, reserve 0.
    void Allocate(uint32_t n);
    // Releases the buffer, reserve 0; then a zeroed buffer of count rows when
    // row size and count are both non-zero.
    void Allocate();
    // Grows to n rows keeping a doubling reserve: exact when reserve is 0,
    // room for 2n rows when the reserve is exhausted, else only count = n.
    void AllocateEx(uint32_t n);
    // Nothing when n == count; else a new buffer of n rows keeping the old
    // ones as far as they fit (new rows zero), reserve 0; no buffer and count
    // 0 when row size * n is 0.
    void SetCount(uint32_t n);
    // Releases the buffer; count 0, reserve 0; the row size stays.
    void Clear();
    // Releases the buffer, reserve 0; the count stays (Allocate() rebuilds it).
    void DestroyNoCount();
    // AllocateEx(count + 1); the new last row, or null when there is no buffer.
    unsigned char* AddNewRow();
    // Moves the rows after i down by one and decrements the count (the buffer
    // and reserve stay). Nothing without a buffer or for i >= count.
    void RemoveRow(uint32_t i);
    // Copies row `from` over row `to`; nothing when either index is >= count.
    void CopyRow(uint32_t to, uint32_t from);

    // Replaces this buffer by a new one holding src's rows from `first` to its
    // end, with src's row size; reserve 0. Nothing when first != 0 and
    // first >= src's count.
    void Copy(BufferBase& src, unsigned long long first);
    // Takes src's row size, count and buffer pointer without copying (reserve
    // 0); with take, src forgets its buffer. This table's previous buffer is
    // not released.
    void CopyShallow(BufferBase& src, bool take);
    // Number of consecutive byte-equal rows of both tables from index start;
    // 0 when the row sizes differ or start >= the smaller count.
    uint32_t GetCountCoinsidingRows(BufferBase& other, unsigned long long start);
    // The first rows of both tables are equal.
    bool IsOverlapping(BufferBase& other);
    // Equal row sizes, counts and bytes (two empty tables are the same).
    bool IsSame(BufferBase& other);
    // Appends all rows of other; the index of the first appended row (this
    // count when other has none); 0 and nothing changed when the row sizes differ.
    uint32_t Merge(BufferBase& other);
    // Appends the rows of other after those both tables share at their start;
    // returns the number of shared rows (0: other was merged whole).
    uint32_t Unite(BufferBase& other);

    // The XML form "BB": "SR", "C", "Bn" and, with rows, "Dt" (hexadecimal
    // text when hex, else the rows' little-endian 32-bit words in decimal).
    // Loading reads the first child "BB" of the current element: with row
    // size x count 0 both are taken; otherwise they are taken with new zeroed
    // rows filled from "Dt" only when its text can back them (hexadecimal: 2
    // characters per byte; decimal: 2 per whole word, the last one 1). A
    // missing or shorter "Dt", or a product beyond 32 bits, leaves the buffer
    // as it was. Other modes: nothing.
    void PersistXML(PCExBase& pc, bool hex);
};

// One field of a row layout: a width in bytes and two texts, the second being
// the field's name.
struct YM_API FieldDefinition {
    unsigned char width = 0;
    std::string first;
    std::string second;
};

class YM_API BufferEx {
public:
    BufferBase* data = nullptr;         // the attached table; not owned
    unsigned char fieldCount = 0;       // number of field definitions
    FieldDefinition* fields = nullptr;  // owned; null when there are none

    BufferEx() = default;
    // Copies and assignment copy the definitions (each object owns its own);
    // the attached table is shared.
    BufferEx(const BufferEx& other);
    BufferEx& operator=(const BufferEx& other);
    // Releases the definitions; the attached table is not touched.
    ~BufferEx();

    void AttachData(BufferBase* p) { data = p; }
    // Grows to n definitions (new ones width 0, empty texts); a smaller or
    // equal n changes nothing.
    void SetFieldCount(unsigned char n);
    // Sets definition i; nothing when i >= the field count. A null text is empty.
    void SetFieldDefinition(unsigned char i, unsigned char width, const std::string& first, const std::string& second);
    void SetFieldDefinition(unsigned char i, unsigned char width, const char* first, const char* second);
    unsigned char GetFieldCount() const { return fieldCount; }
    // The sum of the widths in 8-bit arithmetic (wraps past 255).
    unsigned char GetRowSize() const;
    // Index of the first field whose name (second text) equals name
    // (hvNameEqual); -1 when there is none or name is null.
    int FindField(const char* name) const;
    // With a table attached and a non-zero row size: sets the table's row size
    // to it and calls the table's Allocate(n). When the width changes, the old
    // bytes in use are kept as far as they fill whole rows of the new width.
    void Allocate(uint32_t n);
};

} // namespace YM
