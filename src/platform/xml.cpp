// The document layer over pugixml. Nodes created but not yet appended live
// under a hidden element of the document (its name holds a space, which no
// element name can), so that appending moves them within one document; the
// hidden element is skipped wherever children of the document are seen.
#include <ymbase/platform/com.h>
#include <ymbase/platform/exception.h>
#include <ymbase/platform/xml.h>

#include <pugixml.hpp>

#include <atomic>
#include <bit>
#include <cstdint>
#include <type_traits>
#include <cstdio>
#include <cstring>
#include <new>
#include <sstream>

namespace YM {

namespace {

constexpr HRESULT kPointer = E_POINTER;
constexpr HRESULT kInvalidArg = E_INVALIDARG;
constexpr HRESULT kOutOfMemory = E_OUTOFMEMORY;
constexpr const char kOrphanage[] = " orphans";
// With these options pugixml drops comments, processing instructions, declarations, document types
// and whitespace-only text, so a loaded tree holds elements, text and CDATA.
constexpr unsigned kParseOptions = pugi::parse_default;

} // namespace

// Revisions are unique across documents: the high half is the document's
// serial number, so a cache keyed by revision never mistakes one document for
// another.
std::atomic<uint32_t> g_documentSerial{0};

struct XmlDocument::Impl {
    pugi::xml_document doc;
    pugi::xml_node orphanage;
    // The low half starts at 1 and grows with changes to the tree. The first document starts at
    // 0x100000001, the second at 0x200000001.
    uint64_t revision = (uint64_t(++g_documentSerial) << 32) | 1;

