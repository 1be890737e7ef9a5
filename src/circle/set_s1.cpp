#include <ymbase/circle/set_s1.h>

#include <ymbase/platform/exception.h>

#include <cmath>
#include <vector>

namespace YM {

template class HVPtrListBase2<RangeS1>;

namespace {

bool isPointArc(const RangeS1& r)
{
    return std::fabs(r.b - r.a) < S1::kTol;
}

} // namespace

SetS1::~SetS1() = default;

POSITION SetS1::InsertSorted(RangeS1* r)
{
    if (!r)
        ThrowInvalidArg("null arc");
    if (GetCount() < 2)
        return AddTail(r);
    const S1 start(r->a);
    // The gap between p and c accepts r when, walking counter-clockwise from
    // p's end, r's start comes no later than c's start.
    const RangeS1* p = GetTail();
    for (POSITION pos = GetHeadPosition(); pos;) {
        POSITION here = pos;
        const RangeS1* c = GetNext(pos);
        if (S1(p->b).IsCCWSequence(start, S1(c->a)))
            return InsertBefore(here, r);
        p = c;
    }
    return AddTail(r);
}

bool SetS1::IsFull() const
{
    return !IsEmpty() && GetHead()->IsFull();
}

void SetS1::DestroyAll()
{
    while (!IsEmpty())
        delete static_cast<RangeS1*>(RemoveHead());
}

void SetS1::SetFull()
{
    DestroyAll();
    auto* full = new RangeS1;
    full->SetFull();
    AddTail(full);
}

void SetS1::Subtract(const RangeS1& r)
{
    const RangeS1 cut(r); // r may be an arc of this set
    for (POSITION pos = GetHeadPosition(); pos;) {
        POSITION here = pos;
        RangeS1* t = GetNext(pos); // successor taken first: new pieces are not visited
        RangeS1 c(cut);
        int n = t->Subtract(c, nullptr);
        if (n == 0) {
            RemoveAt(here);
            delete t;
        } else if (n == 2) {
            InsertAfter(here, new RangeS1(c));
        }
    }
}

void SetS1::Subtract(const SetS1& other)
{
    if (&other == this || (!other.IsEmpty() && other.GetHead()->IsFull())) {
        DestroyAll();
        return;
    }
    // Copies, so that arcs shared with this set stay readable while it changes.
    std::vector<RangeS1> cuts;
    cuts.reserve(std::size_t(other.GetCount()));
    for (POSITION pos = other.GetHeadPosition(); pos;)
        cuts.push_back(*other.GetNext(pos));
    for (const RangeS1& r : cuts)
        Subtract(r);
}

bool SetS1::IsValidEx(double) const
{
    for (POSITION pos = GetHeadPosition(); pos;)
        if (GetNext(pos)->IsEmpty())
            return false;
    if (GetCount() < 2)
        return true;
    const RangeS1* p = GetTail();
    for (POSITION pos = GetHeadPosition(); pos;) {
        const RangeS1* c = GetNext(pos);
        if (!c->IsEmptyIntersection(*p))
            return false;
        p = c;
    }
    return true;
}

bool SetS1::IsSorted() const
{
    if (!IsValidEx())
        return false;
    if (GetCount() < 2)
        return true;
    const RangeS1* p = GetTail();
    for (POSITION pos = GetHeadPosition(); pos;) {
        const RangeS1* c = GetNext(pos);
        double u = p->a, v = p->b, w = c->a;
        const bool pPoint = isPointArc(*p);
        const bool cPoint = isPointArc(*c);
        if (pPoint && !cPoint) {
            v = c->a;
            w = c->b;
        } else if (pPoint && cPoint) {
            // The next start decides; that arc is not taken as c again. After
            // the tail the next arc is the head (the order is cyclic).
            v = c->a;
            if (pos) {
                w = GetNext(pos)->a;
            } else {
                w = GetHead()->a;
            }
        }
        if (!S1(u).IsCCWSequence(S1(v), S1(w)))
            return false;
        p = c;
    }
    return true;
}

void SetS1::RemoveSingletons(double tol)
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        POSITION here = pos;
        RangeS1* t = GetNext(pos);
        if (t->GetLength() < tol)
            RemoveAt(here);
    }
}

} // namespace YM
