#include <ymbase/object/object_type.h>

#include <cstddef>
#include <iterator>

namespace YM {

namespace {

constexpr const char* kEnumNames[] = {
    "eObjTypeNULL",
    "eObjTypeLine",
    "eObjTypeMeshSection",
    "eObjType3DSGenerator",
    "eObjTypeSORGenerator",
    "eObjTypeModelGenerator",
    "eObjTypeFrame",
    "eObjType3DPoint",
    "eObjTypePointSet",
    "eObjTypeLineStrip",
    "eObjTypePlane",
    "eObjTypeBox",
    "eObjTypeArc",
    "eObjTypeFreeFormCurve",
    "eObjTypeArcSplineCurve",
    "eObjTypePipeSection",
    "eObjTypeNumericArray",
    "eObjTypeCircle",
    "eObjTypeBRepSection",
    "eObjTypePathCollisionDetector",
    "eObjTypeMove",
    "eObjType3DS",
    "eObjTypeSOR",
    "eObjTypeGraphicItem",
    "eObjTypeCutEffect",
    "eObjTypeMeasurement",
    "eObjTypeLineSection",
    "eObjTypeEllipse",
    "eObjTypeRay",
    "eObjTypeArray",
    "eObjTypeSectionOCC",
    "eObjTypeESPAlgorithm",
    "eObjTypeLabel3D",
    "eObjTypeViewPoint",
    "eObjTypeSceneItemMeasurement",
    "eObjTypeSceneItemAngleAnnotation",
    "eObjTypeOverlay",
    "eObjTypeListUnkn",
    "eObjTypeLabelSection",
    "eObjTypeNULL", // 39
    "eObjTypeNULL", // 40
    "eObjTypeSmartLabel",
    "eObjTypeMesh",
    "eObjTypeSphere",
    "eObjTypePrizmInfinite",
};

constexpr const char* kShortNames[] = {
    "",                         // 0
    "Line",                     // 1
    "MeshSection",              // 2
    "",                         // 3
    "",                         // 4
    "",                         // 5
    "Frame",                    // 6
    "3DPoint",                  // 7
    "PointArraySection",        // 8
    "SegmentStripSection",      // 9
    "Plane",                    // 10
    "Box",                      // 11
    "Arc",                      // 12
    "FreeFormCurve",            // 13
    "SplinedCurve",             // 14
    "PipeSection",              // 15
    "NumericArray",             // 16
    "Circle",                   // 17
    "BRepSection",              // 18
    "PathCollisionDetector",    // 19
    "Move",                     // 20
    "3DS",                      // 21
    "SOR",                      // 22
    "GraphicItem",              // 23
    "CutEffect",                // 24
    "Measurement",              // 25
    "",                         // 26
    "Ellipse",                  // 27
    "Ray",                      // 28
    "Array",                    // 29
    "SectionOCC",               // 30
    "ESPAlgorithm",             // 31
    "Label3D",                  // 32
    "ViewPoint",                // 33
    "SceneItemMeasurement",     // 34
    "SceneItemAngleAnnotation", // 35
    "Overlay",                  // 36
    "ListUnkn",                 // 37
    "LabelSection",             // 38
    "",                         // 39
    "",                         // 40
    "SmartLabel",               // 41
    "Mesh",                     // 42
    "Sphere",                   // 43
};

static_assert(std::size(kEnumNames) == eObjTypePrizmInfinite + 1, "a name for every code");
static_assert(std::size(kShortNames) == eObjTypePrizmInfinite, "the last code has no short name");

} // namespace

const char* hvObjectTypeEnumName(int code) noexcept
{
    return code >= 0 && std::size_t(code) < std::size(kEnumNames) ? kEnumNames[code] : kEnumNames[0];
}

const char* hvObjectTypeName(int code) noexcept
{
    return code >= 0 && std::size_t(code) < std::size(kShortNames) ? kShortNames[code] : "";
}

void hvCompatibleObjectTypes(int code, CArray<int>& out)
{
    out.RemoveAll();
    switch (code) {
    case eObjTypePipeSection:
    case eObjType3DS:
    case eObjTypeSOR:
        out.Add(eObjTypeMeshSection);
        break;
    case eObjTypeLineStrip:
        out.Add(eObjTypePointSet);
        break;
    case eObjTypeRay:
        out.Add(eObjTypeLine);
        break;
    case eObjTypeLine:
        out.Add(eObjTypeRay);
        break;
    default:
        break;
    }
}

} // namespace YM
