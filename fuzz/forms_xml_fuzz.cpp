// Parses arbitrary bytes as a document and, when they parse, loads every
// value type's XML form from it, with the root and then each of its first
// child elements current. Whatever loads must be whole (a blob's bytes, a
// row buffer's rows: touched in full, so that a short buffer shows under the
// sanitizer), must leave the element stack as it was, and must store and
// load back to the same value.
#include <ymbase/data/blob.h>
#include <ymbase/data/blob_set.h>
#include <ymbase/data/row_buffer.h>
#include <ymbase/interval/range_r1.h>
#include <ymbase/persist/pcex_base.h>
#include <ymbase/platform/exception.h>
#include <ymbase/text/font.h>
#include <ymbase/text/text_qn.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace YM;

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

unsigned Touch(const unsigned char* p, uint64_t n)
{
    unsigned sum = 0;
    for (uint64_t i = 0; i < n; ++i)
        sum += p[i];
    return sum;
}

// Stores with persist(engine) under a root, then loads the document back
// with load(engine).
template <class S, class L>
void StoreThenLoad(S&& store, L&& load)
{
    PC pc;
    pc.m_nMode = 1;
    XmlDocumentRef doc = XmlDocument::Create();
    {
        PCExBase x(&pc, doc);
        XmlElement root = doc->CreateElement("R");
        doc->GetDocumentNode().AppendChild(root);
        x.Push(root);
        store(x);
        x.PopElement(false);
    }
    XmlDocumentRef back = XmlDocument::Create();
    back->LoadXml(doc->GetXml());
    pc.m_nMode = 0;
    PCExBase y(&pc, back);
    y.Push(back->GetDocumentElement());
    load(y);
}

bool SameDouble(double x, double y) { return (std::isnan(x) && std::isnan(y)) || std::memcmp(&x, &y, sizeof x) == 0; }

void LoadRange(PCExBase& x)
{
    RangeR1 r(1, 2);
    r.external = true;
    r.PersistXML(x);
    Check(r.external);
    RangeR1 back(3, 4);
    StoreThenLoad([&](PCExBase& s) { r.PersistXML(s); }, [&](PCExBase& l) { back.PersistXML(l); });
    Check(SameDouble(back.a, r.a) && SameDouble(back.b, r.b));
}

void LoadBlob(PCExBase& x)
{
    HVBlob b(uint32_t(3));
    const bool got = b.PersistXML(x);
    Check(got == (b.size != 0));
    Check((b.size != 0) == (b.data != nullptr));
    Touch(b.data, b.size);
    HVBlob back;
    StoreThenLoad([&](PCExBase& s) { b.PersistXML(s); }, [&](PCExBase& l) { Check(back.PersistXML(l) == got); });
    Check(back.IsSameData(b));
    back.Delete();
    b.Delete();
}

void LoadCached(PCExBase& x)
{
    BlobCached c;
    Check(c.PersistXML(x));
    const uint32_t n = c.GetSize();
    Check(c.caching == (n > BlobCached::kCacheThreshold));
    std::vector<unsigned char> bytes(n);
    c.CopyDataTo(bytes.data());
    BlobCached back;
    StoreThenLoad([&](PCExBase& s) { c.PersistXML(s); }, [&](PCExBase& l) { back.PersistXML(l); });
    Check(back.GetSize() == n);
    std::vector<unsigned char> again(n);
    back.CopyDataTo(again.data());
    Check(again == bytes);
    c.Delete();
    back.Delete();
}

void LoadRows(PCExBase& x)
{
    BufferBase t(2, 2);
    t.PersistXML(x, true);
    const uint64_t total = uint64_t(t.rowSize) * t.count;
    // A buffer that claims rows holds them all.
    if (t.data)
        Touch(t.data, total);
    if (!t.data || total == 0)
        return;
    for (bool hex : {true, false}) {
        BufferBase back;
        StoreThenLoad([&](PCExBase& s) { t.PersistXML(s, hex); }, [&](PCExBase& l) { back.PersistXML(l, hex); });
        Check(back.rowSize == t.rowSize && back.count == t.count && back.data);
        const uint64_t same = hex ? total : total / 4 * 4;
        Check(std::memcmp(back.data, t.data, std::size_t(same)) == 0);
    }
}

// Texts need not survive a document round trip (the parser folds carriage
// returns and drops white-space-only text), so only the numbers are compared.
bool SameNumbers(const FontSpecs& p, const FontSpecs& q)
{
    return p.m_nSize == q.m_nSize && std::memcmp(p.m_color, q.m_color, 3) == 0 &&
           std::memcmp(p.m_bkColor, q.m_bkColor, 3) == 0;
}

void LoadText(PCExBase& x)
{
    TextQN t(true);
    t.m_strText = "old";
    t.PersistXML(x);
    TextQN back(true);
    StoreThenLoad([&](PCExBase& s) { t.PersistXML(s); }, [&](PCExBase& l) { back.PersistXML(l); });
    Check(SameNumbers(back.m_specs, t.m_specs));
    FontSpecs f;
    f.PersistXML(x);
    FontSpecs fb;
    StoreThenLoad([&](PCExBase& s) { f.PersistXML(s); }, [&](PCExBase& l) { fb.PersistXML(l); });
    Check(SameNumbers(fb, f));
}

void LoadAll(PCExBase& x)
{
    const int depth = x.GetStackPosn();
    LoadRange(x);
    x.m_nChildIndex = 1;
    LoadRange(x);
    LoadBlob(x);
    LoadCached(x);
    LoadRows(x);
    LoadText(x);
    Check(x.GetStackPosn() == depth);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XmlDocumentRef doc = XmlDocument::Create();
    try {
        doc->LoadXml(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (CXmlException* e) {
        e->Delete();
        return 0;
    }
    PC pc;
    pc.m_nMode = 0;
    PCExBase x(&pc, doc);
    const XmlElement root = doc->GetDocumentElement();
    x.Push(root);
    LoadAll(x);
    int k = 0;
    for (XmlElement c = root.GetFirstChildElement(); c && k < 8; c = c.GetNextSiblingElement(), ++k) {
        x.Push(c);
        LoadAll(x);
        x.PopElement(false);
    }
    Check(x.GetStackPosn() == 1);
    return 0;
}
