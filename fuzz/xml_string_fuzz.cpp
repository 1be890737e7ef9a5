// Reads arbitrary text with the string XML builder: the first line names the
// elements to read, the rest is the fragment.
#include <ymbase/frame/state.h>
#include <ymbase/persist/string_xml.h>
#include <ymbase/platform/exception.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

using namespace YM;

// Splits the fuzz input into element names and an XML fragment, then runs the readers on the
// fragment for each name. It aborts if an extracted element is longer than its source or a freshly
// built block cannot be found again by name; other results are discarded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string all(reinterpret_cast<const char*>(data), size);
    size_t nl = all.find('\n');
    std::string names = nl == std::string::npos ? all : all.substr(0, nl);
    // Input "a b\n<a>1</a>" gives names "a b" and fragment "<a>1</a>"; without a newline the
    // fragment is empty.
    Xml x(nl == std::string::npos ? std::string() : all.substr(nl + 1));
    std::istringstream words(names);
    std::string name;
    int count = 0;
    // Extraction precedes the count test, so a 17th word is read but never used.
    while (words >> name && count++ < 16) {
        const char* n = name.c_str();
        Xml out;
        if (x.ReadElement(n, out)) {
            if (out.m_strText.size() > x.m_strText.size())
                std::abort();
        }
        x.ReadString(n);
        x.ReadBool(n);
        try {
            x.ReadInt(n);
        } catch (YmException* e) {
            e->Delete();
        }
        try {
            x.ReadDate(n);
        } catch (CXmlException* e) {
            e->Delete();
        }
        Xml block(out);
        Xml built;
        built.AddBlock(n, block);
        built.AddInt(n, 1);
        // The block and the integer share the name n, so this lookup runs with a duplicate
        // present.
        if (!built.ReadElement(n, out))
            std::abort();
    }
    x.Tab();
    x.IsData();
    return 0;
}
