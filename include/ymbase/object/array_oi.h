#pragma once
// Array objects: ordered sequences handed to other modules through component
// interfaces.
//   ArrayDoubleOI  doubles behind IArrayDouble_YM
//   ArrayIntOI     signed 32-bit integers behind IArrayInt_YM
//   ArrayBoolOI    booleans (packed bits) behind IArrayBool_YM
//   ArrayOI        interface pointers behind IArray_YM (one reference held
//                  on every element)
//   Array2OI       another module's IArray behind IArray2 and IArray_YM
//   NumArrayOI     doubles with object behaviour behind IArrayNum and
//                  IObject_QN (an ObjectYM)
//   TypeBasicOI    an object type code behind ITypeBasic_QN
// All but NumArrayOI start with count 0 and are handed out by QueryInterface;
// the last Release destroys them with their elements. Indices are signed
// 32-bit. Interface methods return the result codes of object/results.h,
// write nothing on failure and throw nothing, except two standard errors:
// ArrayOI's GetAt and RemoveAt with an index outside 0 to n - 1 throw
// std::out_of_range("invalid vector<T> subscript"), and ArrayDoubleOI's
// SetSize with a negative size (or any growth of an array past 2^31 - 1
// elements) throws std::length_error("vector<T> too long").
#include <ymbase/object/interface_map.h>
#include <ymbase/object/interfaces.h>
#include <ymbase/object/objects.h>
#include <ymbase/object/ref_obj.h>
#include <ymbase/platform/array.h>
#include <ymbase/platform/com.h>
#include <ymbase/platform/export.h>

#include <cstdint>
#include <vector>

namespace YM {

// The methods the element arrays share, over the owner's m_items (a
// std::vector<T>). An index outside the array gives 0x8002000B (InsertAt
// accepts n, appending); a null out pointer 0x8002000F. Copy empties this
// array through its own RemoveAll, then (as Append) reads each element of
// source through source's GetCount and GetAt and appends it through this
// array's own Add (a source of the same class is read in one block, with
// the same result); a null source gives 0x8002000F. The source's results
// are not checked, but the first failing Add ends the loop with its result.
// Copy from the array itself empties it; Append from itself doubles it.
template <class Owner, class I, class T>
class YM_API VectorArrayFace : public InterfaceImpl<Owner, I> {
public:
    using InterfaceImpl<Owner, I>::InterfaceImpl;
    // Null count: S_OK, nothing written.
    HRESULT GetCount(LONG* count) override;
    HRESULT GetAt(LONG index, T* value) override;
    HRESULT SetAt(LONG index, T value) override;
    HRESULT InsertAt(LONG index, T value) override;
    HRESULT Add(T value) override;
    HRESULT RemoveAt(LONG index) override;
    HRESULT RemoveAll() override;
    HRESULT Copy(I* source) override;
    HRESULT Append(I* source) override;
};

// ---- ArrayDoubleOI -----------------------------------------------------------------

class YM_API ArrayDoubleOI : public RefObj {
public:
    class YM_API XArrayDouble_YM : public VectorArrayFace<ArrayDoubleOI, IArrayDouble_YM, double> {
    public:
        using VectorArrayFace::VectorArrayFace;
        // New elements are 0.0; surplus ones are dropped from the end. A
        // negative size throws std::length_error("vector<T> too long").
        HRESULT SetSize(LONG size) override;
        // Null index: 0x8002000F. The first element e with
        // DoubleQN::IsEqual(e, value, tolerance), or -1.
        HRESULT Find(double value, double tolerance, LONG* index) override;
    };

    // Empty, count 0.
    ArrayDoubleOI();
    // The source's count and by-value flag and a copy of its elements.
    ArrayDoubleOI(const ArrayDoubleOI& source);
    ArrayDoubleOI& operator=(const ArrayDoubleOI&) = delete;
    ~ArrayDoubleOI() override;

    // IArrayDouble_YM and IUnknown (the member, AddRef); IID_RefObj: the object.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    void Add(double value) { m_items.push_back(value); }

