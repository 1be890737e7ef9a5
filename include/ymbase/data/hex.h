#pragma once
// Hexadecimal text of bytes: two digits per byte, high nibble first, written
// with "0123456789ABCDEF" and read back in either case.
#include <ymbase/platform/export.h>

#include <cstdint>
#include <string>

namespace YM {

// The hexadecimal text of n bytes at p (2n characters; empty for a null p).
YM_API std::string hvBinaryToString(const unsigned char* p, uint32_t n);
// Writes the 2n characters of the hexadecimal text of n bytes to out (no
// terminating zero); nothing for a null p or out.
YM_API void hvBinaryToString(const unsigned char* p, uint32_t n, char* out);

// Parses n bytes from the 2n characters at text into out. True for n = 0;
// false (and nothing more written) at the first pair that is not two
// hexadecimal digits, the bytes before it written; false for a null text or
// out when n > 0.
YM_API bool hvStringToBinary(const char* text, uint32_t n, unsigned char* out);

// For a text of even length: n = half its length and a new array of n bytes
// (release with delete[]) parsed from it; a failed parse is not reported and
// leaves the bytes from the bad pair on zero. For an odd length: n =
// 0xFFFFFFFF and null.
YM_API unsigned char* hvStringToBinary(const std::string& s, uint32_t& n);

// c is one of "0123456789ABCDEF" (upper case only).
YM_API bool hvIsHex(char c);

// A writable pointer to the characters of s, valid until s changes.
YM_API char* hvGetBuff(std::string& s);

} // namespace YM
