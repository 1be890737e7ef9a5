/*
 * Runs the reference-counted array objects through their COM-style interfaces and checks result
 * codes, contents and reference counts after each step. The objects come in two shapes: those that
 * store elements themselves, and an adapter that forwards to an array implemented here as a
 * stand-alone helper class. Each object exposes its interfaces as members, and a query on the
 * object leads to one of them, so most tests create an object, take an interface, act through it
 * and release it. Element objects that count their references reveal a lost or surplus reference
 * as a wrong number. The last group calls methods by vtable position, which fixes the binary
 * layout of the interfaces. In these tables PNO answers a null or unsuitable argument and BAD an
 * index outside the range.
 */
#include <ymbase/object/array_oi.h>
#include <ymbase/object/dictionary.h>
#include <ymbase/object/results.h>
#include <ymbase/text/string_utils.h>

#include <gtest/gtest.h>

#include "object/oi_test_support.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace YM;
using oitest::callSlot;
using oitest::countOf;
using oitest::CountedUnknown;
using oitest::BAD;
using oitest::PNO;
using oitest::query;
using oitest::valuesOf;

namespace {

// Suits only classes whose count starts at zero: the query then adds the one reference the caller
// owns, and a single Release destroys the object. A NumArrayOI starts at one, so this helper would
// leave it with a surplus reference; newNumbers handles that case.
template <class I, class Obj>
I* handOut()
{
    return query<I>(new Obj());
}

// An IArrayDouble_YM of another module: the array functions go through the
// interface only.
class ForeignDoubles : public IArrayDouble_YM {
public:
    // Filled directly by the tests, because each modifying method of this interface answers
    // E_NOTIMPL. It is a read-only source, and only GetCount and GetAt deliver anything.
    std::vector<double> v;
    // Answers no interface at all, so an array that copies from this object cannot recognise it by
    // a query and has to read it through GetCount and GetAt.
    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are constants because the object lives on the stack of a test; Release must not
    // delete it.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetCount(LONG* n) override
    {
        *n = static_cast<LONG>(v.size());
        return S_OK;
    }
    HRESULT SetSize(LONG) override { return E_NOTIMPL; }
    // There is no bounds check. A caller has to stay below the count reported by GetCount,
    // otherwise the vector is read past its end.
    HRESULT GetAt(LONG i, double* x) override
    {
        *x = v[static_cast<std::size_t>(i)];
        return S_OK;
    }
    HRESULT SetAt(LONG, double) override { return E_NOTIMPL; }
    HRESULT InsertAt(LONG, double) override { return E_NOTIMPL; }
    HRESULT Add(double) override { return E_NOTIMPL; }
    HRESULT RemoveAt(LONG) override { return E_NOTIMPL; }
    HRESULT RemoveAll() override { return E_NOTIMPL; }
    HRESULT Find(double, double, LONG*) override { return E_NOTIMPL; }
    HRESULT Copy(IArrayDouble_YM*) override { return E_NOTIMPL; }
    HRESULT Append(IArrayDouble_YM*) override { return E_NOTIMPL; }
};

// Another module's IArray (the array that Array2OI adapts): a vector of
// pointers holding one reference each; GetAt adds a reference.
class ForeignArray : public IArray {
public:
    // Owns one reference for each entry, duplicates included: an element stored twice is counted
    // twice.
    std::vector<IUnknown*> items;
    // Starts at zero and only records what others add and release. Nothing is deleted when it
    // returns to zero, so a test can still read it after the last Release and compare it with the
    // start.
    ULONG m_nRef = 0;
    // Gives back the references of elements still held. The element objects must therefore be
    // declared before the array in a test, so that they are destroyed after it.
    ~ForeignArray()
    {
        for (IUnknown* p : items)
            p->Release();
    }
    // Knows only IID_IUnknown and IID_IArray. A query for IID_IArray_YM or IID_IArray2 fails here,
    // which lets the adapter tests tell whether the adapter or the wrapped array gave the answer.
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IArray) {
            *ppv = this;
            ++m_nRef;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_nRef; }
    ULONG Release() override { return --m_nRef; }
    HRESULT GetCount(LONG* n) override
    {
        if (n == nullptr)
            return E_POINTER;
        *n = static_cast<LONG>(items.size());
        return S_OK;
    }
    // The caller receives a reference of its own and has to release it. This differs from
    // IArray_YM::GetAt, which lends the element, and the adapter has to bridge the two
    // conventions.
    HRESULT GetAt(LONG i, IUnknown** item) override
    {
        if (i < 0 || i >= static_cast<LONG>(items.size()))
            return E_INVALIDARG;
        *item = items[static_cast<std::size_t>(i)];
        (*item)->AddRef();
        return S_OK;
    }
    // An index equal to the count appends: with two elements, index 2 stores a third and index 3
    // is refused.
    HRESULT SetAt(LONG i, IUnknown* item) override
    {
        if (i < 0 || i > static_cast<LONG>(items.size()))
            return E_INVALIDARG;
        // The new reference is taken before the old one is released. If the same object is stored
        // over itself, its count goes up and back down instead of touching zero in between.
        item->AddRef();
        if (i == static_cast<LONG>(items.size()))
            items.push_back(item);
        else {
            items[static_cast<std::size_t>(i)]->Release();
            items[static_cast<std::size_t>(i)] = item;
        }
        return S_OK;
    }
    HRESULT RemoveAt(LONG i) override
    {
        if (i < 0 || i >= static_cast<LONG>(items.size()))
            return E_INVALIDARG;
        // The reference goes back before erase, since erasing a raw pointer from the vector
        // releases nothing.
        items[static_cast<std::size_t>(i)]->Release();
        items.erase(items.begin() + i);
        return S_OK;
    }
    HRESULT Add(IUnknown* item) override
    {
        item->AddRef();
        items.push_back(item);
        return S_OK;
    }
    // Compares pointers, not contents or identity queries. An absent element is still S_OK, with
    // -1 in the index, so the result code alone does not tell whether something was found.
    HRESULT Find(IUnknown* item, LONG* index) override
    {
        *index = -1;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == item) {
                *index = static_cast<LONG>(i);
                break;
            }
        return S_OK;
    }
    HRESULT RemoveAll() override
    {
        for (IUnknown* p : items)
            p->Release();
        items.clear();
        return S_OK;
    }
};

// ---- counts and identity of the element arrays -------------------------------------------

TEST(ArrayObjects, HandedOutAtCountOneIdentityLendsTheObject)
{
    // The objects are created without a reference, which the loop confirms by reading a count of
    // zero. Each gets its first reference from the query inside the loop and is destroyed by the
    // last Release there.
    auto* d = new ArrayDoubleOI();
    auto* i = new ArrayIntOI();
    auto* b = new ArrayBoolOI();
    auto* a = new ArrayOI(true);
    auto* t = new TypeBasicOI(7);
    // Pairs each object with the interface it is made for, so that one loop can check the same
    // counting rules on five unrelated classes.
    std::vector<std::pair<RefObj*, const IID*>> objects = {
        {d, &IID_IArrayDouble_YM}, {i, &IID_IArrayInt_YM}, {b, &IID_IArrayBool_YM},
        {a, &IID_IArray_YM}, {t, &IID_ITypeBasic_QN}};
    for (auto [o, iid] : objects) {
        EXPECT_EQ(o->GetRef(), 0u);
        void* face = nullptr;
        // Count by count: this query makes it 1, and the two IID_IUnknown queries below make it 3.
        // The same pointer has to come back each time, because COM callers compare IUnknown
        // pointers to decide whether two interfaces belong to one object.
        ASSERT_EQ(o->QueryInterface(*iid, &face), S_OK);
        auto* unk = static_cast<IUnknown*>(face);
        void* u1 = nullptr;
        void* u2 = nullptr;
        ASSERT_EQ(unk->QueryInterface(IID_IUnknown, &u1), S_OK);
        ASSERT_EQ(unk->QueryInterface(IID_IUnknown, &u2), S_OK);
        EXPECT_EQ(u1, u2);
        EXPECT_EQ(u1, face);
        void* id = nullptr;
        // The identity query returns the address of the object itself rather than an interface,
        // and lends it. The caller must not release the result, or the count would drop one too
        // low.
        ASSERT_EQ(unk->QueryInterface(IID_RefObj, &id), S_OK);
        EXPECT_EQ(id, static_cast<void*>(o));
        EXPECT_EQ(o->GetRef(), 3u); // the identity query added none
        // Starts as a non-null value, so the null check after the refused query proves that the
        // query cleared the output.
        void* other = &other;
        EXPECT_EQ(unk->QueryInterface(IID_IBlob, &other), E_NOINTERFACE);
        EXPECT_EQ(other, nullptr);
        EXPECT_EQ(unk->QueryInterface(*iid, nullptr), PNO);
        // Three releases match the three counted queries. After the third one o and face dangle,
        // so nothing may read them in the rest of the pass.
        unk->Release();
        unk->Release();
        EXPECT_EQ(unk->Release(), 0u); // destroyed (ASan reports a leak otherwise)
    }
}

// ---- ArrayDoubleOI -----------------------------------------------------------------------

TEST(ArrayDoubleOI, FindWithinTolerance)
{
    IArrayDouble_YM* a = handOut<IArrayDouble_YM, ArrayDoubleOI>();
    LONG index = 5;
    EXPECT_EQ(a->Find(1.0, 1e-3, &index), S_OK);
    EXPECT_EQ(index, -1); // empty array
    a->Add(3.0);
    a->Add(1.0005);
    a->Add(1.0);
    EXPECT_EQ(a->Find(1.0, 1e-3, &index), S_OK);
    // The first element within the tolerance wins, not the closest. 3.0 is 2 away and is passed
    // over, 1.0005 is 0.0005 away and lies within 0.001, so index 1 is reported although index 2
    // holds exactly 1.0.
    EXPECT_EQ(index, 1);
    // 1.01 is 0.0095 away from 1.0005 and 0.01 from 1.0, both beyond 0.001, so nothing matches.
    EXPECT_EQ(a->Find(1.01, 1e-3, &index), S_OK);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(a->Find(1.0, 1e-3, nullptr), PNO);
    a->Release();
}

