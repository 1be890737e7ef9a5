#pragma once
// Integers modulo a rank: ZGroup (one element and its last step), CyclSegment
// and RangeZGroup (runs of consecutive indices on the ring, with wrap-around)
// and NPair (a pair of integers with a chessboard distance).
//
// Factorising, the reduction most operations use: a negative value has the
// rank added once, then the remainder of integer division by the rank is
// taken (it keeps the sign of the dividend). So [-rank, -1] lands in
// [0, rank) while a value below -rank stays negative. Where an operation
// uses the plain remainder or a true modulo instead, its comment says so.
// Every reduction divides by the rank: a rank of 0 is outside the domain.
#include <ymbase/platform/export.h>
#include <ymbase/platform/object.h>

namespace YM {

// How a ZGroup's value last changed.
enum EIncremState : int {
    eIncremNone = 0, // after construction and assignment
    eIncremUp = 1,   // after ++
    eIncremDown = 2, // after --
};

class YM_API ZGroup {
public:
    int value = 0;                         // normally in [0, rank)
    EIncremState incremState = eIncremNone;
    int rank = 2;

    // Rank 2, value 0.
    ZGroup() = default;
    // The given rank, value 0.
    explicit ZGroup(int nRank);
    // The value factorised by the rank.
    ZGroup(int nRank, int nValue);
    // Copies value, state and rank.
    ZGroup(const ZGroup& z) = default;
    virtual ~ZGroup();

    // The value factorised by the rank; state eIncremNone.
    void Set(int nRank, int nValue);
    // value = v factorised by this rank; state eIncremNone.
    ZGroup operator=(int v);
    // Takes z's value only: this rank stays, so the result may be invalid;
    // state eIncremNone.
    ZGroup operator=(const ZGroup& z);

    int GetRank() const { return rank; }
    void SetRank(int nRank) { rank = nRank; }
    EIncremState GetIncrementState() const { return incremState; }
    // Factorises the stored value.
    void Factor();
    // rank >= 1, value < rank, value >= 0 unless the rank is 1.
    bool IsValid() const;

    // Results carry this rank; the other operand's rank is never read.
    ZGroup operator+(int n) const;          // value + n, factorised
    ZGroup operator-(int n) const;          // value - n, factorised
    ZGroup operator-(const ZGroup& z) const; // value - z.value, factorised
    ZGroup operator+(const ZGroup& z) const; // plain remainder of z.value + value
    ZGroup operator*(const ZGroup& z) const; // plain remainder of z.value * value
    // Plain remainder of value / z.value (integer division); z.value != 0.
    ZGroup operator/(const ZGroup& z) const;
    // In place; the increment state is kept.
    ZGroup operator+=(int n);            // factorised
    ZGroup operator-=(int n);            // factorised
    ZGroup operator-=(const ZGroup& z);  // factorised
    ZGroup operator+=(const ZGroup& z);  // plain remainder

    bool operator==(int v) const;  // against v factorised by this rank
    bool operator!=(int v) const { return !(*this == v); }
    bool operator==(const ZGroup& z) const { return value == z.value; } // ranks ignored
    bool operator!=(const ZGroup& z) const { return value != z.value; }

    // One step up (state eIncremUp) or down (eIncremDown), wrapping; the new value.
    ZGroup operator++();
    ZGroup operator--();
    // The same step, also returning the new value; with a rank below 2 the
    // value becomes -1 and the state is left as it was.
    ZGroup operator++(int);
    ZGroup operator--(int);

    // v factorised by the rank.
    static int Factorize(int nRank, int v);
    // v <- v + 1 or v - 1, factorised.
    static void Increment(int nRank, int& v);
    static void Decrement(int nRank, int& v);
    // v <- v + 1 when up, else v - 1, factorised; computed in a signed
    // integer, so stepping down from 0 gives rank - 1.
    static void Increment(unsigned char nRank, unsigned char& v, bool up);
    // v + 1 or v - 1 factorised; v is not changed.
    static int GetIncrement(int nRank, int v, bool up);
    // p when q directly follows p, otherwise q.
    static int GetMin(int nRank, int p, int q);
    // (q - p) factorised is 1: q directly follows p.
    static bool IsNextAfter(int nRank, int p, int q);
    // p and q factorised are neighbours in either direction; never with rank 1.
    static bool IsNext(int nRank, int p, int q);
    // v factorised by 3 as an 8-bit value: the corner index of a triangle.
    static unsigned char F(int v);

    // This value directly follows z's value on this ring (rank 2: they differ).
    bool IsNextAfter(const ZGroup& z) const;
    // IsNextAfter(z), or z's value directly follows this one on z's ring.
    bool IsNextTo(const ZGroup& z) const;
    // Not cyclic: value >= 0 and s.value <= value <= e.value.
    bool InRange(const ZGroup& s, const ZGroup& e) const;
    // Cyclic: contained in the CyclSegment (s, e) of this rank.
    bool InRange(int s, int e) const;
    // Cyclic, from s forward to e, both included; a negative value is never in.
    bool InRangeNoOverflow(int s, int e) const;
    // Loop condition for stepping up to end: the value differs from end
    // factorised; true too at the first step of a walk over the whole ring
    // (end = rank, value 0, not stepped yet). The second argument is unused.
    bool IsBeforeIncremental(int end, int = 0) const;
};

// The run a, a+1, ..., b forward around a ring; b = -1 marks the empty run.
class YM_API CyclSegment {
public:
    int a = 0;
    int b = -1;
    int rank = 2;

