#include <ymbase/object/notify.h>
#include <ymbase/platform/exception.h>

#include <support/throws.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace YM;

namespace {

// A notification client of another module: logs each call as "<name>:<message>"
// (or "<name>:null"), counts references, and may throw or act from OnNotify.
struct Client : INotify {
    Client(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_pLog(log) {}
    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_nRef; }
    ULONG Release() override { return --m_nRef; }
    HRESULT OnNotify(void* message) override
    {
        m_pLog->push_back(m_name + ":" + (message ? *static_cast<std::string*>(message) : "null"));
        if (m_action)
            m_action();
        if (m_throwLib)
            throw new CInvalidArgException("client failed");
        if (m_throwStd)
            throw std::runtime_error("client failed");
        return S_OK;
    }
    std::string m_name;
    std::vector<std::string>* m_pLog;
    ULONG m_nRef = 1;
    bool m_throwLib = false;
    bool m_throwStd = false;
    std::function<void()> m_action;
};

struct NotifyFixture : ::testing::Test {
    std::vector<std::string> log;
    Client a{"a", &log}, b{"b", &log}, c{"c", &log}, d{"d", &log};
    std::string msg = "m";
};

using NotifyServerPlain = NotifyFixture;
using NotifyServerMasked = NotifyFixture;

TEST_F(NotifyServerPlain, AddFindAndNotifyInOrder)
{
    NotifyServer s;
    EXPECT_TRUE(s.IsEnabled());
    EXPECT_EQ(s.GetMode(), NotifyServer::eModePlain);
    s.AddClient(&a);
    s.AddClient(&b);
    s.AddClient(&a); // already listed
    s.AddClient(nullptr);
    EXPECT_EQ(s.GetSize(), 2);
    EXPECT_EQ(s.Find(&b), 1);
    EXPECT_EQ(s.Find(&c), -1);
    EXPECT_EQ(s.GetNotify(0), &a);
    EXPECT_EQ(a.m_nRef, 1u); // borrowed
    s.Notify(&msg);
    EXPECT_EQ(log, (std::vector<std::string>{"a:m", "b:m"}));
    s.Notify(&msg, 0xFFFFFFFFu); // masked walk: nothing in plain mode
    EXPECT_EQ(log.size(), 2u);
    s.Enable(false);
    s.Notify(&msg);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(NotifyServerPlain, DetachRemovesWithoutNotifying)
{
    NotifyServer s;
    s.AddClient(&a);
    s.AddClient(&b);
    s.DetachClient(&a);
    s.DetachClient(&c); // not listed: nothing
    EXPECT_EQ(s.GetSize(), 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(a.m_nRef, 1u);
}

TEST_F(NotifyServerPlain, IndexOutsideThrowsAndChangesNothing)
{
    NotifyServer s;
    s.AddClient(&a);
    for (int i : {-1, 1, 1000})
        EXPECT_TRUE(ymtest::ThrowsInvalidArg([&] { s.GetNotify(i); })) << i;
    EXPECT_EQ(s.GetSize(), 1);
    EXPECT_EQ(s.GetNotify(0), &a);
}

TEST_F(NotifyServerPlain, RaisingClientIsRemovedOthersNotifiedOnce)
{
    for (bool libraryException : {true, false}) {
        log.clear();
        NotifyServer s;
        s.AddClient(&a);
        s.AddClient(&b);
        s.AddClient(&c);
        b.m_throwLib = libraryException;
        b.m_throwStd = !libraryException;
        s.Notify(&msg);
        EXPECT_EQ(log, (std::vector<std::string>{"a:m", "b:m", "c:m"}));
        EXPECT_EQ(s.GetSize(), 2);
        EXPECT_EQ(s.Find(&b), -1);
        EXPECT_EQ(s.Find(&c), 1);
        b.m_throwLib = b.m_throwStd = false;
    }
}

TEST_F(NotifyServerPlain, ClientsChangingTheServerFromOnNotify)
{
    NotifyServer s;
    s.AddClient(&a);
    s.AddClient(&b);
    s.AddClient(&c);
    // a adds d and detaches c: c is not called (detached), d is not called in
    // this walk (added after it started), b is called once.
    a.m_action = [&] {
        s.AddClient(&d);
        s.DetachClient(&c);
    };
    s.Notify(&msg);
    EXPECT_EQ(log, (std::vector<std::string>{"a:m", "b:m"}));
    a.m_action = nullptr;
    log.clear();
    s.Notify(&msg);
    EXPECT_EQ(log, (std::vector<std::string>{"a:m", "b:m", "d:m"}));

    // b detaches itself and re-adds a (already listed): everyone once.
    log.clear();
    b.m_action = [&] {
        s.DetachClient(&b);
        s.AddClient(&a);
    };
    s.Notify(&msg);
    EXPECT_EQ(log, (std::vector<std::string>{"a:m", "b:m", "d:m"}));
    EXPECT_EQ(s.Find(&b), -1);
}

TEST_F(NotifyServerPlain, NestedNotifyFromOnNotify)
{
    NotifyServer s;
    s.AddClient(&a);
    s.AddClient(&b);
    std::string inner = "inner";
    bool once = false;
    a.m_action = [&] {
        if (!once) {
            once = true;
            s.Notify(&inner);
        }
    };
    s.Notify(&msg);
    EXPECT_EQ(log, (std::vector<std::string>{"a:m", "a:inner", "b:inner", "b:m"}));
}

TEST_F(NotifyServerMasked, MaskedAddTakesOneReferenceAndMergesMasks)
{
    NotifyServer s;
    s.AddClient(&d, 4);
    EXPECT_EQ(s.GetMode(), NotifyServer::eModeMasked);
    EXPECT_EQ(d.m_nRef, 2u);
    s.AddClient(&a); // plain add on a masked server: nothing
    EXPECT_EQ(s.GetSize(), 1);
    s.AddClient(&d, 2);
    EXPECT_EQ(d.m_nRef, 2u); // no second reference
    EXPECT_EQ(static_cast<NotifyServer::Record*>(s[0])->mask, 6u);
    s.AddClient(&d, 0);
    s.AddClient(nullptr, 1);
    EXPECT_EQ(s.GetSize(), 1);
    EXPECT_EQ(s.GetNotify(0), &d);
    EXPECT_EQ(s.Find(&d), 0);
}

TEST_F(NotifyServerMasked, MaskedWalkFromLastToFirstByBit)
{
    NotifyServer s;
    s.AddClient(&a, 8);
    s.AddClient(&b, 1);
    s.AddClient(&c, 8 | 2);
    s.Notify(&msg, 8);
    EXPECT_EQ(log, (std::vector<std::string>{"c:m", "a:m"}));
    log.clear();
    s.Notify(&msg, 16);
    EXPECT_TRUE(log.empty());
    s.Notify(&msg); // the plain walk ignores masks, first to last
    EXPECT_EQ(log, (std::vector<std::string>{"a:m", "b:m", "c:m"}));
}

TEST_F(NotifyServerMasked, RaisingClientLosesItsRecordWithoutRelease)
{
    NotifyServer s;
    s.AddClient(&a, 1);
    s.AddClient(&b, 1);
    s.AddClient(&c, 1);
    b.m_throwLib = true;
    s.Notify(&msg, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"c:m", "b:m", "a:m"}));
    EXPECT_EQ(s.Find(&b), -1);
    EXPECT_EQ(b.m_nRef, 2u); // removed without Release
    EXPECT_EQ(s.GetSize(), 2);
}

TEST_F(NotifyServerMasked, DetachNotifiesNullThenReleases)
{
    NotifyServer s;
    s.AddClient(&a, 1);
    s.AddClient(&b, 1);
    bool listedDuringCall = true;
    a.m_action = [&] { listedDuringCall = s.Find(&a) >= 0; };
    s.DetachClient(&a);
    EXPECT_EQ(log, (std::vector<std::string>{"a:null"}));
    EXPECT_FALSE(listedDuringCall);
    EXPECT_EQ(a.m_nRef, 1u);
    EXPECT_EQ(s.GetSize(), 1);
    EXPECT_EQ(s.GetMode(), NotifyServer::eModeMasked);
}

TEST_F(NotifyServerMasked, DestructorReleasesEveryClient)
{
    {
        NotifyServer s;
        s.AddClient(&a, 1);
        s.AddClient(&b, 2);
        EXPECT_EQ(a.m_nRef, 2u);
    }
    EXPECT_EQ(a.m_nRef, 1u);
    EXPECT_EQ(b.m_nRef, 1u);
    EXPECT_TRUE(log.empty());
}

TEST_F(NotifyServerMasked, DetachFromInsideTheMaskedWalk)
{
    NotifyServer s;
    s.AddClient(&a, 1);
    s.AddClient(&b, 1);
    s.AddClient(&c, 1);
    // c (called first) detaches b: b gets its detach call, not the message.
    c.m_action = [&] { s.DetachClient(&b); };
    s.Notify(&msg, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"c:m", "b:null", "a:m"}));
    EXPECT_EQ(b.m_nRef, 1u);
}

