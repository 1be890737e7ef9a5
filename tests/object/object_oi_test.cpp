/*
 * Exercises the two wrappers that give a library object a COM-style interface: ObjectYmOI, which
 * an ObjectYM hands out when queried, and Object_QnOI, which is built directly around an object.
 * Thing stands for the wrapped object and records what reaches it, while FaceOf fetches an
 * interface whose reference the test must release. An ObjectYmOI passes its references on to the
 * wrapped object, whereas an Object_QnOI holds a single reference for its whole life, so many
 * checks compare counts on both sides of a call. Objects here begin with a count of 1, and the
 * expected numbers build on that.
 */
#include <ymbase/object/dictionary.h>
#include <ymbase/object/object_oi.h>
#include <ymbase/object/objects.h>
#include <ymbase/text/string_utils.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace YM;

namespace {

// An ObjectYM of another module: compares by value, copies, clones, answers
// "GetOiType" with "Thing" and "Bump" by counting; counts its destruction.
struct Thing : ObjectYM {
    // The counter behind destroyed must outlive the object and its clones, because Clone passes
    // the same pointer on.
    explicit Thing(int v, int* destroyed = nullptr) : m_value(v), m_pDestroyed(destroyed) {}
    ~Thing() override
    {
        if (m_pDestroyed)
            ++*m_pDestroyed;
    }
    ThreeState_YM IsSame(ObjectYM* other, Dictionary* params) override
    {
        // Recorded before the type check, so a test can see the params even when the other object
        // is no Thing.
        m_pLastParams = params;
        auto* t = dynamic_cast<Thing*>(other);
        // A null other also lands here, since dynamic_cast of null gives null; the answer is then
        // unknown, not false.
        if (t == nullptr)
            return eYMUnknown;
        return t->m_value == m_value ? eYMTrue : eYMFalse;
    }
    using ObjectYM::Execute;
    // "GetOiType" needs a dictionary to carry its answer. Without one it falls through to the
    // final return and is reported as not handled, just like an unknown command.
    bool Execute(const char* command, Dictionary* params) override
    {
        if (std::string(command) == "GetOiType" && params != nullptr) {
            params->SetString("OiType", "Thing");
            return true;
        }
        if (std::string(command) == "Bump") {
            ++m_value;
            return true;
        }
        return false;
    }
    // A source of another type leaves m_value alone, but the params are still recorded.
    void Copy(ObjectYM* source, Dictionary* params) override
    {
        m_pLastParams = params;
        if (auto* t = dynamic_cast<Thing*>(source))
            m_value = t->m_value;
    }
    // The new object carries the one reference it was created with, and whoever calls Clone has to
    // dispose of it.
    ObjectYM* Clone() override { return new Thing(m_value, m_pDestroyed); }