    pugi::xml_node Orphanage()
    {
        // Made on first use, so a document that creates no detached nodes has no hidden element.
        // Loading resets the handle, and the next request makes a new one in the new tree.
        if (!orphanage) {
            orphanage = doc.append_child(pugi::node_element);
            if (!orphanage || !orphanage.set_name(kOrphanage))
                ThrowXml(kOutOfMemory, "no memory for a node");
        }
        return orphanage;
    }
};

namespace {

using Impl = XmlDocument::Impl;

// A pugi::xml_node is one pointer to its node; converting without the
// library's out-of-line constructors keeps the hot paths short.
static_assert(sizeof(pugi::xml_node) == sizeof(void*) && std::is_trivially_copyable_v<pugi::xml_node>);
inline pugi::xml_node N(void* p) { return std::bit_cast<pugi::xml_node>(p); }
inline void* P(pugi::xml_node n) { return std::bit_cast<void*>(n); }
inline Impl* D(void* p) { return static_cast<Impl*>(p); }

// An empty n compares equal to a hidden element that has not been made yet, so callers test for an
// empty node first.
inline bool IsOrphanage(pugi::xml_node n, const Impl* d)
{
    return d && P(n) == P(d->orphanage);
}

// The first element from n on among its siblings, the hidden one skipped.
inline pugi::xml_node ElementFrom(pugi::xml_node n, const Impl* d)
{
    while (P(n) && (n.type() != pugi::node_element || IsOrphanage(n, d)))
        n = n.next_sibling();
    return n;
}

// Skips the hidden element among the document's children.
inline pugi::xml_node Visible(pugi::xml_node n, const Impl* d)
{
    while (P(n) && IsOrphanage(n, d))
        n = n.next_sibling();
    return n;
}

struct NameChars {
    bool ok[2][256]; // [first][c]
    NameChars()
    {
        for (int c = 0; c < 256; ++c) {
            // Bytes from 0x80 up pass, so UTF-8 names are accepted without a check of their
            // characters. The lower bound shuts out the space, and with it the hidden element's
            // name.
            bool any = c >= 0x21 && c != 0x7F && !std::strchr("<>&\"'=/!?", c);
            ok[0][c] = any;
            // Digits, '-' and '.' may follow but not start a name: "a1" passes, "1a" does not.
            ok[1][c] = any && !((c >= '0' && c <= '9') || c == '-' || c == '.');
        }
    }
};
const NameChars kNameChars;

inline bool IsNameChar(unsigned char c, bool first)
{
    return kNameChars.ok[first][c];
}

bool IsXmlName(const char* name)
{
    if (!name || !*name)
        return false;
    for (const char* p = name; *p; ++p)
        if (!IsNameChar(static_cast<unsigned char>(*p), p == name))
            return false;
    return true;
}

void AppendText(pugi::xml_node n, std::string& out, const Impl* d)
{
    // A walk in document order without recursion: documents may nest deeper
    // than the stack could follow.
    pugi::xml_node c = n.first_child();
    while (c) {
        switch (c.type()) {
        case pugi::node_pcdata:
        case pugi::node_cdata:
            out += c.value();
            break;
        case pugi::node_element:
            // Only elements with children are entered, and the hidden one is passed over with all
            // its detached nodes. Comments and instructions add nothing.
            if (!IsOrphanage(c, d) && c.first_child()) {
                c = c.first_child();
                continue;
            }
            break;
        default:
            break;
        }
        // Climbs until a node has a next sibling or the start node is reached. For
        // <a>x<b>y</b>z</a> the walk goes from y up to b, then on to z, and yields "xyz".
        while (c != n && !c.next_sibling())
            c = c.parent();
        if (c == n)
            break;
        c = c.next_sibling();
    }
}

// Characters that the raw output escapes, as pugixml's printer does: in
// text the controls other than tab, line feed and carriage return, '&', '<'
// and '>'; in attribute values every control, '&', '<' and '"'.
struct EscapeTable {
    bool text[256];
    bool attr[256];
    EscapeTable()
    {
        // Entry 0 comes out true in both tables because 0 counts as a control. AppendEscaped
        // relies on that to stop at the terminator.
        for (int c = 0; c < 256; ++c) {
            bool control = c < 32;
            text[c] = (control && c != '\t' && c != '\n' && c != '\r') || c == '&' || c == '<' || c == '>';
            attr[c] = control || c == '&' || c == '<' || c == '"';
        }
    }
};
const EscapeTable kEscape;

// Whether any of the 8 bytes of x is below 0x20 or equals '&', '<', '>' or
// '"': a superset of both tables' special characters.
inline bool MaySpecial(uint64_t x)
{
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    // The high bit appears in a byte that is zero: 0x00 - 0x01 gives 0xFF, while ~v is 0xFF too.
    // XOR with a repeated character turns its matches into zero bytes.
    auto zero = [](uint64_t v) { return (v - ones) & ~v & highs; };
    // A byte below 0x20 borrows and gets its high bit set; ~x keeps bytes of 0x80 and above from
    // counting. A borrow can mark the neighbour of a real hit by mistake, but it needs that hit,
    // so the yes or no answer holds.
    uint64_t below = (x - 0x2020202020202020ull) & ~x & highs;
    return (below | zero(x ^ (ones * '&')) | zero(x ^ (ones * '<')) | zero(x ^ (ones * '>')) |
            zero(x ^ (ones * '"'))) != 0;
}

void AppendEscaped(std::string& out, const char* s, const bool* special)
{
    const char* end = s + std::strlen(s);
    for (;;) {
        const char* run = s;
        // Eight bytes at a time while none can be special, then byte by byte;
        // the words read lie before the terminator.
        while (end - s >= 8) {
            uint64_t x;
            std::memcpy(&x, s, 8);
            // A yes may be for a character the table at hand does not escape, such as a quote in
            // text. The byte loop then simply walks over it to the next special one.
            if (MaySpecial(x))
                break;
            s += 8;
        }
        // Needs no length test, as the terminator is special in both tables.
        while (!special[static_cast<unsigned char>(*s)])
            ++s;
        out.append(run, size_t(s - run));
        unsigned char c = static_cast<unsigned char>(*s);
        if (c == 0)
            return;
        ++s;
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: {
            // Only controls below 32 arrive here, so two digits are enough: a line feed in an
            // attribute becomes &#10; and a tab &#09;.
            char ref[5] = {'&', '#', char('0' + c / 10), char('0' + c % 10), ';'};
            out.append(ref, 5);
        }
        }
    }
}

struct StringWriter : pugi::xml_writer {
    std::string* out;
    void write(const void* data, size_t size) override { out->append(static_cast<const char*>(data), size); }
};

// Appends node n as pugixml prints it without formatting. Elements and text
// are written here; any other node (comments, CDATA, instructions,
// declarations, document types) is printed by pugixml itself.
void PrintRaw(pugi::xml_node root, std::string& out)
{
    StringWriter w;
    w.out = &out;
    pugi::xml_node n = root;
    // Writes the tree without recursion, so depth costs no stack. An element with children writes
    // its start tag and descends; its end tag follows in the inner loop below. For <a><b/>x</a>
    // the output grows as <a>, <b/>, x, </a>.
    for (;;) {
        bool descended = false;
        switch (n.type()) {
        case pugi::node_pcdata:
            AppendEscaped(out, n.value(), kEscape.text);
            break;
        case pugi::node_element: {
            const char* name = n.name();
            // Elements carry a value of their own only when text is embedded in them rather than
            // kept as a child.
            if (!*name || *n.value()) {
                // A nameless element or one with inline text: pugixml's own form.
                n.print(w, "", pugi::format_raw, pugi::encoding_utf8);
                break;
            }
            out += '<';
            out += name;
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                const char* an = a.name();
                out += ' ';
                out += *an ? an : ":anonymous";
                out += "=\"";
                AppendEscaped(out, a.value(), kEscape.attr);
                out += '"';
            }
            pugi::xml_node c = n.first_child();
            if (!c) {
                out += "/>";
                break;
            }
            out += '>';
            n = c;
            descended = true;
            break;
        }
        default:
            n.print(w, "", pugi::format_raw, pugi::encoding_utf8);
            break;
        }
        // The first child has still to be written, so the climb must wait.
        if (descended)
            continue;
        // Up and on: close every element whose last child has been written.
        for (;;) {
            // Tested before looking for a sibling, so nodes after the root are not printed. After
            // a climb back to the root its end tag is already out.
            if (n == root)
                return;
            pugi::xml_node next = n.next_sibling();
            if (next) {
                n = next;
                break;
            }
            n = n.parent();
            out += "</";
            out += n.name();
            out += '>';
        }
    }
}

