/*
 * Holds process-wide settings as static members and adds small helpers for exceptions, system
 * error text and three-valued logic. The setters change shared state that later calls in the
 * process read, and the net flag has no way back to false here. Integers enter the three-valued
 * type through IntToTer, which the other conversions build on.
 */
#include <ymbase/frame/state.h>

#include <ymbase/platform/system.h>

#include <cstring>

namespace YM {

AssertHandler StateBaseLib::m_pAssert = nullptr;
ETri StateBaseLib::m_tri = eUnknown;
bool StateBaseLib::m_bNet = false;
uint64_t StateBaseLib::m_uNique = 0;

AssertHandler StateBaseLib::SetAssertHandler(AssertHandler h)
{
    AssertHandler old = m_pAssert;
    m_pAssert = h;
    return old;
}

void StateBaseLib::Assert(const char* text1, const char* text2, int32_t n)
{
    if (m_pAssert)
        static_cast<void>(m_pAssert(text1, text2, n));
}

ETri StateBaseLib::GetFlag() { return m_tri; }

void StateBaseLib::SetFlag(bool b) { m_tri = b ? eTrue : eFalse; }

bool StateBaseLib::IsNet() { return m_bNet; }

void StateBaseLib::SetNet() { m_bNet = true; }

void StateBaseLib::MakeUnique(std::string& s)
{
    // Only the low 32 bits reach the text: the first call appends _qnuid0, the next _qnuid1.
    const uint64_t n = m_uNique++;
    s += "_qnuid";
    s += std::to_string(static_cast<uint32_t>(n));
}

YmException::YmException() { m_szMessage[0] = '\0'; }

YmException::YmException(const char* msg)
{
    m_szMessage[0] = '\0';
    if (!msg)
        return;
    // The limit leaves one byte for the terminator, so a longer message is cut.
    const size_t n = strnlen(msg, sizeof m_szMessage - 1);
    std::memcpy(m_szMessage, msg, n);
    m_szMessage[n] = '\0';
}

YmException::~YmException() {}

std::string hvGetErrorMessage()
{
    const int code = GetLastErrorCode();
    if (code == 0)
        return {};
    try {
        std::string text = GetErrorText(code);
        if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
            text.resize(text.size() - 2);
        return text;
    } catch (CException* e) {
        // An MFC exception caught by pointer belongs to the catcher and must be released with
        // Delete.
        e->Delete();
    } catch (...) {
    }
    return {};
}

ETri TriStateAlg::Not(ETri t)
{
    if (t == eUnknown)
        return eUnknown;
    return t == eTrue ? eFalse : eTrue;
}

void TriStateAlg::Inverse(ETri& t) { t = Not(t); }

ETri TriStateAlg::IntToTer(int n)
{
    // -1 is unknown and 1 is true; other values, 2 included, become false.
    if (n == -1)
        return eUnknown;
    return n == 1 ? eTrue : eFalse;
}

QN3State TriStateAlg::IntTo3State(int n) { return static_cast<QN3State>(IntToTer(n)); }

ThreeState_YM TriStateAlg::ToYm(ETri t) { return static_cast<ThreeState_YM>(IntToTer(t)); }

std::string TriStateAlg::ToString(ETri t)
{
    if (t == eUnknown)
        return "eUnknown";
    return t == eTrue ? "eTrue" : "eFalse";
}

} // namespace YM
