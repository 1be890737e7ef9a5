// The string XML builder.
#include <ymbase/persist/string_xml.h>

#include <ymbase/frame/state.h>
#include <ymbase/persist/number_text.h>
#include <ymbase/platform/com.h>
#include <ymbase/platform/exception.h>
#include <ymbase/text/string_utils.h>

#include <cstdio>
#include <ctime>

namespace YM {

namespace {

// Pads a one-digit value with a zero, so 7 becomes "07". AddDate relies on this fixed width,
// because ReadDate finds month and day by position.
void AppendTwoDigits(std::string& s, int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, v < 10 ? "0%d" : "%d", v);
    s += buf;
}

// "%u" of a part of the date text.
bool ReadPart(const std::string& s, size_t pos, size_t len, unsigned& v)
{
    std::string part = s.substr(pos, len);
    uint64_t x;
    if (!hvReadUInt64(part.c_str(), x))
        return false;
    v = static_cast<unsigned>(x);
    return true;
}

} // namespace

// Puts value between the tags exactly as given, which lets AddBlock pass finished markup through
// here. A null name gives empty tag names.
void Xml::AddElement(const char* name, const std::string& value)
{
    const char* n = name ? name : "";
    m_strText += '\t';
    m_strText += '<';
    m_strText += n;
    m_strText += '>';
    m_strText += value;
    m_strText += "</";
    m_strText += n;
    m_strText += ">\n";
}

void Xml::AddInt(const char* name, int value)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    AddElement(name, buf);
}

void Xml::AddBool(const char* name, bool value)
{
    AddElement(name, value ? "t" : "f");
}

// Stores the local calendar date only, so the time of day is lost: any moment on 5 March 2021
// becomes "20210305".
void Xml::AddDate(const char* name, int64_t time)
{
    int year = 0, month = 0, day = 0;
    std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    if (localtime_r(&t, &tm)) {
        year = tm.tm_year + 1900;
        month = tm.tm_mon + 1;
        day = tm.tm_mday;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", year);
    std::string s = buf;
    AppendTwoDigits(s, month);
    AppendTwoDigits(s, day);
    AddElement(name, s);
}

// The block's own text goes to Tab, not a copy, which is why block is taken by non-const
// reference.
void Xml::AddBlock(const char* name, Xml& block)
{
    HVString::Tab(block.m_strText);
    AddElement(name, block.m_strText);
}

void Xml::Tab()
{
    HVString::Tab(m_strText);
}

bool Xml::IsData() const
{
    return m_strText.find('<') == std::string::npos;
}

// Plain text search for exact tags, so a start tag with attributes does not match. For "<A>5</A>"
// and name A, start is at 0, from is 3 and q is 4, giving "5". When it returns false, out is left
// as it was.
bool Xml::ReadElement(const char* name, Xml& out) const
{
    if (!name)
        return false;
    std::string start = std::string("<") + name + ">";
    std::string end = std::string("</") + name + ">";
    size_t p = m_strText.find(start);
    if (p == std::string::npos)
        return false;
    size_t q = m_strText.find(end);
    if (q == std::string::npos)
        return false;
    size_t from = p + start.size();
    out.m_strText = q > from ? m_strText.substr(from, q - from) : std::string();
    return true;
}

Xml Xml::ReadElement(const char* name) const
{
    Xml out;
    ReadElement(name, out);
    return out;
}

// An empty result has three sources: no such element, an empty element, or content that holds
// further tags. ReadInt turns all three into 0 and ReadBool into false.
std::string Xml::ReadString(const char* name) const
{
    Xml out;
    if (!ReadElement(name, out) || !out.IsData())
        return {};
    return out.m_strText;
}

int Xml::ReadInt(const char* name) const
{
    std::string s = ReadString(name);
    if (s.empty())
        return 0;
    int64_t v;
    // Text that is present but not a number throws a pointer, so a handler has to catch
    // YmException by pointer.
    if (!hvReadInt64(s.c_str(), v))
        throw new YmException("Bad int in xml string");
    return static_cast<int>(v);
}

bool Xml::ReadBool(const char* name) const
{
    std::string s = ReadString(name);
    return !s.empty() && (s[0] == 't' || s[0] == 'T');
}

int64_t Xml::ReadDate(const char* name) const
{
    std::string s = ReadString(name);
    // A wrong length or an unreadable part yields 0, while eight characters that parse to an
    // impossible date throw.
    if (s.size() != 8)
        return 0;
    unsigned year, month, day;
    if (!ReadPart(s, 0, 4, year) || !ReadPart(s, 4, 2, month) || !ReadPart(s, 6, 2, day))
        return 0;
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31)
        ThrowXml(E_FAIL, "date out of range");
    std::tm tm{};
    tm.tm_year = int(year) - 1900;
    tm.tm_mon = int(month) - 1;
    tm.tm_mday = int(day);
    // A negative value makes mktime work out daylight saving for that date itself.
    tm.tm_isdst = -1;
    // mktime rewrites tm into a normalised date, so the requested fields are kept for comparison.
    // 20210230 passes the range check above but comes back as 2 March, and the month mismatch
    // exposes it.
    std::tm asked = tm;
    std::time_t t = std::mktime(&tm);
    if (t == std::time_t(-1) || tm.tm_year != asked.tm_year || tm.tm_mon != asked.tm_mon || tm.tm_mday != asked.tm_mday)
        ThrowXml(E_INVALIDARG, "date cannot be converted");
    return static_cast<int64_t>(t);
}

} // namespace YM
