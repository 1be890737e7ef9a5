/*
 * Tests the value objects that other modules reach through interfaces: BlobOI for bytes, RangeR1OI
 * and RangeS1OI for intervals, SetR1OI for a set of intervals and DataContext for two flags. A
 * test obtains the interface by a query or takes the member directly, calls it, and then looks at
 * the object or at the value it shows, which may be its own or one attached from outside. An
 * attached value is borrowed and must outlive its use. The closing tests repeat calls by slot
 * number, so a reordered interface fails there even though the named calls still compile.
 */
#include <ymbase/circle/s1.h>
#include <ymbase/data/blob.h>
#include <ymbase/object/dictionary.h>
#include <ymbase/object/results.h>
#include <ymbase/object/value_oi.h>

#include <gtest/gtest.h>

#include "object/oi_test_support.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace YM;
using oitest::callSlot;
using oitest::countOf;
using oitest::CountedUnknown;
using oitest::PNO;
using oitest::query;

namespace {

// Builds a one-dimensional byte array with lower bound 0. The caller owns it and must destroy it.
SAFEARRAY* bytesArray(const std::vector<unsigned char>& bytes)
{
    SAFEARRAY* sa = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    void* p = nullptr;
    SafeArrayAccessData(sa, &p);
    // The data pointer of an empty vector may be null, which memcpy must not be given even for 0
    // bytes.
    if (!bytes.empty())
        std::memcpy(p, bytes.data(), bytes.size());
    SafeArrayUnaccessData(sa);
    return sa;
}

// Copies the bytes out, so the result stays valid after the array is destroyed. The array stays
// with the caller.
std::vector<unsigned char> arrayBytes(SAFEARRAY* sa)
{
    void* p = nullptr;
    SafeArrayAccessData(sa, &p);
    const auto* b = static_cast<const unsigned char*>(p);
    // Takes the element count as a byte count, which holds only for a one-dimensional array with
    // elements of one byte.
    std::vector<unsigned char> out(b, b + sa->rgsabound[0].cElements);
    SafeArrayUnaccessData(sa);
    return out;
}

std::filesystem::path scratchFile(const char* name)
{
    // The process id keeps test runs in parallel processes apart, and name keeps the tests within
    // one process apart.
    return std::filesystem::temp_directory_path() / (std::string("ym_value_oi_") + std::to_string(::getpid()) + name);
}

// ---- BlobOI --------------------------------------------------------------------------

TEST(BlobOI, HandedOutWithCountZeroAndAnswersIBlobAndIUnknownOnly)
{
    auto* o = new BlobOI();
    // There is no creator's reference to give back: the first query makes the count 1, and its
    // release ends the object.
    EXPECT_EQ(o->GetRef(), 0u);
    IBlob* blob = query<IBlob>(o);
    EXPECT_EQ(o->GetRef(), 1u);
    void* u1 = nullptr;
    void* u2 = nullptr;
    ASSERT_EQ(blob->QueryInterface(IID_IUnknown, &u1), S_OK);
    ASSERT_EQ(blob->QueryInterface(IID_IUnknown, &u2), S_OK);
    EXPECT_EQ(u1, u2);
    EXPECT_EQ(u1, static_cast<void*>(blob));
    // Starts non-null so that the check below proves the failed query cleared it.
    void* id = &id;
    EXPECT_EQ(blob->QueryInterface(IID_RefObj, &id), E_NOINTERFACE);
    EXPECT_EQ(id, nullptr);
    EXPECT_EQ(blob->QueryInterface(IID_IBlob, nullptr), PNO);
    // The query for IBlob and the two for IUnknown make 3; the failed queries added none, so the
    // releases return 2, 1 and 0.
    EXPECT_EQ(blob->Release(), 2u);
    EXPECT_EQ(blob->Release(), 1u);
    EXPECT_EQ(blob->Release(), 0u); // destroyed (ASan reports a leak otherwise)
}

TEST(BlobOI, BytesCrossAsSafeArraysBothWays)
{
    auto* o = new BlobOI();
    IBlob* blob = query<IBlob>(o);
    // Includes a leading 0, which would end a string, and values above 0x7F, which would turn
    // negative as signed characters.
    const std::vector<unsigned char> bytes = {0, 1, 2, 0xFE, 0xFF, 7};
    SAFEARRAY* in = bytesArray(bytes);
    EXPECT_EQ(blob->Copy(&in), S_OK);
    // Destroyed before the bytes are read back, so the blob must hold its own copy.
    SafeArrayDestroy(in);
    ULONG n = 0;
    EXPECT_EQ(blob->GetSize(&n), S_OK);
    EXPECT_EQ(n, bytes.size());
    SAFEARRAY* out = nullptr;
    // CopyTo creates a new array, and the caller has to destroy it.
    ASSERT_EQ(blob->CopyTo(&out), S_OK);
    VARTYPE vt = VT_EMPTY;
    SafeArrayGetVartype(out, &vt);
    EXPECT_EQ(vt, VT_UI1);
    EXPECT_EQ(arrayBytes(out), bytes);
    SafeArrayDestroy(out);

    SAFEARRAY* wide = SafeArrayCreateVector(VT_I4, 0, 2);
    EXPECT_EQ(blob->Copy(&wide), PNO); // elements of 4 bytes are refused
    SafeArrayDestroy(wide);
    SAFEARRAY* none = nullptr;
    // The pointer to the array is valid but the array itself is null; this is refused just like
    // the wrong element type.
    EXPECT_EQ(blob->Copy(&none), PNO);
    EXPECT_EQ(blob->GetSize(&n), S_OK);
    EXPECT_EQ(n, bytes.size()); // unchanged by the refusals
    blob->Release();
}

TEST(BlobOI, ResultCodesTable)
{
    // The lambdas below capture both paths by reference, so the strings must live as long as the
    // table does.
    const std::string missing = scratchFile("_missing").string();
    const std::string unwritable = "/nonexistent-dir-ym/x.bin";
    struct Case {
        const char* what;
        std::function<HRESULT(IBlob*)> call;
        HRESULT expected;
    };
    // A null path is treated differently by the two file calls: Read answers 2, as for a missing
    // file, while Write refuses the argument.
    const std::vector<Case> cases = {
        {"GetSize(null)", [](IBlob* b) { return b->GetSize(nullptr); }, PNO},
        {"Read(missing)", [&](IBlob* b) { return b->Read(missing.c_str()); }, 2},
        {"Read(null)", [](IBlob* b) { return b->Read(nullptr); }, 2},
        {"Write(unwritable)", [&](IBlob* b) { return b->Write(unwritable.c_str()); }, E_UNEXPECTED},
        {"Write(null)", [](IBlob* b) { return b->Write(nullptr); }, PNO},
        {"Copy(null)", [](IBlob* b) { return b->Copy(nullptr); }, PNO},
        {"CopyTo(null)", [](IBlob* b) { return b->CopyTo(nullptr); }, PNO},
    };
    for (const Case& c : cases) {
        // A fresh object for each case keeps one failed call from affecting the next.
        auto* o = new BlobOI();
        IBlob* b = query<IBlob>(o);
        EXPECT_EQ(c.call(b), c.expected) << c.what;
        b->Release();
    }
}

TEST(BlobOI, FileRoundTripThroughTwoObjects)
{
    const std::vector<unsigned char> bytes(1000, 0x5A);
    // The const_cast only satisfies the parameter type; the constructor copies the bytes and does
    // not write to them.
    auto* w = new BlobOI(static_cast<ULONG>(bytes.size()), const_cast<unsigned char*>(bytes.data()));
    IBlob* writer = query<IBlob>(w);
    const std::string path = scratchFile("_round").string();
    EXPECT_EQ(writer->Write(path.c_str()), S_OK);
    // The writer is gone before the reader starts, so the bytes can only come from the file.
    writer->Release();

    auto* r = new BlobOI(true, false); // a separate blob, owned
    IBlob* reader = query<IBlob>(r);
    EXPECT_EQ(reader->Read(path.c_str()), S_OK);
    SAFEARRAY* out = nullptr;
    ASSERT_EQ(reader->CopyTo(&out), S_OK);
    EXPECT_EQ(arrayBytes(out), bytes);
    SafeArrayDestroy(out);
    reader->Release();

    auto* c = new BlobOI(true, true); // a separate cached blob, owned
    EXPECT_TRUE(c->m_bCached);
    IBlob* cached = query<IBlob>(c);
    EXPECT_EQ(cached->Read(path.c_str()), S_OK);
    ULONG n = 0;
    EXPECT_EQ(cached->GetSize(&n), S_OK);
    EXPECT_EQ(n, bytes.size());
    SAFEARRAY* in = bytesArray({1, 2});
    // The cached blob holds 1000 bytes at this point and must still accept a replacement of 2.
    EXPECT_EQ(cached->Copy(&in), S_OK);
    SafeArrayDestroy(in);
    cached->Release();
    std::filesystem::remove(path);
}

TEST(BlobOI, SizeAndDataConstructorKeepsItsOwnCopy)
{
    unsigned char bytes[3] = {1, 2, 3};
    auto* o = new BlobOI(3, bytes);
    IBlob* blob = query<IBlob>(o);
    bytes[0] = 9; // the caller's buffer is not the object's
    SAFEARRAY* out = nullptr;
    ASSERT_EQ(blob->CopyTo(&out), S_OK);
    EXPECT_EQ(arrayBytes(out), (std::vector<unsigned char>{1, 2, 3}));
    SafeArrayDestroy(out);
    SAFEARRAY* big = bytesArray(std::vector<unsigned char>(50, 4));
    EXPECT_EQ(blob->Copy(&big), S_OK); // grows its own buffer; the caller's stays
    SafeArrayDestroy(big);
    // Had Copy written into the caller's buffer, this would now be 4.
    EXPECT_EQ(bytes[1], 2);
    blob->Release();
}

TEST(BlobOI, ShowsAnotherBlobAndACopyShowsItsOwnEmbeddedOne)
{
    // Must outlive o, which only points at it.
    HVBlob shown(true);
    shown.SetSize(4);
    std::memset(shown.data, 1, 4);
    auto* o = new BlobOI(&shown);
    IBlob* blob = query<IBlob>(o);
    ULONG n = 0;
    blob->GetSize(&n);
    EXPECT_EQ(n, 4u);
    SAFEARRAY* in = bytesArray({7, 7});
    blob->Copy(&in);
    SafeArrayDestroy(in);
    // Copying 2 bytes over 4 shrinks the blob; it does not keep the old tail.
    EXPECT_EQ(shown.size, 2u); // written through to the shown blob
    blob->Release();

    BlobOI src(2, nullptr);
    src.SetByVal(true, false);
    BlobOI copy(src);
    // The copy must point at its own embedded blob. Taking over the pointer from src would tie it
    // to the lifetime of src.
    EXPECT_EQ(copy.GetActiveBlob(), &copy.m_blob);
    EXPECT_NE(copy.m_blob.data, src.m_blob.data);
}

// ---- RangeR1OI and RangeS1OI --------------------------------------------------------------

TEST(RangeR1OI, NewObjectShowsTheEmptyIntervalAndSetRangeWrites)
{
    auto* o = new RangeR1OI();
    EXPECT_EQ(o->m_nRefCount, 0u);
    IRange* r = query<IRange>(o);
    double lo = 0, hi = 0;
    EXPECT_EQ(r->GetMin(&lo), S_OK);
    EXPECT_EQ(r->GetMax(&hi), S_OK);
    // The empty interval is written with its ends crossed: the minimum 1e307 lies above the
    // maximum -1e307.
    EXPECT_EQ(lo, 1e307);
    EXPECT_EQ(hi, -1e307);
    EXPECT_EQ(r->SetRange(1, 2), S_OK);
    r->GetMin(&lo);
    r->GetMax(&hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 2);
    EXPECT_EQ(o->a, 1); // the object shows itself
    o->m_bReadOnly = true;
    // The flag is looked at on each write, so setting it after the object is in use blocks further
    // changes; the maximum stays 2.
    EXPECT_EQ(r->SetRange(5, 6), YM_E_NOTIMPL);
    r->GetMax(&hi);
    EXPECT_EQ(hi, 2);
    void* u1 = nullptr;
    void* u2 = nullptr;
    ASSERT_EQ(r->QueryInterface(IID_IUnknown, &u1), S_OK);
    ASSERT_EQ(o->QueryInterface(IID_IUnknown, &u2), S_OK);
    EXPECT_EQ(u1, u2);
    EXPECT_EQ(u1, static_cast<void*>(r));
    EXPECT_EQ(r->QueryInterface(IID_RefObj, &u1), E_NOINTERFACE);
    EXPECT_EQ(r->QueryInterface(IID_IRange, nullptr), PNO);
    // One reference from the IRange query and one from each IUnknown query; the refused queries
    // added none.
    EXPECT_EQ(o->m_nRefCount, 3u);
    r->Release();
    r->Release();
    EXPECT_EQ(r->Release(), 0u); // destroyed
}

TEST(RangeR1OI, ShowsAnotherIntervalAndAnswersUnexpectedWithoutOne)
{
    RangeR1 other(3, 4);
    RangeR1OI o;
    // From here on reads and writes go to other, which must stay alive while it is attached.
    o.AttachRange(&other);
    double v = 0;
    EXPECT_EQ(o.m_xRange.GetMin(&v), S_OK);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(o.m_xRange.SetRange(-1, 1), S_OK);
    EXPECT_EQ(other.a, -1);
    // The object's own interval still has its initial value, because SetRange wrote to other.
    EXPECT_EQ(o.a, 1e307);
    o.AttachRange(nullptr);
    EXPECT_EQ(o.m_xRange.GetMin(&v), E_UNEXPECTED);
    EXPECT_EQ(o.m_xRange.GetMax(&v), E_UNEXPECTED);
    EXPECT_EQ(o.m_xRange.SetRange(0, 1), E_UNEXPECTED);
    EXPECT_EQ(o.m_xRange.GetMin(nullptr), E_UNEXPECTED); // no interval is checked first
    EXPECT_EQ(o.m_xRange.GetMax(nullptr), PNO);          // the pointer is checked first

    RangeR1OI self;
    RangeR1OI copy(self);
    // A plain copy of the pointer would leave the copy showing self instead of its own interval.
    EXPECT_EQ(copy.m_pRange, &copy); // a copy of a self-showing object shows itself
}

TEST(RangeR1OI, AggregatedObjectCountsOnItsOuter)
{
    CountedUnknown outer;
    outer.m_nRef = 1;
    RangeR1OI inner; // lives inside its outer; never destroyed by counts
    // From here on the outer object does the counting, and the inner count must stay at 0.
    inner.AttachUnknown(&outer);
    IRange* r = &inner.m_xRange;
    EXPECT_EQ(r->AddRef(), 2u);
    EXPECT_EQ(inner.m_nRefCount, 0u);
    void* p = nullptr;
    ASSERT_EQ(r->QueryInterface(IID_IRange, &p), S_OK);
    // The outer count goes from 1 to 2 by AddRef and to 3 by the query; the two releases bring it
    // back to 1.
    EXPECT_EQ(outer.m_nRef, 3u);
    EXPECT_EQ(r->Release(), 2u);
    EXPECT_EQ(r->Release(), 1u);
    EXPECT_EQ(inner.m_nRefCount, 0u);
}

TEST(RangeS1OI, AnswersIRangeOnlyAndValidatesAngles)
{
    RangeS1 arc(0.5, 1.0);
    auto* o = new RangeS1OI();
    IRange* r = query<IRange>(o);
    double v = 0;
    // A new RangeS1OI shows no arc until one is attached, whereas a new RangeR1OI shows itself.
    EXPECT_EQ(r->GetMin(&v), E_UNEXPECTED);
    EXPECT_EQ(r->SetRange(0, 1), E_UNEXPECTED);
    void* p = &p;
    // Unlike RangeR1OI, this object refuses even IUnknown and clears the out pointer.
    EXPECT_EQ(r->QueryInterface(IID_IUnknown, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(o->QueryInterface(IID_IUnknown, &p), E_NOINTERFACE);
    o->AttachRange(&arc);
    EXPECT_EQ(r->GetMin(&v), S_OK);
    EXPECT_EQ(v, 0.5);
    EXPECT_EQ(r->GetMax(&v), S_OK);
    EXPECT_EQ(v, 1.0);
    EXPECT_EQ(r->SetRange(4.0, 1), PNO); // 4 is no angle of (-pi, pi]
    // -3.5 lies below -pi, so a bad second angle is refused even when the first is fine.
    EXPECT_EQ(r->SetRange(0, -3.5), PNO);
    // Both refusals came before any write, so the arc still starts at 0.5.
    EXPECT_EQ(arc.a, 0.5);
    EXPECT_EQ(r->SetRange(-1, 2), S_OK);
    EXPECT_EQ(arc.a, -1);
    arc.SetFull();
    EXPECT_EQ(r->GetMin(&v), S_OK);
    EXPECT_EQ(v, -S1::kPi); // the full arc starts at -pi
    // The release ends the object but not the arc, which is a local of this test.
    EXPECT_EQ(r->Release(), 0u);
}

TEST(RangeS1OI, AggregatedAddRefReturnsTheOutersCount)
{
    CountedUnknown outer;
    outer.m_nRef = 4;
    RangeS1 arc(0, 1);
    RangeS1OI inner(&arc);
    inner.AttachUnknown(&outer);
    // AddRef returns the outer object's new count, 4 + 1 = 5, and not the inner one, which stays
    // at 0.
    EXPECT_EQ(inner.m_xRange.AddRef(), 5u);
    EXPECT_EQ(inner.m_nRefCount, 0u);
    EXPECT_EQ(inner.m_xRange.Release(), 4u);
}

TEST(RangeR1OI, AssignmentCopiesTheIntervalButKeepsItsOwnCount)
{
    RangeR1OI a;
    a.m_xRange.AddRef();
    a.m_xRange.AddRef(); // two references out on a
    RangeR1OI b;
    b.m_xRange.SetRange(3, 4);
    b.m_bReadOnly = true;
    a = b;
    EXPECT_EQ(a.a, 3);
    // b showed itself, so after the assignment a must show itself too, not b.
    EXPECT_EQ(a.m_pRange, &a);
    EXPECT_TRUE(a.m_bReadOnly);
    // References already handed out on a still have to be given back to a, so assignment leaves
    // its count alone.
    EXPECT_EQ(a.m_nRefCount, 2u);
    RangeR1OI c(a);
    EXPECT_EQ(c.m_nRefCount, 2u); // the copy constructor takes the count
    EXPECT_EQ(c.m_pRange, &c);
}

TEST(RangeS1OI, AssignmentCopiesTheArcAndTheShownOneButKeepsItsOwnCount)
{
    RangeS1 shown(0.25, 0.5);
    CountedUnknown outer;
    RangeS1OI a;
    a.m_xRange.AddRef(); // one reference out on a
    RangeS1OI b(&shown);
    b.AttachUnknown(&outer);
    // Gives the arc inside b values that differ from shown, so the checks can tell the copied arc
    // from the attached one.
    b.a = -1;
    b.b = 1;
    a = b;
    EXPECT_EQ(a.m_nRefCount, 1u);
    // An arc attached from outside is shared by pointer: both objects now show the same one.
    EXPECT_EQ(a.m_pArc, &shown);
    EXPECT_EQ(a.m_pOuter, static_cast<IUnknown*>(&outer));
    EXPECT_EQ(a.b, 1);
    RangeS1OI self;
    self.AttachRange(&self);
    // Set directly only to have a value to look for in the copy; no references stand behind it.
    self.m_nRefCount = 3;
    RangeS1OI c(self);
    EXPECT_EQ(c.m_pArc, &c); // a copy of a self-showing arc object shows itself
    EXPECT_EQ(c.m_nRefCount, 3u);
}

TEST(BlobOI, ConstructDropsAnOwnedSeparateBlob)
{
    BlobOI o(true, true);
    o.SetByVal(true, false);
    SAFEARRAY* in = bytesArray({1, 2, 3});
    EXPECT_EQ(o.m_xBlob.Copy(&in), S_OK);
    SafeArrayDestroy(in);
    // With a separate blob the embedded m_blob is not the active one, so Construct has something
    // to free.
    EXPECT_NE(o.GetActiveBlob(), &o.m_blob);
    o.Construct(); // the separate blob is freed (ASan reports a leak otherwise)
    EXPECT_EQ(o.GetActiveBlob(), &o.m_blob);
    EXPECT_FALSE(o.m_bCached);
    // Starts as 5 so that the 0 checked below must have been written.
    ULONG n = 5;
    EXPECT_EQ(o.m_xBlob.GetSize(&n), S_OK);
    EXPECT_EQ(n, 0u);
}

// ---- SetR1OI -------------------------------------------------------------------------------

TEST(SetR1OI, ReadsTheShownSet)
{
    SetR1 set;
    set.AddRange(0, 1);
    set.AddRange(2, 5);
    auto* o = new SetR1OI(&set);
    // Unlike BlobOI, this object starts with the creator's reference. The query adds a second, so
    // releasing the first leaves s in charge.
    EXPECT_EQ(o->GetRef(), 1u);
    ISetR1_YM* s = query<ISetR1_YM>(o);
    o->Release(); // the creator's reference
    LONG n = 0;
    EXPECT_EQ(s->GetCount(&n), S_OK);
    EXPECT_EQ(n, 2);
    double lim[2] = {0, 0};
    EXPECT_EQ(s->GetAt(1, lim), S_OK);
    EXPECT_EQ(lim[0], 2);
    EXPECT_EQ(lim[1], 5);
    // The set holds 2 intervals, so the valid indexes are 0 and 1; the first index past the end
    // and a negative one are refused alike.
    EXPECT_EQ(s->GetAt(2, lim), YM_E_BADINDEX);
    EXPECT_EQ(s->GetAt(-1, lim), YM_E_BADINDEX);
    EXPECT_EQ(lim[0], 2); // nothing written
    VARIANT_BOOL empty = 5;
    EXPECT_EQ(s->IsEmpty(&empty), S_OK);
    EXPECT_EQ(empty, 0);
    void* id = nullptr;
    EXPECT_EQ(s->QueryInterface(IID_RefObj, &id), E_NOINTERFACE);
    s->Release();
    EXPECT_EQ(set.GetSize(), 2); // the shown set is not owned
}

TEST(SetR1OI, ResultCodesWithoutASetAndWithNullOuts)
{
    SetR1OI none;
    none.SetByVal();
    ISetR1_YM& s = none.m_xSetR1_YM;
    LONG n = 0;
    VARIANT_BOOL e = 0;
    double lim[2];
    EXPECT_EQ(s.GetCount(&n), E_UNEXPECTED);
    EXPECT_EQ(s.IsEmpty(&e), E_UNEXPECTED);
    EXPECT_EQ(s.GetAt(0, lim), E_UNEXPECTED);
    // A null out pointer is looked at before the missing set, so these calls succeed although
    // there is nothing to read.
    EXPECT_EQ(s.GetCount(nullptr), S_OK);
    EXPECT_EQ(s.IsEmpty(nullptr), S_OK);
    EXPECT_EQ(s.GetAt(0, nullptr), S_OK);

    SetR1OI owned(true);
    owned.SetByVal();
    EXPECT_EQ(owned.m_xSetR1_YM.IsEmpty(&e), S_OK);
    // True is written as -1 here, whereas IsSameObject of Object_QnOI writes 1.
    EXPECT_EQ(e, -1);
    owned.m_pSet->AddRange(1, 2);
    SetR1OI copy(owned);
    // An owned set is duplicated, so a later change to one object does not show in the other.
    EXPECT_NE(copy.m_pSet, owned.m_pSet);
    EXPECT_EQ(copy.m_pSet->GetSize(), 1);
}

// ---- DataContext ----------------------------------------------------------------------------

TEST(DataContext, FlagsFromTheInterfaceAndFromADictionary)
{
    auto* c = new DataContext();
    EXPECT_EQ(c->GetRef(), 1u);
    EXPECT_TRUE(c->m_bVerbose);
    EXPECT_FALSE(c->m_bSuppressWarnings);
    IDataContext* dc = query<IDataContext>(c);
    void* id = nullptr;
    EXPECT_EQ(dc->QueryInterface(IID_RefObj, &id), S_OK);
    EXPECT_EQ(id, static_cast<void*>(static_cast<RefObj*>(c)));
    EXPECT_EQ(dc->QueryInterface(IID_IDataContext, nullptr), PNO);
    EXPECT_EQ(dc->SetVerbose(0), S_OK);
    // A non-zero value other than 1 or -1 also switches the flag on.
    EXPECT_EQ(dc->SetSuppressWarnings(7), S_OK);
    EXPECT_FALSE(c->m_bVerbose);
    EXPECT_TRUE(c->m_bSuppressWarnings);
    c->Reset();
    EXPECT_TRUE(c->m_bVerbose);
    EXPECT_FALSE(c->m_bSuppressWarnings);

    Dictionary none;
    // A dictionary without the two keys leaves both flags at the values they had after Reset.
    c->Copy(&none);
    EXPECT_TRUE(c->m_bVerbose);
    EXPECT_FALSE(c->m_bSuppressWarnings);
    Dictionary d;
    d.SetBool("NeedWarnings", false);
    c->Copy(&d);
    // The key has the opposite sense of the flag: NeedWarnings false turns suppression on. Verbose
    // has no key yet and stays as it was.
    EXPECT_TRUE(c->m_bSuppressWarnings);
    EXPECT_TRUE(c->m_bVerbose);
    d.SetBool("Verbose", false);
    d.SetBool_("NeedWarnings", true);
    c->Copy(&d);
    EXPECT_FALSE(c->m_bVerbose);
    EXPECT_FALSE(c->m_bSuppressWarnings);
    // A null dictionary changes nothing: Verbose stays false instead of going back to its default
    // of true. The cast picks the dictionary overload.
    c->Copy(static_cast<const Dictionary*>(nullptr));
    EXPECT_FALSE(c->m_bVerbose);

    EXPECT_STREQ(c->GetRuntimeClass()->m_lpszClassName, "DataContext");
    EXPECT_EQ(c->GetRuntimeClass()->m_pBaseClass, CObject::GetThisClass());
    dc->Release();
    // Only the creator's reference was left after dc, so the earlier RefObj answer had added none.
    EXPECT_EQ(c->Release(), 0u);
}

// ---- slot order through the vtable ------------------------------------------------------------

TEST(ValueSlots, IBlob)
{
    BlobOI o;
    o.SetByVal(true, false);
    IBlob* b = &o.m_xBlob;
    SAFEARRAY* in = bytesArray({1, 2, 3});
    // Slots 1 to 3 belong to IUnknown, so the methods start at 4: GetSize 4, Read 5, Write 6, Copy
    // 7 and CopyTo 8.
    EXPECT_EQ(callSlot<HRESULT>(b, 7, &in), S_OK);
    SafeArrayDestroy(in);
    ULONG n = 0;
    EXPECT_EQ(callSlot<HRESULT>(b, 4, &n), S_OK);
    EXPECT_EQ(n, 3u);
    SAFEARRAY* out = nullptr;
    EXPECT_EQ(callSlot<HRESULT>(b, 8, &out), S_OK);
    EXPECT_EQ(arrayBytes(out), (std::vector<unsigned char>{1, 2, 3}));
    SafeArrayDestroy(out);
    const std::string path = scratchFile("_slots").string();
    EXPECT_EQ(callSlot<HRESULT>(b, 6, path.c_str()), S_OK);
    // The added letter names a file that does not exist, which gives the same 2 as a named call to
    // Read.
    EXPECT_EQ(callSlot<HRESULT>(b, 5, (path + "x").c_str()), 2);
    EXPECT_EQ(callSlot<HRESULT>(b, 5, path.c_str()), S_OK);
    std::filesystem::remove(path);
    // The raw calls must move the same count as the named ones: from 0 to 1 and back to 0.
    // SetByVal keeps that 0 from deleting the local.
    EXPECT_EQ(callSlot<ULONG>(b, 2), 1u);
    EXPECT_EQ(callSlot<ULONG>(b, 3), 0u);
}

TEST(ValueSlots, IRangeOfBothIntervalObjects)
{
    RangeS1 arc(0, 1);
    RangeR1OI r1;
    RangeS1OI s1(&arc);
    for (IRange* r : {static_cast<IRange*>(&r1.m_xRange), static_cast<IRange*>(&s1.m_xRange)}) {
        r->AddRef(); // keep the objects alive across the slot calls
        // Both limits are also valid angles, so one pair of numbers serves both kinds of interval.
        EXPECT_EQ(callSlot<HRESULT>(r, 6, 0.25, 0.75), S_OK);
        double v = 0;
        EXPECT_EQ(callSlot<HRESULT>(r, 4, &v), S_OK);
        EXPECT_EQ(v, 0.25);
        EXPECT_EQ(callSlot<HRESULT>(r, 5, &v), S_OK);
        EXPECT_EQ(v, 0.75);
        void* p = nullptr;
        // The identifier is passed by address, because a reference parameter arrives as a pointer
        // in a raw call.
        EXPECT_EQ(callSlot<HRESULT>(r, 1, &IID_IRange, &p), S_OK);
        EXPECT_EQ(p, static_cast<void*>(r));
        // One from the AddRef at the top of the loop, one from the query and one from this call.
        EXPECT_EQ(callSlot<ULONG>(r, 2), 3u);
        EXPECT_EQ(callSlot<ULONG>(r, 3), 2u);
        r->Release(); // back to the one reference taken above
    }
}

TEST(ValueSlots, ISetR1AndIDataContext)
{
    SetR1 set;
    set.AddRange(-2, -1);
    SetR1OI so(&set);
    so.SetByVal();
    ISetR1_YM* s = &so.m_xSetR1_YM;
    VARIANT_BOOL e = 5;
    LONG n = 0;
    double lim[2] = {0, 0};
    EXPECT_EQ(callSlot<HRESULT>(s, 4, &e), S_OK);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(callSlot<HRESULT>(s, 5, &n), S_OK);
    EXPECT_EQ(n, 1);
    // callSlot builds the function type from its arguments, so the index must already be a LONG; a
    // plain 0 would pass as int.
    EXPECT_EQ(callSlot<HRESULT>(s, 6, LONG(0), lim), S_OK);
    EXPECT_EQ(lim[0], -2);
    EXPECT_EQ(lim[1], -1);

    DataContext dc;
    dc.SetByVal();
    IDataContext* d = &dc.m_xDataContext;
    // VARIANT_BOOL is spelled out for the same reason: the argument type must match the slot's
    // parameter.
    EXPECT_EQ(callSlot<HRESULT>(d, 4, VARIANT_BOOL(0)), S_OK);
    EXPECT_FALSE(dc.m_bVerbose);
    EXPECT_EQ(callSlot<HRESULT>(d, 5, VARIANT_BOOL(-1)), S_OK);
    EXPECT_TRUE(dc.m_bSuppressWarnings);
}

} // namespace
