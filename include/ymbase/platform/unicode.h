#pragma once
// UTF-8 <-> UTF-16 conversion (the library's 8-bit text is UTF-8 wherever it
// crosses to 16-bit strings). Never fails: each maximal invalid UTF-8
// subsequence and each unpaired surrogate becomes U+FFFD; nothing is read
// outside the given input.
#include <ymbase/platform/com.h>
#include <ymbase/platform/export.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace YM {

// Low level: converts n bytes at src into dst, which must have room for n
// UTF-16 units; returns the number of units written.
YM_API std::size_t Utf8ToUtf16(const char* src, std::size_t n, char16_t* dst) noexcept;
// Converts n UTF-16 units at src into dst, which must have room for 3 * n
// bytes; returns the number of bytes written.
YM_API std::size_t Utf16ToUtf8(const char16_t* src, std::size_t n, char* dst) noexcept;

// The code point that starts at utf8[i] (i < size), with i moved past it;
// U+FFFD for each maximal invalid subsequence, as above.
YM_API char32_t Utf8NextCodePoint(std::string_view utf8, std::size_t& i) noexcept;

// Number of UTF-16 units that Utf8ToUtf16 produces for the input.
YM_API std::size_t Utf16Length(std::string_view utf8) noexcept;
// Number of UTF-8 bytes that Utf16ToUtf8 produces for the input.
YM_API std::size_t Utf8Length(std::u16string_view utf16) noexcept;

YM_API std::u16string Utf8ToUtf16(std::string_view utf8);
YM_API std::string Utf16ToUtf8(std::u16string_view utf16);

// A new BSTR holding the UTF-16 form of utf8 (an empty BSTR, not null, for
// empty text); null only when memory runs out. Free with SysFreeString.
YM_API BSTR Utf8ToBSTR(std::string_view utf8);
// The UTF-8 form of all SysStringLen(bstr) characters; empty for null.
YM_API std::string BSTRToUtf8(BSTR bstr);

} // namespace YM
