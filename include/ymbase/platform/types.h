#pragma once
// Basic platform types shared by the whole library: sizes, positions, result
// codes and the library's string.
#include <cstddef>
#include <cstdint>
#include <string>

namespace YM {

// Signed size and index type of the containers (64-bit on Linux).
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using USHORT = std::uint16_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;

// 32-bit result code of component operations: negative means failure.
using HRESULT = std::int32_t;

// Handle of a loaded module (the dlopen handle, or null for "the library itself").
using HMODULE = void*;
using HINSTANCE = void*;

// The platform's string is the standard string: 8-bit text, UTF-8 where it
// crosses to 16-bit strings.
using CString = std::string;

// Opaque iteration handle of lists and maps. A list POSITION names a node and
// stays valid until that node is removed; null means "none" / "past the end".
struct YmPositionTag;
using POSITION = YmPositionTag*;

} // namespace YM
