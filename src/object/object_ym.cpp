#include <ymbase/object/objects.h>

namespace YM {

ObjectYM::~ObjectYM() = default;

HRESULT ObjectYM::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    if (riid == IID_IObject_YM)
        return CreateObjectYmFace(this, ppv);
    return RefObj::QueryInterface(riid, ppv);
}

ThreeState_YM ObjectYM::IsSame(ObjectYM*, Dictionary*)
{
    return eYMUnknown;
}

bool ObjectYM::Execute(OpC&)
{
    return false;
}

bool ObjectYM::Execute(const char*, Dictionary*)
{
    return false;
}

void ObjectYM::Copy(ObjectYM*, Dictionary*) {}

ObjectYM* ObjectYM::Clone()
{
    return nullptr;
}

} // namespace YM
