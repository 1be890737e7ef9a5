// Persistence: one routine stores a record into an XML document and loads it
// back; the document is written to the output folder and read again from there.
#include "tours.h"

#include <ymbase/data/blob.h>
#include <ymbase/data/row_buffer.h>
#include <ymbase/interval/set_r1.h>
#include <ymbase/persist/pcex_base.h>
#include <ymbase/persist/string_xml.h>
#include <ymbase/platform/archive.h>
#include <ymbase/platform/exception.h>
#include <ymbase/platform/file.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The initial values double as test data: 0.1 + 0.2, 1e-300 and 6.02214076e23 come back equal only
// if the text keeps full precision.
struct Record {
    std::string name = "bracket";
    double length = 0.1 + 0.2; // 0.30000000000000004: only full precision keeps it
    int count = 12;
    bool visible = true;
    YM::ETri locked = YM::eUnknown;
    float colour[3] = {0.5f, 0.25f, 1.0f};
    double corners[4] = {-1.5, 2.25, 1e-300, 6.02214076e23};

    // The same calls store (mode 1) and load (mode 0).
    void PersistXML(YM::PCExBase& x)
    {
        // A false result means that no element was opened, so the return also skips PopElement and
        // the element stack stays balanced.
        if (!x.PersistElement("Rec", true))
            return;
        x.PersistString("N", name);
        x.PersistDouble("L", length);
        x.PersistInt("C", count);
        x.PersistBool("V", visible);
        x.PersistTer("K", locked);
        x.PersistColor(colour);
        x.PersistData("P", corners, 4);
        x.PopElement(false);
    }
    // Compares without a tolerance on purpose, since a small difference would be precision lost in
    // the text.
    bool operator==(const Record& o) const
    {
        return name == o.name && length == o.length && count == o.count && visible == o.visible && locked == o.locked &&
               colour[0] == o.colour[0] && colour[1] == o.colour[1] && colour[2] == o.colour[2] &&
               corners[0] == o.corners[0] && corners[1] == o.corners[1] && corners[2] == o.corners[2] &&
               corners[3] == o.corners[3];
    }
};

// Stores (mode 1) or loads (mode 0) obj under the document's root element.
template <class T>
void Run(T& obj, YM::XmlDocumentRef doc, int mode)
{
    YM::PC pc;
    pc.m_nMode = mode;
    YM::PCExBase x(&pc, doc);
    YM::XmlElement root = doc->GetDocumentElement();
    if (!root) {
        root = doc->CreateElement("Doc");
        doc->GetDocumentNode().AppendChild(root);
    }
    x.Push(root);
    obj.PersistXML(x);
    x.PopElement(false);
}

// The library's own value types in one container element: each interval of
// a set as an "Rg" element (loaded back by index among them), a blob as "Bl"
// and a row buffer as "BB" with its rows in decimal words.
struct Shapes {
    YM::SetR1 set;
    YM::HVBlob blob{true}; // owns its bytes
    YM::BufferBase rows;

    void PersistXML(YM::PCExBase& x)
    {
        if (!x.PersistElement("Shapes", true))
            return;
        // Loading: as many intervals as there are "Rg" elements (the one-shot
        // child index reaches 65536 of them).
        int count = int(set.GetSize());
        if (!x.IsStoring()) {
            count = std::min(x.GetChildCount("Rg"), 65536);
            set.SetSize(count);
        }
        for (int i = 0; i < count; ++i) {
            x.m_nChildIndex = static_cast<uint16_t>(i);
            set.GetData()[i].PersistXML(x);
        }
        blob.PersistXML(x);
        rows.PersistXML(x, false);
        x.PopElement(false);
    }
};

