#pragma once
// CArray<T>: the growable array of the platform layer.
//
// Invariants: 0 <= m_nSize <= m_nMaxSize; the first m_nSize slots of m_pData
// hold constructed elements, the rest raw storage. When storage must grow it
// grows to max(requested size, capacity + step), where the step is m_nGrowBy
// or, when that is 0, size / 8 clamped to [4, 1024]. Elements added by
// growing are value-initialised. An index outside the array throws
// `new CInvalidArgException` and leaves the array unchanged.
#include <ymbase/platform/exception.h>
#include <ymbase/platform/export.h>
#include <ymbase/platform/object.h>
#include <ymbase/platform/types.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace YM {

namespace detail {
// Cold paths shared by every instantiation.
[[noreturn]] YM_API void ArrayBadIndex();
[[noreturn]] YM_API void ArrayNoMemory();
// Archive access without the archive's header (see CArray::Serialize).
YM_API bool ArchiveIsStoring(CArchive& ar);
YM_API void ArchiveWriteCount(CArchive& ar, std::uint64_t n);
YM_API std::uint64_t ArchiveReadCount(CArchive& ar);
YM_API void ArchiveWriteBytes(CArchive& ar, const void* p, std::size_t n);
// Reads exactly n bytes; throws CArchiveException(endOfFile) when fewer arrive.
YM_API void ArchiveReadBytes(CArchive& ar, void* p, std::size_t n);
// CArchive::GetBytesLeft.
YM_API std::uint64_t ArchiveBytesLeft(CArchive& ar);
} // namespace detail

// Whether CArray may move elements to new storage as raw bytes (realloc).
// True for trivially copyable types; specialise it as true for a type whose
// objects can be moved bitwise (no self-pointers, no address registrations),
// such as a small value class whose only non-trivial part is its vtable.
template <class T>
struct IsTriviallyRelocatable : std::is_trivially_copyable<T> {};

// Stores (ar storing) or loads n elements. The default writes the bytes of
// trivially copyable elements, calls T::Serialize(CArchive&) where T has one,
// and otherwise throws CArchiveException(badClass). Specialise it for element
// types with an archive form of their own, visible where CArray<T> is used.
template <class T>
void SerializeElements(CArchive& ar, T* elements, INT_PTR n)
{
    if constexpr (requires(T& t, CArchive& a) { t.Serialize(a); }) {
        for (INT_PTR i = 0; i < n; ++i)
            elements[i].Serialize(ar);
    } else if constexpr (std::is_trivially_copyable_v<T>) {
        if (detail::ArchiveIsStoring(ar))
            detail::ArchiveWriteBytes(ar, elements, sizeof(T) * std::size_t(n));
        else
            detail::ArchiveReadBytes(ar, elements, sizeof(T) * std::size_t(n));
    } else {
        ThrowArchive(CArchiveException::badClass);
    }
}

// The bytes SerializeElements<T> writes per element when that is fixed, 0
// when it is not known. The default is the raw form's sizeof(T) for
// trivially copyable elements without Serialize, else 0; specialise it beside
// every SerializeElements specialisation (with its record size, or 0). A
// loading array refuses a count whose records cannot be in the archive
// before it allocates for them.
template <class T>
struct ArchiveRecordSize
    : std::integral_constant<std::size_t, (std::is_trivially_copyable_v<T> &&
                                           !requires(T& t, CArchive& a) { t.Serialize(a); })
                                              ? sizeof(T)
                                              : 0> {};

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
    YM_DECLARE_DYNAMIC_INLINE("CArray", CObject)
    static_assert(alignof(TYPE) <= alignof(std::max_align_t), "over-aligned elements are not supported");
    static constexpr bool kTrivial = std::is_trivially_copyable_v<TYPE>;
    static constexpr bool kRelocatable = kTrivial || IsTriviallyRelocatable<TYPE>::value;