TEST(ArrayDoubleOI, SetSizeGrowsWithZerosShrinksFromTheEndAndRejectsNegative)
{
    IArrayDouble_YM* a = handOut<IArrayDouble_YM, ArrayDoubleOI>();
    EXPECT_EQ(a->SetSize(3), S_OK);
    EXPECT_EQ(valuesOf<double>(a), (std::vector<double>{0, 0, 0}));
    a->SetAt(0, 7.5);
    a->SetAt(1, 8.5);
    EXPECT_EQ(a->SetSize(1), S_OK);
    EXPECT_EQ(valuesOf<double>(a), (std::vector<double>{7.5}));
    // A negative size is reported by a C++ exception and not by a result code, unlike
    // NumArrayOI::SetSize, which returns BAD. Callers of this method have to expect both ways of
    // failing. ADD_FAILURE is reached only if nothing was thrown.
    try {
        a->SetSize(-1);
        ADD_FAILURE() << "no length error";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "vector<T> too long");
    }
    // The failed resize must leave the contents as they were.
    EXPECT_EQ(valuesOf<double>(a), (std::vector<double>{7.5}));
    a->Release();
}

TEST(ArrayDoubleOI, ResultCodesTable)
{
    // The table's functions capture this object by reference, so it may be filled after the table
    // is built but has to be filled before the loop runs, and it has to outlive the table.
    ForeignDoubles foreign;
    struct Case {
        const char* what;
        std::function<HRESULT(IArrayDouble_YM*)> call;
        HRESULT expected;
        std::vector<double> after; // the array holds {1, 2} before each call
    };
    double v = 0;
    // Copy empties the destination before it reads the source, so copying an array onto itself
    // finds nothing left and ends empty. Append to itself ends after one pass, {1, 2} becoming {1,
    // 2, 1, 2}, so it must not chase the growing end. An insert at the count appends, while SetAt
    // at the count is refused.
    const std::vector<Case> cases = {
        {"GetCount(null)", [](IArrayDouble_YM* a) { return a->GetCount(nullptr); }, S_OK, {1, 2}},
        {"GetAt(null)", [](IArrayDouble_YM* a) { return a->GetAt(0, nullptr); }, PNO, {1, 2}},
        {"GetAt(2)", [&](IArrayDouble_YM* a) { return a->GetAt(2, &v); }, BAD, {1, 2}},
        {"GetAt(-1)", [&](IArrayDouble_YM* a) { return a->GetAt(-1, &v); }, BAD, {1, 2}},
        {"SetAt(1)", [](IArrayDouble_YM* a) { return a->SetAt(1, 9); }, S_OK, {1, 9}},
        {"SetAt(2)", [](IArrayDouble_YM* a) { return a->SetAt(2, 9); }, BAD, {1, 2}},
        {"InsertAt(0)", [](IArrayDouble_YM* a) { return a->InsertAt(0, 9); }, S_OK, {9, 1, 2}},
        {"InsertAt(n) appends", [](IArrayDouble_YM* a) { return a->InsertAt(2, 9); }, S_OK, {1, 2, 9}},
        {"InsertAt(3)", [](IArrayDouble_YM* a) { return a->InsertAt(3, 9); }, BAD, {1, 2}},
        {"RemoveAt(0)", [](IArrayDouble_YM* a) { return a->RemoveAt(0); }, S_OK, {2}},
        {"RemoveAt(2)", [](IArrayDouble_YM* a) { return a->RemoveAt(2); }, BAD, {1, 2}},
        {"RemoveAll", [](IArrayDouble_YM* a) { return a->RemoveAll(); }, S_OK, {}},
        {"Copy(null)", [](IArrayDouble_YM* a) { return a->Copy(nullptr); }, PNO, {1, 2}},
        {"Append(null)", [](IArrayDouble_YM* a) { return a->Append(nullptr); }, PNO, {1, 2}},
        {"Copy(foreign)", [&](IArrayDouble_YM* a) { return a->Copy(&foreign); }, S_OK, {4, 5, 6}},
        {"Append(foreign)", [&](IArrayDouble_YM* a) { return a->Append(&foreign); }, S_OK, {1, 2, 4, 5, 6}},
        {"Copy(itself) empties", [](IArrayDouble_YM* a) { return a->Copy(a); }, S_OK, {}},
        {"Append(itself) doubles", [](IArrayDouble_YM* a) { return a->Append(a); }, S_OK, {1, 2, 1, 2}},
    };
    foreign.v = {4, 5, 6};
    for (const Case& c : cases) {
        // Each case gets a new array, so the order of the table does not matter and a failing case
        // cannot disturb the next one.
        IArrayDouble_YM* a = handOut<IArrayDouble_YM, ArrayDoubleOI>();
        a->Add(1);
        a->Add(2);
        EXPECT_EQ(c.call(a), c.expected) << c.what;
        EXPECT_EQ(valuesOf<double>(a), c.after) << c.what;
        a->Release();
    }
}

TEST(ArrayDoubleOI, CopyConstructorCopiesTheElements)
{
    // The sizes 1 and 2 after the second Add show that the copy has a vector of its own; a shared
    // one would give 2 for both.
    ArrayDoubleOI src;
    src.Add(1);
    src.SetByVal(true, false);
    ArrayDoubleOI copy(src);
    copy.Add(2);
    EXPECT_EQ(src.m_items.size(), 1u);
    EXPECT_EQ(copy.m_items.size(), 2u);
    EXPECT_TRUE(copy.IsByVal());
}

// Copies take the source's count and by-value flag and hold what they show
// so that source and copy can each be destroyed: ArrayOI and an owned
// NumArrayOI storage are duplicated (ArrayOI with a reference of its own on
// every element); a shown storage or a wrapped array is shared.
TEST(ArrayObjects, CopyConstructorsLeaveSourceAndCopyIndependent)
{
    // Declared outside the inner block so that it is still there to be read after the arrays
    // holding it have been destroyed.
    CountedUnknown x;
    {
        ArrayOI src(true);
        src.SetByVal(true, false);
        src.Add(&x);
        // Raises the source's count to 1, so that the check on the copy can distinguish a copied
        // count from a fresh count of zero.
        src.AddRef();
        ArrayOI copy(src);
        EXPECT_EQ(copy.GetRef(), 1u);
        EXPECT_TRUE(copy.IsByVal());
        EXPECT_NE(copy.m_pItems, src.m_pItems);
        EXPECT_EQ(x.m_nRef, 2u); // one reference per array
        // Emptying the copy takes x from two references to one, and the source still holds its
        // element. With shared storage the source would have been emptied as well.
        copy.m_xArray_YM.RemoveAll();
        EXPECT_EQ(x.m_nRef, 1u);
        EXPECT_EQ(src.m_pItems->size(), 1u);
        // An array without storage is a valid source: the copy has none either, and a null pointer
        // is not dereferenced.
        ArrayOI none;
        ArrayOI noneCopy(none);
        EXPECT_EQ(noneCopy.m_pItems, nullptr);
    }
    EXPECT_EQ(x.m_nRef, 0u);

    NumArrayOI owned(true);
    owned.m_pArray->Add(1.5);
    NumArrayOI ownedCopy(owned);
    EXPECT_NE(ownedCopy.m_pArray, owned.m_pArray);
    EXPECT_TRUE(ownedCopy.m_bOwnStorage);
    EXPECT_EQ(ownedCopy.m_pArray->GetSize(), 1);
    // Declared before the objects that show it, so it is destroyed after them. Neither shown nor
    // its copy owns it, and m_bOwnStorage stays false so that no destructor frees it.
    CArray<double> storage;
    NumArrayOI shown;
    shown.m_pArray = &storage;
    NumArrayOI shownCopy(shown);
    EXPECT_EQ(shownCopy.m_pArray, &storage);
    EXPECT_FALSE(shownCopy.m_bOwnStorage);
    for (NumArrayOI* o : {&owned, &ownedCopy, &shown, &shownCopy})
        o->SetByVal();

    ArrayIntOI ints;
    ints.Add(4);
    ArrayIntOI intsCopy(ints);
    intsCopy.Add(5);
    EXPECT_EQ(ints.m_items, (std::vector<LONG>{4}));
    EXPECT_EQ(intsCopy.GetRef(), 0u);
    // Only the last of the 33 bits is set, so a copy that lost the end of the bit storage would
    // differ in m_words as well as in the count.
    ArrayBoolOI bits;
    for (int i = 0; i < 33; ++i)
        bits.Add(i == 32);
    ArrayBoolOI bitsCopy(bits);
    EXPECT_EQ(bitsCopy.m_nBits, 33);
    EXPECT_EQ(bitsCopy.m_words, bits.m_words);
    TypeBasicOI type(12);
    TypeBasicOI typeCopy(type);
    EXPECT_EQ(typeCopy.m_nType, 12);
    // Building and copying the adapter with its constructor leaves the wrapped array's count at
    // zero. The wrapped array must therefore outlive both adapters, as it does here by being
    // declared first.
    ForeignArray foreign;
    Array2OI adapter(&foreign);
    Array2OI adapterCopy(adapter);
    EXPECT_EQ(adapterCopy.m_pArray, &foreign);
    EXPECT_EQ(foreign.m_nRef, 0u); // no reference of its own
}

// ---- ArrayIntOI ------------------------------------------------------------------------------

TEST(ArrayIntOI, FindCopyAndIndexChecks)
{
    IArrayInt_YM* a = handOut<IArrayInt_YM, ArrayIntOI>();
    IArrayInt_YM* b = handOut<IArrayInt_YM, ArrayIntOI>();
    // 5 appears twice to show that Find reports the first match, index 0. 2147483647 is the
    // largest LONG and shows that an extreme value survives storage and comparison.
    for (LONG v : {5, -3, 5, 2147483647})
        a->Add(v);
    LONG index = 0;
    EXPECT_EQ(a->Find(5, &index), S_OK);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(a->Find(2147483647, &index), S_OK);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(a->Find(4, &index), S_OK);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(a->Find(4, nullptr), PNO);
    // An element already in the destination has to vanish: the count after Copy is 4, where an
    // append would give 5.
    b->Add(99);
    EXPECT_EQ(b->Copy(a), S_OK);
    LONG n = 0, v = 0;
    b->GetCount(&n);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(b->GetAt(1, &v), S_OK);
    EXPECT_EQ(v, -3);
    EXPECT_EQ(b->GetAt(4, &v), BAD);
    EXPECT_EQ(b->RemoveAt(-1), BAD);
    a->Release();
    b->Release();
}

