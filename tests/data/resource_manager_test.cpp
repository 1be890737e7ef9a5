// ResourceManager and the blob's resource operations on modules built with
// ymbase_add_resources: loaded and not loaded modules (the loader's state is
// checked around each call), the current module, updates and their failures.
#include <ymbase/data/blob.h>
#include <ymbase/data/resource_manager.h>
#include <ymbase/platform/module_file.h>
#include <ymbase/platform/system.h>

#include "data/scratch_tmpdir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <elf.h>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <linux/capability.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using YM::ResourceManager;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes Res(const char* file)
{
    return ReadAll(fs::path(YM_RES_DIR) / file);
}

Bytes Large()
{
    return ReadAll(YM_RES_LARGE);
}

bool IsLoaded(const std::string& path)
{
    void* h = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (h)
        ::dlclose(h);
    return h != nullptr;
}

// A fresh folder in the scratch TMPDIR.
fs::path Folder(const char* name)
{
    fs::path dir = ymtest::ScratchTmpDir::Dir() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A copy of module src in a fresh folder.
std::string CopyModule(const char* src, const char* folder, const char* name = "module.so")
{
    fs::path dst = Folder(folder) / name;
    fs::copy_file(src, dst);
    return dst.string();
}

Bytes View(const unsigned char* p, unsigned int n)
{
    return Bytes(p, p + n);
}

// Loads a module for the length of a test.
class Loaded {
public:
    explicit Loaded(const std::string& path) : m_h(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
    ~Loaded() { Close(); }
    void Close()
    {
        if (m_h)
            ::dlclose(m_h);
        m_h = nullptr;
    }
    void* Handle() const { return m_h; }
    template <class F>
    F* Fn(const char* name) const
    {
        return reinterpret_cast<F*>(::dlsym(m_h, name));
    }

private:
    void* m_h;
};

struct Case {
    const char* name;
    const char* type;
    Bytes expect;
};

std::vector<Case> ResModuleCases()
{
    return {
        {"greeting", "TEXT", Res("greeting.txt")},
        {"#1", "#10", Res("small.bin")},
        {YM::MakeIntResource(1), YM::MakeIntResource(10), Res("small.bin")},
        {YM::MakeIntResource(7), "TEXT", Res("small.bin")},
        {"large", "BIN", Large()},
    };
}

} // namespace

// ---- handle form ----------------------------------------------------------------------

TEST(ResourceHandleForm, NullHandleGivesCode4)
{
    unsigned int size = 99;
    EXPECT_EQ(ResourceManager::LoadResource(YM::HINSTANCE(nullptr), "greeting", "TEXT", size), nullptr);
    EXPECT_EQ(size, 4u);
}

TEST(ResourceHandleForm, LoadedModuleGivesTheBytesWithoutCopy)
{
    ASSERT_FALSE(IsLoaded(YM_RES_MODULE));
    {
        Loaded mod(YM_RES_MODULE);
        ASSERT_NE(mod.Handle(), nullptr) << ::dlerror();
        for (const Case& c : ResModuleCases()) {
            unsigned int size = 0;
            unsigned char* p = ResourceManager::LoadResource(mod.Handle(), c.name, c.type, size);
            ASSERT_NE(p, nullptr) << YM::IsIntResource(c.name);
            EXPECT_EQ(View(p, size), c.expect);
            unsigned int size2 = 0;
            EXPECT_EQ(ResourceManager::LoadResource(mod.Handle(), c.name, c.type, size2), p) << "one mapping, no copy";
        }
        unsigned int size = 99;
        EXPECT_NE(ResourceManager::LoadResource(mod.Handle(), "empty", "#10", size), nullptr);
        EXPECT_EQ(size, 0u) << "size 0 is a success";
        const char* missing[][2] = {{"nothere", "TEXT"}, {"greeting", "#10"}, {"greeting", "text"}, {nullptr, "TEXT"},
                                    {"greeting", nullptr}, {"#0", "TEXT"}};
        for (const auto& m : missing) {
            size = 0;
            EXPECT_EQ(ResourceManager::LoadResource(mod.Handle(), m[0], m[1], size), nullptr);
            EXPECT_EQ(size, 5u);
        }
        EXPECT_TRUE(IsLoaded(YM_RES_MODULE));
    }
    EXPECT_FALSE(IsLoaded(YM_RES_MODULE)) << "the manager must hold no reference on the module";
}

TEST(ResourceHandleForm, ModuleWithoutResourcesGivesCode5)
{
    Loaded mod(YM_PLAIN_MODULE);
    ASSERT_NE(mod.Handle(), nullptr);
    unsigned int size = 0;
    EXPECT_EQ(ResourceManager::LoadResource(mod.Handle(), "greeting", "TEXT", size), nullptr);
    EXPECT_EQ(size, 5u);
}

TEST(ResourceHandleForm, ReloadAfterUpdateGivesTheNewBytes)
{
    const std::string path = CopyModule(YM_RES_MODULE, "reload");
    const Bytes fresh = {'n', 'e', 'w'};
    {
        Loaded mod(path);
        ASSERT_NE(mod.Handle(), nullptr);
        unsigned int size = 0;
        unsigned char* p = ResourceManager::LoadResource(mod.Handle(), "greeting", "TEXT", size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(View(p, size), Res("greeting.txt"));
    }
    ASSERT_FALSE(IsLoaded(path));
    YM::HVBlob blob(3, const_cast<unsigned char*>(fresh.data()));
    ASSERT_TRUE(ResourceManager::UpdateResourceA(path.c_str(), "greeting", "TEXT", blob));
    Loaded mod(path);
    ASSERT_NE(mod.Handle(), nullptr) << ::dlerror();
    auto* answer = mod.Fn<int()>("ym_res_answer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42) << "the updated module still runs";
    unsigned int size = 0;
    unsigned char* p = ResourceManager::LoadResource(mod.Handle(), "greeting", "TEXT", size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(View(p, size), fresh);
}

TEST(ResourceHandleForm, UpdateOfALoadedModulesFileKeepsTheLoadedBytes)
{
    const std::string path = CopyModule(YM_RES_MODULE, "loaded_update");
    Loaded mod(path);
    ASSERT_NE(mod.Handle(), nullptr);
    YM::HVBlob blob(3, const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>("abc")));
    ASSERT_TRUE(ResourceManager::UpdateResourceA(path.c_str(), "greeting", "TEXT", blob));
    // The first read after the file was replaced still reads the loaded image's file.
    unsigned int size = 0;
    unsigned char* p = ResourceManager::LoadResource(mod.Handle(), "greeting", "TEXT", size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(View(p, size), Res("greeting.txt"));
}

// ---- module-file form -----------------------------------------------------------------

TEST(ResourceFileForm, FileThatCannotBeAModuleGivesCode10)
{
    const fs::path dir = Folder("not_modules");
    std::ofstream(dir / "text.so") << "not an elf file";
    std::ofstream(dir / "empty.so");
    const std::string text = (dir / "text.so").string(), empty = (dir / "empty.so").string(),
                      missing = (dir / "missing.so").string(), folder = dir.string();
    for (const std::string& f : {missing, text, empty, folder, std::string(YM_RES_DIR "/greeting.txt")}) {
        unsigned int size = 0;
        bool mustFree = true;
        EXPECT_EQ(ResourceManager::LoadResource(f.c_str(), "greeting", "TEXT", size, &mustFree), nullptr) << f;
        EXPECT_EQ(size, 10u) << f;
        EXPECT_FALSE(mustFree) << f;
    }
    const std::string fifo = (dir / "fifo.so").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    unsigned int size = 0;
    EXPECT_EQ(ResourceManager::LoadResource(fifo.c_str(), "greeting", "TEXT", size), nullptr) << "must not block";
    EXPECT_EQ(size, 10u);
}

TEST(ResourceFileForm, NotLoadedModuleGivesAFreshCopyAndStaysUnloaded)
{
    for (const Case& c : ResModuleCases()) {
        ASSERT_FALSE(IsLoaded(YM_RES_MODULE));
        unsigned int size = 0;
        bool mustFree = false;
        unsigned char* p = ResourceManager::LoadResource(YM_RES_MODULE, c.name, c.type, size, &mustFree);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(mustFree);
        EXPECT_EQ(View(p, size), c.expect);
        delete[] p;
        EXPECT_FALSE(IsLoaded(YM_RES_MODULE));
    }
    const char* missing[][2] = {{"nothere", "TEXT"}, {"empty", "#10"}, {"greeting", "#10"}};
    for (const auto& m : missing) {
        unsigned int size = 0;
        bool mustFree = true;
        EXPECT_EQ(ResourceManager::LoadResource(YM_RES_MODULE, m[0], m[1], size, &mustFree), nullptr);
        EXPECT_EQ(size, 11u) << m[0] << " (size 0 counts as missing)";
        EXPECT_FALSE(mustFree);
        EXPECT_FALSE(IsLoaded(YM_RES_MODULE));
    }
    unsigned int size = 0;
    EXPECT_EQ(ResourceManager::LoadResource(YM_PLAIN_MODULE, "greeting", "TEXT", size, nullptr), nullptr);
    EXPECT_EQ(size, 11u) << "a module without resources";
}

TEST(ResourceFileForm, LoadedModuleGivesThePointerIntoIt)
{
    Loaded mod(YM_RES_MODULE);
    ASSERT_NE(mod.Handle(), nullptr);
    unsigned int size = 0, hsize = 0;
    bool mustFree = true;
    unsigned char* p = ResourceManager::LoadResource(YM_RES_MODULE, "greeting", "TEXT", size, &mustFree);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(mustFree);
    EXPECT_EQ(p, ResourceManager::LoadResource(mod.Handle(), "greeting", "TEXT", hsize));
    EXPECT_EQ(View(p, size), Res("greeting.txt"));
    EXPECT_NE(ResourceManager::LoadResource(YM_RES_MODULE, "empty", "#10", size, &mustFree), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(ResourceManager::LoadResource(YM_RES_MODULE, "nothere", "TEXT", size, &mustFree), nullptr);
    EXPECT_EQ(size, 5u) << "not 11: the module was already loaded";
    EXPECT_FALSE(mustFree);
    EXPECT_TRUE(IsLoaded(YM_RES_MODULE));
}

TEST(ResourceFileForm, ReadingNeverRunsTheModule)
{
    const fs::path marker = Folder("marker") / "ran.txt";
    ::setenv("YM_RES_MARKER", marker.c_str(), 1);
    unsigned int size = 0;
    bool mustFree = false;
    unsigned char* p = ResourceManager::LoadResource(YM_CTOR_MODULE, "greeting", "TEXT", size, &mustFree);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(mustFree);
    EXPECT_EQ(View(p, size), Res("greeting.txt"));
    delete[] p;
    EXPECT_EQ(ResourceManager::LoadResource(YM_CTOR_MODULE, "empty", "#10", size, &mustFree), nullptr);
    EXPECT_EQ(size, 11u);
    YM::HVBlob blob;
    EXPECT_EQ(blob.LoadResource("greeting", "TEXT", YM_CTOR_MODULE), 0u);
    blob.Delete();
    EXPECT_FALSE(fs::exists(marker)) << "the module's start-up code ran";
    EXPECT_FALSE(IsLoaded(YM_CTOR_MODULE));
    {
        // The control: loading the module does write the marker.
        Loaded mod(YM_CTOR_MODULE);
        ASSERT_NE(mod.Handle(), nullptr);
        EXPECT_TRUE(fs::exists(marker));
    }
    ::unsetenv("YM_RES_MARKER");
}

TEST(ResourceFileForm, NullFileReadsTheCurrentModuleAndLeavesMustFree)
{
    unsigned int size = 0;
    bool mustFree = true;
    unsigned char* p = ResourceManager::LoadResource(static_cast<const char*>(nullptr), "host", "TEXT", size, &mustFree);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(View(p, size), Res("host.txt"));
    EXPECT_TRUE(mustFree) << "not touched";
}

// ---- current-module form --------------------------------------------------------------

TEST(ResourceCurrentModule, IsTheHostProgramByDefault)
{
    unsigned int size = 0;
    unsigned char* p = ResourceManager::LoadResource("host", "TEXT", size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(View(p, size), Res("host.txt"));
    EXPECT_EQ(ResourceManager::LoadResource("greeting", "TEXT", size), nullptr);
    EXPECT_EQ(size, 5u);
}

TEST(ResourceCurrentModule, AModuleMakesItselfCurrent)
{
    Loaded mod(YM_RES_MODULE);
    ASSERT_NE(mod.Handle(), nullptr);
    auto* stateOf = mod.Fn<YM::ExtensionModuleState*()>("ym_res_module_state");
    ASSERT_NE(stateOf, nullptr);
    YM::ExtensionModuleState* host = YM::SetCurrentModuleState(stateOf());
    unsigned int size = 0;
    unsigned char* p = ResourceManager::LoadResource("greeting", "TEXT", size);
    YM::SetCurrentModuleState(host);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(View(p, size), Res("greeting.txt"));
    EXPECT_NE(ResourceManager::LoadResource("host", "TEXT", size), nullptr) << "the host is current again";
}

TEST(ResourceCurrentModule, Codes1To3)
{
    unsigned int size = 0;
    {
        YM::ExtensionModuleState none; // records no module
        YM::ExtensionModuleState* old = YM::SetCurrentModuleState(&none);
        EXPECT_EQ(ResourceManager::LoadResource("host", "TEXT", size), nullptr);
        YM::SetCurrentModuleState(old);
        EXPECT_EQ(size, 1u);
    }
    const fs::path dir = Folder("short_name");
    fs::copy_file(YM_RES_MODULE, dir / "m");
    fs::copy_file(YM_RES_MODULE, dir / "gone.so");
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    {
        Loaded shortName("./m"); // recorded as "./m": fewer than 5 characters
        ASSERT_NE(shortName.Handle(), nullptr);
        YM::ExtensionModuleState st;
        YM::InitExtensionModule(st, shortName.Handle());
        YM::ExtensionModuleState* old = YM::SetCurrentModuleState(&st);
        EXPECT_EQ(ResourceManager::LoadResource("greeting", "TEXT", size), nullptr);
        EXPECT_EQ(size, 2u);
        YM::SetCurrentModuleState(old);
    }
    fs::current_path(cwd);
    {
        Loaded gone((dir / "gone.so").string());
        ASSERT_NE(gone.Handle(), nullptr);
        fs::remove(dir / "gone.so"); // its file name no longer names a module
        YM::ExtensionModuleState st;
        YM::InitExtensionModule(st, gone.Handle());
        YM::ExtensionModuleState* old = YM::SetCurrentModuleState(&st);
        EXPECT_EQ(ResourceManager::LoadResource("greeting", "TEXT", size), nullptr);
        EXPECT_EQ(size, 3u);
        YM::SetCurrentModuleState(old);
    }
}

// ---- member form and the blob ---------------------------------------------------------

TEST(ResourceMemberForm, CopiesTheCurrentModulesResource)
{
    ResourceManager rm;
    unsigned char own[3] = {1, 2, 3};
    YM::HVBlob blob(3, own);
    EXPECT_FALSE(rm.LoadResource(nullptr, "TEXT", blob));
    EXPECT_FALSE(rm.LoadResource("host", nullptr, blob));
    EXPECT_FALSE(rm.LoadResource("nothere", "TEXT", blob));
    EXPECT_EQ(blob.size, 3u);
    EXPECT_EQ(blob.data, own) << "a failure leaves the blob alone";
    blob.Construct();
    ASSERT_TRUE(rm.LoadResource("host", "TEXT", blob));
    EXPECT_EQ(View(blob.data, blob.size), Res("host.txt"));
    unsigned int n = 0;
    EXPECT_NE(blob.data, ResourceManager::LoadResource("host", "TEXT", n)) << "an own copy";
    blob.Delete();
}

TEST(BlobResource, NullTypeGives8ThenNullName9)
{
    YM::HVBlob blob;
    EXPECT_EQ(blob.LoadResource("greeting", nullptr, YM_RES_MODULE), 8u);
    EXPECT_EQ(blob.LoadResource(nullptr, nullptr, YM_RES_MODULE), 8u);
    EXPECT_EQ(blob.LoadResource(nullptr, "TEXT", YM_RES_MODULE), 9u);
}

TEST(BlobResource, FailureLeavesSizeAndBufferAsTheyWere)
{
    // The error code must not land in the blob's size field.
    unsigned char own[3] = {1, 2, 3};
    YM::HVBlob blob(3, own);
    struct Fail {
        const char* file;
        unsigned int code;
    } fails[] = {{"/nonexistent/module.so", 10}, {YM_RES_MODULE, 11}, {nullptr, 5}};
    for (const Fail& f : fails) {
        EXPECT_EQ(blob.LoadResource("nothere", "TEXT", f.file), f.code);
        EXPECT_EQ(blob.size, 3u);
        EXPECT_EQ(blob.data, own);
    }
    Loaded mod(YM_RES_MODULE);
    EXPECT_EQ(blob.LoadResource("nothere", "TEXT", YM_RES_MODULE), 5u);
    EXPECT_EQ(blob.size, 3u);
    EXPECT_EQ(blob.data, own);
}

TEST(BlobResource, SuccessTakesAnOwnCopy)
{
    YM::HVBlob blob;
    ASSERT_EQ(blob.LoadResource("large", "BIN", YM_RES_MODULE), 0u);
    EXPECT_EQ(View(blob.data, blob.size), Large());
    EXPECT_FALSE(IsLoaded(YM_RES_MODULE));
    {
        Loaded mod(YM_RES_MODULE);
        ASSERT_EQ(blob.LoadResource("greeting", "TEXT", YM_RES_MODULE), 0u);
        EXPECT_EQ(View(blob.data, blob.size), Res("greeting.txt"));
        unsigned int n = 0;
        EXPECT_NE(blob.data, ResourceManager::LoadResource(mod.Handle(), "greeting", "TEXT", n));
        EXPECT_EQ(blob.LoadResource("empty", "#10", YM_RES_MODULE), 0u);
        EXPECT_EQ(blob.size, 0u);
        EXPECT_EQ(blob.data, nullptr);
    }
    // The copy outlives the module.
    ASSERT_EQ(blob.LoadResource("#1", "#10", nullptr), 5u);
    blob.Delete();
}

// ---- updates ----------------------------------------------------------------------------

namespace {

std::vector<YM::ResourceItem> Items(const std::string& path)
{
    YM::ModuleFile f;
    EXPECT_TRUE(f.Open(path.c_str()));
    EXPECT_TRUE(f.IsResourceSectionValid());
    return f.GetResources().GetItems();
}

bool Write(const std::string& path, const char* name, const char* type, const Bytes& bytes)
{
    YM::HVBlob blob(std::uint32_t(bytes.size()), const_cast<unsigned char*>(bytes.data()));
    if (bytes.empty())
        blob.data = reinterpret_cast<unsigned char*>(&blob); // a buffer, size 0
    return blob.WriteResource(name, type, path.c_str());
}

} // namespace

TEST(ResourceUpdate, AddsReplacesAndRemovesKeepingTheRest)
{
    const std::string path = CopyModule(YM_RES_MODULE, "update");
    ASSERT_EQ(::chmod(path.c_str(), 0751), 0);
    const std::vector<YM::ResourceItem> before = Items(path);
    ASSERT_EQ(before.size(), 5u);

    const Bytes one = {'o', 'n', 'e'}, two = {'t', 'w', 'o', '!'};
    ASSERT_TRUE(Write(path, "added", "TEXT", one));
    ASSERT_TRUE(Write(path, "greeting", "TEXT", two));
    ASSERT_TRUE(Write(path, "#9", "#300", one));
    ASSERT_TRUE(Write(path, "zero", "TEXT", {}));
    YM::HVBlob remove; // no buffer, size 0
    ASSERT_TRUE(ResourceManager::UpdateResourceA(path.c_str(), "#1", "#10", remove));
    ASSERT_TRUE(ResourceManager::UpdateResourceA(path.c_str(), "never", "TEXT", remove)) << "removing nothing";

    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0751u);
    const std::vector<YM::ResourceItem> after = Items(path);
    ASSERT_EQ(after.size(), 7u);
    auto find = [&](const char* name, const char* type) -> const YM::ResourceItem* {
        YM::ResourceId t, n;
        t.Set(type);
        n.Set(name);
        for (const auto& it : after)
            if (it.type == t && it.name == n)
                return &it;
        return nullptr;
    };
    for (const auto& it : after)
        EXPECT_EQ(it.language, 1033);
    EXPECT_EQ(find("#1", "#10"), nullptr);
    ASSERT_NE(find("added", "TEXT"), nullptr);
    EXPECT_EQ(find("added", "TEXT")->bytes, one);
    EXPECT_EQ(find("greeting", "TEXT")->bytes, two);
    EXPECT_EQ(find("#9", "#300")->bytes, one);
    EXPECT_TRUE(find("zero", "TEXT")->bytes.empty());
    EXPECT_EQ(find("#7", "TEXT")->bytes, Res("small.bin"));
    EXPECT_EQ(find("large", "BIN")->bytes, Large());
    EXPECT_TRUE(find("empty", "#10")->bytes.empty());

    Loaded mod(path);
    ASSERT_NE(mod.Handle(), nullptr) << ::dlerror();
    auto* answer = mod.Fn<int()>("ym_res_answer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
}

TEST(ResourceUpdate, AModuleWithoutResourcesTakesALargeOne)
{
    const std::string path = CopyModule(YM_PLAIN_MODULE, "plain_large");
    ASSERT_TRUE(Write(path, "large", "BIN", Large()));
    YM::HVBlob blob;
    ASSERT_EQ(blob.LoadResource("large", "BIN", path.c_str()), 0u);
    EXPECT_EQ(View(blob.data, blob.size), Large());
    blob.Delete();
    Loaded mod(path);
    ASSERT_NE(mod.Handle(), nullptr) << ::dlerror();
    EXPECT_EQ(mod.Fn<int()>("ym_plain_answer")(), 7);
}

TEST(ResourceUpdate, RepeatedUpdatesDoNotGrowTheFile)
{
    const std::string path = CopyModule(YM_PLAIN_MODULE, "repeat");
    ASSERT_TRUE(Write(path, "r", "TEXT", {1, 2, 3}));
    const auto size = fs::file_size(path);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Write(path, "r", "TEXT", {std::uint8_t(i), 2, 3}));
    EXPECT_EQ(fs::file_size(path), size);
}

TEST(ResourceUpdate, Elf32Module)
{
    const std::string path = CopyModule(YM_ELF32_MODULE, "elf32");
    ASSERT_TRUE(Write(path, "more", "TEXT", {9, 8, 7}));
    unsigned int size = 0;
    bool mustFree = false;
    unsigned char* p = ResourceManager::LoadResource(path.c_str(), "more", "TEXT", size, &mustFree);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(View(p, size), (Bytes{9, 8, 7}));
    delete[] p;
    p = ResourceManager::LoadResource(path.c_str(), "greeting", "TEXT", size, &mustFree);
    ASSERT_NE(p, nullptr) << "kept";
    delete[] p;
}

namespace {

// Lowers the effective capabilities that let root write anywhere, for the
// scope, so that a read-only folder is read-only for the test too.
class NoDacOverride {
public:
    NoDacOverride()
    {
        if (::geteuid() != 0)
            return;
        __user_cap_header_struct hdr{_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &hdr, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_bLowered = ::syscall(SYS_capset, &hdr, lowered) == 0;
    }
    ~NoDacOverride()
    {
        if (m_bLowered) {
            __user_cap_header_struct hdr{_LINUX_CAPABILITY_VERSION_3, 0};
            ::syscall(SYS_capset, &hdr, m_saved);
        }
    }
    bool Works() const { return ::geteuid() != 0 || m_bLowered; }

private:
    __user_cap_data_struct m_saved[2] = {};
    bool m_bLowered = false;
};

std::vector<std::string> Names(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    return names;
}

} // namespace

TEST(ResourceUpdate, FailuresLeaveTheFileByteForByte)
{
    const Bytes payload = Large();
    // Not an ELF module.
    {
        const fs::path dir = Folder("fail_text");
        const std::string path = (dir / "text.so").string();
        std::ofstream(path) << "plain text, not a module";
        const Bytes before = ReadAll(path);
        EXPECT_FALSE(Write(path, "r", "TEXT", payload));
        EXPECT_EQ(ReadAll(path), before);
        EXPECT_EQ(Names(dir), std::vector<std::string>{"text.so"});
    }
    // Bad arguments.
    {
        const std::string path = CopyModule(YM_RES_MODULE, "fail_args");
        const Bytes before = ReadAll(path);
        YM::HVBlob sizeWithoutBuffer;
        sizeWithoutBuffer.size = 4;
        EXPECT_FALSE(ResourceManager::UpdateResourceA(path.c_str(), "r", "TEXT", sizeWithoutBuffer));
        EXPECT_FALSE(ResourceManager::UpdateResourceA(nullptr, "r", "TEXT", sizeWithoutBuffer));
        EXPECT_FALSE(Write(path, nullptr, "TEXT", payload));
        EXPECT_FALSE(Write(path, "r", nullptr, payload));
        EXPECT_FALSE(Write(path, "#0", "TEXT", payload));
        EXPECT_FALSE(Write(path, std::string(256, 'x').c_str(), "TEXT", payload));
        YM::HVBlob b;
        EXPECT_FALSE(b.WriteResource("r", "TEXT", nullptr));
        EXPECT_EQ(ReadAll(path), before);
    }
    // A read-only folder.
    {
        const std::string path = CopyModule(YM_RES_MODULE, "fail_readonly");
        const fs::path dir = fs::path(path).parent_path();
        const Bytes before = ReadAll(path);
        ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
        {
            NoDacOverride guard;
            EXPECT_TRUE(guard.Works()) << "cannot lower the capabilities that bypass folder modes";
            if (guard.Works()) {
                EXPECT_FALSE(Write(path, "r", "TEXT", payload));
            }
        }
        ::chmod(dir.c_str(), 0755);
        EXPECT_EQ(ReadAll(path), before);
        EXPECT_EQ(Names(dir), std::vector<std::string>{"module.so"});
    }
    // A read-only file in a folder that can be written.
    {
        const std::string path = CopyModule(YM_RES_MODULE, "fail_readonly_file");
        const fs::path dir = fs::path(path).parent_path();
        const Bytes before = ReadAll(path);
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        {
            NoDacOverride guard;
            EXPECT_TRUE(guard.Works());
            if (guard.Works()) {
                EXPECT_FALSE(Write(path, "r", "TEXT", payload));
            }
        }
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        EXPECT_EQ(ReadAll(path), before);
        EXPECT_EQ(Names(dir), std::vector<std::string>{"module.so"});
    }
    // Data appended after the module's last section, which no header describes.
    {
        const std::string path = CopyModule(YM_RES_MODULE, "fail_appended");
        std::ofstream(path, std::ios::binary | std::ios::app) << "appended payload";
        const Bytes before = ReadAll(path);
        EXPECT_FALSE(Write(path, "r", "TEXT", payload));
        EXPECT_EQ(ReadAll(path), before);
    }
    // A write that fails half way (the file size limit stands for a full disk).
    {
        const std::string path = CopyModule(YM_RES_MODULE, "fail_half");
        const fs::path dir = fs::path(path).parent_path();
        const Bytes before = ReadAll(path);
        rlimit old;
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = before.size() / 2;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool ok = Write(path, "r", "TEXT", payload);
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(ok);
        EXPECT_EQ(ReadAll(path), before);
        EXPECT_EQ(Names(dir), std::vector<std::string>{"module.so"}) << "the half-written file is removed";
    }
}

namespace {

// Offset of the size field of the resource section's header in a 64-bit
// little-endian module file; 0 when there is none.
std::size_t ResourceSizeFieldAt(const Bytes& f)
{
    Elf64_Ehdr eh;
    std::memcpy(&eh, f.data(), sizeof eh);
    Elf64_Shdr names;
    std::memcpy(&names, &f[eh.e_shoff + eh.e_shstrndx * sizeof(Elf64_Shdr)], sizeof names);
    for (std::size_t i = 1; i < eh.e_shnum; ++i) {
        Elf64_Shdr sh;
        const std::size_t at = eh.e_shoff + i * sizeof(Elf64_Shdr);
        std::memcpy(&sh, &f[at], sizeof sh);
        if (std::strcmp(reinterpret_cast<const char*>(&f[names.sh_offset + sh.sh_name]), ".ymres") == 0)
            return at + offsetof(Elf64_Shdr, sh_size);
    }
    return 0;
}

} // namespace

TEST(ResourceDamagedModule, SectionBeyondTheFileIsUnreadableAndNotRewritten)
{
    const std::string path = CopyModule(YM_RES_MODULE, "damaged");
    Bytes f = ReadAll(path);
    const std::size_t at = ResourceSizeFieldAt(f);
    ASSERT_NE(at, 0u);
    const std::uint64_t huge = 0xFFFFFFFFFFFFFF00ull;
    std::memcpy(&f[at], &huge, sizeof huge);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(f.data()),
                                                                  std::streamsize(f.size()));
    YM::ModuleFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_TRUE(file.HasResourceSection());
    EXPECT_FALSE(file.IsResourceSectionValid());
    unsigned int size = 0;
    EXPECT_EQ(ResourceManager::LoadResource(path.c_str(), "greeting", "TEXT", size), nullptr);
    EXPECT_EQ(size, 11u);
    EXPECT_FALSE(Write(path, "r", "TEXT", {1}));
    EXPECT_EQ(ReadAll(path), f);
    {
        Loaded mod(path); // the loader does not care about the section
        ASSERT_NE(mod.Handle(), nullptr);
        EXPECT_EQ(ResourceManager::LoadResource(mod.Handle(), "greeting", "TEXT", size), nullptr);
        EXPECT_EQ(size, 6u) << "a damaged section cannot be loaded";
    }
}

TEST(ResourceHandleForm, ManyResourcesAndLanguagesInALoadedModule)
{
    const std::string path = CopyModule(YM_PLAIN_MODULE, "many");
    std::vector<YM::ResourceEdit> edits;
    auto add = [&](const char* type, const char* name, YM::WORD lang, Bytes bytes) {
        YM::ResourceEdit e;
        e.type.Set(type);
        e.name.Set(name);
        e.language = lang;
        e.bytes = std::move(bytes);
        edits.push_back(std::move(e));
    };
    for (int i = 0; i < 300; ++i) {
        const std::string name = "r" + std::to_string(i);
        add(i % 2 ? "ODD" : "EVEN", name.c_str(), 1033, {std::uint8_t(i), std::uint8_t(i >> 8)});
        add("#5", ("#" + std::to_string(i + 1)).c_str(), 1033, {std::uint8_t(i)});
    }
    add("LANG", "n", 7, {7});
    add("LANG", "n", 1033, {33});
    add("LANG", "n", 2000, {20});
    add("LANG", "m", 2000, {20});
    add("LANG", "m", 9, {9});
    std::string why;
    ASSERT_TRUE(YM::UpdateModuleResources(path.c_str(), edits, &why)) << why;
    Loaded mod(path);
    ASSERT_NE(mod.Handle(), nullptr) << ::dlerror();
    for (int i = 0; i < 300; ++i) {
        unsigned int size = 0;
        const std::string name = "r" + std::to_string(i);
        unsigned char* p = ResourceManager::LoadResource(mod.Handle(), name.c_str(), i % 2 ? "ODD" : "EVEN", size);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(View(p, size), (Bytes{std::uint8_t(i), std::uint8_t(i >> 8)})) << name;
        p = ResourceManager::LoadResource(mod.Handle(), YM::MakeIntResource(YM::WORD(i + 1)), "#5", size);
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(View(p, size), Bytes{std::uint8_t(i)});
        EXPECT_EQ(ResourceManager::LoadResource(mod.Handle(), name.c_str(), i % 2 ? "EVEN" : "ODD", size), nullptr);
        EXPECT_EQ(size, 5u);
    }
    unsigned int size = 0;
    unsigned char* p = ResourceManager::LoadResource(mod.Handle(), "n", "LANG", size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(*p, 33) << "language 1033 first";
    p = ResourceManager::LoadResource(mod.Handle(), "m", "LANG", size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(*p, 9) << "else the lowest language";
    EXPECT_EQ(ResourceManager::LoadResource(mod.Handle(), "#301", "#5", size), nullptr);
}

TEST(ResourceHandleForm, RunningOutOfFileDescriptorsKeepsTheBytesValid)
{
    // Another module is unloaded while no file can be opened: the loaded
    // module's bytes stay valid, and it becomes readable again afterwards.
    const std::string path = CopyModule(YM_RES_MODULE, "no_fds");
    const std::string other = CopyModule(YM_PLAIN_MODULE, "no_fds_other");
    const std::string late = CopyModule(YM_RES_MODULE, "no_fds_late");
    Loaded mod(path), plain(other), lateMod(late);
    ASSERT_NE(mod.Handle(), nullptr);
    ASSERT_NE(plain.Handle(), nullptr);
    ASSERT_NE(lateMod.Handle(), nullptr);
    unsigned int size = 0;
    unsigned char* p = ResourceManager::LoadResource(mod.Handle(), "greeting", "TEXT", size);
    ASSERT_NE(p, nullptr);
    rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit none = old;
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    plain.Close();
    unsigned int n = 0, nLate = 0;
    unsigned char* again = ResourceManager::LoadResource(mod.Handle(), "greeting", "TEXT", n);
    unsigned char* first = ResourceManager::LoadResource(lateMod.Handle(), "greeting", "TEXT", nLate);
    ::setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(again, p);
    EXPECT_EQ(View(p, size), Res("greeting.txt")) << "the bytes are still mapped";
    EXPECT_EQ(first, nullptr) << "its file cannot be opened now";
    EXPECT_EQ(nLate, 6u);
    first = ResourceManager::LoadResource(lateMod.Handle(), "greeting", "TEXT", nLate);
    ASSERT_NE(first, nullptr) << "a failed first read is not remembered";
    EXPECT_EQ(View(first, nLate), Res("greeting.txt"));
}

TEST(ResourceTool, RemoveOfAResourceOnlyInAnotherLanguageFails)
{
    // ymres remove takes out language 1033 only; when the type and name are
    // there in other languages alone, it says so rather than do nothing.
    const std::string path = CopyModule(YM_PLAIN_MODULE, "tool_languages");
    std::vector<YM::ResourceEdit> edits(2);
    for (YM::ResourceEdit& e : edits) {
        e.type.Set("TEXT");
        e.bytes = {1};
    }
    edits[0].name.Set("other");
    edits[0].language = 7;
    edits[1].name.Set("both");
    edits[1].language = 7;
    edits.push_back(edits[1]);
    edits[2].language = 1033;
    ASSERT_TRUE(YM::UpdateModuleResources(path.c_str(), edits));
    const std::string tool = std::string(YM_RES_TOOL) + " remove " + path + " TEXT ";
    const Bytes before = ReadAll(path);
    EXPECT_NE(std::system((tool + "other 2>/dev/null").c_str()), 0);
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(std::system((tool + "both").c_str()), 0);
    const std::vector<YM::ResourceItem> after = Items(path);
    ASSERT_EQ(after.size(), 2u);
    for (const auto& it : after)
        EXPECT_EQ(it.language, 7);
}
