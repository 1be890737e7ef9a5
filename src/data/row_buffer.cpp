/*
 * Keeps a table of fixed-width rows in one contiguous heap block, row i starting at byte rowSize *
 * i, and describes the fields that make up a row. Byte sizes are computed in 64 bits, so a row
 * count times a width cannot wrap. Resizing goes through Allocate, which keeps the surviving rows
 * and resets reserve; AllocateEx then records the capacity in bytes, which spares AddNewRow a
 * reallocation on many calls. BufferEx owns its field definitions but only points at a table,
 * whose row width it matches to the fields before allocating.
 */
#include <ymbase/data/row_buffer.h>
#include <ymbase/platform/exception.h>
#include <ymbase/text/name_compare.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace YM {

namespace {

// A zeroed buffer of n bytes (null for 0); memory exhaustion throws CMemoryException.
unsigned char* newZeroed(uint64_t n)
{
    if (n == 0)
        return nullptr;
    // Refused before the cast to size_t, which would cut the value down on a 32-bit target.
    if (n > PTRDIFF_MAX)
        ThrowMemory();
    auto* p = new (std::nothrow) unsigned char[static_cast<size_t>(n)]();
    if (!p)
        ThrowMemory();
    return p;
}

uint64_t bytesOf(unsigned char rowSize, uint64_t rows) { return uint64_t(rowSize) * rows; }

} // namespace

BufferBase::BufferBase(unsigned char rs) : rowSize(rs) {}

BufferBase::BufferBase(unsigned char rs, uint32_t n) : rowSize(rs) { SetCount(n); }

// Deep copy of the rows in use; reserve is not taken over, because the new block has no spare
// rows.
BufferBase::BufferBase(const BufferBase& src) : rowSize(src.rowSize), count(src.count)
{
    const uint64_t n = bytesOf(rowSize, count);
    if (src.data && n) {
        data = newZeroed(n);
        std::memcpy(data, src.data, static_cast<size_t>(n));
    }
}

BufferBase& BufferBase::operator=(const BufferBase& src)
{
    rowSize = src.rowSize;
    count = src.count;
    reserve = src.reserve;
    data = src.data;
    return *this;
}

BufferBase::~BufferBase() { delete[] data; }

void BufferBase::Construct()
{
    rowSize = 0;
    count = 0;
    data = nullptr;
}

unsigned char* BufferBase::GetRow(uint32_t i) const
{
    if (!data || i >= count)
        return nullptr;
    return data + bytesOf(rowSize, i);
}

// Resizes to exactly n rows, keeping the first min(n, count) and zeroing the added ones. The new
// block is obtained before the old one is freed, so a throw leaves the table as it was. For n = 0
// the block becomes null.
void BufferBase::Allocate(uint32_t n)
{
    if (rowSize == 0)
        return;
    unsigned char* p = newZeroed(bytesOf(rowSize, n));
    if (p && data)
        std::memcpy(p, data, static_cast<size_t>(bytesOf(rowSize, std::min(n, count))));
    delete[] data;
    data = p;
    reserve = 0;
    count = n;
}

// Unlike Allocate(n), this drops the old contents and leaves a zeroed block for the current count.
void BufferBase::Allocate()
{
    DestroyNoCount();
    if (rowSize && count)
        data = newZeroed(bytesOf(rowSize, count));
}

// Here reserve is the capacity in bytes, and 0 means that none is recorded. With rowSize 8 and
// reserve 0, a request for 3 rows allocates exactly 3 and records 24. A request for 4 then needs
// 32, so 8 rows are allocated and 64 is recorded, which serves up to 8 rows without another
// allocation.
void BufferBase::AllocateEx(uint32_t n)
{
    const uint64_t needed = bytesOf(rowSize, n);
    if (reserve == 0) {
        if (needed > UINT32_MAX)
            ThrowMemory();
        Allocate(n);
        // Has to follow Allocate, which sets reserve to 0.
        reserve = static_cast<uint32_t>(needed);
    } else if (needed > reserve) {
        const uint64_t rows = 2 * uint64_t(n);
        if (rows > UINT32_MAX || bytesOf(rowSize, rows) > UINT32_MAX)
            ThrowMemory();
        Allocate(static_cast<uint32_t>(rows));
        // Allocate has set count to the doubled capacity, of which only n rows are in use.
        count = n;
        reserve = static_cast<uint32_t>(bytesOf(rowSize, rows));
    } else {
        // Rows within the reserve come back as they are: bytes left behind by RemoveRow are not
        // cleared.
        count = n;
    }
}

