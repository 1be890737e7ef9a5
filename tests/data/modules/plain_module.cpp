// A module without resources.
extern "C" __attribute__((visibility("default"))) int ym_plain_answer()
{
    return 7;
}
