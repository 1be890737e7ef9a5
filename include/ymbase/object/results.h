#pragma once
// Result codes of every interface method of the object model, and the
// 16-bit boolean convention (-1 true, 0 false) by which booleans cross
// interfaces.
#include <ymbase/platform/com.h>
#include <ymbase/platform/types.h>

namespace YM {

// A required pointer argument is null; nothing is written. (The library
// never answers E_POINTER.)
inline constexpr HRESULT YM_E_PARAMNOTOPTIONAL = DISP_E_PARAMNOTOPTIONAL; // 0x8002000F
// An index outside the container.
inline constexpr HRESULT YM_E_BADINDEX = DISP_E_BADINDEX; // 0x8002000B
// A slot the class does not implement, or an operation refused in the
// object's present mode: the plain number 120, nothing else is done.
inline constexpr HRESULT YM_E_NOTIMPL = 120;

// The other codes in use: S_OK (0), E_NOINTERFACE (0x80004002),
// E_UNEXPECTED (0x8000FFFF: no data to work on), E_OUTOFMEMORY (0x8007000E).

// true -> VARIANT_TRUE (-1), false -> VARIANT_FALSE (0).
constexpr VARIANT_BOOL hvToVariantBool(bool b) noexcept
{
    return b ? VARIANT_TRUE : VARIANT_FALSE;
}

// Any non-zero value reads as true.
constexpr bool hvFromVariantBool(VARIANT_BOOL v) noexcept
{
    return v != 0;
}

} // namespace YM