    // Rank 2, empty.
    CyclSegment() = default;
    // That rank, empty.
    explicit CyclSegment(int nRank);
    CyclSegment(const CyclSegment&) = default;
    CyclSegment& operator=(const CyclSegment&) = default;
    virtual ~CyclSegment();

    // Ends reduced into [0, rank) by a true modulo.
    void Set(int nA, int nB);
    void SetA(int nA);
    void SetB(int nB);
    // Ends from the two values, plain remainder by this rank.
    void Set(const ZGroup& za, const ZGroup& zb);
    // true: empty; false: an empty segment becomes the single index a.
    void SetEmpty(bool empty);
    void SetFull();     // a = 0, b = rank - 1
    void Reset();       // a = 0, b = -1
    void SetRank(int nRank) { rank = nRank; }
    // Both ends by a true modulo (an empty segment's -1 becomes rank - 1).
    void Factor();

    bool IsEmpty() const { return b < 0; }
    // Not empty and a directly follows b; a ring of rank 1 is never full.
    bool IsFull() const;
    // 0 <= a < rank and -1 <= b < rank.
    bool IsValid() const;
    // Whether z lies on the segment, built as a loop condition: on a full
    // segment a counter stepped up stops on coming back to a, one stepped
    // down on coming back to b, one not stepped yet is inside.
    bool Contains(const ZGroup& z) const;
};

// A run of indices from a forward to b, both included, with a state like an
// arc's: full, empty or regular. A regular range is never empty and covers the
// whole ring when b = a - 1.
class YM_API RangeZGroup {
public:
    enum EState : int { eFull = 0, eEmpty = 1, eRegular = 2 };

    EState state = eFull;
    int a = 0;
    int b = 0;
    int rank = 2;

    // Rank 2, full, a = b = 0.
    RangeZGroup() = default;
    // That rank, full, a = b = 0.
    explicit RangeZGroup(int nRank);
    // Regular, ends factorised.
    RangeZGroup(int nRank, int nA, int nB);
    RangeZGroup(const RangeZGroup&) = default;
    virtual ~RangeZGroup();

    void Copy(const RangeZGroup& r);
    RangeZGroup operator=(const RangeZGroup& r);
    // Rank and ends; the state is not compared.
    bool operator==(const RangeZGroup& r) const;
    bool operator!=(const RangeZGroup& r) const { return !(*this == r); }
    // Rotate both ends by n, factorised.
    RangeZGroup& operator+=(int n);
    RangeZGroup& operator-=(int n);

    // Ends factorised; the state is kept.
    void Set(int nA, int nB);
    // Only when nRank > 1: rank, factorised ends, state regular.
    void Set(int nRank, int nA, int nB);
    void SetEmpty() { state = eEmpty; }
    void SetFull() { state = eFull; }
    void SetRank(int nRank) { rank = nRank; }
    int GetRank() const { return rank; }
    // Factorises both ends.
    void Factor();
    void SwapEnds();
    // out.Set(rank, a) for i = 0, out.Set(rank, b) for i = 1; any other i
    // leaves out as it was.
    void GetEnd(unsigned char i, ZGroup& out) const;

    // Full: rank; empty: 0; regular: the indices from a to b.
    int GetCount() const;
    // The i-th index of the range, or -1 when i is outside [0, GetCount()).
    int Get(int i) const;
    // Whether index v lies in the range (v factorised first).
    bool In(int v) const;
    bool IsFull() const { return state == eFull; }
    bool IsEmpty() const { return state == eEmpty; }
    // rank >= 1; each end below the rank and >= 0 unless the rank is 1.
    bool IsValid() const;
    // out: the indices not in this range (a = b + 1, b = a - 1, factorised,
    // full <-> empty). A regular range covering the whole ring stays regular:
    // a regular range cannot express the empty set.
    void GetComplimentary(RangeZGroup& out) const;
    // Moves end 0 (a) or 1 (b) by n, factorised; a range that grows over the
    // whole ring becomes full, one that shrinks away becomes empty. Nothing for
    // n = 0, a range that is not regular, or another end number.
    void MoveEnd(unsigned char end, int n);
};

// A pair of integers, as a cell of an integer grid.
class YM_API NPair : public CObject {
public:
    int first = 0;
    int second = 0;

    NPair() = default;
    NPair(int nFirst, int nSecond) : first(nFirst), second(nSecond) {}
    NPair(const NPair& p) : CObject(), first(p.first), second(p.second) {}
    NPair& operator=(const NPair& p);
    ~NPair() override;

    bool operator==(const NPair& p) const { return first == p.first && second == p.second; }
    bool operator!=(const NPair& p) const { return !(*this == p); }
    // first for i = 0, second for any other i.
    int& operator[](int i) { return i == 0 ? first : second; }
    void Set(int nFirst, int nSecond);
    // Chessboard distance: max(|o.first - first|, |o.second - second|).
    int DistM(const NPair& o) const;
    // One of the eight neighbours on the grid (never the pair itself).
    bool IsNextTo(const NPair& o) const;
};

} // namespace YM
