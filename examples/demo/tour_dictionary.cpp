/*
 * Fills a parameter dictionary through its class and reads it back through an interface, as a
 * second module would. The listing goes from index to name, from name to type, and from type to
 * the matching getter. Strings come back as BSTRs that the caller frees, and failures come back as
 * result codes.
 */
#include "tours.h"

#include <ymbase/object/dictionary.h>
#include <ymbase/text/string_utils.h>

#include <cstdio>
#include <string>

using YM::BSTR;
using YM::Dictionary;
using YM::HRESULT;
using YM::HVString;
using YM::IDictionary_YM;
using YM::LONG;
using YM::VARIANT_BOOL;

namespace {

// The position in the table is the type code, 0 to 8; a code outside that range gives "?" instead
// of reading past the table.
const char* typeName(LONG type)
{
    static const char* const names[] = {"none",    "int",     "double",    "bool",   "3-state",
                                        "string",  "variant", "interface", "pointer"};
    return type >= 0 && type <= 8 ? names[type] : "?";
}

// Takes over b: the text is copied and the BSTR freed, so the caller must not use or free it
// afterwards.
std::string take(BSTR b)
{
    std::string s = HVString::BSTRToStdString(b);
    YM::SysFreeString(b);
    return s;
}

} // namespace

void tour_dictionary(const std::filesystem::path&)
{
    std::printf("\n== parameter dictionary\n");

    // A module fills the parameters of a request; a local dictionary lives by
    // value, so handing out its interface for the call never destroys it.
    Dictionary params;
    // AddItem is used where a description is wanted; the other parameters are created by their
    // first Set call and carry none.
    params.AddItem("Tolerance", YM::eDictTypeDouble, "absolute tolerance of the cut");
    params.SetDouble("Tolerance", 1e-6);
    params.SetInt("Segments", 48);
    params.SetBool("Closed", true);
    params.Set3State("Visible", eQN3Unknown);
    params.SetString("Label", std::string("Fl\xC3\xBCgel A")); // UTF-8 text
    params.SetInt("Segments", 64);                              // replaces the value
    params.SetDouble("Segments", 2.5);                          // another type: ignored

    // Another module reads it back through the interface, without the class.
    IDictionary_YM* ym = nullptr;
    // A successful QueryInterface hands out a counted reference, which the Release near the end
    // gives back.
    if (params.QueryInterface(YM::IID_IDictionary_YM, reinterpret_cast<void**>(&ym)) != YM::S_OK)
        return;
    LONG count = 0;
    // The count is taken across the types, as it bounds the index loop below.
    ym->GetParamCount(YM::eDictTypeNone, &count);
    std::printf("%d parameters, in index order:\n", static_cast<int>(count));
    for (LONG i = 0; i < count; ++i) {
        BSTR bname = nullptr;
        // The typed getters take a name, not an index, so the name has to be fetched first.
        ym->GetParamName(i, &bname);
        const std::string name = take(bname);
        LONG type = 0;
        ym->GetParamType(name.c_str(), &type);
        std::string value;
        // The getter must match the stored type; asking for another one gives an error code, as
        // GetInt on "Label" shows further down.
        switch (type) {
        case YM::eDictTypeInt: {
            LONG v = 0;
            ym->GetInt(name.c_str(), &v);
            value = std::to_string(v);
            break;
        }
        case YM::eDictTypeDouble: {
            double v = 0;
            ym->GetDouble(name.c_str(), &v);
            value = HVString::Format("%g", v);
            break;
        }
        case YM::eDictTypeBool: {
            // The raw number is printed, so the integer form of the boolean stays visible.
            VARIANT_BOOL v = 0;
            ym->GetBool(name.c_str(), &v);
            value = HVString::Format("%d (16-bit boolean)", v);
            break;
        }
        case YM::eDictType3State: {
            LONG v = 0;
            ym->Get3State(name.c_str(), &v);
            // Three states travel in one integer: -1 is unknown, 1 is true and the rest reads as
            // false.
            value = v == -1 ? "unknown" : v == 1 ? "true" : "false";
            break;
        }
        case YM::eDictTypeString: {
            BSTR v = nullptr;
            ym->GetString(name.c_str(), &v);
            value = '"';
            value += take(v);
            value += '"';
            break;
        }
        default:
            value = "-";
        }
        BSTR bdesc = nullptr;
        // The BSTR is taken and freed only on S_OK; otherwise the description is empty and the
        // dash before it is left out.
        const std::string desc = ym->GetParamDescription(name.c_str(), &bdesc) == YM::S_OK ? take(bdesc) : "";
        std::printf("  %ld %-10s %-7s %s%s%s\n", static_cast<long>(i), name.c_str(), typeName(type),
                    value.c_str(), desc.empty() ? "" : "  -- ", desc.c_str());
    }

    // Result codes instead of exceptions.
    LONG v = 0;
    // Both calls are meant to fail: the item holds a string, and index 99 is far beyond the five
    // parameters.
    const HRESULT wrongType = ym->GetInt("Label", &v);
    BSTR none = nullptr;
    const HRESULT badIndex = ym->GetParamName(99, &none);
    std::printf("GetInt of a string item: 0x%08X; GetParamName(99): 0x%08X\n",
                static_cast<unsigned>(wrongType), static_cast<unsigned>(badIndex));
    ym->Remove("Visible");
    VARIANT_BOOL present = 0;
    ym->IsIn("Visible", &present);
    // An index need not survive a removal, so Label is looked up afresh. The result is used
    // without a null test because Label was set above and not removed.
    std::printf("after Remove(\"Visible\"): IsIn = %d, Label now at index %d\n", present,
                params.FindItem("Label")->m_nIndex);
    // ym must not be used from here on, while params can still be read.
    ym->Release();
    std::printf("dictionary count after the interface is released: %u (a local by value)\n",
                static_cast<unsigned>(params.GetRef()));
}
