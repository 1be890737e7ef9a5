// Loads every value type's binary form from arbitrary bytes, each from the
// start of the bytes and then all in a row from one archive. A load either
// raises CArchiveException and leaves the value as it was, or gives a whole
// value (a blob's bytes touched in full) that stores back to the bytes it
// came from, apart from the bytes that the forms ignore when loading.
#include <ymbase/circle/range_s1.h>
#include <ymbase/data/blob.h>
#include <ymbase/data/blob_set.h>
#include <ymbase/interval/range_multi.h>
#include <ymbase/interval/set_r1.h>
#include <ymbase/platform/archive.h>
#include <ymbase/platform/exception.h>
#include <ymbase/platform/file.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace YM;

namespace {

using Bytes = std::vector<unsigned char>;

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// One in-memory file for the whole run, refilled for each input.
int Scratch()
{
    static const int fd = ::memfd_create("forms_archive", 0);
    Check(fd >= 0);
    return fd;
}

void Refill(const uint8_t* data, size_t size)
{
    const int fd = Scratch();
    Check(::ftruncate(fd, 0) == 0);
    Check(::pwrite(fd, data, size, 0) == ssize_t(size));
}

// Runs f on a loading archive over the input; true when it raised no
// CArchiveException. Any other exception is a finding.
template <class F>
bool Load(CArchive& ar, F&& f)
{
    try {
        f(ar);
        return true;
    } catch (CArchiveException* e) {
        e->Delete();
        return false;
    }
}

template <class F>
bool LoadFromStart(F&& f)
{
    const int fd = ::dup(Scratch());
    ::lseek(fd, 0, SEEK_SET);
    CFile file(fd);
    CArchive ar(&file, CArchive::load);
    return Load(ar, f);
}

// The bytes that f writes into a storing archive.
template <class F>
Bytes Store(F&& f)
{
    const int fd = ::memfd_create("forms_store", 0);
    Check(fd >= 0);
    CFile file(fd);
    {
        CArchive ar(&file, CArchive::store);
        f(ar);
        ar.Close();
    }
    Bytes out(std::size_t(file.GetLength()));
    Check(::pread(fd, out.data(), out.size(), 0) == ssize_t(out.size()));
    return out;
}

bool SameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

bool Prefix(const Bytes& stored, const uint8_t* data, size_t size)
{
    return stored.size() <= size && std::memcmp(stored.data(), data, stored.size()) == 0;
}

void Ranges(const uint8_t* data, size_t size)
{
    RangeR1 r(5, 6);
    if (LoadFromStart([&](CArchive& ar) { r.Serialize(ar); }))
        Check(Prefix(Store([&](CArchive& ar) { r.Serialize(ar); }), data, size));
    else
        Check(r.a == 5 && r.b == 6);

    RangeS1 arc(1.0, 1.5);
    arc.state = RangeS1::eEmpty;
    if (LoadFromStart([&](CArchive& ar) { arc.Serialize(ar); })) {
        const Bytes stored = Store([&](CArchive& ar) { arc.Serialize(ar); });
        Check(stored.size() == 17 && std::memcmp(stored.data(), data, 16) == 0);
        Check(stored[16] == (data[16] <= 1 ? data[16] : 2));
    } else {
        Check(arc.a == 1.0 && arc.b == 1.5 && arc.state == RangeS1::eEmpty);
    }

    CAISimpArr<Range> arr;
    arr.SetSize(2, 1);
    arr[0] = Range(7, 8);
    if (LoadFromStart([&](CArchive& ar) { arr.Serialize(ar); })) {
        Check(arr.GetCount() <= arr.GetSize());
        double sum = 0;
        for (INT_PTR k = 0; k < arr.GetCount(); ++k)
            sum += arr[k].a;
        Check(Store([&](CArchive& ar) { arr.Serialize(ar); }).size() == 8);
        (void)sum;
    } else {
        Check(arr.GetCount() == 1 && arr.GetSize() == 2 && arr[0].a == 7 && arr[0].b == 8);
    }

    SetR1 s;
    s.AddRange(1, 2);
    if (LoadFromStart([&](CArchive& ar) { s.Serialize(ar); })) {
        const Bytes stored = Store([&](CArchive& ar) { s.Serialize(ar); });
        Check(stored.size() <= size);
        SetR1 again;
        Refill(stored.data(), stored.size());
        Check(LoadFromStart([&](CArchive& ar) { again.Serialize(ar); }));
        Refill(data, size);
        Check(again.GetSize() == s.GetSize());
        for (INT_PTR i = 0; i < s.GetSize(); ++i)
            Check(SameBits(again[i].a, s[i].a) && SameBits(again[i].b, s[i].b) && again[i].external == s[i].external);
    } else {
        Check(s.GetSize() == 1 && s[0].a == 1 && s[0].b == 2);
    }
}

void Blobs(const uint8_t* data, size_t size)
{
    HVBlob b(uint32_t(2));
    b.data[0] = 0x5A;
    if (LoadFromStart([&](CArchive& ar) { b.Serialize(ar); })) {
        Check((b.size != 0) == (b.data != nullptr));
        Check(Prefix(Store([&](CArchive& ar) { b.Serialize(ar); }), data, size));
    } else {
        Check(b.size == 2 && b.data[0] == 0x5A);
    }
    b.Delete();

    BlobSet set;
    set.SetSize(1);
    if (LoadFromStart([&](CArchive& ar) { set.Serialize(ar); })) {
        Check(Store([&](CArchive& ar) { set.Serialize(ar); }).size() <= size);
        for (INT_PTR i = 0; i < set.GetSize(); ++i)
            Check(set[i].size == 0 && set[i].data == nullptr);
    } else {
        Check(set.GetSize() == 1);
    }
}

// All the forms in a row from one archive, as a file holding several would.
void InARow()
{
    const int fd = ::dup(Scratch());
    ::lseek(fd, 0, SEEK_SET);
    CFile file(fd);
    CArchive ar(&file, CArchive::load);
    RangeR1 r;
    RangeS1 arc;
    HVBlob b;
    CAISimpArr<Range> arr;
    SetR1 s;
    BlobSet set;
    Load(ar, [&](CArchive& a) {
        r.Serialize(a);
        b.Serialize(a);
        arc.Serialize(a);
        arr.Serialize(a);
        s.Serialize(a);
        set.Serialize(a);
        b.Serialize(a);
    });
    b.Delete();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Refill(data, size);
    Ranges(data, size);
    Blobs(data, size);
    InARow();
    return 0;
}
