#pragma once
// Lists and maps handed to other modules through component interfaces:
//   ListOI   a list of untyped pointers behind IIterator64 (walk by
//            position), IList64 (read by position) and IList_YM (read,
//            insert, remove); IList64 is primary;
//   MapOI    a pointer-to-pointer map behind IRefMap_QN;
// and the face of HVVoidPtrList (circle/cyclic_list.h): IIterator64 and
// IList64 implemented by the list itself.
//
// Positions cross as 64-bit values: the address of a list node, or a map
// iteration position. A position stays valid until its node is removed.
// Lists borrow their elements: storing adds no reference and removing gives
// none back; only the methods that hand an element out add a reference to
// what they hand out, as each says. Interface methods return the result
// codes of object/results.h, write nothing on failure and never throw.
#include <ymbase/circle/cyclic_list.h>
#include <ymbase/object/interface_map.h>
#include <ymbase/object/interfaces.h>
#include <ymbase/object/ref_obj.h>
#include <ymbase/platform/com.h>
#include <ymbase/platform/export.h>
#include <ymbase/platform/maps.h>
#include <ymbase/platform/ptr_list.h>

#include <cstdint>

namespace YM {

// ---- HVVoidPtrList's face ------------------------------------------------------

// IIterator64 over the list. Answers IIterator64 and IUnknown with itself and
// IList64 with the XList member, each adding one to the list's count; AddRef
// and Release are the list's (which never destroy it).
class YM_API HVVoidPtrList::XIterator : public InterfaceImpl<HVVoidPtrList, IIterator64> {
public:
    using InterfaceImpl::InterfaceImpl;
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    // Null count: 0x8002000F; else the element count.
    HRESULT GetCount(LONGLONG* count) override;
    // Null pos: 0x8002000F; else the head (null for an empty list).
    HRESULT GetHeadPosition(POSITION* pos) override;
    // Null pos or a null position in it: 0x8002000F; else the next node's
    // position (null after the tail).
    HRESULT GetNext(POSITION* pos) override;
    HRESULT GetTailPosition(POSITION* pos) override;
    HRESULT GetPrev(POSITION* pos) override;
};

// IList64 over the list. Answers IList64 and IUnknown with itself and
// IIterator64 with the XIterator member, each adding one to the list's count.
class YM_API HVVoidPtrList::XList : public InterfaceImpl<HVVoidPtrList, IList64> {
public:
    using InterfaceImpl::InterfaceImpl;
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    // Null iterator: 0x8002000F; else the XIterator member, count + 1.
    HRESULT GetIterator(IIterator64** iterator) override;
    // Null element: S_OK, nothing done. Null pos: 0x8002000F. The element as
    // stored (GetAtVirt); with the interfaces flag a non-null element gets
    // one AddRef.
    HRESULT GetAt(POSITION pos, IUnknown** element) override;
};

// ---- ListOI -------------------------------------------------------------------------

class YM_API ListOI : public RefObj {
public:
    // Reads the element of a shown list at a position.
    using ElementReader = void* (*)(void* list, POSITION pos);

    // IIterator64. Without a list: GetCount first creates an empty owned
    // list; the other methods answer 0x8002000F.
    class YM_API XIterator : public InterfaceImpl<ListOI, IIterator64> {
    public:
        using InterfaceImpl::InterfaceImpl;
        // IIterator64 and IUnknown: this member; anything else: the object's.
        HRESULT QueryInterface(REFIID riid, void** ppv) override;
        HRESULT GetCount(LONGLONG* count) override;
        HRESULT GetHeadPosition(POSITION* pos) override;
        HRESULT GetNext(POSITION* pos) override;
        HRESULT GetTailPosition(POSITION* pos) override;
        HRESULT GetPrev(POSITION* pos) override;
    };

    // IList64, the primary interface.
    class YM_API XList : public InterfaceImpl<ListOI, IList64> {
    public:
        using InterfaceImpl::InterfaceImpl;
        HRESULT QueryInterface(REFIID riid, void** ppv) override;
        // Null iterator: 0x8002000F; the object's IIterator64 (E_UNEXPECTED
        // when that fails).
        HRESULT GetIterator(IIterator64** iterator) override;
        // Null element: S_OK. Null pos: 0x8002000F. No list and no reader:
        // E_UNEXPECTED. The element as GetAtVirt gives it; in interfaces
        // mode a non-null element gets one AddRef, in object mode none.
        HRESULT GetAt(POSITION pos, IUnknown** element) override;
    };

