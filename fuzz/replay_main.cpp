// Replays every file of the directories (or files) named on the command line
// through LLVMFuzzerTestOneInput; fails when a path cannot be read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Defined by the fuzz target linked with this main, so each program replays one target.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static bool replay(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", p.c_str());
        return false;
    }
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // is still replayed, with size 0.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}

int main(int argc, char** argv)
{
    size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path root(argv[i]);
        // Whatever is not a directory is treated as a file, so a path that does not exist fails in
        // replay.
        if (std::filesystem::is_directory(root)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(root))
                if (e.is_regular_file()) {
                    if (!replay(e.path()))
                        return 1;
                    ++count;
                }
        } else {
            if (!replay(root))
                return 1;
            ++count;
        }
    }
    std::printf("replayed %zu inputs\n", count);
    // Replaying nothing counts as failure, so an empty folder or a missing argument cannot pass
    // for success.
    return count ? 0 : 1;
}
