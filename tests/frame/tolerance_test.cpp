/*
 * Fixes the exact bits of the full-turn constant, so even a more precise literal fails.
 */
#include <ymbase/ymbase.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdint>

TEST(Tolerance, FullTurnIsTheFifteenDigitLiteral)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &YM::kTwoPi, sizeof bits);
    EXPECT_EQ(bits, 0x401921FB54442D11ull);
    EXPECT_LT(YM::kTwoPi, 2 * M_PI);
}
