// Persisted forms of the font description ("Ft") and the text object ("Tx"),
// against golden files in both directions, and what loading does with
// missing elements and values.
#include "persist/forms_fixture.h"

#include <ymbase/text/font.h>
#include <ymbase/text/text_qn.h>

#include <gtest/gtest.h>

#include <string>

using namespace YM;
using namespace ymtest;

namespace {

// Sets the name, the size and the two colours, each as red, green, blue. What it does not set,
// such as m_aAttrs, stays as the default constructor left it.
FontSpecs Specs(const char* name, int size, unsigned char r, unsigned char g, unsigned char b, unsigned char br,
                unsigned char bg, unsigned char bb)
{
    FontSpecs s;
    s.m_strName = name;
    s.m_nSize = size;
    s.m_color[0] = r, s.m_color[1] = g, s.m_color[2] = b;
    s.m_bkColor[0] = br, s.m_bkColor[1] = bg, s.m_bkColor[2] = bb;
    return s;
}

} // namespace

TEST(FontXml, GoldenBothWays)
{
    const FontSpecs def;
    FontSpecs stored = def;
    EXPECT_EQ(StoredXml([&](PCExBase& x) { stored.PersistXML(x); }), GoldenText("font_default.xml"));
    FontSpecs face = Specs("DejaVu Sans", 125, 10, 20, 30, 250, 240, 230);
    face.m_aAttrs[0] = 700; // not stored
    EXPECT_EQ(StoredXml([&](PCExBase& x) { face.PersistXML(x); }), GoldenText("font.xml"));

    Loading l(GoldenText("font.xml"));
    FontSpecs back;
    back.PersistXML(l.x);
    EXPECT_TRUE(back.IsSame(Specs("DejaVu Sans", 125, 10, 20, 30, 250, 240, 230)));
    // face was stored with 700 in this slot, so finding 400 here shows that the round trip does
    // not carry the value.
    EXPECT_EQ(back.m_aAttrs[0], 400); // untouched
    EXPECT_EQ(l.x.GetStackPosn(), 1);
    Loading d(GoldenText("font_default.xml"));
    // Starts from unrelated values, so a match with def must come from the document and not from
    // the constructor.
    FontSpecs fromDefault = Specs("x", 1, 1, 1, 1, 1, 1, 1);
    fromDefault.PersistXML(d.x);
    EXPECT_TRUE(fromDefault.IsSame(def));
}

TEST(FontXml, EmptyNameIsNotStored)
{
    FontSpecs s = Specs("", 90, 0, 0, 0, 255, 255, 255);
    EXPECT_EQ(StoredXml([&](PCExBase& x) { s.PersistXML(x); }),
              "<R>\n\t<Ft>\n\t\t<Sz>90</Sz>\n\t\t<Co>0 0 0</Co>\n\t\t<Bk>255 255 255</Bk>\n\t</Ft>\n</R>");
}

