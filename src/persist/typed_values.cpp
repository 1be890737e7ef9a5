// Typed values of the persistence engine: the text forms of numbers, lists,
// colours and strings, and the readers that take them back.
#include <ymbase/persist/pcex_base.h>

#include <ymbase/persist/number_text.h>
#include <ymbase/text/name_compare.h>

#include <cstdio>
#include <cstring>

namespace YM {

namespace {

// The range from tab to carriage return takes in newline, vertical tab and form feed as well, so
// the test needs no locale and accepts negative char values.
inline bool IsSpaceC(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Joins the values with one space between neighbours and none at the ends, so n values hold n - 1
// spaces. GetElementCount and ParseList both depend on that separator. A null pointer or a count
// of zero gives an empty string, which the list writers take as "write no element".
template <class T, class Fmt>
std::string FormatList(const T* values, unsigned long n, Fmt&& fmt)
{
    std::string s;
    if (!values || n == 0)
        return s;
    for (unsigned long i = 0; i < n; ++i) {
        if (i)
            s += ' ';
        fmt(s, values[i]);
    }
    return s;
}

void AppendInt(std::string& s, long long v)
{
    // The longest value, the minimum of a 64-bit integer, takes 20 characters and a terminator, so
    // snprintf never cuts the text and len can be used as the length to append.
    char buf[32];
    int len = std::snprintf(buf, sizeof buf, "%lld", v);
    s.append(buf, size_t(len));
}

// The list parser: up to n values, each read by read(position, slot, end);
// the next value starts after the first space following the previous one.
// Returns the number of values stored; failed is set when a value did not parse.
template <class T, class Read>
unsigned long ParseList(const char* text, T* values, unsigned long n, Read&& read, bool* failed = nullptr)
{
    if (failed)
        *failed = false;
    // With nothing to fill or no text the result is 0 and failed stays false: a caller that looks
    // only at failed sees this as success.
    if (!values || n == 0 || !text)
        return 0;
    const char* p = text;
    unsigned long i = 0;
    for (;;) {
        const char* end = nullptr;
        // Values stored before the bad one stay in the array, and i is their number: "1 x 3" with
        // n = 3 stores 1, sets failed and returns 1.
        if (!read(p, values[i], &end)) {
            if (failed)
                *failed = true;
            return i;
        }
        // Stops as soon as the array is full, without looking at the rest of the text: "1 2 3"
        // with n = 2 returns 2 and is no failure.
        if (i + 1 >= n)
            return i + 1;
        // Running out of text early is no failure either: "1 2" with n = 3 returns 2 and leaves
        // values[2] as the caller had it. Only the space character separates values here; a tab or
        // newline does not start a new one.
        const char* space = std::strchr(end, ' ');
        if (!space)
            return i + 1;
        p = space + 1;
        ++i;
    }
}

bool ReadIntValue(const char* p, int& v, const char** end)
{
    // Parsed into a local, so that v keeps its old value when the text is not a number.
    int64_t x;
    if (!hvReadInt64(p, x, end))
        return false;
    v = static_cast<int>(x);
    return true;
}

bool ReadByteValue(const char* p, unsigned char& v, const char** end)
{
    int64_t x;
    if (!hvReadInt64(p, x, end))
        return false;
    // Keeps the low eight bits of the number: 300 becomes 44 and -1 becomes 255.
    v = static_cast<unsigned char>(static_cast<int>(x));
    return true;
}

bool ReadDoubleValue(const char* p, double& v, const char** end)
{
    return hvReadDouble(p, v, end);
}

bool ReadFloatValue(const char* p, float& v, const char** end)
{
    return hvReadFloat(p, v, end);
}

// The first child element of node named name, by the library's name comparison.
XmlElement FirstChildNamed(const XmlNode& node, const char* name)
{
    if (!name)
        return {};
    // Walks the direct children only, in document order, and skips nodes that are not elements,
    // such as text used for indentation. The first match wins when names repeat.
    for (XmlNode c = node.GetFirstChild(); c; c = c.GetNextSibling())
        if (c.GetNodeType() == eXmlNodeElement && hvNameEqual(c.GetNodeName(), name))
            return c.AsElement();
    return {};
}

// The integer at the start of the text of node's first child named name.
bool ChildInt(const XmlNode& node, const char* name, int64_t& v)
{
    XmlElement e = FirstChildNamed(node, name);
    if (!e)
        return false;
    return hvReadInt64(e.GetText().c_str(), v);
}

bool ChildUInt(const XmlNode& node, const char* name, uint64_t& v)
{
    XmlElement e = FirstChildNamed(node, name);
    if (!e)
        return false;
    return hvReadUInt64(e.GetText().c_str(), v);
}

} // namespace

// ---- text makers

std::string PCExBase::FormatData(const double* values, unsigned long n) const
{
    // The same pair of precisions is written out in PushData, which formats on its own; change
    // both together, or the text from FormatData will differ from what is stored.
    int precision = m_bHighPrecision ? 40 : 6;
    return FormatList(values, n, [precision](std::string& s, double v) { hvAppendDouble(s, v, precision); });
}

std::string PCExBase::FormatDataFloat(const float* values, unsigned long n) const
{
    return FormatList(values, n, [](std::string& s, float v) { hvAppendDouble(s, double(v), 6); });
}

std::string PCExBase::FormatDataInt(const int* values, unsigned long n) const
{
    return FormatList(values, n, [](std::string& s, int v) { AppendInt(s, v); });
}

std::string PCExBase::FormatDataByte(const unsigned char* values, unsigned long n) const
{
    // The byte widens to an integer on the way into AppendInt, so 200 is written as the digits
    // "200" and not as a character.
    return FormatList(values, n, [](std::string& s, unsigned char v) { AppendInt(s, v); });
}

// Counts list entries as the spaces left after trimming both ends, plus one: " 4 5 6 " trims to "4
// 5 6", which has two spaces and gives 3. Each inner space counts, so "4  5" with a double space
// also gives 3. Callers use the result as the size of an array, and ParseList, which moves on one
// space at a time, cannot store more values than that.
unsigned long PCExBase::GetElementCount(const std::string& text)
{
    size_t b = 0, e = text.size();
    while (b < e && IsSpaceC(text[b]))
        ++b;
    while (e > b && IsSpaceC(text[e - 1]))
        --e;
    if (b == e)
        return 0;
    unsigned long spaces = 0;
    for (size_t i = b; i < e; ++i)
        spaces += text[i] == ' ';
    return spaces + 1;
}

// Returns the previous setting so that a caller can put it back afterwards. It affects lists of
// doubles only; floats are always formatted with 6.
bool PCExBase::UseHighPrecision(bool on)
{
    bool old = m_bHighPrecision;
    m_bHighPrecision = on;
    return old;
}

// ---- writers

XmlElement PCExBase::PushString(const char* name, const std::string& text)
{
    return PushText(name, text);
}

XmlElement PCExBase::PushText(const char* name, std::string_view text)
{
    // Under a current element, with room on the stack and the depth below its
    // limit, pushing and popping the value element would leave the stack and
    // the depth as they are: the element, its indentation and its text are
    // made in one step.
    if (m_pDoc && m_stack.m_nCount > 0 && m_stack.m_nCount < m_stack.m_nCapacity && m_nIndent < UINT16_MAX) {
        // The current element is the top of the stack. It is only read here, so the new element
        // becomes its child while the stack stays as it was.
        const XmlElement& cur = m_stack.m_pElements[m_stack.m_nCount - 1];
        return m_pDoc->AppendElement(cur, name, m_bIndent ? Tabs() : std::string_view(), text);
    }
    // The general way, taken for instance when there is no current element yet or the stack is
    // full: the element is pushed, filled and popped again, so the current element afterwards is
    // the one from before the call.
    XmlElement e = PushElement(name);
    if (e) {
        // A new element has no content: its text is one new text node.
        if (!text.empty())
            m_pDoc->AppendTextNode(e, text);
        PopElement(true);
    }
    return e;
}

XmlElement PCExBase::PushInt(const char* name, int value)
{
    std::string s;
    AppendInt(s, value);
    return PushText(name, s);
}

XmlElement PCExBase::PushShort(const char* name, short value)
{
    std::string s;
    AppendInt(s, value);
    return PushText(name, s);
}

XmlElement PCExBase::PushUShort(const char* name, unsigned short value)
{
    std::string s;
    AppendInt(s, value);
    return PushText(name, s);
}

// Has its own formatting because AppendInt takes a signed number, and values above the signed
// 64-bit maximum would come out negative.
XmlElement PCExBase::PushUInt64(const char* name, const uint64_t& value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(value));
    return PushText(name, buf);
}

XmlElement PCExBase::PushHex(const char* name, uint64_t value)
{
    char buf[16];
    // Writes the low 32 bits only, padded to eight digits: 255 becomes "0x000000ff". That is
    // always ten characters, which fits the buffer with its terminator.
    std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(value & 0xFFFFFFFFu));
    return PushText(name, buf);
}

