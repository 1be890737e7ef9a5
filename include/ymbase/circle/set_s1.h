#pragma once
// SetS1: a set of angles on the circle held as a list of disjoint arcs
// (pointers to heap RangeS1) in counter-clockwise cyclic order; which arc is
// the head is free. A valid set has no empty arc, no two neighbouring arcs
// (the tail and the head included) that intersect, and arcs that follow each
// other counter-clockwise; a full set holds one full arc. The other
// operations do not enforce this: IsValidEx and IsSorted test it.
//
// Ownership: Subtract and SetFull destroy the arcs they drop and allocate the
// arcs they create; every other operation (RemoveSingletons included) only
// links and unlinks nodes. The destructor releases the list nodes only: the
// owner empties the set first with Clear or DeleteAll.
#include <ymbase/circle/cyclic_list.h>
#include <ymbase/circle/range_s1.h>
#include <ymbase/platform/export.h>

namespace YM {

extern template class HVPtrListBase2<RangeS1>;

class YM_API SetS1 : public HVPtrListBase2<RangeS1> {
public:
    SetS1() = default;
    // Releases the nodes; the arcs still held are not destroyed.
    ~SetS1() override;

    // Inserts the arc itself (not a copy) into the counter-clockwise order:
    // before the first arc c, trying the gaps (tail, head), (head, second), ...,
    // whose gap from the previous arc's end reaches r's start no later than
    // c's start; at the tail with fewer than two arcs or when no gap accepts
    // it. The new position. A null r throws `new CInvalidArgException`.
    POSITION InsertSorted(RangeS1* r);
    // Not empty and the head arc is full.
    bool IsFull() const;
    // Destroys every arc and holds one new full arc with ends (pi, pi).
    void SetFull();
    // Removes the angles of r from every arc (r is copied first, so it may be
    // an arc of this set; it is not changed). Arcs left empty are destroyed;
    // an arc split in two gets a new arc for its second piece right after it.
    void Subtract(const RangeS1& r);
    // Removes the angles of every arc of other (copied first). Other's head
    // arc being full, or other being this set, empties this set (its arcs
    // destroyed).
    void Subtract(const SetS1& other);
    // No empty arc, and no neighbouring arcs (tail and head included) that
    // intersect. The argument is not used.
    bool IsValidEx(double = 0.0) const;
    // IsValidEx, and the arcs follow each other counter-clockwise (a point
    // arc is judged by its neighbours; the arc after the tail is the head).
    bool IsSorted() const;
    // Removes from the list every arc whose GetLength is below tol (radians);
    // the arcs are not destroyed (their owner keeps them).
    void RemoveSingletons(double tol);
    // Always 0; writes nothing.
    int GetNearestRanges(POSITION* = nullptr) const { return 0; }

private:
    void DestroyAll();
};

} // namespace YM