// ---- ArrayBoolOI --------------------------------------------------------------------------

TEST(ArrayBoolOI, ValuesAreStoredAsBitsAndComeBackAsMinusOneOrZero)
{
    IArrayBool_YM* a = handOut<IArrayBool_YM, ArrayBoolOI>();
    a->Add(-1);
    a->Add(0);
    a->Add(5);
    LONG n = 0;
    a->GetCount(&n);
    EXPECT_EQ(n, 3);
    // Prefilled with 7, which is neither of the two values the array returns, so an output that
    // was not written would be noticed.
    std::vector<VARIANT_BOOL> got(3, 7);
    for (LONG i = 0; i < 3; ++i)
        EXPECT_EQ(a->GetAt(i, &got[static_cast<std::size_t>(i)]), S_OK);
    EXPECT_EQ(got, (std::vector<VARIANT_BOOL>{-1, 0, -1}));
    LONG index = -5;
    EXPECT_EQ(a->Find(0, &index), S_OK);
    EXPECT_EQ(index, 1);
    // The argument is reduced to true or false before comparing: 3 counts as true and matches the
    // first true element, although no 3 was ever stored.
    EXPECT_EQ(a->Find(3, &index), S_OK);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(a->GetAt(3, &got[0]), BAD);
    // GetInverse leads from the interface back to the object behind it, giving access to its bit
    // words, and three bits need just one word. A null interface gives a null object.
    EXPECT_EQ(ArrayBoolOI::GetInverse(a)->m_words.size(), 1u);
    EXPECT_EQ(ArrayBoolOI::GetInverse(nullptr), nullptr);
    a->Release();
}

// Applies the same random inserts and removals to the array and to a std::vector<bool>, then
// compares the two element by element. Moving bits across word boundaries is where a packed array
// goes wrong, and random positions reach many such shifts.
TEST(ArrayBoolOI, InsertAndRemoveShiftAcrossWordsLikeAModel)
{
    IArrayBool_YM* a = handOut<IArrayBool_YM, ArrayBoolOI>();
    std::vector<bool> model;
    unsigned seed = 12345;
    // A linear congruential generator with a fixed seed, so a failure repeats exactly. The
    // unsigned arithmetic wraps by definition, and the shift drops the low bits, which have short
    // periods in such a generator.
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int step = 0; step < 400; ++step) {
        const LONG n = static_cast<LONG>(model.size());
        // Two of the three outcomes insert, so the array tends to grow by about one element every
        // three steps, enough to pass the 64 elements demanded below.
        const unsigned op = next() % 3;
        const bool bit = next() % 2 != 0;
        // The test for n > 0 also keeps the modulo below from dividing by zero. A removal drawn on
        // an empty array becomes an insert.
        if (op == 2 && n > 0) {
            const LONG i = static_cast<LONG>(next() % static_cast<unsigned>(n));
            ASSERT_EQ(a->RemoveAt(i), S_OK);
            model.erase(model.begin() + i);
        } else {
            // Takes n + 1 positions, 0 to n, so inserting at the end is covered too.
            const LONG i = static_cast<LONG>(next() % static_cast<unsigned>(n + 1));
            ASSERT_EQ(a->InsertAt(i, bit ? -1 : 0), S_OK);
            model.insert(model.begin() + i, bit);
        }
    }
    ASSERT_GT(model.size(), 64u); // the walk crossed word boundaries
    LONG n = 0;
    a->GetCount(&n);
    ASSERT_EQ(static_cast<std::size_t>(n), model.size());
    for (LONG i = 0; i < n; ++i) {
        VARIANT_BOOL v = 7;
        a->GetAt(i, &v);
        EXPECT_EQ(v, model[static_cast<std::size_t>(i)] ? -1 : 0) << i;
    }
    a->Release();
}

TEST(ArrayBoolOI, CopyTakesTheBitsOfAnArrayBoolOIOnly)
{
    IArrayBool_YM* a = handOut<IArrayBool_YM, ArrayBoolOI>();
    IArrayBool_YM* b = handOut<IArrayBool_YM, ArrayBoolOI>();
    // Elements 0, 3, 6 and so on up to 39 are set. The pattern lets a later read be checked by the
    // remainder of its index.
    for (int i = 0; i < 40; ++i)
        a->Add(i % 3 == 0 ? -1 : 0);
    b->Add(-1);
    EXPECT_EQ(b->Copy(a), S_OK);
    EXPECT_EQ(ArrayBoolOI::GetInverse(b)->m_words, ArrayBoolOI::GetInverse(a)->m_words);
    LONG n = 0;
    b->GetCount(&n);
    EXPECT_EQ(n, 40);

    // An array of another kind behind the same interface pointer type: refused.
    CountedUnknown stranger;
    // The cast only pretends that the object is an array. It holds up as long as Copy identifies
    // its source through the IUnknown methods, which stand first in the vtable of every COM
    // interface, before calling any array method.
    EXPECT_EQ(b->Copy(reinterpret_cast<IArrayBool_YM*>(static_cast<IUnknown*>(&stranger))), PNO);
    b->GetCount(&n);
    EXPECT_EQ(n, 0); // emptied first
    EXPECT_EQ(b->Copy(nullptr), PNO);
    EXPECT_EQ(b->Append(a), S_OK);
    EXPECT_EQ(b->Append(a), S_OK);
    b->GetCount(&n);
    EXPECT_EQ(n, 80);
    VARIANT_BOOL v = 0;
    // Index 42 is element 2 of the second run of 40, and 2 is not a multiple of 3, so it reads 0.
    // Index 79 is element 39, which is a multiple of 3 and reads -1.
    b->GetAt(42, &v);
    EXPECT_EQ(v, 0); // bit 2 of the second copy
    b->GetAt(79, &v);
    EXPECT_EQ(v, -1); // bit 39
    a->Release();
    b->Release();
}

// ---- ArrayOI -----------------------------------------------------------------------------------

TEST(ArrayOI, HoldsOneReferencePerElementAndLendsOnGetAt)
{
    // The reference counts of x and y are the measure in this test: at each point they have to
    // equal the number of times the array holds the element.
    CountedUnknown x, y;
    // The argument true gives the array its storage. Without it, adding an element answers
    // E_UNEXPECTED.
    IArray_YM* a = query<IArray_YM>(new ArrayOI(true));
    EXPECT_EQ(a->Add(&x), S_OK);
    EXPECT_EQ(x.m_nRef, 1u);
    IUnknown* got = nullptr;
    EXPECT_EQ(a->GetAt(0, &got), S_OK);
    EXPECT_EQ(got, static_cast<IUnknown*>(&x));
    EXPECT_EQ(x.m_nRef, 1u); // lent
    // Replacing an element moves the array's reference: x falls back to 0 and y rises to 1.
    EXPECT_EQ(a->SetAt(0, &y), S_OK);
    EXPECT_EQ(x.m_nRef, 0u);
    EXPECT_EQ(y.m_nRef, 1u);
    EXPECT_EQ(a->InsertAt(0, &x), S_OK);
    // The array holds x and y at this point, so 2 is the last index InsertAt accepts and 1 the
    // last for SetAt. The refused calls take no reference on x, which the zero totals below would
    // reveal.
    EXPECT_EQ(a->InsertAt(3, &x), BAD);
    EXPECT_EQ(a->SetAt(2, &x), BAD);
    EXPECT_EQ(a->Add(nullptr), PNO);
    LONG index = 0;
    EXPECT_EQ(a->Find(&y, &index), S_OK);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(a->RemoveAt(1), S_OK);
    EXPECT_EQ(y.m_nRef, 0u); // back where it was before the Add
    EXPECT_EQ(a->Find(&y, &index), S_OK);
    EXPECT_EQ(index, -1);
    // The array is now x, y, y. RemoveAll has to release y twice, once for each entry, to bring
    // both counts to zero.
    a->Add(&y);
    a->Add(&y);
    EXPECT_EQ(a->RemoveAll(), S_OK);
    EXPECT_EQ(x.m_nRef + y.m_nRef, 0u);
    a->Add(&x);
    a->Release(); // destroyed: releases its elements
    EXPECT_EQ(x.m_nRef, 0u);
}

// On this class GetAt and RemoveAt raise std::out_of_range for a bad index, while SetAt and
// InsertAt return BAD. The difference matters to callers that look only at the result code.
TEST(ArrayOI, OutOfRangeGetAtAndRemoveAtRaiseTheStandardError)
{
    CountedUnknown x;
    IArray_YM* a = query<IArray_YM>(new ArrayOI(true));
    a->Add(&x);
    IUnknown* got = nullptr;
    // The array holds one element, so 1 is just past the end and -1 just before the start.
    for (LONG bad : {1, -1}) {
        try {
            a->GetAt(bad, &got);
            ADD_FAILURE() << "GetAt(" << bad << ") did not raise";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
        }
        try {
            a->RemoveAt(bad);
            ADD_FAILURE() << "RemoveAt(" << bad << ") did not raise";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
        }
    }
    LONG n = 0;
    a->GetCount(&n);
    EXPECT_EQ(n, 1);
    a->Release();
}