bool PCExBase::PushBool(const char* name, bool value)
{
    return bool(PushInt(name, value ? 1 : 0));
}

XmlElement PCExBase::PushData(const char* name, const double* values, unsigned long n)
{
    if (!values || n == 0)
        return {};
    // Formats into the reused scratch string rather than a new one for each list. It may still
    // hold the text of an earlier call, so it has to be cleared before anything is appended.
    std::string& s = ScratchText();
    s.clear();
    int precision = m_bHighPrecision ? 40 : 6;
    for (unsigned long i = 0; i < n; ++i) {
        if (i)
            s += ' ';
        hvAppendDouble(s, values[i], precision);
    }
    return PushText(name, s);
}

XmlElement PCExBase::PushDataFloat(const char* name, const float* values, unsigned long n)
{
    std::string s = FormatDataFloat(values, n);
    // Empty text means a null pointer or a count of zero. No element is made then, and the caller
    // gets an empty XmlElement, which tests as false.
    return s.empty() ? XmlElement() : PushText(name, s);
}

XmlElement PCExBase::PushDataInt(const char* name, const int* values, unsigned long n)
{
    std::string s = FormatDataInt(values, n);
    return s.empty() ? XmlElement() : PushText(name, s);
}

XmlElement PCExBase::PushDataByte(const char* name, const unsigned char* values, unsigned long n)
{
    std::string s = FormatDataByte(values, n);
    return s.empty() ? XmlElement() : PushText(name, s);
}

