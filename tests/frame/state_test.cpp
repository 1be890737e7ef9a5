/*
 * Checks the library's process-wide state, its three-valued logic, its exception and error texts,
 * and its registration in the module chain. The first test walks the static state from its
 * load-time values through the handler, flag and name counter, so what it expects depends on
 * nothing having touched them before. The handlers record their calls in two global vectors, which
 * show which handler ran. Registration can happen once per process, so its test compares the chain
 * before and after.
 */
#include <ymbase/frame/state.h>

#include <ymbase/platform/system.h>

#include <ymbase/platform/ptr_list.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

using namespace YM;

namespace {

// The texts are copied into strings, so a record does not depend on how long the caller's pointers
// live.
struct AssertCall {
    std::string text1, text2;
    int32_t n;
};
std::vector<AssertCall> g_hCalls, g_gCalls;

bool HandlerH(const char* t1, const char* t2, int32_t n)
{
    g_hCalls.push_back({t1, t2, n});
    return true;
}

bool HandlerG(const char* t1, const char* t2, int32_t n)
{
    g_gCalls.push_back({t1, t2, n});
    return false;
}

} // namespace

// The statics are process-wide; this test reads their load-time values, so it
// comes first and the later tests leave them as they found them.
TEST(StateBaseLib, FreshStateThenOneWayTransitions)
{
    EXPECT_EQ(StateBaseLib::m_pAssert, nullptr);
    EXPECT_EQ(StateBaseLib::GetFlag(), eUnknown);
    EXPECT_FALSE(StateBaseLib::IsNet());
    EXPECT_EQ(StateBaseLib::m_uNique, 0u);

    StateBaseLib::Assert("ignored", "without a handler", 1); // no handler: nothing happens
    // The setter returns the handler it replaces, null at first, so a caller can put the old one
    // back.
    EXPECT_EQ(StateBaseLib::SetAssertHandler(&HandlerH), nullptr);
    EXPECT_EQ(StateBaseLib::SetAssertHandler(&HandlerG), &HandlerH);
    StateBaseLib::Assert("x > 0", "file.cpp", 42);
    // HandlerH was replaced before the call, so only the current handler is told.
    EXPECT_TRUE(g_hCalls.empty());
    ASSERT_EQ(g_gCalls.size(), 1u);
    EXPECT_EQ(g_gCalls[0].text1, "x > 0");
    EXPECT_EQ(g_gCalls[0].text2, "file.cpp");
    EXPECT_EQ(g_gCalls[0].n, 42);
    EXPECT_EQ(StateBaseLib::SetAssertHandler(nullptr), &HandlerG);
    // After the handler is removed the call does nothing, and the count stays at 1.
    StateBaseLib::Assert("a", "b", 3);
    EXPECT_EQ(g_gCalls.size(), 1u);

    StateBaseLib::SetFlag(true);
    EXPECT_EQ(StateBaseLib::GetFlag(), eTrue);
    // The setter takes a bool, so once it has been called the flag is eTrue or eFalse and it
    // cannot bring eUnknown back.
    StateBaseLib::SetFlag(false);
    EXPECT_EQ(StateBaseLib::GetFlag(), eFalse);
    EXPECT_EQ(StateBaseLib::m_tri, eFalse);

    StateBaseLib::SetNet();
    // A second call must leave the state on, not toggle it.
    StateBaseLib::SetNet();
    EXPECT_TRUE(StateBaseLib::IsNet());

    std::string empty;
    // The suffix is the counter before it steps, here 0. The same base name given twice below
    // therefore ends up with two different names.
    StateBaseLib::MakeUnique(empty);
    EXPECT_EQ(empty, "_qnuid0");
    std::string face = "Face";
    StateBaseLib::MakeUnique(face);
    EXPECT_EQ(face, "Face_qnuid1");
    std::string again = "Face";
    StateBaseLib::MakeUnique(again);
    EXPECT_EQ(again, "Face_qnuid2");
}

TEST(StateBaseLib, UniqueSuffixUsesTheLow32BitsOfTheCounter)
{
    const uint64_t saved = StateBaseLib::m_uNique;
    // The counter steps in 64 bits, but only its low half is written: 2^32 + 7 prints as 7, and
    // the counter goes on to 2^32 + 8.
    StateBaseLib::m_uNique = (uint64_t(1) << 32) + 7;
    std::string s = "n";
    StateBaseLib::MakeUnique(s);
    EXPECT_EQ(s, "n_qnuid7");
    EXPECT_EQ(StateBaseLib::m_uNique, (uint64_t(1) << 32) + 8);
    StateBaseLib::m_uNique = saved;
}

