#pragma once
// RefObj, the reference-counted base object, and OIObj, the base of
// interface objects that keep an owner alive.
//
// Counting rules: an object is born with count 1 (the creator's reference)
// unless its class says otherwise. QueryInterface for a real interface adds
// one reference that the caller gives back with Release; the identity query
// IID_RefObj lends the object's address and adds none. Release to 0 destroys
// the object unless it lives by value (SetByVal): a by-value object (a local,
// a member, an array element) ends with its owner's scope, and its count only
// tells how many interface references are out. Counts are plain integers:
// one thread at a time.
#include <ymbase/object/interfaces.h>
#include <ymbase/object/results.h>
#include <ymbase/platform/export.h>
#include <ymbase/platform/object.h>
#include <ymbase/platform/types.h>

namespace YM {

class YM_API RefObj : public CObject {
public:
    // Count 1, not by value.
    RefObj() noexcept = default;
    // Takes the source's count and by-value flag.
    RefObj(const RefObj& source) noexcept = default;
    // Assignment keeps this object's own count and flag.
    RefObj& operator=(const RefObj&) noexcept { return *this; }
    ~RefObj() override;

    // Slots after CObject's, in this order: QueryInterface, Release, AddRef.

    // IID_RefObj: *ppv = this (as RefObj*), S_OK, no reference added.
    // Anything else: *ppv = null, E_NOINTERFACE. ppv must not be null.
    virtual HRESULT QueryInterface(REFIID riid, void** ppv);
    // Count - 1. At 0 the object deletes itself unless it is by value; the
    // result is then 0 either way, otherwise the new count.
    virtual ULONG Release()
    {
        if (--m_nRefCount != 0)
            return m_nRefCount;
        return ReleaseLast();
    }
    // Count + 1; the new count.
    virtual ULONG AddRef() { return ++m_nRefCount; }

    // Count - 1 without any destruction (may wrap below 0); the new count.
    ULONG RemoveRef() noexcept { return --m_nRefCount; }
    ULONG GetRef() const noexcept { return m_nRefCount; }
    // Sets the by-value flag and gives up the creation reference (count - 1
    // unless it is 0).
    void SetByVal() noexcept { SetByVal(true, true); }
    // Sets the flag to byVal; with dropRef and a count above 0, count - 1.
    void SetByVal(bool byVal, bool dropRef) noexcept
    {
        m_bRefByVal = byVal;
        if (dropRef && m_nRefCount != 0)
            --m_nRefCount;
    }
    bool IsByVal() const noexcept { return m_bRefByVal; }

protected:
    // The count reached 0: deletes the object unless it is by value; 0. Out
    // of line, so that no caller's code holds a delete of a by-value local.
    ULONG ReleaseLast();

    ULONG m_nRefCount = 1; // references held on the object
    bool m_bRefByVal = false; // lives by value: a count of 0 never destroys it
};

// Base of interface objects that read an owner's data: holds one reference
// on its owner from AttachOwner to destruction, so the owner stays alive.
class YM_API OIObj : public RefObj {
public:
    // No owner, no inner object, count 1.
    OIObj() noexcept = default;
    // The source's count and flag, the same owner and inner object, with one
    // reference of its own on each of them that is set.
    OIObj(const OIObj& source);
    OIObj& operator=(const OIObj&) = delete;
    // Releases the owner; without an owner, releases the inner object.
    ~OIObj() override;

    // Stores owner and adds a reference to it (when not null). An owner
    // attached before is kept referenced (it is not released).
    void AttachOwner(IUnknown* owner);

    IUnknown* m_pOwner = nullptr; // one reference held
    RefObj* m_pInner = nullptr;   // released at destruction when there is no owner
};

} // namespace YM