    XArrayDouble_YM m_xArrayDouble_YM{this};
    std::vector<double> m_items;
};

// ---- ArrayIntOI -------------------------------------------------------------------------

class YM_API ArrayIntOI : public RefObj {
public:
    class YM_API XArrayInt_YM : public VectorArrayFace<ArrayIntOI, IArrayInt_YM, LONG> {
    public:
        using VectorArrayFace::VectorArrayFace;
        // Null index: 0x8002000F. The first element equal to value, or -1.
        HRESULT Find(LONG value, LONG* index) override;
    };

    ArrayIntOI();
    ArrayIntOI(const ArrayIntOI& source);
    ArrayIntOI& operator=(const ArrayIntOI&) = delete;
    ~ArrayIntOI() override;

    // IArrayInt_YM and IUnknown; IID_RefObj: the object.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    void Add(int value) { m_items.push_back(value); }

    XArrayInt_YM m_xArrayInt_YM{this};
    std::vector<LONG> m_items;
};

// ---- ArrayBoolOI -----------------------------------------------------------------------

// Element i is bit i mod 32 of storage word i / 32; insertion and removal
// shift the following bits by one place.
class YM_API ArrayBoolOI : public RefObj {
public:
    // Values come in as VARIANT_BOOL (stored as value != 0) and go out as -1
    // or 0. Index and null-pointer results as for the other element arrays.
    class YM_API XArrayBool_YM : public InterfaceImpl<ArrayBoolOI, IArrayBool_YM> {
    public:
        using InterfaceImpl::InterfaceImpl;
        HRESULT GetCount(LONG* count) override;
        HRESULT GetAt(LONG index, VARIANT_BOOL* value) override;
        HRESULT SetAt(LONG index, VARIANT_BOOL value) override;
        HRESULT InsertAt(LONG index, VARIANT_BOOL value) override;
        HRESULT Add(VARIANT_BOOL value) override;
        HRESULT RemoveAt(LONG index) override;
        HRESULT RemoveAll() override;
        // Null index: 0x8002000F. The first bit equal to (value != 0), or -1.
        HRESULT Find(VARIANT_BOOL value, LONG* index) override;
        // Empties this array; then takes source's bits and bit count
        // wholesale. A source that is not an ArrayBoolOI of this library (no
        // identity, or another object's): 0x8002000F, this array left empty.
        HRESULT Copy(IArrayBool_YM* source) override;
        // Appends source's bits, read through its GetCount and GetAt.
        HRESULT Append(IArrayBool_YM* source) override;
    };

    ArrayBoolOI();
    // The source's count and by-value flag, storage words and bit count.
    ArrayBoolOI(const ArrayBoolOI& source);
    ArrayBoolOI& operator=(const ArrayBoolOI&) = delete;
    ~ArrayBoolOI() override;

    // IArrayBool_YM and IUnknown; IID_RefObj: the object.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    void Add(bool value);
    // The object behind array (its identity, no reference added); null for
    // a null pointer or one that is not an ArrayBoolOI.
    static ArrayBoolOI* GetInverse(IArrayBool_YM* array);

    bool GetBit(LONG i) const { return (m_words[std::size_t(i) / 32] >> (i % 32)) & 1u; }
    void SetBit(LONG i, bool v);
    void InsertBit(LONG i, bool v);
    void RemoveBit(LONG i);