TEST(ArrayOI, CopyNeedsStorageAndCopiesThroughTheInterface)
{
    CountedUnknown x, y;
    IArray_YM* none = query<IArray_YM>(new ArrayOI());
    IArray_YM* src = query<IArray_YM>(new ArrayOI(true));
    src->Add(&x);
    src->Add(&y);
    // The null source is refused with PNO even on an array without storage, so the argument is
    // checked first. With a usable source the lack of storage decides the result.
    EXPECT_EQ(none->Copy(src), E_UNEXPECTED);
    EXPECT_EQ(none->Copy(nullptr), PNO);
    EXPECT_EQ(none->Add(&x), E_UNEXPECTED);
    LONG n = 0;
    EXPECT_EQ(none->GetCount(&n), E_UNEXPECTED);
    IArray_YM* dst = query<IArray_YM>(new ArrayOI(true));
    // Gives the destination an element that also occurs in the source. y goes from 2 to 1 when the
    // destination is emptied and back to 2 when it is copied, while x rises from 1 to 2.
    dst->Add(&y);
    EXPECT_EQ(dst->Copy(src), S_OK);
    EXPECT_EQ(x.m_nRef, 2u);
    EXPECT_EQ(y.m_nRef, 2u); // the old element released, the copied one added
    EXPECT_EQ(dst->Append(src), S_OK);
    dst->GetCount(&n);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(dst->Copy(dst), S_OK); // copy from itself empties it
    dst->GetCount(&n);
    EXPECT_EQ(n, 0);

    // A source whose elements cannot be read: the null element stops the
    // copy with a failure instead of reporting success.
    struct Unreadable : ForeignArray {
        // Adding elements works as in the base class, but reading one always fails. The count
        // promises an element that cannot be fetched.
        HRESULT GetAt(LONG, IUnknown**) override { return E_FAIL; }
    } unreadable;
    unreadable.Add(&x);
    auto* adapter = new Array2OI(&unreadable);
    IArray_YM* broken = query<IArray_YM>(static_cast<RefObj*>(adapter));
    EXPECT_EQ(dst->Copy(broken), PNO);
    dst->GetCount(&n);
    EXPECT_EQ(n, 0);
    broken->Release();
    // Has to happen before the final count check: the destructor would release x too, but only
    // after the check has run.
    unreadable.RemoveAll();
    none->Release();
    src->Release();
    dst->Release();
    EXPECT_EQ(x.m_nRef + y.m_nRef, 0u);
}

// Every result code of the element arrays other than doubles, each case on a
// fresh array of two elements: the code, and the elements afterwards (an
// index or argument refused changes nothing).
TEST(ArrayObjects, ResultCodesTableOfIntBoolAndInterfaceArrays)
{
    LONG n = 0, index = 0, lv = 0;
    VARIANT_BOOL bv = 0;
    IUnknown* got = nullptr;
    CountedUnknown x, y, z; // x and y are the two elements of each ArrayOI
    struct IntCase {
        const char* what;
        std::function<HRESULT(IArrayInt_YM*)> call;
        HRESULT expected;
        std::vector<LONG> after; // {1, 2} before
    };
    // Each index error leaves the two elements in place. GetCount accepts a null output with S_OK,
    // whereas GetAt and Find refuse one with PNO.
    const std::vector<IntCase> ints = {
        {"GetCount(null)", [](IArrayInt_YM* a) { return a->GetCount(nullptr); }, S_OK, {1, 2}},
        {"GetAt(null)", [](IArrayInt_YM* a) { return a->GetAt(0, nullptr); }, PNO, {1, 2}},
        {"GetAt(2)", [&](IArrayInt_YM* a) { return a->GetAt(2, &lv); }, BAD, {1, 2}},
        {"SetAt(-1)", [](IArrayInt_YM* a) { return a->SetAt(-1, 9); }, BAD, {1, 2}},
        {"InsertAt(3)", [](IArrayInt_YM* a) { return a->InsertAt(3, 9); }, BAD, {1, 2}},
        {"InsertAt(-1)", [](IArrayInt_YM* a) { return a->InsertAt(-1, 9); }, BAD, {1, 2}},
        {"InsertAt(n)", [](IArrayInt_YM* a) { return a->InsertAt(2, 9); }, S_OK, {1, 2, 9}},
        {"RemoveAt(2)", [](IArrayInt_YM* a) { return a->RemoveAt(2); }, BAD, {1, 2}},
        {"RemoveAt(1)", [](IArrayInt_YM* a) { return a->RemoveAt(1); }, S_OK, {1}},
        {"Find(null)", [](IArrayInt_YM* a) { return a->Find(1, nullptr); }, PNO, {1, 2}},
        {"Copy(null)", [](IArrayInt_YM* a) { return a->Copy(nullptr); }, PNO, {1, 2}},
        {"Append(null)", [](IArrayInt_YM* a) { return a->Append(nullptr); }, PNO, {1, 2}},
        {"Append(itself)", [](IArrayInt_YM* a) { return a->Append(a); }, S_OK, {1, 2, 1, 2}},
    };
    for (const IntCase& c : ints) {
        IArrayInt_YM* a = handOut<IArrayInt_YM, ArrayIntOI>();
        a->Add(1);
        a->Add(2);
        EXPECT_EQ(c.call(a), c.expected) << c.what;
        EXPECT_EQ(valuesOf<LONG>(a), c.after) << c.what;
        a->Release();
    }

    struct BoolCase {
        const char* what;
        std::function<HRESULT(IArrayBool_YM*)> call;
        HRESULT expected;
        std::vector<VARIANT_BOOL> after; // {-1, 0} before
    };
    // SetAt stores 9 as true, so it reads back as -1. Copying the array onto itself empties it, as
    // it does for the double array.
    const std::vector<BoolCase> bools = {
        {"GetCount(null)", [](IArrayBool_YM* a) { return a->GetCount(nullptr); }, S_OK, {-1, 0}},
        {"GetAt(null)", [](IArrayBool_YM* a) { return a->GetAt(0, nullptr); }, PNO, {-1, 0}},
        {"GetAt(-1)", [&](IArrayBool_YM* a) { return a->GetAt(-1, &bv); }, BAD, {-1, 0}},
        {"SetAt(2)", [](IArrayBool_YM* a) { return a->SetAt(2, -1); }, BAD, {-1, 0}},
        {"SetAt(1, 9)", [](IArrayBool_YM* a) { return a->SetAt(1, 9); }, S_OK, {-1, -1}},
        {"InsertAt(3)", [](IArrayBool_YM* a) { return a->InsertAt(3, 0); }, BAD, {-1, 0}},
        {"InsertAt(0)", [](IArrayBool_YM* a) { return a->InsertAt(0, 0); }, S_OK, {0, -1, 0}},
        {"RemoveAt(-1)", [](IArrayBool_YM* a) { return a->RemoveAt(-1); }, BAD, {-1, 0}},
        {"RemoveAt(0)", [](IArrayBool_YM* a) { return a->RemoveAt(0); }, S_OK, {0}},
        {"RemoveAll", [](IArrayBool_YM* a) { return a->RemoveAll(); }, S_OK, {}},
        {"Find(null)", [](IArrayBool_YM* a) { return a->Find(0, nullptr); }, PNO, {-1, 0}},
        {"Append(null)", [](IArrayBool_YM* a) { return a->Append(nullptr); }, PNO, {-1, 0}},
        {"Copy(itself) empties", [](IArrayBool_YM* a) { return a->Copy(a); }, S_OK, {}},
    };
    for (const BoolCase& c : bools) {
        IArrayBool_YM* a = handOut<IArrayBool_YM, ArrayBoolOI>();
        a->Add(-1);
        a->Add(0);
        EXPECT_EQ(c.call(a), c.expected) << c.what;
        EXPECT_EQ(valuesOf<VARIANT_BOOL>(a), c.after) << c.what;
        a->Release();
    }

    // Converted to IUnknown pointers once, so the expected lists compare directly with what GetAt
    // hands out.
    IUnknown* const px = &x;
    IUnknown* const py = &y;
    IUnknown* const pz = &z;
    struct UnkCase {
        const char* what;
        std::function<HRESULT(IArray_YM*)> call;
        HRESULT expected;
        std::vector<IUnknown*> after; // {x, y} before
    };
    // No case passes a bad index to GetAt or RemoveAt, since those raise an exception that the
    // loop below does not catch.
    const std::vector<UnkCase> unks = {
        {"GetCount(null)", [](IArray_YM* a) { return a->GetCount(nullptr); }, S_OK, {px, py}},
        {"GetAt(null)", [](IArray_YM* a) { return a->GetAt(0, nullptr); }, PNO, {px, py}},
        {"SetAt(null)", [](IArray_YM* a) { return a->SetAt(0, nullptr); }, PNO, {px, py}},
        {"SetAt(2)", [&](IArray_YM* a) { return a->SetAt(2, pz); }, BAD, {px, py}},
        {"SetAt(1)", [&](IArray_YM* a) { return a->SetAt(1, pz); }, S_OK, {px, pz}},
        {"InsertAt(null)", [](IArray_YM* a) { return a->InsertAt(0, nullptr); }, PNO, {px, py}},
        {"InsertAt(-1)", [&](IArray_YM* a) { return a->InsertAt(-1, pz); }, BAD, {px, py}},
        {"InsertAt(n)", [&](IArray_YM* a) { return a->InsertAt(2, pz); }, S_OK, {px, py, pz}},
        {"Add(null)", [](IArray_YM* a) { return a->Add(nullptr); }, PNO, {px, py}},
        {"Find(null index)", [&](IArray_YM* a) { return a->Find(px, nullptr); }, PNO, {px, py}},
        {"Find(absent)", [&](IArray_YM* a) { return a->Find(pz, &index); }, S_OK, {px, py}},
        {"Copy(null)", [](IArray_YM* a) { return a->Copy(nullptr); }, PNO, {px, py}},
        {"Append(null)", [](IArray_YM* a) { return a->Append(nullptr); }, PNO, {px, py}},
        {"Append(itself)", [](IArray_YM* a) { return a->Append(a); }, S_OK, {px, py, px, py}},
        {"RemoveAll", [](IArray_YM* a) { return a->RemoveAll(); }, S_OK, {}},
    };
    for (const UnkCase& c : unks) {
        IArray_YM* a = query<IArray_YM>(new ArrayOI(true));
        a->Add(px);
        a->Add(py);
        EXPECT_EQ(c.call(a), c.expected) << c.what;
        std::vector<IUnknown*> after;
        a->GetCount(&n);
        for (LONG i = 0; i < n; ++i) {
            // The pointer is lent, so it is collected without a Release; releasing it would upset
            // the count check that follows.
            a->GetAt(i, &got);
            after.push_back(got);
        }
        EXPECT_EQ(after, c.after) << c.what;
        // One reference per element held, whatever the case did.
        for (CountedUnknown* u : {&x, &y, &z})
            EXPECT_EQ(u->m_nRef, static_cast<ULONG>(std::count(after.begin(), after.end(), u))) << c.what;
        a->Release();
        EXPECT_EQ(x.m_nRef + y.m_nRef + z.m_nRef, 0u) << c.what;
    }
}

