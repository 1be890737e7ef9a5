// Parses arbitrary bytes as a document and, when they parse, loads from it
// with the engine: typed values, lists, strings, resources and references,
// lookups by name and index (checked against a plain walk), recursively.
#include <ymbase/persist/pcex_base.h>
#include <ymbase/platform/exception.h>
#include <ymbase/text/name_compare.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace YM;

namespace {

// Reference for the engine's lookups: walks the siblings and returns the child element number k,
// counted from zero, among those whose name matches, or an empty element when there are too few.
XmlElement PlainChild(const XmlNode& parent, const char* name, int k)
{
    int counted = -1;
    // The order of the tests matters: counted grows only for elements with a matching name, so
    // text nodes and other names do not use up an index.
    for (XmlNode c = parent.GetFirstChild(); c; c = c.GetNextSibling())
        if (c.GetNodeType() == eXmlNodeElement && hvNameEqual(c.GetNodeName(), name) && ++counted == k)
            return c.AsElement();
    return {};
}

// Aborts rather than returning an error, so that the fuzzer records the input as a crash.
void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// Tries the loaders on each child name of the current element, then enters the selected child and
// repeats. The loaded values are mostly not checked; the calls are there to expose crashes and bad
// memory access. Objects made for resources go into objects, which the caller frees.
void LoadLevel(PCExBase& x, int depth, std::vector<int*>& objects)
{
    XmlElement cur = x.GetCurElem();
    std::vector<std::string> names;
    // Repeated names stay in the list and are tried again with another index. The limit of 64
    // names, with the depth limit below, bounds the work for one input.
    for (XmlNode c = cur.GetFirstChild(); c && names.size() < 64; c = c.GetNextSibling())
        if (c.GetNodeType() == eXmlNodeElement)
            names.emplace_back(c.GetNodeName());
    int i = 0;
    for (const std::string& s : names) {
        const char* name = s.c_str();
        ++i;
        double d[4] = {0, 0, 0, 0};
        x.PersistDouble(name, d[0]);
        x.ReadData(name, d, 4, true);
        float f[4];
        x.PersistColor4(f);
        x.PersistFloat(name, f[0]);
        int iv = 0;
        x.PersistInt(name, iv);
        short sv = 0;
        x.PersistShort(name, sv);
        unsigned short us = 0;
        x.PersistUShort(name, us);
        uint64_t u = 0;
        x.PersistUInt64(name, u);
        x.PersistDWORD(name, u);
        bool b = false;
        x.PersistBool(name, b);
        ETri t = eUnknown;
        x.PersistTer(name, t);
        unsigned char bytes[3];
        x.PersistDataByte(name, bytes, 3);
        int ints[5];
        x.PersistDataInt(name, ints, 5);
        // The array is allocated by the call and freed here; deleting a null pointer is harmless
        // if nothing was loaded.
        int* autoInts = nullptr;
        unsigned long n = 0;
        x.PersistDataIntAuto(name, autoInts, n);
        delete[] autoInts;
        CArray<double> ad;
        x.PersistArrayDouble(name, ad);
        CArray<int> ai;
        x.PersistArrayInt(name, ai);
        std::string text;
        x.PersistString(name, text);
        x.PersistStringCore(name, text);
        x.PersistAttribute(name, text);
        x.GetChildCount(name);

        // i is already 1 for the first name, so k runs 1, 2, 3, 4, 0. Many of these exceed the
        // matching children, which exercises failed lookups too.
        int k = i % 5;
        Check(x.GetChild(name, k, cur) == PlainChild(cur, name, k));
        // PersistElementResource takes the child number from this member, so it is set just before
        // the call; the check then expects the same child as the plain walk.
        x.m_nChildIndex = uint16_t(k);
        XmlElement e = x.PersistElementResource(name, nullptr);
        Check(e == PlainChild(cur, name, k));
        // Only an element that was found has been pushed, so the matching PopElement belongs
        // inside this branch.
        if (e) {
            // A non-negative value means that the element has a resource slot; it gets a new
            // object that later references can resolve to.
            if (x.m_nCurResource >= 0) {
                objects.push_back(new int(0));
                x.SetCurResource(objects.back());
            }
            x.UpdateResourceId(false);
            x.GetCurrentResource(true);
            // Recursion starts at depth 0 and stops at 6, so at most seven levels are visited.
            if (depth < 6)
                LoadLevel(x, depth + 1, objects);
            x.PopElement(false);
        }
        void* ref = nullptr;
        x.PersisReference(name, ref);
        if (ref)
            Check(x.GetResourceId(ref) == -1); // loading registers no ids
    }
}

// Stores the texts of the root's children into a new document through the
// engine, saves and parses it, and expects every text back.
void RoundTrip(PCExBase& loaded)
{
    std::vector<std::pair<std::string, std::string>> items;
    XmlElement root = loaded.GetCurElem();
    for (XmlNode c = root.GetFirstChild(); c && items.size() < 64; c = c.GetNextSibling())
        if (c.GetNodeType() == eXmlNodeElement) {
            std::string name(c.GetNodeName()), text;
            // The lookup is by name, so children that share a name all yield the text of the
            // first.
            loaded.PersistStringCore(name.c_str(), text);
            items.emplace_back(name, text);
        }
    PC spc;
    spc.m_nMode = 1;
    XmlDocumentRef out = XmlDocument::Create();
    {
        PCExBase s(&spc, out);
        XmlElement r = out->CreateElement("R");
        out->GetDocumentNode().AppendChild(r);
        s.Push(r);
        for (auto& [name, text] : items)
            s.PersistStringCore(name.c_str(), text);
        s.PopElement(false);
        // Once the root is popped, the element stack must be empty and the indentation back at
        // zero.
        Check(s.GetStackPosn() == 0 && s.m_nIndent == 0);
    }
    XmlDocumentRef back = XmlDocument::Create();
    // Parsing the saved text into a fresh document tests the escaping and the parser, not just the
    // tree in memory.
    back->LoadXml(out->GetXml());
    PC lpc;
    lpc.m_nMode = 0;
    PCExBase l(&lpc, back);
    l.Push(back->GetDocumentElement());
    for (auto& [name, text] : items) {
        std::string got;
        l.PersistStringCore(name.c_str(), got);
        std::string expect;
        // loaded still has its root pushed, so this reads the source document again instead of
        // trusting the stored copy.
        loaded.PersistStringCore(name.c_str(), expect); // the first child of that name
        Check(got == expect);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XmlDocumentRef doc = XmlDocument::Create();
    try {
        doc->LoadXml(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (CXmlException* e) {
        e->Delete();
        Check(!doc->GetDocumentElement());
        return 0;
    }
    PC pc;
    pc.m_nMode = 0;
    PCExBase x(&pc, doc);
    // This push has no matching pop, which is why the stack position is expected to be 1 after
    // both passes.
    x.Push(doc->GetDocumentElement());
    std::vector<int*> objects;
    LoadLevel(x, 0, objects);
    RoundTrip(x);
    Check(x.GetStackPosn() == 1);
    // A large resource id in the text must not grow the table beyond the number of input bytes.
    Check(x.m_resources.GetSize() <= INT_PTR(size));
    // The resource table was given these pointers, so they are freed only after the last call on
    // x.
    for (int* o : objects)
        delete o;
    return 0;
}
