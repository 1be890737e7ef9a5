#include <ymbase/module/dyna_module.h>
#include <ymbase/module/module_ids.h>
#include <ymbase/object/dictionary.h>
#include <ymbase/platform/system.h>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace YM;

namespace {

// A module of the suite: answers the requests that name it (and, when asked
// to, broadcasts), logs every call it receives as "<name>:<kind>", and leaves
// everything else to the base.
struct Mod : DynaModule {
    Mod(std::string name, std::vector<std::string>* log, const GUID* id = nullptr)
        : DynaModule(nullptr), m_name(std::move(name)), m_pLog(log)
    {
        m_guid = NewGuid();
        m_pId = id != nullptr ? id : &m_guid;
    }
    bool Mine(const GUID* target) const { return target != nullptr && m_pId != nullptr && *target == *m_pId; }

    bool Execute(OpC& op) override
    {
        m_pLog->push_back(m_name + ":op");
        if (Mine(op.m_pModuleId) || (op.m_pModuleId == nullptr && m_bAnswerBroadcast))
            return true;
        return DynaModule::Execute(op);
    }
    bool Execute(QC& q) override
    {
        m_pLog->push_back(m_name + ":qc");
        if (Mine(q.m_pModuleId))
            return q.ReturnFound(true);
        if (q.m_pModuleId == nullptr && m_bAnswerBroadcast)
            return q.ReturnFound(m_bSetFound);
        return DynaModule::Execute(q);
    }
    bool Execute(const GUID* id, const char* command, Dictionary& params) override
    {
        m_pLog->push_back(m_name + ":cmd");
        if (Mine(id)) {
            params.SetString("answered", m_name + ":" + command);
            return true;
        }
        return DynaModule::Execute(id, command, params);
    }
    HRESULT GetInterface(QC& q) override
    {
        m_pLog->push_back(m_name + ":if");
        if (Mine(q.m_pModuleId))
            return S_OK;
        return DynaModule::GetInterface(q);
    }
    ObjectEx* Upgrade(CObject* object, QC& q) override
    {
        m_pLog->push_back(m_name + ":up");
        if (Mine(q.m_pModuleId))
            return object != nullptr ? &m_upgraded : nullptr;
        return DynaModule::Upgrade(object, q);
    }

