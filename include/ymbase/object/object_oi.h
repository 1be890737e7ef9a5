#pragma once
// The object wrappers through which another module reaches an object of this
// one: ObjectYmOI puts an ObjectYM behind IObject_YM (comparison, hash, copy,
// clone and named commands of the wrapped object) and Object_QnOI puts any
// RefObj behind IObject_QN (identity and an identity number).
//
// Named commands: "GetObjectYmOI" is answered by the wrapper itself (it
// stores its own address under the pointer entry "ObjectYmOI" of the
// command's dictionary); "GetOiType" is answered by objects that have an OI
// type (they store it under the string entry "OiType" and report true;
// ObjectYM::GetOiType asks for it); "Is_ObjectYMAdaptor" is answered by
// ObjectYMAdaptor.
#include <ymbase/object/interface_map.h>
#include <ymbase/object/interfaces.h>
#include <ymbase/object/objects.h>
#include <ymbase/object/ref_obj.h>
#include <ymbase/platform/export.h>

#include <string>

namespace YM {

// The object behind p as a T: the identity query IID_RefObj on p (a borrowed
// address, no reference), checked to be a T. Null when p is null, does not
// answer the identity query, or stands for something else.
template <class T>
T* hvIdentityAs(IUnknown* p)
{
    if (p == nullptr)
        return nullptr;
    void* identity = nullptr;
    if (p->QueryInterface(IID_RefObj, &identity) != S_OK || identity == nullptr)
        return nullptr;
    // Every identity this library hands out is a CObject (a RefObj or an
    // inner data object), at the start of its object.
    return dynamic_cast<T*>(static_cast<CObject*>(identity));
}

// IObject_YM over an ObjectYM. The wrapper holds no reference of its own on
// the wrapped object (except the one of the (obj, true) constructor) but
// mirrors every AddRef and Release of its own onto it, so each interface
// reference out is also a reference on the object. Its identity query is
// the wrapped object's: the identity of a wrapper's IObject_YM is the object
// it wraps.
class YM_API ObjectYmOI : public RefObj {
public:
    class YM_API XObject_YM : public InterfaceImpl<ObjectYmOI, IObject_YM> {
    public:
        using InterfaceImpl::InterfaceImpl;
        // -1 when other's identity is the wrapped object, else 0. Null other
        // or result, or an other without identity: YM_E_PARAMNOTOPTIONAL.
        HRESULT IsSameObject(IUnknown* other, VARIANT_BOOL* result) override;
        // Null result: S_OK, nothing done. Null other: YM_E_PARAMNOTOPTIONAL.
        // Without a wrapped object: -1 (unknown). Otherwise the wrapped
        // object's IsSame with the object other wraps (found through other's
        // "GetObjectYmOI") and params' dictionary; 0 when other does not
        // answer that command. E_UNEXPECTED (result -1) when the local
        // dictionary cannot be asked for its interface.
        HRESULT IsSame(IObject_YM* other, IUnknown* params, ThreeState_YM* result) override;
        // HVHash::Hash of the wrapped object's address. Null hash:
        // YM_E_PARAMNOTOPTIONAL.
        HRESULT GetHash(ULONG* hash) override;
        // The wrapped object's Copy from the ObjectYM behind source, with the
        // dictionary behind params (or null). Null source:
        // YM_E_PARAMNOTOPTIONAL; a source that is no ObjectYM of this library,
        // or no wrapped object: E_UNEXPECTED. A wrapped NumArrayOI copies as
        // its IObject_QN::CopyFrom does (only from a source answering
        // IArrayNum; E_UNEXPECTED for any other).
        HRESULT Copy(IUnknown* source, IUnknown* params) override;
        // A new wrapper (count 1) around the wrapped object's Clone, which
        // takes over the clone's creation reference. Null clone:
        // YM_E_PARAMNOTOPTIONAL; no wrapped object or a null Clone: *clone =
        // null, E_UNEXPECTED.
        HRESULT Clone(IObject_YM** clone) override;
        // result (when not null) is first set to 0. "GetObjectYmOI": with a
        // dictionary behind params, stores this wrapper under "ObjectYmOI"
        // and sets result -1; S_OK either way. Any other command: the wrapped
        // object's Execute(command, dictionary or null), result -1 when it
        // returned true; S_OK. Null command: YM_E_PARAMNOTOPTIONAL; no wrapped
        // object: E_UNEXPECTED.
        HRESULT Execute(const char* command, IUnknown* params, VARIANT_BOOL* result) override;
    };

