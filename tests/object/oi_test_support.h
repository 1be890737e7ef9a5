#pragma once
// Test support for the interface objects: calling a slot of an interface
// through its raw function-pointer table, as a separately built module's
// code does, and a plain counted IUnknown written as another module would.
#include <ymbase/object/interfaces.h>
#include <ymbase/object/results.h>
#include <ymbase/platform/com.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace oitest {

inline constexpr YM::HRESULT PNO = YM::YM_E_PARAMNOTOPTIONAL;
inline constexpr YM::HRESULT BAD = YM::YM_E_BADINDEX;

// Interface I of o (which must answer it), with the reference the query adds.
template <class I, class O>
I* query(O* o)
{
    void* out = nullptr;
    EXPECT_EQ(o->QueryInterface(YM::hvIidOf<I>(), &out), YM::S_OK);
    return static_cast<I*>(out);
}

// The elements of an array interface, read through GetCount and GetAt.
template <class T, class A>
std::vector<T> valuesOf(A* a)
{
    YM::LONG n = 0;
    a->GetCount(&n);
    std::vector<T> out(static_cast<std::size_t>(n));
    for (YM::LONG i = 0; i < n; ++i)
        a->GetAt(i, &out[static_cast<std::size_t>(i)]);
    return out;
}

// Calls slot `slot` (1-based: 1 QueryInterface, 2 AddRef, 3 Release, 4 the
// first method of the interface) of the interface at iface with args, reading
// the function from the interface's vtable as a caller in another module
// does: the object pointer first, then the arguments.
template <class R, class... A>
R callSlot(void* iface, int slot, A... args)
{
    using Fn = R (*)(void*, A...);
    void** table = *static_cast<void***>(iface);
    return reinterpret_cast<Fn>(table[slot - 1])(iface, args...);
}

// An object of another module: answers IUnknown (and one optional extra
// identifier) and counts its references. It lives on the stack; a count of
// 0 destroys nothing.
class CountedUnknown : public YM::IUnknown {
public:
    CountedUnknown() = default;
    explicit CountedUnknown(const YM::IID& extra) : m_extra(extra), m_bExtra(true) {}

    YM::HRESULT QueryInterface(YM::REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return YM::E_POINTER;
        if (riid == YM::IID_IUnknown || (m_bExtra && riid == m_extra)) {
            *ppv = this;
            ++m_nRef;
            return YM::S_OK;
        }
        *ppv = nullptr;
        return YM::E_NOINTERFACE;
    }
    YM::ULONG AddRef() override { return ++m_nRef; }
    YM::ULONG Release() override { return --m_nRef; }

    YM::ULONG m_nRef = 0;

private:
    YM::IID m_extra{};
    bool m_bExtra = false;
};

// The count of an interface: AddRef then Release, returning what Release gave.
inline YM::ULONG countOf(YM::IUnknown* p)
{
    p->AddRef();
    return p->Release();
}

} // namespace oitest
