// Loading a 64-byte resource by name from a module that is already loaded,
// with 1e1, 1e2 and 1e3 resources in it, names taken in a shuffled order:
//   load_64B: ResourceManager::LoadResource(handle, name, type, size) and a
//             copy of the 64 bytes, vs a std::unordered_map<std::string,
//             bytes> lookup of the same name and the same copy.
#include <ymbase/data/resource_manager.h>
#include <ymbase/platform/file.h>
#include <ymbase/platform/module_file.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::size_t kBytes = 64;

struct Module {
    void* handle = nullptr;
    std::vector<std::string> names; // shuffled
    std::unordered_map<std::string, std::vector<unsigned char>> peer;
};

const Module& ModuleWith(int count)
{
    static std::map<int, Module> modules;
    auto it = modules.find(count);
    if (it != modules.end())
        return it->second;
    Module& m = modules[count];
    char dirTemplate[] = "/tmp/ymres_bench_XXXXXX";
    if (!::mkdtemp(dirTemplate))
        std::abort();
    const std::string path = std::string(dirTemplate) + "/module.so";
    std::filesystem::copy_file(YM_BENCH_MODULE, path);
    std::vector<YM::ResourceEdit> edits;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "resource_%05d", i);
        YM::ResourceEdit e;
        e.type.Set("BENCH");
        e.name.Set(name);
        e.bytes.assign(kBytes, static_cast<unsigned char>(i));
        m.peer.emplace(name, e.bytes);
        m.names.emplace_back(name);
        edits.push_back(std::move(e));
    }
    std::string why;
    if (!YM::UpdateModuleResources(path.c_str(), edits, &why)) {
        std::fprintf(stderr, "cannot add resources: %s\n", why.c_str());
        std::abort();
    }
    m.handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    std::filesystem::remove_all(dirTemplate); // the loaded module stays mapped
    if (!m.handle)
        std::abort();
    std::shuffle(m.names.begin(), m.names.end(), std::mt19937(count));
    return m;
}

void BM_LoadOurs(benchmark::State& state)
{
    const Module& m = ModuleWith(int(state.range(0)));
    unsigned char out[kBytes];
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& name = m.names[i];
        i = i + 1 == m.names.size() ? 0 : i + 1;
        unsigned int size = 0;
        const unsigned char* p = YM::ResourceManager::LoadResource(m.handle, name.c_str(), "BENCH", size);
        std::memcpy(out, p, kBytes);
        benchmark::DoNotOptimize(out);
    }
}

void BM_LoadPeer(benchmark::State& state)
{
    const Module& m = ModuleWith(int(state.range(0)));
    unsigned char out[kBytes];
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& name = m.names[i];
        i = i + 1 == m.names.size() ? 0 : i + 1;
        // The peer's users look up by the same C string.
        auto it = m.peer.find(std::string(name.c_str()));
        std::memcpy(out, it->second.data(), kBytes);
        benchmark::DoNotOptimize(out);
    }
}

} // namespace

BENCHMARK(BM_LoadOurs)->Name("load_64B:ours")->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_LoadPeer)->Name("load_64B:unordered_map")->Arg(10)->Arg(100)->Arg(1000);