public:
    CArray() noexcept = default;
    CArray(const CArray& src) : CObject(src) { Copy(src); }
    CArray(CArray&& src) noexcept
        : CObject(src), m_pData(src.m_pData), m_nSize(src.m_nSize), m_nMaxSize(src.m_nMaxSize), m_nGrowBy(src.m_nGrowBy)
    {
        src.m_pData = nullptr;
        src.m_nSize = src.m_nMaxSize = 0;
    }
    CArray& operator=(const CArray& src)
    {
        Copy(src);
        return *this;
    }
    CArray& operator=(CArray&& src) noexcept
    {
        if (this != &src) {
            Release();
            m_pData = src.m_pData;
            m_nSize = src.m_nSize;
            m_nMaxSize = src.m_nMaxSize;
            m_nGrowBy = src.m_nGrowBy;
            src.m_pData = nullptr;
            src.m_nSize = src.m_nMaxSize = 0;
        }
        return *this;
    }
    ~CArray() override { Release(); }

    // Number of elements; GetCount is the same.
    INT_PTR GetSize() const noexcept { return m_nSize; }
    INT_PTR GetCount() const noexcept { return m_nSize; }
    // Last valid index: size - 1 (-1 when empty).
    INT_PTR GetUpperBound() const noexcept { return m_nSize - 1; }
    bool IsEmpty() const noexcept { return m_nSize == 0; }
    // Number of elements allocated.
    INT_PTR GetCapacity() const noexcept { return m_nMaxSize; }
    // The growth step last set (0: automatic).
    INT_PTR GetGrowBy() const noexcept { return m_nGrowBy; }

    // Makes the size nNewSize: new elements value-initialised, extra ones
    // destroyed. nGrowBy >= 0 sets the growth step (0: automatic), -1 keeps it.
    // A negative nNewSize throws CInvalidArgException.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        if (nNewSize < 0)
            detail::ArrayBadIndex();
        if (nGrowBy >= 0)
            m_nGrowBy = nGrowBy;
        if (nNewSize > m_nMaxSize)
            Reserve(GrowTarget(nNewSize));
        if (nNewSize > m_nSize) {
            ConstructDefault(m_pData + m_nSize, nNewSize - m_nSize);
        } else {
            Destroy(m_pData + nNewSize, m_nSize - nNewSize);
        }
        m_nSize = nNewSize;
    }
    // Releases the storage beyond the size (all of it when empty).
    void FreeExtra()
    {
        if (m_nSize == m_nMaxSize)
            return;
        if (m_nSize == 0) {
            Release();
            return;
        }
        Reallocate(m_nSize);
    }
    // Destroys every element and releases the storage.
    void RemoveAll() noexcept { Release(); }

    // Element i, 0 <= i < size; otherwise throws CInvalidArgException.
    const TYPE& GetAt(INT_PTR i) const
    {
        Check(i);
        return m_pData[i];
    }
    TYPE& GetAt(INT_PTR i)
    {
        Check(i);
        return m_pData[i];
    }
    TYPE& ElementAt(INT_PTR i)
    {
        Check(i);
        return m_pData[i];
    }
    const TYPE& ElementAt(INT_PTR i) const
    {
        Check(i);
        return m_pData[i];
    }
    TYPE& operator[](INT_PTR i)
    {
        Check(i);
        return m_pData[i];
    }
    const TYPE& operator[](INT_PTR i) const
    {
        Check(i);
        return m_pData[i];
    }
    // Overwrites element i, 0 <= i < size; otherwise throws.
    void SetAt(INT_PTR i, ARG_TYPE v)
    {
        Check(i);
        m_pData[i] = v;
    }
    // Overwrites element i, growing the array to i + 1 first when needed;
    // a negative i throws.
    void SetAtGrow(INT_PTR i, ARG_TYPE v)
    {
        if (i < 0)
            detail::ArrayBadIndex();
        if (i >= m_nSize) {
            TYPE copy(v); // v may live in this array
            SetSize(i + 1);
            m_pData[i] = std::move(copy);
        } else {
            m_pData[i] = v;
        }
    }

    // The element storage (null when nothing is allocated); valid until the
    // array next grows or shrinks.
    const TYPE* GetData() const noexcept { return m_pData; }
    TYPE* GetData() noexcept { return m_pData; }

    // Appends v; returns its index.
    INT_PTR Add(ARG_TYPE v)
    {
        if (m_nSize < m_nMaxSize) [[likely]] {
            ::new (static_cast<void*>(m_pData + m_nSize)) TYPE(v);
            return m_nSize++;
        }
        return AddGrow(v);
    }
    // Appends copies of src's elements (src may be this array); returns the
    // index of the first appended element.
    INT_PTR Append(const CArray& src)
    {
        const INT_PTR nOld = m_nSize, n = src.m_nSize;
        if (n == 0)
            return nOld;
        if (nOld + n > m_nMaxSize)
            Reserve(GrowTarget(nOld + n)); // src.m_pData is reread below
        CopyConstruct(m_pData + nOld, src.m_pData, n);
        m_nSize = nOld + n;
        return nOld;
    }
    // Makes this array an element-by-element copy of src.
    void Copy(const CArray& src)
    {
        if (this == &src)
            return;
        const INT_PTR n = src.m_nSize;
        if (n > m_nMaxSize) {
            Release();
            Reserve(GrowTarget(n));
        }
        const INT_PTR common = std::min(n, m_nSize);
        for (INT_PTR i = 0; i < common; ++i)
            m_pData[i] = src.m_pData[i];
        if (n > m_nSize)
            CopyConstruct(m_pData + m_nSize, src.m_pData + m_nSize, n - m_nSize);
        else
            Destroy(m_pData + n, m_nSize - n);
        m_nSize = n;
    }

    // Inserts nCount copies of v before index i, 0 <= i <= size, nCount >= 0;
    // otherwise throws and changes nothing.
    void InsertAt(INT_PTR i, ARG_TYPE v, INT_PTR nCount = 1)
    {
        if (i < 0 || i > m_nSize || nCount < 0)
            detail::ArrayBadIndex();
        if (nCount == 0)
            return;
        TYPE copy(v); // v may live in this array
        OpenGap(i, nCount);
        for (INT_PTR k = 0; k < nCount; ++k)
            ::new (static_cast<void*>(m_pData + i + k)) TYPE(copy);
    }
    // Inserts copies of every element of *pNewArray before index i,
    // 0 <= i <= size; a null pointer or a bad index throws.
    void InsertAt(INT_PTR i, const CArray* pNewArray)
    {
        if (!pNewArray || i < 0 || i > m_nSize)
            detail::ArrayBadIndex();
        const INT_PTR n = pNewArray->m_nSize;
        if (n == 0)
            return;
        if (pNewArray == this) {
            CArray tmp(*this);
            InsertAt(i, &tmp);
            return;
        }
        OpenGap(i, n);
        CopyConstruct(m_pData + i, pNewArray->m_pData, n);
    }
    void InsertAt(INT_PTR i, const CArray& newArray) { InsertAt(i, &newArray); }

    // Removes nCount elements from index i; the range must lie inside the
    // array and nCount >= 0, otherwise throws and changes nothing.
    void RemoveAt(INT_PTR i, INT_PTR nCount = 1)
    {
        if (i < 0 || nCount < 0 || i > m_nSize - nCount)
            detail::ArrayBadIndex();
        if (nCount == 0)
            return;
        if constexpr (kRelocatable) {
            Destroy(m_pData + i, nCount);
            std::memmove(static_cast<void*>(m_pData + i), static_cast<const void*>(m_pData + i + nCount),
                         sizeof(TYPE) * std::size_t(m_nSize - i - nCount));
        } else if constexpr (std::is_nothrow_move_constructible_v<TYPE>) {
            // Elements move by construction, not by assignment: an element
            // type's assignment may keep a value it deems equal to its own.
            for (INT_PTR k = i; k < m_nSize - nCount; ++k) {
                m_pData[k].~TYPE();
                ::new (static_cast<void*>(m_pData + k)) TYPE(std::move(m_pData[k + nCount]));
            }
            Destroy(m_pData + m_nSize - nCount, nCount);
        } else {
            std::move(m_pData + i + nCount, m_pData + m_nSize, m_pData + i);
            Destroy(m_pData + m_nSize - nCount, nCount);
        }
        m_nSize -= nCount;
    }

    // Writes the count (archive count form) and the elements, or loads them.
    // Truncated data, or a count that the archive's remaining bytes cannot
    // hold, throws CArchiveException and leaves the array as it was: with
    // fixed records and an archive that knows its remaining bytes the count
    // is checked before anything changes and the elements are read in place
    // (only a failure of the file itself, CFileException, can then stop the
    // load part way); otherwise they are read into new storage, grown while
    // they arrive, which replaces the old one once all are read.
    void Serialize(CArchive& ar) override
    {
        if (detail::ArchiveIsStoring(ar)) {
            detail::ArchiveWriteCount(ar, std::uint64_t(m_nSize));
            SerializeElements<TYPE>(ar, m_pData, m_nSize);
            return;
        }
        const std::uint64_t n = detail::ArchiveReadCount(ar);
        if (n > std::uint64_t(INTPTR_MAX / INT_PTR(sizeof(TYPE))))
            ThrowArchive(CArchiveException::badSchema);
        constexpr std::size_t kRecord = ArchiveRecordSize<TYPE>::value;
        const std::uint64_t left = kRecord != 0 ? detail::ArchiveBytesLeft(ar) : UINT64_MAX;
        if (n > left / (kRecord ? kRecord : 1))
            ThrowArchive(CArchiveException::endOfFile);
        const INT_PTR total = INT_PTR(n);
        if (left != UINT64_MAX) {
            SetSize(total);
            SerializeElements<TYPE>(ar, m_pData, total);
            return;
        }
        CArray loaded;
        loaded.m_nGrowBy = m_nGrowBy;
        const INT_PTR chunk = std::max<INT_PTR>(1, INT_PTR(65536 / sizeof(TYPE)));
        for (INT_PTR done = 0; done < total;) {
            const INT_PTR k = std::min(chunk, total - done);
            if (done + k > loaded.m_nMaxSize)
                loaded.Reserve(std::min(total, std::max(done + k, 2 * loaded.m_nMaxSize)));
            loaded.SetSize(done + k);
            SerializeElements<TYPE>(ar, loaded.m_pData + done, k);
            done += k;
        }
        std::swap(m_pData, loaded.m_pData);
        std::swap(m_nSize, loaded.m_nSize);
        std::swap(m_nMaxSize, loaded.m_nMaxSize);
    }

    // Range-for support.
    TYPE* begin() noexcept { return m_pData; }
    TYPE* end() noexcept { return m_pData + m_nSize; }
    const TYPE* begin() const noexcept { return m_pData; }
    const TYPE* end() const noexcept { return m_pData + m_nSize; }

