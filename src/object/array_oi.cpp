#include <ymbase/frame/double_qn.h>
#include <ymbase/object/array_oi.h>
#include <ymbase/object/object_oi.h>
#include <ymbase/object/object_type.h>
#include <ymbase/text/string_utils.h>

#include "interface_guard.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace YM {

namespace {

constexpr LONG kMaxCount = std::numeric_limits<LONG>::max();

[[noreturn]] void throwTooLong()
{
    throw std::length_error("vector<T> too long");
}

[[noreturn]] void throwBadSubscript()
{
    throw std::out_of_range("invalid vector<T> subscript");
}

// Throws the length error when an array of n elements cannot grow by one.
void needRoom(std::size_t n)
{
    if (n >= static_cast<std::size_t>(kMaxCount))
        throwTooLong();
}

// The index of the first element that satisfies pred, or -1.
template <class T, class P>
LONG indexWhere(const std::vector<T>& items, P pred)
{
    const auto it = std::find_if(items.begin(), items.end(), pred);
    return it == items.end() ? -1 : static_cast<LONG>(it - items.begin());
}

bool inside(LONG index, std::size_t n)
{
    return index >= 0 && static_cast<std::size_t>(index) < n;
}

// The element-by-element append of the array interfaces: each element of
// source, read through its GetCount and GetAt into a zeroed local, goes to
// self's own Add. The source's results are not checked; the first failing
// Add (no memory, a null element) ends the loop with its result.
template <class I, class T>
HRESULT appendThrough(I* self, I* source)
{
    LONG n = 0;
    source->GetCount(&n);
    for (LONG i = 0; i < n; ++i) {
        T v{};
        source->GetAt(i, &v);
        const HRESULT hr = self->Add(v);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Releases each element of items after taking them out of the array, so that
// an element whose last release reaches back into the array finds it empty.
void releaseTaken(std::vector<IUnknown*>& items)
{
    std::vector<IUnknown*> taken;
    taken.swap(items);
    for (IUnknown* p : taken)
        p->Release();
}

} // namespace

// ---- VectorArrayFace ------------------------------------------------------------------

template <class Owner, class I, class T>
HRESULT VectorArrayFace<Owner, I, T>::GetCount(LONG* count)
{
    if (count != nullptr)
        *count = static_cast<LONG>(this->GetOwner()->m_items.size());
    return S_OK;
}

template <class Owner, class I, class T>
HRESULT VectorArrayFace<Owner, I, T>::GetAt(LONG index, T* value)
{
    if (value == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    const auto& items = this->GetOwner()->m_items;
    if (!inside(index, items.size()))
        return YM_E_BADINDEX;
    *value = items[static_cast<std::size_t>(index)];
    return S_OK;
}

template <class Owner, class I, class T>
HRESULT VectorArrayFace<Owner, I, T>::SetAt(LONG index, T value)
{
    auto& items = this->GetOwner()->m_items;
    if (!inside(index, items.size()))
        return YM_E_BADINDEX;
    items[static_cast<std::size_t>(index)] = value;
    return S_OK;
}

template <class Owner, class I, class T>
HRESULT VectorArrayFace<Owner, I, T>::InsertAt(LONG index, T value)
{
    auto& items = this->GetOwner()->m_items;
    if (!inside(index, items.size() + 1))
        return YM_E_BADINDEX;
    needRoom(items.size());
    return hvGuarded(E_OUTOFMEMORY, [&] {
        items.insert(items.begin() + index, value);
        return S_OK;
    });
}

template <class Owner, class I, class T>
HRESULT VectorArrayFace<Owner, I, T>::Add(T value)
{
    auto& items = this->GetOwner()->m_items;
    needRoom(items.size());
    return hvGuarded(E_OUTOFMEMORY, [&] {
        items.push_back(value);
        return S_OK;
    });
}

template <class Owner, class I, class T>
HRESULT VectorArrayFace<Owner, I, T>::RemoveAt(LONG index)
{
    auto& items = this->GetOwner()->m_items;
    if (!inside(index, items.size()))
        return YM_E_BADINDEX;
    items.erase(items.begin() + index);
    return S_OK;
}

template <class Owner, class I, class T>
HRESULT VectorArrayFace<Owner, I, T>::RemoveAll()
{
    this->GetOwner()->m_items.clear();
    return S_OK;
}

template <class Owner, class I, class T>
HRESULT VectorArrayFace<Owner, I, T>::Copy(I* source)
{
    if (source == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    I* self = this;
    self->RemoveAll();
    return Append(source);
}

template <class Owner, class I, class T>
HRESULT VectorArrayFace<Owner, I, T>::Append(I* source)
{
    if (source == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    // A source of this class gives the same elements as its GetAt would, in
    // one block.
    if (const Owner* src = hvIdentityAs<Owner>(source)) {
        auto& items = this->GetOwner()->m_items;
        if (items.size() + src->m_items.size() >= static_cast<std::size_t>(kMaxCount))
            throwTooLong();
        return hvGuarded(E_OUTOFMEMORY, [&] {
            if (src == this->GetOwner()) {
                const std::size_t n = items.size();
                items.reserve(2 * n);
                std::copy_n(items.begin(), n, std::back_inserter(items));
            } else {
                items.insert(items.end(), src->m_items.begin(), src->m_items.end());
            }
            return S_OK;
        });
    }
    return appendThrough<I, T>(static_cast<I*>(this), source);
}

template class VectorArrayFace<ArrayDoubleOI, IArrayDouble_YM, double>;
template class VectorArrayFace<ArrayIntOI, IArrayInt_YM, LONG>;

// ---- ArrayDoubleOI --------------------------------------------------------------------

ArrayDoubleOI::ArrayDoubleOI()
{
    m_nRefCount = 0;
}

ArrayDoubleOI::ArrayDoubleOI(const ArrayDoubleOI& source) : RefObj(source), m_items(source.m_items) {}

ArrayDoubleOI::~ArrayDoubleOI() = default;

HRESULT ArrayDoubleOI::QueryInterface(REFIID riid, void** ppv)
{
    return hvAnswerQuery(*this, hvIdentity(static_cast<RefObj*>(this)), riid, ppv, m_xArrayDouble_YM);
}

HRESULT ArrayDoubleOI::XArrayDouble_YM::SetSize(LONG size)
{
    if (size < 0)
        throwTooLong();
    return hvGuarded(E_OUTOFMEMORY, [&] {
        GetOwner()->m_items.resize(static_cast<std::size_t>(size), 0.0);
        return S_OK;
    });
}

HRESULT ArrayDoubleOI::XArrayDouble_YM::Find(double value, double tolerance, LONG* index)
{
    if (index == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    *index = indexWhere(GetOwner()->m_items, [&](double e) { return DoubleQN::IsEqual(e, value, tolerance); });
    return S_OK;
}

// ---- ArrayIntOI ----------------------------------------------------------------------

ArrayIntOI::ArrayIntOI()
{
    m_nRefCount = 0;
}

ArrayIntOI::ArrayIntOI(const ArrayIntOI& source) : RefObj(source), m_items(source.m_items) {}

ArrayIntOI::~ArrayIntOI() = default;

HRESULT ArrayIntOI::QueryInterface(REFIID riid, void** ppv)
{
    return hvAnswerQuery(*this, hvIdentity(static_cast<RefObj*>(this)), riid, ppv, m_xArrayInt_YM);
}

HRESULT ArrayIntOI::XArrayInt_YM::Find(LONG value, LONG* index)
{
    if (index == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    *index = indexWhere(GetOwner()->m_items, [&](LONG e) { return e == value; });
    return S_OK;
}

// ---- ArrayBoolOI ------------------------------------------------------------------------

ArrayBoolOI::ArrayBoolOI()
{
    m_nRefCount = 0;
}

ArrayBoolOI::ArrayBoolOI(const ArrayBoolOI& source)
    : RefObj(source), m_words(source.m_words), m_nBits(source.m_nBits)
{
}

ArrayBoolOI::~ArrayBoolOI() = default;

HRESULT ArrayBoolOI::QueryInterface(REFIID riid, void** ppv)
{
    return hvAnswerQuery(*this, hvIdentity(static_cast<RefObj*>(this)), riid, ppv, m_xArrayBool_YM);
}

ArrayBoolOI* ArrayBoolOI::GetInverse(IArrayBool_YM* array)
{
    return hvIdentityAs<ArrayBoolOI>(array);
}

void ArrayBoolOI::SetBit(LONG i, bool v)
{
    uint32_t& w = m_words[std::size_t(i) / 32];
    const uint32_t mask = uint32_t(1) << (i % 32);
    w = v ? (w | mask) : (w & ~mask);
}

void ArrayBoolOI::Add(bool value)
{
    InsertBit(m_nBits, value);
}

void ArrayBoolOI::InsertBit(LONG i, bool v)
{
    needRoom(static_cast<std::size_t>(m_nBits));
    if (static_cast<std::size_t>(m_nBits) / 32 + 1 > m_words.size())
        m_words.push_back(0);
    // Shift the bits from i up by one place, from the top down.
    for (LONG k = m_nBits; k > i; --k)
        SetBit(k, GetBit(k - 1));
    ++m_nBits;
    SetBit(i, v);
}

void ArrayBoolOI::RemoveBit(LONG i)
{
    for (LONG k = i; k + 1 < m_nBits; ++k)
        SetBit(k, GetBit(k + 1));
    --m_nBits;
    SetBit(m_nBits, false);
    m_words.resize((static_cast<std::size_t>(m_nBits) + 31) / 32);
}

HRESULT ArrayBoolOI::XArrayBool_YM::GetCount(LONG* count)
{
    if (count != nullptr)
        *count = GetOwner()->m_nBits;
    return S_OK;
}

HRESULT ArrayBoolOI::XArrayBool_YM::GetAt(LONG index, VARIANT_BOOL* value)
{
    if (value == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    const ArrayBoolOI* o = GetOwner();
    if (!inside(index, static_cast<std::size_t>(o->m_nBits)))
        return YM_E_BADINDEX;
    *value = hvToVariantBool(o->GetBit(index));
    return S_OK;
}

HRESULT ArrayBoolOI::XArrayBool_YM::SetAt(LONG index, VARIANT_BOOL value)
{
    ArrayBoolOI* o = GetOwner();
    if (!inside(index, static_cast<std::size_t>(o->m_nBits)))
        return YM_E_BADINDEX;
    o->SetBit(index, value != 0);
    return S_OK;
}

HRESULT ArrayBoolOI::XArrayBool_YM::InsertAt(LONG index, VARIANT_BOOL value)
{
    ArrayBoolOI* o = GetOwner();
    if (!inside(index, static_cast<std::size_t>(o->m_nBits) + 1))
        return YM_E_BADINDEX;
    return hvGuarded(E_OUTOFMEMORY, [&] {
        o->InsertBit(index, value != 0);
        return S_OK;
    });
}

HRESULT ArrayBoolOI::XArrayBool_YM::Add(VARIANT_BOOL value)
{
    return InsertAt(GetOwner()->m_nBits, value);
}

HRESULT ArrayBoolOI::XArrayBool_YM::RemoveAt(LONG index)
{
    ArrayBoolOI* o = GetOwner();
    if (!inside(index, static_cast<std::size_t>(o->m_nBits)))
        return YM_E_BADINDEX;
    o->RemoveBit(index);
    return S_OK;
}

HRESULT ArrayBoolOI::XArrayBool_YM::RemoveAll()
{
    ArrayBoolOI* o = GetOwner();
    o->m_words.clear();
    o->m_nBits = 0;
    return S_OK;
}

HRESULT ArrayBoolOI::XArrayBool_YM::Find(VARIANT_BOOL value, LONG* index)
{
    if (index == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    const ArrayBoolOI* o = GetOwner();
    *index = -1;
    for (LONG i = 0; i < o->m_nBits; ++i)
        if (o->GetBit(i) == (value != 0)) {
            *index = i;
            break;
        }
    return S_OK;
}

HRESULT ArrayBoolOI::XArrayBool_YM::Copy(IArrayBool_YM* source)
{
    ArrayBoolOI* o = GetOwner();
    RemoveAll(); // a copy from the array itself leaves it empty
    const ArrayBoolOI* src = GetInverse(source);
    if (src == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    return hvGuarded(E_OUTOFMEMORY, [&] {
        o->m_words = src->m_words;
        o->m_nBits = src->m_nBits;
        return S_OK;
    });
}

HRESULT ArrayBoolOI::XArrayBool_YM::Append(IArrayBool_YM* source)
{
    if (source == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    return hvGuarded(E_OUTOFMEMORY, [&] { return appendThrough<IArrayBool_YM, VARIANT_BOOL>(this, source); });
}

// ---- ArrayOI ---------------------------------------------------------------------------

ArrayOI::ArrayOI()
{
    m_nRefCount = 0;
}

ArrayOI::ArrayOI(bool withStorage) : ArrayOI()
{
    if (withStorage)
        m_pItems = new std::vector<IUnknown*>();
}

ArrayOI::ArrayOI(const ArrayOI& source) : RefObj(source)
{
    if (source.m_pItems == nullptr)
        return;
    m_pItems = new std::vector<IUnknown*>(*source.m_pItems);
    for (IUnknown* p : *m_pItems)
        p->AddRef();
}

ArrayOI::~ArrayOI()
{
    if (m_pItems == nullptr)
        return;
    releaseTaken(*m_pItems);
    delete m_pItems;
}

HRESULT ArrayOI::QueryInterface(REFIID riid, void** ppv)
{
    return hvAnswerQuery(*this, hvIdentity(static_cast<RefObj*>(this)), riid, ppv, m_xArray_YM);
}

void ArrayOI::Add(IUnknown* item)
{
    if (m_pItems == nullptr || item == nullptr)
        return;
    needRoom(m_pItems->size());
    m_pItems->push_back(item);
    item->AddRef();
}

void ArrayOI::ReleaseAll()
{
    if (m_pItems == nullptr)
        return;
    for (IUnknown* p : *m_pItems)
        p->Release();
}

HRESULT ArrayOI::XArray_YM::GetCount(LONG* count)
{
    const std::vector<IUnknown*>* items = GetOwner()->m_pItems;
    if (items == nullptr)
        return E_UNEXPECTED;
    if (count != nullptr)
        *count = static_cast<LONG>(items->size());
    return S_OK;
}

HRESULT ArrayOI::XArray_YM::GetAt(LONG index, IUnknown** item)
{
    const std::vector<IUnknown*>* items = GetOwner()->m_pItems;
    if (items == nullptr)
        return E_UNEXPECTED;
    if (!inside(index, items->size()))
        throwBadSubscript();
    if (item == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    *item = (*items)[static_cast<std::size_t>(index)];
    return S_OK;
}

HRESULT ArrayOI::XArray_YM::SetAt(LONG index, IUnknown* item)
{
    std::vector<IUnknown*>* items = GetOwner()->m_pItems;
    if (items == nullptr)
        return E_UNEXPECTED;
    if (item == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    if (!inside(index, items->size()))
        return YM_E_BADINDEX;
    IUnknown*& slot = (*items)[static_cast<std::size_t>(index)];
    IUnknown* old = slot;
    item->AddRef();
    slot = item;
    old->Release();
    return S_OK;
}

HRESULT ArrayOI::XArray_YM::InsertAt(LONG index, IUnknown* item)
{
    std::vector<IUnknown*>* items = GetOwner()->m_pItems;
    if (items == nullptr)
        return E_UNEXPECTED;
    if (item == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    if (!inside(index, items->size() + 1))
        return YM_E_BADINDEX;
    needRoom(items->size());
    return hvGuarded(E_OUTOFMEMORY, [&] {
        items->insert(items->begin() + index, item);
        item->AddRef();
        return S_OK;
    });
}

HRESULT ArrayOI::XArray_YM::Add(IUnknown* item)
{
    std::vector<IUnknown*>* items = GetOwner()->m_pItems;
    if (items == nullptr)
        return E_UNEXPECTED;
    return InsertAt(static_cast<LONG>(items->size()), item);
}

HRESULT ArrayOI::XArray_YM::RemoveAt(LONG index)
{
    std::vector<IUnknown*>* items = GetOwner()->m_pItems;
    if (items == nullptr)
        return E_UNEXPECTED;
    if (!inside(index, items->size()))
        throwBadSubscript();
    IUnknown* removed = (*items)[static_cast<std::size_t>(index)];
    items->erase(items->begin() + index);
    removed->Release();
    return S_OK;
}

HRESULT ArrayOI::XArray_YM::RemoveAll()
{
    std::vector<IUnknown*>* items = GetOwner()->m_pItems;
    if (items == nullptr)
        return E_UNEXPECTED;
    releaseTaken(*items);
    return S_OK;
}

HRESULT ArrayOI::XArray_YM::Find(IUnknown* item, LONG* index)
{
    const std::vector<IUnknown*>* items = GetOwner()->m_pItems;
    if (items == nullptr)
        return E_UNEXPECTED;
    if (index == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    *index = indexWhere(*items, [&](const IUnknown* e) { return e == item; });
    return S_OK;
}

HRESULT ArrayOI::XArray_YM::Copy(IArray_YM* source)
{
    if (source == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    if (GetOwner()->m_pItems == nullptr)
        return E_UNEXPECTED;
    RemoveAll();
    return Append(source);
}

HRESULT ArrayOI::XArray_YM::Append(IArray_YM* source)
{
    if (source == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    if (GetOwner()->m_pItems == nullptr)
        return E_UNEXPECTED;
    return appendThrough<IArray_YM, IUnknown*>(this, source);
}

// ---- Array2OI ---------------------------------------------------------------------------

namespace {

// Reads element index of a foreign array as a loan: the reference that its
// GetAt adds is given back at once. The array's result; element is written
// only on S_OK.
HRESULT readLent(IArray* array, LONG index, IUnknown*& element)
{
    IUnknown* e = nullptr;
    const HRESULT hr = array->GetAt(index, &e);
    if (hr != S_OK)
        return hr;
    if (e != nullptr)
        e->Release();
    element = e;
    return S_OK;
}

} // namespace

LONG zglFindObj(IArray* array, IUnknown* item)
{
    if (array == nullptr)
        return -1;
    LONG n = 0;
    array->GetCount(&n);
    for (LONG i = 0; i < n; ++i) {
        IUnknown* e = nullptr;
        // An element that could not be read matches nothing.
        if (readLent(array, i, e) == S_OK && e == item)
            return i;
    }
    return -1;
}

namespace {

// The interface pointer of a VT_UNKNOWN VARIANT (read through the reference
// with VT_BYREF when byRef is allowed); false for anything else.
bool unknownOf(const VARIANT* item, bool byRef, IUnknown*& out)
{
    if (item == nullptr)
        return false;
    if (item->vt == VT_UNKNOWN) {
        out = item->punkVal;
        return true;
    }
    if (byRef && item->vt == (VT_UNKNOWN | VT_BYREF) && item->ppunkVal != nullptr) {
        out = *item->ppunkVal;
        return true;
    }
    return false;
}

VARIANT unknownVariant(IUnknown* p)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_UNKNOWN;
    v.punkVal = p;
    return v;
}

} // namespace

Array2OI::Array2OI()
{
    m_nRefCount = 0;
}

Array2OI::Array2OI(IArray* wrapped) : Array2OI()
{
    m_pArray = wrapped;
}

Array2OI::Array2OI(const Array2OI& source) : RefObj(source), m_pArray(source.m_pArray) {}

Array2OI::~Array2OI() = default;

HRESULT Array2OI::Create(IArray* wrapped, void** ppv)
{
    if (wrapped == nullptr || ppv == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    auto* o = new Array2OI(wrapped);
    return o->m_xArray2.QueryInterface(IID_IArray2, ppv);
}

HRESULT Array2OI::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    if (m_pArray != nullptr && (riid == IID_IArray2 || riid == IID_IUnknown)) {
        *ppv = static_cast<IArray2*>(&m_xArray2);
        m_xArray2.AddRef();
        return S_OK;
    }
    return hvAnswerQuery(*this, hvIdentity(static_cast<RefObj*>(this)), riid, ppv, m_xArray2, m_xArray_YM);
}

HRESULT Array2OI::XArray2::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    IArray* a = GetOwner()->m_pArray;
    if (a == nullptr) {
        *ppv = nullptr;
        return E_UNEXPECTED;
    }
    if (riid == IID_IArray2) {
        *ppv = static_cast<IArray2*>(this);
        AddRef();
        return S_OK;
    }
    return a->QueryInterface(riid, ppv);
}

ULONG Array2OI::XArray2::AddRef()
{
    IArray* a = GetOwner()->m_pArray;
    if (a == nullptr)
        return 1;
    GetOwner()->AddRef();
    return a->AddRef();
}

ULONG Array2OI::XArray2::Release()
{
    IArray* a = GetOwner()->m_pArray;
    if (a == nullptr)
        return 1;
    const ULONG r = a->Release();
    GetOwner()->Release(); // may destroy the object and this member
    return r;
}

HRESULT Array2OI::XArray2::GetCount(LONG* count)
{
    IArray* a = GetOwner()->m_pArray;
    return a != nullptr ? a->GetCount(count) : E_UNEXPECTED;
}

HRESULT Array2OI::XArray2::GetAt(LONG index, VARIANT* item)
{
    IArray* a = GetOwner()->m_pArray;
    if (a == nullptr)
        return E_UNEXPECTED;
    if (item == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    IUnknown* e = nullptr;
    if (a->GetAt(index, &e) != S_OK)
        return E_UNEXPECTED;
    *item = unknownVariant(e);
    return S_OK;
}

HRESULT Array2OI::XArray2::InsertAt(LONG index, VARIANT* item)
{
    IArray* a = GetOwner()->m_pArray;
    if (a == nullptr)
        return E_UNEXPECTED;
    IUnknown* p = nullptr;
    if (!unknownOf(item, false, p))
        return YM_E_PARAMNOTOPTIONAL;
    return a->SetAt(index, p);
}

HRESULT Array2OI::XArray2::RemoveAt(LONG index)
{
    IArray* a = GetOwner()->m_pArray;
    return a != nullptr ? a->RemoveAt(index) : E_UNEXPECTED;
}

HRESULT Array2OI::XArray2::Add(VARIANT* item)
{
    IArray* a = GetOwner()->m_pArray;
    if (a == nullptr)
        return E_UNEXPECTED;
    IUnknown* p = nullptr;
    if (!unknownOf(item, true, p))
        return YM_E_PARAMNOTOPTIONAL;
    return a->Add(p);
}

HRESULT Array2OI::XArray2::Find(VARIANT* item, LONG* index)
{
    IArray* a = GetOwner()->m_pArray;
    if (a == nullptr)
        return E_UNEXPECTED;
    IUnknown* p = nullptr;
    if (!unknownOf(item, false, p))
        return YM_E_PARAMNOTOPTIONAL;
    return a->Find(p, index);
}

HRESULT Array2OI::XArray2::Reserved1()
{
    return GetOwner()->m_pArray != nullptr ? YM_E_NOTIMPL : E_UNEXPECTED;
}

HRESULT Array2OI::XArray2::Reserved2()
{
    return GetOwner()->m_pArray != nullptr ? YM_E_NOTIMPL : E_UNEXPECTED;
}

HRESULT Array2OI::XArray2::SetAt(LONG index, VARIANT* item)
{
    return InsertAt(index, item);
}

HRESULT Array2OI::XArray2::RemoveAll()
{
    IArray* a = GetOwner()->m_pArray;
    return a != nullptr ? a->RemoveAll() : E_UNEXPECTED;
}

HRESULT Array2OI::XArray_YM::GetCount(LONG* count)
{
    return GetOwner()->m_xArray2.GetCount(count);
}

HRESULT Array2OI::XArray_YM::GetAt(LONG index, IUnknown** item)
{
    IArray* a = GetOwner()->m_pArray;
    if (a == nullptr)
        return E_UNEXPECTED;
    if (item == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    return readLent(a, index, *item);
}

HRESULT Array2OI::XArray_YM::SetAt(LONG index, IUnknown* item)
{
    VARIANT v = unknownVariant(item);
    return GetOwner()->m_xArray2.SetAt(index, &v);
}

HRESULT Array2OI::XArray_YM::InsertAt(LONG index, IUnknown* item)
{
    IArray* a = GetOwner()->m_pArray;
    return a != nullptr ? a->SetAt(index, item) : E_UNEXPECTED;
}

HRESULT Array2OI::XArray_YM::Add(IUnknown* item)
{
    IArray* a = GetOwner()->m_pArray;
    return a != nullptr ? a->Add(item) : E_UNEXPECTED;
}

HRESULT Array2OI::XArray_YM::RemoveAt(LONG index)
{
    IArray* a = GetOwner()->m_pArray;
    return a != nullptr ? a->RemoveAt(index) : E_UNEXPECTED;
}

HRESULT Array2OI::XArray_YM::RemoveAll()
{
    return GetOwner()->m_xArray2.RemoveAll();
}

HRESULT Array2OI::XArray_YM::Find(IUnknown* item, LONG* index)
{
    VARIANT v = unknownVariant(item);
    return GetOwner()->m_xArray2.Find(&v, index);
}

HRESULT Array2OI::XArray_YM::Copy(IArray_YM* source)
{
    if (source == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    GetOwner()->m_xArray2.RemoveAll();
    return Append(source);
}

HRESULT Array2OI::XArray_YM::Append(IArray_YM* source)
{
    if (source == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    return appendThrough<IArray_YM, IUnknown*>(this, source);
}

// ---- NumArrayOI -------------------------------------------------------------------------

NumArrayOI::NumArrayOI() = default;

NumArrayOI::NumArrayOI(bool ownStorage) : m_bOwnStorage(ownStorage)
{
    if (ownStorage)
        m_pArray = new CArray<double>();
}

NumArrayOI::NumArrayOI(const NumArrayOI& source) : ObjectYM(source)
{
    if (source.m_bOwnStorage && source.m_pArray != nullptr) {
        m_pArray = new CArray<double>(*source.m_pArray);
        m_bOwnStorage = true;
    } else {
        m_pArray = source.m_pArray;
    }
}

NumArrayOI::~NumArrayOI()
{
    if (m_bOwnStorage)
        delete m_pArray;
}

HRESULT NumArrayOI::CreateFrom(const CArray<double>& values, REFIID riid, void** ppv)
{
    return hvGuarded(E_OUTOFMEMORY, [&] {
        auto* o = new NumArrayOI(true);
        try {
            o->m_pArray->Copy(values);
        } catch (...) {
            o->Release();
            throw;
        }
        const HRESULT hr = o->QueryInterface(riid, ppv);
        o->Release(); // the creation reference: the caller holds the only one
        return hr;
    });
}

HRESULT NumArrayOI::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    if (riid == IID_ITypeBasic_QN) {
        *ppv = nullptr;
        if (m_pArray == nullptr)
            return kNumArrayNoStorageType;
        return hvGuarded(E_OUTOFMEMORY, [&] {
            return (new TypeBasicOI(eObjTypeNumericArray))->QueryInterface(IID_ITypeBasic_QN, ppv);
        });
    }
    if (riid == IID_IObject_YM)
        return ObjectYM::QueryInterface(riid, ppv);
    return hvAnswerQuery(*this, hvIdentity(static_cast<CObject*>(m_pArray)), riid, ppv, m_xArrayNum,
                         m_xObject_QN);
}

HRESULT NumArrayOI::XArrayNum::QueryInterface(REFIID riid, void** ppv)
{
    return hvAnswerSelf(*this, riid, ppv, true) ? S_OK : hvNoInterface(ppv);
}

HRESULT NumArrayOI::XArrayNum::GetCount(LONG* count)
{
    if (count != nullptr) {
        const CArray<double>* a = GetOwner()->m_pArray;
        *count = a != nullptr ? static_cast<LONG>(a->GetSize()) : 0;
    }
    return S_OK;
}

namespace {

// The storage of o when index is one of its elements; null otherwise.
CArray<double>* storageAt(NumArrayOI* o, LONG index)
{
    CArray<double>* a = o->m_pArray;
    if (a == nullptr || index < 0 || index >= a->GetSize())
        return nullptr;
    return a;
}

} // namespace

HRESULT NumArrayOI::XArrayNum::SetSize(LONG size)
{
    CArray<double>* a = GetOwner()->m_pArray;
    if (a == nullptr)
        return E_UNEXPECTED;
    if (size < 0)
        return YM_E_BADINDEX;
    return hvGuarded(E_OUTOFMEMORY, [&] {
        if (size == 0)
            a->RemoveAll();
        else
            a->SetSize(size);
        return S_OK;
    });
}

HRESULT NumArrayOI::XArrayNum::GetAt(LONG index, double* value)
{
    const CArray<double>* a = storageAt(GetOwner(), index);
    if (a == nullptr)
        return YM_E_BADINDEX;
    if (value != nullptr)
        *value = a->GetData()[index];
    return S_OK;
}

HRESULT NumArrayOI::XArrayNum::SetAt(LONG index, double value)
{
    CArray<double>* a = storageAt(GetOwner(), index);
    if (a == nullptr)
        return YM_E_BADINDEX;
    a->GetData()[index] = value;
    return S_OK;
}

HRESULT NumArrayOI::XArrayNum::InsertAt(LONG index, double value)
{
    CArray<double>* a = storageAt(GetOwner(), index);
    if (a == nullptr)
        return YM_E_BADINDEX;
    return hvGuarded(E_OUTOFMEMORY, [&] {
        a->InsertAt(index, value);
        return S_OK;
    });
}

HRESULT NumArrayOI::XArrayNum::Add(double value)
{
    CArray<double>* a = GetOwner()->m_pArray;
    if (a == nullptr)
        return E_UNEXPECTED;
    return hvGuarded(E_OUTOFMEMORY, [&] {
        a->Add(value);
        return S_OK;
    });
}

HRESULT NumArrayOI::XArrayNum::RemoveAt(LONG index)
{
    CArray<double>* a = storageAt(GetOwner(), index);
    if (a == nullptr)
        return YM_E_BADINDEX;
    a->RemoveAt(index);
    return S_OK;
}

HRESULT NumArrayOI::XArrayNum::RemoveAll()
{
    CArray<double>* a = GetOwner()->m_pArray;
    if (a == nullptr)
        return E_UNEXPECTED;
    a->RemoveAll();
    return S_OK;
}

HRESULT NumArrayOI::XObject_QN::IsSameObject(IUnknown* other, VARIANT_BOOL* result)
{
    if (result != nullptr)
        *result = hvToVariantBool(other == static_cast<IObject_QN*>(this));
    return S_OK;
}

HRESULT NumArrayOI::XObject_QN::GetId(ULONG* id)
{
    if (id != nullptr)
        *id = static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(this));
    return S_OK;
}

HRESULT NumArrayOI::XObject_QN::CopyFrom(IUnknown* source)
{
    if (source == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    CArray<double>* a = GetOwner()->m_pArray;
    if (a == nullptr)
        return E_UNEXPECTED;
    void* p = nullptr;
    if (source->QueryInterface(IID_IArrayNum, &p) != S_OK || p == nullptr)
        return E_UNEXPECTED;
    auto* num = static_cast<IArrayNum*>(p);
    const HRESULT hr = hvGuarded(E_OUTOFMEMORY, [&] {
        // Read first, then replace: the source may be this very array.
        LONG n = 0;
        num->GetCount(&n);
        CArray<double> values;
        values.SetSize(n > 0 ? n : 0);
        for (LONG i = 0; i < n; ++i)
            num->GetAt(i, &values.GetData()[i]);
        a->Copy(values);
        return S_OK;
    });
    num->Release();
    return hr;
}

HRESULT NumArrayOI::XObject_QN::Clone(IObject_QN** clone)
{
    if (clone == nullptr)
        return S_OK;
    const CArray<double>* a = GetOwner()->m_pArray;
    if (a == nullptr)
        return E_UNEXPECTED;
    return CreateFrom(*a, IID_IObject_QN, reinterpret_cast<void**>(clone));
}

HRESULT NumArrayOI::XObject_QN::Reserved1()
{
    return YM_E_NOTIMPL;
}

HRESULT NumArrayOI::XObject_QN::Reserved2()
{
    return YM_E_NOTIMPL;
}

// ---- TypeBasicOI -----------------------------------------------------------------------

TypeBasicOI::TypeBasicOI()
{
    m_nRefCount = 0;
}

TypeBasicOI::TypeBasicOI(int type) : TypeBasicOI()
{
    m_nType = type;
}

TypeBasicOI::TypeBasicOI(const TypeBasicOI& source) : RefObj(source), m_nType(source.m_nType) {}

TypeBasicOI::~TypeBasicOI() = default;

HRESULT TypeBasicOI::QueryInterface(REFIID riid, void** ppv)
{
    return hvAnswerQuery(*this, hvIdentity(static_cast<RefObj*>(this)), riid, ppv, m_xTypeBasic_QN);
}

HRESULT TypeBasicOI::XTypeBasic_QN::QueryInterface(REFIID riid, void** ppv)
{
    return hvAnswerSelf(*this, riid, ppv, false) ? S_OK : GetOwner()->QueryInterface(riid, ppv);
}

HRESULT TypeBasicOI::XTypeBasic_QN::GetType(LONG* type)
{
    if (type != nullptr)
        *type = GetOwner()->m_nType;
    return S_OK;
}

HRESULT TypeBasicOI::XTypeBasic_QN::GetTypeName(LONG type, BSTR* name)
{
    const std::string text = hvObjectTypeName(type);
    if (text.empty() || name == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    return hvGuarded(E_OUTOFMEMORY, [&] {
        HVString::CStringToBSTR(text, name);
        return S_OK;
    });
}

HRESULT TypeBasicOI::XTypeBasic_QN::GetCompatibleTypes(LONG, IArrayNum** types)
{
    if (types == nullptr)
        return S_OK;
    return hvGuarded(E_OUTOFMEMORY, [&] {
        CArray<int> codes;
        hvCompatibleObjectTypes(GetOwner()->m_nType, codes);
        CArray<double> values;
        for (INT_PTR i = 0; i < codes.GetSize(); ++i)
            values.Add(codes[i]);
        return NumArrayOI::CreateFrom(values, IID_IArrayNum, reinterpret_cast<void**>(types));
    });
}

} // namespace YM
