#pragma once
// The object bases that derived classes in other modules extend: QNObject
// (plain polymorphic base with kind tests by class name), ObjectEx (counted
// object with an owner and a type byte), ObjectYM (counted object with
// comparison, copy, clone and commands) and ObjectYMAdaptor (an ObjectYM
// standing for an object of another kind).
#include <ymbase/frame/state.h>
#include <ymbase/object/ref_obj.h>
#include <ymbase/platform/export.h>
#include <ymbase/platform/object.h>

#include <string>

namespace YM {

class Dictionary;
class OpC;
class QC;

class YM_API QNObject : public CObject {
public:
    QNObject() noexcept = default;
    // Copy and assignment copy nothing (there are no fields).
    QNObject(const QNObject&) noexcept : CObject() {}
    QNObject& operator=(const QNObject&) noexcept { return *this; }
    ~QNObject() override;

    // IsDerivedFrom_QN(GetRuntimeClass(), base). Throws CInvalidArgException*
    // for a null record or a null base.
    bool IsKindOf_QN(const CRuntimeClass* base) const;
    // True when cls or one of its bases carries the class name of base
    // (byte-wise), so that a record of another module matches. Throws
    // CInvalidArgException* when cls or base is null.
    bool IsDerivedFrom_QN(const CRuntimeClass* cls, const CRuntimeClass* base) const;

    // Defaults for derived classes: false, false, null.
    virtual bool Execute(OpC& context);
    virtual bool Execute(const char* command, Dictionary* params);
    virtual QNObject* Clone();
};

class YM_API ObjectEx : public RefObj {
public:
    // Count 1, owner null, ObjectEx by-value flag set, type 0.
    ObjectEx() noexcept;
    // Count 1, RefObj flag clear, owner and type of source, ObjectEx by-value
    // flag clear. A null source gives owner null and type 0.
    explicit ObjectEx(const ObjectEx* source) noexcept;
    // Count and RefObj flag as RefObj's copy takes them; owner, by-value
    // flag and type copied.
    ObjectEx(const ObjectEx& source) noexcept = default;
    ObjectEx& operator=(const ObjectEx&) noexcept = default;
    // A by-value ObjectEx has its count set to 0 first.
    ~ObjectEx() override;

    // Answers nothing: *ppv = null, E_NOINTERFACE (YM_E_PARAMNOTOPTIONAL for
    // a null ppv).
    HRESULT QueryInterface(REFIID riid, void** ppv) override;

    // Slots after RefObj's, in this order.
    virtual void OnModified(void* hint);
    // Destroys the object at once, whatever its count.
    virtual void Delete();
    virtual bool Execute(QC& query);
    virtual bool Execute(const char* command, Dictionary* params);
    // 1984 unless a derived class says otherwise.
    virtual ULONG GetData();
    virtual void SetData(ULONG data);

    // The owner is not reference-counted.
    void AttachOwner(CObject* owner) noexcept { m_pOwner = owner; }
    void DetachOwner() noexcept { m_pOwner = nullptr; }
    CObject* GetOwner() const noexcept { return m_pOwner; }
    unsigned char GetType() const noexcept { return m_nType; }
    // The ObjectEx by-value flag; the RefObj flag and the count are untouched.
    void SetByVal(bool byVal) noexcept { m_bByVal = byVal; }
    bool IsByVal() const noexcept { return m_bByVal; }

    CObject* m_pOwner = nullptr;
    bool m_bByVal = true;
    unsigned char m_nType = 0;
};

class YM_API ObjectYM : public RefObj {
public:
    // Count 1, not by value; a copy starts the same way.
    ObjectYM() noexcept = default;
    ObjectYM(const ObjectYM&) noexcept : RefObj() {}
    // Assignment does nothing.
    ObjectYM& operator=(const ObjectYM&) noexcept { return *this; }
    ~ObjectYM() override;

    // Null ppv: YM_E_PARAMNOTOPTIONAL. IObject_YM: a new wrapper face of this
    // object (count + 1 on the object). Anything else: RefObj's (the identity
    // query gives the object, everything else E_NOINTERFACE).
    HRESULT QueryInterface(REFIID riid, void** ppv) override;

    // Slots after RefObj's, in this order. Defaults: unknown (-1), false,
    // false, nothing, null.
    virtual ThreeState_YM IsSame(ObjectYM* other, Dictionary* params);
    virtual bool Execute(OpC& context);
    virtual bool Execute(const char* command, Dictionary* params);
    virtual void Copy(ObjectYM* source, Dictionary* params);
    virtual ObjectYM* Clone();

    // The IObject_YM face of obj into *ppv: ObjectYmOI::Create(obj, ppv), a
    // new wrapper on every call (count + 1 on obj).
    static HRESULT CreateObjectYmFace(ObjectYM* obj, void** ppv);

    // The OI type (a type name an object reports about itself on request)
    // of p: "" when p is null or offers no IObject_YM; else the IObject_YM
    // form's answer (the interface is released again).
    static std::string GetOiType(IUnknown* p);
    // "" when p is null, when its Execute("GetOiType", local dictionary)
    // fails or reports false; else the dictionary's string entry "OiType"
    // ("" when missing).
    static std::string GetOiType(IObject_YM* p);
};

class YM_API ObjectYMAdaptor : public ObjectYM {
public:
    // Nothing adapted, empty type name.
    ObjectYMAdaptor() = default;
    // Stores both; no reference is taken on adapted.
    ObjectYMAdaptor(void* adapted, std::string typeName);
    // Copy and assignment copy nothing: a copy starts empty.
    ObjectYMAdaptor(const ObjectYMAdaptor&) : ObjectYM() {}
    ObjectYMAdaptor& operator=(const ObjectYMAdaptor&) noexcept { return *this; }
    ~ObjectYMAdaptor() override;

    using ObjectYM::Copy;
    using ObjectYM::Execute;
    // True exactly for "Is_ObjectYMAdaptor" (case-sensitive); params unused.
    bool Execute(const char* command, Dictionary* params) override;
    // Does nothing.
    virtual void Copy(ObjectYMAdaptor* source, Dictionary* params);

    void* m_pAdapted = nullptr;   // an interface pointer when set through the wrapper
    std::string m_strTypeName;
};

} // namespace YM
