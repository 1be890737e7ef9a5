// ymres: lists, extracts, adds and removes the resources of a module file.
// Exit status 0 on success, 1 when an operation fails, 2 for bad usage.
#include <ymbase/platform/module_file.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "usage: ymres list MODULE\n"
    "       ymres extract MODULE TYPE NAME [OUTPUT]\n"
    "       ymres add MODULE TYPE NAME FILE [TYPE NAME FILE]...\n"
    "       ymres remove MODULE TYPE NAME [TYPE NAME]...\n"
    "       ymres --help\n";

const char kHelp[] =
    "\n"
    "Lists, extracts, adds and removes the resources of a module file (an ELF\n"
    "shared object or executable). The module is read, never loaded or run.\n"
    "\n"
    "  list     prints one line per resource: type, name, language, size in bytes\n"
    "  extract  writes the bytes of a resource to OUTPUT, or to the standard\n"
    "           output when OUTPUT is omitted or \"-\"\n"
    "  add      adds each resource from the bytes of FILE, replacing one of the\n"
    "           same type and name (language 1033)\n"
    "  remove   removes each resource of that type and name (language 1033)\n"
    "\n"
    "TYPE and NAME are strings of 1 to 255 bytes, or #N for a number N from 1\n"
    "to 65535. A change rewrites the module into a new file beside it and\n"
    "renames that over it, so a failed change leaves the module as it was.\n"
    "\n"
    "Exit status: 0 on success, 1 when an operation fails, 2 for bad usage.\n";

int Usage(const char* why)
{
    if (why)
        std::fprintf(stderr, "ymres: %s\n", why);
    std::fputs(kUsage, stderr);
    std::fputs("Try 'ymres --help' for more information.\n", stderr);
    return 2;
}

int Fail(const std::string& text)
{
    std::fprintf(stderr, "ymres: %s\n", text.c_str());
    return 1;
}

bool ReadId(const char* text, YM::ResourceId& id, const char* what)
{
    if (id.Set(text))
        return true;
    std::fprintf(stderr, "ymres: bad %s '%s': give 1 to 255 bytes, or #N with N from 1 to 65535\n", what, text);
    return false;
}

bool ReadFile(const char* path, std::vector<unsigned char>& bytes, std::string& error)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        error = std::string(path) + ": " + std::strerror(errno);
        return false;
    }
    unsigned char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    const bool ok = !std::ferror(f);
    if (!ok)
        error = std::string(path) + ": " + std::strerror(errno);
    std::fclose(f);
    if (ok && bytes.size() > 0xFFFFFFFFu) {
        error = std::string(path) + ": larger than 4 GiB";
        return false;
    }
    return ok;
}

bool OpenModule(const char* path, YM::ModuleFile& file, std::string& error)
{
    std::string why;
    if (!file.Open(path, &why)) {
        error = std::string(path) + ": " + why;
        return false;
    }
    if (file.HasResourceSection() && !file.IsResourceSectionValid()) {
        error = std::string(path) + ": the resource section is damaged";
        return false;
    }
    return true;
}

// Whether res has the resource that edit e names in e's language (a lookup
// by type and name alone may find another language, which remove keeps).
bool HasEntry(const YM::ResourceSection& res, const YM::ResourceEdit& e)
{
    const std::vector<YM::ResourceItem> items = res.GetItems();
    return std::any_of(items.begin(), items.end(), [&](const YM::ResourceItem& it) {
        return it.type == e.type && it.name == e.name && it.language == e.language;
    });
}

int List(const char* module)
{
    YM::ModuleFile file;
    std::string error;
    if (!OpenModule(module, file, error))
        return Fail(error);
    const YM::ResourceSection& res = file.GetResources();
    for (std::uint32_t i = 0; i < res.GetCount(); ++i) {
        YM::ResourceId type, name;
        YM::WORD lang;
        const unsigned char* bytes;
        std::uint32_t size;
        res.GetEntry(i, type, name, lang, bytes, size);
        std::printf("%s\t%s\t%u\t%u\n", type.ToString().c_str(), name.ToString().c_str(), unsigned(lang),
                    unsigned(size));
    }
    return 0;
}

int Extract(int argc, char** argv)
{
    if (argc < 5 || argc > 6)
        return Usage("extract takes MODULE TYPE NAME [OUTPUT]");
    YM::ResourceId type, name;
    if (!ReadId(argv[3], type, "type") || !ReadId(argv[4], name, "name"))
        return 2;
    YM::ModuleFile file;
    std::string error;
    if (!OpenModule(argv[2], file, error))
        return Fail(error);
    const unsigned char* bytes;
    std::uint32_t size;
    if (!file.GetResources().Find(type, name, bytes, size))
        return Fail(std::string(argv[2]) + ": no resource of type " + type.ToString() + " and name " +
                    name.ToString());
    const bool toStdout = argc == 5 || std::strcmp(argv[5], "-") == 0;
    std::FILE* out = toStdout ? stdout : std::fopen(argv[5], "wb");
    if (!out)
        return Fail(std::string(argv[5]) + ": " + std::strerror(errno));
    bool ok = std::fwrite(bytes, 1, size, out) == size;
    ok = (toStdout ? std::fflush(out) : std::fclose(out)) == 0 && ok;
    if (!ok)
        return Fail(std::string(toStdout ? "standard output" : argv[5]) + ": " + std::strerror(errno));
    return 0;
}

int Change(int argc, char** argv, bool add)
{
    const int group = add ? 3 : 2;
    if (argc < 3 + group || (argc - 3) % group != 0)
        return Usage(add ? "add takes MODULE and groups of TYPE NAME FILE" : "remove takes MODULE and groups of TYPE NAME");
    std::vector<YM::ResourceEdit> edits;
    for (int i = 3; i < argc; i += group) {
        YM::ResourceEdit e;
        if (!ReadId(argv[i], e.type, "type") || !ReadId(argv[i + 1], e.name, "name"))
            return 2;
        e.bRemove = !add;
        std::string error;
        if (add && !ReadFile(argv[i + 2], e.bytes, error))
            return Fail(error);
        edits.push_back(std::move(e));
    }
    if (!add) {
        // Removing a resource that is not there is a mistake worth reporting.
        YM::ModuleFile file;
        std::string error;
        if (!OpenModule(argv[2], file, error))
            return Fail(error);
        for (const auto& e : edits) {
            if (!HasEntry(file.GetResources(), e))
                return Fail(std::string(argv[2]) + ": no resource of type " + e.type.ToString() + " and name " +
                            e.name.ToString() + " in language " + std::to_string(e.language));
        }
    }
    std::string error;
    if (!YM::UpdateModuleResources(argv[2], edits, &error))
        return Fail(std::string(argv[2]) + ": " + error + " (the file is unchanged)");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage(nullptr);
    // --help anywhere ("ymres add --help" too) prints the help and does nothing else.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            return 0;
        }
    }
    const std::string cmd = argv[1];
    if (cmd != "list" && cmd != "extract" && cmd != "add" && cmd != "remove")
        return Usage(("unknown command '" + cmd + "'").c_str());
    if (argc < 3)
        return Usage((cmd + " needs a MODULE").c_str());
    if (cmd == "list")
        return argc == 3 ? List(argv[2]) : Usage("list takes only MODULE");
    if (cmd == "extract")
        return Extract(argc, argv);
    return Change(argc, argv, cmd == "add");
}
