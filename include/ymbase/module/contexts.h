#pragma once
// The contexts that requests between modules travel in: QC (query context:
// target module, interface asked for, found marker, client values and named
// parameters created on demand), QCObj (a query type and four client
// values) and OpC (operation context: target module, two command strings
// and client values). The library reads only the module and interface
// identifiers, the found marker, the query kind and object type code of the
// graphics routing rule, and the named parameters; every other field is the
// clients'. Identifiers and strings are borrowed: the caller keeps them alive
// as long as the context.
#include <ymbase/frame/state.h>
#include <ymbase/object/object_type.h>
#include <ymbase/platform/com.h>
#include <ymbase/platform/export.h>

#include <cstdint>

namespace YM {

class Dictionary;

class YM_API QC {
public:
    // The query's own object kinds, reached from EObjectType by EObjectTypeToQc.
    enum EObjecType : int32_t {
        eQcObjNone = 0,
        eQcObjBRepSection = 5,
        eQcObjMesh = 11,
        eQcObjSectionOCC = 14,
        eQcObjLabel3D = 29,
        eQcObjMeasurement = 30,
        eQcObjLabelSection = 31,
    };

    // Every field at its default: no module, no interface, marker 0, values
    // 0, flags false, index -1, no named parameters.
    QC() noexcept = default;
    explicit QC(const GUID* module) noexcept : m_pModuleId(module) {}
    // m_pIid = &iid; iid must outlive the query.
    explicit QC(const GUID& iid) noexcept : m_pIid(&iid) {}
    QC(const GUID* module, const GUID& iid) noexcept : m_pModuleId(module), m_pIid(&iid) {}
    // Every field; the named parameters are shared, with a reference of the
    // copy's own.
    QC(const QC& source) noexcept;
    // Every field; the source's dictionary is referenced before the one held
    // so far is released, so assigning a query to itself keeps its dictionary.
    QC& operator=(const QC& source) noexcept;
    // Releases the named parameters unless the dictionary lives by value.
    virtual ~QC();

    // Every field back to its default; the dictionary is forgotten without
    // being released (for a context whose fields are not yet meaningful).
    void Construct() noexcept;
    // Every field of source except m_pModuleId, m_pIid, m_nValue3, m_aValues3
    // and m_pNamedParams.
    void CopyNoID(const QC& source) noexcept;
    void SetModuleId(const GUID* module) noexcept { m_pModuleId = module; }

    // The named parameters. When create is true and there are none, first
    // creates them (Dictionary(true, false) on the heap, count 1, held by the
    // query); null when there are none and create is false.
    Dictionary* GetNamedParams(bool create);
    // GetNamedParams(true), then Dictionary::SetBool(name, value).
    void SetBool(const char* name, bool value);
    // eUnknown without named parameters (none are created); else
    // Dictionary::GetBool2(name).
    ETri GetBool(const char* name) const;
    // Sets the marker to 1 when found is true and the marker is 0 (a non-zero
    // marker is never overwritten); returns true in every case.
    bool ReturnFound(bool found) noexcept;

    // 18 -> 5, 42 -> 11, 30 -> 14, 32 -> 29, 25 -> 30, 38 -> 31, any other -> 0.
    static EObjecType EObjectTypeToQc(EObjectType type) noexcept;

    const GUID* m_pModuleId = nullptr; // the module that is to answer
    int64_t m_nValue1 = 0;
    int32_t m_nQueryKind = 0;          // 2 takes part in the graphics routing rule
    const GUID* m_pIid = nullptr;      // the interface or component asked for
    int64_t m_nFound = 0;              // found marker: 0 while no module has answered
    int64_t m_nValue2 = 0;
    int32_t m_nObjType = 0;            // EObjectType; 22 takes part in the graphics rule
    int32_t m_nValue3 = 0;
    int64_t m_aValues1[5] = {};
    bool m_aFlags[6] = {};
    int32_t m_nIndex = -1;
    int64_t m_aValues2[6] = {};
    int32_t m_aValues3[5] = {};
    Dictionary* m_pNamedParams = nullptr; // one reference held

private:
    // Every field except the named parameters.
    void CopyFields(const QC& source) noexcept;
};

class YM_API QCObj {
public:
    // Query types are the clients'.
    enum EQueryType : int32_t { eQueryNone = 0 };

    QCObj() noexcept = default;
    explicit QCObj(EQueryType type) noexcept : m_eQueryType(type) {}
    QCObj(const QCObj&) noexcept = default;
    QCObj& operator=(const QCObj&) noexcept = default;

    // Query type 0, the rest at the defaults.
    void Construct() noexcept { *this = QCObj(); }

    EQueryType m_eQueryType = eQueryNone;
    int32_t m_nItem = -1;
    int64_t m_nValue1 = 0;
    int32_t m_nValue2 = 0;
    int64_t m_nValue3 = 0;
};

class YM_API OpC {
public:
    // Every field at its default: no strings, no module, values 0, flags
    // false, index -1.
    OpC() noexcept = default;
    explicit OpC(const GUID* module) noexcept : m_pModuleId(module) {}
    OpC(const GUID* module, const char* text1, const char* text2) noexcept
        : m_pszText1(text1), m_pszText2(text2), m_pModuleId(module)
    {
    }
    OpC(const char* text1, const char* text2) noexcept : m_pszText1(text1), m_pszText2(text2) {}
    OpC(const OpC&) noexcept = default;
    OpC& operator=(const OpC&) noexcept = default;
    virtual ~OpC();

    // Every field back to its default.
    void Construct() noexcept { *this = OpC(); }
    // Every field of source except m_pModuleId, m_nValue3 and m_aValues3.
    void Copy(const OpC& source) noexcept;

    const char* m_pszText1 = nullptr; // first command string, borrowed
    const char* m_pszText2 = nullptr; // second command string, borrowed
    int64_t m_nValue1 = 0;
    int64_t m_nValue2 = 0;
    int64_t m_nValue3 = 0;
    int64_t m_nValue4 = 0;
    const GUID* m_pModuleId = nullptr; // the module that is to execute the operation
    int32_t m_nValue5 = 0;
    int64_t m_aValues1[5] = {};
    bool m_aFlags[3] = {};
    int32_t m_nIndex = -1;
    int64_t m_aValues2[5] = {};
    int32_t m_aValues3[5] = {};
};

} // namespace YM
