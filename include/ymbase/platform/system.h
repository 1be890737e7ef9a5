#pragma once
// Operating-system services: last error and its text, the millisecond tick,
// debugger output, random bytes, and the host's chain of extension modules.
#include <ymbase/platform/export.h>
#include <ymbase/platform/object.h>
#include <ymbase/platform/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace YM {

// ---- errors -------------------------------------------------------------------

// The calling thread's last error code (errno); 0 when none.
YM_API int GetLastErrorCode() noexcept;
YM_API void SetLastErrorCode(int code) noexcept;
// The system's text for an error code (strerror_r), without a trailing line
// break; empty for 0.
YM_API std::string GetErrorText(int code);
// GetErrorText(GetLastErrorCode()), read before anything can change errno.
YM_API std::string GetLastErrorText();

// ---- time -----------------------------------------------------------------------

// Milliseconds of CLOCK_MONOTONIC truncated to 32 bits (wraps after ~49.7 days).
YM_API std::uint32_t GetTickCount32() noexcept;
// Blocks the calling thread for ms milliseconds.
YM_API void SleepMilliseconds(std::uint32_t ms) noexcept;

// ---- debugger output --------------------------------------------------------

// Receives debugger output text, as given (no line break added).
using DebugOutputSink = void (*)(std::string_view text);
// Writes text to the current sink (standard error by default).
YM_API void OutputDebugString(std::string_view text);
// Installs a sink (null restores standard error); returns the previous one
// (null when it was the default).
YM_API DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) noexcept;

// ---- random bytes ---------------------------------------------------------------

// Fills buf with n bytes from the system's random source (getrandom); false
// when the source fails.
YM_API bool GetRandomBytes(void* buf, std::size_t n) noexcept;

// ---- extension modules --------------------------------------------------------

// The state of one extension module (a shared library that offers run-time
// classes and resources to the host). Initialised by InitExtensionModule when
// the module loads, terminated when it unloads.
struct YM_API ExtensionModuleState {
    bool bInitialized = false;
    HMODULE hModule = nullptr;
    std::string strName;
    std::vector<const CRuntimeClass*> classes; // the classes the module offers
};

// Initialises state for module hModule (name for diagnostics); returns true.
// A second call on an initialised state only returns true.
YM_API bool InitExtensionModule(ExtensionModuleState& state, HMODULE hModule, const char* name = nullptr);
// Unlinks and deletes every registration object of state from the chain and
// marks the state uninitialised. bAll is accepted for compatibility and has no
// other effect.
YM_API void TermExtensionModule(ExtensionModuleState& state, bool bAll = false);
// Adds a run-time class to those that state offers (ignored when null or
// already present).
YM_API void AddModuleClass(ExtensionModuleState& state, const CRuntimeClass* pClass);

// Registration of a module in the host's chain of extension modules: the
// object links itself at the head of the chain on construction and unlinks on
// destruction. Create it on the heap; TermExtensionModule deletes it.
class YM_API CDynLinkLibrary : public CObject {
    YM_DECLARE_DYNAMIC(CDynLinkLibrary)
public:
    explicit CDynLinkLibrary(ExtensionModuleState& state, bool bSystem = false);
    CDynLinkLibrary(const CDynLinkLibrary&) = delete;
    CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;
    ~CDynLinkLibrary() override;

    ExtensionModuleState* m_pModule;
    HMODULE m_hModule;
    bool m_bSystem;
    CDynLinkLibrary* m_pNextDLL; // next registration in the chain, null at the end
};

// The current module state: the module on whose behalf the library works,
// whose resources are read when a caller names no module. It is the host
// program's state unless a module made itself current. A module makes itself
// current by initialising its own state with its own handle
// (InitExtensionModule(state, GetModuleHandleFromAddress(&a_function_of_it)))
// and passing it to SetCurrentModuleState, and restores the previous state
// (the return value) when it is done. Never null.
YM_API ExtensionModuleState* GetCurrentModuleState() noexcept;
// Makes state current (null: the host program's state); returns the state
// that was current. Plain process-wide data: callers serialise changes.
YM_API ExtensionModuleState* SetCurrentModuleState(ExtensionModuleState* state) noexcept;

// The head of the chain (most recent registration first); null when empty.
YM_API CDynLinkLibrary* GetExtensionModuleChain() noexcept;
// The first run-time class named lpszClassName offered by a registered
// module, walking the chain from its head; null when none.
YM_API const CRuntimeClass* FindRuntimeClass(const char* lpszClassName) noexcept;

} // namespace YM
