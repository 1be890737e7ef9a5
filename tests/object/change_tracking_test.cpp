/*
 * Checks three groups of small value types: time stamps that decide whether derived data is stale,
 * handles that pair a raw pointer with a type tag, and lookups over object type codes. Most stamp
 * tests store exact values through two local subclasses, since real ticks can't be predicted;
 * where the clock is read, the result is only compared with a tick taken before or after it. The
 * handle tests keep addresses of locals and compare them without reading through them. The table
 * tests walk the known codes and then try values outside the range. Each test builds its own
 * objects, so the order of tests does not matter.
 */
#include <ymbase/object/modifiable.h>
#include <ymbase/object/object_handles.h>
#include <ymbase/object/object_type.h>
#include <ymbase/platform/system.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace YM;

namespace {

// A time stamp set to exact values (SetModifiedTime is protected).
struct Stamp : ModifiableBasic {
    // Passing false skips the clock read, so the stamp is exactly t when the constructor returns.
    explicit Stamp(ULONG t) : ModifiableBasic(false) { SetModifiedTime(t); }
};

struct Updated : UpdatableBasic {
    // The base starts at 0, so a nonzero update time has to be stored here.
    explicit Updated(ULONG t) { SetUpdatedTime(t); }
};

// ---- time stamps ------------------------------------------------------------------

TEST(ModifiableBasic, ConstructorsReadTheClockOrStartAtZero)
{
    // The two ticks bracket the constructors. The bounds are inclusive because the counter may not
    // advance between the calls.
    const ULONG before = GetTickCount32();
    ModifiableBasic now;
    ModifiableBasic alsoNow(true);
    const ULONG after = GetTickCount32();
    EXPECT_GE(now.GetTimeModified(), before);
    EXPECT_LE(now.GetTimeModified(), after);
    EXPECT_GE(alsoNow.GetTimeModified(), before);
    EXPECT_EQ(ModifiableBasic(false).GetTimeModified(), 0u);
}

TEST(ModifiableBasic, IsModifiedIncludesTheStoredTime)
{
    // IsModified(t) means stored >= t: with 1000 stored, 1000 and 999 pass and 1001 does not.
    Stamp s(1000);
    EXPECT_TRUE(s.IsModified(1000));
    EXPECT_TRUE(s.IsModified(999));
    EXPECT_FALSE(s.IsModified(1001));
}

TEST(ModifiableBasic, UpdateModifiedOnlyMovesForward)
{
    Stamp s(1000);
    // An equal time is refused just like an earlier one, and the return value tells whether the
    // stamp moved. Against 1000, the values 1000 and 5 return false, while 1001 returns true and
    // is stored.
    EXPECT_FALSE(s.UpdateModified(ULONG(1000)));
    EXPECT_FALSE(s.UpdateModified(ULONG(5)));
    EXPECT_EQ(s.GetTimeModified(), 1000u);
    EXPECT_TRUE(s.UpdateModified(ULONG(1001)));
    EXPECT_EQ(s.GetTimeModified(), 1001u);

    Stamp later(5000), earlier(10);
    // A null source counts as nothing newer, so the stamp stays at 1001. The source at 10 is
    // refused too, and the one at 5000 is taken over.
    EXPECT_FALSE(s.UpdateModified(static_cast<const ModifiableBasic*>(nullptr)));
    EXPECT_FALSE(s.UpdateModified(&earlier));
    EXPECT_TRUE(s.UpdateModified(&later));
    EXPECT_EQ(s.GetTimeModified(), 5000u);
}

TEST(ModifiableBasic, UnsignedComparisonWithoutWrapHandling)
{
    // A tick just after the wrap is earlier than one just before it.
    Stamp s(0xFFFFFFF0u);
    // 5 lies 21 ticks after 0xFFFFFFF0 across the wrap, but as a plain unsigned number it is
    // smaller and is refused. A signed comparison would read the stamp as -16 and let 5 through.
    EXPECT_FALSE(s.UpdateModified(ULONG(5)));
    EXPECT_FALSE(s.IsModified(0xFFFFFFFFu));
}

TEST(ModifiableBasic, PushPopKeepsTheLow32Bits)
{
    // With the top bit set, sign extension would give -2 instead of 4294967294.
    Stamp s(0xFFFFFFFEu);
    const int64_t saved = s.PushModifiedTime();
    EXPECT_EQ(saved, int64_t(0xFFFFFFFEu)); // zero-extended, not sign-extended
    s.SetModifiedNow();
    s.PopModifiedTime(saved);
    EXPECT_EQ(s.GetTimeModified(), 0xFFFFFFFEu);
    // The part above bit 31 (0x1234) is dropped and 7 remains. Pop can also move the stamp
    // backwards, which UpdateModified refuses to do.
    s.PopModifiedTime(int64_t(0x123400000007));
    EXPECT_EQ(s.GetTimeModified(), 7u);
}

TEST(ModifiableBasic, SetModifiedNowIsVirtual)
{
    struct Counting : ModifiableBasic {
        int calls = 0;
        void SetModifiedNow() override { ++calls; }
    } c;
    // The call goes through a base reference, so the count reaches 1 only by virtual dispatch.
    ModifiableBasic& base = c;
    base.SetModifiedNow();
    EXPECT_EQ(c.calls, 1);
}

TEST(ModifiableMin, MinimumTimeComparisonsAndCopy)
{
    const ULONG before = GetTickCount32();
    ModifiableMin m;
    EXPECT_GE(m.m_tMin, before);
    EXPECT_GE(m.m_tMin, m.GetTimeModified()); // read second
    m.m_tMin = 100;
    // Both comparisons are strict: with the minimum at 100, 101 is later and 99 is earlier, while
    // 100 itself is neither.
    EXPECT_TRUE(m.IsOlderThan(101));
    EXPECT_FALSE(m.IsOlderThan(100));
    EXPECT_TRUE(m.IsYoungerThan(99));
    EXPECT_FALSE(m.IsYoungerThan(100));
    m.PopModifiedTime(7);
    m.SetModifiedNow();
    EXPECT_EQ(m.m_tMin, 100u); // nothing else changes the minimum
    // The copy carries both times over and does not read the clock again.
    ModifiableMin c(m);
    EXPECT_EQ(c.m_tMin, 100u);
    EXPECT_EQ(c.GetTimeModified(), m.GetTimeModified());
}

TEST(UpdatableBasic, FreshIsOutOfDateAgainstAnyTime)
{
    UpdatableBasic u;
    EXPECT_EQ(u.GetTimeUpdated(), 0u);
    // Equality counts as stale, and no ULONG is below 0, so an object that was never updated is
    // out of date even against a modified time of 0.
    EXPECT_TRUE(u.IsOutOfDate(0));
    EXPECT_FALSE(u.IsUpToDate(0));
    Updated v(50);
    EXPECT_TRUE(v.IsOutOfDate(50)); // <= modified
    EXPECT_FALSE(v.IsUpToDate(50));
    // Up to date needs a strictly later update: 50 passes against 49 and fails against 50. A
    // change made in the same tick as the update is therefore not missed.
    EXPECT_TRUE(v.IsUpToDate(49));
    const ULONG before = GetTickCount32();
    u.SetUpdatedNow();
    EXPECT_GE(u.GetTimeUpdated(), before);
}

TEST(Updatable, WithAndWithoutSource)
{
    // With no source there is nothing to compare with, so even an object that was never updated
    // answers up to date.
    Updatable none;
    EXPECT_TRUE(none.IsUpToDate());
    EXPECT_FALSE(none.IsOutOfDate());

    Stamp source(200);
    Updatable u(&source);
    EXPECT_TRUE(u.IsOutOfDate()); // updated 0 <= 200
    EXPECT_FALSE(u.IsUpToDate());
    u.SetUpdatedNow();
    // The source is set relative to the tick just recorded, so the result does not depend on the
    // clock: one tick less is up to date, the same tick is not.
    source.PopModifiedTime(int64_t(u.GetTimeUpdated()) - 1);
    EXPECT_TRUE(u.IsUpToDate());
    source.PopModifiedTime(u.GetTimeUpdated());
    EXPECT_TRUE(u.IsOutOfDate());

    Updatable copy;
    copy = u;
    // Assignment copies the pointer and not the source, so both objects now watch the same Stamp,
    // which has to outlive their checks.
    EXPECT_EQ(copy.m_pSource, &source);
    EXPECT_EQ(copy.GetTimeUpdated(), u.GetTimeUpdated());
}

// ---- handles ----------------------------------------------------------------------

TEST(OW, SetResetAndSceneItem)
{
    int x = 0;
    OW w;
    EXPECT_EQ(w.m_pObject, nullptr);
    EXPECT_EQ(w.m_eType, 0);
    w.Set(&x, OW::eTypeSceneItem);
    EXPECT_TRUE(w.IsSceneItem());
    OW c;
    c.Copy(w);
    EXPECT_EQ(c.m_pObject, &x);
    EXPECT_TRUE(c.IsSceneItem());
    c.Reset();
    EXPECT_EQ(c.m_pObject, nullptr);
    EXPECT_FALSE(c.IsSceneItem());
    // A non-null pointer is not enough: with tag 7 the handle is no scene item.
    EXPECT_FALSE(OW(&x, OW::EType(7)).IsSceneItem());
}

TEST(TypeQN, BytesInOrderCopyAndConstruct)
{
    EXPECT_EQ(TypeQN::m_countCategory, 4);
    TypeQN t(1, 2, 3, 250);
    const unsigned char expected[4] = {1, 2, 3, 250};
    EXPECT_EQ(std::memcmp(t.m_aCategory, expected, 4), 0);
    TypeQN c;
    c.Copy(t);
    EXPECT_EQ(std::memcmp(c.m_aCategory, expected, 4), 0);
    // Construct also works as a reset on a live object, taking 1, 2, 3, 250 back to the four zeros
    // of a default one.
    c.Construct();
    const unsigned char zero[4] = {0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(c.m_aCategory, zero, 4), 0);
    EXPECT_EQ(std::memcmp(TypeQN().m_aCategory, zero, 4), 0);
}

TEST(OWC, SetKeepsTheFlagsCopyTakesThem)
{
    int x = 0, y = 0;
    OWC a(&x, TypeQN(9, 8, 7, 6));
    EXPECT_EQ(a.m_nFlag1, 0);
    EXPECT_EQ(a.m_nFlag2, 0);
    a.m_nFlag1 = 3;
    a.m_nFlag2 = 4;
    // Set replaces the pointer and the type but not the flags, so a handle reused for another
    // object still carries m_nFlag1 at 3. Copy and the copy constructor below take the flags
    // along.
    a.Set(&y, TypeQN(1, 1, 1, 1));
    EXPECT_EQ(a.m_pObject, &y);
    EXPECT_EQ(a.m_type.m_aCategory[0], 1);
    EXPECT_EQ(a.m_nFlag1, 3);
    OWC b;
    EXPECT_EQ(b.m_pObject, nullptr);
    b.Copy(a);
    EXPECT_EQ(b.m_nFlag1, 3);
    EXPECT_EQ(b.m_nFlag2, 4);
    OWC c(a);
    EXPECT_EQ(c.m_nFlag2, 4);
    EXPECT_EQ(c.m_pObject, &y);
}

TEST(OWS, GetMatchesTheNameExactly)
{
    int x = 0;
    OWS w(&x, "Mesh");
    EXPECT_EQ(w.Get("Mesh"), &x);
    EXPECT_EQ(w.Get("mesh"), nullptr); // case differs
    EXPECT_EQ(w.Get("Mesh "), nullptr);
    // A null name asks for no type check and returns the stored pointer.
    EXPECT_EQ(w.Get(nullptr), &x);
    // The name matches but the stored pointer is null, so a null result does not tell a wrong type
    // from an empty handle.
    EXPECT_EQ(OWS(nullptr, "Mesh").Get("Mesh"), nullptr);
    EXPECT_EQ(OWS().Get(nullptr), nullptr);

    OWS n(&x, static_cast<const char*>(nullptr));
    EXPECT_EQ(n.m_strType, "");
    EXPECT_EQ(n.Get(""), &x);
    std::string name = "Sphere";
    n.Set(&x, name);
    EXPECT_EQ(n.Get("Sphere"), &x);
    OWS c;
    c.Copy(n);
    EXPECT_EQ(c.Get("Sphere"), &x);
    c.Set(nullptr, "Sphere");
    EXPECT_EQ(c.Get(nullptr), nullptr);
}

TEST(MessageQn, ConstructLeavesTheSubject)
{
    int x = 0;
    MessageQn m(MessageQn::EEvent(5), &x, OW::eTypeSceneItem);
    EXPECT_EQ(m.m_eEvent, 5);
    EXPECT_EQ(m.m_subject.m_pObject, &x);
    EXPECT_EQ(m.m_nData, 0u);
    m.m_nData = 77;
    MessageQn c(m);
    EXPECT_EQ(c.m_nData, 77u);
    EXPECT_EQ(c.m_eEvent, 5);
    // Only the event and the data go back to 0, from 5 and 77. Code that reuses a message for
    // another subject has to set the subject itself.
    c.Construct();
    EXPECT_EQ(c.m_eEvent, 0);
    EXPECT_EQ(c.m_nData, 0u);
    EXPECT_EQ(c.m_subject.m_pObject, &x);
    EXPECT_TRUE(c.m_subject.IsSceneItem());
    MessageQn d;
    EXPECT_EQ(d.m_subject.m_pObject, nullptr);
    d = m;
    EXPECT_EQ(d.m_nData, 77u);
}

// ---- object type tables -------------------------------------------------------------

TEST(EObjectType, EveryEnumeratorName)
{
    // The array index is the type code, so the order of the strings is part of the check. Codes 39
    // and 40 have no name of their own and answer like 0.
    const char* names[45] = {
        "eObjTypeNULL", "eObjTypeLine", "eObjTypeMeshSection", "eObjType3DSGenerator",
        "eObjTypeSORGenerator", "eObjTypeModelGenerator", "eObjTypeFrame", "eObjType3DPoint",
        "eObjTypePointSet", "eObjTypeLineStrip", "eObjTypePlane", "eObjTypeBox", "eObjTypeArc",
        "eObjTypeFreeFormCurve", "eObjTypeArcSplineCurve", "eObjTypePipeSection",
        "eObjTypeNumericArray", "eObjTypeCircle", "eObjTypeBRepSection",
        "eObjTypePathCollisionDetector", "eObjTypeMove", "eObjType3DS", "eObjTypeSOR",
        "eObjTypeGraphicItem", "eObjTypeCutEffect", "eObjTypeMeasurement", "eObjTypeLineSection",
        "eObjTypeEllipse", "eObjTypeRay", "eObjTypeArray", "eObjTypeSectionOCC",
        "eObjTypeESPAlgorithm", "eObjTypeLabel3D", "eObjTypeViewPoint",
        "eObjTypeSceneItemMeasurement", "eObjTypeSceneItemAngleAnnotation", "eObjTypeOverlay",
        "eObjTypeListUnkn", "eObjTypeLabelSection", "eObjTypeNULL", "eObjTypeNULL",
        "eObjTypeSmartLabel", "eObjTypeMesh", "eObjTypeSphere", "eObjTypePrizmInfinite",
    };
    for (int code = 0; code < 45; ++code)
        EXPECT_EQ(TypeQN::EObjectTypeToString(EObjectType(code)), names[code]) << code;
    // The lowest int is written as a subtraction because 2147483648 does not fit in an int before
    // the minus sign applies.
    for (int code : {-1, 45, 100, -2147483647 - 1, 2147483647})
        EXPECT_EQ(TypeQN::EObjectTypeToString(EObjectType(code)), "eObjTypeNULL") << code;
    // Pinning three enumerators to numbers catches a shift that moves the enum and the name table
    // together.
    EXPECT_EQ(int(eObjTypeNumericArray), 16);
    EXPECT_EQ(int(eObjTypeSmartLabel), 41);
    EXPECT_EQ(int(eObjTypePrizmInfinite), 44);
}

TEST(EObjectType, EveryShortTypeName)
{
    // These names can't be derived from the enumerator names: code 8 is PointArraySection here but
    // eObjTypePointSet there, and code 14 is SplinedCurve against eObjTypeArcSplineCurve.
    const struct {
        int code;
        const char* name;
    } rows[] = {
        {1, "Line"}, {2, "MeshSection"}, {6, "Frame"}, {7, "3DPoint"}, {8, "PointArraySection"},
        {9, "SegmentStripSection"}, {10, "Plane"}, {11, "Box"}, {12, "Arc"}, {13, "FreeFormCurve"},
        {14, "SplinedCurve"}, {15, "PipeSection"}, {16, "NumericArray"}, {17, "Circle"},
        {18, "BRepSection"}, {19, "PathCollisionDetector"}, {20, "Move"}, {21, "3DS"}, {22, "SOR"},
        {23, "GraphicItem"}, {24, "CutEffect"}, {25, "Measurement"}, {27, "Ellipse"}, {28, "Ray"},
        {29, "Array"}, {30, "SectionOCC"}, {31, "ESPAlgorithm"}, {32, "Label3D"}, {33, "ViewPoint"},
        {34, "SceneItemMeasurement"}, {35, "SceneItemAngleAnnotation"}, {36, "Overlay"},
        {37, "ListUnkn"}, {38, "LabelSection"}, {41, "SmartLabel"}, {42, "Mesh"}, {43, "Sphere"},
    };
    int named = 0;
    for (const auto& r : rows) {
        EXPECT_STREQ(hvObjectTypeName(r.code), r.name) << r.code;
        ++named;
    }
    // The 37 named codes and the 8 codes from 0 to 44 in the next loop make up all 45, so no code
    // in the range goes untested.
    EXPECT_EQ(named, 37);
    for (int code : {0, 3, 4, 5, 26, 39, 40, 44, 45, 1000, -1, -2147483647 - 1})
        EXPECT_STREQ(hvObjectTypeName(code), "") << code;
}

TEST(EObjectType, CompatibleTypes)
{
    // The relation is not symmetric: 15, 21 and 22 lead to 2, but 2 leads to nothing. Only 1 and
    // 28 name each other.
    const struct {
        int code;
        int compatible; // -1: none
    } rows[] = {{15, 2}, {21, 2}, {22, 2}, {9, 8}, {28, 1}, {1, 28}, {2, -1}, {8, -1}, {0, -1}, {-5, -1}, {99, -1}};
    for (const auto& r : rows) {
        // The two old entries show that the function replaces the array's contents; appending
        // would leave a size of 2 or 3.
        CArray<int> out;
        out.Add(123);
        out.Add(456);
        hvCompatibleObjectTypes(r.code, out);
        if (r.compatible < 0) {
            EXPECT_EQ(out.GetSize(), 0) << r.code;
        } else {
            // ASSERT leaves the test here on a wrong size, before out[0] is read from an array
            // that may be empty.
            ASSERT_EQ(out.GetSize(), 1) << r.code;
            EXPECT_EQ(out[0], r.compatible) << r.code;
        }
    }
}

} // namespace
