/*
 * Checks a name-to-value dictionary from three sides: its reference count and lifetime, its C++
 * class operations, and the two COM-style interfaces it hands out. The class operations answer
 * with bools or marker values and the interface methods with HRESULT codes, so failures are tested
 * separately on each side. A fixture gives the interface tests a by-value dictionary with both
 * interfaces, and checks afterwards that the references were given back. Many tests write through
 * one side and read through another, since they all reach the same items. Interface and plain
 * pointers held in items are borrowed, so their targets must outlive their use.
 */
#include <ymbase/object/dictionary.h>
#include <ymbase/text/string_utils.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace YM;

namespace {

// A counted interface object whose count the dictionary must never change.
struct Probe : RefObj, IUnknown {
    // IUnknown is answered here because the caller must get the IUnknown base of this object, with
    // one reference added for it. Other ids go on to RefObj.
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown) {
            *ppv = static_cast<IUnknown*>(this);
            RefObj::AddRef();
            return S_OK;
        }
        return RefObj::QueryInterface(riid, ppv);
    }
    // Calls through IUnknown land on the RefObj count, so GetRef shows a reference taken through
    // either base. The tests rely on this to prove that the dictionary takes none.
    ULONG AddRef() override { return RefObj::AddRef(); }
    ULONG Release() override { return RefObj::Release(); }
};

// Takes ownership of b: the text is copied out first and the BSTR is then freed, so b must not be
// used or passed in again afterwards.
std::string take(BSTR b)
{
    std::string s = HVString::BSTRToStdString(b);
    SysFreeString(b);
    return s;
}

// The fixture hands out both interfaces of a local (by-value) dictionary.
class DictionaryFaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dictionary starts at count 1 and each query adds one, so a test body runs with the
        // count at 3.
        ASSERT_EQ(d.QueryInterface(IID_IDictionary_QN, reinterpret_cast<void**>(&qn)), S_OK);
        ASSERT_EQ(d.QueryInterface(IID_IDictionary_YM, reinterpret_cast<void**>(&ym)), S_OK);
    }
    void TearDown() override
    {
        qn->Release();
        ym->Release();
        // A reference that a test or a method forgot to give back shows up here as a count above
        // 1.
        EXPECT_EQ(d.GetRef(), 1u);
    }
    // The default constructor marks it by value, so the count can reach 0 without deleting this
    // member.
    Dictionary d;
    IDictionary_QN* qn = nullptr;
    IDictionary_YM* ym = nullptr;
};

// ---- Lifetime and QueryInterface ---------------------------------------------------

TEST(DictionaryLife, ConstructorsCountsAndFlags)
{
    // The arguments choose both count and flag. No argument gives count 1 and by value, a char
    // gives 0 and not by value, true gives 0 and by value, and false gives 1 and not by value.
    Dictionary local;
    EXPECT_EQ(local.GetRef(), 1u);
    EXPECT_TRUE(local.IsByVal());
    Dictionary c('x');
    EXPECT_EQ(c.GetRef(), 0u);
    EXPECT_FALSE(c.IsByVal());
    Dictionary bv(true);
    EXPECT_EQ(bv.GetRef(), 0u);
    EXPECT_TRUE(bv.IsByVal());
    // Not by value although it lives on the stack, so this test must not Release it: reaching 0
    // would delete it.
    Dictionary heapLike(false);
    EXPECT_EQ(heapLike.GetRef(), 1u);
    EXPECT_FALSE(heapLike.IsByVal());
    // With two arguments the first one is the client flag, whereas a single true means by value.
    Dictionary client(true, false);
    EXPECT_TRUE(client.m_bClientFlag);
    EXPECT_EQ(client.GetRef(), 1u);
    client.SetInt("n", 3);
    Dictionary copy(client);
    EXPECT_EQ(copy.GetRef(), 1u);
    EXPECT_FALSE(copy.IsByVal());
    EXPECT_TRUE(copy.m_bClientFlag);
    EXPECT_EQ(copy.GetInt("n"), 3);
    Dictionary copyOfLocal(local);
    EXPECT_TRUE(copyOfLocal.IsByVal()); // the copy constructor takes the source's flag
}

TEST(DictionaryLife, LocalSurvivesHandedOutDestroyed)
{
    Dictionary local;
    local.AddRef();
    EXPECT_EQ(local.Release(), 1u);
    EXPECT_EQ(local.Release(), 0u); // by value: still alive
    local.SetInt("alive", 1);
    EXPECT_EQ(local.GetInt("alive"), 1);

    // Count 0, handed out, released: destroyed (ASan would report a leak otherwise).
    auto* heap = new Dictionary('c');
    heap->SetString("s", "text");
    IDictionary_YM* ym = nullptr;
    ASSERT_EQ(heap->QueryInterface(IID_IDictionary_YM, reinterpret_cast<void**>(&ym)), S_OK);
    EXPECT_EQ(heap->GetRef(), 1u);
    // The query took the count from 0 to 1, so this one Release destroys the object. heap and ym
    // point into the same object, and neither may be used after it.
    EXPECT_EQ(ym->Release(), 0u);
}

