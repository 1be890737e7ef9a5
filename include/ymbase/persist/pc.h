#pragma once
// PC: the persistence context that a client fills and hands down the call
// chain of a store or a load. It says whether data flows out (mode 1) or in
// (mode 0), which schema version is meant, and carries a parameter
// dictionary and client values that the library copies but never interprets.
#include <ymbase/platform/export.h>

#include <cstdint>
#include <string>

namespace YM {

class Dictionary;

// Schema versions: valid values 1 to 23, 0 means none. The values carry no names.
enum ESchema2 : int32_t {};

class YM_API PC {
public:
    // All fields at their defaults.
    PC();
    // m_uKind = kind; m_eSchema = schema when it lies in 1 to 23, else 0.
    PC(unsigned int kind, unsigned int schema);
    // Both taken unchecked.
    PC(unsigned int kind, ESchema2 schema);
    // m_strInfo = info.
    explicit PC(const std::string& info);
    // Defaults, then Copy(src).
    PC(const PC& src);
    // Defaults, then CopyEx(src); the flag is not used.
    PC(const PC& src, bool);
    // Copies every field, m_pInfo included, and shares the source's
    // dictionary (a reference is taken on it before the old one is released,
    // so assigning a context to itself keeps its dictionary).
    PC& operator=(const PC& src);
    // Releases the dictionary unless it lives by value.
    virtual ~PC();

    // Puts m_uKind, m_eSchema, m_nAux1, m_nMode, m_nInfo, m_nAux2, m_nAux3,
    // m_nAux4, m_pInfo and m_pParams back to their defaults; the strings and
    // flags keep their values. The dictionary is dropped without a release.
    void Construct();
    // Copies every field except m_pInfo. The dictionary is copied by value:
    // filled by Dictionary::Copy when both have one, made as a new copy when
    // only src has one, released and dropped when src has none.
    void Copy(const PC& src);
    // Copy(src), then the info group: m_strInfo and m_nInfo, and m_pInfo when
    // the source's is not null.
    void CopyEx(const PC& src);
    // The info group alone, by the same rule.
    void CopyExInfo(const PC& src);

    bool IsLoading() const { return m_nMode == 0; }
    bool IsStoring() const { return m_nMode == 1; }

    uint32_t m_uKind = 0;
    ESchema2 m_eSchema = ESchema2(0);
    int64_t m_nAux1 = 0;
    int32_t m_nMode = -1; // -1 unset, 0 loading, 1 storing
    std::string m_strAux;
    std::string m_strInfo;
    int64_t m_nInfo = 0;
    int64_t m_nAux2 = 0;
    int32_t m_nAux3 = -1;
    int32_t m_nAux4 = 16;
    void* m_pInfo = nullptr;         // not owned
    Dictionary* m_pParams = nullptr; // one reference held
    bool m_bAux1 = false;
    bool m_bAux2 = false;
    bool m_bAux3 = false;
};

} // namespace YM
