#pragma once
// EObjectType, the suite's object type codes, and the three tables keyed by
// them: the enumerator names (TypeQN::EObjectTypeToString), the short type
// names and the compatible types (DynaModule::GetTypeName and
// DynaModule::GetCompatibleTypes, which answer from these tables; objects of
// this area that report their type use them directly).
#include <ymbase/platform/array.h>
#include <ymbase/platform/export.h>

#include <cstdint>

namespace YM {

// Object type codes 0 to 44; 39 and 40 have no enumerator of their own.
enum EObjectType : int32_t {
    eObjTypeNULL = 0,
    eObjTypeLine = 1,
    eObjTypeMeshSection = 2,
    eObjType3DSGenerator = 3,
    eObjTypeSORGenerator = 4,
    eObjTypeModelGenerator = 5,
    eObjTypeFrame = 6,
    eObjType3DPoint = 7,
    eObjTypePointSet = 8,
    eObjTypeLineStrip = 9,
    eObjTypePlane = 10,
    eObjTypeBox = 11,
    eObjTypeArc = 12,
    eObjTypeFreeFormCurve = 13,
    eObjTypeArcSplineCurve = 14,
    eObjTypePipeSection = 15,
    eObjTypeNumericArray = 16,
    eObjTypeCircle = 17,
    eObjTypeBRepSection = 18,
    eObjTypePathCollisionDetector = 19,
    eObjTypeMove = 20,
    eObjType3DS = 21,
    eObjTypeSOR = 22,
    eObjTypeGraphicItem = 23,
    eObjTypeCutEffect = 24,
    eObjTypeMeasurement = 25,
    eObjTypeLineSection = 26,
    eObjTypeEllipse = 27,
    eObjTypeRay = 28,
    eObjTypeArray = 29,
    eObjTypeSectionOCC = 30,
    eObjTypeESPAlgorithm = 31,
    eObjTypeLabel3D = 32,
    eObjTypeViewPoint = 33,
    eObjTypeSceneItemMeasurement = 34,
    eObjTypeSceneItemAngleAnnotation = 35,
    eObjTypeOverlay = 36,
    eObjTypeListUnkn = 37,
    eObjTypeLabelSection = 38,
    eObjTypeSmartLabel = 41,
    eObjTypeMesh = 42,
    eObjTypeSphere = 43,
    eObjTypePrizmInfinite = 44,
};

// The enumerator name of code ("eObjTypeLine" for 1); "eObjTypeNULL" for 39,
// 40 and every code outside 0 to 44. Never null.
YM_API const char* hvObjectTypeEnumName(int code) noexcept;

// The short type name of code ("Line" for 1, "Sphere" for 43); "" for 0, 3,
// 4, 5, 26, 39, 40, negative codes and codes above 43. Never null.
YM_API const char* hvObjectTypeName(int code) noexcept;

// out emptied, then the codes of the types that can stand in for code:
// {2} for 15, 21 and 22; {8} for 9; {1} for 28; {28} for 1; nothing otherwise.
YM_API void hvCompatibleObjectTypes(int code, CArray<int>& out);

} // namespace YM
