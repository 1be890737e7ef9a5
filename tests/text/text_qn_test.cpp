#include <ymbase/text/string_utils.h>
#include <ymbase/text/text_qn.h>

#include <gtest/gtest.h>

#include <string>

using namespace YM;

namespace {

std::string take(BSTR b)
{
    std::string s = HVString::BSTRToStdString(b);
    SysFreeString(b);
    return s;
}

IHVFont* FontOf(TextQN& t)
{
    IHVFont* f = nullptr;
    EXPECT_EQ(t.QueryInterface(IID_IHVFont, reinterpret_cast<void**>(&f)), S_OK);
    return f;
}

} // namespace

// ---- Lifetime and interfaces ---------------------------------------------------------

TEST(TextQNLife, ConstructorsAndCopy)
{
    TextQN t;
    EXPECT_EQ(t.GetRef(), 1u);
    EXPECT_FALSE(t.IsByVal());
    EXPECT_TRUE(t.m_strText.empty());
    EXPECT_TRUE(t.m_specs.IsSame(FontSpecs()));
    EXPECT_EQ(t.m_pFont, nullptr);
    TextQN byVal(true);
    EXPECT_EQ(byVal.GetRef(), 0u);
    EXPECT_TRUE(byVal.IsByVal());
    TextQN notByVal(false);
    EXPECT_EQ(notByVal.GetRef(), 1u);

    t.m_strText = "abc";
    t.SetFontSize(140);
    t.UpdateFont();
    ASSERT_NE(t.m_pFont, nullptr);
    TextQN copy(t);
    EXPECT_EQ(copy.m_strText, "abc");
    EXPECT_EQ(copy.GetFontSize(), 140);
    EXPECT_EQ(copy.m_pFont, nullptr); // no font of its own yet
    EXPECT_EQ(copy.GetRef(), t.GetRef());
    copy.UpdateFont();
    EXPECT_NE(copy.m_pFont, t.m_pFont);
}

TEST(TextQNLife, QueryInterface)
{
    TextQN t(true);
    EXPECT_EQ(t.QueryInterface(IID_IText, nullptr), YM_E_PARAMNOTOPTIONAL);
    EXPECT_EQ(t.QueryInterface(IID_IHVFont, nullptr), YM_E_PARAMNOTOPTIONAL);
    IText* text = nullptr;
    IUnknown* unk = nullptr;
    ASSERT_EQ(t.QueryInterface(IID_IText, reinterpret_cast<void**>(&text)), S_OK);
    ASSERT_EQ(text->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unk)), S_OK);
    EXPECT_EQ(static_cast<void*>(unk), static_cast<void*>(text));
    EXPECT_EQ(t.GetRef(), 2u);
    void* id = nullptr;
    EXPECT_EQ(text->QueryInterface(IID_RefObj, &id), S_OK);
    EXPECT_EQ(id, static_cast<RefObj*>(&t));
    EXPECT_EQ(t.GetRef(), 2u);
    void* none = &id;
    EXPECT_EQ(t.QueryInterface(IID_IDictionary_QN, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    unk->Release();
    text->Release();
    EXPECT_EQ(t.GetRef(), 0u);
}

TEST(TextQNLife, IText)
{
    TextQN t(true);
    IText* text = nullptr;
    ASSERT_EQ(t.QueryInterface(IID_IText, reinterpret_cast<void**>(&text)), S_OK);
    EXPECT_EQ(text->SetText(nullptr), YM_E_PARAMNOTOPTIONAL);
    EXPECT_EQ(text->SetText("Label \xC3\xA9"), S_OK);
    EXPECT_EQ(t.m_strText, "Label \xC3\xA9");
    EXPECT_EQ(text->GetText(nullptr), YM_E_PARAMNOTOPTIONAL);
    BSTR mine = SysAllocString(u"mine");
    BSTR out = mine; // an out parameter: not read, not freed
    ASSERT_EQ(text->GetText(&out), S_OK);
    EXPECT_EQ(take(out), "Label \xC3\xA9");
    EXPECT_EQ(take(mine), "mine");
    text->Release();
}

TEST(TextQNLife, EachFontQueryMakesANewFontObjectOverTheSameDescription)
{
    TextQN* t = new TextQN; // count 1: ours
    IHVFont* a = FontOf(*t);
    IHVFont* b = FontOf(*t);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(t->GetRef(), 3u); // each font object holds one reference on the text
    void* ida = nullptr;
    void* idb = nullptr;
    a->QueryInterface(IID_RefObj, &ida);
    b->QueryInterface(IID_RefObj, &idb);
    EXPECT_EQ(static_cast<RefObj*>(ida)->GetRef(), 1u); // the caller's reference only

    EXPECT_EQ(a->SetSize(14), S_OK);
    EXPECT_EQ(t->GetFontSize(), 140);
    UINT pts = 0;
    EXPECT_EQ(b->GetSize(&pts), S_OK);
    EXPECT_EQ(pts, 14u);
    EXPECT_EQ(b->SetName("DejaVu Serif"), S_OK);
    EXPECT_EQ(t->GetFontName(), "DejaVu Serif");

    t->Release(); // the fonts keep the text alive
    EXPECT_EQ(t->GetRef(), 2u);
    EXPECT_EQ(a->SetColor(1, 0, 0), S_OK);
    EXPECT_EQ(t->m_specs.m_color[0], 255);
    a->Release();
    b->Release(); // the last reference: the text goes too (ASan checks)
}

TEST(TextQNLife, Setters)
{
    TextQN t;
    t.SetFontName("DejaVu Sans Mono");
    EXPECT_EQ(t.GetFontName(), "DejaVu Sans Mono");
    t.SetFontSize(95);
    EXPECT_EQ(t.GetFontSize(), 95);
    t.SetFontColor(1, 2, 3);
    t.SetBackgroundColor(4, 5, 6);
    EXPECT_EQ(t.m_specs.GetColorRef(), RGB(1, 2, 3));
    EXPECT_EQ(t.m_specs.GetBkColorRef(), RGB(4, 5, 6));
}

// ---- UpdateFont ------------------------------------------------------------------------

TEST(TextQNFont, UpdateFontReplacesOnlyAFontThatNoLongerMatches)
{
    TextQN t;
    t.UpdateFont();
    FontQN* first = t.m_pFont;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->m_specs.IsSame(t.m_specs));
    EXPECT_EQ(first->GetSafeHandle(), nullptr); // the platform font comes with the image
    t.UpdateFont();
    EXPECT_EQ(t.m_pFont, first);
    t.m_strText = "text changes do not count";
    t.UpdateFont();
    EXPECT_EQ(t.m_pFont, first);

    struct Case {
        const char* what;
        void (*change)(TextQN&);
    };
    const Case cases[] = {
        {"name", [](TextQN& x) { x.SetFontName("DejaVu Serif"); }},
        {"size", [](TextQN& x) { x.SetFontSize(x.GetFontSize() + 10); }},
        {"colour", [](TextQN& x) { x.SetFontColor(9, 9, 9); }},
        {"background", [](TextQN& x) { x.SetBackgroundColor(8, 8, 8); }},
        {"attribute", [](TextQN& x) { x.m_specs.m_aAttrs[0] = 700; }},
    };
    for (const Case& c : cases) {
        c.change(t);
        t.UpdateFont();
        ASSERT_NE(t.m_pFont, nullptr) << c.what;
        EXPECT_TRUE(t.m_pFont->m_specs.IsSame(t.m_specs)) << c.what;
        FontQN* now = t.m_pFont;
        t.UpdateFont();
        EXPECT_EQ(t.m_pFont, now) << c.what;
    }
}