    XArrayBool_YM m_xArrayBool_YM{this};
    std::vector<uint32_t> m_words;
    LONG m_nBits = 0;
};

// ---- ArrayOI --------------------------------------------------------------------------

// Holds one reference on every element: an element comes in with AddRef and
// goes out with Release when it is removed, replaced or the array is
// destroyed. Elements are non-null; GetAt lends them (no reference added).
class YM_API ArrayOI : public RefObj {
public:
    // Every method needs storage: without it E_UNEXPECTED. A null element or
    // out pointer: 0x8002000F.
    class YM_API XArray_YM : public InterfaceImpl<ArrayOI, IArray_YM> {
    public:
        using InterfaceImpl::InterfaceImpl;
        // Null count: S_OK, nothing written.
        HRESULT GetCount(LONG* count) override;
        // An index outside 0 to n - 1 throws std::out_of_range("invalid
        // vector<T> subscript"). *item = the element, lent.
        HRESULT GetAt(LONG index, IUnknown** item) override;
        // Index outside: 0x8002000B. Takes a reference on item and releases
        // the element it replaces.
        HRESULT SetAt(LONG index, IUnknown* item) override;
        // Index outside 0 to n: 0x8002000B. Takes a reference on item.
        HRESULT InsertAt(LONG index, IUnknown* item) override;
        HRESULT Add(IUnknown* item) override;
        // Index outside 0 to n - 1 throws std::out_of_range("invalid
        // vector<T> subscript"). Releases the removed element.
        HRESULT RemoveAt(LONG index) override;
        // Releases every element and empties the array.
        HRESULT RemoveAll() override;
        // Null index: 0x8002000F. The first element that is the same
        // pointer, or -1.
        HRESULT Find(IUnknown* item, LONG* index) override;
        // Null source: 0x8002000F; no storage: E_UNEXPECTED. RemoveAll, then
        // each element of source through this array's Add (a reference each);
        // an element that reads as null ends the copy with 0x8002000F.
        HRESULT Copy(IArray_YM* source) override;
        HRESULT Append(IArray_YM* source) override;
    };

    // No storage; count 0.
    ArrayOI();
    // Count 0; with withStorage an empty element sequence.
    explicit ArrayOI(bool withStorage);
    // The source's count and by-value flag; its own copy of the source's
    // element sequence, with a reference of its own on every element.
    ArrayOI(const ArrayOI& source);
    ArrayOI& operator=(const ArrayOI&) = delete;
    // ReleaseAll, then frees the storage.
    ~ArrayOI() override;

    // IArray_YM and IUnknown; IID_RefObj: the object.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    // Without storage nothing; otherwise appends item and AddRefs it (a
    // null item is not stored).
    void Add(IUnknown* item);
    // Release on every element; the elements stay in place.
    void ReleaseAll();

    XArray_YM m_xArray_YM{this};
    std::vector<IUnknown*>* m_pItems = nullptr; // null: no storage
};

// ---- Array2OI -------------------------------------------------------------------------

// Searches array for item by pointer identity: its index, or -1 (also for a
// null array or a count below 1). Each element read gets its reference back
// at once.
YM_API LONG zglFindObj(IArray* array, IUnknown* item);

// Another module's IArray behind IArray2 (elements as VT_UNKNOWN VARIANTs)
// and IArray_YM. The wrapped pointer is not owned and holds no reference of
// this object's; through IArray2 every reference on the object is also one
// on the wrapped array. Every method answers E_UNEXPECTED without a wrapped
// array.
class YM_API Array2OI : public RefObj {
public:
    class YM_API XArray2 : public InterfaceImpl<Array2OI, IArray2> {
    public:
        using InterfaceImpl::InterfaceImpl;
        // Null ppv: 0x8002000F. IArray2 (and IUnknown): this member with this
        // member's AddRef. Anything else: the wrapped array's QueryInterface.
        HRESULT QueryInterface(REFIID riid, void** ppv) override;
        // Without a wrapped array: 1, nothing changed. Otherwise the object's
        // count + 1, then the wrapped array's AddRef and its result.
        ULONG AddRef() override;
        // Without a wrapped array: 1. Otherwise the wrapped array's Release,
        // then the object's (at 0 it is destroyed); the wrapped array's result.
        ULONG Release() override;
        HRESULT GetCount(LONG* count) override;
        // Null item: 0x8002000F. A failed element read: E_UNEXPECTED.
        // Otherwise *item = {VT_UNKNOWN, the element with the reference the
        // wrapped array added}.
        HRESULT GetAt(LONG index, VARIANT* item) override;
        // Null item or not VT_UNKNOWN: 0x8002000F. The wrapped array stores
        // the element at index (its slot 6); its result.
        HRESULT InsertAt(LONG index, VARIANT* item) override;
        HRESULT RemoveAt(LONG index) override;
        // Null item, or a type other than VT_UNKNOWN (alone or with
        // VT_BYREF, then read through the reference): 0x8002000F.
        HRESULT Add(VARIANT* item) override;
        // Null item or not VT_UNKNOWN: 0x8002000F; the wrapped array's Find.
        HRESULT Find(VARIANT* item, LONG* index) override;
        // 120.
        HRESULT Reserved1() override;
        HRESULT Reserved2() override;
        // As InsertAt.
        HRESULT SetAt(LONG index, VARIANT* item) override;
        HRESULT RemoveAll() override;
    };

