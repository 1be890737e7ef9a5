#include "tours.h"

#include <ymbase/frame/tolerance.h>

#include <cstdio>

void tour_intervals(const std::filesystem::path&)
{
    std::printf("\n== intervals\nlibrary tolerance %g, pi %.15g\n", YM::kTol, YM::kPi);
}
