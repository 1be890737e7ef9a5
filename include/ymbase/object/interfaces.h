#pragma once
// Every component interface of the library, with its identifier.
//
// The identifiers are this library's own fixed GUIDs, shared by every module
// of the suite; they never change. IID_RefObj names no interface: it is the
// identity query, answered with the object's own address and no reference
// (see object/ref_obj.h). The slot order of each interface (after the three
// IUnknown slots) is the contract between modules: never insert, remove or
// reorder a method.
//
// Conventions of all methods: they return an HRESULT and never throw (apart
// from the out-of-range and length errors of two array objects); booleans
// cross as VARIANT_BOOL (-1 true, 0 false); `LONG` is the component
// standard's signed 32-bit "long"; names are 8-bit (UTF-8) text, strings
// handed out are new BSTRs that the caller frees. Result codes:
// object/results.h.
//
// hvIidOf<I>() gives the identifier of interface I; the interface-map piece
// (object/interface_map.h) uses it to answer QueryInterface.
#include <ymbase/frame/state.h>
#include <ymbase/platform/com.h>
#include <ymbase/platform/types.h>

namespace YM {

// The identifier of interface I (specialised for every interface below).
template <class I>
struct InterfaceId;

template <class I>
constexpr const IID& hvIidOf() noexcept
{
    return InterfaceId<I>::value;
}

// Defines IID_<I> and hvIidOf<I>(). The 16 bytes are given as in the GUID text
// form: Data1, Data2, Data3, then the eight bytes of Data4.
#define YM_INTERFACE_ID(I, d1, d2, d3, b0, b1, b2, b3, b4, b5, b6, b7)                  \
    inline constexpr IID IID_##I{d1, d2, d3, {b0, b1, b2, b3, b4, b5, b6, b7}};        \
    template <>                                                                          \
    struct InterfaceId<I> {                                                              \
        static constexpr const IID& value = IID_##I;                                     \
    };

template <>
struct InterfaceId<IUnknown> {
    static constexpr const IID& value = IID_IUnknown;
};

// The identity query: {AF2B7C28-9AAF-4A15-9BB5-CEAE0B5CC3AA}.
inline constexpr IID IID_RefObj{0xaf2b7c28, 0x9aaf, 0x4a15,
                                {0x9b, 0xb5, 0xce, 0xae, 0x0b, 0x5c, 0xc3, 0xaa}};

struct IObject_YM;
struct IArrayNum;
struct IIterator64;

// ---- Whole objects ----------------------------------------------------------

// An object of another module: comparison, hash, copy, clone, commands.
struct IObject_YM : IUnknown {
    virtual HRESULT IsSameObject(IUnknown* other, VARIANT_BOOL* result) = 0;
    virtual HRESULT IsSame(IObject_YM* other, IUnknown* params, ThreeState_YM* result) = 0;
    virtual HRESULT GetHash(ULONG* hash) = 0;
    virtual HRESULT Copy(IUnknown* source, IUnknown* params) = 0;
    virtual HRESULT Clone(IObject_YM** clone) = 0;
    virtual HRESULT Execute(const char* command, IUnknown* params, VARIANT_BOOL* result) = 0;
};
YM_INTERFACE_ID(IObject_YM, 0xc63d8eb5, 0xba4d, 0x415d, 0x86, 0xa1, 0x40, 0xcc, 0xe4, 0x39, 0x24, 0x9e)

// Identity of an object and an identity number; slots 8 and 9 are reserved
// (every implementation of the library answers them with 120).
struct IObject_QN : IUnknown {
    virtual HRESULT IsSameObject(IUnknown* other, VARIANT_BOOL* result) = 0;
    virtual HRESULT GetId(ULONG* id) = 0;
    virtual HRESULT CopyFrom(IUnknown* source) = 0;
    virtual HRESULT Clone(IObject_QN** clone) = 0;
    virtual HRESULT Reserved1() = 0;
    virtual HRESULT Reserved2() = 0;
};
YM_INTERFACE_ID(IObject_QN, 0x4f0583d5, 0x5391, 0x4bb6, 0xb1, 0x01, 0x3c, 0x89, 0x92, 0x33, 0x7c, 0xc3)

// ---- Parameter dictionary -----------------------------------------------------

// Typed name/value parameters (object/dictionary.h). Types are the
// EDictionaryType_QN numbers; a BSTR out parameter receives a new string.
struct IDictionary_QN : IUnknown {
    virtual HRESULT GetParamCount(LONG type, LONG* count) = 0;
    virtual HRESULT GetParamName(LONG index, BSTR* name) = 0;
    virtual HRESULT GetParamDescription(const char* name, BSTR* description) = 0;
    virtual HRESULT GetParamType(const char* name, LONG* type) = 0;
    virtual HRESULT GetInt(const char* name, LONG* value) = 0;
    virtual HRESULT SetInt(const char* name, LONG value) = 0;
    virtual HRESULT GetDouble(const char* name, double* value) = 0;
    virtual HRESULT SetDouble(const char* name, double value) = 0;
    virtual HRESULT GetBool(const char* name, VARIANT_BOOL* value) = 0;
    virtual HRESULT SetBool(const char* name, VARIANT_BOOL value) = 0;
    virtual HRESULT Get3State(const char* name, LONG* value) = 0;
    virtual HRESULT Set3State(const char* name, LONG value) = 0;
    virtual HRESULT GetString(const char* name, BSTR* value) = 0;
    virtual HRESULT SetString(const char* name, const char* value) = 0;
    virtual HRESULT GetVariant(const char* name, VARIANT* value) = 0;
    virtual HRESULT SetVariant(const char* name, const VARIANT* value) = 0;
    virtual HRESULT GetInterface(const char* name, IUnknown** value) = 0;
    virtual HRESULT SetInterface(const char* name, IUnknown* value) = 0;
};
YM_INTERFACE_ID(IDictionary_QN, 0xf69f59ff, 0x4de1, 0x4a90, 0x90, 0x38, 0xda, 0xa9, 0xcd, 0x23, 0x28, 0xa7)

// The slots of IDictionary_QN, in the same order, then IsIn and Remove. A
// distinct interface: it does not derive from IDictionary_QN.
struct IDictionary_YM : IUnknown {
    virtual HRESULT GetParamCount(LONG type, LONG* count) = 0;
    virtual HRESULT GetParamName(LONG index, BSTR* name) = 0;
    virtual HRESULT GetParamDescription(const char* name, BSTR* description) = 0;
    virtual HRESULT GetParamType(const char* name, LONG* type) = 0;
    virtual HRESULT GetInt(const char* name, LONG* value) = 0;
    virtual HRESULT SetInt(const char* name, LONG value) = 0;
    virtual HRESULT GetDouble(const char* name, double* value) = 0;
    virtual HRESULT SetDouble(const char* name, double value) = 0;
    virtual HRESULT GetBool(const char* name, VARIANT_BOOL* value) = 0;
    virtual HRESULT SetBool(const char* name, VARIANT_BOOL value) = 0;
    virtual HRESULT Get3State(const char* name, LONG* value) = 0;
    virtual HRESULT Set3State(const char* name, LONG value) = 0;
    virtual HRESULT GetString(const char* name, BSTR* value) = 0;
    virtual HRESULT SetString(const char* name, const char* value) = 0;
    virtual HRESULT GetVariant(const char* name, VARIANT* value) = 0;
    virtual HRESULT SetVariant(const char* name, const VARIANT* value) = 0;
    virtual HRESULT GetInterface(const char* name, IUnknown** value) = 0;
    virtual HRESULT SetInterface(const char* name, IUnknown* value) = 0;
    virtual HRESULT IsIn(const char* name, VARIANT_BOOL* present) = 0;
    virtual HRESULT Remove(const char* name) = 0;
};
YM_INTERFACE_ID(IDictionary_YM, 0xf40238e6, 0x67fd, 0x4d18, 0x98, 0xe9, 0x04, 0xc5, 0xe8, 0x26, 0xad, 0xbb)

// ---- Arrays -------------------------------------------------------------------

// Array of interface pointers; elements are held with one reference each,
// GetAt lends them.
struct IArray_YM : IUnknown {
    virtual HRESULT GetCount(LONG* count) = 0;
    virtual HRESULT GetAt(LONG index, IUnknown** item) = 0;
    virtual HRESULT SetAt(LONG index, IUnknown* item) = 0;
    virtual HRESULT InsertAt(LONG index, IUnknown* item) = 0;
    virtual HRESULT Add(IUnknown* item) = 0;
    virtual HRESULT RemoveAt(LONG index) = 0;
    virtual HRESULT RemoveAll() = 0;
    virtual HRESULT Find(IUnknown* item, LONG* index) = 0;
    virtual HRESULT Copy(IArray_YM* source) = 0;
    virtual HRESULT Append(IArray_YM* source) = 0;
};
YM_INTERFACE_ID(IArray_YM, 0x2a65aeb7, 0xae61, 0x4545, 0x8e, 0xed, 0x0b, 0x97, 0x40, 0x47, 0x46, 0xd1)

// Array of interface pointers whose elements travel as VT_UNKNOWN VARIANTs.
struct IArray2 : IUnknown {
    virtual HRESULT GetCount(LONG* count) = 0;
    virtual HRESULT GetAt(LONG index, VARIANT* item) = 0;
    virtual HRESULT InsertAt(LONG index, VARIANT* item) = 0;
    virtual HRESULT RemoveAt(LONG index) = 0;
    virtual HRESULT Add(VARIANT* item) = 0;
    virtual HRESULT Find(VARIANT* item, LONG* index) = 0;
    virtual HRESULT Reserved1() = 0;
    virtual HRESULT Reserved2() = 0;
    virtual HRESULT SetAt(LONG index, VARIANT* item) = 0;
    virtual HRESULT RemoveAll() = 0;
};
YM_INTERFACE_ID(IArray2, 0xedd95f85, 0xaa8e, 0x414a, 0xba, 0x27, 0x13, 0x71, 0x40, 0xab, 0x60, 0x38)

// Array of booleans: VARIANT_BOOL in (stored as value != 0), -1 or 0 out.
struct IArrayBool_YM : IUnknown {
    virtual HRESULT GetCount(LONG* count) = 0;
    virtual HRESULT GetAt(LONG index, VARIANT_BOOL* value) = 0;
    virtual HRESULT SetAt(LONG index, VARIANT_BOOL value) = 0;
    virtual HRESULT InsertAt(LONG index, VARIANT_BOOL value) = 0;
    virtual HRESULT Add(VARIANT_BOOL value) = 0;
    virtual HRESULT RemoveAt(LONG index) = 0;
    virtual HRESULT RemoveAll() = 0;
    virtual HRESULT Find(VARIANT_BOOL value, LONG* index) = 0;
    virtual HRESULT Copy(IArrayBool_YM* source) = 0;
    virtual HRESULT Append(IArrayBool_YM* source) = 0;
};
YM_INTERFACE_ID(IArrayBool_YM, 0x97371554, 0xf179, 0x4789, 0x8b, 0xea, 0x57, 0x83, 0x31, 0x57, 0x81, 0xab)

// Array of doubles; Find compares within a tolerance.
struct IArrayDouble_YM : IUnknown {
    virtual HRESULT GetCount(LONG* count) = 0;
    virtual HRESULT SetSize(LONG size) = 0;
    virtual HRESULT GetAt(LONG index, double* value) = 0;
    virtual HRESULT SetAt(LONG index, double value) = 0;
    virtual HRESULT InsertAt(LONG index, double value) = 0;
    virtual HRESULT Add(double value) = 0;
    virtual HRESULT RemoveAt(LONG index) = 0;
    virtual HRESULT RemoveAll() = 0;
    virtual HRESULT Find(double value, double tolerance, LONG* index) = 0;
    virtual HRESULT Copy(IArrayDouble_YM* source) = 0;
    virtual HRESULT Append(IArrayDouble_YM* source) = 0;
};
YM_INTERFACE_ID(IArrayDouble_YM, 0x16eb7c03, 0x11cd, 0x4467, 0xae, 0x22, 0x06, 0xfc, 0x91, 0xd5, 0x8e, 0xc2)

// Array of signed 32-bit integers.
struct IArrayInt_YM : IUnknown {
    virtual HRESULT GetCount(LONG* count) = 0;
    virtual HRESULT GetAt(LONG index, LONG* value) = 0;
    virtual HRESULT SetAt(LONG index, LONG value) = 0;
    virtual HRESULT InsertAt(LONG index, LONG value) = 0;
    virtual HRESULT Add(LONG value) = 0;
    virtual HRESULT RemoveAt(LONG index) = 0;
    virtual HRESULT RemoveAll() = 0;
    virtual HRESULT Find(LONG value, LONG* index) = 0;
    virtual HRESULT Copy(IArrayInt_YM* source) = 0;
    virtual HRESULT Append(IArrayInt_YM* source) = 0;
};
YM_INTERFACE_ID(IArrayInt_YM, 0x5856fdae, 0xba80, 0x4711, 0xba, 0x89, 0xfd, 0x36, 0x44, 0x27, 0x9e, 0x3a)

// Numbers with object behaviour; indexes are checked (0x8002000B).
struct IArrayNum : IUnknown {
    virtual HRESULT GetCount(LONG* count) = 0;
    virtual HRESULT SetSize(LONG size) = 0;
    virtual HRESULT GetAt(LONG index, double* value) = 0;
    virtual HRESULT SetAt(LONG index, double value) = 0;
    virtual HRESULT InsertAt(LONG index, double value) = 0;
    virtual HRESULT Add(double value) = 0;
    virtual HRESULT RemoveAt(LONG index) = 0;
    virtual HRESULT RemoveAll() = 0;
};
YM_INTERFACE_ID(IArrayNum, 0xd91b5c9f, 0xb386, 0x4b1d, 0x9c, 0x34, 0x37, 0x7c, 0x6d, 0x4a, 0x90, 0x69)

// An object type code (EObjectType) and what the module registry knows of it.
struct ITypeBasic_QN : IUnknown {
    virtual HRESULT GetType(LONG* type) = 0;
    virtual HRESULT GetTypeName(LONG type, BSTR* name) = 0;
    virtual HRESULT GetCompatibleTypes(LONG reserved, IArrayNum** types) = 0;
};
YM_INTERFACE_ID(ITypeBasic_QN, 0x58e5303c, 0x6ddf, 0x442a, 0x96, 0xe3, 0xc2, 0x1f, 0x90, 0x4b, 0x1d, 0xd2)

// An array of interface pointers implemented by another module; the library
// only calls it. Result 0 means success.
struct IArray : IUnknown {
    virtual HRESULT GetCount(LONG* count) = 0;
    virtual HRESULT GetAt(LONG index, IUnknown** item) = 0; // adds a reference to *item
    virtual HRESULT SetAt(LONG index, IUnknown* item) = 0;
    virtual HRESULT RemoveAt(LONG index) = 0;
    virtual HRESULT Add(IUnknown* item) = 0;
    virtual HRESULT Find(IUnknown* item, LONG* index) = 0;
    virtual HRESULT RemoveAll() = 0;
};
YM_INTERFACE_ID(IArray, 0xd45f7c4a, 0x0a12, 0x4889, 0x9e, 0xb1, 0xfe, 0xcc, 0x94, 0x7e, 0x2b, 0xda)

// ---- Lists and maps -------------------------------------------------------------

// Walk of a list by positions (node addresses, 64-bit).
struct IIterator64 : IUnknown {
    virtual HRESULT GetCount(LONGLONG* count) = 0;
    virtual HRESULT GetHeadPosition(POSITION* pos) = 0;
    virtual HRESULT GetNext(POSITION* pos) = 0;
    virtual HRESULT GetTailPosition(POSITION* pos) = 0;
    virtual HRESULT GetPrev(POSITION* pos) = 0;
};
YM_INTERFACE_ID(IIterator64, 0xda79811f, 0x4838, 0x4d8f, 0xa2, 0x9a, 0x38, 0x0b, 0xd3, 0xc1, 0x17, 0x2c)

// Read access to a list by position.
struct IList64 : IUnknown {
    virtual HRESULT GetIterator(IIterator64** iterator) = 0;
    virtual HRESULT GetAt(POSITION pos, IUnknown** element) = 0;
};
YM_INTERFACE_ID(IList64, 0xe7d98332, 0x815f, 0x46cd, 0xbd, 0x7a, 0x73, 0x15, 0x7e, 0xc0, 0xc0, 0xa1)

// Read, insert and remove on a list by position.
struct IList_YM : IUnknown {
    virtual HRESULT GetCount(LONG* count) = 0;
    virtual HRESULT GetAt(POSITION pos, IUnknown** element) = 0;
    virtual HRESULT SetAt(POSITION pos, IUnknown* element) = 0;
    virtual HRESULT GetHeadPosition(POSITION* pos) = 0;
    virtual HRESULT GetTailPosition(POSITION* pos) = 0;
    virtual HRESULT GetNext(POSITION* pos) = 0;
    virtual HRESULT GetPrev(POSITION* pos) = 0;
    virtual HRESULT AddHead(IUnknown* element, POSITION* pos) = 0;
    virtual HRESULT AddTail(IUnknown* element, POSITION* pos) = 0;
    virtual HRESULT GetHead(IUnknown** element) = 0;
    virtual HRESULT GetTail(IUnknown** element) = 0;
    virtual HRESULT RemoveAt(POSITION pos) = 0;
    virtual HRESULT RemoveAll() = 0;
    virtual HRESULT InsertBefore(POSITION pos, IUnknown* element, POSITION* newPos) = 0;
    virtual HRESULT InsertAfter(POSITION pos, IUnknown* element, POSITION* newPos) = 0;
    virtual HRESULT IsEmpty(VARIANT_BOOL* empty) = 0;
};
YM_INTERFACE_ID(IList_YM, 0x4e0ab529, 0xca0f, 0x4e70, 0x8c, 0x9c, 0x10, 0x86, 0x2b, 0xcc, 0xe5, 0xa0)

// Map from untyped pointer to untyped pointer.
struct IRefMap_QN : IUnknown {
    virtual HRESULT GetCount(LONG* count) = 0;
    virtual HRESULT SetAt(void* key, void* value) = 0;
    virtual HRESULT Lookup(void* key, void** value, VARIANT_BOOL* found) = 0;
    virtual HRESULT RemoveKey(void* key, VARIANT_BOOL* removed) = 0;
    virtual HRESULT RemoveAll() = 0;
    virtual HRESULT GetStartPosition(POSITION* pos) = 0;
    virtual HRESULT GetNextAssoc(POSITION* pos, void** key, void** value) = 0;
};
YM_INTERFACE_ID(IRefMap_QN, 0x97f7a464, 0x2ecb, 0x4f75, 0x88, 0x32, 0xd2, 0x45, 0xd3, 0x14, 0xa0, 0x59)

// ---- Values ---------------------------------------------------------------------

// A byte blob; Copy takes and CopyTo makes one-dimensional byte SAFEARRAYs.
struct IBlob : IUnknown {
    virtual HRESULT GetSize(ULONG* size) = 0;
    virtual HRESULT Read(const char* path) = 0;
    virtual HRESULT Write(const char* path) = 0;
    virtual HRESULT Copy(SAFEARRAY** data) = 0;
    virtual HRESULT CopyTo(SAFEARRAY** data) = 0;
};
YM_INTERFACE_ID(IBlob, 0x7d725f71, 0x2eee, 0x4960, 0x9c, 0x01, 0xc0, 0xe1, 0x8d, 0x5b, 0x92, 0x06)

// An interval of the real line or an arc of the circle.
struct IRange : IUnknown {
    virtual HRESULT GetMin(double* value) = 0;
    virtual HRESULT GetMax(double* value) = 0;
    virtual HRESULT SetRange(double a, double b) = 0;
};
YM_INTERFACE_ID(IRange, 0xb1be7b43, 0x4ca7, 0x4dc9, 0xa7, 0x38, 0xdd, 0x44, 0x24, 0x2d, 0xd4, 0x00)

// A set of real intervals; GetAt writes limits[0] and limits[1].
struct ISetR1_YM : IUnknown {
    virtual HRESULT IsEmpty(VARIANT_BOOL* empty) = 0;
    virtual HRESULT GetCount(LONG* count) = 0;
    virtual HRESULT GetAt(LONG index, double* limits) = 0;
};
YM_INTERFACE_ID(ISetR1_YM, 0x31e7e590, 0x0623, 0x4188, 0x98, 0xb8, 0x9e, 0xcd, 0xf7, 0x2e, 0x89, 0x67)

// The settings that travel with a data request.
struct IDataContext : IUnknown {
    virtual HRESULT SetVerbose(VARIANT_BOOL verbose) = 0;
    virtual HRESULT SetSuppressWarnings(VARIANT_BOOL suppress) = 0;
};
YM_INTERFACE_ID(IDataContext, 0x4d799200, 0x40bc, 0x4893, 0x86, 0x52, 0x25, 0x71, 0x88, 0x4d, 0x07, 0x21)

// ---- Fonts and text -------------------------------------------------------------

// A font description: size in points, face name, text and background
// colours as components in [0, 1].
struct IHVFont : IUnknown {
    virtual HRESULT SetSize(UINT points) = 0;
    virtual HRESULT GetSize(UINT* points) = 0;
    virtual HRESULT SetName(const char* name) = 0;
    virtual HRESULT GetName(BSTR* name) = 0;
    virtual HRESULT GetColor(float* r, float* g, float* b) = 0;
    virtual HRESULT SetColor(float r, float g, float b) = 0;
    virtual HRESULT GetBkColor(float* r, float* g, float* b) = 0;
    virtual HRESULT SetBkColor(float r, float g, float b) = 0;
};
YM_INTERFACE_ID(IHVFont, 0x793fce72, 0x60c5, 0x44b7, 0x81, 0xad, 0x11, 0x34, 0x40, 0x99, 0xef, 0x26)

// A piece of text.
struct IText : IUnknown {
    virtual HRESULT SetText(const char* text) = 0;
    virtual HRESULT GetText(BSTR* text) = 0;
};
YM_INTERFACE_ID(IText, 0x46ce59f1, 0xbb7d, 0x46f8, 0x8f, 0xfc, 0xa1, 0x22, 0x88, 0x46, 0x17, 0x37)

// ---- Clients that other modules implement ------------------------------------

// Receives notifications; the library calls AddRef, Release and OnNotify.
struct INotify : IUnknown {
    virtual HRESULT OnNotify(void* message) = 0;
};
YM_INTERFACE_ID(INotify, 0xb98abd76, 0x7398, 0x4390, 0xae, 0x8a, 0xca, 0xe4, 0x22, 0xd2, 0xf5, 0x85)

// Told when a query's last reference goes; the library calls OnFinalRelease
// only (slot 4 is the client's own).
struct IQueryClient : IUnknown {
    virtual HRESULT Reserved1() = 0;
    virtual HRESULT OnFinalRelease(void* a, void* b) = 0;
};
YM_INTERFACE_ID(IQueryClient, 0x9293ae44, 0x0b8b, 0x4909, 0x81, 0x1b, 0x41, 0x81, 0x6a, 0x5b, 0x5b, 0x29)

} // namespace YM
