// The document layer: node creation and attachment, text, lookup, attributes,
// parse and save, and the failures with their codes.
#include <ymbase/platform/com.h>
#include <ymbase/platform/exception.h>
#include <ymbase/platform/xml.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace YM;

namespace {

// Runs f and returns the failure code of the CXmlException it throws (0 when none).
template <class F>
HRESULT XmlFailure(F&& f)
{
    // The exception is thrown as a pointer. owned keeps the object alive until m_hr has been
    // copied into the return value; adopting it without holding the result could free it before
    // that read. Other exception types pass through and fail the test.
    try {
        f();
    } catch (CXmlException* e) {
        auto owned = AdoptException(e);
        return e->m_hr;
    }
    return 0;
}

TEST(XmlDocument, BuildsAndSerialisesAsItStands)
{
    XmlDocumentRef doc = XmlDocument::Create();
    XmlElement root = doc->CreateElement("R");
    // CreateElement reports a bad name by returning an empty element, so the result is tested
    // before use.
    ASSERT_TRUE(root);
    doc->GetDocumentNode().AppendChild(root);
    root.AppendChild(doc->CreateTextNode("\n\t"));
    XmlElement a = doc->CreateElement("A");
    root.AppendChild(a);
    a.SetText("x < y & z");
    // The LL suffix selects the integer overload; the number is stored as text.
    a.SetAttribute("i", 3LL);
    root.AppendChild(doc->CreateTextNode("\n"));
    // The line breaks and the tab are the text nodes appended above. The writer adds no
    // indentation of its own, and it escapes on output, so GetText below still returns the raw
    // characters.
    EXPECT_EQ(doc->GetXml(), "<R>\n\t<A i=\"3\">x &lt; y &amp; z</A>\n</R>");
    EXPECT_EQ(root.GetText(), "\n\tx < y & z\n");
    EXPECT_EQ(a.GetText(), "x < y & z");
    EXPECT_EQ(doc->GetDocumentElement(), root);
}

TEST(XmlDocument, UnattachedNodesAreInvisibleUntilAppended)
{
    XmlDocumentRef doc = XmlDocument::Create();
    XmlElement lone = doc->CreateElement("Lone");
    lone.SetText("t");
    // The element belongs to the document from its creation, but it is not in the tree until
    // AppendChild, so neither the writer nor the child queries may show it.
    EXPECT_EQ(doc->GetXml(), "");
    EXPECT_FALSE(doc->GetDocumentNode().HasChildNodes());
    EXPECT_FALSE(doc->GetDocumentElement());
    EXPECT_EQ(doc->GetDocumentNode().GetChildNodeCount(), 0);
    doc->GetDocumentNode().AppendChild(lone);
    EXPECT_EQ(doc->GetXml(), "<Lone>t</Lone>");
    EXPECT_EQ(doc->GetDocumentNode().GetChildNodeCount(), 1);
}

TEST(XmlDocument, ChildWalkTypesAndNames)
{
    XmlDocumentRef doc = XmlDocument::Create();
    doc->LoadXml("<R><P>1</P>text<Q/><P>2</P><!--c--></R>");
    XmlElement r = doc->GetDocumentElement();
    ASSERT_EQ(r.GetChildNodeCount(), 4); // comments are not kept
    EXPECT_EQ(r.GetChildNode(0).GetNodeName(), "P");
    EXPECT_EQ(r.GetChildNode(1).GetNodeType(), eXmlNodeText);
    EXPECT_EQ(r.GetChildNode(1).GetNodeName(), "#text");
    EXPECT_FALSE(r.GetChildNode(1).AsElement());
    // Four children give the indexes 0 to 3. An index outside them yields an empty node instead of
    // an error.
    EXPECT_FALSE(r.GetChildNode(4));
    EXPECT_FALSE(r.GetChildNode(-1));
    EXPECT_EQ(r.SelectFirstChildElement("P").GetText(), "1");
    EXPECT_FALSE(r.SelectFirstChildElement("p")); // names are case-sensitive
    EXPECT_FALSE(r.SelectFirstChildElement("*"));  // matched as it stands, not as a path
    EXPECT_FALSE(r.SelectFirstChildElement(nullptr));
    EXPECT_TRUE(r.SelectFirstChildElement("Q"));
    EXPECT_FALSE(r.SelectFirstChildElement("Q").HasChildNodes());
    // The children contribute "1", "text", nothing for the empty Q, and "2".
    EXPECT_EQ(r.GetText(), "1text2");
    // The letters stand before, inside and after nested elements, so a walk that handled a node's
    // own text before its children, or the reverse, would mix up the order. The CDATA section
    // counts as text.
    doc->LoadXml("<R>a<B>b<C>c<D/></C>d</B>e<E><F>f</F></E><![CDATA[g]]><G/></R>");
    EXPECT_EQ(doc->GetDocumentElement().GetText(), "abcdefg"); // document order at every depth
    EXPECT_EQ(doc->GetDocumentNode().GetText(), "abcdefg");
    // A default-constructed node refers to nothing, and the read calls answer it with neutral
    // values.
    EXPECT_EQ(XmlNode().GetNodeType(), eXmlNodeNone);
    EXPECT_EQ(XmlNode().GetText(), "");
}

TEST(XmlDocument, ElementWalkSkipsOtherNodesAndTheUnattached)
{
    XmlDocumentRef doc = XmlDocument::Create();
    doc->LoadXml("<R>a<P>1</P>text<Q/><![CDATA[c]]><P>2</P>z</R>");
    XmlElement r = doc->GetDocumentElement();
    std::string seen;
    long count = 0;
    std::string_view name;
    // The step expression moves e and refreshes name together, so name belongs to the current
    // element whenever the body runs. The text and CDATA nodes between the elements are skipped.
    for (XmlElement e = r.GetFirstChildElement(&name); e; e = e.GetNextSiblingElement(&name), ++count) {
        EXPECT_EQ(name, e.GetNodeName());
        seen += name;
    }
    EXPECT_EQ(seen, "PQP");
    EXPECT_EQ(count, 3);
    EXPECT_EQ(r.GetChildElementCount(), 3);
    EXPECT_EQ(r.GetFirstChildElement(), r.SelectFirstChildElement("P"));
    EXPECT_FALSE(r.SelectFirstChildElement("Q").GetFirstChildElement());
    EXPECT_EQ(r.SelectFirstChildElement("Q").GetChildElementCount(), 0);
    EXPECT_FALSE(XmlNode().GetFirstChildElement(&name));
    EXPECT_FALSE(XmlNode().GetNextSiblingElement());
    EXPECT_EQ(XmlNode().GetChildElementCount(), 0);

    // Nodes created but not appended are seen nowhere, also at the top.
    XmlDocumentRef fresh = XmlDocument::Create();
    // The returned element is dropped, yet the document may still hold the node; the element walk
    // must not come across it.
    fresh->CreateElement("Lone");
    XmlNode top = fresh->GetDocumentNode();
    EXPECT_FALSE(top.GetFirstChildElement());
    EXPECT_EQ(top.GetChildElementCount(), 0);
    XmlElement root = fresh->CreateElement("Root");
    top.AppendChild(root);
    // There are now unattached elements created both before and after Root, so creation order
    // cannot pass for sibling order.
    fresh->CreateElement("Later");
    EXPECT_EQ(top.GetFirstChildElement(&name), root);
    EXPECT_EQ(name, "Root");
    EXPECT_FALSE(root.GetNextSiblingElement());
    EXPECT_EQ(top.GetChildElementCount(), 1);
}

TEST(XmlDocument, SetTextReplacesContent)
{
    XmlDocumentRef doc = XmlDocument::Create();
    doc->LoadXml("<R><A>1</A><B/>x</R>");
    XmlElement r = doc->GetDocumentElement();
    r.SetText("only");
    EXPECT_EQ(doc->GetXml(), "<R>only</R>");
    // Empty text leaves no child at all, rather than an empty text node, which is why the element
    // is written as <R/>.
    r.SetText("");
    EXPECT_FALSE(r.HasChildNodes());
    EXPECT_EQ(doc->GetXml(), "<R/>");
    doc->LoadXml("<R><A>1<B><C>2</C><D/></B>3</A>t<E><F/></E></R>");
    // LoadXml built a new tree, so the root has to be fetched again; the old r refers to the
    // previous content.
    r = doc->GetDocumentElement();
    r.SetText("new");
    EXPECT_EQ(doc->GetXml(), "<R>new</R>");
}

TEST(XmlDocument, Attributes)
{
    XmlDocumentRef doc = XmlDocument::Create();
    XmlElement e = doc->CreateElement("E");
    // A failed GetAttribute must leave the output string as it was, which the preset value makes
    // visible.
    std::string v = "keep";
    EXPECT_FALSE(e.GetAttribute("r", v));
    EXPECT_EQ(v, "keep");
    e.SetAttribute("r", "12");
    // Setting a name that exists replaces its value, so "-5" is read back and not "12".
    e.SetAttribute("r", -5LL);
    ASSERT_TRUE(e.GetAttribute("r", v));
    EXPECT_EQ(v, "-5");
    EXPECT_FALSE(e.GetAttribute(nullptr, v));
    EXPECT_FALSE(XmlElement().GetAttribute("r", v));
    // Unlike a lookup, a failed write raises: E_INVALIDARG for an empty name, E_POINTER for an
    // empty element.
    EXPECT_EQ(XmlFailure([&] { e.SetAttribute("", "1"); }), E_INVALIDARG);
    EXPECT_EQ(XmlFailure([&] { XmlElement().SetAttribute("a", "1"); }), E_POINTER);
}

TEST(XmlDocument, BadNamesMakeNoElement)
{
    XmlDocumentRef doc = XmlDocument::Create();
    // Each name breaks the rules in one way: empty, a space or tab, markup characters, or a
    // leading digit. The result is an empty element and no exception.
    for (const char* bad : {"", "a b", "<a", "1a", "a/b", "a=b", "a\"", "\tx"})
        EXPECT_FALSE(doc->CreateElement(bad)) << bad;
    EXPECT_FALSE(doc->CreateElement(nullptr));
    EXPECT_TRUE(doc->CreateElement("Rg"));
    // Dots, dashes, digits, underscores and colons are accepted after the first character.
    EXPECT_TRUE(doc->CreateElement("a.b-c_1:x"));
}

TEST(XmlDocument, AppendChildMovesAndRefusesCycles)
{
    XmlDocumentRef doc = XmlDocument::Create();
    doc->LoadXml("<R><A><B/></A><C/></R>");
    XmlElement r = doc->GetDocumentElement();
    XmlElement a = r.SelectFirstChildElement("A");
    XmlElement b = a.SelectFirstChildElement("B");
    XmlElement c = r.SelectFirstChildElement("C");
    // Taken before the move, to show that a change of the tree changes the revision. Just the
    // inequality is tested, not the size of the step.
    uint64_t rev = r.GetDocumentRevision();
    // b is still a child of a. Appending it elsewhere takes it out of its old place, so it appears
    // once in the result.
    c.AppendChild(b);
    EXPECT_NE(r.GetDocumentRevision(), rev);
    EXPECT_EQ(doc->GetXml(), "<R><A/><C><B/></C></R>");
    // r is an ancestor of b, and hanging it below b would close a loop. Appending a node to itself
    // is the shortest such loop.
    EXPECT_EQ(XmlFailure([&] { b.AppendChild(r); }), E_INVALIDARG);
    EXPECT_EQ(XmlFailure([&] { b.AppendChild(b); }), E_INVALIDARG);
    EXPECT_EQ(XmlFailure([&] { XmlNode().AppendChild(b); }), E_POINTER);
    EXPECT_EQ(XmlFailure([&] { b.AppendChild(XmlNode()); }), E_POINTER);
    XmlDocumentRef other = XmlDocument::Create();
    // A node can be attached only within the document that created it.
    EXPECT_EQ(XmlFailure([&] { b.AppendChild(other->CreateElement("X")); }), E_INVALIDARG);
    EXPECT_EQ(XmlFailure([&] { XmlNode().SetText("x"); }), E_POINTER);
    // The same text as after the move, so none of the refused calls left a partial change behind.
    EXPECT_EQ(doc->GetXml(), "<R><A/><C><B/></C></R>");
}

TEST(XmlDocument, MalformedTextRaisesAndChangesNothing)
{
    XmlDocumentRef doc = XmlDocument::Create();
    doc->LoadXml("<R><A>1</A></R>");
    // Held across the failing loads below, to show that a refused parse does not replace the tree
    // this reference points into.
    XmlElement a = doc->GetDocumentElement().SelectFirstChildElement("A");
    for (const char* bad : {"", "<R>", "<R></S>", "text", "<R a=1/>", "<R><</R>", "<?xml version=\"1.0\"?>"}) {
        HRESULT hr = XmlFailure([&] { doc->LoadXml(bad); });
        // Clearing the low byte leaves the common base of the parse failures. The low byte says
        // which failure it was, and the next check requires it to be nonzero.
        EXPECT_EQ(hr & ~HRESULT(0xFF), XML_E_PARSE_BASE) << bad;
        EXPECT_NE(hr, XML_E_PARSE_BASE) << bad;
    }
    EXPECT_EQ(a.GetText(), "1"); // references of the old content stay good
    EXPECT_EQ(doc->GetXml(), "<R><A>1</A></R>");
    // A file that cannot be read is reported through the same family of codes, as parse failure 1.
    EXPECT_EQ(XmlFailure([&] { doc->Load("/nonexistent/dir/x.xml"); }), XmlParseFailure(1));
}

TEST(XmlDocument, SavesAndLoadsFilesInUtf8)
{
    auto path = std::filesystem::temp_directory_path() / "ymbase_xml_test.xml";
    XmlDocumentRef doc = XmlDocument::Create();
    XmlElement r = doc->CreateElement("R");
    doc->GetDocumentNode().AppendChild(r);
    r.SetText("caf\xC3\xA9 \xE2\x82\xAC");
    doc->Save(path.string());
    std::ifstream in(path, std::ios::binary);
    // Reads the raw bytes in binary mode, so the encoding and the line break are compared exactly
    // as they were written.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Save puts an XML declaration and a line feed in front; GetXml returns the tree without them.
    EXPECT_EQ(bytes, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R>caf\xC3\xA9 \xE2\x82\xAC</R>");
    XmlDocumentRef back = XmlDocument::Create();
    back->Load(path.string());
    EXPECT_EQ(back->GetDocumentElement().GetText(), "caf\xC3\xA9 \xE2\x82\xAC");
    std::filesystem::remove(path);
    EXPECT_EQ(XmlFailure([&] { doc->Save("/nonexistent/dir/x.xml"); }), XML_E_SAVE);
}

} // namespace

namespace {

// The document's own writer escapes as the parser's library prints: text
// escapes controls other than tab, line feed and carriage return, '&', '<'
// and '>'; attribute values every control, '&', '<' and '"'.
TEST(XmlDocument, WriterEscapesAndKeepsOtherNodes)
{
    auto doc = XmlDocument::Create();
    XmlElement r = doc->CreateElement("R");
    doc->GetDocumentNode().AppendChild(r);
    r.SetAttribute("a", std::string_view("<&>\"'\t\n\r\x01x"));
    r.AppendChild(doc->CreateTextNode("<&>\"'\t\n\r\x01\x1fy"));
    r.AppendChild(doc->CreateElement("E"));
    // Control characters become decimal references of at least two digits: 0x01 gives &#01; and
    // 0x1F gives &#31;. The same input is written differently in the two places: '>' stays in the
    // attribute but is escaped in the text, while the double quote and the tab are the other way
    // round.
    EXPECT_EQ(doc->GetXml(), "<R a=\"&lt;&amp;>&quot;'&#09;&#10;&#13;&#01;x\">&lt;&amp;&gt;\"'\t\n\r&#01;&#31;y<E/></R>");

    // Parsing keeps elements, attributes, text and CDATA sections (comments,
    // instructions and declarations are dropped).
    const char* kept[][2] = {{"<R><!--c--><![CDATA[d]]]]><![CDATA[>]]><?p q?>t<S b=\"1\" c='2'><T></T></S></R>",
                              "<R><![CDATA[d]]]]><![CDATA[>]]>t<S b=\"1\" c=\"2\"><T/></S></R>"},
                             {"<?xml version=\"1.0\"?><!DOCTYPE R><R/>", "<R/>"},
                             {"<R>\xc3\xa9\xff&#x41;</R>", "<R>\xc3\xa9\xff""A</R>"}};
    for (auto& [text, written] : kept) {
        doc->LoadXml(text);
        EXPECT_EQ(doc->GetXml(), written) << text;
    }
}

// The one-step appends build what CreateElement / CreateTextNode and
// AppendChild build, and fail as AppendChild fails.
TEST(XmlDocument, OneStepAppendsMatchCreateAndAppend)
{
    auto a = XmlDocument::Create(), b = XmlDocument::Create();
    XmlElement ra = a->CreateElement("R"), rb = b->CreateElement("R");
    a->GetDocumentNode().AppendChild(ra);
    b->GetDocumentNode().AppendChild(rb);
    ra.AppendChild(a->CreateTextNode("\n\t"));
    // AppendChild returns the node it attached, so the chained call puts the text inside A and not
    // beside it.
    ra.AppendChild(a->CreateElement("A")).AppendChild(a->CreateTextNode("1"));
    // The third argument is text placed before the new element in the same parent, here the line
    // break and tab that document a gets in a separate call.
    XmlElement made = b->AppendElement(rb, "A", "\n\t");
    ASSERT_TRUE(made);
    b->AppendTextNode(made, "1");
    EXPECT_EQ(a->GetXml(), b->GetXml());

    uint64_t before = rb.GetDocumentRevision();
    // The name has to be checked before the lead text goes in; otherwise a refused element would
    // leave a stray text node.
    EXPECT_FALSE(b->AppendElement(rb, "1bad", "\n"));
    EXPECT_EQ(rb.GetDocumentRevision(), before); // nothing appended, not even the lead
    EXPECT_EQ(XmlFailure([&] { b->AppendElement(XmlNode(), "A"); }), E_POINTER);
    // ra belongs to document a, so b refuses it as a parent.
    EXPECT_EQ(XmlFailure([&] { b->AppendElement(ra, "A"); }), E_INVALIDARG);
    EXPECT_EQ(XmlFailure([&] { b->AppendTextNode(ra, "x"); }), E_INVALIDARG);
    // The document node takes elements but no text, and a text node takes neither, as the calls
    // below show.
    EXPECT_EQ(XmlFailure([&] { b->AppendTextNode(b->GetDocumentNode(), "x"); }), E_INVALIDARG);
    XmlNode text = made.GetFirstChild();
    EXPECT_EQ(XmlFailure([&] { b->AppendElement(text, "A"); }), E_INVALIDARG);
    EXPECT_EQ(XmlFailure([&] { b->AppendTextNode(text, "x"); }), E_INVALIDARG);
    EXPECT_EQ(b->GetXml(), "<R>\n\t<A>1</A></R>");
}

TEST(XmlDocument, SingleTextOnlyForOneTextChild)
{
    auto doc = XmlDocument::Create();
    // A holds a single text, B holds nothing, C has an element next to its text, and E has two
    // text pieces. Only A qualifies; the others get null, even E, whose children are both text.
    doc->LoadXml("<R><A>12</A><B/><C>1<D/></C><E>x<![CDATA[y]]></E></R>");
    XmlElement r = doc->GetDocumentElement();
    XmlNode a = r.GetFirstChild();
    ASSERT_NE(a.GetSingleText(), nullptr);
    EXPECT_STREQ(a.GetSingleText(), "12");
    // Asked directly, a text node answers with its own text.
    EXPECT_STREQ(a.GetFirstChild().GetSingleText(), "12");
    for (XmlNode n = a.GetNextSibling(); n; n = n.GetNextSibling())
        EXPECT_EQ(n.GetSingleText(), nullptr) << n.GetNodeName(); // the general GetText answers these
    EXPECT_EQ(XmlNode().GetSingleText(), nullptr);
    std::string_view name;
    EXPECT_TRUE(a.GetElementName(name));
    EXPECT_EQ(name, "A");
    // A text node has no element name. The call fails and leaves name as it was, which the next
    // line checks.
    EXPECT_FALSE(a.GetFirstChild().GetElementName(name));
    EXPECT_EQ(name, "A");
}

} // namespace

TEST(XmlNode, TextOfATreeNestedAMillionDeep)
{
    const int depth = 1000000;
    // x comes before the nest, y sits at the innermost level, and z and w follow it, so the
    // expected "xyzw" needs both the way down and the way back up in the right order.
    std::string text = "<r>x";
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    text += "y";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    text += "z<b>w</b></r>";
    auto doc = XmlDocument::Create();
    doc->LoadXml(text);
    EXPECT_EQ(doc->GetDocumentElement().GetText(), "xyzw");
    // Starts at the outermost a. The walk has to end with that element and must not run on into
    // its siblings, which would add z and w.
    EXPECT_EQ(doc->GetDocumentElement().GetFirstChildElement().GetText(), "y");
}

namespace {

// depth elements named a, one inside the other, around text.
std::string Nested(int depth, const std::string& text)
{
    std::string s;
    // Each level takes three characters for the opening tag and four for the closing one, so the
    // string is built without growing again.
    s.reserve(size_t(depth) * 7 + text.size());
    for (int i = 0; i < depth; ++i)
        s += "<a>";
    s += text;
    for (int i = 0; i < depth; ++i)
        s += "</a>";
    return s;
}

// Documents from outside may nest a million deep: every walk over a subtree
// (text, write, save and load, moves with their ancestor check, replacing the
// content, reloading and freeing) goes without recursion on the depth.
TEST(XmlDocumentDeep, MillionLevelsParseWalkWriteMoveAndFree)
{
    const int kDepth = 1000000;
    const std::string text = Nested(kDepth, "1.5");
    auto doc = XmlDocument::Create();
    doc->LoadXml(text);
    XmlElement root = doc->GetDocumentElement();
    EXPECT_EQ(root.GetText(), "1.5");
    EXPECT_EQ(doc->GetXml(), text);

    auto path = std::filesystem::temp_directory_path() / "ymbase_xml_deep_test.xml";
    // The copy in the file is compared through a second document, so saving and loading both have
    // to cope with the depth.
    doc->Save(path.string());
    auto back = XmlDocument::Create();
    back->Load(path.string());
    std::filesystem::remove(path);
    EXPECT_EQ(back->GetXml(), text);

    XmlElement deepest = root;
    // The root is already the first level, so kDepth - 1 steps lead to the innermost element.
    for (int i = 1; i < kDepth; ++i)
        deepest = deepest.GetFirstChildElement();
    ASSERT_TRUE(deepest);
    EXPECT_FALSE(deepest.GetFirstChildElement());
    EXPECT_EQ(XmlFailure([&] { deepest.AppendChild(root); }), E_INVALIDARG); // a cycle, seen from a million down
    // The whole tree below the root moves under a new element in one step.
    XmlElement holder = doc->CreateElement("H");
    // holder goes in behind the existing child, so GetFirstChildElement in the next line still
    // returns the old subtree and not holder itself. Moving that subtree leaves holder as the
    // root's one child element.
    root.AppendChild(holder);
    holder.AppendChild(root.GetFirstChildElement());
    EXPECT_EQ(root.GetChildElementCount(), 1);
    EXPECT_EQ(root.GetText(), "1.5");
    // The root is one of the million levels, so kDepth - 1 of them are left inside H.
    EXPECT_EQ(doc->GetXml(), "<a><H>" + Nested(kDepth - 1, "1.5") + "</H></a>");

    // Replacing the content frees the million levels below the root.
    root.SetText("y");
    // The same root element stays in place, and its new text is all that is written inside it.
    EXPECT_EQ(doc->GetXml(), "<a>y</a>");
    // A deep document replaced by a load, and one freed with its document.
    doc->LoadXml(text);
    doc->LoadXml(text);
    // The second load has to dispose of a million-level tree and build an equal one, and the new
    // content must be readable afterwards.
    EXPECT_EQ(doc->GetDocumentElement().GetText(), "1.5");
    doc.reset();
    back.reset();
}

} // namespace
