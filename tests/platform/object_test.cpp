/*
 * Checks the run-time class records, which hold a class name, a link to the base's record and, for
 * some classes, a way to create objects. Shape can be created through its record, Circle can only
 * be identified, Box is a template with an inline record, and Plain declares none. Records are
 * compared by address, so a class must have a single one.
 */
#include <ymbase/platform/object.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using namespace YM;

namespace {

class Shape : public CObject {
    YM_DECLARE_DYNCREATE(Shape)
};
YM_IMPLEMENT_DYNCREATE(Shape, CObject)

class Circle : public Shape {
    YM_DECLARE_DYNAMIC(Circle)
};
YM_IMPLEMENT_DYNAMIC(Circle, Shape)

template <class T>
class Box : public Shape {
    YM_DECLARE_DYNAMIC_INLINE("Box", Shape)
};

class Plain : public CObject {};

} // namespace

TEST(RuntimeClass, RecordsNameAndBaseChain)
{
    const CRuntimeClass* c = YM_RUNTIME_CLASS(Circle);
    EXPECT_STREQ(c->m_lpszClassName, "Circle");
    ASSERT_EQ(c->m_pBaseClass, YM_RUNTIME_CLASS(Shape));
    EXPECT_EQ(c->m_pBaseClass->m_pBaseClass, YM_RUNTIME_CLASS(CObject));
    // CObject is the root, so null ends the chain of bases.
    EXPECT_EQ(YM_RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
    EXPECT_STREQ(YM_RUNTIME_CLASS(CObject)->m_lpszClassName, "CObject");
}

TEST(RuntimeClass, IsDerivedFromAndIsKindOf)
{
    Circle circle;
    Box<int> box;
    Plain plain;
    EXPECT_TRUE(circle.IsKindOf(YM_RUNTIME_CLASS(Shape)));
    EXPECT_TRUE(circle.IsKindOf(YM_RUNTIME_CLASS(CObject)));
    EXPECT_TRUE(circle.IsKindOf(YM_RUNTIME_CLASS(Circle)));
    // The chain itself ends in null, yet a null argument must not count as a match.
    EXPECT_FALSE(circle.IsKindOf(nullptr));
    EXPECT_FALSE(YM_RUNTIME_CLASS(Shape)->IsDerivedFrom(YM_RUNTIME_CLASS(Circle)));
    EXPECT_TRUE(box.IsKindOf(YM_RUNTIME_CLASS(Shape)));
    EXPECT_FALSE(box.IsKindOf(YM_RUNTIME_CLASS(Circle)));
    EXPECT_EQ(box.GetRuntimeClass(), YM_RUNTIME_CLASS(Box<int>));
    // A class without its own record answers its base's.
    EXPECT_EQ(plain.GetRuntimeClass(), YM_RUNTIME_CLASS(CObject));
    // The static type is CObject here, but the answer comes from the object's real class.
    const CObject& asBase = circle;
    EXPECT_EQ(asBase.GetRuntimeClass(), YM_RUNTIME_CLASS(Circle));
}

TEST(RuntimeClass, CreateObjectOnlyForCreatableClasses)
{
    // The caller owns the created object, so unique_ptr deletes it.
    std::unique_ptr<CObject> made(YM_RUNTIME_CLASS(Shape)->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), YM_RUNTIME_CLASS(Shape));
    EXPECT_EQ(YM_RUNTIME_CLASS(Circle)->CreateObject(), nullptr);
}

TEST(Object, DumpNamesTheClass)
{
    Circle c;
    std::ostringstream out;
    c.Dump(out);
    EXPECT_NE(out.str().find("Circle"), std::string::npos);
}
