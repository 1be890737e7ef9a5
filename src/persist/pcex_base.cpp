// The engine's element stack, indentation, lookups, attributes and resources.
#include <ymbase/persist/pcex_base.h>

#include <ymbase/persist/number_text.h>
#include <ymbase/platform/com.h>
#include <ymbase/platform/maps.h>
#include <ymbase/platform/exception.h>
#include <ymbase/platform/system.h>
#include <ymbase/text/name_compare.h>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace YM {

// Lookup state kept between lookups, valid for one document revision.
//
// A parent's children are first looked up by plain walks. The last indexed
// walk is remembered (parent, name, k, node), so that asking for k + 1 next
// continues from there. Walks longer than kShortWalk add their length to the
// parent's account; when it exceeds kIndexAfter the parent gets a name index,
// built incrementally: the element children are scanned in document order
// only as far as a lookup needs, and each scanned one enters a hash table
// that links it to the earlier children of its name. A name absent from the
// scanned part is therefore absent from all children before the scan point,
// so the first match found by scanning on is the plain walk's first match.
struct PCExBase::LookupCache {
    static constexpr uint32_t kShortWalk = 8;
    static constexpr uint32_t kIndexAfter = 64;
    static constexpr uint32_t kNone = UINT32_MAX;

    struct Slot {
        uint32_t hash = 0;
        uint32_t head = kNone; // ordinal of the first element of the name; kNone: free
    };
    struct Entry {
        XmlElement e;
        uint32_t nextSame; // the next scanned element of the same name
        uint32_t last;     // for a head: the last scanned element of its name
        uint32_t count;    // for a head: the number of scanned elements of its name
    };
    struct NameIndex {
        // The next child elements not scanned yet, fetched a few ahead so that
        // their table slots are in cache when a load in document order asks.
        static constexpr uint32_t kAhead = 4;
        struct Ahead {
            XmlElement e;
            std::string_view name;
            uint32_t hash = 0;
        };
        Ahead ahead[kAhead];
        uint32_t aheadPos = 0, aheadCount = 0;
        bool fetchedAll = false;       // no child element after the last fetched
        bool complete = false;         // every child scanned
        std::vector<Slot> slots;       // a power of two, at most half used
        uint32_t used = 0;
        std::vector<Entry> elems;      // scanned element children, document order

        // Sized for the parent's element children up front: no regrowth while
        // a load scans them.
        explicit NameIndex(const XmlNode& parent)
        {
            size_t n = size_t(parent.GetChildElementCount());
            size_t size = 64;
            while (size < 2 * n)
                size *= 2;
            slots.resize(size);
            elems.reserve(n);
            Ahead& a = ahead[0];
            a.e = parent.GetFirstChildElement(&a.name);
            if (a.e)
                Fetched(a);
            else
                fetchedAll = true;
            Fill();
        }

        const Ahead* Next() const { return aheadCount ? &ahead[aheadPos] : nullptr; }

        void Fetched(Ahead& a)
        {
            a.hash = Hash(a.name);
            __builtin_prefetch(&slots[a.hash & (slots.size() - 1)]);
            ++aheadCount;
        }
        void Fill()
        {
            while (aheadCount > 0 && aheadCount < kAhead && !fetchedAll) {
                const Ahead& last = ahead[(aheadPos + aheadCount - 1) % kAhead];
                Ahead& a = ahead[(aheadPos + aheadCount) % kAhead];
                a.e = last.e.GetNextSiblingElement(&a.name);
                if (a.e)
                    Fetched(a);
                else
                    fetchedAll = true;
            }
        }