    int m_value;
    int* m_pDestroyed;
    // Borrowed and kept only for comparing addresses; the dictionary may be gone by the time it is
    // read.
    Dictionary* m_pLastParams = nullptr;
};

// Gives back an interface holding one reference, which the caller must release. Two calls on one
// object give two different wrappers.
IObject_YM* FaceOf(ObjectYM& o)
{
    void* p = nullptr;
    EXPECT_EQ(o.QueryInterface(IID_IObject_YM, &p), S_OK);
    return static_cast<IObject_YM*>(p);
}

// ---- ObjectYM's face -------------------------------------------------------------

TEST(ObjectYmFace, EachQueryMakesANewWrapperAndCountsComeBack)
{
    int destroyed = 0;
    auto* t = new Thing(1, &destroyed);
    IObject_YM* f1 = FaceOf(*t);
    IObject_YM* f2 = FaceOf(*t);
    EXPECT_NE(f1, f2);
    // One reference from new and one for each of the two faces: 1 + 1 + 1 = 3.
    EXPECT_EQ(t->GetRef(), 3u);
    EXPECT_EQ(f1->AddRef(), 2u); // the wrapper's own count
    // The AddRef on the wrapper was passed on to the object, taking it from 3 to 4; the matching
    // Release takes it back to 3.
    EXPECT_EQ(t->GetRef(), 4u);
    EXPECT_EQ(f1->Release(), 1u);
    f1->Release();
    f2->Release();
    // Each face took its own reference with it, so only the creator's is left and the object is
    // still alive.
    EXPECT_EQ(t->GetRef(), 1u);
    EXPECT_EQ(destroyed, 0);
    t->Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(ObjectYmFace, NullOutAndOtherIdentifiers)
{
    Thing t(1);
    EXPECT_EQ(t.QueryInterface(IID_IObject_YM, nullptr), YM_E_PARAMNOTOPTIONAL);
    // Starts as a non-null value so that the null check below proves the failed query cleared it.
    void* p = &t;
    EXPECT_EQ(t.QueryInterface(IID_IObject_QN, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(t.QueryInterface(IID_RefObj, &p), S_OK);
    EXPECT_EQ(p, static_cast<RefObj*>(&t));
    // The RefObj answer above adds no reference, so that pointer must not be released.
    EXPECT_EQ(t.GetRef(), 1u);
    EXPECT_EQ(ObjectYmOI::Create(nullptr, &p), YM_E_PARAMNOTOPTIONAL);
    EXPECT_EQ(ObjectYmOI::Create(&t, nullptr), YM_E_PARAMNOTOPTIONAL);
    // The refused Create calls took no reference on the object.
    EXPECT_EQ(t.GetRef(), 1u);
}

TEST(ObjectYmFace, WrapperQueryInterface)
{
    Thing t(1);
    IObject_YM* f = FaceOf(t);
    void* p = nullptr;
    EXPECT_EQ(f->QueryInterface(IID_IUnknown, &p), S_OK);
    EXPECT_EQ(p, static_cast<void*>(f)); // IUnknown is the IObject_YM member
    // The IUnknown answer did count on the wrapper, so it is given back through the same pointer.
    static_cast<IUnknown*>(p)->Release();
    EXPECT_EQ(f->QueryInterface(IID_RefObj, &p), S_OK); // the wrapped object answers
    EXPECT_EQ(p, static_cast<RefObj*>(&t));
    EXPECT_EQ(f->QueryInterface(IID_IDictionary_YM, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(f->QueryInterface(IID_IObject_YM, nullptr), YM_E_PARAMNOTOPTIONAL);
    // One for t itself and one for the face; neither the RefObj answer nor the two failed queries
    // added any.
    EXPECT_EQ(t.GetRef(), 2u);
    f->Release();
    EXPECT_EQ(t.GetRef(), 1u);

    ObjectYmOI empty; // nothing wrapped: only its own interface
    EXPECT_EQ(empty.QueryInterface(IID_RefObj, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(empty.GetRef(), 0u);
}

TEST(ObjectYmOI, Constructors)
{
    Thing t(1);
    ObjectYmOI plain(&t);
    // The one-argument constructor counts on neither side: the wrapper stays at 0 and the object
    // at 1.
    EXPECT_EQ(plain.GetRef(), 0u);
    EXPECT_EQ(t.GetRef(), 1u);
    {
        ObjectYmOI held(&t, true);
        // Passing true takes one reference on the wrapper, and the object is counted up with it,
        // from 1 to 2.
        EXPECT_EQ(held.GetRef(), 1u);
        EXPECT_EQ(t.GetRef(), 2u);
        held.SetByVal(true, false); // a local: its count must not delete it
    }
    t.Release(); // the (obj, true) reference is not given back by the wrapper
    ObjectYmOI notHeld(&t, false);
    // Passing false behaves like the one-argument constructor.
    EXPECT_EQ(notHeld.GetRef(), 0u);
    EXPECT_EQ(t.GetRef(), 1u);
}

TEST(ObjectYmOI, AdaptorConstructorHoldsTheAdaptedInterface)
{
    Dictionary adapted; // any IUnknown
    IUnknown* unk = &adapted.m_xDictionary_QN;
    // Taken before wrapping, so the later checks do not depend on the count a new Dictionary
    // starts with.
    const ULONG before = adapted.GetRef();
    auto* w = new ObjectYmOI(unk, "Foreign");
    EXPECT_EQ(w->GetRef(), 1u);
    EXPECT_EQ(adapted.GetRef(), before + 1);
    // The constructor put an ObjectYMAdaptor between the wrapper and the foreign interface, so the
    // wrapped object is the adaptor and not the Dictionary.
    auto* adaptor = dynamic_cast<ObjectYMAdaptor*>(w->m_pObject);
    ASSERT_NE(adaptor, nullptr);
    EXPECT_EQ(adaptor->m_pAdapted, static_cast<void*>(unk));
    EXPECT_EQ(adaptor->m_strTypeName, "Foreign");
    EXPECT_EQ(adaptor->GetRef(), 1u);
    VARIANT_BOOL r = 0;
    EXPECT_EQ(w->m_xObject_YM.Execute("Is_ObjectYMAdaptor", nullptr, &r), S_OK);
    EXPECT_EQ(r, VARIANT_TRUE);
    // Command names are case sensitive: the lower-case spelling still returns S_OK, but the result
    // says it was not handled.
    EXPECT_EQ(w->m_xObject_YM.Execute("is_ObjectYMAdaptor", nullptr, &r), S_OK);
    EXPECT_EQ(r, VARIANT_FALSE);
    // Neither w nor adaptor may be used after this call.
    w->Release(); // the adaptor and the wrapper go together
    adapted.Release(); // the reference the library never gives back
    EXPECT_EQ(adapted.GetRef(), before);
}

// ---- IObject_YM methods ---------------------------------------------------------------

TEST(XObjectYM, IsSameObjectComparesIdentities)
{
    // Both hold the value 1, so a comparison by value would call them the same; the false answer
    // below shows that identity decides.
    Thing t(1), u(1);
    IObject_YM* ft = FaceOf(t);
    IObject_YM* ft2 = FaceOf(t);
    IObject_YM* fu = FaceOf(u);
    // 5 is neither VARIANT_TRUE nor VARIANT_FALSE, so the checks can tell a written result from an
    // untouched one.
    VARIANT_BOOL r = 5;
    EXPECT_EQ(ft->IsSameObject(ft2, &r), S_OK); // another wrapper of the same object
    EXPECT_EQ(r, VARIANT_TRUE);
    EXPECT_EQ(ft->IsSameObject(fu, &r), S_OK);
    EXPECT_EQ(r, VARIANT_FALSE);
    EXPECT_EQ(ft->IsSameObject(nullptr, &r), YM_E_PARAMNOTOPTIONAL);
    EXPECT_EQ(ft->IsSameObject(fu, nullptr), YM_E_PARAMNOTOPTIONAL);
    ObjectYmOI empty;
    r = 5;
    EXPECT_EQ(ft->IsSameObject(&empty.m_xObject_YM, &r), YM_E_PARAMNOTOPTIONAL); // no identity
    // A refused call leaves the result as it was.
    EXPECT_EQ(r, 5);
    ft->Release();
    ft2->Release();
    fu->Release();
}

TEST(XObjectYM, IsSameAsksTheWrappedObjects)
{
    Thing t(1), same(1), other(2);
    IObject_YM* ft = FaceOf(t);
    IObject_YM* fs = FaceOf(same);
    IObject_YM* fo = FaceOf(other);
    ThreeState_YM r = eYMUnknown;
    EXPECT_EQ(ft->IsSame(fs, nullptr, &r), S_OK);
    EXPECT_EQ(r, eYMTrue);
    EXPECT_EQ(ft->IsSame(fo, nullptr, &r), S_OK);
    EXPECT_EQ(r, eYMFalse);
    // Unlike IsSameObject, IsSame accepts a null result pointer.
    EXPECT_EQ(ft->IsSame(fo, nullptr, nullptr), S_OK);
    EXPECT_EQ(ft->IsSame(nullptr, nullptr, &r), YM_E_PARAMNOTOPTIONAL);

    Dictionary params;
    EXPECT_EQ(ft->IsSame(fs, &params.m_xDictionary_YM, &r), S_OK);
    // The interface passed in was traced back to its own Dictionary, so the object receives that
    // same dictionary and not a copy.
    EXPECT_EQ(t.m_pLastParams, &params);

    ObjectYmOI empty;
    // Starts as true so that the unknown answer must have been written by the call.
    r = eYMTrue;
    EXPECT_EQ(empty.m_xObject_YM.IsSame(fs, nullptr, &r), S_OK);
    EXPECT_EQ(r, eYMUnknown); // no wrapped object
    // One for t and one for ft: the comparisons kept no reference.
    EXPECT_EQ(t.GetRef(), 2u);
    ft->Release();
    fs->Release();
    fo->Release();
}

// An IObject_YM of another module that does not answer "GetObjectYmOI".
struct ForeignFace : IObject_YM {
    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are fixed numbers because the object lives on the stack and its lifetime does not
    // depend on them.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT IsSameObject(IUnknown*, VARIANT_BOOL*) override { return YM_E_NOTIMPL; }
    HRESULT IsSame(IObject_YM*, IUnknown*, ThreeState_YM*) override { return YM_E_NOTIMPL; }
    HRESULT GetHash(ULONG*) override { return YM_E_NOTIMPL; }
    HRESULT Copy(IUnknown*, IUnknown*) override { return YM_E_NOTIMPL; }
    HRESULT Clone(IObject_YM**) override { return YM_E_NOTIMPL; }
    // Succeeds with a false result, so a caller learns that the command was not handled rather
    // than that the call failed.
    HRESULT Execute(const char*, IUnknown*, VARIANT_BOOL* result) override
    {
        if (result)
            *result = VARIANT_FALSE;
        return S_OK;
    }
};

TEST(XObjectYM, IsSameWithAForeignObjectIsFalse)
{
    Thing t(1);
    IObject_YM* ft = FaceOf(t);
    ForeignFace foreign;
    ThreeState_YM r = eYMUnknown;
    EXPECT_EQ(ft->IsSame(&foreign, nullptr, &r), S_OK);
    // A foreign object gives a definite false, while a wrapper with nothing inside gives unknown.
    EXPECT_EQ(r, eYMFalse);
    ft->Release();
}

TEST(XObjectYM, GetHashIsThePointerHashOfTheObject)
{
    Thing t(1);
    IObject_YM* f = FaceOf(t);
    ULONG h = 0;
    EXPECT_EQ(f->GetHash(&h), S_OK);
    // The cast fixes which address is hashed: that of the ObjectYM part, whatever the type of the
    // whole object.
    EXPECT_EQ(h, HVHash::Hash(static_cast<ObjectYM*>(&t)));
    EXPECT_EQ(f->GetHash(nullptr), YM_E_PARAMNOTOPTIONAL);
    f->Release();
}

TEST(XObjectYM, CopyFromAnotherWrappedObject)
{
    Thing t(1), source(9);
    IObject_YM* ft = FaceOf(t);
    IObject_YM* fs = FaceOf(source);
    Dictionary params;
    // Here the params travel as IDictionary_QN, in the IsSame test as IDictionary_YM; both lead
    // back to the same Dictionary.
    EXPECT_EQ(ft->Copy(fs, &params.m_xDictionary_QN), S_OK);
    EXPECT_EQ(t.m_value, 9);
    EXPECT_EQ(t.m_pLastParams, &params);
    EXPECT_EQ(ft->Copy(fs, nullptr), S_OK);
    // A null params reaches the object as null and replaces the pointer recorded by the previous
    // copy.
    EXPECT_EQ(t.m_pLastParams, nullptr);
    EXPECT_EQ(ft->Copy(nullptr, nullptr), YM_E_PARAMNOTOPTIONAL);
    ForeignFace foreign;
    EXPECT_EQ(ft->Copy(&foreign, nullptr), E_UNEXPECTED); // no identity
    // A dictionary answers the identity query but is no ObjectYM.
    EXPECT_EQ(ft->Copy(&params.m_xDictionary_QN, nullptr), E_UNEXPECTED);
    ObjectYmOI empty;
    // The source is valid here; the call fails because the empty wrapper has no object to copy
    // into.
    EXPECT_EQ(empty.m_xObject_YM.Copy(fs, nullptr), E_UNEXPECTED);
    ft->Release();
    fs->Release();
}

TEST(XObjectYM, CloneWrapsTheCloneWhichEndsWithItsFace)
{
    // Shared by t and its clone. It must read 1 once the clone is gone, as t is still alive at
    // that point.
    int destroyed = 0;
    Thing t(4, &destroyed);
    IObject_YM* f = FaceOf(t);
    IObject_YM* c = nullptr;
    ASSERT_EQ(f->Clone(&c), S_OK);
    ASSERT_NE(c, nullptr);
    void* id = nullptr;
    // Reaches the object behind the new face. This answer adds no reference, so id is not
    // released.
    ASSERT_EQ(c->QueryInterface(IID_RefObj, &id), S_OK);
    auto* clone = dynamic_cast<Thing*>(static_cast<RefObj*>(id));
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, &t);
    EXPECT_EQ(clone->m_value, 4);
    // The wrapper gave up the reference the clone was created with, so releasing the face below
    // also destroys the clone.
    EXPECT_EQ(clone->GetRef(), 1u); // the face's reference only
    c->Release();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(f->Clone(nullptr), YM_E_PARAMNOTOPTIONAL);
    f->Release();

    ObjectYM plain; // Clone gives null
    IObject_YM* fp = FaceOf(plain);
    // Any non-null value will do; it is never used as an interface and only shows that a failed
    // Clone writes null.
    c = reinterpret_cast<IObject_YM*>(&plain);
    EXPECT_EQ(fp->Clone(&c), E_UNEXPECTED);
    EXPECT_EQ(c, nullptr);
    fp->Release();
}

TEST(XObjectYM, ExecuteCommands)
{
    Thing t(1);
    IObject_YM* f = FaceOf(t);
    VARIANT_BOOL r = 7;
    // Without a dictionary there is nowhere to put the wrapper's address, so the command succeeds
    // but reports false.
    EXPECT_EQ(f->Execute("GetObjectYmOI", nullptr, &r), S_OK);
    EXPECT_EQ(r, VARIANT_FALSE);
    Dictionary params;
    EXPECT_EQ(f->Execute("GetObjectYmOI", &params.m_xDictionary_YM, &r), S_OK);
    EXPECT_EQ(r, VARIANT_TRUE);
    auto* wrapper = static_cast<ObjectYmOI*>(params.GetPointer("ObjectYmOI"));
    ASSERT_NE(wrapper, nullptr);
    // The dictionary holds the address of the whole wrapper, while f points to its m_xObject_YM
    // member, so the comparison goes through that member.
    EXPECT_EQ(static_cast<IObject_YM*>(&wrapper->m_xObject_YM), f);

    EXPECT_EQ(f->Execute("Bump", nullptr, &r), S_OK);
    EXPECT_EQ(r, VARIANT_TRUE);
    EXPECT_EQ(t.m_value, 2);
    EXPECT_EQ(f->Execute("Unknown", nullptr, &r), S_OK);
    EXPECT_EQ(r, VARIANT_FALSE);
    // A null result only drops the answer; the command still runs and m_value goes from 2 to 3.
    EXPECT_EQ(f->Execute("Bump", nullptr, nullptr), S_OK);
    EXPECT_EQ(t.m_value, 3);
    r = 7;
    EXPECT_EQ(f->Execute(nullptr, nullptr, &r), YM_E_PARAMNOTOPTIONAL);
    // The result is reset to false even though the call itself is refused.
    EXPECT_EQ(r, VARIANT_FALSE);
    ObjectYmOI empty;
    EXPECT_EQ(empty.m_xObject_YM.Execute("Bump", nullptr, &r), E_UNEXPECTED);
    f->Release();
}

TEST(ObjectYM, GetOiType)
{
    Thing t(1);
    // The casts choose between the two overloads, since a bare nullptr would fit both.
    EXPECT_EQ(ObjectYM::GetOiType(static_cast<IUnknown*>(nullptr)), "");
    EXPECT_EQ(ObjectYM::GetOiType(static_cast<IObject_YM*>(nullptr)), "");
    IObject_YM* f = FaceOf(t);
    EXPECT_EQ(ObjectYM::GetOiType(f), "Thing");
    EXPECT_EQ(ObjectYM::GetOiType(static_cast<IUnknown*>(f)), "Thing");
    EXPECT_EQ(t.GetRef(), 2u); // the IUnknown form released what it asked for
    f->Release();

    ObjectYM plain; // does not answer the command
    IObject_YM* fp = FaceOf(plain);
    // An object that does not handle the command gives an empty name, the same as a null pointer.
    EXPECT_EQ(ObjectYM::GetOiType(fp), "");
    fp->Release();
    Dictionary d; // offers no IObject_YM
    EXPECT_EQ(ObjectYM::GetOiType(static_cast<IUnknown*>(&d.m_xDictionary_QN)), "");
}

// ---- Object_QnOI ------------------------------------------------------------------

TEST(Object_QnOI, HoldsOneReferenceForItsLife)
{
    int destroyed = 0;
    auto* t = new Thing(1, &destroyed);
    auto* w = new Object_QnOI(t);
    EXPECT_EQ(w->GetRef(), 1u);
    EXPECT_EQ(t->GetRef(), 2u);
    void* p = nullptr;
    // The query counts on the wrapper, from 1 to 2.
    ASSERT_EQ(w->QueryInterface(IID_IObject_QN, &p), S_OK);
    auto* qn = static_cast<IObject_QN*>(p);
    EXPECT_EQ(w->GetRef(), 2u);
    EXPECT_EQ(t->GetRef(), 2u); // not mirrored onto the wrapped object
    EXPECT_EQ(qn->AddRef(), 3u);
    // These two releases pair with the AddRef and the query, taking the wrapper from 3 back to 1.
    qn->Release();
    qn->Release();
    t->Release();
    // The creator's reference is gone, so the one held by the wrapper alone keeps the object
    // alive.
    EXPECT_EQ(destroyed, 0);
    w->Release(); // the wrapper goes and gives its reference back
    EXPECT_EQ(destroyed, 1);

    Object_QnOI empty;
    EXPECT_EQ(empty.GetRef(), 1u);
    EXPECT_EQ(empty.QueryInterface(IID_RefObj, &p), E_NOINTERFACE);
    EXPECT_EQ(empty.QueryInterface(IID_IObject_QN, nullptr), YM_E_PARAMNOTOPTIONAL);
}

TEST(Object_QnOI, OtherIdentifiersGoToTheWrappedObject)
{
    Thing t(1);
    Object_QnOI w(&t);
    w.SetByVal(true, false);
    void* p = nullptr;
    // The wrapper answers IUnknown itself and passes on only what it does not know, so identity
    // stays with the wrapper.
    EXPECT_EQ(w.QueryInterface(IID_IUnknown, &p), S_OK);
    EXPECT_EQ(p, static_cast<void*>(static_cast<IObject_QN*>(&w.m_xObject_QN)));
    static_cast<IUnknown*>(p)->Release();
    EXPECT_EQ(w.QueryInterface(IID_RefObj, &p), S_OK);
    EXPECT_EQ(p, static_cast<RefObj*>(&t));
    EXPECT_EQ(w.QueryInterface(IID_IObject_YM, &p), S_OK); // t's own face
    // One for t, one held by w and one that came with t's own face.
    EXPECT_EQ(t.GetRef(), 3u);
    static_cast<IObject_YM*>(p)->Release();
    EXPECT_EQ(t.GetRef(), 2u);
}

// An object whose IObject_QN is one fixed member (as the numeric array has).
struct WithQn : RefObj {
    struct XQn : InterfaceImpl<WithQn, IObject_QN> {
        using InterfaceImpl::InterfaceImpl;
        HRESULT IsSameObject(IUnknown*, VARIANT_BOOL*) override { return YM_E_NOTIMPL; }
        HRESULT GetId(ULONG*) override { return YM_E_NOTIMPL; }
        HRESULT CopyFrom(IUnknown*) override { return YM_E_NOTIMPL; }
        HRESULT Clone(IObject_QN**) override { return YM_E_NOTIMPL; }
        HRESULT Reserved1() override { return YM_E_NOTIMPL; }
        HRESULT Reserved2() override { return YM_E_NOTIMPL; }
    };
    // The face is the member m_xQn, so repeated queries give the same address, unlike Thing, which
    // does not answer IObject_QN.
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        return hvAnswerQuery(*this, hvIdentity(static_cast<RefObj*>(this)), riid, ppv, m_xQn);
    }
    XQn m_xQn{this};
};

TEST(Object_QnOI, IsSameObjectIgnoresTheIncomingValue)
{
    WithQn o;
    o.SetByVal();
    Object_QnOI w(&o);
    w.SetByVal(true, false);
    // After SetByVal the only reference on o is the one w holds.
    EXPECT_EQ(o.GetRef(), 1u);
    VARIANT_BOOL r = 0;
    EXPECT_EQ(w.m_xObject_QN.IsSameObject(&o.m_xQn, &r), S_OK);
    EXPECT_EQ(r, 1); // 1, not -1
    // Mend: a non-zero value on entry is not taken as the answer.
    r = -1;
    // The wrapper's own face is not the face of the wrapped object, so the answer is 0.
    EXPECT_EQ(w.m_xObject_QN.IsSameObject(&w.m_xObject_QN, &r), S_OK);
    EXPECT_EQ(r, 0);
    r = 1;
    // A null other is an ordinary "not the same" here, whereas the IObject_YM version refuses it.
    EXPECT_EQ(w.m_xObject_QN.IsSameObject(nullptr, &r), S_OK);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(o.GetRef(), 1u); // the query's reference was given back
    EXPECT_EQ(w.m_xObject_QN.IsSameObject(&o.m_xQn, nullptr), YM_E_PARAMNOTOPTIONAL);

    Thing t(1); // answers no IObject_QN
    Object_QnOI wt(&t);
    wt.SetByVal(true, false);
    r = 1;
    // The wrapped object has no IObject_QN and the other is null, yet two missing interfaces do
    // not count as the same.
    EXPECT_EQ(wt.m_xObject_QN.IsSameObject(nullptr, &r), S_OK);
    EXPECT_EQ(r, 0);

    Object_QnOI empty;
    empty.SetByVal(true, false);
    EXPECT_EQ(empty.m_xObject_QN.IsSameObject(&o.m_xQn, &r), E_UNEXPECTED);
}

TEST(Object_QnOI, GetIdAndUnimplementedSlots)
{
    Thing t(1);
    Object_QnOI w(&t);
    w.SetByVal(true, false);
    ULONG id = 0;
    EXPECT_EQ(w.m_xObject_QN.GetId(&id), S_OK);
    // The id comes from the address of the wrapper, not of the wrapped object, cut to the width of
    // ULONG.
    EXPECT_EQ(id, ULONG(reinterpret_cast<uintptr_t>(&w)));
    EXPECT_EQ(w.m_xObject_QN.GetId(nullptr), S_OK);
    IObject_QN* qn = &w.m_xObject_QN;
    EXPECT_EQ(qn->CopyFrom(nullptr), 120);
    EXPECT_EQ(qn->Clone(nullptr), 120);
    EXPECT_EQ(qn->Reserved1(), 120);
    EXPECT_EQ(qn->Reserved2(), 120);
    Object_QnOI empty;
    empty.SetByVal(true, false);
    // GetId needs a wrapped object even though the id does not come from it.
    EXPECT_EQ(empty.m_xObject_QN.GetId(&id), E_UNEXPECTED);
}

} // namespace
