/*
 * Exercises the COM-style helpers: GUIDs, result codes, counted strings, one-dimensional safe
 * arrays and variants. The tests share no state, and errors come back as codes, false or null
 * instead of exceptions. The string, array and variant tests allocate, look at layout or bounds,
 * provoke the error results and then free what they made. References counted on a stack object
 * show when a variant owns what it holds.
 */
#include <ymbase/platform/com.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace YM;

TEST(Guid, ComparedByValueAndVersion4)
{
    const GUID a = {0x12345678, 0x9abc, 0xdef0, {1, 2, 3, 4, 5, 6, 7, 8}};
    GUID b = a;
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(IsEqualGUID(a, b));
    b.Data4[7] = 9;
    EXPECT_FALSE(a == b);
    // Only the last byte differs, 8 against 9, so the ordering has to reach the very end of Data4.
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(IsEqualIID(IID_IUnknown, GUID_NULL));

    const GUID g1 = NewGuid(), g2 = NewGuid();
    EXPECT_FALSE(g1 == g2);
    // The version is the top four bits of the 16-bit Data3, hence the shift by 12. The top two
    // bits of Data4[0] are the variant, binary 10, which the mask 0xC0 leaves as 0x80.
    EXPECT_EQ(g1.Data3 >> 12, 4);
    EXPECT_EQ(g1.Data4[0] & 0xC0, 0x80);
    EXPECT_EQ(CoCreateGuid(nullptr), E_POINTER);
}

TEST(ResultCodes, ValuesAndTests)
{
    // HRESULT is signed and failure codes have the top bit set, so they are negative; the cast
    // allows comparison with the unsigned hex value.
    EXPECT_EQ(static_cast<std::uint32_t>(DISP_E_BADINDEX), 0x8002000Bu);
    EXPECT_EQ(static_cast<std::uint32_t>(DISP_E_PARAMNOTOPTIONAL), 0x8002000Fu);
    EXPECT_EQ(static_cast<std::uint32_t>(E_NOINTERFACE), 0x80004002u);
    EXPECT_EQ(static_cast<std::uint32_t>(E_UNEXPECTED), 0x8000FFFFu);
    EXPECT_EQ(static_cast<std::uint32_t>(E_OUTOFMEMORY), 0x8007000Eu);
    EXPECT_TRUE(SUCCEEDED(S_FALSE));
    EXPECT_TRUE(FAILED(E_FAIL));
    EXPECT_FALSE(FAILED(S_OK));
    EXPECT_EQ(sizeof(VARIANT_BOOL), 2u);
    EXPECT_EQ(VARIANT_TRUE, -1);
}

TEST(Bstr, LengthPrefixTerminatorAndEmbeddedZeros)
{
    const char16_t text[] = {u'h', u'i', 0, u'x'};
    BSTR b = SysAllocStringLen(text, 4);
    ASSERT_NE(b, nullptr);
    std::uint32_t prefix;
    std::memcpy(&prefix, reinterpret_cast<const char*>(b) - 4, 4);
    EXPECT_EQ(prefix, 8u); // bytes, not characters
    EXPECT_EQ(SysStringLen(b), 4u);
    EXPECT_EQ(SysStringByteLen(b), 8u);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(b[3], u'x');
    EXPECT_EQ(b[4], 0); // terminator after the counted characters

    // Re-allocation from a part of itself.
    ASSERT_TRUE(SysReAllocStringLen(&b, b + 3, 1));
    // The source pointer lay inside the old string, so its characters must be taken before the old
    // block is given up. The 'x' from index 3 is now at index 0.
    EXPECT_EQ(SysStringLen(b), 1u);
    EXPECT_EQ(b[0], u'x');
    ASSERT_TRUE(SysReAllocString(&b, u"longer text"));
    EXPECT_EQ(SysStringLen(b), 11u);
    EXPECT_FALSE(SysReAllocString(nullptr, u"x"));
    SysFreeString(b);

    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    BSTR z = SysAllocStringLen(nullptr, 3);
    EXPECT_EQ(z[0], 0);
    EXPECT_EQ(SysStringLen(z), 3u);
    SysFreeString(z);
    // Three bytes hold one whole 16-bit character and a spare byte: the byte length stays 3, the
    // character length is 3 / 2 = 1.
    BSTR odd = SysAllocStringByteLen("abc", 3);
    EXPECT_EQ(SysStringByteLen(odd), 3u);
    EXPECT_EQ(SysStringLen(odd), 1u);
    SysFreeString(odd);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
    EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr); // too large
}

