#pragma once
// The interface-map piece: how an OI class (an object with interfaces)
// implements its component interfaces through nested X<Interface> members
// and answers QueryInterface for them.
//
// A nested member derives from InterfaceImpl<Owner, IName>. It holds a back
// pointer to its owner, set when the owner constructs it (no offset
// arithmetic), and forwards QueryInterface, AddRef and Release to the owner,
// so every interface of an object sees one count and one set of interfaces.
// A member that answers some identifiers or counts itself overrides those
// three methods.
//
// Declaring a class with two interfaces, the first one primary (it answers
// IUnknown):
//
//     class YM_API Thing : public RefObj {
//     public:
//         class XThing_YM : public InterfaceImpl<Thing, IThing_YM> {
//         public:
//             using InterfaceImpl::InterfaceImpl;
//             HRESULT DoIt(LONG n) override { return GetOwner()->DoIt(n); }
//         };
//         class XOther : public InterfaceImpl<Thing, IOther> { ... };
//
//         HRESULT QueryInterface(REFIID riid, void** ppv) override
//         {
//             return hvAnswerQuery(*this, hvIdentity(static_cast<RefObj*>(this)), riid, ppv,
//                                  m_xThing_YM, m_xOther);
//         }
//
//         XThing_YM m_xThing_YM{this};
//         XOther m_xOther{this};
//     };
//
// The members' copy constructor is deleted (a member belongs to one owner):
// an owner that can be copied defines its copy constructor and lets the
// default member initialisers bind the new members to the new owner.
// Assignment of a member does nothing, so an owner's assignment may be
// defaulted.
//
// A member that must answer an identifier other than its interface's own
// (several identifiers served by one member) is listed with
// hvInterfaceEntryAs<IOtherInterface>(m_xMember).
#include <ymbase/object/interfaces.h>
#include <ymbase/object/results.h>
#include <ymbase/platform/com.h>

#include <cstddef>

namespace YM {

// Base of a nested implementation member: the interface I, forwarding the
// three IUnknown operations to the owner (which answers QueryInterface,
// AddRef and Release, as a RefObj does).
template <class Owner, class I>
class InterfaceImpl : public I {
public:
    using interface_type = I;
    using owner_type = Owner;

    explicit InterfaceImpl(Owner* owner) noexcept : m_pOwner(owner) {}
    InterfaceImpl(const InterfaceImpl&) = delete;
    InterfaceImpl& operator=(const InterfaceImpl&) noexcept { return *this; }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        return m_pOwner->QueryInterface(riid, ppv);
    }
    ULONG AddRef() override { return m_pOwner->AddRef(); }
    ULONG Release() override { return m_pOwner->Release(); }

    // The object this member belongs to; never null.
    Owner* GetOwner() const noexcept { return m_pOwner; }

protected:
    ~InterfaceImpl() = default;

private:
    Owner* m_pOwner;
};

// One line of an interface map: the identifier, the pointer handed out for
// it and the same member seen as IUnknown.
struct InterfaceEntry {
    const IID* iid;
    void* face;
    IUnknown* unknown;
};

// The entry that answers interface I's identifier with member (as an I*).
template <class I, class X>
InterfaceEntry hvInterfaceEntryAs(X& member) noexcept
{
    I* p = &member;
    return {&hvIidOf<I>(), static_cast<void*>(p), p};
}

// The entry of a nested member for its own interface.
template <class X>
    requires requires { typename X::interface_type; }
InterfaceEntry hvInterfaceEntry(X& member) noexcept
{
    return hvInterfaceEntryAs<typename X::interface_type>(member);
}

inline InterfaceEntry hvInterfaceEntry(const InterfaceEntry& e) noexcept
{
    return e;
}

// Whether and how a class answers the identity query IID_RefObj.
struct IdentityAnswer {
    bool answers;
    void* address; // written to *ppv, no reference added; may be null
};

// The class answers IID_RefObj with address (the object as RefObj*, or an
// inner object that stands for it).
inline IdentityAnswer hvIdentity(void* address) noexcept
{
    return {true, address};
}

// The class does not answer IID_RefObj (E_NOINTERFACE).
inline constexpr IdentityAnswer kNoIdentity{false, nullptr};

// For a member that answers some identifiers itself: its own interface (and
// IUnknown when unknownToo) with the member's own pointer, adding a reference
// to the owner; true then. False, nothing written, for a null ppv or any
// other identifier.
template <class X>
bool hvAnswerSelf(X& member, REFIID riid, void** ppv, bool unknownToo)
{
    using I = typename X::interface_type;
    if (ppv == nullptr || !(riid == hvIidOf<I>() || (unknownToo && riid == IID_IUnknown)))
        return false;
    *ppv = static_cast<void*>(static_cast<I*>(&member));
    member.GetOwner()->AddRef();
    return true;
}

// The refusal of QueryInterface: YM_E_PARAMNOTOPTIONAL for a null ppv,
// otherwise null and E_NOINTERFACE.
inline HRESULT hvNoInterface(void** ppv) noexcept
{
    if (ppv == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    *ppv = nullptr;
    return E_NOINTERFACE;
}

// QueryInterface by the map (entries[0] is the primary interface):
// null ppv: YM_E_PARAMNOTOPTIONAL, nothing written. A listed identifier: its
// pointer, owner.AddRef(), S_OK. IUnknown: the primary member, AddRef, S_OK
// (an object's IUnknown pointer is therefore always the same). IID_RefObj,
// when answered: the identity address, no reference, S_OK. Otherwise null and
// E_NOINTERFACE.
template <class Owner>
HRESULT hvQueryInterfaceMap(Owner& owner, const IdentityAnswer& identity, REFIID riid,
                            void** ppv, const InterfaceEntry* entries, std::size_t count)
{
    if (ppv == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    for (std::size_t k = 0; k < count; ++k) {
        if (*entries[k].iid == riid) {
            *ppv = entries[k].face;
            owner.AddRef();
            return S_OK;
        }
    }
    if (count != 0 && riid == IID_IUnknown) {
        *ppv = static_cast<void*>(entries[0].unknown);
        owner.AddRef();
        return S_OK;
    }
    if (identity.answers && riid == IID_RefObj) {
        *ppv = identity.address;
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

// The same with the map given inline: each argument is a nested member (for
// its own interface) or an InterfaceEntry; the first is the primary.
template <class Owner, class... Members>
HRESULT hvAnswerQuery(Owner& owner, const IdentityAnswer& identity, REFIID riid, void** ppv,
                      Members&&... members)
{
    static_assert(sizeof...(Members) > 0, "an interface map needs a primary interface");
    const InterfaceEntry entries[] = {hvInterfaceEntry(members)...};
    return hvQueryInterfaceMap(owner, identity, riid, ppv, entries, sizeof...(Members));
}

} // namespace YM
