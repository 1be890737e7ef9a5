// A module whose start-up code writes a marker file (named by YM_RES_MARKER),
// so a test can tell whether anything ran it.
#include <cstdio>
#include <cstdlib>

__attribute__((constructor)) static void WriteMarker()
{
    if (const char* path = std::getenv("YM_RES_MARKER")) {
        if (std::FILE* f = std::fopen(path, "w")) {
            std::fputs("ran\n", f);
            std::fclose(f);
        }
    }
}

extern "C" __attribute__((visibility("default"))) int ym_ctor_answer()
{
    return 5;
}
