/*
 * Lets callers reach pointer lists and pointer maps through COM interfaces. Nested X classes take
 * the interface calls, find their container through GetOwner() and work on its list or map, so the
 * container must outlive the use of its faces. In ListOI, m_bInterfaces decides what a stored
 * pointer is: an IUnknown when true, the CObject base of a counted object when false. Writing and
 * reading have to agree on this, which is why insertion passes through StoredForm and reading
 * through ReadElement. Work that may throw mostly runs inside hvGuarded, which turns exceptions
 * into HRESULT values.
 */
#include <ymbase/object/list_oi.h>

#include <ymbase/object/object_oi.h>

#include "interface_guard.h"

#include <memory>
#include <new>
#include <type_traits>

namespace YM {

namespace {

// ---- IIterator64 over any list: the steps both implementations share ----

HRESULT iterCount(const CPtrList& list, LONGLONG* count)
{
    if (count == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    *count = list.GetCount();
    return S_OK;
}

HRESULT iterEnd(const CPtrList& list, POSITION* pos, bool tail)
{
    if (pos == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    *pos = tail ? list.GetTailPosition() : list.GetHeadPosition();
    return S_OK;
}

// Moves *pos by one node and drops the element that GetNext or GetPrev returns, so a caller reads
// the element with GetAt before stepping. In a list of two, the head steps to the second node and
// then to null; a third call is refused because *pos is null.
HRESULT iterStep(const CPtrList& list, POSITION* pos, bool forward)
{
    if (pos == nullptr || *pos == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    // Stepping a local copy means the caller's position is written only once the step is done.
    POSITION p = *pos;
    if (forward)
        list.GetNext(p);
    else
        list.GetPrev(p);
    *pos = p;
    return S_OK;
}

// An element of a list in interfaces mode, handed out with a reference.
IUnknown* lendCounted(void* element)
{
    // The cast holds only if the pointer was stored as an IunKnown, so callers test interfaces
    // mode first. A null element passes through with no reference.
    auto* unk = static_cast<IUnknown*>(element);
    if (unk != nullptr)
        unk->AddRef();
    return unk;
}

// The two members of HVVoidPtrList's face, built in the list's storage.
struct VoidListFace {
    explicit VoidListFace(HVVoidPtrList* list) : iterator(list), list(list) {}
    HVVoidPtrList::XIterator iterator;
    HVVoidPtrList::XList list;
};

// Valid only after GetXIterator has run. The storage is declared as raw bytes, and std::launder is
// what makes the object created in them reachable through that address.
VoidListFace& faceIn(unsigned char* storage)
{
    return *std::launder(reinterpret_cast<VoidListFace*>(storage));
}

} // namespace

// ---- HVVoidPtrList's face ---------------------------------------------------------

HVVoidPtrList::XIterator& HVVoidPtrList::GetXIterator()
{
    // Builds both faces on the first call and returns the same objects afterwards. These checks
    // stop the build if the faces outgrow the storage or need stricter alignment than a pointer.
    static_assert(sizeof(VoidListFace) <= sizeof(m_xFace) && alignof(VoidListFace) <= alignof(void*),
                  "the face storage of HVVoidPtrList must hold both members");
    // Nothing has to destroy the faces when the list goes away, which holds only while their
    // destructors are trivial.
    static_assert(std::is_trivially_destructible_v<VoidListFace>);
    if (!m_bFaceBuilt) {
        ::new (static_cast<void*>(m_xFace)) VoidListFace(this);
        // Set after construction, because faceIn may be used only on a built face.
        m_bFaceBuilt = true;
    }
    return faceIn(m_xFace).iterator;
}

HVVoidPtrList::XList& HVVoidPtrList::GetXList()
{
    // Called for its side effect: it builds the XList together with the XIterator.
    GetXIterator();
    return faceIn(m_xFace).list;
}

HRESULT HVVoidPtrList::QueryInterface(REFIID riid, void** ppv)
{
    // XList is asked first, so it wins for an id that both faces would accept.
    if (hvAnswerSelf(GetXList(), riid, ppv, false) || hvAnswerSelf(GetXIterator(), riid, ppv, false))
        return S_OK;
    return hvNoInterface(ppv);
}

HRESULT HVVoidPtrList::XIterator::QueryInterface(REFIID riid, void** ppv)
{
    // Each face tries itself and then its sibling, so a client can get from the iterator to the
    // list and back.
    if (hvAnswerSelf(*this, riid, ppv, true) || hvAnswerSelf(GetOwner()->GetXList(), riid, ppv, false))
        return S_OK;
    return hvNoInterface(ppv);
}

HRESULT HVVoidPtrList::XIterator::GetCount(LONGLONG* count)
{
    return iterCount(*GetOwner(), count);
}

HRESULT HVVoidPtrList::XIterator::GetHeadPosition(POSITION* pos)
{
    return iterEnd(*GetOwner(), pos, false);
}

HRESULT HVVoidPtrList::XIterator::GetNext(POSITION* pos)
{
    return iterStep(*GetOwner(), pos, true);
}

HRESULT HVVoidPtrList::XIterator::GetTailPosition(POSITION* pos)
{
    return iterEnd(*GetOwner(), pos, true);
}

HRESULT HVVoidPtrList::XIterator::GetPrev(POSITION* pos)
{
    return iterStep(*GetOwner(), pos, false);
}

HRESULT HVVoidPtrList::XList::QueryInterface(REFIID riid, void** ppv)
{
    if (hvAnswerSelf(*this, riid, ppv, true) || hvAnswerSelf(GetOwner()->GetXIterator(), riid, ppv, false))
        return S_OK;
    return hvNoInterface(ppv);
}

// The iterator is a part of the list, not a separate object, so the caller's reference is counted
// on the list.
HRESULT HVVoidPtrList::XList::GetIterator(IIterator64** iterator)
{
    if (iterator == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    *iterator = &GetOwner()->GetXIterator();
    GetOwner()->AddRef();
    return S_OK;
}

HRESULT HVVoidPtrList::XList::GetAt(POSITION pos, IUnknown** element)
{
    // A caller that passes no place for the result gets S_OK, and the position is not even
    // checked.
    if (element == nullptr)
        return S_OK;
    if (pos == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    return hvGuarded(E_UNEXPECTED, [&] {
        HVVoidPtrList* list = GetOwner();
        // Read before *element is written, so an exception leaves the caller's variable alone. In
        // interfaces mode the caller receives a counted reference; otherwise the stored pointer
        // goes out as it is and there is no reference to release.
        void* e = list->GetAtVirt(pos);
        *element = list->GetInterfaces() ? lendCounted(e) : static_cast<IUnknown*>(e);
        return S_OK;
    });
}

// ---- ListOI ---------------------------------------------------------------------------

ListOI::ListOI()
{
    // A new object starts without references; the first AddRef comes from whoever takes it.
    m_nRefCount = 0;
}

ListOI::ListOI(bool interfaces) : ListOI()
{
    m_bInterfaces = interfaces;
}

// With ownList false no list is made here; EnsureList can still create one at the first call that
// needs it.
ListOI::ListOI(bool interfaces, bool ownList) : ListOI(interfaces)
{
    if (ownList) {
        m_pList = new HVVoidPtrList();
        m_bOwnList = true;
    }
}

// Borrows the list: m_bOwnList is not set, so the destructor leaves the list alone and the caller
// must keep it alive. The reader replaces element reads only; counting, stepping and writing still
// use the list itself.
ListOI::ListOI(CPtrList* list, ElementReader reader, bool interfaces) : ListOI(interfaces)
{
    m_pList = list;
    m_pfnReader = reader;
}

// An owned list is duplicated, so that two objects never delete the same one; a borrowed list is
// shared by both.
ListOI::ListOI(const ListOI& source)
    : RefObj(source), m_pfnReader(source.m_pfnReader), m_bInterfaces(source.m_bInterfaces)
{
    if (source.m_bOwnList && source.m_pList != nullptr) {
        // The unique_ptr frees the new list if AddTail throws, since the destructor does not run
        // for a half-built object. The pointers are copied, not the elements behind them.
        auto copy = std::make_unique<HVVoidPtrList>();
        copy->AddTail(source.m_pList);
        m_pList = copy.release();
        m_bOwnList = true;
    } else {
        m_pList = source.m_pList;
    }
    // The copy takes its own reference on the owner, which its destructor gives back.
    AttachOwner(source.m_pOwner);
}

ListOI::~ListOI()
{
    if (m_pOwner != nullptr)
        m_pOwner->Release();
    if (m_bOwnList)
        delete m_pList;
}

HRESULT ListOI::QueryInterface(REFIID riid, void** ppv)
{
    const HRESULT hr = hvAnswerQuery(*this, kNoIdentity, riid, ppv, m_xList, m_xIterator, m_xList_YM);
    // Only E_NOINTERFACE passes the question on to the owner; any other result of the object's own
    // lookup is final.
    if (hr == E_NOINTERFACE && m_pOwner != nullptr)
        return m_pOwner->QueryInterface(riid, ppv);
    return hr;
}

// Overwrites the fields without releasing an owner or deleting a list, so it is meant for an
// object that holds neither.
void ListOI::Construct()
{
    m_nRefCount = 0;
    m_pfnReader = nullptr;
    m_pList = nullptr;
    m_bInterfaces = false;
    m_bOwnList = false;
    m_pOwner = nullptr;
}

// Takes a reference that the destructor releases. An earlier owner is not released here, so attach
// only while m_pOwner is null.
void ListOI::AttachOwner(IUnknown* owner)
{
    m_pOwner = owner;
    if (owner != nullptr)
        owner->AddRef();
}

// Stores the pointer exactly as given, without StoredForm, so the caller must pass the form that
// m_bInterfaces calls for. Unlike the interface's AddTail, it throws when there is no list.
void ListOI::AddTail(void* element)
{
    if (m_pList == nullptr)
        throw new CInvalidArgException("ListOI::AddTail without a list");
    m_pList->AddTail(element);
}

CObject* ListOI::GetAtVirt(POSITION pos)
{
    // The reader comes before the list test and is handed m_pList even when that is null, so an
    // object with a reader can answer without a list.
    if (m_pfnReader != nullptr)
        return reinterpret_cast<CObject*>(m_pfnReader(m_pList, pos));
    if (m_pList == nullptr)
        throw new CInvalidArgException("ListOI without a list");
    // CObject* is only the carrier type here: in interfaces mode the address is really that of an
    // IUnknown, so nothing may be called on the result before the mode is checked.
    return reinterpret_cast<CObject*>(m_pList->GetAt(pos));
}

// Shared by both GetAt faces. The element is set only when the result is S_OK, and it comes back
// uncounted; the caller adds the reference where one is due.
HRESULT ListOI::ReadElement(POSITION pos, void*& element)
{
    if (pos == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    if (m_pList == nullptr && m_pfnReader == nullptr)
        return E_UNEXPECTED;
    return hvGuarded(E_UNEXPECTED, [&] {
        element = static_cast<void*>(GetAtVirt(pos));
        return S_OK;
    });
}

// Creates an owned list on first need. The allocation can throw, so interface methods call this
// inside hvGuarded.
CPtrList& ListOI::EnsureList()
{
    if (m_pList == nullptr) {
        m_pList = new HVVoidPtrList();
        m_bOwnList = true;
    }
    return *m_pList;
}

// Gives null when no RefObj stands behind the element, and callers then refuse it. The step
// through CObject* matters: readers cast the void* back to CObject*, which is right only if
// exactly that base address was stored.
void* ListOI::StoredForm(IUnknown* element) const
{
    if (m_bInterfaces)
        return element;
    // Only a counted object can later hand out its IUnknown again.
    return static_cast<CObject*>(hvIdentityAs<RefObj>(element));
}

HRESULT ListOI::InsertElement(POSITION pos, IUnknown* element, POSITION* newPos, bool after,
                              bool createList)
{
    // Tested before the element, so inserting relative to a position in an absent list answers
    // S_OK even for a null element, with *newPos untouched.
    if (m_pList == nullptr && !createList)
        return S_OK;
    if (element == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    return hvGuarded(E_UNEXPECTED, [&] {
        // Comes before the element is converted, so a refused element can still leave a new, empty
        // list behind.
        CPtrList& list = EnsureList();
        void* stored = StoredForm(element);
        if (stored == nullptr)
            return YM_E_PARAMNOTOPTIONAL;
        // A null position means the end of the list on the chosen side. With A, B stored,
        // inserting X before null gives X, A, B, and after null gives A, B, X.
        const POSITION p = after ? list.InsertAfter(pos, stored) : list.InsertBefore(pos, stored);
        if (newPos != nullptr)
            *newPos = p;
        return S_OK;
    });
}

// A null m_pList fails the cast as well, so one test covers a missing list and a list of another
// class. The forwarding methods below rely on it and let the exception reach their C++ caller.
HVVoidPtrList& ListOI::NeedVoidList() const
{
    auto* list = dynamic_cast<HVVoidPtrList*>(m_pList);
    if (list == nullptr)
        throw new CInvalidArgException("ListOI: the shown list is not an HVVoidPtrList");
    return *list;
}

INT_PTR ListOI::Count(POSITION from, POSITION to) const
{
    return NeedVoidList().Count(from, to);
}

void ListOI::CopyCyclic(ListOI& source, POSITION from, POSITION to)
{
    // Both objects must show an HVVoidPtrList; either one can raise the exception.
    NeedVoidList().CopyCyclic(source.NeedVoidList(), from, to);
}

void* ListOI::GetNextCyclic(POSITION& pos) const
{
    return NeedVoidList().GetNextCyclic(pos);
}

void* ListOI::GetNextCyclic(POSITION& pos, bool forward) const
{
    return NeedVoidList().GetNextCyclic(pos, forward);
}

void* ListOI::GetPrevCyclic(POSITION& pos) const
{
    return NeedVoidList().GetPrevCyclic(pos);
}

POSITION ListOI::GetStartPosition(bool head) const
{
    return NeedVoidList().GetStartPosition(head);
}

bool ListOI::IsNeighbourPosns(POSITION p, POSITION q) const
{
    return NeedVoidList().IsNeighbourPosns(p, q);
}

bool ListOI::IsValidList() const
{
    return NeedVoidList().IsValidList();
}

void* ListOI::Next(POSITION& pos, bool forward) const
{
    return NeedVoidList().Next(pos, forward);
}

void* ListOI::Next(POSITION& pos, bool forward, bool cyclic) const
{
    return NeedVoidList().Next(pos, forward, cyclic);
}

void ListOI::Remove(POSITION from, POSITION to)
{
    NeedVoidList().Remove(from, to);
}

POSITION ListOI::Remove(const void* p)
{
    return NeedVoidList().Remove(p);
}

void ListOI::RemoveCyclic(POSITION from, POSITION to)
{
    NeedVoidList().RemoveCyclic(from, to);
}

// ---- ListOI::XIterator ------------------------------------------------------------------

HRESULT ListOI::XIterator::QueryInterface(REFIID riid, void** ppv)
{
    // Ids the face does not know go to the ListOI, which tries its other faces and then its owner.
    return hvAnswerSelf(*this, riid, ppv, true) ? S_OK : GetOwner()->QueryInterface(riid, ppv);
}

HRESULT ListOI::XIterator::GetCount(LONGLONG* count)
{
    // Tested ahead of EnsureList so that a bad call does not create a list.
    if (count == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    // Without a list this creates one and reports 0, whereas XList_YM::GetCount leaves the
    // caller's variable unchanged.
    return hvGuarded(E_UNEXPECTED, [&] { return iterCount(GetOwner()->EnsureList(), count); });
}

HRESULT ListOI::XIterator::GetHeadPosition(POSITION* pos)
{
    const CPtrList* list = GetOwner()->m_pList;
    // A missing list is reported as an error here, even for a valid pos; XList_YM::GetHeadPosition
    // answers the same case with null and S_OK.
    return list != nullptr ? iterEnd(*list, pos, false) : YM_E_PARAMNOTOPTIONAL;
}

HRESULT ListOI::XIterator::GetNext(POSITION* pos)
{
    const CPtrList* list = GetOwner()->m_pList;
    return list != nullptr ? iterStep(*list, pos, true) : YM_E_PARAMNOTOPTIONAL;
}

HRESULT ListOI::XIterator::GetTailPosition(POSITION* pos)
{
    const CPtrList* list = GetOwner()->m_pList;
    return list != nullptr ? iterEnd(*list, pos, true) : YM_E_PARAMNOTOPTIONAL;
}

HRESULT ListOI::XIterator::GetPrev(POSITION* pos)
{
    const CPtrList* list = GetOwner()->m_pList;
    return list != nullptr ? iterStep(*list, pos, false) : YM_E_PARAMNOTOPTIONAL;
}

// ---- ListOI::XList ------------------------------------------------------------------------

HRESULT ListOI::XList::QueryInterface(REFIID riid, void** ppv)
{
    return hvAnswerSelf(*this, riid, ppv, true) ? S_OK : GetOwner()->QueryInterface(riid, ppv);
}

HRESULT ListOI::XList::GetIterator(IIterator64** iterator)
{
    if (iterator == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    void* p = nullptr;
    // A successful QueryInterface already counts the reference for the caller, so no AddRef
    // follows.
    if (GetOwner()->QueryInterface(IID_IIterator64, &p) != S_OK || p == nullptr)
        return E_UNEXPECTED;
    *iterator = static_cast<IIterator64*>(p);
    return S_OK;
}

HRESULT ListOI::XList::GetAt(POSITION pos, IUnknown** element)
{
    if (element == nullptr)
        return S_OK;
    void* e = nullptr;
    const HRESULT hr = GetOwner()->ReadElement(pos, e);
    if (hr == S_OK)
        *element = GetOwner()->m_bInterfaces ? lendCounted(e) : static_cast<IUnknown*>(e);
    return hr;
}

// ---- ListOI::XList_YM ----------------------------------------------------------------------

HRESULT ListOI::XList_YM::QueryInterface(REFIID riid, void** ppv)
{
    return hvAnswerSelf(*this, riid, ppv, true) ? S_OK : GetOwner()->QueryInterface(riid, ppv);
}

HRESULT ListOI::XList_YM::GetCount(LONG* count)
{
    const CPtrList* list = GetOwner()->m_pList;
    // Without a list the result is still S_OK and *count keeps its old value, so callers should
    // set it beforehand.
    if (count != nullptr && list != nullptr)
        *count = static_cast<LONG>(list->GetCount());
    return S_OK;
}

HRESULT ListOI::XList_YM::GetAt(POSITION pos, IUnknown** element)
{
    if (element == nullptr)
        return S_OK;
    void* e = nullptr;
    const HRESULT hr = GetOwner()->ReadElement(pos, e);
    if (hr != S_OK)
        return hr;
    // Stricter than XList::GetAt, which hands out a null element with S_OK.
    if (e == nullptr)
        return E_UNEXPECTED;
    if (GetOwner()->m_bInterfaces) {
        *element = lendCounted(e);
        return S_OK;
    }
    // Undoes StoredForm: the void* goes back to CObject* first, and only then can the dynamic_cast
    // look for the RefObj.
    auto* object = dynamic_cast<RefObj*>(static_cast<CObject*>(e));
    if (object == nullptr)
        return E_UNEXPECTED;
    // QueryInterface adds the reference, so a successful call gives a counted pointer in both
    // modes.
    return object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(element));
}

HRESULT ListOI::XList_YM::SetAt(POSITION pos, IUnknown* element)
{
    if (element == nullptr || pos == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    ListOI* o = GetOwner();
    return hvGuarded(E_UNEXPECTED, [&] {
        CPtrList& list = o->EnsureList();
        // Converted before the write, so a refused element leaves the slot as it was.
        void* stored = o->StoredForm(element);
        if (stored == nullptr)
            return YM_E_PARAMNOTOPTIONAL;
        list.SetAt(pos, stored);
        return S_OK;
    });
}

HRESULT ListOI::XList_YM::GetHeadPosition(POSITION* pos)
{
    if (pos == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    // No list looks like an empty one: the position is null and a walk ends before it starts.
    const CPtrList* list = GetOwner()->m_pList;
    *pos = list != nullptr ? list->GetHeadPosition() : nullptr;
    return S_OK;
}

HRESULT ListOI::XList_YM::GetTailPosition(POSITION* pos)
{
    if (pos == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    const CPtrList* list = GetOwner()->m_pList;
    *pos = list != nullptr ? list->GetTailPosition() : nullptr;
    return S_OK;
}

HRESULT ListOI::XList_YM::GetNext(POSITION* pos)
{
    return GetOwner()->m_xIterator.GetNext(pos);
}

HRESULT ListOI::XList_YM::GetPrev(POSITION* pos)
{
    return GetOwner()->m_xIterator.GetPrev(pos);
}

HRESULT ListOI::XList_YM::AddHead(IUnknown* element, POSITION* pos)
{
    // A null position with after set to false means the head; the last argument lets the first
    // insertion create the list.
    return GetOwner()->InsertElement(nullptr, element, pos, false, true);
}

HRESULT ListOI::XList_YM::AddTail(IUnknown* element, POSITION* pos)
{
    return GetOwner()->InsertElement(nullptr, element, pos, true, true);
}

HRESULT ListOI::XList_YM::GetHead(IUnknown** element)
{
    if (element == nullptr)
        return S_OK;
    const CPtrList* list = GetOwner()->m_pList;
    // Checks the list itself, so an object that has only a reader is refused here although GetAt
    // could serve it.
    if (list == nullptr || list->IsEmpty())
        return YM_E_PARAMNOTOPTIONAL;
    return GetAt(list->GetHeadPosition(), element);
}

HRESULT ListOI::XList_YM::GetTail(IUnknown** element)
{
    if (element == nullptr)
        return S_OK;
    const CPtrList* list = GetOwner()->m_pList;
    if (list == nullptr || list->IsEmpty())
        return YM_E_PARAMNOTOPTIONAL;
    return GetAt(list->GetTailPosition(), element);
}

// The position must belong to this list and is dead afterwards, so step past it before removing. A
// missing list counts as success.
HRESULT ListOI::XList_YM::RemoveAt(POSITION pos)
{
    if (pos == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    if (CPtrList* list = GetOwner()->m_pList)
        list->RemoveAt(pos);
    return S_OK;
}

HRESULT ListOI::XList_YM::RemoveAll()
{
    if (CPtrList* list = GetOwner()->m_pList)
        list->RemoveAll();
    return S_OK;
}

HRESULT ListOI::XList_YM::InsertBefore(POSITION pos, IUnknown* element, POSITION* newPos)
{
    // Creates no list, since a position cannot belong to a list that does not exist.
    return GetOwner()->InsertElement(pos, element, newPos, false, false);
}

HRESULT ListOI::XList_YM::InsertAfter(POSITION pos, IUnknown* element, POSITION* newPos)
{
    return GetOwner()->InsertElement(pos, element, newPos, true, false);
}

HRESULT ListOI::XList_YM::IsEmpty(VARIANT_BOOL* empty)
{
    const CPtrList* list = GetOwner()->m_pList;
    // As with GetCount, *empty is left unchanged when there is no list.
    if (empty != nullptr && list != nullptr)
        *empty = hvToVariantBool(list->IsEmpty());
    return S_OK;
}

// ---- MapOI ---------------------------------------------------------------------------------

MapOI::MapOI() = default;

MapOI::MapOI(bool ownMap)
{
    if (ownMap) {
        m_pMap = new CMapPtrToPtr();
        m_bOwnMap = true;
    }
}

// Copies an owned map pair by pair and shares a borrowed one. Keys and values are copied as plain
// pointers, so both maps refer to the same objects.
MapOI::MapOI(const MapOI& source) : RefObj(source)
{
    if (source.m_bOwnMap && source.m_pMap != nullptr) {
        auto copy = std::make_unique<CMapPtrToPtr>();
        void* key = nullptr;
        void* value = nullptr;
        // GetNextAssoc moves p itself and sets it to null after the last pair, hence the empty
        // step in the loop.
        for (POSITION p = source.m_pMap->GetStartPosition(); p != nullptr;) {
            source.m_pMap->GetNextAssoc(p, key, value);
            copy->SetAt(key, value);
        }
        m_pMap = copy.release();
        m_bOwnMap = true;
    } else {
        m_pMap = source.m_pMap;
    }
}

MapOI::~MapOI()
{
    if (m_bOwnMap)
        delete m_pMap;
}

HRESULT MapOI::QueryInterface(REFIID riid, void** ppv)
{
    return hvAnswerQuery(*this, kNoIdentity, riid, ppv, m_xRefMap_QN);
}

HRESULT MapOI::XRefMap_QN::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    // With no map the face refuses every id, even those MapOI itself would answer, and clears
    // *ppv.
    if (GetOwner()->m_pMap == nullptr) {
        *ppv = nullptr;
        return E_UNEXPECTED;
    }
    return GetOwner()->QueryInterface(riid, ppv);
}

// Without a map the count is untouched and the error code comes back as the number. Release tests
// the same pointer, so m_pMap must not turn null or non-null while references are out, or the two
// stop balancing.
ULONG MapOI::XRefMap_QN::AddRef()
{
    if (GetOwner()->m_pMap == nullptr)
        return static_cast<ULONG>(E_UNEXPECTED);
    return GetOwner()->AddRef();
}

ULONG MapOI::XRefMap_QN::Release()
{
    if (GetOwner()->m_pMap == nullptr)
        return static_cast<ULONG>(E_UNEXPECTED);
    return GetOwner()->Release();
}

HRESULT MapOI::XRefMap_QN::GetCount(LONG* count)
{
    const CMapPtrToPtr* map = GetOwner()->m_pMap;
    if (map == nullptr)
        return E_UNEXPECTED;
    if (count == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    *count = static_cast<LONG>(map->GetCount());
    return S_OK;
}

HRESULT MapOI::XRefMap_QN::SetAt(void* key, void* value)
{
    CMapPtrToPtr* map = GetOwner()->m_pMap;
    if (map == nullptr)
        return E_UNEXPECTED;
    return hvGuarded(E_UNEXPECTED, [&] {
        map->SetAt(key, value);
        return S_OK;
    });
}

HRESULT MapOI::XRefMap_QN::Lookup(void* key, void** value, VARIANT_BOOL* found)
{
    const CMapPtrToPtr* map = GetOwner()->m_pMap;
    if (map == nullptr)
        return E_UNEXPECTED;
    void* v = nullptr;
    const bool present = map->Lookup(key, v);
    // An absent key is no error: the result is S_OK, *found is false and *value keeps its old
    // content.
    if (present && value != nullptr)
        *value = v;
    if (found != nullptr)
        *found = hvToVariantBool(present);
    return S_OK;
}

HRESULT MapOI::XRefMap_QN::RemoveKey(void* key, VARIANT_BOOL* removed)
{
    CMapPtrToPtr* map = GetOwner()->m_pMap;
    if (map == nullptr)
        return E_UNEXPECTED;
    const bool was = map->RemoveKey(key);
    if (removed != nullptr)
        *removed = hvToVariantBool(was);
    return S_OK;
}

HRESULT MapOI::XRefMap_QN::RemoveAll()
{
    CMapPtrToPtr* map = GetOwner()->m_pMap;
    if (map == nullptr)
        return E_UNEXPECTED;
    map->RemoveAll();
    return S_OK;
}

HRESULT MapOI::XRefMap_QN::GetStartPosition(POSITION* pos)
{
    const CMapPtrToPtr* map = GetOwner()->m_pMap;
    if (map == nullptr)
        return E_UNEXPECTED;
    // StartPosition() is a marker for "before the first pair", not a real map position; only
    // GetNextAssoc of this face understands it.
    if (pos != nullptr)
        *pos = map->IsEmpty() ? nullptr : StartPosition();
    return S_OK;
}

HRESULT MapOI::XRefMap_QN::GetNextAssoc(POSITION* pos, void** key, void** value)
{
    const CMapPtrToPtr* map = GetOwner()->m_pMap;
    if (map == nullptr)
        return E_UNEXPECTED;
    if (pos == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    // Swaps the marker for the real first position. With two pairs, the first call gives one pair
    // and a real position, the second gives the other pair and null, and a third is refused.
    POSITION p = *pos == StartPosition() ? map->GetStartPosition() : *pos;
    // Also catches a map that was emptied after the marker was handed out.
    if (p == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    void* k = nullptr;
    void* v = nullptr;
    map->GetNextAssoc(p, k, v);
    if (key != nullptr)
        *key = k;
    if (value != nullptr)
        *value = v;
    *pos = p;
    return S_OK;
}

} // namespace YM
