/*
 * Exercises the reference-counted base class, the interface map that lets one object answer for
 * several interfaces, and the object kinds built on them. Several tests observe lifetimes through
 * an int that a destructor increments, so the outcome can be read after the object itself is gone.
 * Widget holds its interfaces as member objects that work on their owner, and a counted query
 * through one of them raises the count of the whole object. The later tests pin down where the
 * kinds differ: whether a copy takes the count, which flag answers, and which queries add a
 * reference.
 */
#include <ymbase/object/interface_map.h>
#include <ymbase/object/interfaces.h>
#include <ymbase/object/objects.h>
#include <ymbase/object/ref_obj.h>
#include <ymbase/platform/exception.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace YM;

namespace {

// Counts destructions so a test can tell a destroyed object from a live one.
struct Tracked : RefObj {
    // The counter is borrowed, not owned. It must outlive the object because the destructor writes
    // through the pointer, so the tests declare the int first.
    explicit Tracked(int* destroyed) : m_pDestroyed(destroyed) {}
    // A copy shares the counter of its source, so the end of either one is counted in the same
    // int.
    Tracked(const Tracked&) = default;
    ~Tracked() override { ++*m_pDestroyed; }
    int* m_pDestroyed;
};

// A new object starts with the one reference its creator holds. The count runs 1, 2, 1, 0, and the
// last Release frees the object, so after it only the counter may be read.
TEST(RefObjCount, ReleaseToZeroDestroys)
{
    int destroyed = 0;
    auto* o = new Tracked(&destroyed);
    EXPECT_EQ(o->GetRef(), 1u);
    EXPECT_FALSE(o->IsByVal());
    EXPECT_EQ(o->AddRef(), 2u);
    EXPECT_EQ(o->Release(), 1u);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(o->Release(), 0u);
    EXPECT_EQ(destroyed, 1);
}

// Called without arguments, SetByVal sets the flag and also gives up the construction reference,
// taking the count from 1 to 0. With the flag set, a Release down to 0 must not delete, since the
// object belongs to its scope.
TEST(RefObjCount, ByValueSurvivesZero)
{
    int destroyed = 0;
    {
        Tracked local(&destroyed);
        local.SetByVal();
        EXPECT_TRUE(local.IsByVal());
        EXPECT_EQ(local.GetRef(), 0u);
        EXPECT_EQ(local.AddRef(), 1u);
        EXPECT_EQ(local.Release(), 0u);
        EXPECT_EQ(destroyed, 0);
        local.SetByVal(); // at 0 the count stays 0
        EXPECT_EQ(local.GetRef(), 0u);
    }
    EXPECT_EQ(destroyed, 1); // ended with its scope, once
}

// The first argument of SetByVal is the flag and the second tells whether a reference is removed.
// So (true, false) leaves the count at 1, and (false, true) clears the flag and takes the count to
// 0 without destroying.
TEST(RefObjCount, SetByValFlagsAndRemoveRef)
{
    int destroyed = 0;
    Tracked o(&destroyed);
    o.SetByVal(true, false);
    EXPECT_EQ(o.GetRef(), 1u);
    o.SetByVal(false, true);
    EXPECT_FALSE(o.IsByVal());
    EXPECT_EQ(o.GetRef(), 0u);
    EXPECT_EQ(o.RemoveRef(), 0xFFFFFFFFu); // wraps, destroys nothing
    o.SetByVal(true, false);
    EXPECT_EQ(destroyed, 0);
}

TEST(RefObjCount, CopyTakesCountAndFlagAssignmentKeepsThem)
{
    int destroyed = 0;
    Tracked a(&destroyed);
    a.AddRef();
    a.AddRef();
    a.SetByVal(true, false);
    // Copy construction duplicates the bookkeeping too: a has 1 + 2 = 3 references and the flag,
    // and b starts with both although nobody holds a reference to it.
    Tracked b(a);
    EXPECT_EQ(b.GetRef(), 3u);
    EXPECT_TRUE(b.IsByVal());
    Tracked c(&destroyed);
    c.SetByVal(true, false);
    // Assignment leaves the bookkeeping of the target alone, so c stays at 1 instead of taking the
    // 3 of a.
    c = a;
    EXPECT_EQ(c.GetRef(), 1u);
}

TEST(RefObjQuery, IdentityLendsTheObject)
{
    RefObj o;
    void* p = reinterpret_cast<void*>(1);
    // The identity query lends the pointer without adding a reference, so the caller must not
    // release it.
    EXPECT_EQ(o.QueryInterface(IID_RefObj, &p), S_OK);
    EXPECT_EQ(p, static_cast<RefObj*>(&o));
    EXPECT_EQ(o.GetRef(), 1u);
    // p still holds the address from the first query, so the null found afterwards shows that a
    // failed query clears the output.
    EXPECT_EQ(o.QueryInterface(IID_IUnknown, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
}

TEST(ResultCodes, ValuesAndBooleans)
{
    // HRESULT is signed and these codes have the top bit set, so they are cast before being
    // compared with unsigned literals.
    EXPECT_EQ(static_cast<uint32_t>(YM_E_PARAMNOTOPTIONAL), 0x8002000Fu);
    EXPECT_EQ(static_cast<uint32_t>(YM_E_BADINDEX), 0x8002000Bu);
    // This code is positive, so a sign test such as FAILED does not catch it. Callers have to
    // compare with the constant itself.
    EXPECT_EQ(YM_E_NOTIMPL, 120);
    EXPECT_EQ(hvToVariantBool(true), -1);
    EXPECT_EQ(hvToVariantBool(false), 0);
    EXPECT_TRUE(hvFromVariantBool(5));
    EXPECT_FALSE(hvFromVariantBool(0));
}

// Two equal identifiers would let a query answer with the wrong interface. The inner loop starts
// at i + 1, so each pair is compared once: 26 identifiers give 325 comparisons.
TEST(InterfaceIds, AllDistinct)
{
    const IID* ids[] = {&IID_RefObj,         &IID_IUnknown,      &IID_IObject_YM,    &IID_IObject_QN,
                        &IID_IDictionary_QN, &IID_IDictionary_YM, &IID_IArray_YM,     &IID_IArray2,
                        &IID_IArrayBool_YM,  &IID_IArrayDouble_YM, &IID_IArrayInt_YM, &IID_IArrayNum,
                        &IID_ITypeBasic_QN,  &IID_IArray,         &IID_IIterator64,   &IID_IList64,
                        &IID_IList_YM,       &IID_IRefMap_QN,     &IID_IBlob,         &IID_IRange,
                        &IID_ISetR1_YM,      &IID_IDataContext,   &IID_IHVFont,       &IID_IText,
                        &IID_INotify,        &IID_IQueryClient};
    for (size_t i = 0; i < std::size(ids); ++i)
        for (size_t j = i + 1; j < std::size(ids); ++j)
            EXPECT_FALSE(*ids[i] == *ids[j]) << i << " " << j;
    // Compares addresses, not contents: the template must yield the very constant declared for the
    // interface.
    EXPECT_TRUE(&hvIidOf<IDictionary_YM>() == &IID_IDictionary_YM);
}

// ---- The interface-map piece on a small OI class -------------------------------

class Widget : public RefObj {
public:
    // Keeps no range of its own. Reads and writes go to the fields of the owner, so the interface
    // and the object always show the same values.
    class XRange : public InterfaceImpl<Widget, IRange> {
    public:
        using InterfaceImpl::InterfaceImpl;
        HRESULT GetMin(double* v) override { return Get(v, GetOwner()->m_a); }
        HRESULT GetMax(double* v) override { return Get(v, GetOwner()->m_b); }
        HRESULT SetRange(double a, double b) override
        {
            GetOwner()->m_a = a;
            GetOwner()->m_b = b;
            return S_OK;
        }

    private:
        // Shared by both getters so that a null output is refused in the same way and nothing is
        // written in that case.
        static HRESULT Get(double* v, double x)
        {
            if (v == nullptr)
                return YM_E_PARAMNOTOPTIONAL;
            *v = x;
            return S_OK;
        }
    };
    class XDataContext : public InterfaceImpl<Widget, IDataContext> {
    public:
        using InterfaceImpl::InterfaceImpl;
        HRESULT SetVerbose(VARIANT_BOOL v) override
        {
            // Any nonzero value counts as true, not just VARIANT_TRUE, which is -1.
            GetOwner()->m_bVerbose = v != 0;
            return S_OK;
        }
        HRESULT SetSuppressWarnings(VARIANT_BOOL) override { return YM_E_NOTIMPL; }
    };

    // Drops the construction reference, so the first counted query brings the count to 1 and the
    // matching Release destroys the object. Code that creates a Widget therefore has to query it
    // before releasing anything.
    explicit Widget(int* destroyed) : m_pDestroyed(destroyed) { m_nRefCount = 0; }
    // Leaves the two interface members out of the list on purpose: their initializers then run
    // with the new this and bind them to the copy. m_bVerbose is left out as well and starts
    // false, while RefObj(o) takes over the count and the flag.
    Widget(const Widget& o) : RefObj(o), m_a(o.m_a), m_b(o.m_b), m_pDestroyed(o.m_pDestroyed) {}
    Widget& operator=(const Widget&) = default;
    ~Widget() override { ++*m_pDestroyed; }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        // The order of the interface members matters. IUnknown is answered with the first one
        // listed, m_xRange, and callers compare that pointer to decide whether two interfaces
        // belong to the same object.
        return hvAnswerQuery(*this, hvIdentity(static_cast<RefObj*>(this)), riid, ppv, m_xRange,
                             m_xDataContext);
    }

    double m_a = 0, m_b = 0;
    bool m_bVerbose = false;
    int* m_pDestroyed;
    XRange m_xRange{this};
    XDataContext m_xDataContext{this};
};

// COM requires that a query for IUnknown gives the same pointer whichever interface it is made
// through. The Widget starts at 0, and the four counted queries bring it to 4.
TEST(InterfaceMap, UnknownIsThePrimaryAndCounts)
{
    int destroyed = 0;
    auto* w = new Widget(&destroyed);
    IUnknown* u1 = nullptr;
    IUnknown* u2 = nullptr;
    ASSERT_EQ(w->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u1)), S_OK);
    ASSERT_EQ(w->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u2)), S_OK);
    EXPECT_EQ(u1, u2);
    EXPECT_EQ(u1, static_cast<IUnknown*>(&w->m_xRange));
    EXPECT_EQ(w->GetRef(), 2u);

    // Through another interface, IUnknown is still the same pointer.
    IDataContext* dc = nullptr;
    ASSERT_EQ(u1->QueryInterface(IID_IDataContext, reinterpret_cast<void**>(&dc)), S_OK);
    EXPECT_EQ(dc, static_cast<IDataContext*>(&w->m_xDataContext));
    IUnknown* u3 = nullptr;
    ASSERT_EQ(dc->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u3)), S_OK);
    EXPECT_EQ(u3, u1);
    EXPECT_EQ(w->GetRef(), 4u);

    // The identity query adds nothing.
    void* self = nullptr;
    EXPECT_EQ(dc->QueryInterface(IID_RefObj, &self), S_OK);
    EXPECT_EQ(self, static_cast<RefObj*>(w));
    EXPECT_EQ(w->GetRef(), 4u);

    dc->SetVerbose(VARIANT_TRUE);
    EXPECT_TRUE(w->m_bVerbose);

    // The references are given back through different interfaces and in a different order from the
    // queries. They all reach the one count of the owner, which runs 3, 2, 1, 0, and only the last
    // step destroys.
    EXPECT_EQ(u3->Release(), 3u);
    EXPECT_EQ(dc->Release(), 2u);
    EXPECT_EQ(u2->Release(), 1u);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(u1->Release(), 0u);
    EXPECT_EQ(destroyed, 1);
}