    // IList_YM. In object mode the list stores the identity (IID_RefObj) of
    // what comes in, which must be a counted object of this library (a
    // RefObj; anything else is refused with 0x8002000F), and hands out that
    // object's IUnknown.
    class YM_API XList_YM : public InterfaceImpl<ListOI, IList_YM> {
    public:
        using InterfaceImpl::InterfaceImpl;
        HRESULT QueryInterface(REFIID riid, void** ppv) override;
        // Null count or no list: S_OK, nothing written.
        HRESULT GetCount(LONG* count) override;
        // Null element: S_OK. Null pos: 0x8002000F. A null element (or no
        // list and no reader): E_UNEXPECTED. Interfaces mode: the element
        // with an AddRef; object mode: the object's QueryInterface(IUnknown)
        // and its result (E_UNEXPECTED when the stored element is no RefObj).
        HRESULT GetAt(POSITION pos, IUnknown** element) override;
        // Null element or null pos: 0x8002000F. Creates an empty owned list
        // when there is none. Object mode: no identity gives 0x8002000F.
        HRESULT SetAt(POSITION pos, IUnknown* element) override;
        // Null pos: 0x8002000F; without a list the position is null.
        HRESULT GetHeadPosition(POSITION* pos) override;
        HRESULT GetTailPosition(POSITION* pos) override;
        // As IIterator64::GetNext / GetPrev.
        HRESULT GetNext(POSITION* pos) override;
        HRESULT GetPrev(POSITION* pos) override;
        // Null element: 0x8002000F. Creates an empty owned list when there is
        // none; object mode: no identity gives 0x8002000F. pos, when not
        // null, receives the new node's position.
        HRESULT AddHead(IUnknown* element, POSITION* pos) override;
        HRESULT AddTail(IUnknown* element, POSITION* pos) override;
        // Null element: S_OK. No list or an empty list: 0x8002000F. Else
        // GetAt of the head (tail) position.
        HRESULT GetHead(IUnknown** element) override;
        HRESULT GetTail(IUnknown** element) override;
        // Null pos: 0x8002000F. With a list, removes the node at pos.
        HRESULT RemoveAt(POSITION pos) override;
        // With a list, removes every node.
        HRESULT RemoveAll() override;
        // Without a list: S_OK, nothing done. The element as AddHead takes it,
        // before (after) pos (a null pos: at the head / the tail).
        HRESULT InsertBefore(POSITION pos, IUnknown* element, POSITION* newPos) override;
        HRESULT InsertAfter(POSITION pos, IUnknown* element, POSITION* newPos) override;
        // Null empty or no list: S_OK, nothing written; -1 or 0.
        HRESULT IsEmpty(VARIANT_BOOL* empty) override;
    };

    // No list, no reader, no owner, both flags clear; count 0 (as for every
    // constructor).
    ListOI();
    explicit ListOI(bool interfaces);
    // With ownList, a new empty owned list (10 nodes a block).
    ListOI(bool interfaces, bool ownList);
    // Shows list (not owned) with reader (may be null).
    ListOI(CPtrList* list, ElementReader reader, bool interfaces);
    // The source's count and by-value flag, reader and interfaces flag; a
    // copy of an owned list (owned by the copy) or the same shown list; the
    // same owner with a reference of the copy's own.
    ListOI(const ListOI& source);
    ListOI& operator=(const ListOI&) = delete;
    // Releases the owner; deletes an owned list (not its elements).
    ~ListOI() override;

    // Null ppv: 0x8002000F. IList64 and IUnknown: XList; IIterator64:
    // XIterator; IList_YM: XList_YM; each with AddRef. Anything else: the
    // owner's QueryInterface when there is an owner, otherwise null and
    // E_NOINTERFACE.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;

    // Count, reader, list, flags and owner back to zero or null; releases
    // nothing.
    void Construct();
    // Stores owner and adds a reference to it (when not null); a former
    // owner is not released.
    void AttachOwner(IUnknown* owner);
    // Appends element as it is; the list must exist (CInvalidArgException).
    void AddTail(void* element);
    // The reader's answer when a reader is set, else the node's element; a
    // null pos without reader throws CInvalidArgException.
    virtual CObject* GetAtVirt(POSITION pos);
    void SetInterfaces(bool interfaces) { m_bInterfaces = interfaces; }

