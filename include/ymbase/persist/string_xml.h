#pragma once
// Xml: small XML fragments built and read directly as text, without a
// document. A fragment is a run of lines, each one element holding its value
// as text ("\t<name>value</name>\n"); a block of lines can be nested inside
// another element. Names and values are neither escaped nor checked.
#include <ymbase/platform/export.h>

#include <cstdint>
#include <string>

namespace YM {

class YM_API Xml {
public:
    Xml() = default;
    Xml(const std::string& text) : m_strText(text) {}
    Xml(const char* text) : m_strText(text ? text : "") {}

    // Appends a tab, "<name>", value, "</name>" and a line feed.
    void AddElement(const char* name, const std::string& value);
    // The value as "%d".
    void AddInt(const char* name, int value);
    // "t" for true, "f" for false.
    void AddBool(const char* name, bool value);
    // The local calendar date of a time value (seconds since 1970-01-01 00:00
    // UTC) as year, two-digit month and two-digit day ("20240305"); each part
    // 0 when the time cannot be converted.
    void AddDate(const char* name, int64_t time);
    // Indents block's own text by one tab (block is changed), then appends it
    // as the value of element name.
    void AddBlock(const char* name, Xml& block);
    // Indents the text: a tab at the start and after every line feed that is
    // not the last character.
    void Tab();
    // Whether the text holds no '<': a plain value rather than elements.
    bool IsData() const;

    // The content between the first "<name>" and the first "</name>" of the
    // text (empty when the end tag comes first): true and out = the content;
    // false and out unchanged when either tag is missing.
    bool ReadElement(const char* name, Xml& out) const;
    // The content, or an empty Xml.
    Xml ReadElement(const char* name) const;
    // The content when it is plain data; empty when missing, empty or markup.
    std::string ReadString(const char* name) const;
    // 0 for an empty ReadString; otherwise the integer at its start (text
    // after it is ignored). Throws new YmException("Bad int in xml string")
    // when no integer starts there.
    int ReadInt(const char* name) const;
    // false for an empty ReadString; otherwise whether its first character
    // is 't' or 'T'.
    bool ReadBool(const char* name) const;
    // Local midnight of an eight-digit date "YYYYMMDD", as a time value; 0 for
    // a missing or malformed text. A year below 1900, a month outside 1 to 12
    // or a day outside 1 to 31 throws new CXmlException(E_FAIL); a date that
    // does not exist (the 31st of a 30-day month) or that the time value
    // cannot hold throws new CXmlException(E_INVALIDARG).
    int64_t ReadDate(const char* name) const;

    std::string m_strText;
};

} // namespace YM