    // IArray_YM over the wrapped array; its IUnknown operations are the
    // object's (not mirrored to the wrapped array). GetAt lends the element
    // as every IArray_YM does: the reference the wrapped array adds on
    // reading is given back at once (null item: 0x8002000F; a failed read:
    // the wrapped array's result, nothing written).
    class YM_API XArray_YM : public InterfaceImpl<Array2OI, IArray_YM> {
    public:
        using InterfaceImpl::InterfaceImpl;
        HRESULT GetCount(LONG* count) override;
        HRESULT GetAt(LONG index, IUnknown** item) override;
        HRESULT SetAt(LONG index, IUnknown* item) override;
        HRESULT InsertAt(LONG index, IUnknown* item) override;
        HRESULT Add(IUnknown* item) override;
        HRESULT RemoveAt(LONG index) override;
        HRESULT RemoveAll() override;
        HRESULT Find(IUnknown* item, LONG* index) override;
        // Null source: 0x8002000F; empties the wrapped array, then the
        // element-by-element loop.
        HRESULT Copy(IArray_YM* source) override;
        HRESULT Append(IArray_YM* source) override;
    };

    // No wrapped array, count 0.
    Array2OI();
    // Wraps wrapped (no reference taken), count 0.
    explicit Array2OI(IArray* wrapped);
    // The count and by-value flag, and the same wrapped pointer (no reference).
    Array2OI(const Array2OI& source);
    Array2OI& operator=(const Array2OI&) = delete;
    ~Array2OI() override;

    // Null wrapped or ppv: 0x8002000F. Otherwise a new Array2OI(wrapped)
    // asked for IArray2 into *ppv: its count and the wrapped array's each
    // rise by one.
    static HRESULT Create(IArray* wrapped, void** ppv);

    // IArray2 and IUnknown: the XArray2 member, counted as XArray2::AddRef
    // counts (the object and the wrapped array); IArray_YM: the XArray_YM
    // member, the object's AddRef; IID_RefObj: the object, no reference.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;

    XArray2 m_xArray2{this};
    XArray_YM m_xArray_YM{this};
    IArray* m_pArray = nullptr;
};

// ---- NumArrayOI and TypeBasicOI --------------------------------------------------------

class TypeBasicOI;

// Doubles with object behaviour: an ObjectYM (count 1 at construction) over a
// growable array of doubles that it may own. The identity query answers the
// storage array (a CArray<double>*, null when there is none).
class YM_API NumArrayOI : public ObjectYM {
public:
    // Indices are checked: outside 0 to n - 1 gives 0x8002000B (InsertAt
    // included). Without storage n is 0, and the methods that change the
    // array without an index answer E_UNEXPECTED. Answers QueryInterface
    // itself: IArrayNum and IUnknown (this member, AddRef on the object);
    // anything else E_NOINTERFACE.
    class YM_API XArrayNum : public InterfaceImpl<NumArrayOI, IArrayNum> {
    public:
        using InterfaceImpl::InterfaceImpl;
        HRESULT QueryInterface(REFIID riid, void** ppv) override;
        // Null count: S_OK.
        HRESULT GetCount(LONG* count) override;
        // New elements 0.0; 0 frees the storage's memory; a negative size:
        // 0x8002000B.
        HRESULT SetSize(LONG size) override;
        // Index first, then a null value: S_OK, nothing written.
        HRESULT GetAt(LONG index, double* value) override;
        HRESULT SetAt(LONG index, double value) override;
        HRESULT InsertAt(LONG index, double value) override;
        HRESULT Add(double value) override;
        HRESULT RemoveAt(LONG index) override;
        HRESULT RemoveAll() override;
    };

