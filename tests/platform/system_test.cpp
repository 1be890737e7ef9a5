/*
 * Checks the thin layer over the operating system: last error, tick count, debug output, random
 * bytes and extension modules. The error code, the debug sink and the module chain outlive a
 * single call, so order matters inside each test. The sink test sets its hook back to null, and
 * the module test terminates both modules so that the chain ends at the head it started from.
 */
#include <ymbase/platform/system.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

using namespace YM;

TEST(LastError, CodeAndText)
{
    SetLastErrorCode(0);
    EXPECT_EQ(GetLastErrorCode(), 0);
    EXPECT_EQ(GetLastErrorText(), "");
    SetLastErrorCode(ENOENT);
    EXPECT_EQ(GetLastErrorCode(), ENOENT);
    const std::string t = GetLastErrorText();
    EXPECT_FALSE(t.empty());
    EXPECT_NE(t.back(), '\n');
    EXPECT_EQ(GetLastErrorCode(), ENOENT); // reading the text keeps the code
    EXPECT_EQ(GetErrorText(0), "");
    EXPECT_FALSE(GetErrorText(123456).empty());
}

TEST(Tick, MonotonicMilliseconds)
{
    const std::uint32_t a = GetTickCount32();
    SleepMilliseconds(20);
    const std::uint32_t b = GetTickCount32();
    // The unsigned difference stays right when the 32-bit counter wraps: from 0xFFFFFFF8 to
    // 0x0000000C is 20. The bound is 15, not 20, to leave room for a coarse tick.
    EXPECT_GE(std::uint32_t(b - a), 15u);
}

namespace {
std::string g_captured;
void Capture(std::string_view text)
{
    g_captured.append(text);
}
} // namespace

TEST(DebugOutput, ReplaceableSink)
{
    EXPECT_EQ(SetDebugOutputSink(&Capture), nullptr);
    OutputDebugString("one ");
    OutputDebugString("two");
    EXPECT_EQ(g_captured, "one two");
    // Setting a sink hands back the one it replaces, so this call both restores the default and
    // proves that Capture was installed.
    EXPECT_EQ(SetDebugOutputSink(nullptr), &Capture);
    OutputDebugString(""); // to standard error again
    EXPECT_EQ(g_captured, "one two");
}

TEST(Random, BytesDiffer)
{
    unsigned char a[32] = {}, b[32] = {};
    ASSERT_TRUE(GetRandomBytes(a, sizeof a));
    ASSERT_TRUE(GetRandomBytes(b, sizeof b));
    EXPECT_NE(std::string(reinterpret_cast<char*>(a), 32), std::string(reinterpret_cast<char*>(b), 32));
}

class Widget : public CObject {
    YM_DECLARE_DYNAMIC(Widget)
};
YM_IMPLEMENT_DYNAMIC(Widget, CObject)

TEST(ExtensionModules, ChainRegistersAndTermReleases)
{
    ExtensionModuleState lib, other;
    ASSERT_TRUE(InitExtensionModule(lib, reinterpret_cast<HMODULE>(0x1000), "lib"));
    ASSERT_TRUE(InitExtensionModule(lib, nullptr)); // second init keeps the state
    EXPECT_EQ(lib.hModule, reinterpret_cast<HMODULE>(0x1000));
    InitExtensionModule(other, reinterpret_cast<HMODULE>(0x2000), "other");
    AddModuleClass(lib, YM_RUNTIME_CLASS(Widget));
    AddModuleClass(lib, YM_RUNTIME_CLASS(Widget));
    EXPECT_EQ(lib.classes.size(), 1u);

    // The chain may already hold entries, so later checks compare with this remembered head and
    // not with null.
    CDynLinkLibrary* before = GetExtensionModuleChain();
    EXPECT_EQ(FindRuntimeClass("Widget"), nullptr); // not registered yet
    auto* r1 = new CDynLinkLibrary(lib);
    auto* r2 = new CDynLinkLibrary(other, true);
    // New entries go in front, which gives r2, r1, before.
    EXPECT_EQ(GetExtensionModuleChain(), r2);
    EXPECT_EQ(r2->m_pNextDLL, r1);
    EXPECT_EQ(r1->m_pNextDLL, before);
    EXPECT_EQ(r1->m_hModule, lib.hModule);
    EXPECT_TRUE(r2->m_bSystem);
    EXPECT_EQ(FindRuntimeClass("Widget"), YM_RUNTIME_CLASS(Widget));
    EXPECT_EQ(FindRuntimeClass("Nothing"), nullptr);
    EXPECT_EQ(FindRuntimeClass(nullptr), nullptr);

    TermExtensionModule(lib);
    EXPECT_FALSE(lib.bInitialized);
    EXPECT_EQ(GetExtensionModuleChain(), r2);
    // Taking r1 out of the middle must relink r2 to what followed r1. The class lookup then fails
    // because only lib listed Widget.
    EXPECT_EQ(r2->m_pNextDLL, before);
    EXPECT_EQ(FindRuntimeClass("Widget"), nullptr);
    TermExtensionModule(other);
    EXPECT_EQ(GetExtensionModuleChain(), before);
}