        uint32_t Find(std::string_view name, uint32_t hash) const
        {
            size_t mask = slots.size() - 1;
            for (size_t i = hash & mask;; i = (i + 1) & mask) {
                const Slot& s = slots[i];
                if (s.head == kNone)
                    return kNone;
                if (s.hash == hash && hvNameEqual(elems[s.head].e.GetNodeName(), name))
                    return s.head;
            }
        }
        void Grow()
        {
            std::vector<Slot> old(slots.size() * 2);
            old.swap(slots);
            size_t mask = slots.size() - 1;
            for (const Slot& s : old)
                if (s.head != kNone) {
                    size_t i = s.hash & mask;
                    while (slots[i].head != kNone)
                        i = (i + 1) & mask;
                    slots[i] = s;
                }
        }
        // Enters e named name; returns the ordinal of the head of its name.
        uint32_t Add(const XmlElement& e, std::string_view name, uint32_t hash)
        {
            uint32_t head = Find(name, hash);
            if (head == kNone)
                return AddNew(e, hash);
            uint32_t ord = uint32_t(elems.size());
            elems.push_back(Entry{e, kNone, ord, 1});
            elems[elems[head].last].nextSame = ord;
            elems[head].last = ord;
            elems[head].count++;
            return head;
        }
        // Enters e, whose name is known to be absent from the table.
        uint32_t AddNew(const XmlElement& e, uint32_t hash)
        {
            uint32_t ord = uint32_t(elems.size());
            elems.push_back(Entry{e, kNone, ord, 1});
            if (2 * (used + 1) > slots.size())
                Grow();
            size_t mask = slots.size() - 1;
            size_t i = hash & mask;
            while (slots[i].head != kNone)
                i = (i + 1) & mask;
            slots[i] = Slot{hash, ord};
            ++used;
            return ord;
        }
        // Scans on until the name has more than k elements or the children end;
        // returns the head of the name or kNone.
        uint32_t ScanFor(std::string_view name, uint32_t hash, uint32_t k)
        {
            uint32_t head = Find(name, hash);
            while ((head == kNone || elems[head].count <= k) && !complete) {
                if (!aheadCount) {
                    complete = true;
                    break;
                }
                Ahead c = ahead[aheadPos];
                aheadPos = (aheadPos + 1) % kAhead;
                if (--aheadCount == 0 && !fetchedAll) {
                    // Fill continues from the last fetched element.
                    Ahead& a = ahead[aheadPos];
                    a.e = c.e.GetNextSiblingElement(&a.name);
                    if (a.e)
                        Fetched(a);
                    else
                        fetchedAll = true;
                }
                Fill();
                if (head == kNone && c.hash == hash && hvNameEqual(c.name, name)) {
                    // The first child of the name: it cannot be in the table.
                    head = AddNew(c.e, c.hash);
                } else {
                    Add(c.e, c.name, c.hash);
                }
            }
            return head;
        }
    };
    struct Parent {
        uint64_t steps = 0;
        std::unique_ptr<NameIndex> index;
    };

    uint64_t revision = 0;
    std::unordered_map<const void*, Parent> parents;
    const void* lastKey = nullptr; // the parent of the last lookup with an index
    NameIndex* lastIndex = nullptr;
    // The last indexed walk.
    XmlNode memoParent;
    std::string memoName;
    int memoK = -1;
    XmlElement memoNode;
    uint32_t memoOrd = kNone; // its ordinal when found through an index
    // The number of elements of the document, -1 until counted.
    int64_t elementCount = -1;
    // Scratch text of value reads.
    std::string text;

    void Sync(const XmlNode& node)
    {
        uint64_t r = node.GetDocumentRevision();
        if (r != revision) {
            revision = r;
            parents.clear();
            lastKey = nullptr;
            lastIndex = nullptr;
            memoParent = XmlNode();
            memoK = -1;
            memoNode = XmlElement();
            memoOrd = kNone;
            elementCount = -1;
        }
    }

    NameIndex* IndexOf(const XmlNode& parent)
    {
        if (parent.GetHandle() == lastKey)
            return lastIndex;
        auto it = parents.find(parent.GetHandle());
        if (it == parents.end() || !it->second.index)
            return nullptr;
        lastKey = parent.GetHandle();
        lastIndex = it->second.index.get();
        return lastIndex;
    }

    static uint32_t Hash(std::string_view s)
    {
        const uint64_t h = detail::HashBytes(s.data(), s.size());
        return uint32_t(h ^ (h >> 32));
    }

