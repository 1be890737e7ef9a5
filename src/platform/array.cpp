/*
 * Plain functions that forward to a CArchive or throw on behalf of their callers. The two throwing
 * ones raise heap-allocated exception pointers, so whoever catches one must release it.
 */
#include <ymbase/platform/archive.h>
#include <ymbase/platform/array.h>

namespace YM::detail {

void ArrayBadIndex()
{
    throw new CInvalidArgException("array index out of range");
}

void ArrayNoMemory()
{
    throw new CMemoryException();
}

bool ArchiveIsStoring(CArchive& ar)
{
    return ar.IsStoring();
}

void ArchiveWriteCount(CArchive& ar, std::uint64_t n)
{
    ar.WriteCount(n);
}

std::uint64_t ArchiveReadCount(CArchive& ar)
{
    return ar.ReadCount();
}

void ArchiveWriteBytes(CArchive& ar, const void* p, std::size_t n)
{
    ar.Write(p, n);
}

std::uint64_t ArchiveBytesLeft(CArchive& ar)
{
    return ar.GetBytesLeft();
}

// Returns only with all n bytes delivered; a short read throws instead.
void ArchiveReadBytes(CArchive& ar, void* p, std::size_t n)
{
    ar.ReadExact(p, n);
}

} // namespace YM::detail