    class YM_API XObject_QN : public InterfaceImpl<NumArrayOI, IObject_QN> {
    public:
        using InterfaceImpl::InterfaceImpl;
        // Null result: S_OK. -1 when other is this very IObject_QN pointer,
        // else 0.
        HRESULT IsSameObject(IUnknown* other, VARIANT_BOOL* result) override;
        // The low 32 bits of this member's address (nothing for null).
        HRESULT GetId(ULONG* id) override;
        // Null source: 0x8002000F; no storage: E_UNEXPECTED. The storage
        // becomes a copy of the elements of source read through its
        // IArrayNum; a source that does not answer IArrayNum: E_UNEXPECTED,
        // nothing changed.
        HRESULT CopyFrom(IUnknown* source) override;
        // Null clone: S_OK, nothing done. No storage: E_UNEXPECTED. A new
        // NumArrayOI with its own copy of the elements, handed out as its
        // IObject_QN; the caller holds its only reference.
        HRESULT Clone(IObject_QN** clone) override;
        // 120.
        HRESULT Reserved1() override;
        HRESULT Reserved2() override;
    };

    // No storage.
    NumArrayOI();
    // With ownStorage, an empty owned storage array.
    explicit NumArrayOI(bool ownStorage);
    // Count 1; its own copy of an owned storage array (owned by the copy), or
    // the same storage when the source does not own it.
    NumArrayOI(const NumArrayOI& source);
    NumArrayOI& operator=(const NumArrayOI&) = delete;
    // Deletes an owned storage array.
    ~NumArrayOI() override;

    // Null ppv: 0x8002000F. IArrayNum and IUnknown: the XArrayNum member;
    // IObject_QN: the XObject_QN member (each AddRef). IID_RefObj: the
    // storage array (S_OK also when null). ITypeBasic_QN: without storage the
    // plain number 5023, otherwise a new TypeBasicOI of type 16
    // (eObjTypeNumericArray). IObject_YM: a new wrapper face around this
    // object. Anything else: null, E_NOINTERFACE.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;

    // A new NumArrayOI owning a copy of values, handed out as I into *ppv;
    // the caller holds its only reference.
    static HRESULT CreateFrom(const CArray<double>& values, REFIID riid, void** ppv);

    XArrayNum m_xArrayNum{this};
    XObject_QN m_xObject_QN{this};
    CArray<double>* m_pArray = nullptr;
    bool m_bOwnStorage = false;
};

// The answer of NumArrayOI's QueryInterface(ITypeBasic_QN) without storage.
inline constexpr HRESULT kNumArrayNoStorageType = 5023;

// An object type code (EObjectType) behind ITypeBasic_QN; count 0.
class YM_API TypeBasicOI : public RefObj {
public:
    // Answers ITypeBasic_QN itself (AddRef on the object) and passes every
    // other identifier, IUnknown included, to the object.
    class YM_API XTypeBasic_QN : public InterfaceImpl<TypeBasicOI, ITypeBasic_QN> {
    public:
        using InterfaceImpl::InterfaceImpl;
        HRESULT QueryInterface(REFIID riid, void** ppv) override;
        // When type is not null, the object's code; S_OK.
        HRESULT GetType(LONG* type) override;
        // The short type name of the code type (the argument, not the
        // object's own) as a new BSTR; a code without name or a null name:
        // 0x8002000F.
        HRESULT GetTypeName(LONG type, BSTR* name) override;
        // Null types: S_OK. The codes compatible with the object's own, as
        // the doubles of a new NumArrayOI handed out as its IArrayNum (the
        // caller holds its only reference); that query's result.
        HRESULT GetCompatibleTypes(LONG reserved, IArrayNum** types) override;
    };

    // Type 0, count 0.
    TypeBasicOI();
    explicit TypeBasicOI(int type);
    // The count and by-value flag, and the type code.
    TypeBasicOI(const TypeBasicOI& source);
    TypeBasicOI& operator=(const TypeBasicOI&) = delete;
    ~TypeBasicOI() override;

    // ITypeBasic_QN and IUnknown: the member, AddRef; IID_RefObj: the object.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;

    XTypeBasic_QN m_xTypeBasic_QN{this};
    int m_nType = 0;
};

} // namespace YM
