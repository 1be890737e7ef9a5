#pragma once
// The one name comparison of the library: field names, XML element names,
// font faces and words of phrases are all matched with it.
#include <string_view>

namespace YM {

// Case-sensitive byte comparison: 0 when equal, negative or positive as the
// first differing byte orders the two names.
inline int hvNameCompare(std::string_view a, std::string_view b) noexcept
{
    return a.compare(b);
}

inline bool hvNameEqual(std::string_view a, std::string_view b) noexcept
{
    return a == b;
}

} // namespace YM
