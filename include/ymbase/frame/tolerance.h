#pragma once
// The constants of the library's tolerant arithmetic.
namespace YM {

// Absolute tolerance of every comparison that takes none: within means |a - b| < kTol.
inline constexpr double kTol = 1e-10;
// The unset limit, and the answer of queries that have none.
inline constexpr double kUnset = 1e307;
// A limit beyond +-kUnlimited is unlimited.
inline constexpr double kUnlimited = 9e306;
// Beyond +-kInfinity a value counts as infinite in tolerant equality.
inline constexpr double kInfinity = 1e306;
// Beyond +-kPrintInfinity the text form of a double is an infinity mark.
inline constexpr double kPrintInfinity = 1e100;
// An interval longer than this is unlimited (RangeR1::IsUnlimited()).
inline constexpr double kUnlimitedLength = 1e100;
// Relative zero of IsEqualPercent.
inline constexpr double kRelativeZero = 1e-8;
// The library's pi and full turn: 15-digit literals, not the nearest doubles.
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kTwoPi = 6.28318530717958;
// Start of the full angle range, -pi + 1.5e-10; the range ends at kPi.
inline constexpr double kFullAngleStart = -3.14159265343979;
// Degrees per radian and radians per degree, from the 15-digit pi.
inline constexpr double kToDegrees = 57.29577951308238;
inline constexpr double kToRadians = 0.017453292519943278;

} // namespace YM