// ---- readers of single values

bool PCExBase::ReadIntText(const char* name, int64_t& v)
{
    // Looks under the current element and always asks for index 0, so m_nChildIndex neither
    // affects this lookup nor is reset by it.
    XmlElement e = FindChild(GetCurElem(), name, 0);
    if (!e)
        return false;
    // When the element can hand out its text as one string, that is parsed in place; otherwise the
    // text is gathered into the scratch string first. Both ways parse the same content, the first
    // without a copy.
    if (const char* single = e.GetSingleText())
        return hvReadInt64(single, v);
    std::string& text = ScratchText();
    e.GetText(text);
    return hvReadInt64(text.c_str(), v);
}

bool PCExBase::ReadUIntText(const char* name, uint64_t& v)
{
    XmlElement e = FindChild(GetCurElem(), name, 0);
    if (!e)
        return false;
    if (const char* single = e.GetSingleText())
        return hvReadUInt64(single, v);
    std::string& text = ScratchText();
    e.GetText(text);
    return hvReadUInt64(text.c_str(), v);
}

bool PCExBase::ReadInt(const XmlNode& node, const char* name, int& value)
{
    int64_t v;
    if (!ChildInt(node, name, v))
        return false;
    // The number is parsed with 64 bits and then narrowed, so one outside the range of int wraps
    // instead of failing: 4294967295 is read as -1.
    value = static_cast<int>(v);
    return true;
}