TEST(DictionaryLife, QueryInterfaceIdentity)
{
    Dictionary d;
    IUnknown* u1 = nullptr;
    IUnknown* u2 = nullptr;
    IUnknown* u3 = nullptr;
    IDictionary_QN* qn = nullptr;
    IDictionary_YM* ym = nullptr;
    ASSERT_EQ(d.QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u1)), S_OK);
    ASSERT_EQ(d.QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u2)), S_OK);
    EXPECT_EQ(u1, u2);
    // Each successful query adds one: 1 at the start, 3 after u1 and u2, and 6 once qn, ym and u3
    // are held.
    EXPECT_EQ(d.GetRef(), 3u);
    ASSERT_EQ(u1->QueryInterface(IID_IDictionary_QN, reinterpret_cast<void**>(&qn)), S_OK);
    EXPECT_EQ(static_cast<IUnknown*>(qn), u1); // the QN member is primary
    ASSERT_EQ(qn->QueryInterface(IID_IDictionary_YM, reinterpret_cast<void**>(&ym)), S_OK);
    // The two interfaces sit at different addresses in one object, so going from one to the other
    // takes QueryInterface and not a pointer cast. COM identity still holds, because IUnknown
    // asked through either gives the same pointer.
    EXPECT_NE(static_cast<void*>(ym), static_cast<void*>(qn));
    ASSERT_EQ(ym->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u3)), S_OK);
    EXPECT_EQ(u3, u1);
    EXPECT_EQ(d.GetRef(), 6u);

    void* self = nullptr;
    // This id is an exception: it returns the RefObj address without adding a reference. The count
    // stays at 6, and self must not be released.
    EXPECT_EQ(ym->QueryInterface(IID_RefObj, &self), S_OK);
    EXPECT_EQ(self, static_cast<RefObj*>(&d));
    EXPECT_EQ(d.GetRef(), 6u);
    EXPECT_EQ(d.QueryInterface(IID_IDictionary_QN, nullptr), YM_E_PARAMNOTOPTIONAL);
    // The variable starts non-null, so the null check below proves that a failed query clears the
    // out pointer.
    void* none = &d;
    EXPECT_EQ(d.QueryInterface(IID_IBlob, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(d.GetRef(), 6u);
    // Five pointers hold the five added references, which takes the count from 6 to 1. self is
    // left out because it holds none.
    for (IUnknown* p : {u1, u2, u3, static_cast<IUnknown*>(qn), static_cast<IUnknown*>(ym)})
        p->Release();
    EXPECT_EQ(d.GetRef(), 1u);
}

// ---- Class operations -------------------------------------------------------------

TEST(DictionaryItems, TypesNeverChange)
{
    Dictionary d;
    // The first set creates the item and fixes its type. The SetDouble after it is ignored without
    // an error, and n stays an int of 5.
    d.SetInt("n", 5);
    d.SetDouble("n", 2.5);
    EXPECT_EQ(d.GetParamType("n"), eDictTypeInt);
    // The plain getters have no way to report failure, so they return marker values: 1e307 for a
    // double and 2147483647 for a missing int. An int asked for with a null name gives 0 instead.
    EXPECT_EQ(d.GetDouble("n"), 1e307);
    EXPECT_EQ(d.GetInt("n"), 5);
    EXPECT_EQ(d.GetInt("missing"), 2147483647);
    EXPECT_EQ(d.GetInt(nullptr), 0);
    EXPECT_FALSE(d.SetBool_("n", true));
    // SetBool_ writes only to an existing bool item, while SetBool creates one when the name is
    // new.
    EXPECT_FALSE(d.SetBool_("none", true));
    EXPECT_FALSE(d.IsIn("none"));
    EXPECT_FALSE(d.Set("n", COleVariant(1.0)));
}

TEST(DictionaryItems, EveryTypeRoundTrip)
{
    Dictionary d;
    Probe probe;
    int target = 0;
    d.SetInt("i", -7);
    d.SetDouble("d", 0.125);
    d.SetBool("b", true);
    d.Set3State("t", eQN3Unknown);
    d.SetString("s", std::string("text"));
    d.AddItem("v", eDictTypeVariant, "a variant");
    // The int32_t cast decides the stored variant type, which comes back as VT_I4.
    EXPECT_TRUE(d.Set("v", COleVariant(static_cast<int32_t>(42))));
    d.SetInterface("u", &probe);
    d.SetPointer("p", &target);

    int i = 0;
    double x = 0;
    bool b = false;
    std::string s;
    COleVariant v;
    IUnknown* u = nullptr;
    EXPECT_TRUE(d.GetInt("i", i));
    EXPECT_EQ(i, -7);
    EXPECT_TRUE(d.GetDouble("d", x));
    EXPECT_EQ(x, 0.125);
    EXPECT_TRUE(d.GetBool("b", b));
    EXPECT_TRUE(b);
    EXPECT_EQ(d.GetBool2("b"), eTrue);
    // The three-valued read tells a stored false from an item that holds no bool at all.
    EXPECT_EQ(d.GetBool2("i"), eUnknown);
    EXPECT_EQ(d.Get3State("t"), eQN3Unknown);
    EXPECT_TRUE(d.GetString("s", s));
    EXPECT_EQ(s, "text");
    EXPECT_TRUE(d.Get("v", v));
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 42);
    EXPECT_TRUE(d.GetInterface("u", u));
    EXPECT_EQ(u, static_cast<IUnknown*>(&probe));
    EXPECT_EQ(d.GetPointer("p"), &target);
    EXPECT_EQ(probe.GetRef(), 1u); // borrowed, never counted

    std::string desc;
    EXPECT_TRUE(d.GetParamDescription("v", desc));
    EXPECT_EQ(desc, "a variant");
    EXPECT_EQ(d.GetParamCount(), 8);
    EXPECT_EQ(d.GetParamCount(eDictTypeString), 1);

    // Reads of another type leave the out value alone.
    i = 99;
    EXPECT_FALSE(d.GetInt("d", i));
    EXPECT_EQ(i, 99);
    EXPECT_FALSE(d.GetBool("missing"));
    EXPECT_EQ(d.GetString("i"), "");
    EXPECT_EQ(d.GetPointer("i"), nullptr);
    // A wrong type reads as unknown, which is also a value that can be stored. Ask GetParamType
    // when the two must be told apart.
    EXPECT_EQ(d.Get3State("i"), eQN3Unknown);
}