    std::string m_name;
    std::vector<std::string>* m_pLog;
    GUID m_guid{};
    bool m_bAnswerBroadcast = false;
    bool m_bSetFound = true;
    ObjectEx m_upgraded;
};

using Log = std::vector<std::string>;

struct Tree : ::testing::Test {
    // root -> [a, b]; a -> [a1]; a1 -> [deep]; b -> [c]
    Log log;
    Mod root{"root", &log}, a{"a", &log}, b{"b", &log}, a1{"a1", &log}, deep{"deep", &log}, c{"c", &log};
    void SetUp() override
    {
        root.AddUser(&a);
        root.AddUser(&b);
        a.AddUser(&a1);
        a1.AddUser(&deep);
        b.AddUser(&c);
    }
};

TEST(DynaModuleFields, DefaultsConstructAndId)
{
    DynaModule m;
    EXPECT_EQ(m.GetID(), nullptr);
    EXPECT_EQ(m.m_eConfig, 2);
    EXPECT_EQ(m.m_nData, 0);
    EXPECT_FALSE(m.m_bData);
    EXPECT_FALSE(m.IsMFCChainOK());
    EXPECT_TRUE(m.m_users.IsEmpty());

    DynaModule n(&ID_ModuleMesh, DynaModule::EConfiguration(7));
    EXPECT_EQ(n.GetID(), &ID_ModuleMesh);
    EXPECT_EQ(n.m_eConfig, 7);
    n.AddUser(&m);
    n.m_nData = 5;
    n.m_bData = true;
    n.Construct();
    EXPECT_EQ(n.GetID(), nullptr);
    EXPECT_EQ(n.m_eConfig, 2);
    EXPECT_EQ(n.m_nData, 0);
    EXPECT_FALSE(n.m_bData);
    EXPECT_EQ(n.m_users.GetCount(), 1); // the list stays

    std::string type = "Mesh";
    EXPECT_EQ(n.ConstructObject(type, nullptr), nullptr);
}

TEST_F(Tree, GetDependency)
{
    EXPECT_EQ(root.GetDependency(root.GetID()), &root);
    EXPECT_EQ(root.GetDependency(deep.GetID()), &deep); // three levels down
    EXPECT_EQ(root.GetDependency(c.GetID()), &c);
    EXPECT_EQ(root.GetDependency(&ID_ModuleOverlay), nullptr);
    EXPECT_EQ(root.GetDependency(nullptr), nullptr);
    EXPECT_EQ(b.GetDependency(deep.GetID()), nullptr); // not in b's subtree

    // A module without an identifier is not searched, not even its list.
    DynaModule anonymous;
    anonymous.AddUser(&a);
    EXPECT_EQ(anonymous.GetDependency(a.GetID()), nullptr);
    root.AddUser(&anonymous);
    EXPECT_EQ(root.GetDependency(a.GetID()), &a);
    EXPECT_TRUE(log.empty()); // searching calls no module
}

TEST_F(Tree, DepthFirstInListOrderFirstFoundWins)
{
    // A second module with deep's identifier, shallower but later in order.
    Mod twin("twin", &log, deep.GetID());
    root.AddUser(&twin);
    EXPECT_EQ(root.GetDependency(deep.GetID()), &deep);
    // Reachable along two paths: b also lists a1; a's path comes first.
    b.AddUser(&a1);
    EXPECT_EQ(root.GetDependency(deep.GetID()), &deep);
    OpC op(deep.GetID());
    EXPECT_TRUE(root.Execute(op));
    EXPECT_EQ(log, (Log{"root:op", "deep:op"}));
}

TEST_F(Tree, ExecuteOpCRouting)
{
    OpC own(root.GetID());
    EXPECT_FALSE(root.DynaModule::Execute(own)); // the base does not answer its own
    OpC toC(c.GetID());
    EXPECT_TRUE(root.Execute(toC));
    EXPECT_EQ(log, (Log{"root:op", "c:op"}));
    log.clear();
    OpC nowhere(&ID_ModuleOverlay);
    EXPECT_FALSE(root.Execute(nowhere));
    EXPECT_EQ(log, (Log{"root:op"}));
}

TEST_F(Tree, BroadcastOpCStopsAtTheFirstTrue)
{
    a1.m_bAnswerBroadcast = true;
    c.m_bAnswerBroadcast = true;
    OpC op;
    EXPECT_TRUE(root.Execute(op));
    EXPECT_EQ(log, (Log{"root:op", "a:op", "a1:op"})); // b and c are not asked
    log.clear();
    a1.m_bAnswerBroadcast = false;
    c.m_bAnswerBroadcast = false;
    EXPECT_FALSE(root.Execute(op));
    EXPECT_EQ(log, (Log{"root:op", "a:op", "a1:op", "deep:op", "b:op", "c:op"}));
}

TEST_F(Tree, BroadcastQueryNeedsTheFoundMarker)
{
    a1.m_bAnswerBroadcast = true;
    a1.m_bSetFound = false; // true without the marker: the walk goes on
    c.m_bAnswerBroadcast = true;
    QC q;
    EXPECT_TRUE(root.Execute(q));
    EXPECT_EQ(q.m_nFound, 1);
    EXPECT_EQ(log, (Log{"root:qc", "a:qc", "a1:qc", "b:qc", "c:qc"}));
    log.clear();
    c.m_bAnswerBroadcast = false;
    QC none;
    EXPECT_FALSE(root.Execute(none));
    EXPECT_EQ(none.m_nFound, 0);
}

TEST_F(Tree, GraphicsRuleForSorQueries)
{
    Mod graphics("graphics", &log, &ID_ModuleGraphics);
    b.AddUser(&graphics);
    QC q;
    q.m_nQueryKind = 2;
    q.m_nObjType = 22;
    EXPECT_TRUE(root.Execute(q));
    EXPECT_EQ(q.m_pModuleId, &ID_ModuleGraphics); // stays set
    EXPECT_EQ(log, (Log{"root:qc", "root:qc", "graphics:qc"}));
    // Kind 2 alone is an ordinary broadcast.
    log.clear();
    QC other;
    other.m_nQueryKind = 2;
    other.m_nObjType = 21;
    EXPECT_FALSE(root.Execute(other));
    EXPECT_EQ(other.m_pModuleId, nullptr);
    EXPECT_EQ(log.size(), 7u);
}

TEST_F(Tree, TargetedQueryAndUnknownTarget)
{
    QC q(deep.GetID());
    EXPECT_TRUE(root.Execute(q));
    EXPECT_EQ(q.m_nFound, 1);
    QC own(root.GetID());
    EXPECT_FALSE(root.DynaModule::Execute(own));
    QC nowhere(&ID_ModuleOverlay);
    EXPECT_FALSE(root.Execute(nowhere));
    DynaModule anonymous; // a target, but no identifier of its own
    anonymous.AddUser(&c);
    QC toC(c.GetID());
    EXPECT_FALSE(anonymous.Execute(toC));
    OpC opToC(c.GetID());
    EXPECT_FALSE(anonymous.Execute(opToC));
}

TEST_F(Tree, GetInterfaceRouting)
{
    Mod modelling("modelling", &log, &ID_ModuleModelling);
    c.AddUser(&modelling);
    QC q(CLSID_ModellingKernel);
    EXPECT_EQ(root.GetInterface(q), S_OK);
    EXPECT_EQ(q.m_pModuleId, &ID_ModuleModelling);
    EXPECT_EQ(log, (Log{"root:if", "modelling:if"}));

    QC other(IID_IBlob); // no implementation module
    EXPECT_EQ(root.GetInterface(other), E_NOINTERFACE);
    EXPECT_EQ(other.m_pModuleId, nullptr);
    QC nothing;
    EXPECT_EQ(root.GetInterface(nothing), E_NOINTERFACE);
    QC own(root.GetID(), IID_IBlob);
    EXPECT_EQ(root.DynaModule::GetInterface(own), E_NOINTERFACE);
    QC nowhere(&ID_ModuleOverlay, IID_IBlob);
    EXPECT_EQ(root.GetInterface(nowhere), E_NOINTERFACE);
    QC toDeep(deep.GetID(), IID_IBlob);
    EXPECT_EQ(root.GetInterface(toDeep), S_OK);
}

TEST_F(Tree, ExecuteCommandRouting)
{
    Dictionary params;
    EXPECT_TRUE(root.Execute(deep.GetID(), "Fit", params));
    EXPECT_EQ(params.GetString("answered"), "deep:Fit");
    EXPECT_EQ(log, (Log{"root:cmd", "deep:cmd"}));
    EXPECT_FALSE(root.DynaModule::Execute(root.GetID(), "Fit", params));
    EXPECT_FALSE(root.Execute(static_cast<const GUID*>(nullptr), "Fit", params));
    EXPECT_FALSE(root.Execute(deep.GetID(), nullptr, params));
    EXPECT_FALSE(root.Execute(&ID_ModuleOverlay, "Fit", params));
}

TEST_F(Tree, UpgradeRouting)
{
    CPtrList old; // any platform object
    QC q(deep.GetID());
    EXPECT_EQ(root.Upgrade(&old, q), &deep.m_upgraded);
    EXPECT_EQ(root.UpgradeObject(&old, q), &deep.m_upgraded);
    QC none;
    EXPECT_EQ(root.Upgrade(&old, none), nullptr);
    EXPECT_EQ(root.UpgradeObject(&old, none), nullptr);
    QC own(root.GetID());
    EXPECT_EQ(root.DynaModule::Upgrade(&old, own), nullptr);
    // UpgradeObject includes the module itself: its own Upgrade answers.
    EXPECT_EQ(root.UpgradeObject(&old, own), &root.m_upgraded);
    QC nowhere(&ID_ModuleOverlay);
    EXPECT_EQ(root.Upgrade(&old, nowhere), nullptr);
    EXPECT_EQ(root.UpgradeObject(&old, nowhere), nullptr);
}

// A null entry in a list (AddUser does not check) is passed over by every
// search and broadcast.
TEST_F(Tree, NullListEntryIsSkipped)
{
    root.AddUser(nullptr);
    a.AddUser(nullptr);
    Mod e("e", &log);
    root.AddUser(&e); // after the null entries
    EXPECT_EQ(root.GetDependency(deep.GetID()), &deep);
    EXPECT_EQ(root.GetDependency(e.GetID()), &e);
    EXPECT_EQ(root.GetDependency(&ID_ModuleOverlay), nullptr);
    OpC op;
    EXPECT_FALSE(root.Execute(op));
    EXPECT_EQ(log, (Log{"root:op", "a:op", "a1:op", "deep:op", "b:op", "c:op", "e:op"}));
    QC toE(e.GetID());
    EXPECT_TRUE(root.Execute(toE));
    QC qi(&ID_ModuleOverlay, IID_IBlob);
    EXPECT_EQ(root.GetInterface(qi), E_NOINTERFACE);
    CPtrList old;
    QC up(&ID_ModuleOverlay);
    EXPECT_EQ(root.Upgrade(&old, up), nullptr);
    Dictionary params;
    EXPECT_FALSE(root.Execute(&ID_ModuleOverlay, "Fit", params));
}

// A module reachable along two paths of a tree without a cycle is offered a
// broadcast once, along the first path; the walk goes on after it as before.
TEST_F(Tree, BroadcastOffersASharedModuleOnce)
{
    b.AddUser(&a1); // a1 (and deep below it) also under b, before c
    OpC op;
    EXPECT_FALSE(root.Execute(op));
    EXPECT_EQ(log, (Log{"root:op", "a:op", "a1:op", "deep:op", "b:op", "c:op"}));
    log.clear();
    c.m_bAnswerBroadcast = true;
    QC q;
    EXPECT_TRUE(root.Execute(q));
    EXPECT_EQ(log, (Log{"root:qc", "a:qc", "a1:qc", "deep:qc", "b:qc", "c:qc"}));
}

// Mend: a module tree with a cycle made every search run for ever.
TEST(DynaModuleCycles, SearchesAndBroadcastsEnd)
{
    Log log;
    Mod x("x", &log), y("y", &log), z("z", &log);
    x.AddUser(&y);
    y.AddUser(&x); // x lists y, y lists x
    y.AddUser(&y); // y lists itself
    y.AddUser(&z);
    EXPECT_EQ(x.GetDependency(z.GetID()), &z);
    EXPECT_EQ(x.GetDependency(&ID_ModuleOverlay), nullptr);
    EXPECT_EQ(y.GetDependency(x.GetID()), &x);

    OpC op; // broadcast: each module offered once
    EXPECT_FALSE(x.Execute(op));
    EXPECT_EQ(log, (Log{"x:op", "y:op", "z:op"}));
    log.clear();
    QC q;
    EXPECT_FALSE(x.Execute(q));
    EXPECT_EQ(log, (Log{"x:qc", "y:qc", "z:qc"}));
    log.clear();
    OpC toZ(z.GetID());
    EXPECT_TRUE(x.Execute(toZ));
    EXPECT_EQ(log, (Log{"x:op", "z:op"}));
    OpC nowhere(&ID_ModuleOverlay);
    EXPECT_FALSE(x.Execute(nowhere));
    QC qi(&ID_ModuleOverlay, IID_IBlob);
    EXPECT_EQ(x.GetInterface(qi), E_NOINTERFACE);
    Dictionary params;
    EXPECT_FALSE(x.Execute(&ID_ModuleOverlay, "Fit", params));
}

// A handler that broadcasts another request from inside a broadcast gets a
// walk of its own; the outer walk still offers every module once.
TEST(DynaModuleCycles, NestedBroadcastOfAnotherRequest)
{
    Log log;
    struct Relay : Mod {
        using Mod::Mod;
        bool Execute(OpC& op) override
        {
            if (op.m_pszText1 != nullptr && std::string(op.m_pszText1) == "outer" && m_pRoot != nullptr) {
                OpC inner("inner", nullptr);
                m_pRoot->Execute(inner);
            }
            return Mod::Execute(op);
        }
        using Mod::Execute;
        DynaModule* m_pRoot = nullptr;
    };
    Mod r("r", &log), s("s", &log);
    Relay t("t", &log);
    r.AddUser(&t);
    t.AddUser(&s);
    s.AddUser(&r); // a cycle back to the root
    t.m_pRoot = &r;
    OpC outer("outer", nullptr);
    EXPECT_FALSE(r.Execute(outer));
    EXPECT_EQ(log, (Log{"r:op", "r:op", "t:op", "s:op", "t:op", "s:op"}));
}

// The search as first written: recursive, each listed module searched in
// turn, a module without identifier not searched below.
const DynaModule* LiteralDependency(const DynaModule* m, const GUID* id)
{
    if (m->GetID() == nullptr)
        return nullptr;
    if (*m->GetID() == *id)
        return m;
    for (POSITION pos = m->m_users.GetHeadPosition(); pos != nullptr;)
        if (const DynaModule* found = LiteralDependency(m->m_users.GetNext(pos), id))
            return found;
    return nullptr;
}

// Random acyclic module graphs (a module lists only modules made after it,
// some reachable along several paths), some modules without identifier, some
// identifiers shared: the search finds what the recursive form finds, from
// every module and for every identifier.
TEST(DynaModuleSearch, SameAnswersAsTheRecursiveFormWithoutCycles)
{
    std::mt19937 rng(20270102);
    for (int round = 0; round < 200; ++round) {
        const int n = 2 + int(rng() % 40);
        std::vector<GUID> ids(static_cast<std::size_t>(n));
        std::vector<std::unique_ptr<DynaModule>> modules;
        for (int i = 0; i < n; ++i) {
            ids[std::size_t(i)] = NewGuid();
            if (i > 0 && rng() % 5 == 0)
                ids[std::size_t(i)] = ids[rng() % std::size_t(i)]; // a shared identifier
            modules.push_back(std::make_unique<DynaModule>(rng() % 8 == 0 ? nullptr : &ids[std::size_t(i)]));
        }
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (rng() % 6 == 0)
                    modules[std::size_t(i)]->AddUser(modules[std::size_t(j)].get());
        for (int from = 0; from < n; ++from)
            for (int k = 0; k < n; ++k)
                ASSERT_EQ(modules[std::size_t(from)]->GetDependency(&ids[std::size_t(k)]),
                          LiteralDependency(modules[std::size_t(from)].get(), &ids[std::size_t(k)]))
                    << "round " << round << " from " << from << " id " << k;
    }
}

// Random trees: a broadcast nobody answers is offered to every module once,
// in depth-first list order (the order of the recursive form).
TEST(DynaModuleSearch, BroadcastOrderOnTreesIsDepthFirst)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 100; ++round) {
        Log log;
        const int n = 1 + int(rng() % 30);
        std::vector<std::unique_ptr<Mod>> modules;
        std::vector<std::vector<int>> children(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            modules.push_back(std::make_unique<Mod>(std::to_string(i), &log));
            if (i > 0) {
                const int parent = int(rng() % unsigned(i));
                modules[std::size_t(parent)]->AddUser(modules[std::size_t(i)].get());
                children[std::size_t(parent)].push_back(i);
            }
        }
        Log expected;
        std::vector<int> stack{0};
        while (!stack.empty()) {
            const int m = stack.back();
            stack.pop_back();
            expected.push_back(std::to_string(m) + ":op");
            for (auto it = children[std::size_t(m)].rbegin(); it != children[std::size_t(m)].rend(); ++it)
                stack.push_back(*it);
        }
        OpC op;
        EXPECT_FALSE(modules[0]->Execute(op));
        ASSERT_EQ(log, expected) << "round " << round;
    }
}