void ThrowParse(const pugi::xml_parse_result& r)
{
    if (r.status == pugi::status_out_of_memory)
        ThrowXml(kOutOfMemory, "no memory to parse the document");
    ThrowXml(XmlParseFailure(static_cast<unsigned>(r.status)), r.description());
}

} // namespace

// ---- XmlNode

EXmlNodeType XmlNode::GetNodeType() const noexcept
{
    switch (N(m_p).type()) {
    case pugi::node_element: return eXmlNodeElement;
    case pugi::node_pcdata: return eXmlNodeText;
    case pugi::node_cdata: return eXmlNodeCData;
    case pugi::node_pi:
    // Declarations count as processing instructions, so callers cannot tell the two apart by this
    // type.
    case pugi::node_declaration: return eXmlNodeProcessingInstruction;
    case pugi::node_comment: return eXmlNodeComment;
    case pugi::node_document: return eXmlNodeDocument;
    case pugi::node_doctype: return eXmlNodeDocType;
    default: return eXmlNodeNone;
    }
}

std::string_view XmlNode::GetNodeName() const noexcept
{
    pugi::xml_node n = N(m_p);
    switch (n.type()) {
    case pugi::node_element:
    case pugi::node_pi:
    case pugi::node_declaration: return n.name();
    case pugi::node_pcdata: return "#text";
    case pugi::node_cdata: return "#cdata-section";
    case pugi::node_comment: return "#comment";
    case pugi::node_document: return "#document";
    case pugi::node_doctype: return "#doctype";
    default: return {};
    }
}