TEST(DictionaryItems, ThreeStateReadsAnyOtherValueAsFalse)
{
    Dictionary d;
    // An out-of-range state reads as false and not as unknown, so it looks the same as a stored
    // eQN3False.
    d.Set3State("t", static_cast<QN3State>(7));
    EXPECT_EQ(d.Get3State("t"), eQN3False);
    d.Set3State("t", eQN3True);
    EXPECT_EQ(d.Get3State("t"), eQN3True);
}

TEST(DictionaryItems, AddItemAndCreateNewItem)
{
    Dictionary d;
    EXPECT_TRUE(d.AddItem("a", eDictTypeInt, "first"));
    d.SetInt("a", 4);
    // A refused AddItem leaves the dictionary as it was: an existing name keeps its type and its
    // 4, and neither the type none nor a null name adds an item, so the count stays 1.
    EXPECT_FALSE(d.AddItem("a", eDictTypeString, "other"));
    EXPECT_EQ(d.GetInt("a"), 4);
    EXPECT_FALSE(d.AddItem("b", eDictTypeNone, nullptr));
    EXPECT_FALSE(d.AddItem(nullptr, eDictTypeInt, nullptr));
    EXPECT_EQ(d.GetParamCount(), 1);

    // Strings, variants and interfaces have item classes of their own. The other codes, even the
    // unknown 42, fall back to ItemBasic, and the item keeps the code it was given.
    const struct {
        EDictionaryType_QN type;
        bool basic;
    } cases[] = {{eDictTypeInt, true},       {eDictTypeString, false},
                 {eDictTypeVariant, false},  {eDictTypeInterface, false},
                 {eDictTypePointer, true},   {static_cast<EDictionaryType_QN>(42), true}};
    for (const auto& c : cases) {
        // The new item belongs to no dictionary, so the caller has to delete it.
        Dictionary::Item* item = Dictionary::CreateNewItem(c.type);
        EXPECT_EQ(item->m_eType, c.type);
        EXPECT_TRUE(item->m_strDescription.empty());
        EXPECT_EQ(dynamic_cast<Dictionary::ItemBasic*>(item) != nullptr, c.basic);
        delete item;
    }
}

TEST(DictionaryItems, ItemCopyAndClone)
{
    int x = 0;
    Dictionary::ItemBasic ptr(eDictTypePointer);
    ptr.SetPointer(&x);
    ptr.m_strDescription = "p";
    Dictionary::ItemBasic target(eDictTypeInt);
    target.SetInt(3);
    target.Copy(&ptr); // type and description, but a pointer value is not copied
    EXPECT_EQ(target.m_eType, eDictTypePointer);
    EXPECT_EQ(target.m_strDescription, "p");
    // Reads on the item itself do not check m_eType: target is a pointer item by now and still
    // answers 3. The type check belongs to the dictionary's typed reads.
    EXPECT_EQ(target.GetInt(), 3);
    Dictionary::ItemBasic dbl(eDictTypeDouble);
    dbl.SetDouble(0.75);
    target.Copy(&dbl);
    EXPECT_EQ(target.GetDouble(), 0.75);
    // A null source is ignored, so the type stays double.
    target.Copy(nullptr);
    EXPECT_EQ(target.m_eType, eDictTypeDouble);

    // Unlike Copy, Clone carries the pointer value over. The caller owns the clone, though not the
    // x it points to.
    std::unique_ptr<Dictionary::Item> clone(ptr.Clone());
    EXPECT_EQ(clone->m_eType, eDictTypePointer);
    EXPECT_EQ(static_cast<Dictionary::ItemBasic*>(clone.get())->GetPointer(), &x);

    // An item given another class's type through Copy is refused, not misread.
    Dictionary d;
    d.SetInt("n", 1);
    Dictionary::ItemString str;
    // The item now says eDictTypeString but is still an ItemBasic object. Typed access therefore
    // has to check the class too; going by the type code alone would treat this object as an
    // ItemString.
    d.FindItem("n")->Copy(&str);
    d.SetString("n", std::string("x"));
    EXPECT_EQ(d.GetString("n"), "");
    EXPECT_EQ(d.GetParamType("n"), eDictTypeString);
}

