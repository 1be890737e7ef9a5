#pragma once
// The XML document object model the persistence engine works on: a thin layer
// over an in-memory DOM. Documents are UTF-8 on both sides. Node references
// are light handles owned by their document: they stay valid until the
// document is destroyed or replaced by a successful load, and compare equal
// when they name the same node. Failures raise CXmlException (thrown as a
// pointer to a heap object) carrying a 32-bit failure code.
#include <ymbase/platform/types.h>
#include <ymbase/platform/export.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace YM {

// Failure codes of the document besides E_POINTER (a needed reference is
// empty), E_INVALIDARG (a node that cannot go where it is appended) and
// E_OUTOFMEMORY.
inline constexpr HRESULT XML_E_PARSE_BASE = static_cast<HRESULT>(0x80040200);
// The text or file is not a well-formed document; the low byte tells why
// (1 file not found, 2 read error, 4 and up: a syntax error).
inline HRESULT XmlParseFailure(unsigned reason) { return XML_E_PARSE_BASE | static_cast<HRESULT>(reason & 0xFFu); }
// A file could not be written.
inline constexpr HRESULT XML_E_SAVE = static_cast<HRESULT>(0x80040280);

// Node types, numbered as DOMs number them.
enum EXmlNodeType : int32_t {
    eXmlNodeNone = 0, // an empty reference
    eXmlNodeElement = 1,
    eXmlNodeText = 3,
    eXmlNodeCData = 4,
    eXmlNodeProcessingInstruction = 7,
    eXmlNodeComment = 8,
    eXmlNodeDocument = 9,
    eXmlNodeDocType = 10,
};

class XmlElement;
class XmlDocument;

// A reference to a node of a document, or an empty reference.
class YM_API XmlNode {
public:
    XmlNode() noexcept = default;

    bool IsEmpty() const noexcept { return m_p == nullptr; }
    explicit operator bool() const noexcept { return m_p != nullptr; }
    friend bool operator==(const XmlNode& a, const XmlNode& b) noexcept { return a.m_p == b.m_p; }

    // The node's type; eXmlNodeNone for an empty reference.
    EXmlNodeType GetNodeType() const noexcept;
    // An element's tag name; "#text", "#cdata-section", "#comment" or
    // "#document" for those nodes. Empty for an empty reference. The view
    // lives as long as the node.
    std::string_view GetNodeName() const noexcept;
    // true and name = the tag name when this node is an element; false otherwise.
    bool GetElementName(std::string_view& name) const noexcept;
    // The concatenated text of all text nodes below this node, in document
    // order (a text node's own text); empty for an empty reference.
    std::string GetText() const;
    // The same into out (replacing its content), reusing its storage.
    void GetText(std::string& out) const;
    // The text of a node that holds exactly one text node, or of a text
    // node: its NUL-terminated characters, valid until the node changes. Null
    // for any other node (GetText gives the general answer).
    const char* GetSingleText() const noexcept;
    // Replaces all children by one text node holding text (none for an empty
    // text). Throws E_POINTER for an empty reference, E_INVALIDARG for the
    // document node.
    void SetText(std::string_view text) const;
    bool HasChildNodes() const noexcept;
    // Child nodes in document order: the first, and the one after this node
    // under the same parent. Empty when there is none.
    XmlNode GetFirstChild() const noexcept;
    XmlNode GetNextSibling() const noexcept;
    // Child elements in document order, other nodes skipped: the first, and
    // the next element after this node under the same parent; *name (when
    // given) receives its tag name, which lives as long as the element.
    // Empty when there is none.
    XmlElement GetFirstChildElement(std::string_view* name = nullptr) const noexcept;
    XmlElement GetNextSiblingElement(std::string_view* name = nullptr) const noexcept;
    // The number of child elements.
    long GetChildElementCount() const noexcept;
    // The number of child nodes, and the child node at a 0-based index (empty
    // outside 0 to count - 1). Both walk the children.
    long GetChildNodeCount() const noexcept;
    XmlNode GetChildNode(long index) const noexcept;
    // Appends child as the last child of this node, moving it from where it
    // was; returns it. Throws E_POINTER for an empty reference and
    // E_INVALIDARG when child belongs to another document, is this node or
    // one of its ancestors, or cannot have this parent.
    XmlNode AppendChild(const XmlNode& child) const;
    // The first child element whose name equals name byte for byte (the
    // name is matched as it stands, not as a path); empty when there is none.
    XmlElement SelectFirstChildElement(const char* name) const noexcept;
    // This node as an element; empty when it is not one.
    XmlElement AsElement() const noexcept;
    // A number that changes whenever a node of this node's document is
    // attached, moved or removed, or the document is reloaded; lets callers
    // cache lookups safely. 0 for an empty reference.
    uint64_t GetDocumentRevision() const noexcept;
    // The node's identity, for diagnostics and maps.
    const void* GetHandle() const noexcept { return m_p; }

protected:
    XmlNode(void* node, void* doc) noexcept : m_p(node), m_doc(doc) {}
    void* m_p = nullptr;   // the node
    void* m_doc = nullptr; // the document's state
    friend class XmlDocument;
};