    bool MemoFor(const XmlNode& parent, const char* name, int k) const
    {
        return memoK >= 0 && memoK <= k && memoParent == parent && hvNameEqual(memoName, name);
    }
    void Remember(const XmlNode& parent, const char* name, int k, const XmlElement& e, uint32_t ord)
    {
        if (memoParent != parent || !hvNameEqual(memoName, name)) {
            memoParent = parent;
            memoName = name;
        }
        memoK = k;
        memoNode = e;
        memoOrd = ord;
    }
};

namespace {

// The plain walk: the element child counted k among those named name.
XmlElement WalkFrom(XmlNode c, const char* name, int counted, int k, uint32_t& steps)
{
    for (; c; c = c.GetNextSibling()) {
        ++steps;
        if (c.GetNodeType() == eXmlNodeElement && hvNameEqual(c.GetNodeName(), name)) {
            if (++counted == k)
                return c.AsElement();
        }
    }
    return {};
}

} // namespace

XmlElement PCExBase::FindChild(const XmlNode& parent, const char* name, int k)
{
    if (!parent || !name || k < 0)
        return {};
    if (!m_pLookup)
        m_pLookup = std::make_unique<LookupCache>();
    LookupCache& lc = *m_pLookup;
    lc.Sync(parent);
    if (LookupCache::NameIndex* ix = lc.IndexOf(parent)) {
        // A load in document order asks for the next unscanned element: its
        // name's hash is known already.
        std::string_view n;
        uint32_t hash;
        const LookupCache::NameIndex::Ahead* a = ix->Next();
        if (a && std::strncmp(name, a->name.data(), a->name.size()) == 0 && name[a->name.size()] == '\0') {
            n = a->name;
            hash = a->hash;
        } else {
            n = name;
            hash = LookupCache::Hash(n);
        }
        uint32_t head = ix->ScanFor(n, hash, uint32_t(k));
        if (head == LookupCache::kNone || ix->elems[head].count <= uint32_t(k))
            return {};
        uint32_t ord = head;
        int from = 0;
        if (lc.MemoFor(parent, name, k) && lc.memoOrd != LookupCache::kNone) {
            ord = lc.memoOrd;
            from = lc.memoK;
        }
        for (; from < k; ++from)
            ord = ix->elems[ord].nextSame;
        if (k > 0)
            lc.Remember(parent, name, k, ix->elems[ord].e, ord);
        return ix->elems[ord].e;
    }
    uint32_t steps = 0;
    XmlElement found;
    if (lc.MemoFor(parent, name, k) && lc.memoOrd == LookupCache::kNone) {
        found = lc.memoK == k ? lc.memoNode : WalkFrom(lc.memoNode.GetNextSibling(), name, lc.memoK, k, steps);
    } else {
        found = WalkFrom(parent.GetFirstChild(), name, -1, k, steps);
    }
    if (found && k > 0)
        lc.Remember(parent, name, k, found, LookupCache::kNone);
    if (steps > LookupCache::kShortWalk) {
        LookupCache::Parent& p = lc.parents[parent.GetHandle()];
        p.steps += steps;
        if (p.steps > LookupCache::kIndexAfter && !p.index) {
            p.index = std::make_unique<LookupCache::NameIndex>(parent);
            if (lc.memoParent == parent)
                lc.memoK = -1; // the memo of a plain walk has no ordinal
        }
    }
    return found;
}

std::string& PCExBase::ScratchText()
{
    if (!m_pLookup)
        m_pLookup = std::make_unique<LookupCache>();
    return m_pLookup->text;
}

// ---- construction and mode

PCExBase::PCExBase() = default;

PCExBase::PCExBase(PC* pc, XmlDocumentRef doc) : m_pPC(pc), m_pDoc(std::move(doc))
{
    m_nCurResource = (pc && pc->m_nMode == 0) ? -1 : 0;
}

PCExBase::~PCExBase()
{
    delete[] m_stack.m_pElements;
}

void PCExBase::Construct()
{
    m_bIndent = true;
    m_pPC = nullptr;
    m_nIndent = 0;
    m_nChildIndex = 0;
}

