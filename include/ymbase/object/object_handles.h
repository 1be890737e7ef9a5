#pragma once
// Typed handles on objects the library does not own: OW (a pointer with a
// 32-bit type tag), TypeQN (four category bytes), OWC (a pointer with a
// TypeQN and two flag bytes), OWS (a pointer with a type name), and
// MessageQn (an event about an OW). The library only stores and copies the
// tags, categories, flags, events and data; their meaning is the clients'.
// Pointers are borrowed: nothing is ever freed through a handle.
#include <ymbase/object/object_type.h>
#include <ymbase/platform/export.h>

#include <cstdint>
#include <string>

namespace YM {

class YM_API OW {
public:
    // Type 1 marks a scene item; the other values are the clients'.
    enum EType : int32_t { eTypeNone = 0, eTypeSceneItem = 1 };

    // Null, type 0.
    OW() noexcept = default;
    OW(void* object, EType type) noexcept : m_pObject(object), m_eType(type) {}
    OW(const OW&) noexcept = default;
    OW& operator=(const OW&) noexcept = default;

    void Set(void* object, EType type) noexcept
    {
        m_pObject = object;
        m_eType = type;
    }
    void Copy(const OW& other) noexcept { *this = other; }
    // Null, type 0.
    void Reset() noexcept { Set(nullptr, eTypeNone); }
    // Type 1.
    bool IsSceneItem() const noexcept { return m_eType == eTypeSceneItem; }

    void* m_pObject = nullptr;
    EType m_eType = eTypeNone;
};

class YM_API TypeQN {
public:
    // The number of category bytes.
    static constexpr int m_countCategory = 4;

    // All four bytes 0.
    TypeQN() noexcept = default;
    // Bytes in this order.
    TypeQN(unsigned char c0, unsigned char c1, unsigned char c2, unsigned char c3) noexcept
        : m_aCategory{c0, c1, c2, c3}
    {
    }
    TypeQN(const TypeQN&) noexcept = default;
    TypeQN& operator=(const TypeQN&) noexcept = default;

    void Copy(const TypeQN& other) noexcept { *this = other; }
    // All four bytes 0.
    void Construct() noexcept { *this = TypeQN(); }

    // The enumerator name of type: hvObjectTypeEnumName (object/object_type.h).
    static std::string EObjectTypeToString(EObjectType type);

    unsigned char m_aCategory[m_countCategory] = {0, 0, 0, 0};
};

class YM_API OWC {
public:
    // Null, type all zero, flag bytes 0.
    OWC() noexcept = default;
    // Flag bytes 0.
    OWC(void* object, const TypeQN& type) noexcept : m_pObject(object), m_type(type) {}
    // All fields.
    OWC(const OWC&) noexcept = default;
    OWC& operator=(const OWC&) noexcept = default;

    // Object and type; the flag bytes stay.
    void Set(void* object, const TypeQN& type) noexcept
    {
        m_pObject = object;
        m_type = type;
    }
    // All fields.
    void Copy(const OWC& other) noexcept { *this = other; }

    void* m_pObject = nullptr;
    TypeQN m_type;
    unsigned char m_nFlag1 = 0; // for the clients' use
    unsigned char m_nFlag2 = 0; // for the clients' use
};

class YM_API OWS {
public:
    // Null, empty name.
    OWS() = default;
    // A null typeName gives an empty name.
    OWS(void* object, const char* typeName);
    OWS(void* object, const std::string& typeName);
    OWS(const OWS&) = default;
    OWS& operator=(const OWS&) = default;

    void Copy(const OWS& other) { *this = other; }
    // A null typeName gives an empty name.
    void Set(void* object, const char* typeName);
    void Set(void* object, const std::string& typeName);
    // Null when the object is null; the object when typeName is null or
    // equals the stored name exactly (byte-wise, case-sensitive); else null.
    void* Get(const char* typeName) const;

    void* m_pObject = nullptr;
    std::string m_strType;
};

class YM_API MessageQn {
public:
    // Event values are the clients'.
    enum EEvent : int32_t { eEventNone = 0 };

    // Event 0, null subject of type 0, data 0.
    MessageQn() noexcept = default;
    // The event, the subject (object, type), data 0.
    MessageQn(EEvent event, void* object, OW::EType type) noexcept : m_eEvent(event), m_subject(object, type) {}
    MessageQn(const MessageQn&) noexcept = default;
    MessageQn& operator=(const MessageQn&) noexcept = default;
    virtual ~MessageQn();

    // Event and data 0; the subject stays.
    void Construct() noexcept
    {
        m_eEvent = eEventNone;
        m_nData = 0;
    }

    EEvent m_eEvent = eEventNone;
    OW m_subject;
    uint64_t m_nData = 0; // for the clients' use
};

} // namespace YM
