/*
 * Reduces integers modulo a rank, and builds on that cyclic segments and ranges in which 0 follows
 * rank - 1; a small type for integer pairs stands apart. Values are mostly brought into 0..rank-1
 * by ZGroup::Factorize, while CyclSegment uses its own remainder, which takes any negative.
 * Stepping a ZGroup with ++ or -- also records the direction, and CyclSegment::Contains and
 * IsBeforeIncremental read it to end a loop that has come full circle. CyclSegment marks emptiness
 * with b = -1, whereas RangeZGroup keeps a separate state beside its ends.
 */
#include <ymbase/circle/zgroup.h>

#include <cstdlib>

namespace YM {

// ---------------------------------------------------------------- ZGroup

ZGroup::ZGroup(int nRank) : rank(nRank) {}

ZGroup::ZGroup(int nRank, int nValue) : value(Factorize(nRank, nValue)), rank(nRank) {}

ZGroup::~ZGroup() = default;

void ZGroup::Set(int nRank, int nValue)
{
    rank = nRank;
    value = Factorize(nRank, nValue);
    incremState = eIncremNone;
}

ZGroup ZGroup::operator=(int v)
{
    value = Factorize(rank, v);
    incremState = eIncremNone;
    return *this;
}

// Takes over the value but keeps this object's own rank, and forgets the last step, so a loop can
// start afresh from the assigned value.
ZGroup ZGroup::operator=(const ZGroup& z)
{
    value = z.value;
    incremState = eIncremNone;
    return *this;
}

void ZGroup::Factor()
{
    value = Factorize(rank, value);
}

// A negative value passes for rank 1 because the postfix steps leave -1 there as their end mark.
bool ZGroup::IsValid() const
{
    if (rank < 1 || value >= rank)
        return false;
    return value >= 0 || rank == 1;
}

ZGroup ZGroup::operator+(int n) const
{
    return ZGroup(rank, value + n);
}

ZGroup ZGroup::operator-(int n) const
{
    return ZGroup(rank, value - n);
}

ZGroup ZGroup::operator-(const ZGroup& z) const
{
    return ZGroup(rank, value - z.value);
}

// Stores the value unreduced, so callers must pass one already within the rank.
static ZGroup withValue(int rank, int value)
{
    ZGroup z(rank);
    z.value = value;
    return z;
}

ZGroup ZGroup::operator+(const ZGroup& z) const
{
    return withValue(rank, (z.value + value) % rank);
}

ZGroup ZGroup::operator*(const ZGroup& z) const
{
    return withValue(rank, (z.value * value) % rank);
}

// Integer quotient of the two values, not multiplication by a modular inverse: with rank 5, 3 / 2
// gives 1. z.value must not be 0.
ZGroup ZGroup::operator/(const ZGroup& z) const
{
    return withValue(rank, (value / z.value) % rank);
}

ZGroup ZGroup::operator+=(int n)
{
    value = Factorize(rank, value + n);
    return *this;
}

ZGroup ZGroup::operator-=(int n)
{
    value = Factorize(rank, value - n);
    return *this;
}

ZGroup ZGroup::operator-=(const ZGroup& z)
{
    value = Factorize(rank, value - z.value);
    return *this;
}

ZGroup ZGroup::operator+=(const ZGroup& z)
{
    value = (z.value + value) % rank;
    return *this;
}

bool ZGroup::operator==(int v) const
{
    return value == Factorize(rank, v);
}

// The recorded direction lets a full-circle loop tell its return to the start from the start
// itself.
ZGroup ZGroup::operator++()
{
    value = Factorize(rank, value + 1);
    incremState = eIncremUp;
    return *this;
}

ZGroup ZGroup::operator--()
{
    value = Factorize(rank, value - 1);
    incremState = eIncremDown;
    return *this;
}

// Yields the stepped value, not the old one as a built-in postfix does. With rank below 2 a step
// could never leave 0, so the value becomes -1, which InRangeNoOverflow rejects, and the loop
// ends.
ZGroup ZGroup::operator++(int)
{
    if (rank < 2) {
        value = -1;
        return *this;
    }
    return ++*this;
}

ZGroup ZGroup::operator--(int)
{
    if (rank < 2) {
        value = -1;
        return *this;
    }
    return --*this;
}

// Adds the rank just once, so v must be at least -nRank for a result in 0..nRank-1: with rank 3,
// -1 gives 2 and 7 gives 1, but -4 gives -1. nRank must not be 0.
int ZGroup::Factorize(int nRank, int v)
{
    if (v < 0)
        v += nRank;
    return v % nRank;
}

void ZGroup::Increment(int nRank, int& v)
{
    v = Factorize(nRank, v + 1);
}

void ZGroup::Decrement(int nRank, int& v)
{
    v = Factorize(nRank, v - 1);
}

void ZGroup::Increment(unsigned char nRank, unsigned char& v, bool up)
{
    // Widened to int so that stepping down from 0 gives -1, which Factorize can wrap, rather than
    // 255.
    int x = int(v) + (up ? 1 : -1);
    v = static_cast<unsigned char>(Factorize(int(nRank), x));
}

int ZGroup::GetIncrement(int nRank, int v, bool up)
{
    return Factorize(nRank, up ? v + 1 : v - 1);
}

// Of two cyclic neighbours, gives the one that comes first: with rank 3, the pair 2 and 0 gives 2,
// since 0 follows 2. If q does not directly follow p, the result is q.
int ZGroup::GetMin(int nRank, int p, int q)
{
    return Factorize(nRank, q - p) == 1 ? p : q;
}

bool ZGroup::IsNextAfter(int nRank, int p, int q)
{
    return Factorize(nRank, q - p) == 1;
}

static bool directlyPrecedes(int rank, int q, int p)
{
    return q == p - 1 || (q == rank - 1 && p == 0);
}

bool ZGroup::IsNext(int nRank, int p, int q)
{
    int fp = Factorize(nRank, p);
    int fq = Factorize(nRank, q);
    if (nRank == 1)
        return false;
    if (nRank == 2)
        return fp != fq;
    return directlyPrecedes(nRank, fq, fp) || directlyPrecedes(nRank, fp, fq);
}

unsigned char ZGroup::F(int v)
{
    return static_cast<unsigned char>(Factorize(3, v));
}

bool ZGroup::IsNextAfter(const ZGroup& z) const
{
    // With a single element the wrap test below would make 0 its own successor.
    if (rank == 1)
        return false;
    if (rank == 2)
        return value != z.value;
    return directlyPrecedes(rank, z.value, value);
}

bool ZGroup::IsNextTo(const ZGroup& z) const
{
    return IsNextAfter(z) || z.IsNextAfter(*this);
}

// Plain comparison without wrapping: s = 3, e = 1 matches nothing. The overload taking ints does
// wrap.
bool ZGroup::InRange(const ZGroup& s, const ZGroup& e) const
{
    if (value < 0)
        return false;
    return s.value <= value && value <= e.value;
}

bool ZGroup::InRange(int s, int e) const
{
    CyclSegment seg(rank);
    seg.Set(s, e);
    return seg.Contains(*this);
}

bool ZGroup::InRangeNoOverflow(int s, int e) const
{
    if (value < 0)
        return false;
    int fs = (s >= 0 && s < rank) ? s : Factorize(rank, s);
    int fe = (e >= 0 && e < rank) ? e : Factorize(rank, e);
    if (fs <= fe)
        return fs <= value && value <= fe;
    // The range runs over 0: with rank 5, s = 3 and e = 1 accept 3, 4, 0 and 1.
    return value >= fs || value <= fe;
}

bool ZGroup::IsBeforeIncremental(int end, int) const
{
    // An end equal to the rank reduces to 0, the same as the first value. An unstepped 0 is
    // therefore let through, and the 0 reached by ++ stops the loop: rank 3 visits 0, 1, 2.
    if (end == rank && value == 0 && incremState == eIncremNone)
        return true;
    return value != Factorize(rank, end);
}

// ---------------------------------------------------------------- CyclSegment

static int trueModulo(int v, int rank)
{
    int r = v % rank;
    return r < 0 ? r + rank : r;
}

CyclSegment::CyclSegment(int nRank) : rank(nRank) {}

CyclSegment::~CyclSegment() = default;

void CyclSegment::Set(int nA, int nB)
{
    a = trueModulo(nA, rank);
    b = trueModulo(nB, rank);
}

void CyclSegment::SetA(int nA)
{
    a = trueModulo(nA, rank);
}

void CyclSegment::SetB(int nB)
{
    b = trueModulo(nB, rank);
}

void CyclSegment::Set(const ZGroup& za, const ZGroup& zb)
{
    // The remainder keeps its sign, so with rank 3 a zb holding -1 leaves b at -1, the empty mark.
    a = za.value % rank;
    b = zb.value % rank;
}

void CyclSegment::SetEmpty(bool empty)
{
    if (empty)
        b = -1;
    else if (IsEmpty())
        b = a;
}

void CyclSegment::SetFull()
{
    a = 0;
    b = rank - 1;
}

void CyclSegment::Reset()
{
    a = 0;
    b = -1;
}

void CyclSegment::Factor()
{
    Set(a, b);
}

bool CyclSegment::IsFull() const
{
    if (IsEmpty())
        return false;
    // Full means that a directly follows b: with rank 5, a = 2 and b = 1 cover 2, 3, 4, 0, 1. Rank
    // 1 is never reported full, so Contains then uses the plain range test.
    return ZGroup(rank, a).IsNextAfter(ZGroup(rank, b));
}

bool CyclSegment::IsValid() const
{
    return a >= 0 && a < rank && b >= -1 && b < rank;
}

bool CyclSegment::Contains(const ZGroup& z) const
{
    if (IsEmpty())
        return false;
    if (!IsFull())
        return z.InRangeNoOverflow(a, b);
    // In a full segment every value lies inside, so the step direction decides: a value that
    // arrived at a by ++, or at b by --, has gone round and is refused, while an unstepped one is
    // accepted.
    switch (z.incremState) {
    case eIncremUp:
        return z.value != a;
    case eIncremDown:
        return z.value != b;
    default:
        return true;
    }
}

// ---------------------------------------------------------------- RangeZGroup

RangeZGroup::RangeZGroup(int nRank) : rank(nRank) {}

RangeZGroup::RangeZGroup(int nRank, int nA, int nB)
    : state(eRegular), a(ZGroup::Factorize(nRank, nA)), b(ZGroup::Factorize(nRank, nB)), rank(nRank)
{
}

RangeZGroup::~RangeZGroup() = default;

void RangeZGroup::Copy(const RangeZGroup& r)
{
    state = r.state;
    a = r.a;
    b = r.b;
    rank = r.rank;
}

RangeZGroup RangeZGroup::operator=(const RangeZGroup& r)
{
    Copy(r);
    return *this;
}

// The state is not compared, so ranges with equal rank and ends match even if one is empty and the
// other full.
bool RangeZGroup::operator==(const RangeZGroup& r) const
{
    return rank == r.rank && a == r.a && b == r.b;
}

RangeZGroup& RangeZGroup::operator+=(int n)
{
    Set(a + n, b + n);
    return *this;
}

RangeZGroup& RangeZGroup::operator-=(int n)
{
    Set(a - n, b - n);
    return *this;
}

// Leaves the state alone, so an empty or full range stays so; the overload with a rank makes it
// regular.
void RangeZGroup::Set(int nA, int nB)
{
    a = ZGroup::Factorize(rank, nA);
    b = ZGroup::Factorize(rank, nB);
}

void RangeZGroup::Set(int nRank, int nA, int nB)
{
    if (nRank <= 1)
        return;
    rank = nRank;
    Set(nA, nB);
    state = eRegular;
}

void RangeZGroup::Factor()
{
    Set(a, b);
}

void RangeZGroup::SwapEnds()
{
    int t = a;
    a = b;
    b = t;
}

void RangeZGroup::GetEnd(unsigned char i, ZGroup& out) const
{
    if (i == 0)
        out.Set(rank, a);
    else if (i == 1)
        out.Set(rank, b);
}

static int regularCount(int a, int b, int rank)
{
    // Both ends count. With rank 5, a = 3 and b = 1 give 1 + 5 - 3 + 1 = 4 elements.
    return b >= a ? b - a + 1 : b + rank - a + 1;
}

int RangeZGroup::GetCount() const
{
    switch (state) {
    case eFull:
        return rank;
    case eEmpty:
        return 0;
    default:
        return regularCount(a, b, rank);
    }
}

int RangeZGroup::Get(int i) const
{
    if (i < 0 || i >= GetCount())
        return -1;
    // A full range is numbered from 0, whatever its stored ends are.
    if (state == eFull)
        return i;
    return ZGroup::Factorize(rank, a + i);
}

bool RangeZGroup::In(int v) const
{
    switch (state) {
    case eFull:
        return true;
    case eEmpty:
        return false;
    default:
        return ZGroup(rank, v).InRange(a, b);
    }
}

bool RangeZGroup::IsValid() const
{
    if (rank < 1 || a >= rank || b >= rank)
        return false;
    return rank == 1 || (a >= 0 && b >= 0);
}

// The out range must be a different object, because a is still read after out.a is written. With
// rank 5, 1..3 gives 4..0.
void RangeZGroup::GetComplimentary(RangeZGroup& out) const
{
    out.rank = rank;
    out.a = ZGroup::Factorize(rank, b + 1);
    out.b = ZGroup::Factorize(rank, a - 1);
    out.state = state == eFull ? eEmpty : state == eEmpty ? eFull : eRegular;
}

void RangeZGroup::MoveEnd(unsigned char end, int n)
{
    if (n == 0 || state != eRegular || end > 1)
        return;
    // Counted before the end moves, since afterwards the wrapped ends can't show that they
    // crossed. With rank 5 and 1..3, moving the start by 3 gives 4..3, which would count as 5
    // elements although nothing is left.
    int c = regularCount(a, b, rank);
    int& e = end == 0 ? a : b;
    e = ZGroup::Factorize(rank, e + n);
    // Moving the start forwards or the last element backwards shrinks the range; the other two
    // cases grow it.
    bool shrinks = (end == 0) == (n >= 0);
    int m = std::abs(n);
    if (shrinks) {
        // Growth by the rank - c elements still outside fills the circle: for 1..3 in rank 5, two
        // steps are enough.
        if (m >= c)
            state = eEmpty;
    } else if (m >= rank - c) {
        state = eFull;
    }
}

// ---------------------------------------------------------------- NPair

NPair& NPair::operator=(const NPair& p)
{
    first = p.first;
    second = p.second;
    return *this;
}

NPair::~NPair() = default;

void NPair::Set(int nFirst, int nSecond)
{
    first = nFirst;
    second = nSecond;
}

// The larger of the two coordinate distances: (0, 0) and (3, 1) are 3 apart.
int NPair::DistM(const NPair& o) const
{
    int d1 = std::abs(o.first - first);
    int d2 = std::abs(o.second - second);
    return d1 > d2 ? d1 : d2;
}

// Diagonal neighbours count too, so a pair has eight; an equal pair is not its own neighbour.
bool NPair::IsNextTo(const NPair& o) const
{
    if (*this == o)
        return false;
    return std::abs(first - o.first) <= 1 && std::abs(second - o.second) <= 1;
}

} // namespace YM