// Tests the type and fetches the name in one step; on false, name keeps its old value.
bool XmlNode::GetElementName(std::string_view& name) const noexcept
{
    pugi::xml_node n = N(m_p);
    if (n.type() != pugi::node_element)
        return false;
    name = n.name();
    return true;
}

std::string XmlNode::GetText() const
{
    std::string s;
    GetText(s);
    return s;
}

void XmlNode::GetText(std::string& out) const
{
    out.clear();
    pugi::xml_node n = N(m_p);
    if (!n)
        return;
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
        out = n.value();
        return;
    }
    // The common case of a value element: one text child.
    pugi::xml_node c = n.first_child();
    // Skips the general walk and its appends. Elements with several children, or with one that is
    // not plain text, go through AppendText.
    if (c && !c.next_sibling() && c.type() == pugi::node_pcdata) {
        out = c.value();
        return;
    }
    AppendText(n, out, D(m_doc));
}

// Gives the text without a copy, or null where it is not held in one piece: an element with no
// child, several children or a child other than plain text. A null therefore does not mean that
// GetText would be empty. The pointer leads into the document's storage and must not be kept
// across changes to the text or a new load.
const char* XmlNode::GetSingleText() const noexcept
{
    pugi::xml_node n = N(m_p);
    if (!m_p)
        return nullptr;
    pugi::xml_node c = n.first_child();
    if (P(c))
        return c.type() == pugi::node_pcdata && !P(c.next_sibling()) ? c.value() : nullptr;
    pugi::xml_node_type t = n.type();
    return t == pugi::node_pcdata || t == pugi::node_cdata ? n.value() : nullptr;
}

void XmlNode::SetText(std::string_view text) const
{
    pugi::xml_node n = N(m_p);
    if (!n)
        ThrowXml(kPointer, "SetText on an empty node");
    if (n.type() != pugi::node_element) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata || n.type() == pugi::node_comment) {
            if (!n.set_value(text.data(), text.size()))
                ThrowXml(kOutOfMemory, "no memory for a text");
            return;
        }
        ThrowXml(kInvalidArg, "SetText on a node that holds no text");
    }
    Impl* d = D(m_doc);
    // Drops child elements as well as text. Only elements get this far, so the document's hidden
    // element cannot be removed here.
    while (pugi::xml_node c = n.first_child())
        n.remove_child(c);
    d->revision++;
    // Empty text leaves the element with no child at all, which PrintRaw writes as <a/>.
    if (text.empty())
        return;
    pugi::xml_node t = n.append_child(pugi::node_pcdata);
    if (!t || !t.set_value(text.data(), text.size()))
        ThrowXml(kOutOfMemory, "no memory for a text");
}

bool XmlNode::HasChildNodes() const noexcept
{
    pugi::xml_node n = N(m_p);
    // A document whose only child is the hidden element reports no children.
    return bool(Visible(n.first_child(), D(m_doc)));
}

XmlNode XmlNode::GetFirstChild() const noexcept
{
    pugi::xml_node c = Visible(N(m_p).first_child(), D(m_doc));
    // An empty result carries no document pointer either, so the end of a list is a fully empty
    // node.
    return XmlNode(P(c), P(c) ? m_doc : nullptr);
}

XmlNode XmlNode::GetNextSibling() const noexcept
{
    pugi::xml_node s = Visible(N(m_p).next_sibling(), D(m_doc));
    return XmlNode(P(s), P(s) ? m_doc : nullptr);
}