void tour_forms(const std::filesystem::path& out)
{
    std::printf("\n== persisted forms of value types\n");
    Shapes stored;
    stored.set.Unite(YM::RangeR1(0, 1.5));
    stored.set.Unite(YM::RangeR1(2, 2.25));
    stored.set.Unite(YM::RangeR1(-4, -3));
    stored.blob.StringToBinary("C0FFEE");
    stored.rows.SetRowSize(4);
    stored.rows.SetCount(3);
    const uint32_t words[3] = {7, 65536, 4294967295u};
    std::memcpy(stored.rows.GetData(), words, sizeof words);

    YM::XmlDocumentRef doc = YM::XmlDocument::Create();
    Run(stored, doc, 1);
    const std::filesystem::path file = out / "forms.xml";
    doc->Save(file.string());
    std::printf("stored document (%s):\n%s\n", file.c_str(), doc->GetXml().c_str());

    Shapes loaded;
    YM::XmlDocumentRef back = YM::XmlDocument::Create();
    back->Load(file.string());
    Run(loaded, back, 0);
    std::printf("loaded back:");
    for (const YM::RangeR1& r : loaded.set)
        std::printf(" %s", r.ToString().c_str());
    std::printf(", blob %s, %u rows of %u bytes\n", loaded.blob.ToCString().c_str(), unsigned(loaded.rows.GetCount()),
                unsigned(loaded.rows.GetRowSize()));
    bool same = loaded.set.GetSize() == stored.set.GetSize() && loaded.blob.IsSameData(stored.blob) &&
                loaded.rows.IsSame(stored.rows);
    for (YM::INT_PTR i = 0; same && i < stored.set.GetSize(); ++i)
        same = loaded.set[i].a == stored.set[i].a && loaded.set[i].b == stored.set[i].b;
    std::printf("every value matches: %s\n", same ? "yes" : "NO");

    // The binary form of the set: a count and one 32-byte record per interval.
    const std::filesystem::path bin = out / "set.bin";
    {
        YM::CFile f(bin.c_str(), YM::CFile::modeCreate | YM::CFile::modeWrite);
        YM::CArchive ar(&f, YM::CArchive::store);
        stored.set.Serialize(ar);
        ar.Close();
    }
    YM::SetR1 fromFile;
    {
        YM::CFile f(bin.c_str(), YM::CFile::modeRead);
        YM::CArchive ar(&f, YM::CArchive::load);
        fromFile.Serialize(ar);
    }
    std::printf("set archive %s: %llu bytes, %d intervals read back\n", bin.c_str(),
                static_cast<unsigned long long>(std::filesystem::file_size(bin)), int(fromFile.GetSize()));
}

} // namespace

void tour_persist(const std::filesystem::path& out)
{
    std::printf("\n== persistence\n");
    Record stored;
    YM::XmlDocumentRef doc = YM::XmlDocument::Create();
    Run(stored, doc, 1);
    std::filesystem::path file = out / "record.xml";
    doc->Save(file.string());
    std::printf("stored document (%s):\n%s\n", file.c_str(), doc->GetXml().c_str());

    Record loaded;
    loaded.name.clear();
    loaded.length = 0;
    loaded.count = 0;
    loaded.visible = false;
    loaded.locked = YM::eTrue;
    loaded.colour[0] = loaded.colour[1] = loaded.colour[2] = 0;
    loaded.corners[0] = loaded.corners[1] = loaded.corners[2] = loaded.corners[3] = 0;
    YM::XmlDocumentRef back = YM::XmlDocument::Create();
    back->Load(file.string());
    Run(loaded, back, 0);
    std::printf("loaded back: name %s, length %.17g, count %d, visible %d, locked %d, colour %g %g %g\n",
                loaded.name.c_str(), loaded.length, loaded.count, int(loaded.visible), int(loaded.locked),
                loaded.colour[0], loaded.colour[1], loaded.colour[2]);
    std::printf("every value matches: %s\n", loaded == stored ? "yes" : "NO");

    try {
        back->LoadXml("<Doc><Rec>");
    } catch (YM::CXmlException* e) {
        auto owned = YM::AdoptException(e);
        std::printf("a malformed document is refused with code 0x%08X; the loaded one stays\n", unsigned(e->m_hr));
    }

    YM::Xml small;
    small.AddInt("n", loaded.count);
    small.AddBool("v", loaded.visible);
    std::printf("string XML of two fields:\n%s", small.m_strText.c_str());

    tour_forms(out);
}
