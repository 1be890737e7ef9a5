/*
 * Implements GUID creation, length-prefixed strings, one-dimensional arrays of plain values, and
 * the tagged VARIANT that can own any of these or an interface reference. Strings and arrays each
 * keep hidden data in front of the pointer callers see, so they must be released by the matching
 * functions here. VariantClear and VariantCopy pick the release or duplication by type tag, and
 * COleVariant ties those two to object lifetime. The C-style functions report failure by null,
 * false or HRESULT; COleVariant turns a failed copy into an exception.
 */
#include <ymbase/platform/com.h>
#include <ymbase/platform/exception.h>
#include <ymbase/platform/system.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <random>
#include <string>

namespace YM {

// ---- GUID ---------------------------------------------------------------------

GUID NewGuid()
{
    unsigned char b[16];
    // When the system supplies no random bytes, a generator seeded from the clock and its own
    // address fills the 16 bytes, eight at a time.
    if (!GetRandomBytes(b, sizeof b)) {
        static std::mt19937_64 gen(
            std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            reinterpret_cast<std::uintptr_t>(&gen));
        for (int i = 0; i < 16; i += 8) {
            const std::uint64_t r = gen();
            std::memcpy(b + i, &r, 8);
        }
    }
    GUID g;
    std::memcpy(&g.Data1, b, 4);
    std::memcpy(&g.Data2, b + 4, 2);
    std::memcpy(&g.Data3, b + 6, 2);
    std::memcpy(g.Data4, b + 8, 8);
    // Marks the GUID as version 4 (random) by replacing the top four bits: 0xABCD becomes 0x4BCD.
    g.Data3 = std::uint16_t((g.Data3 & 0x0FFF) | 0x4000);
    // Sets the top two bits to binary 10, the standard variant: 0xFF becomes 0xBF.
    g.Data4[0] = std::uint8_t((g.Data4[0] & 0x3F) | 0x80);
    return g;
}

HRESULT CoCreateGuid(GUID* pguid)
{
    if (!pguid)
        return E_POINTER;
    *pguid = NewGuid();
    return S_OK;
}

// ---- BSTR ---------------------------------------------------------------------

namespace {

// Keeps the content length within the 32-bit prefix and leaves room for the six extra bytes in the
// block size.
constexpr std::size_t kMaxBstrBytes = 0xFFFFFFFFu - 8;

// A BSTR block of nBytes content bytes (plus prefix and terminator), content
// copied from src when given, else zeroed.
BSTR AllocBytes(const void* src, std::size_t nBytes)
{
    if (nBytes > kMaxBstrBytes)
        return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(4 + nBytes + 2));
    if (!block)
        return nullptr;
    const std::uint32_t n32 = std::uint32_t(nBytes);
    std::memcpy(block, &n32, 4);
    if (src)
        std::memcpy(block + 4, src, nBytes);
    else
        std::memset(block + 4, 0, nBytes);
    // Two zero bytes form one 16-bit terminator. They are not counted in the prefix.
    block[4 + nBytes] = 0;
    block[4 + nBytes + 1] = 0;
    // Callers get the address of the content, four bytes into the block; freeing and length lookup
    // step back by the same four.
    return reinterpret_cast<BSTR>(block + 4);
}

} // namespace

BSTR SysAllocString(const OLECHAR* psz)
{
    if (!psz)
        return nullptr;
    return AllocBytes(psz, std::char_traits<OLECHAR>::length(psz) * 2);
}

BSTR SysAllocStringLen(const OLECHAR* pch, UINT len)
{
    // A null pch gives a zero-filled string of len characters. Widening len before doubling keeps
    // the product from wrapping where size_t is 64 bits.
    return AllocBytes(pch, std::size_t(len) * 2);
}

BSTR SysAllocStringByteLen(const char* psz, UINT len)
{
    // The bytes are copied as they are, with no character conversion, so the length may be odd.
    return AllocBytes(psz, len);
}

bool SysReAllocStringLen(BSTR* pbstr, const OLECHAR* pch, UINT len)
{
    if (!pbstr)
        return false;
    BSTR n = SysAllocStringLen(pch, len); // pch may point into *pbstr
    // On failure the old string is still in place and still owned by the caller.
    if (!n)
        return false;
    SysFreeString(*pbstr);
    *pbstr = n;
    return true;
}

