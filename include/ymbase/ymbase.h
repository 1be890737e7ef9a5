#pragma once
// Umbrella header: includes every public header of the library.
#include <ymbase/platform/export.h>
#include <ymbase/frame/tolerance.h>