// Mend: a client that detaches itself from the server when the server gives
// back its last reference (a client that unsubscribes as it goes) had its
// record freed twice and the entry after it skipped by the destructor.
TEST_F(NotifyServerMasked, ClientDetachingWhileTheServerIsDestroyed)
{
    struct Unsubscribing : Client {
        using Client::Client;
        ULONG Release() override
        {
            if (--m_nRef == 1 && m_pServer != nullptr)
                m_pServer->DetachClient(this);
            return m_nRef;
        }
        NotifyServer* m_pServer = nullptr;
    };
    Unsubscribing x("x", &log);
    {
        NotifyServer s;
        x.m_pServer = &s;
        s.AddClient(&x, 1);
        s.AddClient(&b, 1);
        EXPECT_EQ(x.m_nRef, 2u);
    }
    EXPECT_EQ(x.m_nRef, 1u); // one Release, no detach call on a dying server
    EXPECT_EQ(b.m_nRef, 1u); // the entry after it is released too
    EXPECT_TRUE(log.empty());
}

// A masked server's plain walk: a client that raises loses its record
// without Release, and the others are notified once each.
TEST_F(NotifyServerMasked, RaisingClientInThePlainWalk)
{
    NotifyServer s;
    s.AddClient(&a, 1);
    s.AddClient(&b, 2);
    s.AddClient(&c, 4);
    b.m_throwStd = true;
    s.Notify(&msg);
    EXPECT_EQ(log, (std::vector<std::string>{"a:m", "b:m", "c:m"}));
    EXPECT_EQ(s.Find(&b), -1);
    EXPECT_EQ(b.m_nRef, 2u);
    EXPECT_EQ(s.GetNotify(1), &c);
}

