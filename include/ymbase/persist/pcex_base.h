#pragma once
// PCExBase: the XML persistence engine. It holds a document and a stack of
// current elements, creates (storing) or finds (loading) elements by name,
// keeps the stored text indented with line feeds and tabs, reads and writes
// attributes, numbers shared objects (resources, attribute "i") so that
// references to them (attribute "r") resolve on loading, and writes and reads
// typed values as the text of value elements.
//
// Every Persist operation stores when the context's mode is 1 and loads for
// any other mode; Push operations only write, Read operations only read.
// Missing elements and values that do not parse are never errors: they leave
// the variable as it was. Failures of the document raise CXmlException (thrown
// as a pointer), E_POINTER when an operation needs a document and there is
// none; the engine does not catch them.
//
// Lookups of children by name and by index among same-named children answer
// exactly as a walk over the children in document order would, but remember
// their place per parent, so that loading n children costs O(n) in all.
#include <ymbase/frame/state.h>
#include <ymbase/persist/pc.h>
#include <ymbase/platform/array.h>
#include <ymbase/platform/export.h>
#include <ymbase/platform/xml.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace YM {

class RefObj;

class YM_API PCExBase {
public:
    // The element stack: m_nCount entries of m_pElements, capacity m_nCapacity;
    // the top is the current element. Grows to twice its capacity (1 from 0).
    struct ElementStack {
        int32_t m_nCount = 0;
        int32_t m_nCapacity = 0;
        XmlElement* m_pElements = nullptr;
    };

    // An empty engine: no context, no document.
    PCExBase();
    // An engine over a context and a document (one reference held on it).
    // m_nCurResource is -1 when pc is given and loading, else 0.
    PCExBase(PC* pc, XmlDocumentRef doc);
    PCExBase(const PCExBase&) = delete;
    PCExBase& operator=(const PCExBase&) = delete;
    // Releases the stack's elements, the document and the resource tables.
    ~PCExBase();

    // m_bIndent true, m_pPC null, m_nIndent 0, m_nChildIndex 0.
    void Construct();
    // The context's mode is 0, resp. 1 (false without a context).
    bool IsLoading() const;
    bool IsStoring() const;

    // ---- stack and indentation

    // The top of the stack, or an empty reference.
    XmlElement GetCurElem() const;
    // Replaces the top of the stack; nothing on an empty stack.
    void SetCurElem(const XmlElement& e);
    // The number of elements on the stack.
    int GetStackPosn() const { return m_stack.m_nCount; }
    // Pushes e (storing with indentation: depth + 1). An empty reference is ignored.
    void Push(const XmlElement& e);
    // Pushes the node as an element; an empty reference or a node that is no
    // element is ignored.
    void Push(const XmlNode& n);
    // Appends to the current element, after the indentation text node; nothing
    // without a current element.
    void AppendChild(const XmlElement& e);
    void AppendChild(const XmlNode& n);
    // Creates an element of that name, appends it and pushes it; returns it,
    // empty when the document made none (a name that is no XML name).
    XmlElement PushElement(const char* name);
    // Appends e and pushes it.
    XmlElement PushElement(const XmlElement& e);
    // Pops the current element. Storing with indentation, the depth falls by
    // one, and unless flat an element with content gets a line feed and the
    // new depth in tabs as its last child.
    void PopElement(bool flat);
    void PopIfLoading();
    void PopIfStoring();
    // Appends a line feed and m_nIndent tabs to e (with indentation on).
    void AddTabs(const XmlElement& e);
    // A line feed followed by m_nIndent tabs.
    std::string GetTabs() const;
    // With indentation on: depth + 1, resp. depth - 1 but not below 0.
    void PushIndent();
    void PopIndent();
    // Writes "PCExBase pCurNode: 0x%08x %s StackPosn: %d\n" (the low 32 bits of
    // the current element's address, its name, the stack position) or
    // "PCExBase pCurNode: null StackPosn: %d\n" to the debugger output.
    void Pr() const;

    // ---- elements, children and attributes