// The name is handed out along with the element to save a second call; it is left alone when there
// is none.
XmlElement XmlNode::GetFirstChildElement(std::string_view* name) const noexcept
{
    pugi::xml_node e = ElementFrom(N(m_p).first_child(), D(m_doc));
    if (!P(e))
        return {};
    if (name)
        *name = e.name();
    return XmlElement(P(e), m_doc);
}

XmlElement XmlNode::GetNextSiblingElement(std::string_view* name) const noexcept
{
    pugi::xml_node e = ElementFrom(N(m_p).next_sibling(), D(m_doc));
    if (!P(e))
        return {};
    if (name)
        *name = e.name();
    return XmlElement(P(e), m_doc);
}

long XmlNode::GetChildElementCount() const noexcept
{
    long count = 0;
    for (pugi::xml_node e = ElementFrom(N(m_p).first_child(), D(m_doc)); P(e); e = ElementFrom(e.next_sibling(), D(m_doc)))
        ++count;
    return count;
}

// Counts text and other nodes too, unlike GetChildElementCount. Both walk the whole list on each
// call.
long XmlNode::GetChildNodeCount() const noexcept
{
    long count = 0;
    for (XmlNode c = GetFirstChild(); c; c = c.GetNextSibling())
        ++count;
    return count;
}

// Counts from 0 and walks from the first child, so a loop over all indexes takes quadratic time;
// GetNextSibling is the cheaper way. A negative index or one past the end gives an empty node.
XmlNode XmlNode::GetChildNode(long index) const noexcept
{
    if (index < 0)
        return {};
    XmlNode c = GetFirstChild();
    for (; c && index > 0; --index)
        c = c.GetNextSibling();
    return c;
}

XmlNode XmlNode::AppendChild(const XmlNode& child) const
{
    pugi::xml_node n = N(m_p);
    pugi::xml_node c = N(child.m_p);
    if (!m_p || !child.m_p)
        ThrowXml(kPointer, "AppendChild with an empty node");
    // A move relinks nodes inside one document's storage, so both must share it. The hidden
    // element itself must stay where it is, or the nodes still waiting there would become visible.
    if (child.m_doc != m_doc || IsOrphanage(c, D(m_doc)))
        ThrowXml(kInvalidArg, "AppendChild of a node of another document");
    // pugixml refuses the rest (the document node, an ancestor, a parent
    // that holds no children); text directly under the document is refused here.
    if (n.type() == pugi::node_document && c.type() == pugi::node_pcdata)
        ThrowXml(kInvalidArg, "AppendChild of text to the document");
    // Takes the node and all below it from its present place, be that the hidden element or
    // another parent. It is not copied, so child and the result refer to the same node.
    pugi::xml_node moved = n.append_move(c);
    if (!moved)
        ThrowXml(kInvalidArg, "AppendChild refused");
    D(m_doc)->revision++;
    return XmlNode(P(moved), m_doc);
}

// Looks at direct children only and compares names byte for byte. No match and a null name both
// give an empty element.
XmlElement XmlNode::SelectFirstChildElement(const char* name) const noexcept
{
    if (!name)
        return {};
    for (XmlNode c = GetFirstChild(); c; c = c.GetNextSibling()) {
        pugi::xml_node cn = N(c.m_p);
        if (cn.type() == pugi::node_element && std::strcmp(cn.name(), name) == 0)
            return XmlElement(c.m_p, m_doc);
    }
    return {};
}

XmlElement XmlNode::AsElement() const noexcept
{
    if (N(m_p).type() != pugi::node_element)
        return {};
    return XmlElement(m_p, m_doc);
}

// An empty node gives 0, which no document starts with, as the serial in the high half begins at
// 1.
uint64_t XmlNode::GetDocumentRevision() const noexcept
{
    return m_p ? D(m_doc)->revision : 0;
}

// ---- XmlElement