// An empty record (a null entry put in through the array itself) ends the
// masked walk, is passed over by the plain walk and the destructor, and is
// not something DetachClient(nullptr) would notify.
TEST_F(NotifyServerMasked, EmptyRecordEndsTheMaskedWalk)
{
    {
        NotifyServer s;
        s.AddClient(&a, 1);
        s.Add(nullptr);
        s.AddClient(&b, 1);
        s.Notify(&msg, 1);
        EXPECT_EQ(log, (std::vector<std::string>{"b:m"})); // a is before the empty record
        log.clear();
        s.Notify(&msg);
        EXPECT_EQ(log, (std::vector<std::string>{"a:m", "b:m"}));
        EXPECT_EQ(s.GetNotify(1), nullptr);
        s.DetachClient(nullptr);
        EXPECT_EQ(s.GetSize(), 3);
        EXPECT_EQ(log.size(), 2u);
    }
    EXPECT_EQ(a.m_nRef, 1u);
    EXPECT_EQ(b.m_nRef, 1u);
}

// Mend: a masked AddClient while plain clients are listed would switch the
// server to masked mode and read the bare pointers as records.
TEST_F(NotifyServerMasked, MaskedAddAfterPlainClientsIsRefused)
{
    NotifyServer s;
    s.AddClient(&a);
    s.AddClient(&b, 4);
    EXPECT_EQ(s.GetMode(), NotifyServer::eModePlain);
    EXPECT_EQ(s.GetSize(), 1);
    EXPECT_EQ(b.m_nRef, 1u);
    s.Notify(&msg);
    s.Notify(&msg, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"a:m"}));
    EXPECT_EQ(s.GetNotify(0), &a);

    // Once the plain clients are gone, the first masked add switches modes.
    s.DetachClient(&a);
    s.AddClient(&b, 4);
    EXPECT_EQ(s.GetMode(), NotifyServer::eModeMasked);
    EXPECT_EQ(b.m_nRef, 2u);
}