TEST(FontXml, LoadingKeepsWhatIsMissing)
{
    const FontSpecs start = Specs("Start", 50, 1, 2, 3, 4, 5, 6);
    // The fourth case, traced: "x" is no number, so the size stays 50; "9 8" replaces red and
    // green and leaves blue at 3; 300 is 256 + 44 and gives 44, and -1 gives 255. The six colour
    // values of start differ from one another, so a value put in the wrong slot shows.
    struct Case {
        const char* doc;
        FontSpecs want;
    } cases[] = {
        {"<R/>", start},                                    // no "Ft": unchanged, the name too
        {"<R><Q><Ft><N>Deep</N></Ft></Q></R>", start},      // only a child of the current element
        {"<R><Ft/></R>", Specs("", 50, 1, 2, 3, 4, 5, 6)},  // found: the name is emptied
        {"<R><Ft><N>A</N><Sz>x</Sz><Co>9 8</Co><Bk>300 -1 7</Bk></Ft></R>",
         Specs("A", 50, 9, 8, 3, 44, 255, 7)}, // low 8 bits of each integer
        {"<R><Ft><Sz>12</Sz><Co>7</Co></Ft></R>", Specs("", 12, 7, 2, 3, 4, 5, 6)},
    };
    for (const Case& c : cases) {
        Loading l(c.doc);
        // A fresh copy for each case, because loading merges into what the object already holds.
        FontSpecs s = start;
        s.PersistXML(l.x);
        EXPECT_TRUE(s.IsSame(c.want)) << c.doc << ": " << s.m_strName << " " << s.m_nSize << " "
                                      << int(s.m_color[0]) << " " << int(s.m_color[1]) << " "
                                      << int(s.m_bkColor[0]) << " " << int(s.m_bkColor[1]);
        EXPECT_EQ(l.x.GetStackPosn(), 1) << c.doc;
    }
    // The one-shot child index names the element among same-named siblings.
    Loading l("<R><Ft><N>One</N></Ft><Ft><N>Two</N></Ft></R>");
    FontSpecs s;
    l.x.m_nChildIndex = 1;
    s.PersistXML(l.x);
    EXPECT_EQ(s.m_strName, "Two");
    // Every mode but 1 loads.
    l.pc.m_nMode = -1;
    // The child index was used up by the load above, so this one finds the first "Ft" again. That
    // also needs the position to be back on the parent, or the search would start inside the
    // element just read.
    s.PersistXML(l.x);
    EXPECT_EQ(s.m_strName, "One");
}

TEST(TextXml, GoldenBothWays)
{
    TextQN t(true);
    // The characters & < > have to survive escaping and unescaping, and the negative size below
    // has to keep its sign.
    t.m_strText = "Hello & <bye>";
    t.m_specs = Specs("DejaVu Serif", -80, 1, 2, 3, 4, 5, 6);
    EXPECT_EQ(StoredXml([&](PCExBase& x) { t.PersistXML(x); }), GoldenText("text.xml"));
    TextQN empty(true);
    EXPECT_EQ(StoredXml([&](PCExBase& x) { empty.PersistXML(x); }), GoldenText("text_empty.xml"));

    Loading l(GoldenText("text.xml"));
    TextQN back(true);
    back.m_strText = "old";
    back.PersistXML(l.x);
    EXPECT_EQ(back.m_strText, "Hello & <bye>");
    EXPECT_TRUE(back.m_specs.IsSame(t.m_specs));
    EXPECT_EQ(l.x.GetStackPosn(), 1);

    Loading e(GoldenText("text_empty.xml"));
    // back still holds the text and font of the first document, so both have to be replaced by
    // this load.
    back.PersistXML(e.x);
    EXPECT_EQ(back.m_strText, ""); // a found "Tx" empties the text first
    EXPECT_TRUE(back.m_specs.IsSame(FontSpecs()));
}

TEST(TextXml, MissingElementsLeaveTheText)
{
    TextQN t(true);
    t.m_strText = "keep";
    t.m_specs.m_strName = "Keep";
    Loading none("<R><Ft><N>Loose</N></Ft></R>"); // "Ft" outside a "Tx" is not the text's
    t.PersistXML(none.x);
    EXPECT_EQ(t.m_strText, "keep");
    EXPECT_EQ(t.m_specs.m_strName, "Keep");
    // The "Tx" is found but has no "Ft", so the text is replaced while the font keeps its name. A
    // font empties its name only once an "Ft" is found.
    Loading noFont("<R><Tx><St>new</St></Tx></R>");
    t.PersistXML(noFont.x);
    EXPECT_EQ(t.m_strText, "new");
    EXPECT_EQ(t.m_specs.m_strName, "Keep");
}

TEST(TextXml, EveryModeButOneLoads)
{
    Loading l(GoldenText("text.xml"));
    l.pc.m_nMode = -1;
    TextQN t(true);
    t.m_strText = "old";
    t.PersistXML(l.x);
    EXPECT_EQ(t.m_strText, "Hello & <bye>");
    EXPECT_TRUE(t.m_specs.IsSame(Specs("DejaVu Serif", -80, 1, 2, 3, 4, 5, 6)));
    // The load goes into "Tx" and, below it, "Ft"; both have to be left again for the position to
    // return to 1.
    EXPECT_EQ(l.x.GetStackPosn(), 1);
}