TEST(InterfaceMap, NullOutAndUnknownIdentifiers)
{
    int destroyed = 0;
    Widget w(&destroyed);
    // The count is already 0 here, so only the flag is set. It marks the Widget as living on the
    // stack.
    w.SetByVal(true, false);
    EXPECT_EQ(w.QueryInterface(IID_IRange, nullptr), YM_E_PARAMNOTOPTIONAL);
    EXPECT_EQ(w.m_xRange.QueryInterface(IID_IRange, nullptr), YM_E_PARAMNOTOPTIONAL);
    EXPECT_EQ(w.GetRef(), 0u);
    // Starts non-null so that the check below can tell a cleared output from an untouched one.
    void* p = &w;
    EXPECT_EQ(w.QueryInterface(IID_IBlob, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(w.GetRef(), 0u);
}

TEST(InterfaceMap, CopiedOwnerGetsItsOwnMembers)
{
    int destroyed = 0;
    Widget a(&destroyed);
    a.SetByVal(true, false);
    a.m_xRange.SetRange(1, 2);
    Widget b(a);
    EXPECT_EQ(b.m_xRange.GetOwner(), &b);
    b.m_xRange.SetRange(5, 6);
    // Reads through a after b was changed. A member of b still bound to a would have overwritten
    // the 1 with 5.
    double lo = 0;
    a.m_xRange.GetMin(&lo);
    EXPECT_EQ(lo, 1);
    b = a; // member assignment keeps each member's owner
    EXPECT_EQ(b.m_xRange.GetOwner(), &b);
}

// ---- QNObject kinds --------------------------------------------------------------

TEST(QNObjectKinds, ComparedByClassName)
{
    const CRuntimeClass root{"QNRoot", nullptr, nullptr};
    const CRuntimeClass mid{"QNMid", &root, nullptr};
    const CRuntimeClass leaf{"QNLeaf", &mid, nullptr};
    // A record of "another module" with the same name but another identity.
    const CRuntimeClass otherRoot{"QNRoot", nullptr, nullptr};
    const CRuntimeClass unrelated{"Other", nullptr, nullptr};

    QNObject o;
    // The walk goes from leaf through mid to root and matches by name, so otherRoot is accepted
    // although its address is not in the chain.
    EXPECT_TRUE(o.IsDerivedFrom_QN(&leaf, &otherRoot));
    EXPECT_TRUE(o.IsDerivedFrom_QN(&leaf, &mid));
    EXPECT_TRUE(o.IsDerivedFrom_QN(&leaf, &leaf));
    // The relation has a direction: the walk only goes up towards the bases, so mid never reaches
    // leaf.
    EXPECT_FALSE(o.IsDerivedFrom_QN(&mid, &leaf));
    EXPECT_FALSE(o.IsDerivedFrom_QN(&leaf, &unrelated));

    // The object's own record is CObject's.
    const CRuntimeClass cobjectCopy{"CObject", nullptr, nullptr};
    EXPECT_TRUE(o.IsKindOf_QN(&cobjectCopy));
    EXPECT_FALSE(o.IsKindOf_QN(&leaf));
}

TEST(QNObjectKinds, NullRecordsThrow)
{
    QNObject o;
    const CRuntimeClass r{"R", nullptr, nullptr};
    // The exception is thrown as a pointer, so the handler has to dispose of it with Delete.
    // Reaching ADD_FAILURE means that fn returned normally.
    auto expectThrow = [](auto fn) {
        try {
            fn();
            ADD_FAILURE() << "no exception";
        } catch (CInvalidArgException* e) {
            e->Delete();
        }
    };
    expectThrow([&] { o.IsDerivedFrom_QN(nullptr, &r); });
    expectThrow([&] { o.IsDerivedFrom_QN(&r, nullptr); });
    expectThrow([&] { o.IsKindOf_QN(nullptr); });
}

TEST(QNObjectKinds, Defaults)
{
    QNObject o;
    EXPECT_FALSE(o.Execute("anything", nullptr));
    EXPECT_EQ(o.Clone(), nullptr);
}

// ---- ObjectEx, ObjectYM, adaptor ---------------------------------------------------

TEST(ObjectExTest, ConstructionAndFlags)
{
    ObjectEx a;
    EXPECT_EQ(a.GetRef(), 1u);
    // ObjectEx has a flag of its own that hides the one in RefObj. The two start with opposite
    // values, so the qualified call below is needed to see the other.
    EXPECT_TRUE(a.IsByVal());          // the ObjectEx flag
    EXPECT_FALSE(a.RefObj::IsByVal()); // the RefObj flag
    EXPECT_EQ(a.GetType(), 0);
    EXPECT_EQ(a.GetData(), 1984u);
    QNObject owner;
    a.AttachOwner(&owner);
    a.m_nType = 7;
    a.AddRef();

    // Construction from a pointer takes the owner and the type but not the bookkeeping: the count
    // starts at 1 although a has 2, and the flag is off.
    ObjectEx fromPtr(&a);
    EXPECT_EQ(fromPtr.GetRef(), 1u);
    EXPECT_EQ(fromPtr.GetOwner(), &owner);
    EXPECT_EQ(fromPtr.GetType(), 7);
    EXPECT_FALSE(fromPtr.IsByVal());

    // The copy constructor, in contrast, takes the count of 2 and the flag along with the owner.
    ObjectEx copy(a);
    EXPECT_EQ(copy.GetRef(), 2u);
    EXPECT_TRUE(copy.IsByVal());
    EXPECT_EQ(copy.GetOwner(), &owner);

    ObjectEx fromNull(static_cast<const ObjectEx*>(nullptr));
    EXPECT_EQ(fromNull.GetOwner(), nullptr);

    a.DetachOwner();
    EXPECT_EQ(a.GetOwner(), nullptr);
    // Here SetByVal changes the flag alone. The count stays at 2, unlike the RefObj form, which
    // also drops a reference by default.
    a.SetByVal(false);
    EXPECT_FALSE(a.IsByVal());
    EXPECT_EQ(a.GetRef(), 2u);
    a.SetByVal(true);
}

TEST(ObjectExTest, QueryAnswersNothingAndDeleteEnds)
{
    auto* o = new ObjectEx;
    o->SetByVal(false);
    void* p = o;
    // Even the identity query that RefObj answers is refused here, and the output is still
    // cleared.
    EXPECT_EQ(o->QueryInterface(IID_RefObj, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(o->QueryInterface(IID_RefObj, nullptr), YM_E_PARAMNOTOPTIONAL);
    o->AddRef();
    o->AddRef();
    o->Delete(); // whatever its count; ASan reports a leak otherwise
}

// Unlike RefObj, a copy of ObjectYM starts its own count at 1 although the source has 2, and
// assignment leaves the count alone too.
TEST(ObjectYMTest, Defaults)
{
    ObjectYM a;
    a.AddRef();
    ObjectYM b(a);
    EXPECT_EQ(b.GetRef(), 1u);
    b = a;
    EXPECT_EQ(b.GetRef(), 1u);
    EXPECT_EQ(a.IsSame(&b, nullptr), eYMUnknown);
    EXPECT_FALSE(a.Execute("x", nullptr));
    EXPECT_EQ(a.Clone(), nullptr);

    void* p = nullptr;
    EXPECT_EQ(a.QueryInterface(IID_RefObj, &p), S_OK);
    EXPECT_EQ(p, static_cast<RefObj*>(&a));
    EXPECT_EQ(a.QueryInterface(IID_IUnknown, &p), E_NOINTERFACE);
    EXPECT_EQ(a.QueryInterface(IID_IUnknown, nullptr), YM_E_PARAMNOTOPTIONAL);
    // Still 2: the identity query above lent the pointer without counting.
    EXPECT_EQ(a.GetRef(), 2u);
}

TEST(ObjectYMAdaptorTest, CommandAndCopies)
{
    int dummy = 0;
    ObjectYMAdaptor a(&dummy, "Thing");
    EXPECT_EQ(a.m_pAdapted, &dummy);
    EXPECT_EQ(a.m_strTypeName, "Thing");
    // The command is matched with exact case, as the lower-case spelling on the next line is
    // refused.
    EXPECT_TRUE(a.Execute("Is_ObjectYMAdaptor", nullptr));
    EXPECT_FALSE(a.Execute("is_objectymadaptor", nullptr));
    EXPECT_FALSE(a.Execute(static_cast<const char*>(nullptr), nullptr));

    // The adapted pointer and the type name belong to one adaptor only. Copy construction leaves
    // both empty, and neither assignment nor Copy brings the pointer over.
    ObjectYMAdaptor copy(a);
    EXPECT_EQ(copy.m_pAdapted, nullptr);
    EXPECT_TRUE(copy.m_strTypeName.empty());
    copy = a;
    EXPECT_EQ(copy.m_pAdapted, nullptr);
    copy.Copy(&a, nullptr);
    EXPECT_EQ(copy.m_pAdapted, nullptr);
}

// ---- OIObj ---------------------------------------------------------------------

TEST(OIObjTest, HoldsOwnerOrInner)
{
    int destroyed = 0;
    auto* owner = new Widget(&destroyed);
    IUnknown* unk = nullptr;
    ASSERT_EQ(owner->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unk)), S_OK);
    EXPECT_EQ(owner->GetRef(), 1u);
    {
        OIObj a;
        EXPECT_EQ(a.GetRef(), 1u);
        // Attaching takes a counted reference and copying takes another, so the owner goes 1, 2,
        // 3. Both are given back when the block ends, leaving only the one held by unk.
        a.AttachOwner(unk);
        EXPECT_EQ(owner->GetRef(), 2u);
        OIObj b(a);
        EXPECT_EQ(owner->GetRef(), 3u);
    }
    EXPECT_EQ(owner->GetRef(), 1u);

    int innerDestroyed = 0;
    {
        OIObj c;
        // The member takes over the construction reference without an AddRef. The copy d adds the
        // second, and the two destructors bring the count from 2 to 0, destroying the inner object
        // once.
        c.m_pInner = new Tracked(&innerDestroyed);
        OIObj d(c); // inner 2
        EXPECT_EQ(c.m_pInner->GetRef(), 2u);
    }
    EXPECT_EQ(innerDestroyed, 1);
    unk->Release();
    EXPECT_EQ(destroyed, 1);
}

} // namespace