void BufferBase::SetCount(uint32_t n)
{
    if (n == count)
        return;
    // A zero row width makes the byte size 0 for any n, so the count then ends at 0 and not at n.
    if (bytesOf(rowSize, n) == 0)
        Clear();
    else
        Allocate(n);
}

void BufferBase::Clear()
{
    DestroyNoCount();
    count = 0;
}

void BufferBase::DestroyNoCount()
{
    delete[] data;
    data = nullptr;
    reserve = 0;
}

// The returned pointer holds until the next call that reallocates. With a zero row width Allocate
// does nothing, so an empty table stays empty and null is returned.
unsigned char* BufferBase::AddNewRow()
{
    if (count == UINT32_MAX)
        ThrowMemory();
    AllocateEx(count + 1);
    return count ? GetRow(count - 1) : nullptr;
}

void BufferBase::RemoveRow(uint32_t i)
{
    if (!data || i >= count)
        return;
    // The two ranges overlap whenever more than one row follows i, hence memmove. The block keeps
    // its size, leaving a spare row at the end.
    std::memmove(data + bytesOf(rowSize, i), data + bytesOf(rowSize, i + 1),
                 static_cast<size_t>(bytesOf(rowSize, count - i - 1)));
    --count;
}

void BufferBase::CopyRow(uint32_t to, uint32_t from)
{
    if (!data || to >= count || from >= count || to == from)
        return;
    std::memcpy(data + bytesOf(rowSize, to), data + bytesOf(rowSize, from), rowSize);
}

// Replaces this table with a deep copy of the rows of src from first onwards. A nonzero first at
// or past the end changes nothing, while first = 0 with an empty src empties this table. The old
// block is freed last, so a failed allocation also changes nothing.
void BufferBase::Copy(BufferBase& src, unsigned long long first)
{
    if (first != 0 && first >= src.count)
        return;
    const uint32_t rows = src.count - static_cast<uint32_t>(first);
    const uint64_t bytes = bytesOf(src.rowSize, rows);
    unsigned char* p = nullptr;
    if (bytes && src.data) {
        p = newZeroed(bytes);
        std::memcpy(p, src.data + bytesOf(src.rowSize, first), static_cast<size_t>(bytes));
    }
    const unsigned char rs = src.rowSize;
    delete[] data; // src may be this table: its rows are already copied
    data = p;
    rowSize = rs;
    count = p ? rows : 0;
    reserve = 0;
}

void BufferBase::CopyShallow(BufferBase& src, bool take)
{
    if (&src == this) {
        reserve = 0;
        return;
    }
    rowSize = src.rowSize;
    count = src.count;
    data = src.data;
    reserve = 0;
    // Each destructor deletes its data, so src has to give up the block for this table to be its
    // only owner.
    if (take) {
        src.count = 0;
        src.reserve = 0;
        src.data = nullptr;
    }
}

// Length of the run of equal rows at equal indices, from start to the first difference: {A, B, C}
// and {A, B, D} give 2 from row 0 and 1 from row 1.
uint32_t BufferBase::GetCountCoinsidingRows(BufferBase& other, unsigned long long start)
{
    if (rowSize != other.rowSize || !data || !other.data)
        return 0;
    const uint32_t n = std::min(count, other.count);
    if (start >= n)
        return 0;
    uint32_t k = static_cast<uint32_t>(start);
    while (k < n && std::memcmp(GetRow(k), other.GetRow(k), rowSize) == 0)
        ++k;
    return k - static_cast<uint32_t>(start);
}

bool BufferBase::IsOverlapping(BufferBase& other) { return GetCountCoinsidingRows(other, 0) != 0; }

bool BufferBase::IsSame(BufferBase& other)
{
    if (rowSize != other.rowSize || count != other.count)
        return false;
    const uint64_t bytes = bytesOf(rowSize, count);
    // Tables without any bytes are equal whatever their pointers, and a shared block needs no
    // comparison.
    if (bytes == 0 || data == other.data)
        return true;
    if (!data || !other.data)
        return false;
    return std::memcmp(data, other.data, static_cast<size_t>(bytes)) == 0;
}