TEST(TriStateAlg, AnyOtherValueReadsAsFalse)
{
    // Only -1 and 1 have meanings of their own. Every other number here reads as false, so the
    // negation of 7 is eTrue and not some other odd value.
    struct Case { int in; ETri notv, ter; const char* text; } cases[] = {
        {-1, eUnknown, eUnknown, "eUnknown"},
        {0, eTrue, eFalse, "eFalse"},
        {1, eFalse, eTrue, "eTrue"},
        {7, eTrue, eFalse, "eFalse"},
        {5, eTrue, eFalse, "eFalse"},
        {-2, eTrue, eFalse, "eFalse"},
    };
    for (const auto& c : cases) {
        const ETri t = static_cast<ETri>(c.in);
        EXPECT_EQ(TriStateAlg::Not(t), c.notv) << c.in;
        EXPECT_EQ(TriStateAlg::IntToTer(c.in), c.ter) << c.in;
        // The three enumerations are distinct types with the same numbering, so they are compared
        // as integers.
        EXPECT_EQ(static_cast<int>(TriStateAlg::IntTo3State(c.in)), static_cast<int>(c.ter)) << c.in;
        EXPECT_EQ(static_cast<int>(TriStateAlg::ToYm(t)), static_cast<int>(c.ter)) << c.in;
        EXPECT_EQ(TriStateAlg::ToString(t), c.text) << c.in;
        ETri inv = t;
        // Works in place and must agree with Not for every row, the out-of-range ones included.
        TriStateAlg::Inverse(inv);
        EXPECT_EQ(inv, c.notv) << c.in;
    }
    EXPECT_EQ(TriStateAlg::IntTo3State(-1), eQN3Unknown);
    EXPECT_EQ(TriStateAlg::ToYm(eTrue), eYMTrue);
    static_assert(sizeof(ETri) == 4 && sizeof(QN3State) == 4 && sizeof(ThreeState_YM) == 4);
}

TEST(YmException, MessageIsCopiedAndCut)
{
    YmException none;
    EXPECT_STREQ(none.m_szMessage, "");
    YmException null(nullptr);
    EXPECT_STREQ(null.m_szMessage, "");
    YmException bad("Bad int in xml string");
    EXPECT_STREQ(bad.m_szMessage, "Bad int in xml string");
    const std::string longText(80, 'x');
    // Of the 80 characters 49 are kept, and the message still ends with its terminator.
    YmException cut(longText.c_str());
    EXPECT_EQ(std::strlen(cut.m_szMessage), 49u);
    EXPECT_EQ(std::string(cut.m_szMessage), std::string(49, 'x'));
}

TEST(YmException, ThrownAsAHeapPointerAndCaughtAsTheBase)
{
    try {
        throw new YmException("boom");
    } catch (CException* e) {
        // The result is kept in a local for the whole handler because e is still read after this
        // call.
        auto owned = AdoptException(e);
        EXPECT_TRUE(e->m_bAutoDelete);
        auto* ym = dynamic_cast<YmException*>(e);
        ASSERT_NE(ym, nullptr);
        EXPECT_STREQ(ym->m_szMessage, "boom");
    }
}

TEST(ErrorMessage, LastErrorText)
{
    SetLastErrorCode(0);
    EXPECT_EQ(hvGetErrorMessage(), "");
    SetLastErrorCode(ENOENT);
    const std::string text = hvGetErrorMessage();
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text, GetErrorText(ENOENT));
    // Stops the test on an empty text, since back() on an empty string is undefined.
    ASSERT_GE(text.size(), 1u);
    EXPECT_NE(text.back(), '\n');
}

namespace {
// On return module belongs to the last entry of the chain. It is left untouched when the chain is
// empty, so the caller sets it to null first.
int CountRegistrations(const ExtensionModuleState*& module)
{
    int n = 0;
    for (CDynLinkLibrary* p = GetExtensionModuleChain(); p; p = p->m_pNextDLL) {
        module = p->m_pModule;
        ++n;
    }
    return n;
}
} // namespace

TEST(InitBaseLibDll, RegistersOnceWithTheInitialisedState)
{
    const ExtensionModuleState* module = nullptr;
    // May be 0 or 1, depending on whether something earlier in the process has already registered
    // the library.
    const int before = CountRegistrations(module);
    InitBaseLibDll();
    InitBaseLibDll();
    const int after = CountRegistrations(module);
    // Only the first call of the process registers.
    EXPECT_LE(after - before, 1);
    EXPECT_EQ(after, 1);
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(module->bInitialized); // initialised by the load hook
    EXPECT_FALSE(GetExtensionModuleChain()->m_bSystem);
    // The host now finds the library's own run-time classes through the chain.
    const CRuntimeClass* list = FindRuntimeClass("CPtrList");
    ASSERT_NE(list, nullptr);
    // The addresses are compared: the lookup must return the class's own descriptor, not an equal
    // one.
    EXPECT_EQ(list, YM_RUNTIME_CLASS(CPtrList));
    EXPECT_NE(FindRuntimeClass("CInvalidArgException"), nullptr);
    EXPECT_EQ(FindRuntimeClass("NoSuchClass"), nullptr);
}
