#include <ymbase/object/object_handles.h>

#include <ymbase/text/name_compare.h>

namespace YM {

std::string TypeQN::EObjectTypeToString(EObjectType type)
{
    return hvObjectTypeEnumName(type);
}

OWS::OWS(void* object, const char* typeName) : m_pObject(object), m_strType(typeName != nullptr ? typeName : "") {}

OWS::OWS(void* object, const std::string& typeName) : m_pObject(object), m_strType(typeName) {}

void OWS::Set(void* object, const char* typeName)
{
    m_pObject = object;
    m_strType = typeName != nullptr ? typeName : "";
}

void OWS::Set(void* object, const std::string& typeName)
{
    m_pObject = object;
    m_strType = typeName;
}

void* OWS::Get(const char* typeName) const
{
    if (m_pObject == nullptr)
        return nullptr;
    if (typeName == nullptr || hvNameEqual(m_strType.c_str(), typeName))
        return m_pObject;
    return nullptr;
}

MessageQn::~MessageQn() = default;

} // namespace YM