bool PCExBase::IsLoading() const
{
    return m_pPC && m_pPC->m_nMode == 0;
}

bool PCExBase::IsStoring() const
{
    return m_pPC && m_pPC->m_nMode == 1;
}

// ---- stack and indentation

XmlElement PCExBase::GetCurElem() const
{
    return m_stack.m_nCount > 0 ? m_stack.m_pElements[m_stack.m_nCount - 1] : XmlElement();
}

void PCExBase::SetCurElem(const XmlElement& e)
{
    if (m_stack.m_nCount > 0)
        m_stack.m_pElements[m_stack.m_nCount - 1] = e;
}

void PCExBase::Push(const XmlElement& e)
{
    if (!e)
        return;
    if (IsStoring() && m_bIndent)
        ++m_nIndent;
    if (m_stack.m_nCount == m_stack.m_nCapacity) {
        int32_t cap = m_stack.m_nCapacity ? m_stack.m_nCapacity * 2 : 1;
        XmlElement* grown = new XmlElement[size_t(cap)];
        for (int32_t i = 0; i < m_stack.m_nCount; ++i)
            grown[i] = m_stack.m_pElements[i];
        delete[] m_stack.m_pElements;
        m_stack.m_pElements = grown;
        m_stack.m_nCapacity = cap;
    }
    m_stack.m_pElements[m_stack.m_nCount++] = e;
}

void PCExBase::Push(const XmlNode& n)
{
    Push(n.AsElement());
}

void PCExBase::AppendChild(const XmlElement& e)
{
    AppendChild(static_cast<const XmlNode&>(e));
}

void PCExBase::AppendChild(const XmlNode& n)
{
    XmlElement cur = GetCurElem();
    if (!cur)
        return;
    AddTabs(cur);
    cur.AppendChild(n);
}

XmlElement PCExBase::PushElement(const char* name)
{
    if (!m_pDoc)
        ThrowXml(E_POINTER, "PushElement without a document");
    XmlElement cur = GetCurElem();
    if (!cur) {
        XmlElement e = m_pDoc->CreateElement(name);
        Push(e);
        return e;
    }
    // CreateElement, AddTabs and AppendChild in one step each: the element
    // is made directly as the last child of the current one.
    XmlElement e = m_bIndent ? m_pDoc->AppendElement(cur, name, Tabs()) : m_pDoc->AppendElement(cur, name);
    Push(e);
    return e;
}

XmlElement PCExBase::PushElement(const XmlElement& e)
{
    if (!e)
        return e;
    AppendChild(e);
    Push(e);
    return e;
}

void PCExBase::PopElement(bool flat)
{
    bool storing = IsStoring();
    if (storing && m_bIndent && m_nIndent > 0)
        --m_nIndent;
    if (m_stack.m_nCount == 0)
        return;
    XmlElement cur = GetCurElem();
    if (!flat && storing && cur.HasChildNodes())
        AddTabs(cur);
    m_stack.m_pElements[--m_stack.m_nCount] = XmlElement();
}

void PCExBase::PopIfLoading()
{
    if (IsLoading())
        PopElement(false);
}

void PCExBase::PopIfStoring()
{
    if (IsStoring())
        PopElement(false);
}

void PCExBase::AddTabs(const XmlElement& e)
{
    if (!m_bIndent || !e)
        return;
    if (!m_pDoc)
        ThrowXml(E_POINTER, "indentation without a document");
    m_pDoc->AppendTextNode(e, Tabs());
}

std::string_view PCExBase::Tabs()
{
    static constexpr char kTabs[] = "\n\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
    if (m_nIndent < sizeof kTabs - 1)
        return std::string_view(kTabs, size_t(m_nIndent) + 1);
    if (m_strTabs.size() != size_t(m_nIndent) + 1)
        m_strTabs = GetTabs();
    return m_strTabs;
}

std::string PCExBase::GetTabs() const
{
    std::string s(size_t(m_nIndent) + 1, '\t');
    s[0] = '\n';
    return s;
}

void PCExBase::PushIndent()
{
    if (m_bIndent)
        ++m_nIndent;
}