bool XmlElement::GetAttribute(const char* name, std::string& value) const
{
    if (!name || !m_p)
        return false;
    // A missing attribute returns false and leaves value as it was, so a caller may preset a
    // default. One that is present but empty returns true.
    pugi::xml_attribute a = N(m_p).attribute(name);
    if (!a)
        return false;
    value = a.value();
    return true;
}

void XmlElement::SetAttribute(const char* name, std::string_view value) const
{
    if (!m_p)
        ThrowXml(kPointer, "SetAttribute on an empty element");
    // Checked before anything is touched, so a bad name leaves the element unchanged. A null or
    // empty name fails here too.
    if (!IsXmlName(name))
        ThrowXml(kInvalidArg, "SetAttribute with a bad name");
    pugi::xml_node n = N(m_p);
    pugi::xml_attribute a = n.attribute(name);
    // An existing attribute keeps its position and gets the new value; a new one goes to the end.
    if (!a)
        a = n.append_attribute(name);
    if (!a || !a.set_value(value.data(), value.size()))
        ThrowXml(kOutOfMemory, "no memory for an attribute");
}

void XmlElement::SetAttribute(const char* name, long long value) const
{
    // The longest value, the smallest 64-bit number, takes 20 characters with its sign, so the
    // length from snprintf is never cut.
    char buf[32];
    int len = std::snprintf(buf, sizeof buf, "%lld", value);
    SetAttribute(name, std::string_view(buf, static_cast<size_t>(len)));
}

// ---- XmlDocument

XmlDocument::XmlDocument() : m_impl(new Impl) {}
XmlDocument::~XmlDocument() = default;

std::shared_ptr<XmlDocument> XmlDocument::Create()
{
    return std::make_shared<XmlDocument>();
}

// The element starts out under the hidden one, where no walk or output shows it, and so the
// revision stays as it is until AppendChild moves it into view. A bad name gives an empty element
// instead of an exception.
XmlElement XmlDocument::CreateElement(const char* name)
{
    if (!IsXmlName(name))
        return {};
    pugi::xml_node e = m_impl->Orphanage().append_child(name);
    if (!e)
        ThrowXml(kOutOfMemory, "no memory for an element");
    return XmlElement(P(e), m_impl.get());
}

XmlNode XmlDocument::CreateTextNode(std::string_view text)
{
    // Held like a created element until it is appended, so its text shows up in neither GetText
    // nor GetXml of the document before that.
    pugi::xml_node t = m_impl->Orphanage().append_child(pugi::node_pcdata);
    if (!t || !t.set_value(text.data(), text.size()))
        ThrowXml(kOutOfMemory, "no memory for a text node");
    return XmlNode(P(t), m_impl.get());
}

bool XmlDocument::IsElementName(const char* name) noexcept
{
    return IsXmlName(name);
}

// Builds the element directly in its place, which saves the detour through the hidden element that
// CreateElement and AppendChild take. The optional lead is text put before it: parent <p>, name
// "b" and lead "x" give <p>x<b/></p>.
XmlElement XmlDocument::AppendElement(const XmlNode& parent, const char* name, std::string_view lead)
{
    // Comes before the lead is written, so a bad name adds no text either.
    if (!IsXmlName(name))
        return {};
    if (!lead.empty())
        AppendTextNode(parent, lead);
    if (!parent.m_p)
        ThrowXml(kPointer, "AppendChild with an empty node");
    Impl* d = m_impl.get();
    if (parent.m_doc != d)
        ThrowXml(kInvalidArg, "AppendChild of a node of another document");
    pugi::xml_node n = N(parent.m_p);
    pugi::xml_node e = n.append_child(name);
    if (!e) {
        // pugixml reports each failure as an empty node. A parent that may hold elements means
        // memory ran out; any other type means the parent was unfit.
        pugi::xml_node_type t = n.type();
        if (t == pugi::node_element || t == pugi::node_document)
            ThrowXml(kOutOfMemory, "no memory for an element");
        ThrowXml(kInvalidArg, "AppendChild refused");
    }
    d->revision++;
    return XmlElement(P(e), d);
}