bool PCExBase::ReadInt(const char* name, int& value)
{
    int64_t v;
    if (!ReadIntText(name, v))
        return false;
    value = static_cast<int>(v);
    return true;
}

bool PCExBase::ReadShort(const XmlNode& node, const char* name, short& value)
{
    int64_t v;
    if (!ChildInt(node, name, v))
        return false;
    value = static_cast<short>(v);
    return true;
}

bool PCExBase::ReadShort(const char* name, short& value)
{
    int64_t v;
    if (!ReadIntText(name, v))
        return false;
    value = static_cast<short>(v);
    return true;
}

bool PCExBase::ReadUShort(const XmlNode& node, const char* name, unsigned short& value)
{
    uint64_t v;
    if (!ChildUInt(node, name, v))
        return false;
    value = static_cast<unsigned short>(v);
    return true;
}

bool PCExBase::ReadUShort(const char* name, unsigned short& value)
{
    uint64_t v;
    if (!ReadUIntText(name, v))
        return false;
    value = static_cast<unsigned short>(v);
    return true;
}

bool PCExBase::ReadUInt64(const XmlNode& node, const char* name, uint64_t& value)
{
    return ChildUInt(node, name, value);
}

bool PCExBase::ReadUInt64(const char* name, uint64_t& value)
{
    return ReadUIntText(name, value);
}

bool PCExBase::ReadBool(const XmlNode& node, const char* name, bool& value)
{
    int v;
    if (!ReadInt(node, name, v))
        return false;
    // Any number other than zero counts as true, not just the 1 that PushBool writes.
    value = v != 0;
    return true;
}

bool PCExBase::ReadBool(const char* name, bool& value)
{
    int v;
    if (!ReadInt(name, v))
        return false;
    value = v != 0;
    return true;
}

bool PCExBase::ReadBYTE(const XmlNode& node, const char* name, unsigned char& value)
{
    int v;
    if (!ReadInt(node, name, v))
        return false;
    value = static_cast<unsigned char>(v);
    return true;
}

bool PCExBase::ReadDWORD(const XmlNode& node, const char* name, uint32_t& value)
{
    int v;
    if (!ReadInt(node, name, v))
        return false;
    // Goes through int, so a value stored as a negative number comes back with the same 32 bits:
    // "-1" gives 4294967295.
    value = static_cast<uint32_t>(v);
    return true;
}

// ---- readers of elements, text and lists

XmlElement PCExBase::ReadItemElement(const char* name, bool find)
{
    XmlElement cur = GetCurElem();
    if (!cur)
        return {};
    if (!find)
        return cur;
    // The child index serves one lookup only. It is taken and reset before the search, so the next
    // read starts at index 0 again even if this one finds nothing. The early returns above leave
    // it pending.
    int k = m_nChildIndex;
    m_nChildIndex = 0;
    return FindChild(cur, name, k);
}

std::string PCExBase::ReadItem(const char* name, bool find)
{
    XmlElement e = ReadItemElement(name, find);
    return e ? e.GetText() : std::string();
}

XmlElement PCExBase::ReadData(const char* name, double* values, unsigned long n, bool find)
{
    XmlElement e = ReadItemElement(name, find);
    if (!e || !values)
        return {};
    // The pointer refers either to text held by the element or to the scratch string, so nothing
    // may touch the scratch string before ParseList has finished.
    const char* text = e.GetSingleText();
    if (!text) {
        std::string& all = ScratchText();
        e.GetText(all);
        text = all.c_str();
    }
    bool failed = false;
    ParseList(text, values, n, ReadDoubleValue, &failed);
    // One value that does not parse makes the whole read fail, though those before it are already
    // in the array. A list that is merely shorter than n succeeds, and the result does not tell
    // how many values were stored.
    return failed ? XmlElement() : e;
}

unsigned long PCExBase::ReadData(const XmlNode& node, double* values, unsigned long n)
{
    if (!node || !values)
        return 0;
    return ParseList(node.GetText().c_str(), values, n, ReadDoubleValue);
}

