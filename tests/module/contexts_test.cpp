#include <ymbase/module/contexts.h>
#include <ymbase/module/module_ids.h>
#include <ymbase/object/dictionary.h>

#include <gtest/gtest.h>

using namespace YM;

namespace {

QC Filled()
{
    QC q;
    q.m_nValue1 = 1;
    q.m_nQueryKind = 2;
    q.m_nFound = 3;
    q.m_nValue2 = 4;
    q.m_nObjType = 22;
    q.m_nValue3 = 5;
    q.m_aValues1[4] = 6;
    q.m_aFlags[5] = true;
    q.m_nIndex = 7;
    q.m_aValues2[5] = 8;
    q.m_aValues3[4] = 9;
    return q;
}

TEST(QC, Defaults)
{
    const QC q;
    EXPECT_EQ(q.m_pModuleId, nullptr);
    EXPECT_EQ(q.m_pIid, nullptr);
    EXPECT_EQ(q.m_nFound, 0);
    EXPECT_EQ(q.m_nQueryKind, 0);
    EXPECT_EQ(q.m_nIndex, -1);
    EXPECT_EQ(q.m_pNamedParams, nullptr);
    for (bool f : q.m_aFlags)
        EXPECT_FALSE(f);
    for (auto v : q.m_aValues2)
        EXPECT_EQ(v, 0);
    EXPECT_EQ(QC(&ID_ModuleMesh).m_pModuleId, &ID_ModuleMesh);
    const QC i(IID_IDictionary_YM);
    EXPECT_EQ(i.m_pIid, &IID_IDictionary_YM);
    EXPECT_EQ(i.m_pModuleId, nullptr);
    const QC both(&ID_ModuleMesh, IID_IDictionary_YM);
    EXPECT_EQ(both.m_pModuleId, &ID_ModuleMesh);
    EXPECT_EQ(both.m_pIid, &IID_IDictionary_YM);
}

TEST(QC, NamedParamsOnDemand)
{
    QC q;
    EXPECT_EQ(q.GetNamedParams(false), nullptr);
    EXPECT_EQ(q.GetBool("x"), eUnknown);
    EXPECT_EQ(q.m_pNamedParams, nullptr); // GetBool creates nothing
    Dictionary* d = q.GetNamedParams(true);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(q.GetNamedParams(true), d);
    EXPECT_EQ(d->GetRef(), 1u);
    EXPECT_FALSE(d->IsByVal());
    EXPECT_TRUE(d->m_bClientFlag);
    q.SetBool("x", false);
    EXPECT_EQ(q.GetBool("x"), eFalse);
    q.SetBool("y", true);
    EXPECT_EQ(q.GetBool("y"), eTrue);
    EXPECT_EQ(q.GetBool("z"), eUnknown);
    EXPECT_EQ(q.GetBool(nullptr), eUnknown);
    q.SetBool(nullptr, true); // nothing, no crash
    EXPECT_EQ(d->GetParamCount(), 2);

    QC fresh;
    fresh.SetBool("a", true); // creates the dictionary first
    ASSERT_NE(fresh.m_pNamedParams, nullptr);
    EXPECT_EQ(fresh.GetBool("a"), eTrue);
}

TEST(QC, ReturnFound)
{
    QC q;
    EXPECT_TRUE(q.ReturnFound(false));
    EXPECT_EQ(q.m_nFound, 0);
    EXPECT_TRUE(q.ReturnFound(true));
    EXPECT_EQ(q.m_nFound, 1);
    q.m_nFound = 5;
    EXPECT_TRUE(q.ReturnFound(true));
    EXPECT_EQ(q.m_nFound, 5);
}

TEST(QC, CopySharesTheDictionaryWithItsOwnReference)
{
    QC q = Filled();
    q.m_pModuleId = &ID_ModuleMesh;
    q.m_pIid = &IID_IObject_YM;
    Dictionary* d = q.GetNamedParams(true);
    {
        QC c(q);
        EXPECT_EQ(c.m_pNamedParams, d);
        EXPECT_EQ(d->GetRef(), 2u);
        EXPECT_EQ(c.m_pModuleId, &ID_ModuleMesh);
        EXPECT_EQ(c.m_pIid, &IID_IObject_YM);
        EXPECT_EQ(c.m_nValue3, 5);
        EXPECT_EQ(c.m_aValues3[4], 9);
        EXPECT_EQ(c.m_nIndex, 7);
        EXPECT_TRUE(c.m_aFlags[5]);
    }
    EXPECT_EQ(d->GetRef(), 1u);

    QC other;
    Dictionary* e = other.GetNamedParams(true);
    e->AddRef(); // keep it to watch its count
    other = q;
    EXPECT_EQ(e->GetRef(), 1u); // released by the assignment
    EXPECT_EQ(other.m_pNamedParams, d);
    EXPECT_EQ(d->GetRef(), 2u);
    e->Release();
}

// Mend: assignment released its dictionary before taking the source's, so a
// query assigned to itself destroyed the dictionary it still pointed to.
TEST(QC, SelfAssignmentKeepsTheDictionary)
{
    QC q;
    q.SetBool("kept", true);
    Dictionary* d = q.m_pNamedParams;
    QC& alias = q;
    q = alias;
    EXPECT_EQ(q.m_pNamedParams, d);
    EXPECT_EQ(d->GetRef(), 1u);
    EXPECT_EQ(q.GetBool("kept"), eTrue);
}

TEST(QC, ByValueDictionaryIsNotReleased)
{
    Dictionary local; // by value, count 1
    {
        QC q;
        q.m_pNamedParams = &local;
        QC c(q);
        EXPECT_EQ(c.m_pNamedParams, &local);
    } // neither destructor releases a by-value dictionary
    EXPECT_GE(local.GetRef(), 1u);
    EXPECT_TRUE(local.IsByVal());
}

TEST(QC, CopyNoIdAndConstruct)
{
    const QC source = Filled();
    QC q;
    q.m_pModuleId = &ID_ModuleScene;
    q.m_pIid = &IID_IBlob;
    Dictionary* d = q.GetNamedParams(true);
    q.CopyNoID(source);
    EXPECT_EQ(q.m_pModuleId, &ID_ModuleScene);
    EXPECT_EQ(q.m_pIid, &IID_IBlob);
    EXPECT_EQ(q.m_pNamedParams, d);
    EXPECT_EQ(q.m_nValue3, 0);
    EXPECT_EQ(q.m_aValues3[4], 0);
    EXPECT_EQ(q.m_nValue1, 1);
    EXPECT_EQ(q.m_nQueryKind, 2);
    EXPECT_EQ(q.m_nFound, 3);
    EXPECT_EQ(q.m_nObjType, 22);
    EXPECT_EQ(q.m_aValues1[4], 6);
    EXPECT_TRUE(q.m_aFlags[5]);
    EXPECT_EQ(q.m_nIndex, 7);
    EXPECT_EQ(q.m_aValues2[5], 8);

    QC c = Filled();
    c.m_pModuleId = &ID_ModuleScene;
    Dictionary* kept = c.GetNamedParams(true);
    c.Construct(); // forgets the dictionary without releasing it
    EXPECT_EQ(c.m_pNamedParams, nullptr);
    EXPECT_EQ(c.m_pModuleId, nullptr);
    EXPECT_EQ(c.m_nIndex, -1);
    EXPECT_EQ(c.m_nFound, 0);
    EXPECT_FALSE(c.m_aFlags[5]);
    EXPECT_EQ(c.m_aValues3[4], 0);
    EXPECT_EQ(kept->GetRef(), 1u);
    kept->Release();
}

TEST(QC, EObjectTypeToQc)
{
    const struct {
        int code;
        int qc;
    } rows[] = {{18, 5}, {42, 11}, {30, 14}, {32, 29}, {25, 30}, {38, 31}, {22, 0}, {0, 0}, {16, 0}, {-1, 0}, {44, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(QC::EObjectTypeToQc(EObjectType(r.code)), r.qc) << r.code;
}

TEST(QCObj, DefaultsConstructAndCopy)
{
    QCObj o(QCObj::EQueryType(3));
    EXPECT_EQ(o.m_eQueryType, 3);
    EXPECT_EQ(o.m_nItem, -1);
    EXPECT_EQ(o.m_nValue1, 0);
    o.m_nItem = 4;
    o.m_nValue3 = 9;
    QCObj c;
    EXPECT_EQ(c.m_eQueryType, 0);
    c = o;
    EXPECT_EQ(c.m_nValue3, 9);
    c.Construct();
    EXPECT_EQ(c.m_eQueryType, 0);
    EXPECT_EQ(c.m_nItem, -1);
    EXPECT_EQ(c.m_nValue3, 0);
}

TEST(OpC, ConstructorsCopyAndConstruct)
{
    OpC a(&ID_ModuleMesh, "do", "it");
    EXPECT_EQ(a.m_pModuleId, &ID_ModuleMesh);
    EXPECT_STREQ(a.m_pszText1, "do");
    EXPECT_STREQ(a.m_pszText2, "it");
    EXPECT_EQ(a.m_nIndex, -1);
    OpC b("x", "y");
    EXPECT_EQ(b.m_pModuleId, nullptr);
    EXPECT_STREQ(b.m_pszText2, "y");
    EXPECT_EQ(OpC(&ID_ModuleScene).m_pModuleId, &ID_ModuleScene);
    EXPECT_EQ(OpC().m_pszText1, nullptr);

    a.m_nValue3 = 3;
    a.m_nValue4 = 4;
    a.m_aValues3[0] = 30;
    a.m_aValues2[4] = 24;
    a.m_aFlags[2] = true;
    a.m_nValue5 = 5;
    OpC target(&ID_ModuleScene);
    target.m_nValue3 = 33;
    target.m_aValues3[0] = 99;
    target.Copy(a);
    EXPECT_EQ(target.m_pModuleId, &ID_ModuleScene); // kept
    EXPECT_EQ(target.m_nValue3, 33);
    EXPECT_EQ(target.m_aValues3[0], 99);
    EXPECT_STREQ(target.m_pszText1, "do");
    EXPECT_EQ(target.m_nValue4, 4);
    EXPECT_EQ(target.m_nValue5, 5);
    EXPECT_EQ(target.m_aValues2[4], 24);
    EXPECT_TRUE(target.m_aFlags[2]);

    OpC full(a);
    EXPECT_EQ(full.m_pModuleId, &ID_ModuleMesh);
    EXPECT_EQ(full.m_nValue3, 3);
    EXPECT_EQ(full.m_aValues3[0], 30);
    full.Construct();
    EXPECT_EQ(full.m_pModuleId, nullptr);
    EXPECT_EQ(full.m_pszText1, nullptr);
    EXPECT_EQ(full.m_nIndex, -1);
    EXPECT_FALSE(full.m_aFlags[2]);
}

TEST(ModuleIds, SixteenDistinctModulesAndTheComponent)
{
    const GUID* ids[] = {&ID_ModuleBaseLib,    &ID_ModuleGraphics,  &ID_ModuleModelling, &ID_ModuleMesh,
                         &ID_ModuleSections,   &ID_ModuleMeasurement, &ID_ModuleLabels,  &ID_ModuleScene,
                         &ID_ModuleViewer,     &ID_ModuleFileIO,    &ID_ModuleCollision, &ID_ModuleMotion,
                         &ID_ModuleAlgorithms, &ID_ModuleCurves,    &ID_ModuleOverlay,   &ID_ModuleApplication,
                         &CLSID_ModellingKernel};
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        EXPECT_FALSE(*ids[i] == GUID_NULL);
        for (std::size_t j = i + 1; j < std::size(ids); ++j)
            EXPECT_FALSE(*ids[i] == *ids[j]) << i << " " << j;
    }
    // Fixed values: the first and last bytes of two of them.
    EXPECT_EQ(ID_ModuleGraphics.Data1, 0xaaf95a39u);
    EXPECT_EQ(ID_ModuleModelling.Data4[7], 0x08);
}

} // namespace