    // ---- the list operations of HVVoidPtrList, on the shown list ----
    // These need the shown list to be an HVVoidPtrList (the owned list is
    // one); otherwise, or without a list, they throw CInvalidArgException.
    INT_PTR Count(POSITION from, POSITION to) const;
    // Appends source's cyclic range to this list's tail.
    void CopyCyclic(ListOI& source, POSITION from, POSITION to);
    void* GetNextCyclic(POSITION& pos) const;
    void* GetNextCyclic(POSITION& pos, bool forward) const;
    void* GetPrevCyclic(POSITION& pos) const;
    POSITION GetStartPosition(bool head) const;
    bool IsNeighbourPosns(POSITION p, POSITION q) const;
    bool IsValidList() const;
    void* Next(POSITION& pos, bool forward) const;
    void* Next(POSITION& pos, bool forward, bool cyclic) const;
    void Remove(POSITION from, POSITION to);
    POSITION Remove(const void* p);
    void RemoveCyclic(POSITION from, POSITION to);

    XIterator m_xIterator{this};
    XList m_xList{this};
    XList_YM m_xList_YM{this};
    ElementReader m_pfnReader = nullptr;
    CPtrList* m_pList = nullptr;
    bool m_bInterfaces = false; // elements are interface pointers
    bool m_bOwnList = false;    // m_pList was made here and is deleted here
    IUnknown* m_pOwner = nullptr; // one reference held

private:
    // element = GetAtVirt(pos): 0x8002000F for a null pos, E_UNEXPECTED
    // without list and reader or when the reading throws.
    HRESULT ReadElement(POSITION pos, void*& element);
    // The shown list, created (owned) when there is none.
    CPtrList& EnsureList();
    // The form element is stored in: itself (interfaces mode) or its
    // identity (object mode); null when it has none.
    void* StoredForm(IUnknown* element) const;
    // Inserts element in its stored form before or after pos (null: at the
    // head / tail); without a list S_OK and nothing, unless createList.
    HRESULT InsertElement(POSITION pos, IUnknown* element, POSITION* newPos, bool after,
                          bool createList);
    HVVoidPtrList& NeedVoidList() const;
};

// ---- MapOI ---------------------------------------------------------------------------

class YM_API MapOI : public RefObj {
public:
    // IRefMap_QN. Every method, the IUnknown ones included, answers
    // E_UNEXPECTED when the object has no map (AddRef and Release then
    // change nothing and return 0x8000FFFF).
    class YM_API XRefMap_QN : public InterfaceImpl<MapOI, IRefMap_QN> {
    public:
        using InterfaceImpl::InterfaceImpl;
        HRESULT QueryInterface(REFIID riid, void** ppv) override;
        ULONG AddRef() override;
        ULONG Release() override;
        // Null count: 0x8002000F; the number of associations.
        HRESULT GetCount(LONG* count) override;
        // Sets or replaces the association for key.
        HRESULT SetAt(void* key, void* value) override;
        // found, when not null: -1 or 0; value, when not null and found: the
        // value (left unchanged otherwise).
        HRESULT Lookup(void* key, void** value, VARIANT_BOOL* found) override;
        // removed, when not null: -1 if there was an association, else 0.
        HRESULT RemoveKey(void* key, VARIANT_BOOL* removed) override;
        HRESULT RemoveAll() override;
        // Null pos: S_OK. Null for an empty map, else the start marker (the
        // position with all 64 bits set).
        HRESULT GetStartPosition(POSITION* pos) override;
        // Null pos, or a null position in it: 0x8002000F. The association at
        // the position (the start marker: the first one); key and value are
        // written where not null; pos moves to the next (null after the last).
        HRESULT GetNextAssoc(POSITION* pos, void** key, void** value) override;
    };

    // The start marker of an iteration through IRefMap_QN.
    static POSITION StartPosition() noexcept { return reinterpret_cast<POSITION>(~std::uintptr_t(0)); }

    // No map; count 1 (as for every constructor).
    MapOI();
    // With ownMap, a new empty owned map.
    explicit MapOI(bool ownMap);
    // The source's count and by-value flag; a copy of an owned map (owned by
    // the copy), or the same map when the source does not own it.
    MapOI(const MapOI& source);
    MapOI& operator=(const MapOI&) = delete;
    // Deletes an owned map.
    ~MapOI() override;

    // Null ppv: 0x8002000F. IRefMap_QN and IUnknown: XRefMap_QN, AddRef.
    // Anything else, the identity query included: null, E_NOINTERFACE.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;

    XRefMap_QN m_xRefMap_QN{this};
    CMapPtrToPtr* m_pMap = nullptr;
    bool m_bOwnMap = false;
};

} // namespace YM