unsigned long PCExBase::ReadDataFloat(const char* name, float* values, unsigned long n, bool find)
{
    if (!values)
        return 0;
    // The temporary string from ReadItem lives until the end of the full expression, so its
    // characters stay valid throughout the parse.
    return ParseList(ReadItem(name, find).c_str(), values, n, ReadFloatValue);
}

unsigned long PCExBase::ReadDataInt(const char* name, int* values, unsigned long n, bool find)
{
    XmlElement cur = GetCurElem();
    // With find false the list is the text of the current element itself.
    XmlElement e = find ? FindChild(cur, name, 0) : cur;
    if (!e || !values)
        return 0;
    return ParseList(e.GetText().c_str(), values, n, ReadIntValue);
}

unsigned long PCExBase::ReadDataByte(const char* name, unsigned char* values, unsigned long n, bool find)
{
    XmlElement cur = GetCurElem();
    XmlElement e = find ? FindChild(cur, name, 0) : cur;
    if (!e || !values)
        return 0;
    return ParseList(e.GetText().c_str(), values, n, ReadByteValue);
}

// ---- two-way operations

bool PCExBase::PersistInt(const char* name, int& value)
{
    return IsStoring() ? bool(PushInt(name, value)) : ReadInt(name, value);
}

bool PCExBase::PersistShort(const char* name, short& value)
{
    return IsStoring() ? bool(PushShort(name, value)) : ReadShort(name, value);
}

bool PCExBase::PersistUShort(const char* name, unsigned short& value)
{
    return IsStoring() ? bool(PushUShort(name, value)) : ReadUShort(name, value);
}

bool PCExBase::PersistUInt64(const char* name, uint64_t& value)
{
    return IsStoring() ? bool(PushUInt64(name, value)) : ReadUInt64(name, value);
}

bool PCExBase::PersistBool(const char* name, bool& value)
{
    return IsStoring() ? PushBool(name, value) : ReadBool(name, value);
}

bool PCExBase::PersistDWORD(const char* name, uint64_t& value, bool)
{
    // Only the low 32 bits are stored, and as a signed number: 4294967295 is written as "-1".
    // Loading reverses this through uint32_t, which keeps the sign from spreading into the upper
    // half of the 64-bit value.
    if (IsStoring())
        return bool(PushInt(name, static_cast<int>(static_cast<uint32_t>(value))));
    if (!GetCurElem())
        return false;
    int v;
    bool read = ReadInt(name, v);
    // A missing or unreadable child sets the value to 0, whereas having no current element at all
    // returns earlier and leaves it alone.
    value = read ? uint64_t(static_cast<uint32_t>(v)) : 0;
    return read;
}

bool PCExBase::PersistTer(const char* name, ETri& value)
{
    if (IsStoring())
        return bool(PushInt(name, int(value)));
    // Starts from the present value, because the conversion below runs even when nothing was read;
    // v would otherwise be uninitialised there.
    int v = int(value);
    bool read = ReadInt(name, v);
    value = TriStateAlg::IntToTer(v);
    return read;
}

bool PCExBase::PersistDouble(const char* name, double& value)
{
    return IsStoring() ? bool(PushData(name, &value, 1)) : bool(ReadData(name, &value, 1, true));
}

bool PCExBase::PersistFloat(const char* name, float& value)
{
    return IsStoring() ? bool(PushDataFloat(name, &value, 1)) : ReadDataFloat(name, &value, 1, true) > 0;
}

XmlElement PCExBase::PersistData(const char* name, double* values, unsigned long n, bool find)
{
    return IsStoring() ? PushData(name, values, n) : ReadData(name, values, n, find);
}

bool PCExBase::PersistDataFloat(const char* name, float* values, unsigned long n, bool find)
{
    // On loading, true means that at least one value was read, not all n. PersistData is stricter:
    // there a value that fails to parse gives an empty element.
    return IsStoring() ? bool(PushDataFloat(name, values, n)) : ReadDataFloat(name, values, n, find) > 0;
}

