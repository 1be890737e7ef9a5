#pragma once
// Number text of the persistence engine: the exact text of the C library's
// "%g" and "%.<p>g" conversions, and readers that take a number from the
// start of a text as strtod, strtof and the decimal integer conversions of
// scanf do. All of them work in the "C" locale (the decimal point is '.').
#include <ymbase/platform/export.h>

#include <cstdint>
#include <string>

namespace YM {

// Appends to out exactly what printf("%.*g", precision, v) writes (precision
// 1 to 60; 0 counts as 1). "%g" is precision 6, "%.40g" precision 40.
YM_API void hvAppendDouble(std::string& out, double v, int precision);
// The text of printf("%.*g", precision, v).
YM_API std::string hvFormatDouble(double v, int precision);

// Reads a double from the start of text as strtod does: leading white space,
// a sign, decimal or hexadecimal digits, an exponent, "inf", "infinity",
// "nan". Returns false and leaves v unchanged when no number starts there; a
// value out of range reads as strtod gives it (±HUGE_VAL, or a tiny value).
// end (optional) receives the position just after the number.
YM_API bool hvReadDouble(const char* text, double& v, const char** end = nullptr);
// The same as strtof does.
YM_API bool hvReadFloat(const char* text, float& v, const char** end = nullptr);
// Reads a base-10 integer as strtoll does (white space, sign, digits; an
// out-of-range value saturates); false and v unchanged when no digit starts there.
YM_API bool hvReadInt64(const char* text, int64_t& v, const char** end = nullptr);
// The same as strtoull does: a '-' sign negates modulo 2^64; out of range
// gives UINT64_MAX.
YM_API bool hvReadUInt64(const char* text, uint64_t& v, const char** end = nullptr);

} // namespace YM
