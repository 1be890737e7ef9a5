// The module that the resource benchmark fills with resources and loads.
extern "C" __attribute__((visibility("default"))) int ym_bench_module_answer()
{
    return 1;
}