TEST(DictionaryItems, TypedReadsSeeWritesThroughTheItem)
{
    // The typed reads answer from the item itself, whatever was written to it
    // through FindItem: its value, and a type taken over by Copy.
    Dictionary d;
    d.SetDouble("x", 1.5);
    // This write goes round the dictionary, so a value cached by SetDouble would still read 1.5.
    static_cast<Dictionary::ItemBasic*>(d.FindItem("x"))->SetDouble(2.5);
    EXPECT_EQ(d.GetDouble("x"), 2.5);
    Dictionary::ItemBasic integer(eDictTypeInt);
    integer.SetInt(7);
    // Copy turns the item from double to int, so GetDouble falls back to its marker value and
    // GetInt reads 7.
    d.FindItem("x")->Copy(&integer);
    EXPECT_EQ(d.GetDouble("x"), 1e307);
    EXPECT_EQ(d.GetInt("x"), 7);

    const char* longName = "a_parameter_name_longer_than_sixteen_bytes";
    d.SetString(longName, std::string("v"));
    static_cast<Dictionary::ItemString*>(d.FindItem(longName))->m_strValue = "w";
    EXPECT_EQ(d.GetString(longName), "w");
    // A clone keeps its class: the copied dictionary reads it as a string.
    Dictionary copy(d);
    EXPECT_EQ(copy.GetString(longName), "w");
    EXPECT_EQ(copy.GetInt("x"), 7);
}

TEST(DictionaryItems, IntToType)
{
    // Codes 4, 9 and -1 become 0 and the others stay as they are. GetParamCount on the interface
    // uses this mapping, so asking it for type 4 counts items of every type.
    const int in[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1};
    const int out[] = {0, 1, 2, 3, 0, 5, 6, 7, 8, 0, 0};
    for (size_t k = 0; k < std::size(in); ++k)
        EXPECT_EQ(Dictionary::IntToType(in[k]), out[k]) << in[k];
}

TEST(DictionaryItems, IndexOrderAndRemove)
{
    Dictionary d;
    d.SetInt("first", 1);
    d.SetInt("second", 2);
    d.SetInt("third", 3);
    EXPECT_EQ(d.FindItem("first")->m_nIndex, 0);
    EXPECT_EQ(d.FindItem("third")->m_nIndex, 2);
    // Remove closes the gap: second moves from 1 to 0 and third from 2 to 1. An index is a
    // position and not a lasting id, so a loop that removes while counting up would skip items.
    d.Remove("first");
    EXPECT_EQ(d.FindItem("second")->m_nIndex, 0);
    EXPECT_EQ(d.FindItem("third")->m_nIndex, 1);
    EXPECT_EQ(d.GetParamName(0), "second");
    EXPECT_EQ(d.GetParamName(1), "third");
    EXPECT_EQ(d.GetParamName(2), "");
    EXPECT_EQ(d.GetParamName(-1), "");
    // The enumeration order is the index order.
    EXPECT_EQ(d.GetItem(1), d.FindItem("third"));
    // Two items are left, so positions 0 and 1 exist and 2 gives null.
    EXPECT_EQ(d.GetItem(2), nullptr);
    // Removing an unknown or null name does nothing.
    d.Remove("nothing");
    d.Remove(nullptr);
    EXPECT_EQ(d.GetParamCount(), 2);
}

TEST(DictionaryItems, NamesAreCaseSensitive)
{
    Dictionary d;
    d.SetInt("Name", 1);
    // Another case makes a second item and does not overwrite the first, so the count becomes 2.
    d.SetInt("name", 2);
    EXPECT_EQ(d.GetParamCount(), 2);
    EXPECT_EQ(d.GetInt("Name"), 1);
    EXPECT_EQ(d.GetInt("name"), 2);
}

TEST(DictionaryItems, PushPointer)
{
    Dictionary d;
    int a = 0, b = 0;
    // PushPointer stores the new pointer and returns the one it replaced, so a caller can put the
    // old one back later. The first push creates the item and has nothing to return but null.
    EXPECT_EQ(d.PushPointer("p", &a), nullptr);
    EXPECT_EQ(d.PushPointer("p", &b), &a);
    EXPECT_EQ(d.GetPointer("p"), &b);
}

