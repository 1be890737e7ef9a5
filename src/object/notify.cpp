/*
 * Delivers messages to registered clients and keeps the client lists. NotifyServer works in one of
 * two modes: plain entries are bare client pointers without a reference, masked entries are heap
 * records holding a client, its mask and a counted reference. Each change to the entries raises
 * m_nVersion, by which a running notification notices that clients came or went. RefMgr is a
 * simpler list that passes on the final release.
 */
#include <ymbase/object/notify.h>

#include <ymbase/platform/exception.h>

#include <memory>
#include <unordered_set>
#include <utility>

namespace YM {

// ---- NotifyServer ---------------------------------------------------------------

NotifyServer::~NotifyServer()
{
    // Plain entries hold no reference and no record, so there is nothing to give back.
    if (m_nMode != eModeMasked)
        return;
    // The records move to a local array first, because Release runs client code that may reach
    // back into this server.
    CArray<void*> records(std::move(static_cast<CArray<void*>&>(*this)));
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        std::unique_ptr<Record> r(static_cast<Record*>(records[i]));
        if (r == nullptr)
            continue;
        try {
            r->client->Release();
        } catch (CException* e) {
            e->Delete();
        } catch (...) {
        }
    }
}

INotify* NotifyServer::ClientAt(INT_PTR i) const noexcept
{
    void* e = GetData()[i];
    if (m_nMode == eModeMasked)
        return e != nullptr ? static_cast<Record*>(e)->client : nullptr;
    return static_cast<INotify*>(e);
}

void NotifyServer::RemoveEntry(INT_PTR i) noexcept
{
    if (m_nMode == eModeMasked)
        delete static_cast<Record*>(GetData()[i]);
    RemoveAt(i);
    ++m_nVersion;
}

// Takes no reference, so a plain client must detach before it dies. Duplicates are ignored.
void NotifyServer::AddClient(INotify* client)
{
    if (client == nullptr || m_nMode != eModePlain || Find(client) >= 0)
        return;
    Add(client);
    ++m_nVersion;
}

void NotifyServer::AddClient(INotify* client, ULONG mask)
{
    if (client == nullptr || mask == 0)
        return;
    // Plain entries are bare INotify pointers, not records: switching now
    // would read them as records.
    if (m_nMode == eModePlain && GetSize() != 0)
        return;
    const int i = Find(client);
    if (i >= 0) {
        // Registering again widens the mask: 1 followed by 4 gives 5, with still one entry and one
        // reference.
        static_cast<Record*>(GetData()[i])->mask |= mask;
        return;
    }
    // The unique_ptr keeps the record until Add has succeeded. Mode and reference change only
    // after that, so a failed Add leaves the server as it was.
    auto record = std::make_unique<Record>(Record{client, mask});
    Add(record.get());
    record.release();
    ++m_nVersion;
    m_nMode = eModeMasked;
    client->AddRef();
}

void NotifyServer::DetachClient(INotify* client)
{
    const int i = client != nullptr ? Find(client) : -1;
    if (i < 0)
        return;
    // Plain clients get neither the null message nor a Release, since no reference was taken.
    if (m_nMode != eModeMasked) {
        RemoveAt(i);
        ++m_nVersion;
        return;
    }
    // The entry goes first, so that the client sees a server without it.
    std::unique_ptr<Record> record(static_cast<Record*>(GetData()[i]));
    RemoveAt(i);
    ++m_nVersion;
    // Exceptions stop here so that the Release below is reached.
    try {
        client->OnNotify(nullptr);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    client->Release();
}

int NotifyServer::Find(const INotify* client) const noexcept
{
    const INT_PTR n = GetSize();
    for (INT_PTR i = 0; i < n; ++i)
        if (ClientAt(i) == client)
            return int(i);
    return -1;
}

INotify* NotifyServer::GetNotify(int index) const
{
    static_cast<void>(GetAt(index)); // throws outside 0 to count - 1
    return ClientAt(index);
}

// The clients listed now, in the walk's order, are each called once. While
// the entries are unchanged every one of them is still listed; after a change
// (a client added or detached clients, or one raised) they are checked
// against the clients listed then, so a detached client is never called.
void NotifyServer::NotifyClients(void* message, const ULONG* mask)
{
    const INT_PTR n = GetSize();
    if (n == 0)
        return;
    // Calls go through a copy of the list, because OnNotify may add or detach clients.
    std::unique_ptr<INotify*[]> clients(new INotify*[std::size_t(n)]);
    INT_PTR count = 0;
    if (mask == nullptr) {
        for (INT_PTR i = 0; i < n; ++i)
            if (INotify* c = ClientAt(i))
                clients[count++] = c;
    } else {
        // Masked clients are called last to first. With masks 1, 2, 3 and a message mask of 2, the
        // third is called, then the second.
        for (INT_PTR i = n - 1; i >= 0; --i) {
            const auto* r = static_cast<const Record*>(GetData()[i]);
            if (r == nullptr)
                break;
            if ((r->mask & *mask) != 0)
                clients[count++] = r->client;
        }
    }

    uint64_t seen = m_nVersion;
    bool changed = false;
    std::unordered_set<const INotify*> listed;
    for (INT_PTR k = 0; k < count; ++k) {
        INotify* c = clients[k];
        if (m_nVersion != seen) {
            listed.clear();
            for (INT_PTR i = 0; i < GetSize(); ++i)
                listed.insert(ClientAt(i));
            seen = m_nVersion;
            changed = true;
        }
        if (changed && listed.count(c) == 0)
            continue;
        bool failed = false;
        try {
            c->OnNotify(message);
        } catch (CException* e) {
            e->Delete();
            failed = true;
        } catch (...) {
            failed = true;
        }
        if (failed) {
            // Looked up again, since the call may have moved the entry or removed it.
            const int i = Find(c);
            if (i >= 0)
                RemoveEntry(i);
        }
    }
}

void NotifyServer::Notify(void* message)
{
    if (m_bEnabled)
        NotifyClients(message, nullptr);
}

void NotifyServer::Notify(void* message, ULONG mask)
{
    // The mode test is required: NotifyClients reads entries as records when it gets a mask.
    if (m_bEnabled && m_nMode == eModeMasked)
        NotifyClients(message, &mask);
}

// ---- RefMgr ---------------------------------------------------------------------

RefMgr::~RefMgr() = default;

void RefMgr::AddClient(IQueryClient* client)
{
    if (Find(client) < 0)
        Add(client);
}

int RefMgr::Find(const IQueryClient* client) const noexcept
{
    const INT_PTR n = GetSize();
    for (INT_PTR i = 0; i < n; ++i)
        if (GetData()[i] == client)
            return int(i);
    return -1;
}

bool RefMgr::RemoveClient(IQueryClient* client)
{
    const int i = Find(client);
    if (i < 0)
        return false;
    RemoveAt(i);
    return true;
}

void RefMgr::OnFinalRelease(void* a, void* b)
{
    // The size is read on each pass, so a list shortened by a call is not read past its end.
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (auto* c = static_cast<IQueryClient*>(GetData()[i]))
            c->OnFinalRelease(a, b);
}

} // namespace YM
