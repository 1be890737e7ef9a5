/*
 * Drives the list and map objects through the interfaces they hand out, and checks result codes,
 * pointer identity and reference counts after the calls. Heap objects live on the references taken
 * by queries and end with the last Release, while stack objects are reached through their
 * interface members directly. CountedUnknown elements and owners act as probes: their counters
 * show whether a call stored, lent or gave back a reference. Most tests run one sequence in which
 * later expectations depend on the state left by earlier calls. The closing group repeats the
 * calls by vtable index, so that reordering an interface's methods is noticed even when calls by
 * name still pass.
 */
#include <ymbase/object/array_oi.h>
#include <ymbase/object/dictionary.h>
#include <ymbase/object/list_oi.h>
#include <ymbase/object/results.h>

#include <gtest/gtest.h>

#include "object/oi_test_support.h"

#include <functional>
#include <vector>

using namespace YM;
using oitest::callSlot;
using oitest::countOf;
using oitest::CountedUnknown;
using oitest::PNO;
using oitest::query;

namespace {

// A new ListOI handed out as its IList_YM (the caller holds the only reference).
IList_YM* newList(bool interfaces, bool ownList = true)
{
    // A new ListOI has count 0, so the query below brings it to 1 and the caller's single Release
    // ends it. The raw pointer must not be released or deleted as well.
    auto* o = new ListOI(interfaces, ownList);
    void* p = nullptr;
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_EQ(o->QueryInterface(IID_IList_YM, &p), S_OK);
    return static_cast<IList_YM*>(p);
}

// Collects the element pointers from one end to the other. The iterator supplies positions and the
// list turns them into elements, so both must belong to the same underlying list. References lent
// by GetAt are not released here: in interfaces mode each visit leaves the element one count
// higher, which callers check or reset. An empty list starts at a null position and yields an
// empty vector.
std::vector<void*> walk(IIterator64* it, IList64* list, bool forward)
{
    std::vector<void*> out;
    POSITION pos = nullptr;
    EXPECT_EQ(forward ? it->GetHeadPosition(&pos) : it->GetTailPosition(&pos), S_OK);
    while (pos != nullptr) {
        IUnknown* e = nullptr;
        EXPECT_EQ(list->GetAt(pos, &e), S_OK);
        out.push_back(e);
        // Advances only after the element has been read, because pos is overwritten in place. It
        // becomes null past the last node in the walking direction, which ends the loop.
        EXPECT_EQ(forward ? it->GetNext(&pos) : it->GetPrev(&pos), S_OK);
    }
    return out;
}

// ---- ListOI: counts, identity, destruction ------------------------------------------

TEST(ListOI, CountStartsAtZeroAndLastReleaseDestroysReleasingTheOwner)
{
    CountedUnknown owner;
    auto* o = new ListOI(true, true);
    EXPECT_EQ(o->GetRef(), 0u);
    // Attaching takes one reference on the owner, so the owner has to outlive the list; here it is
    // declared first and sits on the stack.
    o->AttachOwner(&owner);
    EXPECT_EQ(owner.m_nRef, 1u);
    IList64* l = query<IList64>(static_cast<RefObj*>(o));
    IIterator64* it = query<IIterator64>(l);
    // Both interfaces count on the one object: 0 at creation, plus one for l and one for it.
    EXPECT_EQ(o->GetRef(), 2u);
    EXPECT_EQ(it->Release(), 1u);
    // After this o, l and it all dangle; only the owner may still be read.
    EXPECT_EQ(l->Release(), 0u); // destroyed: the owner got its reference back
    EXPECT_EQ(owner.m_nRef, 0u);
}

TEST(ListOI, IdentityOfIUnknownAndMembersAnswerTheirOwnInterface)
{
    IList_YM* ym = newList(true);
    void* u1 = nullptr;
    void* u2 = nullptr;
    // Each member answers IID_IUnknown with itself, so u1 equals ym and u2 equals l although both
    // belong to one object. Comparing IUnknown pointers obtained through different members
    // therefore does not tell whether two interfaces share an object.
    ASSERT_EQ(ym->QueryInterface(IID_IUnknown, &u1), S_OK); // the member's own pointer
    IList64* l = query<IList64>(ym);
    ASSERT_EQ(l->QueryInterface(IID_IUnknown, &u2), S_OK);
    void* u3 = nullptr;
    // A second list, queried on the object itself: that route gives the IUnknown of m_xList, the
    // same pointer each time.
    auto* o = new ListOI(false);
    ASSERT_EQ(o->QueryInterface(IID_IUnknown, &u3), S_OK);
    void* u4 = nullptr;
    ASSERT_EQ(o->QueryInterface(IID_IUnknown, &u4), S_OK);
    EXPECT_EQ(u3, u4);
    EXPECT_EQ(u3, static_cast<IUnknown*>(static_cast<IList64*>(&o->m_xList)));
    EXPECT_EQ(u2, static_cast<void*>(l));
    EXPECT_EQ(u1, static_cast<void*>(ym));
    static_cast<IUnknown*>(u3)->Release();
    static_cast<IUnknown*>(u4)->Release();
    // The first list holds four references, from newList, u1, l and u2, and each is given back
    // once.
    static_cast<IUnknown*>(u1)->Release();
    static_cast<IUnknown*>(u2)->Release();
    l->Release();
    ym->Release();
}

TEST(ListOI, QueryForAnIdentifierOnlyTheOwnerAnswersGivesTheOwners)
{
    CountedUnknown owner(IID_IBlob);
    IList_YM* ym = newList(true);
    void* p = nullptr;
    // With no owner attached there is nobody to pass the query on to, so an unknown identifier
    // fails.
    EXPECT_EQ(ym->QueryInterface(IID_IBlob, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(ym->QueryInterface(IID_RefObj, &p), E_NOINTERFACE); // no identity query
    ym->Release();

    auto* o = new ListOI(true, true);
    o->AttachOwner(&owner);
    IList64* l = query<IList64>(static_cast<RefObj*>(o));
    // The list does not know this identifier itself and passes the query to its owner. The pointer
    // that comes back is the owner's, so its reference is released on the owner and not on the
    // list.
    ASSERT_EQ(l->QueryInterface(IID_IBlob, &p), S_OK);
    EXPECT_EQ(p, static_cast<void*>(static_cast<IUnknown*>(&owner)));
    // One reference from AttachOwner and one from the query just made.
    EXPECT_EQ(owner.m_nRef, 2u);
    owner.Release();
    // A null output is refused without reaching the owner's count; the final check would otherwise
    // find a reference left over.
    EXPECT_EQ(l->QueryInterface(IID_IBlob, nullptr), PNO);
    l->Release();
    EXPECT_EQ(owner.m_nRef, 0u);
}

// ---- ListOI: walking and elements -------------------------------------------------------

TEST(ListOI, InterfacesModeStoresPointersAndLendsThemCounted)
{
    CountedUnknown a, b, c;
    IList_YM* ym = newList(true);
    POSITION pa = nullptr, pc = nullptr;
    // The position output is optional; null just means the caller does not need the new node's
    // position.
    EXPECT_EQ(ym->AddTail(&b, nullptr), S_OK);
    EXPECT_EQ(ym->AddHead(&a, &pa), S_OK);
    EXPECT_EQ(ym->AddTail(&c, &pc), S_OK);
    EXPECT_EQ(a.m_nRef + b.m_nRef + c.m_nRef, 0u); // storing adds no reference

    IIterator64* it = query<IIterator64>(ym);
    IList64* l = query<IList64>(ym);
    LONGLONG n = 0;
    EXPECT_EQ(it->GetCount(&n), S_OK);
    EXPECT_EQ(n, 3);
    const std::vector<void*> fwd = walk(it, l, true);
    const std::vector<void*> back = walk(it, l, false);
    ASSERT_EQ(fwd.size(), 3u);
    EXPECT_EQ(fwd[0], static_cast<IUnknown*>(&a));
    EXPECT_EQ(fwd[1], static_cast<IUnknown*>(&b));
    EXPECT_EQ(fwd[2], static_cast<IUnknown*>(&c));
    EXPECT_EQ(back, (std::vector<void*>{fwd[2], fwd[1], fwd[0]}));
    EXPECT_EQ(a.m_nRef, 2u); // each GetAt handed one reference out
    // Drops the counts left by the two walks, so that the next expectations start from zero. The
    // elements are stack objects, so nothing has to be released for real.
    a.m_nRef = b.m_nRef = c.m_nRef = 0;

    IUnknown* head = nullptr;
    EXPECT_EQ(ym->GetHead(&head), S_OK);
    EXPECT_EQ(head, static_cast<IUnknown*>(&a));
    IUnknown* tail = nullptr;
    EXPECT_EQ(ym->GetTail(&tail), S_OK);
    EXPECT_EQ(tail, static_cast<IUnknown*>(&c));
    EXPECT_EQ(a.m_nRef, 1u);

    POSITION mid = nullptr;
    // From a, b, c the three edits go: insert c after a gives a, c, b, c; overwriting that new
    // node gives a, b, b, c; removing the old tail gives a, b, b. Positions pa and pc stay valid
    // throughout because the edits before their use leave those nodes in place.
    EXPECT_EQ(ym->InsertAfter(pa, &c, &mid), S_OK);
    EXPECT_EQ(ym->SetAt(mid, &b), S_OK);
    EXPECT_EQ(ym->RemoveAt(pc), S_OK);
    LONG count = 0;
    EXPECT_EQ(ym->GetCount(&count), S_OK);
    EXPECT_EQ(count, 3);
    const std::vector<void*> after = walk(it, l, true);
    EXPECT_EQ(after, (std::vector<void*>{static_cast<IUnknown*>(&a), static_cast<IUnknown*>(&b),
                                         static_cast<IUnknown*>(&b)}));
    // 5 is neither of the two answers, so it shows that the flag was written: 0 stands for false
    // and -1 for true.
    VARIANT_BOOL empty = 5;
    EXPECT_EQ(ym->IsEmpty(&empty), S_OK);
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(ym->RemoveAll(), S_OK);
    EXPECT_EQ(ym->IsEmpty(&empty), S_OK);
    EXPECT_EQ(empty, -1);
    EXPECT_EQ(ym->GetHead(&head), PNO);
    it->Release();
    l->Release();
    ym->Release();
}

TEST(ListOI, ObjectModeStoresIdentitiesAndHandsOutTheObjectsIUnknown)
{
    Dictionary* d = new Dictionary(char(0));
    IDictionary_QN* dq = query<IDictionary_QN>(static_cast<RefObj*>(d));
    CountedUnknown foreign; // answers no identity query
    IList_YM* ym = newList(false);

    // In object mode an element must answer the identity query, because the identity is what gets
    // stored; an element that cannot is refused with PNO.
    EXPECT_EQ(ym->AddTail(&foreign, nullptr), PNO);
    // An identity that is no counted object (a numeric array answers with
    // its storage) cannot hand out an IUnknown later: refused as well.
    auto* numbers = new NumArrayOI(true);
    EXPECT_EQ(ym->AddTail(&numbers->m_xArrayNum, nullptr), PNO);
    numbers->Release();
    LONG count = -1;
    ym->GetCount(&count);
    // Neither refused element left a node behind.
    EXPECT_EQ(count, 0);

    POSITION pos = nullptr;
    ASSERT_EQ(ym->AddTail(dq, &pos), S_OK);
    // The single reference is dq's. The list stores the identity without counting it, so the
    // dictionary must be kept alive by someone else while it is listed.
    EXPECT_EQ(d->GetRef(), 1u);

    IList64* l = query<IList64>(ym);
    IUnknown* raw = nullptr;
    // IList64 returns the stored address as it is. raw really holds the RefObj address and carries
    // no reference, so it is only compared here and not released.
    EXPECT_EQ(l->GetAt(pos, &raw), S_OK); // the stored object, no count change
    EXPECT_EQ(static_cast<void*>(raw), static_cast<void*>(static_cast<RefObj*>(d)));
    EXPECT_EQ(d->GetRef(), 1u);

    IUnknown* unk = nullptr;
    // IList_YM goes the other way and asks the stored object for its IUnknown, which arrives
    // counted and must be released.
    EXPECT_EQ(ym->GetAt(pos, &unk), S_OK);
    EXPECT_EQ(unk, static_cast<IUnknown*>(dq)); // the dictionary's IUnknown is its primary
    EXPECT_EQ(d->GetRef(), 2u);
    unk->Release();
    // Replacing an element applies the same identity check as adding one.
    EXPECT_EQ(ym->SetAt(pos, &foreign), PNO);
    l->Release();
    ym->Release();
    // Released after the list, since the list kept no reference that would hold the dictionary.
    dq->Release();
}

TEST(ListOI, IteratorWithoutListCreatesAnEmptyOwnedListOnCount)
{
    auto* o = new ListOI();
    IIterator64* it = query<IIterator64>(static_cast<RefObj*>(o));
    // A non-null start value, so that the null expected further down proves that the method wrote
    // it.
    POSITION pos = reinterpret_cast<POSITION>(1);
    EXPECT_EQ(it->GetHeadPosition(&pos), PNO);
    LONGLONG n = 7;
    // Counting has a side effect: with no list present it creates an empty one owned by the
    // object. The same GetHeadPosition that failed before now succeeds, with a null position
    // because there are no nodes.
    EXPECT_EQ(it->GetCount(&n), S_OK);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(o->m_bOwnList);
    EXPECT_EQ(it->GetHeadPosition(&pos), S_OK);
    EXPECT_EQ(pos, nullptr);
    it->Release();
}

// Every result code of the list methods, on a list without storage and with
// null arguments.
TEST(ListOI, ResultCodesTable)
{
    CountedUnknown e;
    // An arbitrary non-null position. There is no list in these cases, hence no node behind it,
    // and it must not be followed.
    POSITION some = reinterpret_cast<POSITION>(8);
    struct Case {
        const char* what;
        std::function<HRESULT(ListOI&)> call;
        HRESULT expected;
    };
    // The answers are not uniform, so each is pinned. On a missing list, iterator steps and
    // GetHead give PNO and IList64's GetAt gives E_UNEXPECTED, while RemoveAt, RemoveAll and both
    // inserts report S_OK without doing anything. The iterator's GetCount appears only with a null
    // output, because a real one would create a list; IList_YM's GetCount does not.
    const std::vector<Case> cases = {
        {"it.GetCount(null)", [](ListOI& o) { return o.m_xIterator.GetCount(nullptr); }, PNO},
        {"it.GetHead(null)", [](ListOI& o) { return o.m_xIterator.GetHeadPosition(nullptr); }, PNO},
        {"it.GetNext(no list)", [&](ListOI& o) { return o.m_xIterator.GetNext(&some); }, PNO},
        {"it.GetTail(no list)", [&](ListOI& o) { POSITION p; return o.m_xIterator.GetTailPosition(&p); }, PNO},
        {"it.GetPrev(null)", [](ListOI& o) { return o.m_xIterator.GetPrev(nullptr); }, PNO},
        {"l.GetIterator(null)", [](ListOI& o) { return o.m_xList.GetIterator(nullptr); }, PNO},
        {"l.GetAt(pos, null)", [&](ListOI& o) { return o.m_xList.GetAt(some, nullptr); }, S_OK},
        {"l.GetAt(null, out)", [](ListOI& o) { IUnknown* u; return o.m_xList.GetAt(nullptr, &u); }, PNO},
        {"l.GetAt(no list)", [&](ListOI& o) { IUnknown* u; return o.m_xList.GetAt(some, &u); }, E_UNEXPECTED},
        {"ym.GetCount(no list)", [](ListOI& o) { LONG n; return o.m_xList_YM.GetCount(&n); }, S_OK},
        {"ym.GetAt(null pos)", [](ListOI& o) { IUnknown* u; return o.m_xList_YM.GetAt(nullptr, &u); }, PNO},
        {"ym.SetAt(null element)", [&](ListOI& o) { return o.m_xList_YM.SetAt(some, nullptr); }, PNO},
        {"ym.SetAt(null pos)", [&](ListOI& o) { return o.m_xList_YM.SetAt(nullptr, &e); }, PNO},
        {"ym.GetHeadPosition(null)", [](ListOI& o) { return o.m_xList_YM.GetHeadPosition(nullptr); }, PNO},
        {"ym.GetTailPosition(null)", [](ListOI& o) { return o.m_xList_YM.GetTailPosition(nullptr); }, PNO},
        {"ym.GetNext(null)", [](ListOI& o) { return o.m_xList_YM.GetNext(nullptr); }, PNO},
        {"ym.GetPrev(no list)", [&](ListOI& o) { return o.m_xList_YM.GetPrev(&some); }, PNO},
        {"ym.AddHead(null)", [](ListOI& o) { return o.m_xList_YM.AddHead(nullptr, nullptr); }, PNO},
        {"ym.AddTail(null)", [](ListOI& o) { return o.m_xList_YM.AddTail(nullptr, nullptr); }, PNO},
        {"ym.GetHead(null)", [](ListOI& o) { return o.m_xList_YM.GetHead(nullptr); }, S_OK},
        {"ym.GetHead(no list)", [](ListOI& o) { IUnknown* u; return o.m_xList_YM.GetHead(&u); }, PNO},
        {"ym.GetTail(no list)", [](ListOI& o) { IUnknown* u; return o.m_xList_YM.GetTail(&u); }, PNO},
        {"ym.RemoveAt(null)", [](ListOI& o) { return o.m_xList_YM.RemoveAt(nullptr); }, PNO},
        {"ym.RemoveAt(no list)", [&](ListOI& o) { return o.m_xList_YM.RemoveAt(some); }, S_OK},
        {"ym.RemoveAll(no list)", [](ListOI& o) { return o.m_xList_YM.RemoveAll(); }, S_OK},
        {"ym.InsertBefore(no list)", [&](ListOI& o) { return o.m_xList_YM.InsertBefore(some, &e, nullptr); }, S_OK},
        {"ym.InsertAfter(no list)", [&](ListOI& o) { return o.m_xList_YM.InsertAfter(some, &e, nullptr); }, S_OK},
        {"ym.IsEmpty(no list)", [](ListOI& o) { VARIANT_BOOL b; return o.m_xList_YM.IsEmpty(&b); }, S_OK},
        {"QueryInterface(null)", [](ListOI& o) { return o.QueryInterface(IID_IList64, nullptr); }, PNO},
    };
    for (const Case& c : cases) {
        // A fresh object for each row, so that no case sees state left by another.
        ListOI o(true); // no list
        o.SetByVal(true, false);
        EXPECT_EQ(c.call(o), c.expected) << c.what;
        // None of these calls may create a list as a by-product.
        EXPECT_EQ(o.m_pList, nullptr) << c.what;
    }
}

TEST(ListOI, ReaderConstructorShowsAnotherListThroughItsReader)
{
    HVVoidPtrList shown;
    CountedUnknown a;
    int tagged = 0;
    const POSITION pos = shown.AddTail(&tagged);
    // Static so that the lambda below can reach it without a capture; only a lambda without
    // captures converts to a plain function pointer.
    static CountedUnknown* s_answer = nullptr;
    s_answer = &a;
    // The reader decides what a position shows. The node holds the address of an int, yet GetAt on
    // the wrapper yields a, so stored values need not be interfaces themselves.
    auto reader = [](void* list, POSITION p) -> void* {
        return static_cast<HVVoidPtrList*>(list)->GetAt(p) != nullptr ? static_cast<IUnknown*>(s_answer) : nullptr;
    };
    auto* o = new ListOI(&shown, reader, true);
    IList64* l = query<IList64>(static_cast<RefObj*>(o));
    IUnknown* e = nullptr;
    EXPECT_EQ(l->GetAt(pos, &e), S_OK);
    EXPECT_EQ(e, static_cast<IUnknown*>(&a));
    EXPECT_EQ(a.m_nRef, 1u);
    // The range includes both ends, so the same position given twice counts one node.
    EXPECT_EQ(o->Count(pos, pos), 1);
    EXPECT_TRUE(o->IsValidList());
    l->Release(); // the shown list is not deleted
    EXPECT_EQ(shown.GetCount(), 1);
}

TEST(ListOI, CopyOfAnOwnedListOwnsItsOwnNodes)
{
    int x = 1, y = 2;
    ListOI src(true, true);
    src.SetByVal(true, false);
    src.AddTail(&x);
    src.AddTail(&y);
    {
        // The inner scope destroys the copy before the source is checked again, which shows that
        // the copy's destruction frees its own nodes only.
        ListOI copy(src);
        ASSERT_NE(copy.m_pList, src.m_pList);
        EXPECT_EQ(copy.m_pList->GetCount(), 2);
        // First and last are the same node, so exactly one is removed and the count goes from 2 to
        // 1.
        copy.RemoveCyclic(copy.m_pList->GetHeadPosition(), copy.m_pList->GetHeadPosition());
        EXPECT_EQ(copy.m_pList->GetCount(), 1);
    }
    EXPECT_EQ(src.m_pList->GetCount(), 2);
}

// ---- HVVoidPtrList's face -------------------------------------------------------------------

TEST(VoidPtrListFace, QueryAnswersTheTwoInterfacesAndCountsOnTheList)
{
    HVVoidPtrList list(true);
    void* p = nullptr;
    // The list object itself does not answer IID_IUnknown, although its interface members do, as
    // the iterator shows below.
    EXPECT_EQ(list.QueryInterface(IID_IUnknown, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(list.QueryInterface(IID_IList64, nullptr), PNO);
    ASSERT_EQ(list.QueryInterface(IID_IList64, &p), S_OK);
    auto* l = static_cast<IList64*>(p);
    EXPECT_EQ(list.GetRefCount(), 1u);
    IIterator64* it = nullptr;
    // The iterator is handed out with a reference, counted on the list like that of any query.
    ASSERT_EQ(l->GetIterator(&it), S_OK);
    EXPECT_EQ(list.GetRefCount(), 2u);
    void* back = nullptr;
    ASSERT_EQ(it->QueryInterface(IID_IList64, &back), S_OK);
    EXPECT_EQ(back, p);
    void* unk = nullptr;
    ASSERT_EQ(it->QueryInterface(IID_IUnknown, &unk), S_OK);
    EXPECT_EQ(unk, static_cast<void*>(it));
    EXPECT_EQ(it->QueryInterface(IID_RefObj, &unk), E_NOINTERFACE);
    // Held by p, it, back and unk; the refused IID_RefObj query added nothing.
    EXPECT_EQ(list.GetRefCount(), 4u);
    // All four references may be given back through one pointer, because both interfaces share the
    // list's counter.
    for (int k = 0; k < 4; ++k)
        it->Release();
    EXPECT_EQ(list.GetRefCount(), 0u);
    EXPECT_EQ(it->Release(), 0xFFFFFFFFu); // the count never destroys the list
    // Brings the wrapped counter from 0xFFFFFFFF back to 0.
    list.AddRef();
}

TEST(VoidPtrListFace, WalkAndElementsFollowTheInterfacesFlag)
{
    HVVoidPtrList list;
    CountedUnknown a, b;
    list.AddTail(static_cast<IUnknown*>(&a));
    list.AddTail(static_cast<IUnknown*>(&b));
    // These accessors lend the interface members without counting, so nothing is released at the
    // end.
    IList64& l = list.GetXList();
    IIterator64& it = list.GetXIterator();
    std::vector<void*> got = walk(&it, &l, true);
    EXPECT_EQ(got, (std::vector<void*>{static_cast<IUnknown*>(&a), static_cast<IUnknown*>(&b)}));
    EXPECT_EQ(a.m_nRef, 0u); // without the flag: no reference handed out
    // The flag is read at the time of GetAt, so switching it affects elements already stored: the
    // same nodes now come out with a reference each.
    list.SetInterfaces(true);
    got = walk(&it, &l, false);
    EXPECT_EQ(got, (std::vector<void*>{static_cast<IUnknown*>(&b), static_cast<IUnknown*>(&a)}));
    EXPECT_EQ(a.m_nRef, 1u);
    EXPECT_EQ(b.m_nRef, 1u);
    LONGLONG n = 0;
    EXPECT_EQ(it.GetCount(&n), S_OK);
    EXPECT_EQ(n, 2);
    POSITION none = nullptr;
    EXPECT_EQ(it.GetNext(&none), PNO);
    EXPECT_EQ(it.GetPrev(nullptr), PNO);
    IUnknown* e = nullptr;
    EXPECT_EQ(l.GetAt(nullptr, &e), PNO);
    EXPECT_EQ(l.GetAt(list.GetHeadPosition(), nullptr), S_OK);
}

// ---- MapOI ---------------------------------------------------------------------------------

TEST(MapOI, CountStartsAtOneAndIdentityIsNotAnswered)
{
    auto* m = new MapOI(true);
    // Unlike ListOI, which starts at 0, a new MapOI already counts its creator. The creator's
    // reference has to be released in addition to those from queries.
    EXPECT_EQ(m->GetRef(), 1u);
    IRefMap_QN* map = query<IRefMap_QN>(static_cast<RefObj*>(m));
    void* u1 = nullptr;
    void* u2 = nullptr;
    ASSERT_EQ(map->QueryInterface(IID_IUnknown, &u1), S_OK);
    ASSERT_EQ(m->QueryInterface(IID_IUnknown, &u2), S_OK);
    EXPECT_EQ(u1, u2);
    EXPECT_EQ(u1, static_cast<void*>(map));
    void* id = nullptr;
    EXPECT_EQ(map->QueryInterface(IID_RefObj, &id), E_NOINTERFACE);
    // The creator, map, u1 and u2 hold one each; the refused identity query took none.
    EXPECT_EQ(m->GetRef(), 4u);
    map->Release();
    map->Release();
    map->Release();
    // The fourth release gives up the creator's reference, after which m must not be touched.
    EXPECT_EQ(map->Release(), 0u);
}

TEST(MapOI, StartPositionIsAllOnesAndOneStepYieldsTheAssociation)
{
    MapOI m(true);
    m.SetByVal(true, true);
    IRefMap_QN& map = m.m_xRefMap_QN;
    POSITION pos = reinterpret_cast<POSITION>(5);
    EXPECT_EQ(map.GetStartPosition(&pos), S_OK);
    // An empty map starts at null, so a loop that tests for null does not run at all.
    EXPECT_EQ(pos, nullptr);
    int k = 0, v = 0;
    EXPECT_EQ(map.SetAt(&k, &v), S_OK);
    EXPECT_EQ(map.GetStartPosition(&pos), S_OK);
    // All bits set is a marker for "before the first association" and not the address of one.
    // Callers must pass it unchanged to GetNextAssoc, which finds the first entry itself.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pos), ~std::uintptr_t(0));
    void* key = nullptr;
    void* value = nullptr;
    EXPECT_EQ(map.GetNextAssoc(&pos, &key, &value), S_OK);
    EXPECT_EQ(key, &k);
    EXPECT_EQ(value, &v);
    // The position already points past the entry just returned: with one association it is null
    // after one step, and stepping again gives PNO.
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(map.GetNextAssoc(&pos, &key, &value), PNO);
    EXPECT_EQ(map.GetStartPosition(nullptr), S_OK);
}

TEST(MapOI, LookupRemoveAndIterateManyAssociations)
{
    MapOI m(true);
    m.SetByVal(true, true);
    IRefMap_QN& map = m.m_xRefMap_QN;
    // The addresses of these ints are the keys, so the vector is sized up front and must not grow
    // while the map is in use.
    std::vector<int> keys(500);
    for (int& k : keys)
        ASSERT_EQ(map.SetAt(&k, &k + 1), S_OK);
    // Setting an existing key overwrites its value, so the count stays 500 and does not become
    // 501.
    ASSERT_EQ(map.SetAt(&keys[3], nullptr), S_OK); // replaced
    LONG n = 0;
    EXPECT_EQ(map.GetCount(&n), S_OK);
    EXPECT_EQ(n, 500);

    // Preset to a recognizable address, because a failed lookup reports S_OK with found 0 and
    // leaves the value output alone. Callers must test the flag, not the result code.
    void* value = &n;
    VARIANT_BOOL found = 5;
    int missing = 0;
    EXPECT_EQ(map.Lookup(&missing, &value, &found), S_OK);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(value, static_cast<void*>(&n)); // unchanged
    EXPECT_EQ(map.Lookup(&keys[7], &value, &found), S_OK);
    EXPECT_EQ(found, -1);
    EXPECT_EQ(value, static_cast<void*>(&keys[7] + 1));
    EXPECT_EQ(map.Lookup(&keys[7], nullptr, nullptr), S_OK);

    VARIANT_BOOL removed = 5;
    EXPECT_EQ(map.RemoveKey(&keys[7], &removed), S_OK);
    EXPECT_EQ(removed, -1);
    // Removing an absent key is no error either; only the flag tells the two outcomes apart.
    EXPECT_EQ(map.RemoveKey(&keys[7], &removed), S_OK);
    EXPECT_EQ(removed, 0);

    std::vector<int> seen(keys.size(), 0);
    POSITION pos = nullptr;
    map.GetStartPosition(&pos);
    while (pos != nullptr) {
        void* key = nullptr;
        ASSERT_EQ(map.GetNextAssoc(&pos, &key, nullptr), S_OK);
        // Turns the key back into its index by pointer difference; &keys[3] gives 3. The order of
        // the walk does not matter this way.
        ++seen[static_cast<int*>(key) - keys.data()];
    }
    // Each key must turn up exactly once, apart from the removed index 7. Index 3 still counts,
    // although its value is null.
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], i == 7 ? 0 : 1) << i;
    EXPECT_EQ(map.RemoveAll(), S_OK);
    EXPECT_EQ(map.GetCount(&n), S_OK);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(map.GetCount(nullptr), PNO);
    EXPECT_EQ(map.GetNextAssoc(nullptr, nullptr, nullptr), PNO);
}

TEST(MapOI, WithoutAMapEveryMethodAnswersUnexpected)
{
    MapOI m; // no map
    IRefMap_QN& map = m.m_xRefMap_QN;
    void* p = &m;
    LONG n = 0;
    POSITION pos = nullptr;
    EXPECT_EQ(map.QueryInterface(IID_IRefMap_QN, &p), E_UNEXPECTED);
    // The null output is checked before the missing map, hence PNO here and E_UNEXPECTED above.
    // The methods further down answer E_UNEXPECTED even with null arguments.
    EXPECT_EQ(map.QueryInterface(IID_IRefMap_QN, nullptr), PNO);
    // The return value is the bit pattern of E_UNEXPECTED and not a count. The object's own count
    // is untouched and stays 1.
    EXPECT_EQ(map.AddRef(), 0x8000FFFFu);
    EXPECT_EQ(map.Release(), 0x8000FFFFu);
    EXPECT_EQ(m.GetRef(), 1u);
    EXPECT_EQ(map.GetCount(&n), E_UNEXPECTED);
    EXPECT_EQ(map.SetAt(nullptr, nullptr), E_UNEXPECTED);
    EXPECT_EQ(map.Lookup(nullptr, nullptr, nullptr), E_UNEXPECTED);
    EXPECT_EQ(map.RemoveKey(nullptr, nullptr), E_UNEXPECTED);
    EXPECT_EQ(map.RemoveAll(), E_UNEXPECTED);
    EXPECT_EQ(map.GetStartPosition(&pos), E_UNEXPECTED);
    EXPECT_EQ(map.GetNextAssoc(&pos, nullptr, nullptr), E_UNEXPECTED);
}

TEST(MapOI, CopyOfAnOwnedMapOwnsItsOwnAssociations)
{
    MapOI src(true);
    int k = 0;
    src.m_pMap->SetAt(&k, &k);
    MapOI copy(src);
    ASSERT_NE(copy.m_pMap, src.m_pMap);
    EXPECT_EQ(copy.m_pMap->GetCount(), 1);
    // Emptying the copy must leave the source's association in place.
    copy.m_pMap->RemoveAll();
    EXPECT_EQ(src.m_pMap->GetCount(), 1);
}

// ---- slot order through the vtable ------------------------------------------------------------

TEST(ListSlots, IIterator64AndIList64OfBothImplementations)
{
    HVVoidPtrList list(true);
    CountedUnknown a;
    list.AddTail(static_cast<IUnknown*>(&a));
    // The same element twice: the nodes can be told apart by position only, which is what the
    // slots below are compared on.
    list.AddTail(static_cast<IUnknown*>(&a));
    ListOI oi(true, true);
    oi.SetByVal(true, false);
    oi.AddTail(static_cast<IUnknown*>(&a));
    oi.AddTail(static_cast<IUnknown*>(&a));
    for (CPtrList* l : {static_cast<CPtrList*>(&list), oi.m_pList}) {
        IIterator64* it = l == &list ? static_cast<IIterator64*>(&list.GetXIterator())
                                     : static_cast<IIterator64*>(&oi.m_xIterator);
        IList64* lst = l == &list ? static_cast<IList64*>(&list.GetXList())
                                  : static_cast<IList64*>(&oi.m_xList);
        const POSITION head = l->GetHeadPosition(), tail = l->GetTailPosition();
        LONGLONG n = 0;
        // In this numbering QueryInterface is slot 1, AddRef 2 and Release 3, so an interface's
        // own methods begin at 4.
        EXPECT_EQ(callSlot<HRESULT>(it, 4, &n), S_OK);
        EXPECT_EQ(n, 2);
        POSITION p = nullptr;
        EXPECT_EQ(callSlot<HRESULT>(it, 5, &p), S_OK);
        EXPECT_EQ(p, head);
        // Slot 6 steps forward from the head, which in a list of two lands on the tail. Slot 7
        // then sets the tail position and slot 8 steps back to the head. Swapping 6 and 7 would be
        // caught, since stepping forward from the tail gives null.
        EXPECT_EQ(callSlot<HRESULT>(it, 6, &p), S_OK);
        EXPECT_EQ(p, tail);
        EXPECT_EQ(callSlot<HRESULT>(it, 7, &p), S_OK);
        EXPECT_EQ(p, tail);
        EXPECT_EQ(callSlot<HRESULT>(it, 8, &p), S_OK);
        EXPECT_EQ(p, head);
        const ULONG before = callSlot<ULONG>(it, 2);
        EXPECT_EQ(callSlot<ULONG>(it, 3), before - 1);
        void* q = nullptr;
        EXPECT_EQ(callSlot<HRESULT>(it, 1, &IID_IList64, &q), S_OK);
        EXPECT_EQ(q, static_cast<void*>(lst));
        static_cast<IUnknown*>(q)->Release();

        IIterator64* got = nullptr;
        EXPECT_EQ(callSlot<HRESULT>(lst, 4, &got), S_OK);
        EXPECT_EQ(got, it);
        got->Release();
        IUnknown* e = nullptr;
        // The element is shared by both passes of the loop, so its count is cleared before the
        // single reference is checked.
        a.m_nRef = 0;
        EXPECT_EQ(callSlot<HRESULT>(lst, 5, head, &e), S_OK);
        EXPECT_EQ(e, static_cast<IUnknown*>(&a));
        EXPECT_EQ(a.m_nRef, 1u);
    }
}

TEST(ListSlots, IListYM)
{
    CountedUnknown a, b;
    ListOI oi(true, true);
    oi.SetByVal(true, false);
    IList_YM* ym = &oi.m_xList_YM;
    POSITION pa = nullptr, pb = nullptr, p = nullptr, q = nullptr;
    VARIANT_BOOL empty = 5;
    LONG n = -1;
    IUnknown* e = nullptr;
    struct Row {
        // Used only to label failures; the call inside check carries its own slot number, and the
        // two must be kept equal.
        int slot;
        std::function<void()> check;
    };
    // The rows run in this order and share the list and the captured variables, so they cannot be
    // sorted by slot. Adding b at the tail and a at the head gives a, b; SetAt on pb gives a, a;
    // the two inserts around pa give b, a, b, a, which is 4 nodes; RemoveAt leaves 3 and RemoveAll
    // none.
    const std::vector<Row> rows = {
        {19, [&] { EXPECT_EQ(callSlot<HRESULT>(ym, 19, &empty), S_OK); EXPECT_EQ(empty, -1); }},
        {12, [&] { EXPECT_EQ(callSlot<HRESULT>(ym, 12, static_cast<IUnknown*>(&b), &pb), S_OK); }},
        {11, [&] { EXPECT_EQ(callSlot<HRESULT>(ym, 11, static_cast<IUnknown*>(&a), &pa), S_OK); }},
        {4, [&] { EXPECT_EQ(callSlot<HRESULT>(ym, 4, &n), S_OK); EXPECT_EQ(n, 2); }},
        {7, [&] { EXPECT_EQ(callSlot<HRESULT>(ym, 7, &p), S_OK); EXPECT_EQ(p, pa); }},
        {8, [&] { EXPECT_EQ(callSlot<HRESULT>(ym, 8, &q), S_OK); EXPECT_EQ(q, pb); }},
        {9, [&] { EXPECT_EQ(callSlot<HRESULT>(ym, 9, &p), S_OK); EXPECT_EQ(p, pb); }},
        {10, [&] { EXPECT_EQ(callSlot<HRESULT>(ym, 10, &q), S_OK); EXPECT_EQ(q, pa); }},
        {5, [&] { EXPECT_EQ(callSlot<HRESULT>(ym, 5, pb, &e), S_OK); EXPECT_EQ(e, static_cast<IUnknown*>(&b)); }},
        {13, [&] { EXPECT_EQ(callSlot<HRESULT>(ym, 13, &e), S_OK); EXPECT_EQ(e, static_cast<IUnknown*>(&a)); }},
        {14, [&] { EXPECT_EQ(callSlot<HRESULT>(ym, 14, &e), S_OK); EXPECT_EQ(e, static_cast<IUnknown*>(&b)); }},
        {6, [&] { EXPECT_EQ(callSlot<HRESULT>(ym, 6, pb, static_cast<IUnknown*>(&a)), S_OK); }},
        {17, [&] { EXPECT_EQ(callSlot<HRESULT>(ym, 17, pa, static_cast<IUnknown*>(&b), &p), S_OK); EXPECT_EQ(oi.m_pList->GetHeadPosition(), p); }},
        {18, [&] { EXPECT_EQ(callSlot<HRESULT>(ym, 18, pa, static_cast<IUnknown*>(&b), &q), S_OK); EXPECT_EQ(oi.m_pList->GetCount(), 4); }},
        {15, [&] { EXPECT_EQ(callSlot<HRESULT>(ym, 15, pa), S_OK); EXPECT_EQ(oi.m_pList->GetCount(), 3); }},
        {16, [&] { EXPECT_EQ(callSlot<HRESULT>(ym, 16), S_OK); EXPECT_TRUE(oi.m_pList->IsEmpty()); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.slot);
        r.check();
    }
}

TEST(ListSlots, IRefMapQN)
{
    MapOI m(true);
    m.SetByVal(true, true);
    IRefMap_QN* map = &m.m_xRefMap_QN;
    int k = 0, v = 0;
    LONG n = -1;
    void* value = nullptr;
    VARIANT_BOOL flag = 5;
    POSITION pos = nullptr;
    // The association goes in first, because the count, lookup and walk that follow all need one.
    EXPECT_EQ(callSlot<HRESULT>(map, 5, static_cast<void*>(&k), static_cast<void*>(&v)), S_OK);
    EXPECT_EQ(callSlot<HRESULT>(map, 4, &n), S_OK);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(callSlot<HRESULT>(map, 6, static_cast<void*>(&k), &value, &flag), S_OK);
    EXPECT_EQ(value, &v);
    EXPECT_EQ(callSlot<HRESULT>(map, 9, &pos), S_OK);
    void* key = nullptr;
    EXPECT_EQ(callSlot<HRESULT>(map, 10, &pos, &key, &value), S_OK);
    EXPECT_EQ(key, &k);
    // Removal comes after the walk, since it empties the map.
    EXPECT_EQ(callSlot<HRESULT>(map, 7, static_cast<void*>(&k), &flag), S_OK);
    EXPECT_EQ(flag, -1);
    // Refills the map by an ordinary call; otherwise it would already be empty and the check of
    // RemoveAll would prove nothing.
    map->SetAt(&v, &v);
    EXPECT_EQ(callSlot<HRESULT>(map, 8), S_OK);
    EXPECT_EQ(m.m_pMap->GetCount(), 0);
    // The pair goes from 0 to 1 and back to 0. The map is a stack object, so reaching 0 must not
    // delete it.
    EXPECT_EQ(callSlot<ULONG>(map, 2), 1u);
    EXPECT_EQ(callSlot<ULONG>(map, 3), 0u);
}

} // namespace