TEST(DictionaryItems, NullNamesAndValues)
{
    Dictionary d;
    d.SetInt(nullptr, 1);
    // A null text creates no item, just as a null name doesn't, so the count stays 0.
    d.SetString("s", static_cast<const char*>(nullptr));
    d.SetString(nullptr, "x");
    EXPECT_EQ(d.GetParamCount(), 0);
    EXPECT_EQ(d.FindItem(nullptr), nullptr);
    EXPECT_FALSE(d.IsIn(nullptr, eDictTypeInt));
    EXPECT_EQ(d.GetParamType(nullptr), eDictTypeNone);
    EXPECT_EQ(d.GetDouble(nullptr), 1e307);
}

TEST(DictionaryCopy, DeepForValuesShallowForPointers)
{
    Probe probe;
    // On the heap and not by value, so the Release further down destroys it while copy lives on.
    // The first argument sets the client flag that copy has to take over.
    auto* source = new Dictionary(true, false);
    source->SetString("s", std::string("abc"));
    source->AddItem("v", eDictTypeVariant, "desc");
    source->Set("v", COleVariant(2.5));
    source->SetInterface("u", &probe);
    source->SetInt("i", 9);
    // The order was s, v, u, i. Removing s and setting it again gives v, u, i, s, with s at index
    // 3, and the copy has to keep that order.
    source->Remove("s");
    source->SetString("s", std::string("again")); // now the last index

    Dictionary copy;
    copy.SetInt("old", 1);
    copy.Copy(*source);
    // Copy replaces the contents and does not merge them, so the earlier item is gone.
    EXPECT_FALSE(copy.IsIn("old"));
    EXPECT_TRUE(copy.m_bClientFlag);
    EXPECT_EQ(copy.GetParamName(0), "v");
    EXPECT_EQ(copy.GetParamName(3), "s");
    EXPECT_EQ(copy.FindItem("s")->m_nIndex, 3);
    std::string desc;
    EXPECT_TRUE(copy.GetParamDescription("v", desc));
    EXPECT_EQ(desc, "desc");
    IUnknown* u = nullptr;
    EXPECT_TRUE(copy.GetInterface("u", u));
    EXPECT_EQ(u, static_cast<IUnknown*>(&probe));
    EXPECT_EQ(probe.GetRef(), 1u);

    // Writing to the source after the copy shows that the two hold separate strings.
    source->SetString("s", std::string("changed"));
    EXPECT_EQ(copy.GetString("s"), "again");
    source->Release(); // heap dictionary, count 1: destroyed
    COleVariant v;
    EXPECT_TRUE(copy.Get("v", v)); // its own variant outlives the source
    EXPECT_EQ(v.dblVal, 2.5);
    EXPECT_EQ(probe.GetRef(), 1u);
}

// Copy keeps this dictionary's own lifetime: a local that copies a heap
// dictionary stays by value, and a heap one never turns by value.
TEST(DictionaryCopy, KeepsItsOwnByValueFlag)
{
    auto* heap = new Dictionary(false);
    heap->SetInt("n", 1);
    Dictionary local;
    local.Copy(*heap);
    EXPECT_TRUE(local.IsByVal());
    local.AddRef();
    EXPECT_EQ(local.Release(), 1u);
    // RemoveRef takes the count from 1 to 0, as the AddRef after it returns 1. The Release that
    // follows brings it back to 0, where only the by-value flag keeps the object alive.
    local.RemoveRef();
    EXPECT_EQ(local.AddRef(), 1u);
    EXPECT_EQ(local.Release(), 0u); // would delete a stack object with the source's flag
    EXPECT_EQ(local.GetInt("n"), 1);

    Dictionary byVal(true);
    // Here the source is by value. Had the heap dictionary taken that flag, its last Release would
    // no longer destroy it and it would leak.
    heap->Copy(byVal);
    EXPECT_FALSE(heap->IsByVal());
    EXPECT_EQ(heap->Release(), 0u); // destroyed, as a heap object should be
}

TEST(DictionaryCopy, OntoItselfChangesNothing)
{
    Dictionary d;
    d.SetInt("n", 3);
    // A Copy that empties the target before reading the source would lose n here, because both are
    // the same object.
    d.Copy(d);
    EXPECT_EQ(d.GetInt("n"), 3);
    // Assignment through a second name for d reaches the same self-copy case.
    const Dictionary& same = d;
    d = same;
    EXPECT_EQ(d.GetParamCount(), 1);
}

// ---- Interface methods -----------------------------------------------------------

