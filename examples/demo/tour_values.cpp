#include "tours.h"

#include <ymbase/data/blob.h>
#include <ymbase/interval/set_r1.h>
#include <ymbase/object/value_oi.h>

#include <cstdio>
#include <string>

using namespace YM;

namespace {

// ---- the module that owns the values ----------------------------------------------

// Hands out a set of intervals as an interface pointer; the caller releases it.
IUnknown* serveIntervals(SetR1& set)
{
    set.Unite(RangeR1(0.0, 1.5));
    set.Unite(RangeR1(4.0, 6.0));
    set.Unite(RangeR1(1.0, 2.0)); // merges with the first
    set.Unite(RangeR1(9.0, 9.25));
    auto* object = new SetR1OI(&set); // count 1: the creator's reference
    void* face = nullptr;
    object->QueryInterface(IID_IUnknown, &face);
    object->Release(); // the caller now holds the only reference
    return static_cast<IUnknown*>(face);
}

// Hands out a blob of bytes as an interface pointer (count 0 until asked).
IUnknown* serveBlob()
{
    const std::string text = "ymbase blob handed out through IBlob";
    auto* object = new BlobOI(static_cast<ULONG>(text.size()),
                              reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())));
    void* face = nullptr;
    object->QueryInterface(IID_IUnknown, &face);
    return static_cast<IUnknown*>(face);
}

// ---- a client module: it knows only the interfaces ----------------------------------

void readIntervals(IUnknown* unknown)
{
    void* p = nullptr;
    if (unknown->QueryInterface(IID_ISetR1_YM, &p) != S_OK)
        return;
    auto* set = static_cast<ISetR1_YM*>(p);
    LONG n = 0;
    set->GetCount(&n);
    std::printf("set of %d intervals:", static_cast<int>(n));
    for (LONG i = 0; i < n; ++i) {
        double limits[2] = {0, 0};
        set->GetAt(i, limits);
        std::printf(" [%g, %g]", limits[0], limits[1]);
    }
    double limits[2];
    std::printf("\nGetAt(%d) answers 0x%08X (bad index)\n", static_cast<int>(n),
                static_cast<unsigned>(set->GetAt(n, limits)));
    set->Release();
}

void readBlob(IUnknown* unknown, const std::filesystem::path& out)
{
    void* p = nullptr;
    if (unknown->QueryInterface(IID_IBlob, &p) != S_OK)
        return;
    auto* blob = static_cast<IBlob*>(p);
    ULONG size = 0;
    blob->GetSize(&size);
    SAFEARRAY* bytes = nullptr;
    if (blob->CopyTo(&bytes) == S_OK) {
        void* data = nullptr;
        SafeArrayAccessData(bytes, &data);
        std::printf("blob of %u bytes: \"%.*s\"\n", static_cast<unsigned>(size), static_cast<int>(size),
                    static_cast<const char*>(data));
        SafeArrayUnaccessData(bytes);
        SafeArrayDestroy(bytes);
    }
    const std::string file = (out / "blob.bin").string();
    std::printf("written to %s: %s\n", file.c_str(), blob->Write(file.c_str()) == S_OK ? "yes" : "no");
    blob->Release();
}

} // namespace

void tour_values(const std::filesystem::path& out)
{
    std::printf("\n== values behind interfaces\n");
    SetR1 set; // the serving module's own value; it outlives the interface
    IUnknown* intervals = serveIntervals(set);
    readIntervals(intervals);
    intervals->Release();

    IUnknown* blob = serveBlob();
    readBlob(blob, out);
    blob->Release(); // the last reference: the blob object is destroyed
}