    // Storing: PushElement(name). Loading with find: the first child of that
    // name (or the one m_nChildIndex names, which is then cleared), pushed
    // when found; without find: the current element itself when its name is
    // name, not pushed. Empty when there is none.
    XmlElement PersistElement(const char* name, bool find);
    // As above; when the element exists and resource is set, also writes
    // (storing, when m_nCurResource >= 0: "i" = m_nCurResource, then + 1) or
    // reads (loading: m_nCurResource = "i", -1 when absent or beyond the
    // number of elements of the document) its resource id.
    XmlElement PersistElement(const char* name, bool find, bool resource);
    // A resource element: storing maps obj to m_nCurResource (with resources
    // on and m_nCurResource >= 0); then PersistElement(name, true, true).
    // Loading does not use obj: call SetCurResource with the loaded object.
    XmlElement PersistElementResource(const char* name, RefObj* obj);
    // The child element of parent with that name and that 0-based index among
    // the children of that name; empty for a negative index or no such child.
    // Pushes nothing and leaves m_nChildIndex alone.
    XmlElement GetChild(const char* name, int index, const XmlElement& parent);
    // The number of child elements of the current element named name; 0
    // without a current element.
    int GetChildCount(const char* name);
    // The number of child nodes of e that are elements; 0 for an empty reference.
    static int GetChildElementCount(const XmlElement& e);
    // Whether the current element has a child element of that name.
    bool HasChild(const char* name);
    // The attribute's text; empty when absent.
    static std::string GetAttribute(const XmlElement& e, const char* name);
    // value = the current element's attribute (empty when absent); unchanged
    // without a current element.
    void GetAttribute(const char* name, std::string& value);
    // Sets the attribute; nothing when the name is null or empty or the value empty.
    static void SetAttribute(const XmlElement& e, const char* name, const std::string& value);
    void SetAttribute(const char* name, const std::string& value);
    // Storing: SetAttribute; loading: value = GetAttribute. Nothing without a
    // current element.
    void PersistAttribute(const char* name, std::string& value);

    // ---- resources and references (ids are signed 32-bit, -1 means none)

    // The id stored for obj; -1 for null or an object never stored.
    int GetResourceId(void* obj) const;
    // The object registered at id; null out of range.
    void* GetResource(int id) const;
    // When m_nCurResource >= 0: registers obj at that id and sets it to -1.
    void SetCurResource(void* obj);
    // m_nCurResource = the integer of the current element's "r" (reference)
    // or "i" attribute; -1 without a current element, when the attribute is
    // absent, empty or no number, or when the id is not below the number of
    // elements of the document.
    void UpdateResourceId(bool reference);
    // With the flag, first UpdateResourceId(true); then the object registered
    // at m_nCurResource, or null.
    void* GetCurrentResource(bool reference);
    // Writes an element name with "r" = obj's id; nothing for an object never
    // stored as a resource.
    void WriteReferenceElement(const char* name, void* obj);
    // Reads the reference element name and returns the object registered at
    // its id, or null; m_nCurResource is kept.
    void* ReadReferenceElement(const char* name);
    // Storing: WriteReferenceElement; loading: obj = ReadReferenceElement.
    void PersisReference(const char* name, void*& obj);

    // ---- typed values: text makers (empty for a null pointer or n 0)

    // "%.40g" with m_bHighPrecision, else "%g", separated by single spaces.
    std::string FormatData(const double* values, unsigned long n) const;
    std::string FormatDataFloat(const float* values, unsigned long n) const;
    std::string FormatDataInt(const int* values, unsigned long n) const;
    std::string FormatDataByte(const unsigned char* values, unsigned long n) const;
    // The number of values in a list text: 0 when it is blank, else the number
    // of spaces in the text trimmed of white space, plus 1.
    static unsigned long GetElementCount(const std::string& text);
    // Sets m_bHighPrecision; returns its previous value.
    bool UseHighPrecision(bool on);

    // ---- typed values: writers (the value element, empty when none was made)

    // A value element holding text (no content for an empty text), written flat.
    XmlElement PushString(const char* name, const std::string& text);
    XmlElement PushInt(const char* name, int value);                  // "%d"
    XmlElement PushShort(const char* name, short value);              // "%hd"
    XmlElement PushUShort(const char* name, unsigned short value);    // "%hu"
    XmlElement PushUInt64(const char* name, const uint64_t& value);   // decimal, no sign
    XmlElement PushHex(const char* name, uint64_t value);             // "0x%08x" of the low 32 bits
    // "1" or "0"; whether an element was made.
    bool PushBool(const char* name, bool value);
    // The matching Format text; no element for an empty list.
    XmlElement PushData(const char* name, const double* values, unsigned long n);
    XmlElement PushDataFloat(const char* name, const float* values, unsigned long n);
    XmlElement PushDataInt(const char* name, const int* values, unsigned long n);
    XmlElement PushDataByte(const char* name, const unsigned char* values, unsigned long n);

    // ---- typed values: readers of single values. The static forms read the
    // first child element of node with that name, the member forms that of the
    // current element (false without one). true exactly when a value was read
    // from the start of the text; the variable is unchanged otherwise.

    static bool ReadInt(const XmlNode& node, const char* name, int& value);
    bool ReadInt(const char* name, int& value);
    static bool ReadShort(const XmlNode& node, const char* name, short& value);
    bool ReadShort(const char* name, short& value);
    static bool ReadUShort(const XmlNode& node, const char* name, unsigned short& value);
    bool ReadUShort(const char* name, unsigned short& value);
    static bool ReadUInt64(const XmlNode& node, const char* name, uint64_t& value);
    bool ReadUInt64(const char* name, uint64_t& value);
    // An integer; true when it is not 0.
    static bool ReadBool(const XmlNode& node, const char* name, bool& value);
    bool ReadBool(const char* name, bool& value);
    // An integer; its low 8 bits.
    static bool ReadBYTE(const XmlNode& node, const char* name, unsigned char& value);
    // An integer, as 32 bits.
    static bool ReadDWORD(const XmlNode& node, const char* name, uint32_t& value);