TEST(SafeArray, OneDimensionalBytesWithCheckedBounds)
{
    // Lower bound 5 with four elements makes 5 to 8 the valid indexes: the upper bound is 5 + 4 -
    // 1.
    SAFEARRAY* sa = SafeArrayCreateVector(VT_UI1, 5, 4);
    ASSERT_NE(sa, nullptr);
    EXPECT_EQ(SafeArrayGetDim(sa), 1u);
    EXPECT_EQ(SafeArrayGetElemsize(sa), 1u);
    LONG lb = 0, ub = 0;
    EXPECT_EQ(SafeArrayGetLBound(sa, 1, &lb), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(sa, 1, &ub), S_OK);
    EXPECT_EQ(lb, 5);
    EXPECT_EQ(ub, 8);
    // Dimensions count from 1, so 0 and 2 are both outside a one-dimensional array.
    EXPECT_EQ(SafeArrayGetLBound(sa, 2, &lb), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetUBound(sa, 0, &ub), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetLBound(sa, 1, nullptr), E_INVALIDARG);
    VARTYPE vt = 0;
    EXPECT_EQ(SafeArrayGetVartype(sa, &vt), S_OK);
    EXPECT_EQ(vt, VT_UI1);

    void* data = nullptr;
    // Access locks the array while the raw pointer is out, so destroying it is refused until the
    // matching unaccess. A second unaccess finds no lock to undo.
    ASSERT_EQ(SafeArrayAccessData(sa, &data), S_OK);
    auto* bytes = static_cast<unsigned char*>(data);
    EXPECT_EQ(bytes[0] | bytes[1] | bytes[2] | bytes[3], 0); // zero-filled
    std::memcpy(bytes, "\x01\x02\x03\x04", 4);
    EXPECT_EQ(SafeArrayDestroy(sa), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnaccessData(sa), S_OK);
    EXPECT_EQ(SafeArrayUnaccessData(sa), E_UNEXPECTED);

    // Both edges and one step beyond each. Index 5 reads the 1 stored at offset 0, index 8 the 4
    // at offset 3; a failed read leaves `out` at 0. The good indexes are then overwritten with 9.
    const struct {
        LONG index;
        HRESULT hr;
        unsigned char value;
    } cases[] = {{4, DISP_E_BADINDEX, 0}, {5, S_OK, 1}, {8, S_OK, 4}, {9, DISP_E_BADINDEX, 0}, {-5, DISP_E_BADINDEX, 0}};
    for (const auto& c : cases) {
        unsigned char out = 0;
        EXPECT_EQ(SafeArrayGetElement(sa, &c.index, &out), c.hr) << c.index;
        EXPECT_EQ(out, c.value) << c.index;
        const unsigned char in = 9;
        EXPECT_EQ(SafeArrayPutElement(sa, &c.index, &in), c.hr) << c.index;
    }
    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(sa, &copy), S_OK);
    unsigned char out = 0;
    const LONG i8 = 8;
    SafeArrayGetElement(copy, &i8, &out);
    EXPECT_EQ(out, 9);
    EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
    EXPECT_EQ(SafeArrayDestroy(sa), S_OK);
    EXPECT_EQ(SafeArrayDestroy(nullptr), E_INVALIDARG);

    const SAFEARRAYBOUND two[2] = {{2, 0}, {2, 0}};
    EXPECT_EQ(SafeArrayCreate(VT_UI1, 2, two), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(VT_BSTR, 0, 2), nullptr);
    SAFEARRAY* empty = SafeArrayCreateVector(VT_UI1, 0, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SafeArrayGetUBound(empty, 1, &ub), S_OK);
    // No elements from lower bound 0 gives 0 + 0 - 1 = -1, so a loop from lower to upper bound
    // does not run.
    EXPECT_EQ(ub, -1);
    const LONG zero = 0;
    EXPECT_EQ(SafeArrayGetElement(empty, &zero, &out), DISP_E_BADINDEX);
    SafeArrayDestroy(empty);
}

namespace {
// Lives on the stack, so Release only counts down and deletes nothing; `refs` can still be read
// after the last variant lets go. The initial 1 stands for the creator.
struct CountedUnknown : IUnknown {
    ULONG refs = 1;
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
};
} // namespace

TEST(Variant, CopyAndClearOwnWhatTheyHold)
{
    CountedUnknown unk;
    {
        // Each variant takes its own reference: 1 becomes 2 with `v` and 3 with `w`. The end of
        // the block destroys both and returns to 1.
        COleVariant v(&unk);
        EXPECT_EQ(unk.refs, 2u);
        COleVariant w(v);
        EXPECT_EQ(w.vt, VT_UNKNOWN);
        EXPECT_EQ(w.punkVal, &unk);
        EXPECT_EQ(unk.refs, 3u);
    }
    EXPECT_EQ(unk.refs, 1u);

    VARIANT byref;
    VariantInit(&byref);
    IUnknown* p = &unk;
    byref.vt = VT_UNKNOWN | VT_BYREF;
    byref.ppunkVal = &p;
    EXPECT_EQ(*byref.ppunkVal, &unk);
    EXPECT_EQ(VariantClear(&byref), S_OK); // a reference owns nothing
    EXPECT_EQ(unk.refs, 1u);
    EXPECT_EQ(byref.vt, VT_EMPTY);

    VARIANT s;
    VariantInit(&s);
    s.vt = VT_BSTR;
    s.bstrVal = SysAllocString(u"text");
    VARIANT d;
    VariantInit(&d);
    ASSERT_EQ(VariantCopy(&d, &s), S_OK);
    // The copy has its own string, so both variants can be cleared without freeing the same text
    // twice.
    EXPECT_NE(d.bstrVal, s.bstrVal);
    EXPECT_EQ(SysStringLen(d.bstrVal), 4u);
    VariantClear(&s);
    VariantClear(&d);
    EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);

    COleVariant b(true);
    EXPECT_EQ(b.vt, VT_BOOL);
    EXPECT_EQ(b.boolVal, VARIANT_TRUE);
    // Detach moves the value out and leaves `b` empty, so whoever holds `out` is now responsible
    // for it.
    VARIANT out = b.Detach();
    EXPECT_EQ(b.vt, VT_EMPTY);
    EXPECT_EQ(out.vt, VT_BOOL);
}