void XmlDocument::AppendTextNode(const XmlNode& parent, std::string_view text)
{
    if (!parent.m_p)
        ThrowXml(kPointer, "AppendChild with an empty node");
    Impl* d = m_impl.get();
    if (parent.m_doc != d)
        ThrowXml(kInvalidArg, "AppendChild of a node of another document");
    pugi::xml_node n = N(parent.m_p);
    pugi::xml_node_type t = n.type();
    // Text next to the root element is refused, as in AppendChild, and this covers a lead passed
    // with a document as parent.
    if (t == pugi::node_document)
        ThrowXml(kInvalidArg, "AppendChild of text to the document");
    pugi::xml_node c = n.append_child(pugi::node_pcdata);
    if (!c) {
        // Of the types left, an element can hold text, so its failure is one of memory.
        if (t == pugi::node_element)
            ThrowXml(kOutOfMemory, "no memory for a text node");
        ThrowXml(kInvalidArg, "AppendChild refused");
    }
    if (!c.set_value(text.data(), text.size()))
        ThrowXml(kOutOfMemory, "no memory for a text node");
    d->revision++;
}

XmlNode XmlDocument::GetDocumentNode() const noexcept
{
    return XmlNode(P(m_impl->doc.root()), m_impl.get());
}

// Returns the first visible element below the document, or an empty one if nothing has been loaded
// or appended.
XmlElement XmlDocument::GetDocumentElement() const noexcept
{
    for (XmlNode c = GetDocumentNode().GetFirstChild(); c; c = c.GetNextSibling())
        if (c.GetNodeType() == eXmlNodeElement)
            return c.AsElement();
    return {};
}

void XmlDocument::LoadXml(std::string_view text)
{
    // Parsing into a separate document keeps the present content whole if the text turns out
    // malformed: the exception leaves before anything is replaced.
    pugi::xml_document fresh;
    pugi::xml_parse_result r = fresh.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (!r)
        ThrowParse(r);
    // The old tree goes away here. Nodes obtained from it, created but unappended ones included,
    // must not be used afterwards.
    m_impl->doc = std::move(fresh);
    // The handle points into the old tree; left in place, the next CreateElement would append
    // under a node that is gone.
    m_impl->orphanage = pugi::xml_node();
    // The count goes on instead of starting over, so a cache filled from the old content does not
    // match the new.
    m_impl->revision++;
}

void XmlDocument::Load(const std::string& path)
{
    // Same order as in LoadXml: the file is parsed in full first, and a file that cannot be read
    // or parsed leaves the document as it was.
    pugi::xml_document fresh;
    pugi::xml_parse_result r = fresh.load_file(path.c_str(), kParseOptions, pugi::encoding_utf8);
    if (!r)
        ThrowParse(r);
    m_impl->doc = std::move(fresh);
    m_impl->orphanage = pugi::xml_node();
    m_impl->revision++;
}

std::string XmlDocument::GetXml() const
{
    std::string out;
    // Prints each top-level node in turn with nothing between them. Going through Visible keeps
    // detached nodes out of the text.
    for (pugi::xml_node c = Visible(m_impl->doc.first_child(), m_impl.get()); c; c = Visible(c.next_sibling(), m_impl.get()))
        PrintRaw(c, out);
    return out;
}

void XmlDocument::Save(const std::string& path) const
{
    // Loading drops a declaration from the tree, so one is written here; GetXml alone returns the
    // text without it.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text += GetXml();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        ThrowXml(XML_E_SAVE, std::string("cannot open ").append(path));
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered data may reach the disk only on closing, so a failure there counts as a failed
    // write. fclose stands first in the expression so that the file is closed even when the write
    // fell short.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok)
        ThrowXml(XML_E_SAVE, std::string("cannot write ").append(path));
}

} // namespace YM
