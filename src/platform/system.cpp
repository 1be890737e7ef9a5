/*
 * Wraps the C library's error, clock, sleep and random calls, sends debug text to a replaceable
 * sink, and keeps a registry of extension modules. Each CDynLinkLibrary links itself into one
 * process-wide chain when constructed and takes itself out when destroyed. A module's state has to
 * be initialised before its link is built, because the link copies the handle from it. Class
 * lookup walks the chain and reads the class list of each state. The current module pointer is
 * independent of the chain and falls back to a host state built on first use.
 */
#include <ymbase/platform/system.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <sys/random.h>

namespace YM {

// ---- errors -----------------------------------------------------------------

int GetLastErrorCode() noexcept
{
    return errno;
}

void SetLastErrorCode(int code) noexcept
{
    errno = code;
}

namespace {
// strerror_r comes in two flavours; these overloads pick the text from either.
[[maybe_unused]] const char* ErrText(int rc, const char* buf)
{
    return rc == 0 ? buf : nullptr;
}
[[maybe_unused]] const char* ErrText(const char* text, const char*)
{
    return text;
}
} // namespace

std::string GetErrorText(int code)
{
    if (code == 0)
        return {};
    char buf[256];
    // Lets a call that writes nothing read as an empty text, which the fallback below turns into,
    // for example, "Unknown error 9999".
    buf[0] = 0;
    const char* text = ErrText(strerror_r(code, buf, sizeof buf), buf);
    std::string s = text ? text : "";
    if (s.empty()) {
        char tmp[48];
        std::snprintf(tmp, sizeof tmp, "Unknown error %d", code);
        s = tmp;
    }
    if (s.size() >= 2 && s[s.size() - 2] == '\r' && s.back() == '\n')
        s.resize(s.size() - 2);
    else if (!s.empty() && s.back() == '\n')
        s.pop_back();
    return s;
}

std::string GetLastErrorText()
{
    // Both strerror_r and the string's allocation may change errno, so it is read first and put
    // back for the caller.
    const int code = errno;
    std::string s = GetErrorText(code);
    errno = code;
    return s;
}

// ---- time ----------------------------------------------------------------------

std::uint32_t GetTickCount32() noexcept
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const std::uint64_t ms = std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec) / 1000000u;
    // The cut to 32 bits wraps after 2^32 ms, about 49.7 days. Unsigned subtraction of two ticks
    // still gives the right distance across one wrap: 5 - 0xFFFFFFFB is 10.
    return std::uint32_t(ms);
}

void SleepMilliseconds(std::uint32_t ms) noexcept
{
    timespec req{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    // A signal ends nanosleep early and leaves the remaining time in req, so the next round sleeps
    // only the rest. For 2500 ms the first request is 2 s and 500000000 ns.
    while (nanosleep(&req, &req) != 0 && errno == EINTR) {
    }
}

// ---- debugger output ----------------------------------------------------------

namespace {
DebugOutputSink g_debugSink = nullptr;
}

void OutputDebugString(std::string_view text)
{
    if (DebugOutputSink sink = g_debugSink) {
        sink(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) noexcept
{
    DebugOutputSink old = g_debugSink;
    g_debugSink = sink;
    return old;
}

// ---- random bytes -------------------------------------------------------------

bool GetRandomBytes(void* buf, std::size_t n) noexcept
{
    auto* p = static_cast<unsigned char*>(buf);
    while (n > 0) {
        // One call may deliver fewer bytes than asked, so p and n advance by what came. On a false
        // return the buffer may be partly filled; n == 0 succeeds without touching it.
        const ssize_t r = getrandom(p, n, 0);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += r;
        n -= std::size_t(r);
    }
    return true;
}

// ---- extension modules ------------------------------------------------------

YM_IMPLEMENT_DYNAMIC(CDynLinkLibrary, CObject)

namespace {
CDynLinkLibrary*& ChainHead() noexcept
{
    static CDynLinkLibrary* head = nullptr;
    return head;
}
} // namespace

bool InitExtensionModule(ExtensionModuleState& state, HMODULE hModule, const char* name)
{
    // A repeated call changes nothing: the handle and name of the first one stay until
    // TermExtensionModule clears the flag.
    if (state.bInitialized)
        return true;
    state.hModule = hModule;
    if (name)
        state.strName = name;
    state.bInitialized = true;
    return true;
}

void TermExtensionModule(ExtensionModuleState& state, bool)
{
    CDynLinkLibrary* p = ChainHead();
    while (p) {
        // Read before the delete, since p is gone afterwards. The delete also means that links for
        // a state must come from new and have no other owner.
        CDynLinkLibrary* next = p->m_pNextDLL;
        if (p->m_pModule == &state)
            delete p; // unlinks itself
        p = next;
    }
    state.bInitialized = false;
}

void AddModuleClass(ExtensionModuleState& state, const CRuntimeClass* pClass)
{
    if (pClass && std::find(state.classes.begin(), state.classes.end(), pClass) == state.classes.end())
        state.classes.push_back(pClass);
}

CDynLinkLibrary::CDynLinkLibrary(ExtensionModuleState& state, bool bSystem)
    : m_pModule(&state), m_hModule(state.hModule), m_bSystem(bSystem), m_pNextDLL(ChainHead())
{
    // The initialiser has already stored the old head as the successor, so the newest link comes
    // first in the chain.
    ChainHead() = this;
}

CDynLinkLibrary::~CDynLinkLibrary()
{
    // Walking the addresses of the links lets the head and a middle link be replaced by the same
    // assignment.
    for (CDynLinkLibrary** pp = &ChainHead(); *pp; pp = &(*pp)->m_pNextDLL) {
        if (*pp == this) {
            *pp = m_pNextDLL;
            break;
        }
    }
}

namespace {
// The host program's state: its handle is the one dlopen gives for null.
ExtensionModuleState* HostModuleState() noexcept
{
    static ExtensionModuleState* host = [] {
        auto* s = new ExtensionModuleState; // lives to the end of the process
        InitExtensionModule(*s, ::dlopen(nullptr, RTLD_LAZY), "host");
        return s;
    }();
    return host;
}
ExtensionModuleState* g_pCurrentModule = nullptr;
} // namespace

ExtensionModuleState* GetCurrentModuleState() noexcept
{
    return g_pCurrentModule ? g_pCurrentModule : HostModuleState();
}

ExtensionModuleState* SetCurrentModuleState(ExtensionModuleState* state) noexcept
{
    // The result is the state in effect, so it is the host's rather than null when none was set.
    // Passing null selects the host again.
    ExtensionModuleState* old = GetCurrentModuleState();
    g_pCurrentModule = state;
    return old;
}

CDynLinkLibrary* GetExtensionModuleChain() noexcept
{
    return ChainHead();
}

const CRuntimeClass* FindRuntimeClass(const char* lpszClassName) noexcept
{
    if (!lpszClassName)
        return nullptr;
    // Newest module first: if two modules register the same class name, the one linked later wins.
    // Within a module the order of AddModuleClass counts.
    for (CDynLinkLibrary* p = ChainHead(); p; p = p->m_pNextDLL) {
        if (!p->m_pModule)
            continue;
        for (const CRuntimeClass* c : p->m_pModule->classes)
            if (c && c->m_lpszClassName && std::strcmp(c->m_lpszClassName, lpszClassName) == 0)
                return c;
    }
    return nullptr;
}

} // namespace YM
