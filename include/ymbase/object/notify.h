#pragma once
// Notification: NotifyServer (a list of INotify clients that receive a
// message, optionally filtered by a bit mask), RefMgr (a list of query
// clients told when a query's last reference goes) and Reference (a counted
// handle to one query client). The interfaces are those of
// object/interfaces.h, implemented by other modules.
#include <ymbase/object/interfaces.h>
#include <ymbase/platform/array.h>
#include <ymbase/platform/export.h>
#include <ymbase/platform/types.h>

#include <cstdint>

namespace YM {

// A server holds plain clients or masked clients, never both. In plain mode
// (0) each entry is an INotify*, borrowed. In masked mode (1) each entry is a
// Record owned by the server, which holds one reference on its client until
// DetachClient or its own destruction. Clients are unique: a client is
// listed once.
//
// Notify is re-entrant: a client may add or detach clients, or notify again,
// from inside OnNotify. A walk calls the clients listed when it starts, each
// at most once, skipping those detached meanwhile (a client added during the
// walk is first notified by the next one). A client whose OnNotify raises is
// removed (its record freed without Release) and the exception is swallowed;
// the others are still notified. The server must outlive its own Notify
// calls, and its entries are changed only through its own operations.
class YM_API NotifyServer : public CArray<void*> {
public:
    // A masked entry.
    struct Record {
        INotify* client;
        ULONG mask;
    };
    enum EMode : int32_t { eModePlain = 0, eModeMasked = 1 };

    // No entries, plain mode, enabled.
    NotifyServer() noexcept = default;
    NotifyServer(const NotifyServer&) = delete;
    NotifyServer& operator=(const NotifyServer&) = delete;
    // In masked mode, Release on every client and frees the records; the
    // entries are emptied first, so a client that detaches itself from
    // inside that Release finds nothing to detach.
    ~NotifyServer() override;

    // Appends client (no reference taken) when it is not null, not listed and
    // the server is in plain mode; otherwise nothing.
    void AddClient(INotify* client);
    // Nothing when client is null or mask is 0, or while plain clients are
    // listed. A listed client's mask becomes mask OR the given one (no second
    // reference). Otherwise appends {client, mask}, calls client->AddRef and
    // switches to masked mode for good.
    void AddClient(INotify* client, ULONG mask);
    // When listed: removes its entry; in masked mode the client then receives
    // OnNotify(null) (an exception from it is swallowed) and Release, and its
    // record is freed. A null client: nothing (not even an empty entry goes).
    void DetachClient(INotify* client);
    void Enable(bool enable) noexcept { m_bEnabled = enable; }
    bool IsEnabled() const noexcept { return m_bEnabled; }
    EMode GetMode() const noexcept { return m_nMode; }
    // Index of the client (compared by pointer), or -1.
    int Find(const INotify* client) const noexcept;
    // The client at index; outside 0 to count - 1 throws CInvalidArgException*
    // and changes nothing.
    INotify* GetNotify(int index) const;

    // Disabled: nothing. Else OnNotify(message) on every client from the
    // first to the last; masks play no part.
    void Notify(void* message);
    // Disabled or plain mode: nothing. Else OnNotify(message) on every client
    // whose mask shares a bit with mask, from the last entry to the first; a
    // null entry ends the walk.
    void Notify(void* message, ULONG mask);

    EMode m_nMode = eModePlain;
    bool m_bEnabled = true;

private:
    INotify* ClientAt(INT_PTR i) const noexcept;
    // Removes the entry at i (freeing its record, without Release).
    void RemoveEntry(INT_PTR i) noexcept;
    // OnNotify(message) on every client first to last (no mask), or on the
    // records whose mask shares a bit with *mask, last to first up to an
    // empty record.
    void NotifyClients(void* message, const ULONG* mask);

    uint64_t m_nVersion = 0; // bumped by every change of the entries
};

// A list of borrowed query clients (IQueryClient*, not counted).
class YM_API RefMgr : public CArray<void*> {
public:
    RefMgr() noexcept = default;
    // A copy lists the same (borrowed) clients.
    RefMgr(const RefMgr&) = default;
    RefMgr& operator=(const RefMgr&) = default;
    ~RefMgr() override;

    // Appends client unless it is already listed (no reference taken).
    void AddClient(IQueryClient* client);
    // Index of the client, or -1.
    int Find(const IQueryClient* client) const noexcept;
    // True when client was listed and is now removed.
    bool RemoveClient(IQueryClient* client);
    // OnFinalRelease(a, b) on every non-null client in index order, reading
    // the count afresh before each step. A client's exception reaches the
    // caller.
    void OnFinalRelease(void* a, void* b);
};

// A counted handle to one query client; nothing is destroyed or released
// through it.
class YM_API Reference {
public:
    // No client, count 0.
    Reference() noexcept = default;
    // Count 1 when client is not null, else 0.
    explicit Reference(IQueryClient* client) noexcept : m_pClient(client), m_nCount(client != nullptr ? 1 : 0) {}
    Reference(const Reference&) noexcept = default;
    Reference& operator=(const Reference&) noexcept = default;

    // Count + 1; the new count.
    ULONG AddRef() noexcept { return ++m_nCount; }
    // Count - 1 unless it is 0; whether it is still above 0.
    bool Release() noexcept
    {
        if (m_nCount != 0)
            --m_nCount;
        return m_nCount > 0;
    }

    IQueryClient* m_pClient = nullptr;
    ULONG m_nCount = 0;
};

} // namespace YM