    // ---- typed values: readers of elements, text and lists. A list is read
    // value by value; each further value starts after the first space that
    // follows the previous one; the first value that does not parse ends it.
    // Slots after the last value read keep their contents.

    // The value element: the current element itself without find; with find
    // the child that m_nChildIndex names (clearing it) or the first child of
    // that name. Empty when there is none.
    XmlElement ReadItemElement(const char* name, bool find = true);
    // Its text, or an empty string.
    std::string ReadItem(const char* name, bool find = true);
    // Up to n doubles; the element, or empty when there is none, values is
    // null, or a value failed to parse.
    XmlElement ReadData(const char* name, double* values, unsigned long n, bool find = true);
    // Up to n doubles from the node's own text; the number read.
    static unsigned long ReadData(const XmlNode& node, double* values, unsigned long n);
    // Up to n floats from ReadItem(name, find); the number read.
    unsigned long ReadDataFloat(const char* name, float* values, unsigned long n, bool find = true);
    // Up to n integers (bytes: their low 8 bits) from the first child of that
    // name (find) or the current element; m_nChildIndex is not consulted. The
    // number read.
    unsigned long ReadDataInt(const char* name, int* values, unsigned long n, bool find = true);
    unsigned long ReadDataByte(const char* name, unsigned char* values, unsigned long n, bool find = true);

    // ---- typed values: two-way operations. Storing: whether an element was
    // made; loading: whether a value was read.

    bool PersistInt(const char* name, int& value);
    bool PersistShort(const char* name, short& value);
    bool PersistUShort(const char* name, unsigned short& value);
    bool PersistUInt64(const char* name, uint64_t& value);
    bool PersistBool(const char* name, bool& value);
    // Stores the low 32 bits with "%d"; loads the integer zero-extended, 0
    // when nothing was read, unchanged without a current element.
    bool PersistDWORD(const char* name, uint64_t& value, bool = false);
    // Loading maps the integer read (or the old value) through IntToTer.
    bool PersistTer(const char* name, ETri& value);
    bool PersistDouble(const char* name, double& value);
    bool PersistFloat(const char* name, float& value);
    // The value element in both directions.
    XmlElement PersistData(const char* name, double* values, unsigned long n, bool find = true);
    bool PersistDataFloat(const char* name, float* values, unsigned long n, bool find = true);
    bool PersistDataInt(const char* name, int* values, unsigned long n, bool find = true);
    bool PersistDataByte(const char* name, unsigned char* values, unsigned long n, bool find = true);
    // Loading: n = the number of values read into a new int[] that values
    // receives (the caller frees it with delete[]; an array held before is
    // not freed); nothing allocated for an empty or missing element.
    bool PersistDataIntAuto(const char* name, int*& values, unsigned long& n, bool find = true);
    // Loading resizes the array to the number of values of the text (emptied
    // for a missing element) and reads them.
    bool PersistArrayDouble(const char* name, CArray<double>& values, bool find = true);
    // Loading: a missing or empty element leaves the array unchanged.
    bool PersistArrayInt(const char* name, CArray<int>& values, bool find = true);
    // "Co" with 3 (RGB) or 4 (RGBA) floats; nothing for a null pointer.
    bool PersistColor(float* rgb);
    bool PersistColor4(float* rgba);
    // Storing: nothing for an empty text. Loading: text emptied, then read
    // when the current element has a child of that name. find is not used.
    bool PersistString(const char* name, std::string& text, bool find = true);
    // Storing: also an empty element for an empty text. Loading: text =
    // ReadItem(name, find), empty when there is no element.
    bool PersistStringCore(const char* name, std::string& text, bool find = true);

    // ---- fields (public: clients set them directly)

    PC* m_pPC = nullptr;
    XmlDocumentRef m_pDoc;
    bool m_bIndent = true;
    uint16_t m_nIndent = 0;
    ElementStack m_stack;
    uint16_t m_nChildIndex = 0;
    int32_t m_nCurResource = 0;
    bool m_bResources = true;
    bool m_bHighPrecision = true;
    std::map<const void*, int32_t> m_resourceIds;
    CArray<void*> m_resources;

    struct LookupCache; // per-parent lookup state, private to the implementation

private:
    XmlElement FindChild(const XmlNode& parent, const char* name, int k);
    bool ReadIntText(const char* name, int64_t& v);
    bool ReadUIntText(const char* name, uint64_t& v);
    int32_t DocumentElementCount();
    std::string& ScratchText();
    std::string_view Tabs(); // GetTabs(), as a view valid until the next call
    XmlElement PushText(const char* name, std::string_view text); // PushString
    std::string m_strTabs;
    std::unique_ptr<LookupCache> m_pLookup;
};

} // namespace YM
