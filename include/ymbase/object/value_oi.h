#pragma once
// Value objects: one value of the library behind a component interface.
//   BlobOI      a byte blob behind IBlob;
//   RangeR1OI   an interval of the real line behind IRange (aggregatable);
//   RangeS1OI   an arc of the circle behind IRange (aggregatable; answers
//               IRange only, not IUnknown);
//   SetR1OI     a set of real intervals behind ISetR1_YM;
//   DataContext the two settings that travel with a data request, behind
//               IDataContext.
// The value shown (blob, interval, arc, set) is not owned unless a
// constructor says so, and must outlive the object. Interface methods return
// the result codes of object/results.h, write nothing on failure and never
// throw.
#include <ymbase/circle/range_s1.h>
#include <ymbase/data/blob.h>
#include <ymbase/interval/range_r1.h>
#include <ymbase/interval/set_r1.h>
#include <ymbase/object/interface_map.h>
#include <ymbase/object/interfaces.h>
#include <ymbase/object/ref_obj.h>
#include <ymbase/platform/com.h>
#include <ymbase/platform/export.h>

namespace YM {

class Dictionary;

// ---- BlobOI --------------------------------------------------------------------

// Count 0 at construction (every constructor): handed out by QueryInterface.
// Answers IBlob and IUnknown (the XBlob member); no identity query.
class YM_API BlobOI : public RefObj {
public:
    class YM_API XBlob : public InterfaceImpl<BlobOI, IBlob> {
    public:
        using InterfaceImpl::InterfaceImpl;
        // Null size: 0x8002000F; the active blob's GetSize().
        HRESULT GetSize(ULONG* size) override;
        // Reads the file at path into the active blob: S_OK, or the plain
        // number 2 when it cannot be read (a null path included).
        HRESULT Read(const char* path) override;
        // Writes the active blob to the file at path: S_OK, else E_UNEXPECTED
        // (null path: 0x8002000F).
        HRESULT Write(const char* path) override;
        // Null data: 0x8002000F. The active blob takes the bytes of the
        // one-dimensional array of one-byte elements; 0x8002000F when the
        // array is refused, E_OUTOFMEMORY when no memory.
        HRESULT Copy(SAFEARRAY** data) override;
        // Null data: 0x8002000F. *data = a new VT_UI1 array holding the blob
        // (the caller destroys it); E_OUTOFMEMORY when it cannot be made.
        HRESULT CopyTo(SAFEARRAY** data) override;
    };

    // The active blob is the embedded one, empty.
    BlobOI();
    // The embedded blob holds its own copy of the size bytes at data (none
    // for a null data: size zero bytes).
    BlobOI(ULONG size, unsigned char* data);
    // Shows blob (not owned); a null blob means the embedded one.
    explicit BlobOI(HVBlob* blob);
    // With separate, the active blob is a new blob owned by this object: a
    // BlobCached when cached is set, else a plain HVBlob. The cached flag
    // takes cached.
    BlobOI(bool separate, bool cached);
    // The source's count and by-value flag; a deep copy of the embedded
    // blob; the active blob is this copy's embedded one when the source used
    // its own, a deep copy (owned) of a blob the source owns, or else the
    // same shown blob.
    BlobOI(const BlobOI& source);
    BlobOI& operator=(const BlobOI&) = delete;
    // Destroys the embedded blob and an owned separate blob.
    ~BlobOI() override;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;

    // Count 0, cached flag clear, the active blob the embedded one (an owned
    // separate blob is deleted first).
    void Construct();
    // The blob that the interface reads and writes.
    HVBlob* GetActiveBlob() const { return m_pBlob; }

    XBlob m_xBlob{this};
    HVBlob m_blob{true}; // the embedded blob; frees the buffers it gets
    HVBlob* m_pBlob = &m_blob;
    bool m_bCached = false;

private:
    void DropSeparate();
    bool m_bOwnsSeparate = false;
};

// ---- RangeR1OI and RangeS1OI ------------------------------------------------------

// An interval object keeps its own count (0 at construction) or, once an
// outer IUnknown is attached, forwards AddRef and Release to it and lives
// inside that outer object. Without an outer it destroys itself at count 0.
class YM_API RangeR1OI : public RangeR1 {
public:
    class YM_API XRange : public InterfaceImpl<RangeR1OI, IRange> {
    public:
        using InterfaceImpl::InterfaceImpl;
        // No shown interval: E_UNEXPECTED; null value: 0x8002000F; else a.
        HRESULT GetMin(double* value) override;
        // Null value: 0x8002000F; no shown interval: E_UNEXPECTED; else b.
        HRESULT GetMax(double* value) override;
        // Read-only: 120; no shown interval: E_UNEXPECTED; else the shown
        // interval's virtual Set(a, b); S_OK.
        HRESULT SetRange(double a, double b) override;
    };

    // The empty interval, showing itself; count 0, no outer, not read-only.
    RangeR1OI();
    // The interval fields, the count, the outer and the read-only flag; the
    // shown interval is this copy when the source showed itself, else the
    // same one.
    RangeR1OI(const RangeR1OI& source);
    // As the copy constructor, except that this object keeps its own count
    // (references held on it stay right).
    RangeR1OI& operator=(const RangeR1OI& source);
    ~RangeR1OI() override;

    // Null ppv: 0x8002000F. IRange and IUnknown: XRange, AddRef, S_OK.
    // Anything else: null, E_NOINTERFACE.
    HRESULT QueryInterface(REFIID riid, void** ppv);
    // With an outer: the outer's AddRef / Release and its result. Otherwise
    // count + 1 / count - 1, destroying the object at 0 (result 0).
    ULONG AddRef();
    ULONG Release();