TEST_F(DictionaryFaces, EveryTypeRoundTripThroughBothInterfaces)
{
    // The writes alternate between the two interfaces and the loop below reads everything through
    // both, so a value set on one side must be visible on the other.
    Probe probe;
    ASSERT_EQ(qn->SetInt("i", 12), S_OK);
    ASSERT_EQ(ym->SetDouble("d", -1.5), S_OK);
    ASSERT_EQ(qn->SetBool("b", VARIANT_TRUE), S_OK);
    ASSERT_EQ(ym->Set3State("t", 1), S_OK);
    // The bytes C3 A9 are one character in UTF-8 and have to survive the conversion to a BSTR and
    // back.
    ASSERT_EQ(qn->SetString("s", "caf\xC3\xA9"), S_OK);
    COleVariant in(static_cast<int32_t>(77));
    ASSERT_EQ(ym->SetVariant("v", &in), S_OK);
    ASSERT_EQ(qn->SetInterface("u", &probe), S_OK);

    for (int face = 0; face < 2; ++face) {
        SCOPED_TRACE(face);
        // The auto parameter lets one body run on either interface type.
        auto check = [&](auto* f) {
            LONG l = 0;
            double x = 0;
            VARIANT_BOOL vb = 0;
            BSTR bs = nullptr;
            VARIANT var;
            IUnknown* u = nullptr;
            EXPECT_EQ(f->GetInt("i", &l), S_OK);
            EXPECT_EQ(l, 12);
            EXPECT_EQ(f->GetDouble("d", &x), S_OK);
            EXPECT_EQ(x, -1.5);
            EXPECT_EQ(f->GetBool("b", &vb), S_OK);
            EXPECT_EQ(vb, VARIANT_TRUE);
            EXPECT_EQ(f->Get3State("t", &l), S_OK);
            EXPECT_EQ(l, 1);
            EXPECT_EQ(f->GetString("s", &bs), S_OK);
            EXPECT_EQ(take(bs), "caf\xC3\xA9");
            // var is passed in uninitialized, which works because GetVariant overwrites the target
            // without reading or clearing it. The result belongs to the caller, hence the
            // VariantClear.
            EXPECT_EQ(f->GetVariant("v", &var), S_OK);
            EXPECT_EQ(var.vt, VT_I4);
            EXPECT_EQ(var.lVal, 77);
            VariantClear(&var);
            // The pointer comes back without an added reference, unlike the usual COM rule, so it
            // must not be released here. The count of 1 checked after the loop depends on that.
            EXPECT_EQ(f->GetInterface("u", &u), S_OK);
            EXPECT_EQ(u, static_cast<IUnknown*>(&probe));
            EXPECT_EQ(f->GetParamType("s", &l), S_OK);
            EXPECT_EQ(l, eDictTypeString);
            // The items were set in the order i, d, b, t, s, v, u, so position 6 is u.
            EXPECT_EQ(f->GetParamName(6, &bs), S_OK);
            EXPECT_EQ(take(bs), "u");
        };
        if (face == 0)
            check(qn);
        else
            check(ym);
    }
    EXPECT_EQ(probe.GetRef(), 1u);
    EXPECT_EQ(d.GetInt("i"), 12);
    EXPECT_EQ(d.GetString("s"), "caf\xC3\xA9");
}

TEST_F(DictionaryFaces, NullNamesAndNullOuts)
{
    // The fives are markers: a method that wrote to its out value despite the null name would
    // change them.
    LONG l = 5;
    double x = 5;
    VARIANT_BOOL vb = 5;
    BSTR bs = nullptr;
    IUnknown* u = nullptr;
    VARIANT var;
    var.vt = VT_EMPTY;
    const HRESULT F = YM_E_PARAMNOTOPTIONAL;
    // GetParamCount refuses a null out pointer, whereas the getters further down accept one and
    // return S_OK.
    EXPECT_EQ(ym->GetParamCount(0, nullptr), F);
    EXPECT_EQ(ym->GetInt(nullptr, &l), F);
    EXPECT_EQ(ym->SetInt(nullptr, 1), F);
    EXPECT_EQ(ym->GetDouble(nullptr, &x), F);
    EXPECT_EQ(ym->SetDouble(nullptr, 1), F);
    EXPECT_EQ(ym->GetBool(nullptr, &vb), F);
    EXPECT_EQ(ym->SetBool(nullptr, 1), F);
    EXPECT_EQ(ym->Set3State(nullptr, 1), F);
    EXPECT_EQ(ym->GetString(nullptr, &bs), F);
    EXPECT_EQ(ym->SetString(nullptr, "x"), F);
    EXPECT_EQ(ym->GetVariant(nullptr, &var), F);
    EXPECT_EQ(ym->SetVariant(nullptr, &var), F);
    EXPECT_EQ(ym->GetInterface(nullptr, &u), F);
    EXPECT_EQ(ym->SetInterface(nullptr, u), F);
    EXPECT_EQ(ym->IsIn(nullptr, &vb), F);
    EXPECT_EQ(ym->Remove(nullptr), F);
    EXPECT_EQ(ym->GetParamType(nullptr, &l), F);
    EXPECT_EQ(ym->GetParamDescription(nullptr, &bs), F);
    // Nothing was written on any of these.
    EXPECT_EQ(l, 5);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(vb, 5);
    EXPECT_EQ(bs, nullptr);

    // Null out pointers: S_OK and nothing done.
    EXPECT_EQ(ym->GetParamName(0, nullptr), S_OK);
    EXPECT_EQ(ym->GetParamDescription("x", nullptr), S_OK);
    EXPECT_EQ(ym->GetParamType("x", nullptr), S_OK);
    // x does not exist, and with a real out pointer GetInt would fail for that reason. The null
    // pointer is therefore tested before the lookup, which also keeps GetString from creating x.
    EXPECT_EQ(ym->GetInt("x", nullptr), S_OK);
    EXPECT_EQ(ym->GetBool("x", nullptr), S_OK);
    EXPECT_EQ(ym->Get3State("x", nullptr), S_OK);
    EXPECT_EQ(ym->GetString("x", nullptr), S_OK);
    EXPECT_EQ(ym->GetVariant("x", nullptr), S_OK);
    EXPECT_EQ(ym->GetInterface("x", nullptr), S_OK);
    EXPECT_EQ(ym->IsIn("x", nullptr), S_OK);
    EXPECT_EQ(ym->SetString("x", nullptr), S_OK);
    EXPECT_EQ(ym->SetVariant("x", nullptr), S_OK);
    EXPECT_EQ(ym->SetInterface("x", nullptr), S_OK);
    EXPECT_EQ(d.GetParamCount(), 0); // none of them created an item
    // Get3State with a null name is -1, not an error.
    EXPECT_EQ(ym->Get3State(nullptr, &l), S_OK);
    EXPECT_EQ(l, -1);
}