// A reference to an element, or an empty reference.
class YM_API XmlElement : public XmlNode {
public:
    XmlElement() noexcept = default;

    // true and value = the attribute's text when the element has it; false and
    // value unchanged otherwise (also for an empty reference or a null name).
    bool GetAttribute(const char* name, std::string& value) const;
    // Sets the attribute, creating it when missing. Throws E_POINTER for an
    // empty reference, E_INVALIDARG for a null or empty name.
    void SetAttribute(const char* name, std::string_view value) const;
    // The same with the decimal text of value.
    void SetAttribute(const char* name, long long value) const;

private:
    XmlElement(void* node, void* doc) noexcept : XmlNode(node, doc) {}
    friend class XmlNode;
    friend class XmlDocument;
};

// An XML document. Create it with Create(); the engine holds it by counted
// reference (XmlDocumentRef).
class YM_API XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    static std::shared_ptr<XmlDocument> Create();

    // A new element, attached nowhere until appended. Empty when name is null,
    // empty or not an XML name (it holds a space, a control character or one
    // of < > & " ' = /, or starts with a digit, '-' or '.').
    XmlElement CreateElement(const char* name);
    // A new text node holding text, attached nowhere until appended.
    XmlNode CreateTextNode(std::string_view text);
    // CreateElement(name) appended to parent, in one step, after a text node
    // holding lead when lead is not empty, and holding one text node of text
    // when text is not empty: empty (and nothing appended) when name is no
    // XML name; raises as parent.AppendChild would.
    XmlElement AppendElement(const XmlNode& parent, const char* name, std::string_view lead = {},
                             std::string_view text = {});
    // CreateTextNode(text) appended to parent, in one step; raises as
    // parent.AppendChild would.
    void AppendTextNode(const XmlNode& parent, std::string_view text);
    // Whether CreateElement makes an element of that name.
    static bool IsElementName(const char* name) noexcept;
    // The document node: append the root element to it.
    XmlNode GetDocumentNode() const noexcept;
    // The first element at the top of the document, or empty.
    XmlElement GetDocumentElement() const noexcept;

    // Replaces the content by the document parsed from UTF-8 text. A text that
    // is not well-formed (or holds no element) raises XmlParseFailure(...)
    // and leaves the document and its node references as they were.
    void LoadXml(std::string_view text);
    // The same from a file; a missing or unreadable file raises too.
    void Load(const std::string& path);
    // The document as UTF-8 text, written as it stands (no indentation added,
    // no declaration).
    std::string GetXml() const;
    // Writes an XML declaration and the text of GetXml() to the file; raises
    // XML_E_SAVE when the file cannot be written.
    void Save(const std::string& path) const;

    struct Impl; // the document's state, private to the implementation

private:
    std::unique_ptr<Impl> m_impl;
};

using XmlDocumentRef = std::shared_ptr<XmlDocument>;

} // namespace YM