// ---- Array2OI -----------------------------------------------------------------------------------

TEST(Array2OI, CreateCountsOnTheObjectAndTheWrappedArray)
{
    ForeignArray foreign;
    void* p = nullptr;
    EXPECT_EQ(Array2OI::Create(nullptr, &p), PNO);
    // The interface is handed out with one reference on the adapter and one on the wrapped array,
    // and the two counts move together for every AddRef and Release made through IArray2.
    ASSERT_EQ(Array2OI::Create(&foreign, &p), S_OK);
    auto* a2 = static_cast<IArray2*>(p);
    EXPECT_EQ(foreign.m_nRef, 1u);
    void* ym = nullptr;
    ASSERT_EQ(a2->QueryInterface(IID_IArray_YM, &ym), E_NOINTERFACE); // the wrapped array answers
    void* id = nullptr;
    // Returns the wrapped array itself, not the adapter, so this reference counts on the wrapped
    // array alone and is given back there directly, two lines below.
    ASSERT_EQ(a2->QueryInterface(IID_IArray, &id), S_OK); // the wrapped array's own interface
    EXPECT_EQ(id, static_cast<void*>(&foreign));
    foreign.Release();
    void* again = nullptr;
    // IID_IArray2 is answered by the adapter, as the wrapped array does not know it. The same
    // pointer returns and the wrapped count goes from 1 to 2.
    ASSERT_EQ(a2->QueryInterface(IID_IArray2, &again), S_OK);
    EXPECT_EQ(again, p);
    EXPECT_EQ(foreign.m_nRef, 2u);
    a2->Release();
    EXPECT_EQ(a2->Release(), 0u); // the object is destroyed, the wrapped array's count is back
    EXPECT_EQ(foreign.m_nRef, 0u);
}

TEST(Array2OI, IArray2FromTheObjectsQueryKeepsTheWrappedCountBalanced)
{
    ForeignArray foreign;
    auto* o = new Array2OI(&foreign);
    // IArray_YM and IArray2 count differently on the same object. This interface touches only the
    // adapter's count, so it must be released through itself and not through IArray2.
    IArray_YM* ym = query<IArray_YM>(static_cast<RefObj*>(o)); // the object's count only
    EXPECT_EQ(foreign.m_nRef, 0u);
    IArray2* a2 = query<IArray2>(ym); // through the object's QueryInterface
    EXPECT_EQ(foreign.m_nRef, 1u);     // counted on the wrapped array too
    void* unk = nullptr;
    // The object's IUnknown is its IArray2 interface, so this reference is counted on both sides:
    // the adapter is now at 3 and the wrapped array at 2. The two releases below bring them to 1
    // and 0, leaving only the reference behind ym.
    ASSERT_EQ(o->QueryInterface(IID_IUnknown, &unk), S_OK);
    EXPECT_EQ(unk, static_cast<void*>(a2));
    EXPECT_EQ(foreign.m_nRef, 2u);
    static_cast<IUnknown*>(unk)->Release(); // IArray2's Release: both counts
    a2->Release();
    EXPECT_EQ(foreign.m_nRef, 0u); // never released below what it was given
    EXPECT_EQ(o->GetRef(), 1u);
    ym->Release();
}

TEST(Array2OI, ElementsTravelAsUnknownVariants)
{
    CountedUnknown x, y; // outlive the arrays that hold them
    ForeignArray foreign;
    void* p = nullptr;
    ASSERT_EQ(Array2OI::Create(&foreign, &p), S_OK);
    auto* a2 = static_cast<IArray2*>(p);

    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = 3;
    EXPECT_EQ(a2->Add(&v), PNO);
    EXPECT_EQ(a2->Add(nullptr), PNO);
    IUnknown* ref = &y;
    // With VT_BYREF the VARIANT holds the address of a pointer. Add follows it and stores y, while
    // InsertAt refuses the same VARIANT.
    v.vt = VT_UNKNOWN | VT_BYREF;
    v.ppunkVal = &ref;
    EXPECT_EQ(a2->Add(&v), S_OK); // the referenced pointer is added
    EXPECT_EQ(a2->InsertAt(0, &v), PNO); // VT_BYREF only for Add
    v.vt = VT_UNKNOWN;
    v.punkVal = &x;
    EXPECT_EQ(a2->InsertAt(1, &v), S_OK);
    ASSERT_EQ(foreign.items.size(), 2u);
    EXPECT_EQ(foreign.items[0], static_cast<IUnknown*>(&y));
    EXPECT_EQ(foreign.items[1], static_cast<IUnknown*>(&x));

    VARIANT out;
    VariantInit(&out);
    EXPECT_EQ(a2->GetAt(1, &out), S_OK);
    EXPECT_EQ(out.vt, VT_UNKNOWN);
    EXPECT_EQ(out.punkVal, static_cast<IUnknown*>(&x));
    EXPECT_EQ(x.m_nRef, 2u); // the wrapped array's reference travels in the VARIANT
    // Clearing a VT_UNKNOWN VARIANT releases its pointer. Leaving this out would keep x one count
    // too high.
    VariantClear(&out);
    EXPECT_EQ(x.m_nRef, 1u);
    // The wrapped array reports E_INVALIDARG for this index, but IArray2 answers E_UNEXPECTED. The
    // IArray_YM interface of the same adapter passes the original code on.
    EXPECT_EQ(a2->GetAt(5, &out), E_UNEXPECTED);
    EXPECT_EQ(a2->GetAt(0, nullptr), PNO);
    LONG index = 0;
    EXPECT_EQ(a2->Find(&v, &index), S_OK);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(zglFindObj(&foreign, &x), 1);
    EXPECT_EQ(zglFindObj(&foreign, nullptr), -1);
    EXPECT_EQ(zglFindObj(nullptr, &x), -1);
    // Guards the search for null. A read that fails leaves no element, and without a check of the
    // result that empty pointer would count as a match at index 0.
    struct Failing : ForeignArray {
        HRESULT GetAt(LONG, IUnknown**) override { return E_FAIL; }
    } failing;
    failing.Add(&x);
    EXPECT_EQ(zglFindObj(&failing, nullptr), -1); // a failed read matches nothing
    failing.RemoveAll();
    EXPECT_EQ(x.m_nRef, 1u); // zglFindObj gave back each reference it took
    EXPECT_EQ(a2->Reserved1(), YM_E_NOTIMPL);
    EXPECT_EQ(a2->RemoveAt(0), S_OK);
    LONG n = 0;
    EXPECT_EQ(a2->GetCount(&n), S_OK);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(a2->RemoveAll(), S_OK);
    EXPECT_EQ(foreign.items.size(), 0u);
    a2->Release();
}

// The arguments IArray2 checks itself: a refused VARIANT never reaches the
// wrapped array.
TEST(Array2OI, RefusedVariantsAreNotPassedOn)
{
    CountedUnknown x;
    IUnknown* px = &x;
    VARIANT i4;
    VariantInit(&i4);
    i4.vt = VT_I4;
    VARIANT byRef;
    VariantInit(&byRef);
    byRef.vt = VT_UNKNOWN | VT_BYREF;
    byRef.ppunkVal = &px;
    VARIANT byRefNull;
    VariantInit(&byRefNull);
    byRefNull.vt = VT_UNKNOWN | VT_BYREF;
    LONG index = 0;
    struct Case {
        const char* what;
        std::function<HRESULT(IArray2*)> call;
    };
    const std::vector<Case> cases = {
        {"InsertAt(null)", [](IArray2* a) { return a->InsertAt(0, nullptr); }},
        {"InsertAt(VT_I4)", [&](IArray2* a) { return a->InsertAt(0, &i4); }},
        {"InsertAt(byref)", [&](IArray2* a) { return a->InsertAt(0, &byRef); }},
        {"SetAt(null)", [](IArray2* a) { return a->SetAt(0, nullptr); }},
        {"SetAt(VT_I4)", [&](IArray2* a) { return a->SetAt(0, &i4); }},
        {"SetAt(byref)", [&](IArray2* a) { return a->SetAt(0, &byRef); }},
        {"Add(VT_I4)", [&](IArray2* a) { return a->Add(&i4); }},
        {"Add(byref to nothing)", [&](IArray2* a) { return a->Add(&byRefNull); }},
        {"Find(null)", [&](IArray2* a) { return a->Find(nullptr, &index); }},
        {"Find(VT_I4)", [&](IArray2* a) { return a->Find(&i4, &index); }},
        {"Find(byref)", [&](IArray2* a) { return a->Find(&byRef, &index); }},
        {"GetAt(null)", [](IArray2* a) { return a->GetAt(0, nullptr); }},
    };
    // The result code alone would not prove the refusal. A VARIANT let through would also show as
    // an entry in the wrapped array or as a reference on x.
    for (const Case& c : cases) {
        ForeignArray foreign;
        Array2OI o(&foreign);
        o.SetByVal(true, false);
        EXPECT_EQ(c.call(&o.m_xArray2), PNO) << c.what;
        EXPECT_TRUE(foreign.items.empty()) << c.what;
        EXPECT_EQ(x.m_nRef, 0u) << c.what;
    }
}