    // Changes the shown interval (not owned; null: none).
    void AttachRange(RangeR1* range) { m_pRange = range; }
    // Stores outer without a reference; from then on outer's count governs.
    void AttachUnknown(IUnknown* outer) { m_pOuter = outer; }

    XRange m_xRange{this};
    RangeR1* m_pRange = this;
    IUnknown* m_pOuter = nullptr;
    ULONG m_nRefCount = 0;
    bool m_bReadOnly = false;
};

class YM_API RangeS1OI : public RangeS1 {
public:
    class YM_API XRange : public InterfaceImpl<RangeS1OI, IRange> {
    public:
        using InterfaceImpl::InterfaceImpl;
        // No shown arc: E_UNEXPECTED; null value: 0x8002000F; the arc's start
        // (GetA).
        HRESULT GetMin(double* value) override;
        // Null value: 0x8002000F; no shown arc: E_UNEXPECTED; the stored end b.
        HRESULT GetMax(double* value) override;
        // No shown arc: E_UNEXPECTED; a or b not a valid angle
        // (S1::IsValid): 0x8002000F; else the arc's Set(a, b); S_OK.
        HRESULT SetRange(double a, double b) override;
    };

    // Shows nothing; count 0, no outer.
    RangeS1OI();
    // Shows arc (not owned).
    explicit RangeS1OI(RangeS1* arc);
    // The arc fields, the shown arc (this copy when the source showed
    // itself), the outer and the count.
    RangeS1OI(const RangeS1OI& source);
    // As the copy constructor; this object keeps its own count.
    RangeS1OI& operator=(const RangeS1OI& source);
    ~RangeS1OI() override;

    // Null ppv: 0x8002000F. IRange: XRange, AddRef, S_OK. Anything else,
    // IUnknown included: null, E_NOINTERFACE.
    HRESULT QueryInterface(REFIID riid, void** ppv);
    ULONG AddRef();
    ULONG Release();

    void AttachRange(RangeS1* arc) { m_pArc = arc; }
    void AttachUnknown(IUnknown* outer) { m_pOuter = outer; }

    XRange m_xRange{this};
    RangeS1* m_pArc = nullptr;
    IUnknown* m_pOuter = nullptr;
    ULONG m_nRefCount = 0;
};

// ---- SetR1OI ----------------------------------------------------------------------------

// Count 1 at construction. Answers ISetR1_YM and IUnknown; no identity query.
class YM_API SetR1OI : public RefObj {
public:
    // Each method: a null out pointer gives S_OK and does nothing; then no
    // shown set gives E_UNEXPECTED.
    class YM_API XSetR1_YM : public InterfaceImpl<SetR1OI, ISetR1_YM> {
    public:
        using InterfaceImpl::InterfaceImpl;
        // -1 when the set holds no interval, else 0.
        HRESULT IsEmpty(VARIANT_BOOL* empty) override;
        // The number of intervals.
        HRESULT GetCount(LONG* count) override;
        // index outside 0 to count - 1: 0x8002000B. limits[0] and limits[1]
        // receive the interval's lower and upper limit.
        HRESULT GetAt(LONG index, double* limits) override;
    };

    // No set.
    SetR1OI();
    // Shows set (not owned).
    explicit SetR1OI(SetR1* set);
    // With ownSet, a new empty owned set.
    explicit SetR1OI(bool ownSet);
    // The source's count and by-value flag; a copy of an owned set (owned by
    // the copy), or the same shown set.
    SetR1OI(const SetR1OI& source);
    SetR1OI& operator=(const SetR1OI&) = delete;
    // Deletes an owned set.
    ~SetR1OI() override;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;

    XSetR1_YM m_xSetR1_YM{this};
    SetR1* m_pSet = nullptr;
    bool m_bOwnSet = false;
};

// ---- DataContext ------------------------------------------------------------------------

// Count 1 at construction. Answers IDataContext, IUnknown and the identity
// query (the object). Run-time class "DataContext".
class YM_API DataContext : public RefObj {
    YM_DECLARE_DYNAMIC(DataContext)
public:
    class YM_API XDataContext : public InterfaceImpl<DataContext, IDataContext> {
    public:
        using InterfaceImpl::InterfaceImpl;
        // verbose = (verbose != 0); S_OK.
        HRESULT SetVerbose(VARIANT_BOOL verbose) override;
        // suppress-warnings = (suppress != 0); S_OK.
        HRESULT SetSuppressWarnings(VARIANT_BOOL suppress) override;
    };

    // Verbose set, suppress-warnings clear, count 1.
    DataContext() = default;
    // The count and by-value flag, and both flags.
    DataContext(const DataContext& source);
    DataContext& operator=(const DataContext&) = delete;
    ~DataContext() override;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;

    // Slot after RefObj's: verbose set, suppress-warnings clear.
    virtual void Reset();
    // Both flags of source; nothing for null.
    void Copy(const DataContext* source);
    // Nothing for null. The bool entry "Verbose", when present, sets verbose
    // to its value; "NeedWarnings", when present, sets suppress-warnings to
    // its negation; a missing entry leaves its flag.
    void Copy(const Dictionary* params);

    XDataContext m_xDataContext{this};
    bool m_bVerbose = true;
    bool m_bSuppressWarnings = false;
};

} // namespace YM
