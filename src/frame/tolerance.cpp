#include <ymbase/frame/tolerance.h>