TEST(Array2OI, ArrayYMFaceOverTheForeignArray)
{
    CountedUnknown x, y; // outlive the arrays that hold them
    ForeignArray foreign;
    auto* o = new Array2OI(&foreign);
    IArray_YM* a = query<IArray_YM>(static_cast<RefObj*>(o));
    EXPECT_EQ(foreign.m_nRef, 0u); // not mirrored through IArray_YM
    // The wrapped array grows from x to x, y and, with the append, to x, y, y. Find then reports
    // the first y, index 1.
    EXPECT_EQ(a->Add(&x), S_OK);
    EXPECT_EQ(a->InsertAt(1, &y), S_OK);
    IArray_YM* src = query<IArray_YM>(new ArrayOI(true));
    src->Add(&y);
    EXPECT_EQ(a->Append(src), S_OK);
    LONG n = 0;
    EXPECT_EQ(a->GetCount(&n), S_OK);
    EXPECT_EQ(n, 3);
    LONG index = 0;
    EXPECT_EQ(a->Find(&y, &index), S_OK);
    EXPECT_EQ(index, 1);
    // Copy replaces all three elements in the wrapped array by the single y of the source; it does
    // not switch the adapter to another array.
    EXPECT_EQ(a->Copy(src), S_OK);
    EXPECT_EQ(foreign.items, (std::vector<IUnknown*>{&y}));
    EXPECT_EQ(a->Copy(nullptr), PNO);
    void* id = nullptr;
    EXPECT_EQ(a->QueryInterface(IID_RefObj, &id), S_OK);
    // Converted to RefObj* first, because the base part of an object may lie at a different
    // address from the object itself and a void pointer comparison would not adjust for that.
    EXPECT_EQ(id, static_cast<void*>(static_cast<RefObj*>(o)));
    src->Release();
    a->Release();
    EXPECT_EQ(foreign.m_nRef, 0u);
}

// IArray_YM::GetAt lends its element whatever the implementation: the
// reference the wrapped array adds on reading is given back at once, so a
// reader of the face (here an ArrayOI copying from it) counts as it does on
// an ArrayOI.
TEST(Array2OI, ArrayYMGetAtLendsTheElement)
{
    CountedUnknown x, y; // outlive the arrays that hold them
    ForeignArray foreign;
    foreign.Add(&x);
    foreign.Add(&y);
    auto* o = new Array2OI(&foreign);
    IArray_YM* a = query<IArray_YM>(static_cast<RefObj*>(o));
    IUnknown* got = nullptr;
    EXPECT_EQ(a->GetAt(1, &got), S_OK);
    EXPECT_EQ(got, static_cast<IUnknown*>(&y));
    EXPECT_EQ(y.m_nRef, 1u); // the wrapped array's own reference only
    // A known value put in beforehand shows that a failed read leaves the caller's pointer alone.
    // Callers must look at the result before using it.
    got = &x;
    EXPECT_EQ(a->GetAt(2, &got), E_INVALIDARG); // the wrapped array's result
    EXPECT_EQ(got, static_cast<IUnknown*>(&x)); // nothing written

    IArray_YM* copy = query<IArray_YM>(new ArrayOI(true));
    EXPECT_EQ(copy->Copy(a), S_OK);
    EXPECT_EQ(x.m_nRef, 2u); // the wrapped array's and the copy's
    EXPECT_EQ(y.m_nRef, 2u);
    // Reading from and writing to the same wrapped array has to stop after the two original
    // elements. It then holds x, y, x, y, so x has two references there and a third from the copy.
    EXPECT_EQ(a->Append(a), S_OK); // the adapter reading itself
    EXPECT_EQ(foreign.items.size(), 4u);
    EXPECT_EQ(x.m_nRef, 3u);
    copy->Release();
    a->Release();
    // The adapter is gone, but its elements belong to the wrapped array, which still holds them
    // until this call.
    foreign.RemoveAll();
    EXPECT_EQ(x.m_nRef + y.m_nRef, 0u);
}

TEST(Array2OI, WithoutAWrappedArrayEverythingIsUnexpected)
{
    Array2OI o;
    o.SetByVal(true, false);
    IArray2& a2 = o.m_xArray2;
    VARIANT v;
    VariantInit(&v);
    LONG n = 0;
    void* p = &p;
    EXPECT_EQ(a2.QueryInterface(IID_IArray2, &p), E_UNEXPECTED);
    // Without a wrapped array AddRef and Release both return 1 and leave the object's count at
    // zero, so these calls neither keep the object alive nor end it.
    EXPECT_EQ(a2.AddRef(), 1u);
    EXPECT_EQ(a2.Release(), 1u);
    EXPECT_EQ(o.GetRef(), 0u);
    EXPECT_EQ(a2.GetCount(&n), E_UNEXPECTED);
    EXPECT_EQ(a2.GetAt(0, &v), E_UNEXPECTED);
    // The VARIANT is empty and would be refused with PNO on a working adapter. E_UNEXPECTED shows
    // that the missing array is noticed before the argument is looked at, as with the null pointer
    // on the last line.
    EXPECT_EQ(a2.Add(&v), E_UNEXPECTED);
    EXPECT_EQ(a2.Reserved2(), E_UNEXPECTED);
    EXPECT_EQ(a2.RemoveAll(), E_UNEXPECTED);
    EXPECT_EQ(o.m_xArray_YM.Add(nullptr), E_UNEXPECTED);
}

// ---- NumArrayOI and TypeBasicOI --------------------------------------------------------------

IArrayNum* newNumbers(std::initializer_list<double> values)
{
    // The query raises the count to 2 and the Release below gives up the creator's reference. The
    // caller receives the only one left, and its Release destroys the object.
    auto* o = new NumArrayOI(true); // count 1: the creator's
    IArrayNum* a = query<IArrayNum>(o);
    o->Release();
    for (double v : values)
        a->Add(v);
    return a;
}

TEST(NumArrayOI, IndexChecksOnEveryIndexedMethod)
{
    IArrayNum* a = newNumbers({1, 2, 3});
    double v = 0;
    EXPECT_EQ(a->GetAt(3, &v), BAD);
    EXPECT_EQ(a->GetAt(-1, &v), BAD);
    // A null output is accepted, but the index is still checked: 0 succeeds and -1 fails.
    EXPECT_EQ(a->GetAt(0, nullptr), S_OK);
    EXPECT_EQ(a->GetAt(-1, nullptr), BAD);
    EXPECT_EQ(a->SetAt(2, 9), S_OK);
    EXPECT_EQ(a->SetAt(3, 9), BAD);
    // An insert at the count is refused here, while ArrayDoubleOI appends in that case. Use Add to
    // append.
    EXPECT_EQ(a->InsertAt(3, 9), BAD);
    // The list becomes 0.5, 1, 2, 9, so index 3 is valid exactly once. After 9 is removed the same
    // index is out of range.
    EXPECT_EQ(a->InsertAt(0, 0.5), S_OK);
    EXPECT_EQ(a->RemoveAt(3), S_OK);
    EXPECT_EQ(a->RemoveAt(3), BAD);
    EXPECT_EQ(valuesOf<double>(a), (std::vector<double>{0.5, 1, 2}));
    EXPECT_EQ(a->SetSize(-1), BAD);
    EXPECT_EQ(a->SetSize(5), S_OK);
    EXPECT_EQ(valuesOf<double>(a), (std::vector<double>{0.5, 1, 2, 0, 0}));
    EXPECT_EQ(a->SetSize(0), S_OK);
    EXPECT_EQ(valuesOf<double>(a), std::vector<double>{});
    EXPECT_EQ(a->Add(4), S_OK);
    EXPECT_EQ(a->RemoveAll(), S_OK);
    LONG n = 7;
    EXPECT_EQ(a->GetCount(&n), S_OK);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(a->GetCount(nullptr), S_OK);
    a->Release();
}

