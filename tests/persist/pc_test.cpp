// The persistence context: constructors, the copy forms, the info group, and
// the dictionary under copy, assignment (self-assignment included) and
// destruction.
#include <ymbase/object/dictionary.h>
#include <ymbase/persist/pc.h>

#include <gtest/gtest.h>

using namespace YM;

namespace {

TEST(PC, Constructors)
{
    PC d;
    EXPECT_EQ(d.m_nMode, -1);
    EXPECT_EQ(d.m_nAux3, -1);
    EXPECT_EQ(d.m_nAux4, 16);
    EXPECT_EQ(d.m_pParams, nullptr);
    // The unsigned form checks its range: 24 becomes 0 while 23 is kept. The enum form further
    // down stores 40 as given.
    EXPECT_EQ(PC(5, 24u).m_eSchema, 0);
    EXPECT_EQ(PC(5, 0u).m_eSchema, 0);
    EXPECT_EQ(PC(5, 23u).m_eSchema, 23);
    EXPECT_EQ(PC(5, 1u).m_uKind, 5u);
    EXPECT_EQ(PC(5, ESchema2(40)).m_eSchema, 40); // unchecked
    EXPECT_EQ(PC(std::string("info")).m_strInfo, "info");
}

// Gives the fields values that differ from their defaults, so a field forgotten by a copy shows
// up. The two pointers stay null and are set by the tests that need them.
PC Filled()
{
    PC pc(3, 7u);
    pc.m_nAux1 = 11;
    pc.m_nMode = 1;
    pc.m_strAux = "aux";
    pc.m_strInfo = "info";
    pc.m_nInfo = 12;
    pc.m_nAux2 = 13;
    pc.m_nAux3 = 14;
    pc.m_nAux4 = 15;
    pc.m_bAux2 = true;
    return pc;
}

// The copy forms differ in m_pInfo: Copy ignores it, CopyEx takes it, and CopyExInfo takes it only
// when it is not null.
TEST(PC, CopyFormsAndInfoGroup)
{
    int a = 0, b = 0;
    PC src = Filled();
    src.m_pInfo = &a;
    PC dst;
    dst.m_pInfo = &b;
    dst.Copy(src);
    EXPECT_EQ(dst.m_uKind, 3u);
    EXPECT_EQ(dst.m_eSchema, 7);
    EXPECT_EQ(dst.m_nMode, 1);
    EXPECT_EQ(dst.m_strAux, "aux");
    EXPECT_EQ(dst.m_nAux4, 15);
    EXPECT_TRUE(dst.m_bAux2);
    EXPECT_EQ(dst.m_pInfo, &b); // Copy leaves m_pInfo
    dst.CopyEx(src);
    EXPECT_EQ(dst.m_pInfo, &a);
    PC noInfo;
    noInfo.m_strInfo = "x";
    dst.CopyExInfo(noInfo);
    EXPECT_EQ(dst.m_pInfo, &a); // a null source pointer keeps the target's
    EXPECT_EQ(dst.m_strInfo, "x");
    EXPECT_EQ(dst.m_nInfo, 0);
    PC viaEx(src, true);
    EXPECT_EQ(viaEx.m_pInfo, &a);
    PC viaCopy(src);
    EXPECT_EQ(viaCopy.m_pInfo, nullptr);

    // Resets the numbers to their defaults but leaves the strings and m_bAux2, so it does not
    // amount to a fresh PC.
    dst.Construct();
    EXPECT_EQ(dst.m_nMode, -1);
    EXPECT_EQ(dst.m_uKind, 0u);
    EXPECT_EQ(dst.m_strInfo, "x"); // strings keep their values
    EXPECT_TRUE(dst.m_bAux2);
}

TEST(PC, DictionaryIsCopiedByValue)
{
    PC src;
    // The false argument turns off by-value life, so the dictionary is freed when the context
    // drops its last reference.
    src.m_pParams = new Dictionary(false);
    src.m_pParams->SetInt("n", 4);
    PC dst(src);
    ASSERT_NE(dst.m_pParams, nullptr);
    EXPECT_NE(dst.m_pParams, src.m_pParams);
    EXPECT_EQ(dst.m_pParams->GetInt("n"), 4);
    src.m_pParams->SetInt("n", 5);
    Dictionary* kept = dst.m_pParams;
    // The target keeps its dictionary object and only the content is replaced, so pointers such as
    // kept stay valid. Copying from a context without a dictionary ends that.
    dst.Copy(src); // fills the existing dictionary
    EXPECT_EQ(dst.m_pParams, kept);
    EXPECT_EQ(dst.m_pParams->GetInt("n"), 5);
    PC none;
    dst.Copy(none); // releases and drops it
    EXPECT_EQ(dst.m_pParams, nullptr);
}

TEST(PC, CopyOfALocalDictionaryBelongsToTheContext)
{
    Dictionary local; // lives by value
    local.SetInt("n", 1);
    PC src;
    src.m_pParams = &local;
    {
        PC dst(src);
        ASSERT_NE(dst.m_pParams, nullptr);
        EXPECT_FALSE(dst.m_pParams->IsByVal()); // released (freed) with dst: no leak
        EXPECT_EQ(dst.m_pParams->GetInt("n"), 1);
    }
    // src ends before local does. Clearing the pointer keeps its destructor from releasing a
    // reference it never took.
    src.m_pParams = nullptr;
}

TEST(PC, AssignmentSharesTheDictionary)
{
    PC src = Filled();
    src.m_pParams = new Dictionary(false);
    src.m_pParams->SetInt("n", 4);
    {
        PC dst;
        dst.m_pParams = new Dictionary(false);
        // Unlike Copy, assignment shares one dictionary and counts it: 2 while dst lives and 1
        // again afterwards. A change made through one context is then seen by the other.
        dst = src;
        EXPECT_EQ(dst.m_pParams, src.m_pParams);
        EXPECT_EQ(src.m_pParams->GetRef(), 2u);
        EXPECT_EQ(dst.m_nAux4, 15);
    }
    EXPECT_EQ(src.m_pParams->GetRef(), 1u);
}

TEST(PC, SelfAssignmentKeepsTheDictionary)
{
    PC pc;
    pc.m_pParams = new Dictionary(false);
    pc.m_pParams->SetInt("n", 4);
    // Assigning through a reference avoids the compiler warning that a plain pc = pc would bring.
    PC& alias = pc;
    pc = alias; // used to release the only reference and then use the freed dictionary
    ASSERT_NE(pc.m_pParams, nullptr);
    EXPECT_EQ(pc.m_pParams->GetRef(), 1u);
    EXPECT_EQ(pc.m_pParams->GetInt("n"), 4);
}

} // namespace