bool SysReAllocString(BSTR* pbstr, const OLECHAR* psz)
{
    if (!pbstr)
        return false;
    // A null source is a request for a null string and counts as success.
    if (!psz) {
        SysFreeString(*pbstr);
        *pbstr = nullptr;
        return true;
    }
    const std::size_t n = std::char_traits<OLECHAR>::length(psz);
    // Checked before the cast to UINT, which would otherwise cut off the high bits of a very long
    // length.
    if (n > kMaxBstrBytes / 2)
        return false;
    return SysReAllocStringLen(pbstr, psz, UINT(n));
}

void SysFreeString(BSTR bstr)
{
    if (bstr)
        std::free(reinterpret_cast<unsigned char*>(bstr) - 4);
}

UINT SysStringByteLen(BSTR bstr)
{
    if (!bstr)
        return 0;
    std::uint32_t n;
    std::memcpy(&n, reinterpret_cast<unsigned char*>(bstr) - 4, 4);
    return n;
}

UINT SysStringLen(BSTR bstr)
{
    // An odd trailing byte is not counted: 5 bytes give 2 characters.
    return SysStringByteLen(bstr) / 2;
}

// ---- SAFEARRAY ----------------------------------------------------------------

namespace {

constexpr USHORT FADF_HAVEVARTYPE = 0x0080;

// What SafeArrayCreate allocates: this header, then the elements.
struct SafeArrayBlock {
    VARTYPE vt;
    SAFEARRAY sa;
};
// Rounds the header size up so the elements start at the strictest alignment. A 40-byte header
// with 16-byte alignment gives (40 + 15) / 16 * 16 = 48.
constexpr std::size_t kDataOffset =
    (sizeof(SafeArrayBlock) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

// Valid only for arrays made by SafeArrayCreate, so callers test IsOurs first.
SafeArrayBlock* BlockOf(SAFEARRAY* psa)
{
    return reinterpret_cast<SafeArrayBlock*>(reinterpret_cast<char*>(psa) - offsetof(SafeArrayBlock, sa));
}

// Returns 0 for an unsupported type. Types that own something, such as VT_BSTR, are left out,
// which is why arrays can be copied with memcpy and destroyed with a single free.
ULONG ElemSize(VARTYPE vt)
{
    switch (vt) {
    case VT_UI1:
    case VT_I1:
        return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
        return 4;
    case VT_R8:
    case VT_I8:
    case VT_UI8:
    case VT_DATE:
        return 8;
    default:
        return 0;
    }
}

// Byte offset of the element at index, or -1 outside the bounds.
std::int64_t ElementOffset(const SAFEARRAY* psa, LONG index)
{
    // Computed in 64 bits so that distant bounds cannot overflow. With lower bound 5, three
    // elements of 4 bytes and index 7, rel is 2 and the offset 8; index 8 is outside.
    const std::int64_t rel = std::int64_t(index) - psa->rgsabound[0].lLbound;
    if (rel < 0 || rel >= std::int64_t(psa->rgsabound[0].cElements))
        return -1;
    return rel * psa->cbElements;
}

bool IsOurs(const SAFEARRAY* psa)
{
    // The feature flag is set by SafeArrayCreate and stands for the hidden type field that BlockOf
    // reaches.
    return psa && psa->cDims == 1 && (psa->fFeatures & FADF_HAVEVARTYPE);
}

} // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* rgsabound)
{
    if (cDims != 1 || !rgsabound)
        return nullptr;
    const ULONG es = ElemSize(vt);
    if (es == 0)
        return nullptr;
    const std::uint64_t bytes = std::uint64_t(rgsabound[0].cElements) * es;
    // Leaves ample room for adding the header offset without wrapping size_t.
    if (bytes > (SIZE_MAX / 2))
        return nullptr;
    // Header and elements share one block, so a single free releases both; calloc makes the
    // elements start as zero.
    auto* raw = static_cast<char*>(std::calloc(1, kDataOffset + std::size_t(bytes)));
    if (!raw)
        return nullptr;
    auto* block = ::new (raw) SafeArrayBlock{};
    block->vt = vt;
    SAFEARRAY& sa = block->sa;
    sa.cDims = 1;
    sa.fFeatures = FADF_HAVEVARTYPE;
    sa.cbElements = es;
    sa.cLocks = 0;
    sa.pvData = raw + kDataOffset;
    sa.rgsabound[0] = rgsabound[0];
    return &sa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements)
{
    const SAFEARRAYBOUND b{cElements, lLbound};
    return SafeArrayCreate(vt, 1, &b);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa)
{
    if (!IsOurs(psa))
        return E_INVALIDARG;
    // A nonzero lock count means someone still holds the data pointer, so the array is kept.
    if (psa->cLocks != 0)
        return DISP_E_ARRAYISLOCKED;
    std::free(BlockOf(psa));
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData)
{
    if (!psa || !ppvData)
        return E_INVALIDARG;
    // Refuses to go past the largest count, since wrapping to zero would make a locked array look
    // free. Each successful call needs one SafeArrayUnaccessData.
    if (psa->cLocks == 0xFFFFFFFFu)
        return E_UNEXPECTED;
    ++psa->cLocks;
    *ppvData = psa->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa)
{
    if (!psa)
        return E_INVALIDARG;
    if (psa->cLocks == 0)
        return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa)
{
    return psa ? psa->cDims : 0;
}

UINT SafeArrayGetElemsize(SAFEARRAY* psa)
{
    return psa ? psa->cbElements : 0;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound)
{
    if (!psa || !plLbound)
        return E_INVALIDARG;
    // Dimensions are numbered from 1, and just one is supported.
    if (nDim != 1 || psa->cDims != 1)
        return DISP_E_BADINDEX;
    *plLbound = psa->rgsabound[0].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound)
{
    if (!psa || !plUbound)
        return E_INVALIDARG;
    if (nDim != 1 || psa->cDims != 1)
        return DISP_E_BADINDEX;
    // The bound is inclusive: lower bound 1 with 3 elements gives 3, and an empty array starting
    // at 0 gives -1.
    const std::int64_t ub = std::int64_t(psa->rgsabound[0].lLbound) + std::int64_t(psa->rgsabound[0].cElements) - 1;
    if (ub > INT32_MAX)
        return DISP_E_BADINDEX;
    *plUbound = LONG(ub);
    return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt)
{
    if (!IsOurs(psa) || !pvt)
        return E_INVALIDARG;
    *pvt = BlockOf(psa)->vt;
    return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* psa, const LONG* rgIndices, void* pv)
{
    if (!psa || !rgIndices || !pv || psa->cDims != 1 || !psa->pvData)
        return E_INVALIDARG;
    const std::int64_t off = ElementOffset(psa, rgIndices[0]);
    if (off < 0)
        return DISP_E_BADINDEX;
    // The caller's buffer must hold cbElements bytes; no size is passed to check it.
    std::memcpy(pv, static_cast<const char*>(psa->pvData) + off, psa->cbElements);
    return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* rgIndices, const void* pv)
{
    if (!psa || !rgIndices || !pv || psa->cDims != 1 || !psa->pvData)
        return E_INVALIDARG;
    const std::int64_t off = ElementOffset(psa, rgIndices[0]);
    if (off < 0)
        return DISP_E_BADINDEX;
    std::memcpy(static_cast<char*>(psa->pvData) + off, pv, psa->cbElements);
    return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut)
{
    if (!ppsaOut)
        return E_INVALIDARG;
    *ppsaOut = nullptr;
    if (!IsOurs(psa))
        return E_INVALIDARG;
    // The copy gets the same type and bounds but starts unlocked, whatever the source's lock
    // count.
    SAFEARRAY* n = SafeArrayCreate(BlockOf(psa)->vt, 1, psa->rgsabound);
    if (!n)
        return E_OUTOFMEMORY;
    std::memcpy(n->pvData, psa->pvData, std::size_t(psa->rgsabound[0].cElements) * psa->cbElements);
    *ppsaOut = n;
    return S_OK;
}

// ---- VARIANT ------------------------------------------------------------------

void VariantInit(VARIANT* pvarg)
{
    if (pvarg) {
        pvarg->vt = VT_EMPTY;
        pvarg->wReserved1 = pvarg->wReserved2 = pvarg->wReserved3 = 0;
        pvarg->llVal = 0;
    }
}

HRESULT VariantClear(VARIANT* pvarg)
{
    if (!pvarg)
        return E_INVALIDARG;
    const VARTYPE vt = pvarg->vt;
    // A by-reference value points at storage owned elsewhere, so nothing is released; the variant
    // is just emptied.
    if (!(vt & VT_BYREF)) {
        if (vt & VT_ARRAY) {
            if (pvarg->parray)
                SafeArrayDestroy(pvarg->parray);
        } else if (vt == VT_BSTR) {
            SysFreeString(pvarg->bstrVal);
        } else if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
            if (pvarg->punkVal)
                pvarg->punkVal->Release();
        }
    }
    VariantInit(pvarg);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc)
{
    if (!pvargDest || !pvargSrc)
        return E_INVALIDARG;
    if (pvargDest == pvargSrc)
        return S_OK;
    // The duplicate is completed in tmp before the destination is touched, so a failed copy leaves
    // the destination as it was. It also means an object held by both sides gains its new
    // reference before VariantClear drops the old one.
    VARIANT tmp = *pvargSrc;
    const VARTYPE vt = tmp.vt;
    if (!(vt & VT_BYREF)) {
        if (vt & VT_ARRAY) {
            if (tmp.parray) {
                const HRESULT hr = SafeArrayCopy(pvargSrc->parray, &tmp.parray);
                if (FAILED(hr))
                    return hr;
            }
        } else if (vt == VT_BSTR) {
            if (tmp.bstrVal) {
                // Copying by byte length keeps embedded zero characters and an odd final byte.
                tmp.bstrVal = SysAllocStringByteLen(reinterpret_cast<const char*>(pvargSrc->bstrVal),
                                                    SysStringByteLen(pvargSrc->bstrVal));
                if (!tmp.bstrVal)
                    return E_OUTOFMEMORY;
            }
        } else if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
            if (tmp.punkVal)
                tmp.punkVal->AddRef();
        }
    }
    VariantClear(pvargDest);
    *pvargDest = tmp;
    return S_OK;
}