void PCExBase::PopIndent()
{
    if (m_bIndent && m_nIndent > 0)
        --m_nIndent;
}

void PCExBase::Pr() const
{
    char buf[96];
    XmlElement cur = GetCurElem();
    std::string line;
    if (cur) {
        std::snprintf(buf, sizeof buf, "PCExBase pCurNode: 0x%08x ",
                      unsigned(reinterpret_cast<uintptr_t>(cur.GetHandle()) & 0xFFFFFFFFu));
        line = buf;
        line += cur.GetNodeName();
        std::snprintf(buf, sizeof buf, " StackPosn: %d\n", GetStackPosn());
        line += buf;
    } else {
        std::snprintf(buf, sizeof buf, "PCExBase pCurNode: null StackPosn: %d\n", GetStackPosn());
        line = buf;
    }
    OutputDebugString(line);
}

// ---- elements, children and attributes

XmlElement PCExBase::PersistElement(const char* name, bool find)
{
    if (IsStoring())
        return PushElement(name);
    XmlElement cur = GetCurElem();
    if (!cur)
        return {};
    if (!find)
        return (name && hvNameEqual(cur.GetNodeName(), name)) ? cur : XmlElement();
    int k = m_nChildIndex;
    m_nChildIndex = 0;
    XmlElement e = FindChild(cur, name, k);
    if (e)
        Push(e);
    return e;
}

XmlElement PCExBase::PersistElement(const char* name, bool find, bool resource)
{
    XmlElement e = PersistElement(name, find);
    if (!e || !resource)
        return e;
    if (IsStoring()) {
        if (m_nCurResource >= 0) {
            e.SetAttribute("i", static_cast<long long>(m_nCurResource));
            ++m_nCurResource;
        }
    } else {
        m_nCurResource = -1;
        std::string text;
        int64_t id = 0;
        // The id is bounded as read, before any narrowing: 2^32 + 3 is no id 3.
        if (e.GetAttribute("i", text) && !text.empty() && hvReadInt64(text.c_str(), id) && id >= 0 &&
            id < DocumentElementCount())
            m_nCurResource = static_cast<int32_t>(id);
    }
    return e;
}

XmlElement PCExBase::PersistElementResource(const char* name, RefObj* obj)
{
    if (!m_bResources)
        return PersistElement(name, true);
    if (IsStoring() && m_nCurResource >= 0)
        m_resourceIds[obj] = m_nCurResource;
    return PersistElement(name, true, true);
}

XmlElement PCExBase::GetChild(const char* name, int index, const XmlElement& parent)
{
    return FindChild(parent, name, index);
}

int PCExBase::GetChildCount(const char* name)
{
    XmlElement cur = GetCurElem();
    if (!cur || !name)
        return 0;
    if (m_pLookup) {
        m_pLookup->Sync(cur);
        if (LookupCache::NameIndex* ix = m_pLookup->IndexOf(cur)) {
            std::string_view n(name);
            uint32_t head = ix->ScanFor(n, LookupCache::Hash(n), LookupCache::kNone - 1);
            return head == LookupCache::kNone ? 0 : int(ix->elems[head].count);
        }
    }
    int count = 0;
    for (XmlNode c = cur.GetFirstChild(); c; c = c.GetNextSibling())
        if (c.GetNodeType() == eXmlNodeElement && hvNameEqual(c.GetNodeName(), name))
            ++count;
    return count;
}

int PCExBase::GetChildElementCount(const XmlElement& e)
{
    int count = 0;
    for (XmlNode c = e.GetFirstChild(); c; c = c.GetNextSibling())
        if (c.GetNodeType() == eXmlNodeElement)
            ++count;
    return count;
}

bool PCExBase::HasChild(const char* name)
{
    return bool(FindChild(GetCurElem(), name, 0));
}

std::string PCExBase::GetAttribute(const XmlElement& e, const char* name)
{
    std::string v;
    e.GetAttribute(name, v);
    return v;
}

void PCExBase::GetAttribute(const char* name, std::string& value)
{
    XmlElement cur = GetCurElem();
    if (cur)
        value = GetAttribute(cur, name);
}