TEST(NumArrayOI, QueryAnswersAndTheArrayNumMemberAnswersOnlyItself)
{
    auto* none = new NumArrayOI();
    EXPECT_EQ(none->GetRef(), 1u);
    void* p = &p;
    EXPECT_EQ(none->QueryInterface(IID_ITypeBasic_QN, &p), kNumArrayNoStorageType);
    // The identity of a NumArrayOI is its storage and not the object. Without storage the query
    // succeeds with a null pointer, so a caller has to test the pointer as well as the result.
    EXPECT_EQ(none->QueryInterface(IID_RefObj, &p), S_OK);
    EXPECT_EQ(p, nullptr); // no storage: a null identity, S_OK
    EXPECT_EQ(none->m_xArrayNum.Add(1), E_UNEXPECTED);
    EXPECT_EQ(none->Release(), 0u);

    IArrayNum* a = newNumbers({1});
    // The cast is valid only because newNumbers creates a NumArrayOI. An IArrayNum of another
    // class has no such owner behind it.
    auto* o = static_cast<NumArrayOI*>(static_cast<NumArrayOI::XArrayNum*>(a)->GetOwner());
    // This interface answers neither for its sibling interfaces nor for the identity. They are
    // reached by querying the owner, as the following lines do.
    EXPECT_EQ(a->QueryInterface(IID_IObject_QN, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(a->QueryInterface(IID_RefObj, &p), E_NOINTERFACE);
    void* id = nullptr;
    ASSERT_EQ(o->QueryInterface(IID_RefObj, &id), S_OK);
    EXPECT_EQ(id, static_cast<void*>(static_cast<CObject*>(o->m_pArray)));
    ITypeBasic_QN* t = query<ITypeBasic_QN>(o);
    LONG type = 0;
    EXPECT_EQ(t->GetType(&type), S_OK);
    EXPECT_EQ(type, 16);
    t->Release();
    IObject_QN* q = query<IObject_QN>(o);
    IObject_YM* y = query<IObject_YM>(o);
    // The one reference from newNumbers plus q and y. All interfaces share the owner's count, and
    // the identity query made before added nothing.
    EXPECT_EQ(countOf(a), 3u);
    y->Release();
    q->Release();
    a->Release();
}

TEST(NumArrayOI, CopyFromAcceptsOnlyAnIArrayNumSource)
{
    IArrayNum* a = newNumbers({1, 2});
    IArrayNum* b = newNumbers({7, 8, 9});
    IObject_QN* qa = query<IObject_QN>(static_cast<NumArrayOI::XArrayNum*>(a)->GetOwner());
    EXPECT_EQ(qa->CopyFrom(nullptr), PNO);

    // Objects that answer the identity query but are no numeric array: refused,
    // nothing read as doubles.
    Dictionary* d = new Dictionary(char(0));
    IDictionary_QN* dq = query<IDictionary_QN>(static_cast<RefObj*>(d));
    ArrayDoubleOI* doubles = new ArrayDoubleOI();
    IArrayDouble_YM* dd = query<IArrayDouble_YM>(doubles);
    dd->Add(5);
    EXPECT_EQ(qa->CopyFrom(dq), E_UNEXPECTED);
    EXPECT_EQ(qa->CopyFrom(dd), E_UNEXPECTED);
    EXPECT_EQ(valuesOf<double>(a), (std::vector<double>{1, 2}));

    EXPECT_EQ(qa->CopyFrom(b), S_OK);
    EXPECT_EQ(valuesOf<double>(a), (std::vector<double>{7, 8, 9}));
    // Copying from itself keeps the elements, unlike Copy on the other arrays, which empties the
    // destination first.
    EXPECT_EQ(qa->CopyFrom(a), S_OK); // from itself: unchanged
    EXPECT_EQ(valuesOf<double>(a), (std::vector<double>{7, 8, 9}));
    EXPECT_EQ(countOf(b), 1u); // the query's reference was given back

    // The same through the object's IObject_YM face.
    IObject_YM* ya = query<IObject_YM>(static_cast<NumArrayOI::XArrayNum*>(a)->GetOwner());
    // Changes the source so that the copy through the second interface can be distinguished from
    // the result of the first.
    b->SetAt(0, 70);
    EXPECT_EQ(ya->Copy(dq, nullptr), E_UNEXPECTED);
    EXPECT_EQ(ya->Copy(b, nullptr), S_OK);
    EXPECT_EQ(valuesOf<double>(a), (std::vector<double>{70, 8, 9}));
    ya->Release();

    dd->Release();
    dq->Release();
    qa->Release();
    a->Release();
    b->Release();
}

TEST(NumArrayOI, CloneHandsOutTheOnlyReferenceAndObjectQNMethods)
{
    IArrayNum* a = newNumbers({3, 4});
    auto* o = static_cast<NumArrayOI*>(static_cast<NumArrayOI::XArrayNum*>(a)->GetOwner());
    // Takes the address of the member without a query, so no reference is added and q must not be
    // released. It is valid only while a holds the object.
    IObject_QN* q = &o->m_xObject_QN;
    IObject_QN* clone = nullptr;
    EXPECT_EQ(q->Clone(nullptr), S_OK);
    ASSERT_EQ(q->Clone(&clone), S_OK);
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone, q);
    VARIANT_BOOL same = 5;
    EXPECT_EQ(q->IsSameObject(clone, &same), S_OK);
    EXPECT_EQ(same, 0);
    EXPECT_EQ(q->IsSameObject(q, &same), S_OK);
    EXPECT_EQ(same, -1);
    EXPECT_EQ(q->IsSameObject(q, nullptr), S_OK);
    ULONG id = 0;
    EXPECT_EQ(q->GetId(&id), S_OK);
    // The id is the interface's address cut to the width of a ULONG. Where pointers are wider than
    // that, the upper bits are lost and different objects could share an id.
    EXPECT_EQ(id, static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(q)));
    EXPECT_EQ(q->Reserved1(), YM_E_NOTIMPL);
    EXPECT_EQ(q->Reserved2(), YM_E_NOTIMPL);
    void* num = nullptr;
    // The clone answers for IArrayNum, which raises its count to 2. This interface has to be
    // released before the clone's last Release can report zero.
    ASSERT_EQ(clone->QueryInterface(IID_IArrayNum, &num), S_OK);
    EXPECT_EQ(valuesOf<double>(static_cast<IArrayNum*>(num)), (std::vector<double>{3, 4}));
    static_cast<IArrayNum*>(num)->Release();
    EXPECT_EQ(clone->Release(), 0u); // the caller held the only reference
    NumArrayOI none;
    none.SetByVal(true, false);
    EXPECT_EQ(none.m_xObject_QN.Clone(&clone), E_UNEXPECTED);
    EXPECT_EQ(none.m_xObject_QN.CopyFrom(a), E_UNEXPECTED);
    a->Release();
}

TEST(TypeBasicOI, TypeNamesAndCompatibleTypesFromTheRegistryTables)
{
    ITypeBasic_QN* t = query<ITypeBasic_QN>(new TypeBasicOI(9));
    LONG type = 0;
    EXPECT_EQ(t->GetType(&type), S_OK);
    EXPECT_EQ(type, 9);
    EXPECT_EQ(t->GetType(nullptr), S_OK);
    BSTR name = nullptr;
    EXPECT_EQ(t->GetTypeName(1, &name), S_OK); // the argument's name, not the object's
    EXPECT_EQ(HVString::BSTRToStdString(name), "Line");
    SysFreeString(name);
    name = nullptr;
    // Type 39 lies in the table but has an empty name, and -4 is no type at all. Both give PNO and
    // leave the output untouched, so there is no string to free.
    EXPECT_EQ(t->GetTypeName(39, &name), PNO);
    EXPECT_EQ(t->GetTypeName(-4, &name), PNO);
    EXPECT_EQ(name, nullptr);
    IArrayNum* types = nullptr;
    EXPECT_EQ(t->GetCompatibleTypes(0, nullptr), S_OK);
    // A new list is created for the caller, who has to release it. The numbers come back as
    // doubles because the list is an IArrayNum.
    ASSERT_EQ(t->GetCompatibleTypes(0, &types), S_OK);
    EXPECT_EQ(valuesOf<double>(types), (std::vector<double>{8}));
    EXPECT_EQ(types->Release(), 0u); // the caller held the only reference
    void* unk = nullptr;
    ASSERT_EQ(t->QueryInterface(IID_IUnknown, &unk), S_OK);
    EXPECT_EQ(unk, static_cast<void*>(t));
    static_cast<IUnknown*>(unk)->Release();
    t->Release();
}

// ---- slot order through the vtable -------------------------------------------------------------

TEST(ArraySlots, IArrayDoubleYM)
{
    // Slots are counted from one: 1 to 3 are the IUnknown methods, so each interface's own methods
    // begin at 4. Reordering the declarations would go unnoticed by calls made by name, but it
    // breaks binary callers and these tests.
    ArrayDoubleOI o;
    o.SetByVal(true, false);
    IArrayDouble_YM* a = &o.m_xArrayDouble_YM;
    ForeignDoubles src;
    src.v = {6, 7};
    LONG n = 0, index = 0;
    double v = 0;
    // The casts on the arguments matter throughout, since a call by position gets no conversion
    // from a method declaration. The array runs through {0, 0}, {0, 2.5}, {1.5, 0, 2.5} and {1.5,
    // 0, 2.5, 3.5}, so index 2 reads 2.5 and 3.5 is found at 3.
    EXPECT_EQ(callSlot<HRESULT>(a, 5, LONG(2)), S_OK); // SetSize
    EXPECT_EQ(callSlot<HRESULT>(a, 4, &n), S_OK);      // GetCount
    EXPECT_EQ(n, 2);
    EXPECT_EQ(callSlot<HRESULT>(a, 7, LONG(1), 2.5), S_OK);  // SetAt
    EXPECT_EQ(callSlot<HRESULT>(a, 8, LONG(0), 1.5), S_OK);  // InsertAt
    EXPECT_EQ(callSlot<HRESULT>(a, 9, 3.5), S_OK);           // Add
    EXPECT_EQ(callSlot<HRESULT>(a, 6, LONG(2), &v), S_OK);   // GetAt
    EXPECT_EQ(v, 2.5);
    EXPECT_EQ(callSlot<HRESULT>(a, 12, 3.5, 1e-9, &index), S_OK); // Find
    EXPECT_EQ(index, 3);
    EXPECT_EQ(callSlot<HRESULT>(a, 10, LONG(0)), S_OK); // RemoveAt
    EXPECT_EQ(o.m_items, (std::vector<double>{0, 2.5, 3.5}));
    EXPECT_EQ(callSlot<HRESULT>(a, 14, static_cast<IArrayDouble_YM*>(&src)), S_OK); // Append
    EXPECT_EQ(o.m_items.size(), 5u);
    EXPECT_EQ(callSlot<HRESULT>(a, 11), S_OK); // RemoveAll
    EXPECT_TRUE(o.m_items.empty());
    EXPECT_EQ(callSlot<HRESULT>(a, 13, static_cast<IArrayDouble_YM*>(&src)), S_OK); // Copy
    EXPECT_EQ(o.m_items, (std::vector<double>{6, 7}));
}

