// The engine: stack and indentation, element lookup, attributes, resources
// and references, the diagnostic line, and lookups compared with plain walks.
#include "engine_fixture.h"

#include <ymbase/object/ref_obj.h>
#include <ymbase/persist/pcex_base.h>
#include <ymbase/platform/com.h>
#include <ymbase/platform/system.h>
#include <ymbase/text/name_compare.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace YM;
using ymtest::Loading;
using ymtest::Storing;

namespace {

// Each child starts on a new line with one tab per level, and the closing tag of a container with
// children gets a line of its own; the text of a value stays inline. Byte arrays become decimal
// numbers separated by spaces.
TEST(PCExBaseIndent, FontShapedContainerMatchesByteForByte)
{
    Storing s;
    std::string face = "Arial";
    int size = 100;
    unsigned char co[3] = {0, 0, 0}, bk[3] = {255, 255, 255};
    ASSERT_TRUE(s.x.PersistElement("Ft", true));
    s.x.PersistString("N", face);
    s.x.PersistInt("Sz", size);
    s.x.PersistDataByte("Co", co, 3);
    s.x.PersistDataByte("Bk", bk, 3);
    s.x.PopElement(false);
    EXPECT_EQ(s.x.m_nIndent, 1);
    EXPECT_EQ(s.Finish(), "<R>\n\t<Ft>\n\t\t<N>Arial</N>\n\t\t<Sz>100</Sz>\n\t\t<Co>0 0 0</Co>\n\t\t<Bk>255 255 255</Bk>\n\t</Ft>\n</R>");
    EXPECT_EQ(s.x.m_nIndent, 0);
    EXPECT_EQ(s.x.GetStackPosn(), 0);
}

TEST(PCExBaseIndent, NestedValueAndEmptyContainers)
{
    Storing s;
    s.x.PushElement("A");
    s.x.PushString("B", "x");
    s.x.PopElement(false);
    s.x.PushElement("E"); // no content: stays an empty element
    s.x.PopElement(false);
    EXPECT_EQ(s.Finish(), "<R>\n\t<A>\n\t\t<B>x</B>\n\t</A>\n\t<E/>\n</R>");
}

TEST(PCExBaseIndent, WithoutIndentationNothingIsAdded)
{
    Storing s;
    // With the flag off neither push nor pop touches the counter, so the 1 left by the root
    // survives even the pop of the root itself.
    s.x.m_bIndent = false;
    s.x.PushElement("A");
    s.x.PushInt("B", 1);
    s.x.PopElement(false);
    EXPECT_EQ(s.Finish(), "<R><A><B>1</B></A></R>");
    EXPECT_EQ(s.x.m_nIndent, 1); // the root was pushed with indentation on
}

TEST(PCExBaseStack, PushElementOnEmptyStackAttachesNowhere)
{
    PC pc = ymtest::ModePC(1);
    XmlDocumentRef doc = XmlDocument::Create();
    PCExBase x(&pc, doc);
    // The first element becomes current and goes on the stack, but the engine does not attach it
    // to the document, whose text therefore stays empty.
    XmlElement e = x.PushElement("Top");
    ASSERT_TRUE(e);
    EXPECT_EQ(x.GetCurElem(), e);
    EXPECT_EQ(x.GetStackPosn(), 1);
    EXPECT_EQ(doc->GetXml(), "");
    // A space is not allowed in an XML name: the push returns no element and leaves the stack
    // alone, so the caller must not pop for it.
    EXPECT_FALSE(x.PushElement("bad name"));
    EXPECT_EQ(x.GetStackPosn(), 1);
    x.PopElement(false);
    x.PopElement(false); // an extra pop on an empty stack does nothing
    EXPECT_EQ(x.GetStackPosn(), 0);
    EXPECT_FALSE(x.GetCurElem());
}

TEST(PCExBaseStack, GrowsAndKeepsItsEntries)
{
    Storing s;
    std::vector<XmlElement> pushed{s.root};
    for (int i = 0; i < 40; ++i)
        pushed.push_back(s.x.PushElement("N"));
    // The root counts too: 1 + 40 = 41 entries. Popping from index 40 down to 0 then shows that
    // growth kept them all in order.
    EXPECT_EQ(s.x.GetStackPosn(), 41);
    EXPECT_GE(s.x.m_stack.m_nCapacity, 41);
    for (int i = 40; i >= 0; --i) {
        EXPECT_EQ(s.x.GetCurElem(), pushed[size_t(i)]);
        s.x.PopElement(false);
    }
    EXPECT_EQ(s.x.GetStackPosn(), 0);
}

TEST(PCExBaseStack, WithoutDocumentRaisesEPointer)
{
    PC pc = ymtest::ModePC(1);
    PCExBase x(&pc, nullptr);
    EXPECT_EQ(ymtest::XmlFailure([&] { x.PushElement("A"); }), E_POINTER);
    // Without a PC the engine is in neither mode, and its current resource id starts at 0, not at
    // the -1 that stands for none.
    PCExBase empty;
    EXPECT_FALSE(empty.IsLoading());
    EXPECT_FALSE(empty.IsStoring());
    EXPECT_EQ(empty.m_nCurResource, 0);
}

TEST(PCExBaseStack, TabsAndIndentCounters)
{
    PCExBase x;
    EXPECT_EQ(x.GetTabs(), "\n");
    x.PushIndent();
    x.PushIndent();
    EXPECT_EQ(x.GetTabs(), "\n\t\t");
    x.PopIndent();
    x.PopIndent();
    x.PopIndent();
    EXPECT_EQ(x.m_nIndent, 0);
    x.m_bIndent = false;
    x.PushIndent();
    EXPECT_EQ(x.m_nIndent, 0);
}

TEST(PCExBaseLookup, FindFlagAndChildIndex)
{
    Loading l("<X><P>0</P><Q/><P>1</P>t<P>2</P></X>");
    // With false as the second argument the name is matched against the current element itself and
    // nothing is pushed, so X is found and P is not.
    EXPECT_EQ(l.x.PersistElement("X", false), l.x.GetCurElem());
    EXPECT_EQ(l.x.GetStackPosn(), 1);
    EXPECT_FALSE(l.x.PersistElement("P", false));

    // The index is zero-based among children of the same name: 2 skips Q and the text and picks
    // the third P. It serves one lookup and goes back to 0.
    l.x.m_nChildIndex = 2;
    XmlElement third = l.x.PersistElement("P", true);
    ASSERT_TRUE(third);
    EXPECT_EQ(third.GetText(), "2");
    EXPECT_EQ(l.x.GetStackPosn(), 2);
    EXPECT_EQ(l.x.m_nChildIndex, 0);
    l.x.PopElement(false);

    // A miss also uses up the index; left in place it would misdirect the next lookup.
    l.x.m_nChildIndex = 5;
    EXPECT_FALSE(l.x.PersistElement("P", true));
    EXPECT_EQ(l.x.m_nChildIndex, 0);
    EXPECT_EQ(l.x.GetStackPosn(), 1);

    XmlElement root = l.x.GetCurElem();
    EXPECT_EQ(l.x.GetChild("P", 1, root).GetText(), "1");
    EXPECT_FALSE(l.x.GetChild("P", -1, root));
    EXPECT_FALSE(l.x.GetChild("P", 3, root));
    EXPECT_FALSE(l.x.GetChild(nullptr, 0, root));
    EXPECT_EQ(l.x.GetChildCount("P"), 3);
    EXPECT_EQ(l.x.GetChildCount("Z"), 0);
    // This count takes elements of every name but no text: P, Q, P, P make 4.
    EXPECT_EQ(PCExBase::GetChildElementCount(root), 4);
    EXPECT_EQ(PCExBase::GetChildElementCount(XmlElement()), 0);
    EXPECT_TRUE(l.x.HasChild("Q"));
    EXPECT_FALSE(l.x.HasChild("q"));
}

TEST(PCExBaseAttributes, ReadWriteAndEmptyRules)
{
    Storing s;
    XmlElement e = s.x.PushElement("A");
    std::string v = "7";
    s.x.PersistAttribute("k", v);
    // An empty value, an empty name and a null name each write nothing, so only k reaches the
    // text.
    s.x.SetAttribute("empty", std::string());
    s.x.SetAttribute("", std::string("1"));
    PCExBase::SetAttribute(e, nullptr, "1");
    s.x.PopElement(false);
    EXPECT_EQ(s.Finish(), "<R>\n\t<A k=\"7\"/>\n</R>");

    Loading l("<R k=\"x\"/>");
    std::string got = "old";
    l.x.PersistAttribute("k", got);
    EXPECT_EQ(got, "x");
    // Reading a missing attribute clears the string, so a default set beforehand is lost; an
    // engine with no current element leaves the string as it was.
    l.x.PersistAttribute("missing", got);
    EXPECT_EQ(got, "");
    got = "kept";
    PCExBase none;
    none.GetAttribute("k", got);
    EXPECT_EQ(got, "kept");
}

TEST(PCExBaseResources, IdsReferencesAndResolution)
{
    RefObj first, second, never;
    Storing s;
    // Ids are given in store order from 0 and written as i; a reference writes the id of its
    // target as r. The target must therefore be stored before the reference.
    ASSERT_TRUE(s.x.PersistElementResource("Obj", &first));
    s.x.PopElement(false);
    ASSERT_TRUE(s.x.PersistElementResource("Obj", &second));
    s.x.PopElement(false);
    s.x.WriteReferenceElement("Ref", &second);
    s.x.WriteReferenceElement("Ref", &never); // never stored: no element
    s.x.WriteReferenceElement("Ref", nullptr);
    EXPECT_EQ(s.x.GetResourceId(&first), 0);
    EXPECT_EQ(s.x.GetResourceId(&second), 1);
    EXPECT_EQ(s.x.GetResourceId(&never), -1);
    std::string text = s.Finish();
    EXPECT_EQ(text, "<R>\n\t<Obj i=\"0\"/>\n\t<Obj i=\"1\"/>\n\t<Ref r=\"1\"/>\n</R>");

    Loading l(text);
    RefObj a, b;
    l.x.m_nChildIndex = 0;
    // On loading, i goes into m_nCurResource and the object is registered afterwards through
    // SetCurResource, which uses the id up and sets it to -1. That call has to come before the
    // next resource element replaces the id.
    ASSERT_TRUE(l.x.PersistElementResource("Obj", nullptr));
    EXPECT_EQ(l.x.m_nCurResource, 0);
    l.x.SetCurResource(&a);
    EXPECT_EQ(l.x.m_nCurResource, -1);
    l.x.PopElement(false);
    l.x.m_nChildIndex = 1;
    ASSERT_TRUE(l.x.PersistElementResource("Obj", nullptr));
    l.x.SetCurResource(&b);
    l.x.PopElement(false);
    void* obj = nullptr;
    // The stored r of 1 resolves to the object registered under id 1; ids past the table or below
    // 0 yield null.
    l.x.PersisReference("Ref", obj);
    EXPECT_EQ(obj, &b);
    EXPECT_EQ(l.x.GetResource(0), &a);
    EXPECT_EQ(l.x.GetResource(2), nullptr);
    EXPECT_EQ(l.x.GetResource(-1), nullptr);
    EXPECT_EQ(l.x.GetStackPosn(), 1);
    l.x.SetCurResource(&a); // m_nCurResource is -1: nothing
    EXPECT_EQ(l.x.GetResource(0), &a);
}

TEST(PCExBaseResources, UnregisteredAndOutOfRangeIdsCountAsNone)
{
    // Ids 2^32 + 3 and 2^32 do not wrap onto ids inside the bound.
    Loading l("<R><Ref r=\"5\"/><Big i=\"2000000000\"/><Neg i=\"-3\"/><Txt i=\"x\"/><Wrap i=\"4294967299\"/>"
              "<WrapRef r=\"4294967296\"/><Ok i=\"3\"/></R>");
    l.x.m_nCurResource = 7;
    EXPECT_EQ(l.x.ReadReferenceElement("Ref"), nullptr);
    EXPECT_EQ(l.x.m_nCurResource, 7); // kept
    EXPECT_EQ(l.x.ReadReferenceElement(nullptr), nullptr);
    l.x.m_nCurResource = 7;
    EXPECT_EQ(l.x.ReadReferenceElement("WrapRef"), nullptr);
    ASSERT_TRUE(l.x.PersistElement("WrapRef", true));
    // With true the id is taken from r, with false from i. 4294967296 cut to 32 bits would be 0, a
    // usable id, so the range has to be checked before narrowing.
    l.x.UpdateResourceId(true);
    EXPECT_EQ(l.x.m_nCurResource, -1);
    l.x.PopElement(false);
    for (const char* name : {"Big", "Neg", "Txt", "Wrap"}) {
        // The third argument makes PersistElement take the id from i. None of these four is
        // usable: too large for the document, negative, not a number, and 2^32 + 3, which would
        // wrap to 3.
        ASSERT_TRUE(l.x.PersistElement(name, true, true)) << name;
        EXPECT_EQ(l.x.m_nCurResource, -1) << name;
        RefObj o;
        // With the id at -1 this call adds nothing, so the table stays empty however large the
        // number in the text was.
        l.x.SetCurResource(&o);
        EXPECT_EQ(l.x.m_resources.GetSize(), 0) << "nothing sized by " << name;
        l.x.PopElement(false);
    }
    // 8 elements in the document: id 3 is inside the bound.
    ASSERT_TRUE(l.x.PersistElement("Ok", true, true));
    EXPECT_EQ(l.x.m_nCurResource, 3);
    l.x.UpdateResourceId(false);
    EXPECT_EQ(l.x.m_nCurResource, 3);
    l.x.UpdateResourceId(true); // no "r" here
    EXPECT_EQ(l.x.m_nCurResource, -1);
    l.x.PopElement(false);
}

TEST(PCExBaseResources, DisabledResourcesWriteNoIds)
{
    RefObj o;
    Storing s;
    s.x.m_bResources = false;
    s.x.PersistElementResource("Obj", &o);
    s.x.PopElement(false);
    EXPECT_EQ(s.x.GetResourceId(&o), -1);
    EXPECT_EQ(s.Finish(), "<R>\n\t<Obj/>\n</R>");
}

// The sink is passed as a plain function here, so the captured text is collected in a global that
// the test clears before each line it checks.
std::string g_debugText;
void Capture(std::string_view text)
{
    g_debugText += text;
}

TEST(PCExBaseDiagnostics, PrWritesOneLine)
{
    DebugOutputSink old = SetDebugOutputSink(Capture);
    g_debugText.clear();
    PCExBase empty;
    empty.Pr();
    EXPECT_EQ(g_debugText, "PCExBase pCurNode: null StackPosn: 0\n");
    g_debugText.clear();
    Loading l("<Root/>");
    l.x.Pr();
    // The previous sink is restored before the ASSERT below, since a failing ASSERT returns from
    // the test at once.
    SetDebugOutputSink(old);
    // The address changes from run to run, so only the prefix, the total length with eight hex
    // digits, and the tail are compared.
    ASSERT_EQ(g_debugText.rfind("PCExBase pCurNode: 0x", 0), 0u);
    EXPECT_EQ(g_debugText.size(), std::string("PCExBase pCurNode: 0x12345678 Root StackPosn: 1\n").size());
    EXPECT_NE(g_debugText.find(" Root StackPosn: 1\n"), std::string::npos);
}

TEST(PCExBaseBadInput, MalformedDocumentRaisesAndKeepsLoadedState)
{
    Loading l("<R><V>1.5</V></R>");
    double v = 0;
    ASSERT_TRUE(l.x.PersistDouble("V", v));
    HRESULT hr = ymtest::XmlFailure([&] { l.doc->LoadXml("<R><V>2.5</V>"); });
    // Clearing the low byte leaves the family of parse errors, so the test does not depend on the
    // particular code within it.
    EXPECT_EQ(hr & ~HRESULT(0xFF), XML_E_PARSE_BASE);
    EXPECT_EQ(v, 1.5);
    double again = 0;
    ASSERT_TRUE(l.x.PersistDouble("V", again)); // the engine still reads the old document
    EXPECT_EQ(again, 1.5);
}

// ---- lookups against the plain walk of the children

XmlElement PlainChild(const XmlNode& parent, const char* name, int k)
{
    if (k < 0)
        return {};
    int counted = -1;
    for (XmlNode c = parent.GetFirstChild(); c; c = c.GetNextSibling())
        if (c.GetNodeType() == eXmlNodeElement && hvNameEqual(c.GetNodeName(), name) && ++counted == k)
            return c.AsElement();
    return {};
}

int PlainCount(const XmlNode& parent, const char* name)
{
    int n = 0;
    for (XmlNode c = parent.GetFirstChild(); c; c = c.GetNextSibling())
        n += c.GetNodeType() == eXmlNodeElement && hvNameEqual(c.GetNodeName(), name);
    return n;
}

TEST(PCExBaseLookup, RememberedWalksAndNameIndexMatchThePlainWalk)
{
    std::mt19937 rng(99);
    const char* names[] = {"A", "B", "C", "Dd", "E", "F"};
    for (int round = 0; round < 12; ++round) {
        // Children of the root and of two inner parents, named from a small
        // set, with text between them.
        std::string text = "<R>";
        // With n = 100 the In element opens before child 50 and closes after child 75, so 26 of
        // the children belong to it and the other 74 to the root.
        int n = 50 + int(rng() % 400);
        for (int i = 0; i < n; ++i) {
            if (rng() % 3 == 0)
                text += "t";
            if (i == n / 2)
                text += "<In>";
            text += "<" + std::string(names[rng() % 6]) + "/>";
            if (i == n / 2 + n / 4)
                text += "</In>";
        }
        text += "</R>";
        Loading l(text);
        XmlElement root = l.x.GetCurElem();
        XmlElement inner = root.SelectFirstChildElement("In");
        for (int q = 0; q < 3000; ++q) {
            const char* name = names[rng() % 6];
            XmlElement parent = rng() % 4 ? root : inner;
            // The index reaches 119, beyond the number of same-named children in smaller
            // documents, so misses are compared as well as hits.
            int k = rng() % 2 ? int(rng() % 120) : q % 100; // random and ascending runs
            if (q % 500 == 250) {
                // A change of the tree must not leave stale answers.
                XmlElement extra = l.doc->CreateElement(name);
                parent.AppendChild(extra);
            }
            switch (q % 4) {
            case 0:
                ASSERT_EQ(l.x.GetChild(name, k, parent), PlainChild(parent, name, k)) << name << k;
                break;
            case 1: {
                l.x.SetCurElem(parent);
                l.x.m_nChildIndex = uint16_t(k);
                XmlElement got = l.x.PersistElement(name, true);
                ASSERT_EQ(got, PlainChild(parent, name, k)) << name << k;
                // Only a hit was pushed, so only a hit is popped; a pop after a miss would take
                // away the parent's entry.
                if (got)
                    l.x.PopElement(false);
                break;
            }
            case 2:
                l.x.SetCurElem(parent);
                ASSERT_EQ(l.x.HasChild(name), bool(PlainChild(parent, name, 0)));
                ASSERT_EQ(l.x.ReadItemElement(name, true), PlainChild(parent, name, 0));
                break;
            default:
                l.x.SetCurElem(parent);
                ASSERT_EQ(l.x.GetChildCount(name), PlainCount(parent, name)) << name;
                break;
            }
        }
    }
}

TEST(PCExBaseLookup, LoadsInDocumentOrderMatchThePlainWalk)
{
    // A load in document order that repeats earlier names and now and then
    // asks a little ahead; then absent names, names sharing a prefix and
    // later occurrences: every answer is the plain walk's.
    std::mt19937 rng(7);
    for (int round = 0; round < 8; ++round) {
        std::vector<std::string> names;
        std::string text = "<R>";
        int n = 100 + int(rng() % 300);
        for (int i = 0; i < n; ++i) {
            // About a fifth of the children draw their name from a random index up to i. The text
            // is the position, so the number read tells which occurrence was found.
            std::string name = rng() % 5 ? "v" + std::to_string(i) : "v" + std::to_string(rng() % (i + 1));
            names.push_back(name);
            text += rng() % 2 ? "\n\t" : "";
            if (rng() % 7 == 0)
                text += "<!--c-->x";
            text += "<" + name + ">" + std::to_string(i) + "</" + name + ">";
        }
        text += "</R>";
        Loading l(text);
        XmlElement root = l.x.GetCurElem();
        auto check = [&](const std::string& name) {
            XmlElement want = PlainChild(root, name.c_str(), 0);
            int got = -1;
            // PersistInt must succeed exactly when the walk finds a child, and the number must
            // come from the first occurrence. A failing ASSERT leaves only the lambda.
            ASSERT_EQ(l.x.PersistInt(name.c_str(), got), bool(want)) << name;
            if (want) {
                ASSERT_EQ(got, std::stoi(want.GetText())) << name;
            }
        };
        for (int i = 0; i < n; ++i) {
            size_t at = size_t(i);
            switch (rng() % 10) {
            case 0: at = rng() % (at + 1); break;
            case 1: at = std::min(size_t(n - 1), at + 1 + rng() % 3); break;
            default: break;
            }
            check(names[at]);
        }
        for (int q = 0; q < 200; ++q) {
            std::string name = names[rng() % size_t(n)];
            // The cases turn v12 into v120, v1 or w: a longer name, a shorter one that shares the
            // prefix, and one that never occurs.
            switch (rng() % 4) {
            case 0: name += "0"; break;
            case 1: name.pop_back(); break;
            case 2: name = "w"; break;
            default: break;
            }
            check(name);
            int k = int(rng() % 3);
            ASSERT_EQ(l.x.GetChild(name.c_str(), k, root), PlainChild(root, name.c_str(), k)) << name << k;
        }
        ASSERT_EQ(l.x.GetChildCount("v0"), PlainCount(root, "v0"));
    }
}

TEST(PCExBaseLookup, DistinctNamesAcrossManyParents)
{
    // Many containers each with distinct-named children: every lookup finds
    // the element the plain walk finds.
    std::string text = "<R>";
    for (int c = 0; c < 60; ++c) {
        text += "<C" + std::to_string(c) + ">";
        // The value c * 1000 + v is different for each pair, as v stays below 80: C2 holds 2005 in
        // V5, so an answer from the wrong parent shows.
        for (int v = 0; v < 80; ++v)
            text += "<V" + std::to_string(v) + ">" + std::to_string(c * 1000 + v) + "</V" + std::to_string(v) + ">";
        text += "</C" + std::to_string(c) + ">";
    }
    text += "</R>";
    Loading l(text);
    // Containers and values are asked for from last to first, against document order, so a search
    // that only went forward from its last hit would fail.
    for (int c = 59; c >= 0; --c) {
        std::string cname = "C" + std::to_string(c);
        ASSERT_TRUE(l.x.PersistElement(cname.c_str(), true));
        for (int v = 79; v >= 0; v -= 3) {
            int got = -1;
            std::string vname = "V" + std::to_string(v);
            ASSERT_TRUE(l.x.PersistInt(vname.c_str(), got));
            ASSERT_EQ(got, c * 1000 + v);
        }
        int none = 5;
        EXPECT_FALSE(l.x.PersistInt("V80", none));
        EXPECT_EQ(none, 5);
        l.x.PopElement(false);
    }
}

// depth elements named name, one inside the other around text; the outer
// one carries the attributes attrs.
std::string Nested(const char* name, int depth, const std::string& attrs, const std::string& text)
{
    // depth must be at least 1: the outer opening tag is always written, while the closing loop
    // runs depth times.
    const std::string open = std::string("<") + name + ">", close = std::string("</") + name + ">";
    std::string s;
    // For a name of two letters each level takes 9 characters, so a million levels need about nine
    // million; reserving them first spares repeated copying.
    s.reserve(size_t(depth) * (open.size() + close.size()) + attrs.size() + text.size() + 1);
    s += std::string("<") + name + attrs + ">";
    for (int i = 1; i < depth; ++i)
        s += open;
    s += text;
    for (int i = 0; i < depth; ++i)
        s += close;
    return s;
}

// A document nested a million deep through every engine path that walks a
// subtree: the value readers take the text of all levels below the value
// element, resource ids are bounded by a count of the document's elements,
// and a store and a load go down and up the million levels.
TEST(PCExBaseDeep, MillionLevelsThroughEveryWalk)
{
    const int kDepth = 1000000;
    Loading l("<R>" + Nested("Co", kDepth, " i=\"999999\" j=\"1000001\"", "4 5 6") + "</R>");
    XmlElement root = l.x.GetCurElem();
    double d = 0;
    // The text lies a million levels down and is gathered from all descendants of Co; a reader of
    // a single value takes the first of the three numbers.
    EXPECT_TRUE(l.x.PersistDouble("Co", d));
    EXPECT_EQ(d, 4);
    double three[3] = {0, 0, 0};
    EXPECT_TRUE(l.x.PersistData("Co", three, 3));
    EXPECT_EQ(three[2], 6);
    EXPECT_EQ(PCExBase::ReadData(root, three, 3), 3u);
    EXPECT_EQ(l.x.ReadItem("Co"), "4 5 6");
    float f[4] = {0, 0, 0, 9};
    EXPECT_EQ(l.x.ReadDataFloat("Co", f, 3), 3u);
    EXPECT_TRUE(l.x.PersistColor(f));
    EXPECT_EQ(f[2], 6.0f);
    int ints[3] = {0, 0, 0};
    EXPECT_EQ(l.x.ReadDataInt("Co", ints, 3), 3u);
    EXPECT_EQ(ints[2], 6);
    unsigned char bytes[3] = {0, 0, 0};
    EXPECT_EQ(l.x.ReadDataByte("Co", bytes, 3), 3u);
    // The engine allocates this array and the caller frees it with delete[].
    int* autoInts = nullptr;
    unsigned long n = 0;
    EXPECT_TRUE(l.x.PersistDataIntAuto("Co", autoInts, n));
    EXPECT_EQ(n, 3u);
    delete[] autoInts;
    CArray<double> ad;
    EXPECT_TRUE(l.x.PersistArrayDouble("Co", ad));
    EXPECT_EQ(ad.GetSize(), 3);
    CArray<int> ai;
    EXPECT_TRUE(l.x.PersistArrayInt("Co", ai));
    EXPECT_EQ(ai.GetSize(), 3);
    std::string text;
    EXPECT_TRUE(l.x.PersistString("Co", text));
    EXPECT_EQ(text, "4 5 6");
    // Cleared so that the next read cannot pass on text left by the previous one.
    text.clear();
    EXPECT_TRUE(l.x.PersistStringCore("Co", text));
    EXPECT_EQ(text, "4 5 6");
    int iv = 0;
    EXPECT_TRUE(l.x.PersistInt("Co", iv));
    EXPECT_TRUE(PCExBase::ReadInt(root, "Co", iv));
    EXPECT_EQ(iv, 4);
    uint64_t u = 0;
    EXPECT_TRUE(l.x.PersistUInt64("Co", u));
    EXPECT_EQ(u, 4u);

    // 1,000,001 elements: id 999999 is inside the bound, 1000001 is not.
    ASSERT_TRUE(l.x.PersistElement("Co", true, true));
    EXPECT_EQ(l.x.m_nCurResource, 999999);
    std::string j;
    l.x.GetAttribute("j", j);
    EXPECT_EQ(j, "1000001");
    l.x.PopElement(false);

    // Down the million levels and up again.
    for (int i = 0; i < kDepth; ++i)
        ASSERT_TRUE(l.x.PersistElement("Co", true)) << i;
    EXPECT_EQ(l.x.GetStackPosn(), kDepth + 1);
    // The innermost Co has no child of that name; false makes ReadItem take the current element
    // instead.
    EXPECT_EQ(l.x.ReadItem("Co", false), "4 5 6");
    for (int i = 0; i < kDepth; ++i)
        l.x.PopElement(false);
    EXPECT_EQ(l.x.GetCurElem(), root);

    // Storing a million levels (without indentation, whose tabs would grow
    // with the depth) writes the same nesting.
    Storing s;
    s.x.m_bIndent = false;
    for (int i = 0; i < kDepth; ++i)
        ASSERT_TRUE(s.x.PushElement("Co"));
    s.x.PushString("V", "1");
    for (int i = 0; i < kDepth; ++i)
        s.x.PopElement(false);
    EXPECT_EQ(s.Finish(), "<R>" + Nested("Co", kDepth, "", "<V>1</V>") + "</R>");
}

} // namespace
