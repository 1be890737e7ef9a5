#pragma once
// Component-object base types: identifiers, result codes, IUnknown, BSTR,
// the read part of VARIANT and one-dimensional SAFEARRAYs.
#include <ymbase/platform/export.h>
#include <ymbase/platform/types.h>

#include <cstdint>
#include <cstring>

namespace YM {

// ---- identifiers ----------------------------------------------------------

// 128-bit identifier, compared by value.
struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];

    friend constexpr bool operator==(const GUID& a, const GUID& b) noexcept
    {
        if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i])
                return false;
        return true;
    }
    // Total order (Data1, Data2, Data3, Data4 bytes), for sorted containers.
    friend constexpr bool operator<(const GUID& a, const GUID& b) noexcept
    {
        if (a.Data1 != b.Data1)
            return a.Data1 < b.Data1;
        if (a.Data2 != b.Data2)
            return a.Data2 < b.Data2;
        if (a.Data3 != b.Data3)
            return a.Data3 < b.Data3;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i])
                return a.Data4[i] < b.Data4[i];
        return false;
    }
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFGUID = const GUID&;
using REFCLSID = const CLSID&;

constexpr bool IsEqualGUID(REFGUID a, REFGUID b) noexcept { return a == b; }
constexpr bool IsEqualIID(REFIID a, REFIID b) noexcept { return a == b; }

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// A new random (version 4, variant 1) identifier from the system's random
// source. Never fails: without a random source it falls back to a clock-seeded
// generator.
YM_API GUID NewGuid();
// As NewGuid into *pguid; E_POINTER for null, else S_OK.
YM_API HRESULT CoCreateGuid(GUID* pguid);

// ---- result codes ---------------------------------------------------------

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008u);
inline constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000Bu);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = static_cast<HRESULT>(0x8002000Du);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = static_cast<HRESULT>(0x8002000Fu);

constexpr bool SUCCEEDED(HRESULT hr) noexcept { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) noexcept { return hr < 0; }

// ---- IUnknown -------------------------------------------------------------

// Base of every component interface. Slots, in order: QueryInterface, AddRef,
// Release. QueryInterface writes the interface (adding a reference) or null
// and E_NOINTERFACE; AddRef / Release return the new count.
struct YM_API IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};
using LPUNKNOWN = IUnknown*;

// ---- 16-bit booleans and strings ------------------------------------------

using VARIANT_BOOL = std::int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

using OLECHAR = char16_t;
using WCHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

// A BSTR points at UTF-16 characters preceded by a 32-bit byte count and
// followed by a zero character; it may hold zeros. Null is the empty string.
using BSTR = OLECHAR*;

// A new BSTR copying the zero-terminated psz; null for a null psz or when
// memory runs out. Free with SysFreeString.
YM_API BSTR SysAllocString(const OLECHAR* psz);
// A new BSTR of len characters copied from pch (zeros when pch is null);
// null when memory runs out or len is too large.
YM_API BSTR SysAllocStringLen(const OLECHAR* pch, UINT len);
// A new BSTR holding len bytes copied from psz (zeros when null); its
// character length is len / 2 rounded down.
YM_API BSTR SysAllocStringByteLen(const char* psz, UINT len);
// Replaces *pbstr with a copy of psz (which may point into *pbstr); returns
// false and leaves *pbstr unchanged on failure or for a null pbstr.
YM_API bool SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
YM_API bool SysReAllocStringLen(BSTR* pbstr, const OLECHAR* pch, UINT len);
// Frees a BSTR; null is allowed.
YM_API void SysFreeString(BSTR bstr);
// Number of characters (0 for null); SysStringByteLen the byte count.
YM_API UINT SysStringLen(BSTR bstr);
YM_API UINT SysStringByteLen(BSTR bstr);

// ---- SAFEARRAY --------------------------------------------------------------

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

// A one-dimensional array of fixed-size elements. pvData is valid while the
// array lives; SafeArrayAccessData counts a lock, SafeArrayDestroy refuses a
// locked array.
struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
};
using LPSAFEARRAY = SAFEARRAY*;

// ---- VARIANT ----------------------------------------------------------------

using VARTYPE = std::uint16_t;
enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