TEST_F(DictionaryFaces, MissingAndWrongType)
{
    const HRESULT F = YM_E_PARAMNOTOPTIONAL;
    d.SetDouble("d", 1.0);
    LONG l = 3;
    VARIANT_BOOL vb = 3;
    BSTR bs = nullptr;
    VARIANT var;
    var.vt = VT_EMPTY;
    // A missing name and a wrong type give the same code, so a caller who needs the difference has
    // to ask IsIn or GetParamType.
    EXPECT_EQ(qn->GetInt("none", &l), F);
    EXPECT_EQ(qn->GetInt("d", &l), F);
    EXPECT_EQ(qn->GetBool("d", &vb), F);
    EXPECT_EQ(qn->SetBool("d", VARIANT_TRUE), F);
    EXPECT_EQ(qn->GetString("d", &bs), F);
    EXPECT_EQ(qn->GetVariant("d", &var), F);
    EXPECT_EQ(qn->GetVariant("none", &var), F);
    EXPECT_EQ(qn->SetVariant("d", &var), F);
    EXPECT_EQ(qn->GetParamDescription("none", &bs), F);
    EXPECT_EQ(l, 3);
    EXPECT_EQ(vb, 3);
    EXPECT_EQ(bs, nullptr);
    // Wrong type on a setter with its own no-error rule: S_OK, no change.
    EXPECT_EQ(qn->SetInt("d", 4), S_OK);
    EXPECT_EQ(d.GetDouble("d"), 1.0);
    EXPECT_EQ(qn->GetParamType("none", &l), S_OK);
    EXPECT_EQ(l, 0);
    // This address is no real interface and is only compared, never called through. GetInterface
    // returns S_OK without writing when the item is missing or of another type, so a caller should
    // set the pointer to null first to notice it.
    IUnknown* u = reinterpret_cast<IUnknown*>(&l);
    EXPECT_EQ(qn->GetInterface("d", &u), S_OK);
    EXPECT_EQ(u, reinterpret_cast<IUnknown*>(&l));
    EXPECT_EQ(qn->GetInterface("none", &u), S_OK);
    EXPECT_EQ(u, reinterpret_cast<IUnknown*>(&l));
    EXPECT_EQ(qn->Get3State("d", &l), S_OK);
    EXPECT_EQ(l, -1);
}

TEST_F(DictionaryFaces, ReadingAMissingStringCreatesIt)
{
    BSTR bs = nullptr;
    // This read changes the dictionary: the count goes from 0 to 1. GetInt on a missing name fails
    // instead, so call IsIn first when presence matters.
    ASSERT_EQ(ym->GetString("s", &bs), S_OK);
    EXPECT_EQ(take(bs), "");
    VARIANT_BOOL present = 0;
    ASSERT_EQ(ym->IsIn("s", &present), S_OK);
    EXPECT_EQ(present, VARIANT_TRUE);
    EXPECT_EQ(d.GetParamCount(), 1);
    EXPECT_EQ(d.GetParamType("s"), eDictTypeString);
}

TEST_F(DictionaryFaces, SetBoolAndSetVariantCreateWhenMissing)
{
    // 5 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0); a nonzero value is stored as true. The
    // interface method creates the item, unlike SetBool_ on the class.
    ASSERT_EQ(qn->SetBool("b", 5), S_OK);
    EXPECT_TRUE(d.GetBool("b"));
    EXPECT_EQ(d.FindItem("b")->m_nIndex, 0);
    VARIANT v;
    v.vt = VT_R8;
    v.dblVal = 0.5;
    ASSERT_EQ(qn->SetVariant("v", &v), S_OK);
    COleVariant out;
    EXPECT_TRUE(d.Get("v", out));
    EXPECT_EQ(out.dblVal, 0.5);
    EXPECT_EQ(d.FindItem("v")->m_nIndex, 1);
}