// ---- RefMgr and Reference -----------------------------------------------------------

struct QueryClient : IQueryClient {
    explicit QueryClient(std::vector<std::string>* log, std::string name) : m_pLog(log), m_name(std::move(name)) {}
    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_nRef; }
    ULONG Release() override { return --m_nRef; }
    HRESULT Reserved1() override { return S_OK; }
    HRESULT OnFinalRelease(void* x, void* y) override
    {
        m_pLog->push_back(m_name + (x == y ? "=" : "!"));
        if (m_action)
            m_action();
        return S_OK;
    }
    std::vector<std::string>* m_pLog;
    std::string m_name;
    ULONG m_nRef = 1;
    std::function<void()> m_action;
};

TEST(RefMgr, AddFindRemoveAndFinalRelease)
{
    std::vector<std::string> log;
    QueryClient p(&log, "p"), q(&log, "q"), r(&log, "r");
    RefMgr m;
    m.AddClient(&p);
    m.AddClient(&q);
    m.AddClient(&p);
    EXPECT_EQ(m.GetSize(), 2);
    EXPECT_EQ(m.Find(&q), 1);
    EXPECT_EQ(m.Find(&r), -1);
    EXPECT_EQ(p.m_nRef, 1u);
    int x = 0;
    m.OnFinalRelease(&x, &x);
    EXPECT_EQ(log, (std::vector<std::string>{"p=", "q="}));
    EXPECT_TRUE(m.RemoveClient(&p));
    EXPECT_FALSE(m.RemoveClient(&p));
    EXPECT_EQ(m.GetSize(), 1);
}

TEST(RefMgr, FinalReleaseReadsTheCountAfresh)
{
    std::vector<std::string> log;
    QueryClient p(&log, "p"), q(&log, "q"), r(&log, "r");
    RefMgr m;
    m.AddClient(&p);
    m.AddClient(nullptr); // skipped
    m.AddClient(&q);
    p.m_action = [&] { m.AddClient(&r); };
    int x = 0, y = 0;
    m.OnFinalRelease(&x, &y);
    EXPECT_EQ(log, (std::vector<std::string>{"p!", "q!", "r!"}));
}

TEST(Reference, CountsWithoutReleasing)
{
    std::vector<std::string> log;
    QueryClient p(&log, "p");
    Reference none(nullptr);
    EXPECT_FALSE(none.Release());
    EXPECT_EQ(none.m_nCount, 0u);
    Reference r(&p);
    EXPECT_EQ(r.m_nCount, 1u);
    EXPECT_EQ(r.AddRef(), 2u);
    EXPECT_TRUE(r.Release());
    EXPECT_FALSE(r.Release());
    EXPECT_FALSE(r.Release());
    EXPECT_EQ(r.m_nCount, 0u);
    EXPECT_EQ(p.m_nRef, 1u);
    Reference c;
    EXPECT_EQ(c.m_pClient, nullptr);
    c = Reference(&p);
    EXPECT_EQ(c.m_pClient, &p);
    EXPECT_EQ(c.m_nCount, 1u);
}

} // namespace