TEST(ArraySlots, IArrayIntBoolAndYM)
{
    CountedUnknown x, y; // outlive the arrays that hold them
    ArrayIntOI io;
    io.SetByVal(true, false);
    ArrayBoolOI bo;
    bo.SetByVal(true, false);
    ArrayOI ao(true);
    ao.SetByVal(true, false);
    ArrayOI ao2(true);
    ao2.SetByVal(true, false);
    ao2.Add(&y);
    // The ten shared slots: 4 GetCount, 5 GetAt, 6 SetAt, 7 InsertAt, 8 Add,
    // 9 RemoveAt, 10 RemoveAll, 11 Find, 12 Copy, 13 Append.
    IArrayInt_YM* i = &io.m_xArrayInt_YM;
    LONG n = 0, v = 0, index = 0;
    // The steps give {10}, {20, 10} and {20, 30}. Appending the array to itself makes four
    // elements, and removing the first leaves {30, 20, 30}.
    EXPECT_EQ(callSlot<HRESULT>(i, 8, LONG(10)), S_OK);
    EXPECT_EQ(callSlot<HRESULT>(i, 7, LONG(0), LONG(20)), S_OK);
    EXPECT_EQ(callSlot<HRESULT>(i, 6, LONG(1), LONG(30)), S_OK);
    EXPECT_EQ(callSlot<HRESULT>(i, 5, LONG(0), &v), S_OK);
    EXPECT_EQ(v, 20);
    EXPECT_EQ(callSlot<HRESULT>(i, 11, LONG(30), &index), S_OK);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(callSlot<HRESULT>(i, 13, i), S_OK);
    EXPECT_EQ(callSlot<HRESULT>(i, 4, &n), S_OK);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(callSlot<HRESULT>(i, 9, LONG(0)), S_OK);
    EXPECT_EQ(io.m_items, (std::vector<LONG>{30, 20, 30}));
    EXPECT_EQ(callSlot<HRESULT>(i, 12, i), S_OK);
    EXPECT_TRUE(io.m_items.empty());
    io.Add(1);
    EXPECT_EQ(callSlot<HRESULT>(i, 10), S_OK);
    EXPECT_TRUE(io.m_items.empty());

    IArrayBool_YM* b = &bo.m_xArrayBool_YM;
    VARIANT_BOOL bv = 0;
    // The steps give {-1}, {0, -1}, {-1, -1} and {-1}. After the append to itself both elements
    // are true, so the search for 0 finds nothing.
    EXPECT_EQ(callSlot<HRESULT>(b, 8, VARIANT_BOOL(-1)), S_OK);
    EXPECT_EQ(callSlot<HRESULT>(b, 7, LONG(0), VARIANT_BOOL(0)), S_OK);
    EXPECT_EQ(callSlot<HRESULT>(b, 6, LONG(0), VARIANT_BOOL(-1)), S_OK);
    EXPECT_EQ(callSlot<HRESULT>(b, 9, LONG(1)), S_OK);
    EXPECT_EQ(callSlot<HRESULT>(b, 5, LONG(0), &bv), S_OK);
    EXPECT_EQ(bv, -1);
    EXPECT_EQ(callSlot<HRESULT>(b, 13, b), S_OK);
    EXPECT_EQ(callSlot<HRESULT>(b, 4, &n), S_OK);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(callSlot<HRESULT>(b, 11, VARIANT_BOOL(0), &index), S_OK);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(callSlot<HRESULT>(b, 12, b), S_OK);
    EXPECT_EQ(bo.m_nBits, 0);
    bo.Add(true);
    EXPECT_EQ(callSlot<HRESULT>(b, 10), S_OK);
    EXPECT_EQ(bo.m_nBits, 0);

    IArray_YM* a = &ao.m_xArray_YM;
    IUnknown* got = nullptr;
    // The array goes from x to y, x and then y, y, which releases x. Removing one y and appending
    // the other array gives two elements again, and the copy leaves the single y of that array.
    EXPECT_EQ(callSlot<HRESULT>(a, 8, static_cast<IUnknown*>(&x)), S_OK);
    EXPECT_EQ(callSlot<HRESULT>(a, 7, LONG(0), static_cast<IUnknown*>(&y)), S_OK);
    EXPECT_EQ(callSlot<HRESULT>(a, 6, LONG(1), static_cast<IUnknown*>(&y)), S_OK);
    EXPECT_EQ(callSlot<HRESULT>(a, 5, LONG(1), &got), S_OK);
    EXPECT_EQ(got, static_cast<IUnknown*>(&y));
    EXPECT_EQ(callSlot<HRESULT>(a, 11, static_cast<IUnknown*>(&y), &index), S_OK);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(callSlot<HRESULT>(a, 9, LONG(0)), S_OK);
    EXPECT_EQ(callSlot<HRESULT>(a, 13, static_cast<IArray_YM*>(&ao2.m_xArray_YM)), S_OK);
    EXPECT_EQ(callSlot<HRESULT>(a, 4, &n), S_OK);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(callSlot<HRESULT>(a, 12, static_cast<IArray_YM*>(&ao2.m_xArray_YM)), S_OK);
    EXPECT_EQ(ao.m_pItems->size(), 1u);
    EXPECT_EQ(callSlot<HRESULT>(a, 10), S_OK);
    EXPECT_TRUE(ao.m_pItems->empty());
    EXPECT_EQ(x.m_nRef, 0u);
    EXPECT_EQ(y.m_nRef, 1u); // ao2's element
}

TEST(ArraySlots, IArray2)
{
    CountedUnknown x; // outlives the array that holds it
    ForeignArray foreign;
    Array2OI o(&foreign);
    o.SetByVal(true, false);
    IArray2* a = &o.m_xArray2;
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_UNKNOWN;
    v.punkVal = &x;
    LONG n = 0, index = 0;
    // IArray2 does not follow the order of the ten shared slots: InsertAt comes at 6, RemoveAt at
    // 7, and SetAt only at 12. A slot number from another array interface would call the wrong
    // method here.
    EXPECT_EQ(callSlot<HRESULT>(a, 8, &v), S_OK);           // Add
    EXPECT_EQ(callSlot<HRESULT>(a, 6, LONG(1), &v), S_OK);  // InsertAt
    EXPECT_EQ(callSlot<HRESULT>(a, 12, LONG(0), &v), S_OK); // SetAt
    EXPECT_EQ(callSlot<HRESULT>(a, 4, &n), S_OK);           // GetCount
    EXPECT_EQ(n, 2);
    VARIANT out;
    VariantInit(&out);
    EXPECT_EQ(callSlot<HRESULT>(a, 5, LONG(1), &out), S_OK); // GetAt
    EXPECT_EQ(out.punkVal, static_cast<IUnknown*>(&x));
    VariantClear(&out);
    EXPECT_EQ(callSlot<HRESULT>(a, 9, &v, &index), S_OK); // Find
    EXPECT_EQ(index, 0);
    EXPECT_EQ(callSlot<HRESULT>(a, 10), YM_E_NOTIMPL);
    EXPECT_EQ(callSlot<HRESULT>(a, 11), YM_E_NOTIMPL);
    EXPECT_EQ(callSlot<HRESULT>(a, 7, LONG(0)), S_OK); // RemoveAt
    EXPECT_EQ(foreign.items.size(), 1u);
    EXPECT_EQ(callSlot<HRESULT>(a, 13), S_OK); // RemoveAll
    EXPECT_TRUE(foreign.items.empty());
    EXPECT_EQ(callSlot<ULONG>(a, 2), 1u); // the wrapped array's count
    // The count falls to zero two lines further down and the object is still read afterwards. That
    // works because it was marked as held by value, so the last Release does not delete an object
    // on the stack.
    EXPECT_EQ(o.GetRef(), 1u);
    EXPECT_EQ(callSlot<ULONG>(a, 3), 0u);
    EXPECT_EQ(o.GetRef(), 0u);
}

TEST(ArraySlots, IArrayNumIObjectQNAndITypeBasicQN)
{
    NumArrayOI o(true);
    o.SetByVal(true, true);
    IArrayNum* a = &o.m_xArrayNum;
    LONG n = 0;
    double v = 0;
    // The list runs through {0, 0}, {0, 4.5}, {1.5, 0, 4.5} and {1.5, 0, 4.5, 9.5}. Removing index
    // 1 leaves three elements with 4.5 at index 1.
    EXPECT_EQ(callSlot<HRESULT>(a, 5, LONG(2)), S_OK);        // SetSize
    EXPECT_EQ(callSlot<HRESULT>(a, 7, LONG(1), 4.5), S_OK);   // SetAt
    EXPECT_EQ(callSlot<HRESULT>(a, 8, LONG(0), 1.5), S_OK);   // InsertAt
    EXPECT_EQ(callSlot<HRESULT>(a, 9, 9.5), S_OK);            // Add
    EXPECT_EQ(callSlot<HRESULT>(a, 10, LONG(1)), S_OK);       // RemoveAt
    EXPECT_EQ(callSlot<HRESULT>(a, 4, &n), S_OK);             // GetCount
    EXPECT_EQ(n, 3);
    EXPECT_EQ(callSlot<HRESULT>(a, 6, LONG(1), &v), S_OK);    // GetAt
    EXPECT_EQ(v, 4.5);

    IObject_QN* q = &o.m_xObject_QN;
    VARIANT_BOOL same = 0;
    // Slots 4 and 5 are IsSameObject and GetId. An object compared with itself gives -1, the COM
    // value for true.
    EXPECT_EQ(callSlot<HRESULT>(q, 4, static_cast<IUnknown*>(q), &same), S_OK);
    EXPECT_EQ(same, -1);
    ULONG id = 0;
    EXPECT_EQ(callSlot<HRESULT>(q, 5, &id), S_OK);
    EXPECT_EQ(id, static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(q)));
    NumArrayOI src(true);
    src.SetByVal(true, true);
    src.m_pArray->Add(42);
    EXPECT_EQ(callSlot<HRESULT>(q, 6, static_cast<IUnknown*>(&src.m_xArrayNum)), S_OK); // CopyFrom
    EXPECT_EQ(o.m_pArray->GetSize(), 1);
    IObject_QN* clone = nullptr;
    EXPECT_EQ(callSlot<HRESULT>(q, 7, &clone), S_OK); // Clone
    clone->Release();
    EXPECT_EQ(callSlot<HRESULT>(q, 8), YM_E_NOTIMPL);
    EXPECT_EQ(callSlot<HRESULT>(q, 9), YM_E_NOTIMPL);
    // Empties the element that arrived through the other interface: both work on the same storage,
    // m_pArray.
    EXPECT_EQ(callSlot<HRESULT>(a, 11), S_OK); // RemoveAll
    EXPECT_EQ(o.m_pArray->GetSize(), 0);

    TypeBasicOI t(1);
    t.SetByVal(true, false);
    ITypeBasic_QN* tb = &t.m_xTypeBasic_QN;
    LONG type = 0;
    EXPECT_EQ(callSlot<HRESULT>(tb, 4, &type), S_OK);
    EXPECT_EQ(type, 1);
    BSTR name = nullptr;
    // Asks for type 43 on an object of type 1, so the name shows that the argument decides and not
    // the object.
    EXPECT_EQ(callSlot<HRESULT>(tb, 5, LONG(43), &name), S_OK);
    EXPECT_EQ(HVString::BSTRToStdString(name), "Sphere");
    SysFreeString(name);
    IArrayNum* types = nullptr;
    EXPECT_EQ(callSlot<HRESULT>(tb, 6, LONG(0), &types), S_OK);
    LONG count = 0;
    types->GetCount(&count);
    EXPECT_EQ(count, 1); // {28} for a line
    types->Release();
}

} // namespace