TEST_F(DictionaryFaces, CountsParamNamesAndRemove)
{
    d.Set3State("t", eQN3True);
    d.SetInt("i", 1);
    d.SetInt("j", 2);
    LONG n = 0;
    ASSERT_EQ(ym->GetParamCount(4, &n), S_OK); // 4 maps to "all types"
    EXPECT_EQ(n, 3);
    // Type 1 is int, so i and j are counted and the three-state t is not.
    ASSERT_EQ(ym->GetParamCount(1, &n), S_OK);
    EXPECT_EQ(n, 2);
    BSTR bs = nullptr;
    // With three items the valid positions are 0 to 2. Both 3 and -1 are refused and leave bs
    // unwritten.
    EXPECT_EQ(ym->GetParamName(3, &bs), YM_E_BADINDEX);
    EXPECT_EQ(ym->GetParamName(-1, &bs), YM_E_BADINDEX);
    EXPECT_EQ(bs, nullptr);
    ASSERT_EQ(ym->Remove("t"), S_OK);
    ASSERT_EQ(ym->GetParamName(0, &bs), S_OK);
    EXPECT_EQ(take(bs), "i");
    // Removing a name that is not there is no error.
    ASSERT_EQ(ym->Remove("absent"), S_OK);
    VARIANT_BOOL present = -1;
    ASSERT_EQ(ym->IsIn("t", &present), S_OK);
    EXPECT_EQ(present, VARIANT_FALSE);
}

// A BSTR out parameter is never read or freed: the caller's string survives.
TEST_F(DictionaryFaces, BstrOutParametersLeaveTheIncomingValue)
{
    d.AddItem("s", eDictTypeString, "about s");
    d.SetString("s", std::string("value"));
    BSTR mine = HVString::StdStringToBSTR("mine");
    // out starts as a copy of the caller's pointer, so a method that freed the incoming value
    // would destroy mine. It is reset before each later call because take has freed the previous
    // result.
    BSTR out = mine;
    ASSERT_EQ(qn->GetString("s", &out), S_OK);
    EXPECT_NE(out, mine);
    EXPECT_EQ(take(out), "value");
    out = mine;
    ASSERT_EQ(qn->GetParamDescription("s", &out), S_OK);
    EXPECT_EQ(take(out), "about s");
    out = mine;
    ASSERT_EQ(qn->GetParamName(0, &out), S_OK);
    EXPECT_EQ(take(out), "s");
    EXPECT_EQ(take(mine), "mine");
}

// A VARIANT that cannot be copied (an array this library did not make) is
// refused with the copy's failure code: an interface method never throws,
// and the item keeps its value.
TEST_F(DictionaryFaces, UncopyableVariantIsRefusedWithoutThrowing)
{
    COleVariant stored(static_cast<int32_t>(5));
    ASSERT_EQ(ym->SetVariant("v", &stored), S_OK);
    unsigned char bytes[4] = {1, 2, 3, 4};
    // The array descriptor is filled in by hand on the stack and points at a local buffer, so it
    // must not be freed by a variant that holds it.
    SAFEARRAY foreign{};
    foreign.cDims = 1;
    foreign.cbElements = 1;
    foreign.pvData = bytes;
    foreign.rgsabound[0].cElements = 4;
    VARIANT bad;
    bad.vt = VT_ARRAY | VT_UI1;
    bad.parray = &foreign;

    HRESULT hr = S_OK;
    // Two cases are tried: an item that exists and has to keep its 5, and a name that is not there
    // yet.
    EXPECT_NO_THROW(hr = ym->SetVariant("v", &bad));
    EXPECT_TRUE(FAILED(hr));
    EXPECT_NO_THROW(hr = qn->SetVariant("new", &bad));
    EXPECT_TRUE(FAILED(hr));
    COleVariant out;
    EXPECT_TRUE(d.Get("v", out));
    EXPECT_EQ(out.vt, VT_I4);
    EXPECT_EQ(out.lVal, 5);

    // The class operation answers false in the same case.
    COleVariant holder;
    // Assigning through the VARIANT base copies the raw fields and bypasses COleVariant's own
    // copying, which this array would not survive.
    static_cast<VARIANT&>(holder) = bad;
    bool stored2 = true;
    EXPECT_NO_THROW(stored2 = d.Set("v", holder));
    EXPECT_FALSE(stored2);
    VariantInit(&holder); // the foreign array is not the holder's to free
    EXPECT_TRUE(d.Get("v", out));
    EXPECT_EQ(out.lVal, 5);
}

TEST_F(DictionaryFaces, GetVariantDoesNotClearTheTarget)
{
    COleVariant stored(static_cast<int32_t>(5));
    ASSERT_EQ(ym->SetVariant("v", &stored), S_OK);
    BSTR held = HVString::StdStringToBSTR("held by the caller");
    VARIANT target;
    target.vt = VT_BSTR;
    target.bstrVal = held;
    // GetVariant overwrites the target and drops its old BSTR without freeing it. The test can
    // still free the string through held; a caller with no second pointer has to clear the target
    // first or the string leaks.
    ASSERT_EQ(ym->GetVariant("v", &target), S_OK);
    EXPECT_EQ(target.vt, VT_I4);
    EXPECT_EQ(take(held), "held by the caller"); // not freed by GetVariant
}

} // namespace