void PCExBase::SetAttribute(const XmlElement& e, const char* name, const std::string& value)
{
    if (!name || !*name || value.empty())
        return;
    e.SetAttribute(name, value);
}

void PCExBase::SetAttribute(const char* name, const std::string& value)
{
    XmlElement cur = GetCurElem();
    if (cur)
        SetAttribute(cur, name, value);
}

void PCExBase::PersistAttribute(const char* name, std::string& value)
{
    XmlElement cur = GetCurElem();
    if (!cur)
        return;
    if (IsStoring())
        SetAttribute(cur, name, value);
    else
        value = GetAttribute(cur, name);
}

// ---- resources and references

int32_t PCExBase::DocumentElementCount()
{
    XmlElement cur = GetCurElem();
    if (!cur)
        return 0;
    if (!m_pLookup)
        m_pLookup = std::make_unique<LookupCache>();
    m_pLookup->Sync(cur);
    if (m_pLookup->elementCount < 0) {
        // Every element of the document, or of the tree under the bottom of
        // the stack when the engine has no document.
        XmlNode top = m_pDoc ? m_pDoc->GetDocumentNode() : XmlNode(m_stack.m_pElements[0]);
        int64_t count = 0;
        std::vector<XmlNode> pending{top};
        while (!pending.empty()) {
            XmlNode n = pending.back();
            pending.pop_back();
            for (XmlNode c = n.GetFirstChild(); c; c = c.GetNextSibling())
                if (c.GetNodeType() == eXmlNodeElement) {
                    ++count;
                    pending.push_back(c);
                }
        }
        if (!m_pDoc && top)
            ++count;
        m_pLookup->elementCount = count;
    }
    return m_pLookup->elementCount > INT32_MAX ? INT32_MAX : int32_t(m_pLookup->elementCount);
}

int PCExBase::GetResourceId(void* obj) const
{
    if (!obj)
        return -1;
    auto it = m_resourceIds.find(obj);
    return it == m_resourceIds.end() ? -1 : it->second;
}

void* PCExBase::GetResource(int id) const
{
    if (id < 0 || id >= m_resources.GetSize())
        return nullptr;
    return m_resources.GetData()[id];
}

void PCExBase::SetCurResource(void* obj)
{
    if (m_nCurResource < 0)
        return;
    if (m_nCurResource >= m_resources.GetSize())
        m_resources.SetSize(INT_PTR(m_nCurResource) + 1);
    m_resources.GetData()[m_nCurResource] = obj;
    m_nCurResource = -1;
}

void PCExBase::UpdateResourceId(bool reference)
{
    m_nCurResource = -1;
    XmlElement cur = GetCurElem();
    if (!cur)
        return;
    std::string text;
    int64_t id = 0;
    if (!cur.GetAttribute(reference ? "r" : "i", text) || text.empty() || !hvReadInt64(text.c_str(), id))
        return;
    if (id >= 0 && id < DocumentElementCount())
        m_nCurResource = static_cast<int32_t>(id);
}

void* PCExBase::GetCurrentResource(bool reference)
{
    if (reference)
        UpdateResourceId(true);
    return GetResource(m_nCurResource);
}

void PCExBase::WriteReferenceElement(const char* name, void* obj)
{
    int id = GetResourceId(obj);
    if (id < 0)
        return;
    XmlElement e = PushElement(name);
    if (!e)
        return;
    e.SetAttribute("r", static_cast<long long>(id));
    PopElement(false);
}

void* PCExBase::ReadReferenceElement(const char* name)
{
    if (!name)
        return nullptr;
    int32_t saved = m_nCurResource;
    void* obj = nullptr;
    if (PersistElement(name, true)) {
        UpdateResourceId(true);
        obj = GetResource(m_nCurResource);
        PopElement(false);
    }
    m_nCurResource = saved;
    return obj;
}

void PCExBase::PersisReference(const char* name, void*& obj)
{
    if (IsStoring())
        WriteReferenceElement(name, obj);
    else
        obj = ReadReferenceElement(name);
}

} // namespace YM
