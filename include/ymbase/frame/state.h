#pragma once
// Library state and start-up: three-state logic, the process-wide settings,
// the library's exception class, the last system error text, and the
// registration of the library with the host.
#include <ymbase/platform/exception.h>
#include <ymbase/platform/export.h>

#include <cstdint>
#include <string>

// Three-state value of dictionary entries: -1 unknown, 0 false, 1 true.
enum QN3State : int32_t { eQN3Unknown = -1, eQN3False = 0, eQN3True = 1 };
// Three-state result of object comparisons: -1 unknown, 0 false, 1 true.
enum ThreeState_YM : int32_t { eYMUnknown = -1, eYMFalse = 0, eYMTrue = 1 };

namespace YM {

using ::QN3State;
using ::ThreeState_YM;

// The library's three-state value. Any integer other than -1 and 1 reads as false.
enum ETri : int32_t { eUnknown = -1, eFalse = 0, eTrue = 1 };

// Assertion hook: (text, text, number) as the caller passes them; the result is ignored.
using AssertHandler = bool (*)(const char*, const char*, int32_t);

// Registers the library in the host's chain of extension modules; only the
// first call in a process has an effect.
YM_API void InitBaseLibDll();

// The system's text for the calling thread's last error code, without a
// trailing CR LF; empty for code 0 or when no text is known. Never throws.
YM_API std::string hvGetErrorMessage();

// Process-wide settings kept for the library's clients. Not synchronised:
// callers that use them from several threads serialise the calls.
class YM_API StateBaseLib {
public:
    StateBaseLib() {}
    StateBaseLib(const StateBaseLib&) {}
    StateBaseLib& operator=(const StateBaseLib&) { return *this; }
    ~StateBaseLib() {}

    // Installs h (null removes the handler); returns the handler installed before.
    static AssertHandler SetAssertHandler(AssertHandler h);
    // Calls the installed handler with the three arguments unchanged; without
    // a handler does nothing. Never stops the process by itself.
    static void Assert(const char* text1, const char* text2, int32_t n);
    // The global three-state flag: eUnknown until the first SetFlag.
    static ETri GetFlag();
    // Sets the flag to eTrue or eFalse; it never returns to eUnknown.
    static void SetFlag(bool b);
    static bool IsNet();
    // Declares network mode for the rest of the process.
    static void SetNet();
    // Appends "_qnuid<n>" to s, n the low 32 bits of a process-wide counter
    // that starts at 0 and grows by one per call.
    static void MakeUnique(std::string& s);

    static AssertHandler m_pAssert;
    static ETri m_tri;
    static bool m_bNet;
    static uint64_t m_uNique;
};

// The library's exception for malformed input it cannot report by a result.
// Thrown as a pointer to a heap object; the catcher deletes it.
class YM_API YmException : public CException {
public:
    // Empty message.
    YmException();
    // Copies msg, cut to 49 characters; a null msg leaves the message empty.
    explicit YmException(const char* msg);
    ~YmException() override;

    char m_szMessage[50];
};

// Three-state logic; all operations are static and keep no state.
class YM_API TriStateAlg {
public:
    TriStateAlg() {}
    TriStateAlg(const TriStateAlg&) {}
    TriStateAlg& operator=(const TriStateAlg&) { return *this; }
    ~TriStateAlg() {}

    // eUnknown for eUnknown, eFalse for eTrue, eTrue for every other value.
    static ETri Not(ETri t);
    // Replaces t by Not(t).
    static void Inverse(ETri& t);
    // -1 and 1 are kept; every other integer gives eFalse.
    static ETri IntToTer(int n);
    static QN3State IntTo3State(int n);
    static ThreeState_YM ToYm(ETri t);
    // "eUnknown" for -1, "eTrue" for 1, "eFalse" for every other value.
    static std::string ToString(ETri t);
};

} // namespace YM
