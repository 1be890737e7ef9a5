// Hexadecimal parsing of arbitrary text: StringToBinary and both forms of
// hvStringToBinary must agree with a plain reference parser, stop at the first
// bad pair, and round-trip through hvBinaryToString.
#include <ymbase/data/blob.h>
#include <ymbase/data/hex.h>

#include <cstdint>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int nibble(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool same(const unsigned char* a, const unsigned char* b, size_t n)
{
    return n == 0 || std::memcmp(a, b, n) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t len)
{
    // Exact-size copies, so that any read past the text is caught.
    std::vector<char> text(bytes, bytes + len);
    const uint32_t n = static_cast<uint32_t>(len / 2);

    // Reference: bytes before the first bad pair.
    std::vector<unsigned char> ref;
    bool refOk = true;
    for (uint32_t k = 0; k < n; ++k) {
        const int hi = nibble(static_cast<unsigned char>(text[2 * k]));
        const int lo = nibble(static_cast<unsigned char>(text[2 * k + 1]));
        if (hi < 0 || lo < 0) {
            refOk = false;
            break;
        }
        ref.push_back(static_cast<unsigned char>(hi << 4 | lo));
    }

    std::vector<unsigned char> out(n);
    const bool ok = YM::hvStringToBinary(text.data(), n, out.data());
    check(ok == refOk);
    check(same(out.data(), ref.data(), ref.size()));
    if (ok) {
        const std::string back = YM::hvBinaryToString(out.data(), n);
        check(back.size() == 2 * size_t(n));
        for (size_t i = 0; i < back.size(); ++i)
            check(back[i] == static_cast<char>(std::toupper(static_cast<unsigned char>(text[i]))));
    }

    // The string form: even lengths only.
    const std::string s(text.begin(), text.end());
    uint32_t m = 0;
    unsigned char* arr = YM::hvStringToBinary(s, m);
    if (len % 2) {
        check(arr == nullptr && m == 0xFFFFFFFFu);
    } else {
        check(arr != nullptr && m == n);
        check(same(arr, ref.data(), ref.size()));
    }
    delete[] arr;

    // The blob form reads up to the first zero character.
    std::vector<char> z(text);
    z.push_back('\0');
    const size_t zlen = std::strlen(z.data());
    YM::HVBlob blob;
    const bool blobOk = blob.StringToBinary(z.data());
    if (blobOk) {
        check(blob.size == zlen / 2);
        check(blob.ToCString().size() == 2 * size_t(blob.size));
    } else {
        check(blob.size == 0 && blob.data == nullptr);
    }
    blob.Delete();
    return 0;
}