// Appends the rows of other and returns the index of the first one. An empty other returns the
// current count, differing widths return 0, and a table without a row width adopts the one of
// other.
uint32_t BufferBase::Merge(BufferBase& other)
{
    if (other.count == 0 || !other.data)
        return count;
    if (rowSize == 0)
        rowSize = other.rowSize;
    if (rowSize != other.rowSize)
        return 0;
    const uint32_t k = count;
    const uint32_t m = other.count;
    if (uint64_t(k) + m > UINT32_MAX)
        ThrowMemory();
    SetCount(k + m);
    // When other is this table its rows now live at the start of the new buffer.
    const unsigned char* from = &other == this ? data : other.data;
    std::memcpy(data + bytesOf(rowSize, k), from, static_cast<size_t>(bytesOf(rowSize, m)));
    return k;
}

// Appends other without the leading rows that both tables share and returns the length of that
// run. For {A, B} and {A, B, C}, s is 2 and m is 1, so only C is added.
uint32_t BufferBase::Unite(BufferBase& other)
{
    const uint32_t s = GetCountCoinsidingRows(other, 0);
    if (s == 0) {
        Merge(other);
        return 0;
    }
    const uint32_t m = other.count - s;
    if (m == 0 || &other == this)
        return s;
    if (rowSize == 0)
        rowSize = other.rowSize;
    if (rowSize != other.rowSize)
        return s;
    const uint32_t k = count;
    if (uint64_t(k) + m > UINT32_MAX)
        ThrowMemory();
    SetCount(k + m);
    std::memcpy(data + bytesOf(rowSize, k), other.data + bytesOf(rowSize, s), static_cast<size_t>(bytesOf(rowSize, m)));
    return s;
}

// The table pointer is shared with other; the field definitions are copied.
BufferEx::BufferEx(const BufferEx& other) : data(other.data)
{
    if (other.fields && other.fieldCount) {
        fields = new FieldDefinition[other.fieldCount];
        std::copy(other.fields, other.fields + other.fieldCount, fields);
        fieldCount = other.fieldCount;
    }
}

BufferEx& BufferEx::operator=(const BufferEx& other)
{
    if (&other != this) {
        // The old fields move into copy, whose destructor frees them. If building the copy throws,
        // this object is unchanged.
        BufferEx copy(other);
        std::swap(data, copy.data);
        std::swap(fieldCount, copy.fieldCount);
        std::swap(fields, copy.fields);
    }
    return *this;
}

BufferEx::~BufferEx() { delete[] fields; }

// The array only grows; a smaller n keeps both the definitions and the count.
void BufferEx::SetFieldCount(unsigned char n)
{
    if (n <= fieldCount && (fields || n == 0))
        return;
    auto* p = new FieldDefinition[n];
    if (fields)
        std::copy(fields, fields + fieldCount, p);
    delete[] fields;
    fields = p;
    fieldCount = n;
}

void BufferEx::SetFieldDefinition(unsigned char i, unsigned char width, const std::string& first, const std::string& second)
{
    if (!fields || i >= fieldCount)
        return;
    fields[i].width = width;
    fields[i].first = first;
    fields[i].second = second;
}

void BufferEx::SetFieldDefinition(unsigned char i, unsigned char width, const char* first, const char* second)
{
    SetFieldDefinition(i, width, std::string(first ? first : ""), std::string(second ? second : ""));
}

unsigned char BufferEx::GetRowSize() const
{
    unsigned sum = 0;
    for (unsigned k = 0; fields && k < fieldCount; ++k)
        sum += fields[k].width;
    // Only the low 8 bits are kept: widths 200 and 100 give 44.
    return static_cast<unsigned char>(sum);
}

// Matches against the second string of each field; the lowest index wins, and -1 means no match.
int BufferEx::FindField(const char* name) const
{
    if (!name || !fields)
        return -1;
    for (int k = 0; k < fieldCount; ++k)
        if (hvNameEqual(fields[k].second, name))
            return k;
    return -1;
}

// Five rows of 4 bytes hold 20 bytes; at a new width of 6 the count becomes 3, so at most 18 old
// bytes are read.
void BufferEx::Allocate(uint32_t n)
{
    const unsigned char rs = GetRowSize();
    if (!data || rs == 0)
        return;
    if (rs != data->rowSize) {
        // Allocate copies old rows at the new width: count only the new-width
        // rows that the bytes in use fill entirely, so that no read passes them.
        data->count = static_cast<uint32_t>(bytesOf(data->rowSize, data->count) / rs);
        data->SetRowSize(rs);
    }
    data->Allocate(n);
}

} // namespace YM
