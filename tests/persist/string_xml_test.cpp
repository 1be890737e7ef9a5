// The string XML builder: element lines, blocks, reads and the date forms.
#include <ymbase/frame/state.h>
#include <ymbase/persist/string_xml.h>
#include <ymbase/platform/com.h>
#include <ymbase/platform/exception.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

using namespace YM;

namespace {

TEST(Xml, ElementLinesAndBlocks)
{
    Xml x;
    x.AddInt("n", 5);
    EXPECT_EQ(x.m_strText, "\t<n>5</n>\n");
    Xml b;
    b.AddBool("t", true);
    b.AddBool("b", false);
    EXPECT_EQ(b.m_strText, "\t<t>t</t>\n\t<b>f</b>\n");

    Xml block;
    block.AddInt("a", 1);
    block.AddInt("b", 2);
    Xml g;
    // AddBlock adds one tab to the lines of the block it is given before copying them, so a line
    // already holding one tab ends up with two. The closing tag of g gets no tab of its own.
    g.AddBlock("g", block);
    EXPECT_EQ(g.m_strText, "\t<g>\t\t<a>1</a>\n\t\t<b>2</b>\n</g>\n");
    EXPECT_EQ(block.m_strText, "\t\t<a>1</a>\n\t\t<b>2</b>\n"); // the block is left indented
    // The content of g holds tags, so ReadString gives an empty string, while ReadElement returns
    // the same content whole.
    EXPECT_EQ(g.ReadString("g"), "");
    EXPECT_EQ(g.ReadElement("g").m_strText, "\t\t<a>1</a>\n\t\t<b>2</b>\n");
    // The search runs over the whole text, so an element nested inside g is found without reading
    // g first.
    EXPECT_EQ(g.ReadInt("b"), 2);

    Xml t("x\ny\n");
    t.Tab();
    EXPECT_EQ(t.m_strText, "\tx\n\ty\n");
    EXPECT_TRUE(Xml("42").IsData());
    EXPECT_FALSE(Xml("4<2").IsData());
    Xml copy = g;
    EXPECT_EQ(copy.m_strText, g.m_strText);
}

TEST(Xml, ReadElementTakesFirstStartAndFirstEndTag)
{
    Xml x("<a>1<a>2</a>3</a>");
    EXPECT_EQ(x.ReadElement("a").m_strText, "1<a>2");
    Xml before("</a>x<a>");
    Xml out("unchanged");
    // Start and end tag are both present but in the wrong order. That counts as found, with empty
    // content.
    EXPECT_TRUE(before.ReadElement("a", out));
    EXPECT_EQ(out.m_strText, "");
    // The read above emptied out, so it is set again to show that the three failing reads leave it
    // alone.
    out.m_strText = "unchanged";
    EXPECT_FALSE(Xml("<a>open").ReadElement("a", out));
    EXPECT_FALSE(Xml("none").ReadElement("a", out));
    EXPECT_FALSE(Xml("<a></a>").ReadElement(nullptr, out));
    EXPECT_EQ(out.m_strText, "unchanged");
}

TEST(Xml, IntsAndBools)
{
    Xml x("<i>12x</i><x>x</x><e></e><T>T</T><tr>true</tr><f>yes</f>");
    EXPECT_EQ(x.ReadInt("i"), 12);
    EXPECT_EQ(x.ReadInt("missing"), 0);
    EXPECT_EQ(x.ReadInt("e"), 0);
    // Text that does not begin with a number throws, whereas an empty or missing element reads as
    // 0 and "12x" gives its leading 12.
    try {
        x.ReadInt("x");
        FAIL() << "no exception";
    } catch (YmException* e) {
        auto owned = AdoptException(e);
        EXPECT_STREQ(e->m_szMessage, "Bad int in xml string");
    }
    EXPECT_TRUE(x.ReadBool("T"));
    EXPECT_TRUE(x.ReadBool("tr"));
    EXPECT_FALSE(x.ReadBool("f"));
    EXPECT_FALSE(x.ReadBool("missing"));
}

// tm counts years from 1900 and months from 0, so 5 March 2024 is passed as 124, 2, 5. A tm_isdst
// of -1 lets mktime work out daylight saving for that day.
int64_t LocalMidnight(int y, int m, int d)
{
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_isdst = -1;
    return int64_t(std::mktime(&tm));
}

// Returns the HRESULT of the CXmlException that ReadDate throws, or 0 when it throws none, so 0
// here means that the date was accepted.
HRESULT DateFailure(const char* text)
{
    try {
        Xml(std::string("<d>") + text + "</d>").ReadDate("d");
    } catch (CXmlException* e) {
        auto owned = AdoptException(e);
        return e->m_hr;
    }
    return 0;
}

TEST(Xml, EightDigitDates)
{
    Xml x;
    // The time is 13 hours after midnight. The eight digits hold no time of day, so reading back
    // gives midnight.
    x.AddDate("d", LocalMidnight(2024, 3, 5) + 3600 * 13);
    EXPECT_EQ(x.m_strText, "\t<d>20240305</d>\n");
    EXPECT_EQ(x.ReadDate("d"), LocalMidnight(2024, 3, 5));
    Xml y;
    y.AddDate("d", LocalMidnight(1999, 12, 31));
    EXPECT_EQ(y.ReadString("d"), "19991231");

    // Text that is not exactly eight digits reads as 0 without an exception. The cases have seven
    // or nine characters, letters among the digits, or nothing at all.
    for (const char* zero : {"2024035", "2024AB05", "", "202403055", "<x>1234"})
        EXPECT_EQ(Xml(std::string("<d>") + zero + "</d>").ReadDate("d"), 0) << zero;
    EXPECT_EQ(Xml("").ReadDate("d"), 0);
    EXPECT_EQ(DateFailure("18991231"), E_FAIL);
    // Month 13, day 0 and day 32 fail with E_FAIL, but 31 April is refused with a different code.
    // 29 February passes because 2024 is a leap year.
    EXPECT_EQ(DateFailure("20241305"), E_FAIL);
    EXPECT_EQ(DateFailure("20240100"), E_FAIL);
    EXPECT_EQ(DateFailure("20240432"), E_FAIL);
    EXPECT_EQ(DateFailure("20240431"), E_INVALIDARG); // no 31 April
    EXPECT_EQ(DateFailure("20240229"), 0);
}

} // namespace