TEST(DynaModuleDepth, LongChainsNeedNoRecursion)
{
    const int n = 200000;
    std::vector<std::unique_ptr<DynaModule>> chain;
    std::vector<GUID> ids(n);
    for (int i = 0; i < n; ++i) {
        ids[i] = NewGuid();
        chain.push_back(std::make_unique<DynaModule>(&ids[i]));
        if (i > 0)
            chain[i - 1]->AddUser(chain[i].get());
    }
    EXPECT_EQ(chain[0]->GetDependency(&ids[n - 1]), chain[n - 1].get());
    EXPECT_EQ(chain[0]->GetDependency(&ID_ModuleOverlay), nullptr);
    OpC op(&ids[n - 1]);
    EXPECT_FALSE(chain[0]->Execute(op)); // found; the base answers none of its own
}

TEST(DynaModuleStatics, TypeNamesCompatibleTypesImplementation)
{
    EXPECT_EQ(DynaModule::GetTypeName(26), "");
    EXPECT_EQ(DynaModule::GetTypeName(39), "");
    EXPECT_EQ(DynaModule::GetTypeName(43), "Sphere");
    EXPECT_EQ(DynaModule::GetTypeName(14), "SplinedCurve");
    CArray<int> out;
    DynaModule::GetCompatibleTypes(22, out);
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_EQ(out[0], 2);
    DynaModule::GetCompatibleTypes(2, out);
    EXPECT_EQ(out.GetSize(), 0);
    EXPECT_EQ(DynaModule::GetImplementationModule(&CLSID_ModellingKernel), &ID_ModuleModelling);
    EXPECT_EQ(DynaModule::GetImplementationModule(&ID_ModuleModelling), nullptr);
    EXPECT_EQ(DynaModule::GetImplementationModule(nullptr), nullptr);
}

TEST(DynaModuleStart, JoinsTheChainOnce)
{
    ExtensionModuleState state;
    ASSERT_TRUE(InitExtensionModule(state, nullptr, "test-module"));
    DynaModule m(&ID_ModuleScene);
    EXPECT_FALSE(m.IsMFCChainOK());
    EXPECT_TRUE(m.Start(state));
    EXPECT_TRUE(m.IsMFCChainOK());
    CDynLinkLibrary* head = GetExtensionModuleChain();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->m_pModule, &state);
    EXPECT_FALSE(m.Start(state));
    EXPECT_EQ(GetExtensionModuleChain(), head); // no second link
    TermExtensionModule(state); // unlinks and frees the link
    for (CDynLinkLibrary* p = GetExtensionModuleChain(); p != nullptr; p = p->m_pNextDLL)
        EXPECT_NE(p->m_pModule, &state);
    EXPECT_TRUE(m.IsMFCChainOK());
}

} // namespace