bool PCExBase::PersistDataInt(const char* name, int* values, unsigned long n, bool find)
{
    return IsStoring() ? bool(PushDataInt(name, values, n)) : ReadDataInt(name, values, n, find) > 0;
}

bool PCExBase::PersistDataByte(const char* name, unsigned char* values, unsigned long n, bool find)
{
    return IsStoring() ? bool(PushDataByte(name, values, n)) : ReadDataByte(name, values, n, find) > 0;
}

bool PCExBase::PersistDataIntAuto(const char* name, int*& values, unsigned long& n, bool find)
{
    if (IsStoring())
        return bool(PushDataInt(name, values, n));
    // Cleared before the lookup, so a load that finds nothing reports zero elements; values is not
    // touched in that case.
    n = 0;
    XmlElement cur = GetCurElem();
    XmlElement e = find ? FindChild(cur, name, 0) : cur;
    if (!e)
        return false;
    std::string text = e.GetText();
    unsigned long count = GetElementCount(text);
    if (count == 0)
        return false;
    // The array passes to the caller, who has to release it with delete[]. Its size comes from the
    // count of spaces, while n is set to the number of values that really parsed, so only the
    // first n entries may be read.
    values = new int[count];
    n = ParseList(text.c_str(), values, count, ReadIntValue);
    return true;
}

bool PCExBase::PersistArrayDouble(const char* name, CArray<double>& values, bool find)
{
    if (IsStoring())
        return bool(PushData(name, values.GetData(), static_cast<unsigned long>(values.GetSize())));
    unsigned long count = GetElementCount(ReadItem(name, find));
    // Resized before the test for zero, so a missing or blank item leaves an empty array rather
    // than the old contents.
    values.SetSize(INT_PTR(count));
    if (count == 0)
        return false;
    return bool(ReadData(name, values.GetData(), count, true));
}

bool PCExBase::PersistArrayInt(const char* name, CArray<int>& values, bool find)
{
    if (IsStoring())
        return bool(PushDataInt(name, values.GetData(), static_cast<unsigned long>(values.GetSize())));
    std::string text = ReadItem(name, find);
    if (text.empty())
        return false;
    unsigned long count = GetElementCount(text);
    values.SetSize(INT_PTR(count));
    return ReadDataInt(name, values.GetData(), count, true) > 0;
}

bool PCExBase::PersistColor(float* rgb)
{
    if (!rgb)
        return false;
    if (IsStoring())
        return bool(PushDataFloat("Co", rgb, 3));
    // Reads at most three values, so a fourth one in the element is ignored.
    return ParseList(ReadItem("Co", true).c_str(), rgb, 3, ReadFloatValue) > 0;
}

bool PCExBase::PersistColor4(float* rgba)
{
    if (!rgba)
        return false;
    if (IsStoring())
        return bool(PushDataFloat("Co", rgba, 4));
    // Shares the element name "Co" with PersistColor. If the element holds just three values,
    // rgba[3] keeps what the caller put there and the result is still true.
    return ParseList(ReadItem("Co", true).c_str(), rgba, 4, ReadFloatValue) > 0;
}

bool PCExBase::PersistString(const char* name, std::string& text, bool)
{
    // Empty text is not written at all, and the result is then false. Loading clears the string
    // first, so the absent element comes back as empty text; false here need not mean an error.
    if (IsStoring())
        return !text.empty() && bool(PushText(name, text));
    text.clear();
    // Asked separately because ReadItem gives an empty string both for a missing child and for one
    // without text.
    if (!HasChild(name))
        return false;
    text = ReadItem(name, true);
    return true;
}

bool PCExBase::PersistStringCore(const char* name, std::string& text, bool find)
{
    // Unlike PersistString, this writes an element for empty text too, so on loading the result
    // tells an empty string (true) from a missing element (false). The text ends up empty in both
    // cases.
    if (IsStoring())
        return bool(PushText(name, text));
    XmlElement e = ReadItemElement(name, find);
    text = e ? e.GetText() : std::string();
    return bool(e);
}

} // namespace YM