protected:
    TYPE* m_pData = nullptr;
    INT_PTR m_nSize = 0;
    INT_PTR m_nMaxSize = 0;
    INT_PTR m_nGrowBy = 0;

    // Grows the storage to nNewMax (> capacity), keeping the elements; the
    // slots from the size up stay raw, for a derived class that constructs
    // elements there itself and then sets m_nSize.
    void Reserve(INT_PTR nNewMax)
    {
        if (nNewMax > m_nMaxSize)
            Reallocate(nNewMax);
    }

private:
    void Check(INT_PTR i) const
    {
        // Two signed tests (not one unsigned): the optimiser then drops the
        // check in loops bounded by GetSize() and can still vectorise them.
        if (i < 0 || i >= m_nSize) [[unlikely]]
            detail::ArrayBadIndex();
    }
    INT_PTR GrowTarget(INT_PTR nRequested) const noexcept
    {
        INT_PTR step = m_nGrowBy;
        if (step == 0)
            step = std::clamp<INT_PTR>(m_nSize / 8, 4, 1024);
        return std::max(nRequested, m_nMaxSize + step);
    }
    void Reallocate(INT_PTR nNewMax)
    {
        if (nNewMax < 0 || std::size_t(nNewMax) > std::size_t(PTRDIFF_MAX) / sizeof(TYPE))
            detail::ArrayNoMemory();
        const std::size_t bytes = sizeof(TYPE) * std::size_t(nNewMax);
        if constexpr (kRelocatable) {
            void* p = std::realloc(static_cast<void*>(m_pData), bytes);
            if (!p)
                detail::ArrayNoMemory();
            m_pData = static_cast<TYPE*>(p);
        } else {
            TYPE* p = static_cast<TYPE*>(std::malloc(bytes));
            if (!p)
                detail::ArrayNoMemory();
            Relocate(p, m_pData, m_nSize);
            std::free(static_cast<void*>(m_pData));
            m_pData = p;
        }
        m_nMaxSize = nNewMax;
    }
    static void Relocate(TYPE* dst, TYPE* src, INT_PTR n)
    {
        for (INT_PTR k = 0; k < n; ++k) {
            ::new (static_cast<void*>(dst + k)) TYPE(std::move_if_noexcept(src[k]));
            src[k].~TYPE();
        }
    }
    INT_PTR AddGrow(ARG_TYPE v)
    {
        if constexpr (kRelocatable) {
            TYPE copy(v); // v may live in the old storage
            Reallocate(GrowTarget(m_nSize + 1));
            ::new (static_cast<void*>(m_pData + m_nSize)) TYPE(std::move(copy));
        } else {
            const INT_PTR nNewMax = GrowTarget(m_nSize + 1);
            if (std::size_t(nNewMax) > std::size_t(PTRDIFF_MAX) / sizeof(TYPE))
                detail::ArrayNoMemory();
            TYPE* p = static_cast<TYPE*>(std::malloc(sizeof(TYPE) * std::size_t(nNewMax)));
            if (!p)
                detail::ArrayNoMemory();
            try {
                ::new (static_cast<void*>(p + m_nSize)) TYPE(v);
            } catch (...) {
                std::free(static_cast<void*>(p));
                throw;
            }
            Relocate(p, m_pData, m_nSize);
            std::free(static_cast<void*>(m_pData));
            m_pData = p;
            m_nMaxSize = nNewMax;
        }
        return m_nSize++;
    }
    // Moves elements [i, size) up by n, leaving [i, i + n) raw; size += n.
    void OpenGap(INT_PTR i, INT_PTR n)
    {
        if (m_nSize + n > m_nMaxSize)
            Reserve(GrowTarget(m_nSize + n));
        if constexpr (kRelocatable) {
            std::memmove(static_cast<void*>(m_pData + i + n), static_cast<const void*>(m_pData + i),
                         sizeof(TYPE) * std::size_t(m_nSize - i));
        } else {
            for (INT_PTR k = m_nSize - 1; k >= i; --k) {
                ::new (static_cast<void*>(m_pData + k + n)) TYPE(std::move(m_pData[k]));
                m_pData[k].~TYPE();
            }
        }
        m_nSize += n;
    }
    static void ConstructDefault(TYPE* p, INT_PTR n)
    {
        if constexpr (std::is_trivially_default_constructible_v<TYPE> && kTrivial) {
            std::memset(static_cast<void*>(p), 0, sizeof(TYPE) * std::size_t(n));
        } else {
            for (INT_PTR k = 0; k < n; ++k)
                ::new (static_cast<void*>(p + k)) TYPE();
        }
    }
    static void CopyConstruct(TYPE* dst, const TYPE* src, INT_PTR n)
    {
        if constexpr (kTrivial) {
            std::memcpy(static_cast<void*>(dst), src, sizeof(TYPE) * std::size_t(n));
        } else {
            for (INT_PTR k = 0; k < n; ++k)
                ::new (static_cast<void*>(dst + k)) TYPE(src[k]);
        }
    }
    static void Destroy(TYPE* p, INT_PTR n) noexcept
    {
        // Every element is exactly a TYPE: the qualified call needs no
        // virtual dispatch, and an empty destructor costs no pass over them.
        if constexpr (!std::is_trivially_destructible_v<TYPE>) {
            for (INT_PTR k = 0; k < n; ++k)
                p[k].TYPE::~TYPE();
        }
    }
    void Release() noexcept
    {
        Destroy(m_pData, m_nSize);
        std::free(static_cast<void*>(m_pData));
        m_pData = nullptr;
        m_nSize = m_nMaxSize = 0;
    }
};

} // namespace YM