    // Nothing wrapped, count 0.
    ObjectYmOI() noexcept;
    // Wraps obj, count 0, no reference taken on obj.
    explicit ObjectYmOI(ObjectYM* obj) noexcept;
    // Wraps obj; with addRef count 1 and one AddRef on obj (when not null),
    // without it count 0.
    ObjectYmOI(ObjectYM* obj, bool addRef) noexcept;
    // Count 1; wraps a new ObjectYMAdaptor(adapted, typeName) (count 1);
    // adapted, when not null, is an IUnknown and gets one AddRef, which the
    // library never gives back.
    ObjectYmOI(void* adapted, std::string typeName);
    ObjectYmOI(const ObjectYmOI&) = delete;
    ObjectYmOI& operator=(const ObjectYmOI&) = delete;
    // Does nothing to the wrapped object.
    ~ObjectYmOI() override;

    // Null ppv: YM_E_PARAMNOTOPTIONAL. IObject_YM and IUnknown: the
    // XObject_YM member, with this wrapper's AddRef (so the wrapped object
    // gets one too). Anything else, the identity query included: the wrapped
    // object answers; without one, null and E_NOINTERFACE.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    // The wrapped object's Release (when there is one), then the wrapper's
    // own (which may destroy it); the wrapper's result.
    ULONG Release() override;
    // The wrapped object's AddRef (when there is one), then the wrapper's
    // own; the wrapper's new count.
    ULONG AddRef() override;

    // Null obj or ppv: YM_E_PARAMNOTOPTIONAL. Otherwise a new wrapper around
    // obj asked for IObject_YM into *ppv: the wrapper's count is then 1 and
    // obj has one more reference.
    static HRESULT Create(ObjectYM* obj, void** ppv);

    XObject_YM m_xObject_YM{this};
    ObjectYM* m_pObject = nullptr;
};

// IObject_QN over any RefObj, on which the wrapper holds one reference for its
// whole life. AddRef and Release are the wrapper's own (RefObj's).
class YM_API Object_QnOI : public RefObj {
public:
    class YM_API XObject_QN : public InterfaceImpl<Object_QnOI, IObject_QN> {
    public:
        using InterfaceImpl::InterfaceImpl;
        // 1 (not -1) when the wrapped object's own IObject_QN is other, else
        // 0; the value at result on entry is not read. No wrapped object:
        // E_UNEXPECTED; null result: YM_E_PARAMNOTOPTIONAL.
        HRESULT IsSameObject(IUnknown* other, VARIANT_BOOL* result) override;
        // The low 32 bits of the wrapper's address (when id is not null); no
        // wrapped object: E_UNEXPECTED.
        HRESULT GetId(ULONG* id) override;
        // Not implemented: YM_E_NOTIMPL (120).
        HRESULT CopyFrom(IUnknown* source) override;
        HRESULT Clone(IObject_QN** clone) override;
        HRESULT Reserved1() override;
        HRESULT Reserved2() override;
    };

    // Nothing wrapped, count 1.
    Object_QnOI() noexcept = default;
    // Wraps obj, count 1; obj (when not null) gets one AddRef, held until
    // destruction.
    explicit Object_QnOI(RefObj* obj) noexcept;
    Object_QnOI(const Object_QnOI&) = delete;
    Object_QnOI& operator=(const Object_QnOI&) = delete;
    // Releases the wrapped object.
    ~Object_QnOI() override;

    // Null ppv: YM_E_PARAMNOTOPTIONAL. IObject_QN and IUnknown: the
    // XObject_QN member, AddRef. Anything else: the wrapped object answers;
    // without one, null and E_NOINTERFACE.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;

    XObject_QN m_xObject_QN{this};
    RefObj* m_pObject = nullptr;
};

} // namespace YM