// Tagged value; vt says which member is live (with VT_BYREF, a pointer to it).
struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        std::int64_t llVal;
        std::uint64_t ullVal;
        std::int32_t lVal;
        std::uint32_t ulVal;
        std::int32_t intVal;
        std::uint32_t uintVal;
        std::int16_t iVal;
        std::uint16_t uiVal;
        std::int8_t cVal;
        std::uint8_t bVal;
        float fltVal;
        double dblVal;
        double date;
        VARIANT_BOOL boolVal;
        HRESULT scode;
        BSTR bstrVal;
        IUnknown* punkVal;
        SAFEARRAY* parray;
        std::uint8_t* pbVal;
        std::int16_t* piVal;
        std::int32_t* plVal;
        std::int64_t* pllVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
        void* byref;
    };
};
using VARIANTARG = VARIANT;

// Sets vt to VT_EMPTY (nothing is freed).
YM_API void VariantInit(VARIANT* pvarg);
// Frees what the variant owns (a BSTR, a reference on an IUnknown, an array;
// nothing for VT_BYREF) and makes it VT_EMPTY. E_INVALIDARG for null.
YM_API HRESULT VariantClear(VARIANT* pvarg);
// Clears *pvargDest, then makes it a copy of *pvargSrc (a new BSTR, an added
// reference, a copied array). E_INVALIDARG for null, E_OUTOFMEMORY.
YM_API HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc);

// Owning VARIANT: copies deeply, clears on destruction. A copy that fails
// throws CMemoryException (out of memory) or CInvalidArgException (an array
// not made by SafeArrayCreate).
class YM_API COleVariant : public VARIANT {
public:
    COleVariant() noexcept { vt = VT_EMPTY; llVal = 0; }
    COleVariant(const VARIANT& src);
    COleVariant(const COleVariant& src);
    COleVariant(IUnknown* punk); // adds a reference
    COleVariant(bool b);         // VT_BOOL
    COleVariant(std::int32_t l); // VT_I4
    COleVariant(double d);       // VT_R8
    ~COleVariant();
    COleVariant& operator=(const VARIANT& src);
    COleVariant& operator=(const COleVariant& src);
    // Empties the variant.
    void Clear();
    // Takes over src without copying; src becomes VT_EMPTY.
    void Attach(VARIANT& src);
    // Hands over the content; this becomes VT_EMPTY.
    VARIANT Detach();
};

// ---- SAFEARRAY functions ------------------------------------------------------

// A new one-dimensional array of vt elements (fixed-size types: VT_UI1, VT_I1,
// VT_I2, VT_UI2, VT_BOOL, VT_I4, VT_UI4, VT_INT, VT_UINT, VT_R4, VT_ERROR,
// VT_R8, VT_I8, VT_UI8, VT_DATE), zero-filled. Null for cDims != 1, another
// vt, a null bound or when memory runs out. Free with SafeArrayDestroy.
YM_API SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* rgsabound);
YM_API SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
// Frees the array; E_INVALIDARG for null, DISP_E_ARRAYISLOCKED while locked.
YM_API HRESULT SafeArrayDestroy(SAFEARRAY* psa);
// Locks the array and lends its data; E_INVALIDARG for null arguments.
YM_API HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
// Undoes one SafeArrayAccessData; E_UNEXPECTED when not locked.
YM_API HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
// Dimension count (0 for null) and element size in bytes (0 for null).
YM_API UINT SafeArrayGetDim(SAFEARRAY* psa);
YM_API UINT SafeArrayGetElemsize(SAFEARRAY* psa);
// Bounds of dimension nDim (1-based): DISP_E_BADINDEX for a dimension other
// than 1, E_INVALIDARG for null arguments. The upper bound of an empty array is
// lLbound - 1.
YM_API HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
YM_API HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
// Element type given at creation; E_INVALIDARG for null arguments.
YM_API HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
// Copy of one element out of / into the array at *rgIndices: DISP_E_BADINDEX
// outside the bounds, E_INVALIDARG for null arguments.
YM_API HRESULT SafeArrayGetElement(SAFEARRAY* psa, const LONG* rgIndices, void* pv);
YM_API HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* rgIndices, const void* pv);
// A new array with the same type, bounds and bytes; E_INVALIDARG, E_OUTOFMEMORY.
YM_API HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);

} // namespace YM
