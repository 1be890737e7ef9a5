// Persistence: one routine stores a record into an XML document and loads it
// back; the document is written to the output folder and read again from there.
#include "tours.h"

#include <ymbase/persist/pcex_base.h>
#include <ymbase/persist/string_xml.h>
#include <ymbase/platform/exception.h>

#include <cstdio>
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

// Runs one pass over doc, storing with mode 1 and loading with mode 0. The root is pushed first so
// that "Rec" is written or sought beneath it, and popped once the record is done.
void Run(Record& rec, YM::XmlDocumentRef doc, int mode)
{
    YM::PC pc;
    pc.m_nMode = mode;
    YM::PCExBase x(&pc, doc);
    YM::XmlElement root = doc->GetDocumentElement();
    // A newly created document has no root, which is the case when storing; a loaded one brings
    // its own.
    if (!root) {
        root = doc->CreateElement("Doc");
        doc->GetDocumentNode().AppendChild(root);
    }
    x.Push(root);
    rec.PersistXML(x);
    x.PopElement(false);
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
    // Every field is set to something other than its initial value, for instance locked to eTrue
    // instead of eUnknown. Without this a load that did nothing would still compare equal.
    loaded.name.clear();
    loaded.length = 0;
    loaded.count = 0;
    loaded.visible = false;
    loaded.locked = YM::eTrue;
    loaded.colour[0] = loaded.colour[1] = loaded.colour[2] = 0;
    loaded.corners[0] = loaded.corners[1] = loaded.corners[2] = loaded.corners[3] = 0;
    // A second document is used so that the values can come only from the saved file.
    YM::XmlDocumentRef back = YM::XmlDocument::Create();
    back->Load(file.string());
    Run(loaded, back, 0);
    std::printf("loaded back: name %s, length %.17g, count %d, visible %d, locked %d, colour %g %g %g\n",
                loaded.name.c_str(), loaded.length, loaded.count, int(loaded.visible), int(loaded.locked),
                loaded.colour[0], loaded.colour[1], loaded.colour[2]);
    std::printf("every value matches: %s\n", loaded == stored ? "yes" : "NO");

    // The text leaves both elements open, so LoadXml throws. The exception arrives as a pointer,
    // and AdoptException takes ownership so that it is freed when the handler ends.
    try {
        back->LoadXml("<Doc><Rec>");
    } catch (YM::CXmlException* e) {
        auto owned = YM::AdoptException(e);
        std::printf("a malformed document is refused with code 0x%08X; the loaded one stays\n", unsigned(e->m_hr));
    }

    // This form gathers fields as plain text in m_strText and needs neither a document nor a mode.
    YM::Xml small;
    small.AddInt("n", loaded.count);
    small.AddBool("v", loaded.visible);
    std::printf("string XML of two fields:\n%s", small.m_strText.c_str());
}
