// The demo: a short tour of the library, as a client reads it. The first
// argument names the folder that receives its output files.
#include "tours.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    std::filesystem::path out = argc > 1 ? argv[1] : "demo-out";
    std::filesystem::create_directories(out);
    std::printf("ymbase demo; output folder: %s\n", std::filesystem::absolute(out).c_str());
    tour_intervals(out);
    tour_circle(out);
    tour_data(out);
    tour_sets(out);
    tour_arcsets(out);
    tour_persist(out);
    tour_dictionary(out);
    tour_text(out);
    return 0;
}