namespace {
void CheckCopy(HRESULT hr)
{
    if (hr == E_OUTOFMEMORY)
        ThrowMemory();
    if (FAILED(hr))
        ThrowInvalidArg("variant cannot be copied");
}
} // namespace

// The default constructor runs first because VariantCopy clears its destination, which must hold a
// valid tag by then.
COleVariant::COleVariant(const VARIANT& src) : COleVariant()
{
    CheckCopy(VariantCopy(this, &src));
}

// The cast selects the VARIANT constructor; without it this one would delegate to itself.
COleVariant::COleVariant(const COleVariant& src) : COleVariant(static_cast<const VARIANT&>(src)) {}

COleVariant::COleVariant(IUnknown* punk) : COleVariant()
{
    vt = VT_UNKNOWN;
    punkVal = punk;
    // Takes its own reference, which the destructor gives back; the caller keeps theirs.
    if (punk)
        punk->AddRef();
}

COleVariant::COleVariant(bool b) : COleVariant()
{
    vt = VT_BOOL;
    boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
}

COleVariant::COleVariant(std::int32_t l) : COleVariant()
{
    vt = VT_I4;
    lVal = l;
}

COleVariant::COleVariant(double d) : COleVariant()
{
    vt = VT_R8;
    dblVal = d;
}

COleVariant::~COleVariant()
{
    VariantClear(this);
}

COleVariant& COleVariant::operator=(const VARIANT& src)
{
    // Self-assignment is harmless, as VariantCopy returns early when both addresses match.
    CheckCopy(VariantCopy(this, &src));
    return *this;
}

COleVariant& COleVariant::operator=(const COleVariant& src)
{
    // The cast picks the VARIANT overload, avoiding endless recursion.
    return *this = static_cast<const VARIANT&>(src);
}

void COleVariant::Clear()
{
    VariantClear(this);
}

void COleVariant::Attach(VARIANT& src)
{
    VariantClear(this);
    // Ownership moves by plain copy, with no new allocation or reference. Emptying src afterwards
    // prevents a double release.
    static_cast<VARIANT&>(*this) = src;
    VariantInit(&src);
}

VARIANT COleVariant::Detach()
{
    VARIANT v = *this;
    // Empties this object so its destructor releases nothing; the caller must pass the result to
    // VariantClear or Attach.
    VariantInit(this);
    return v;
}

} // namespace YM
