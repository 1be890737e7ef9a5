/*
 * Builds a set of arcs on the circle, cuts it down first with a single arc and then with another
 * set, and prints what is left after each cut. The arcs are heap objects held by pointer, so both
 * sets end with DeleteAll. A short walk over part of a cyclic ring of five closes the tour.
 */
#include "tours.h"

#include <ymbase/circle/set_s1.h>
#include <ymbase/circle/zgroup.h>

#include <cstdio>

namespace {

void printSet(const char* title, const YM::SetS1& set)
{
    std::printf("%s: %lld arc(s), valid %s, sorted %s\n", title, static_cast<long long>(set.GetCount()),
                set.IsValidEx() ? "yes" : "no", set.IsSorted() ? "yes" : "no");
    // GetNext moves pos on to the following arc, which is why the loop header has no step.
    for (YM::POSITION pos = set.GetHeadPosition(); pos;) {
        const YM::RangeS1* r = set.GetNext(pos);
        std::printf("  %8.3f -> %8.3f rad  (%7.2f -> %7.2f deg), length %.3f%s\n", r->a, r->b,
                    r->a * YM::S1::kRadToDeg, r->b * YM::S1::kRadToDeg, r->GetLength(),
                    r->IsSingular() ? ", over the seam" : "");
    }
}

} // namespace


void tour_arcsets(const std::filesystem::path&)
{
    std::printf("\n== arc sets around the seam\n");
    YM::SetS1 set; // owns its arcs through DeleteAll below
    set.InsertSorted(new YM::RangeS1(2.5, -2.5)); // over +-pi
    set.InsertSorted(new YM::RangeS1(-1.0, 1.0));
    set.InsertSorted(new YM::RangeS1(1.5, 2.0));
    printSet("three arcs", set);

    // The cut lies inside 2.5 -> -2.5 and splits it into 2.5 -> 3.0 and -3.0 -> -2.5.
    set.Subtract(YM::RangeS1(3.0, -3.0));
    printSet("minus 3.000 -> -3.000 (the seam itself)", set);

    set.Subtract(YM::RangeS1(-0.25, 0.25));
    printSet("minus -0.250 -> 0.250", set);

    YM::SetS1 cuts;
    // This arc reaches into 1.5 -> 2.0 and 2.5 -> 3.0, leaving 1.5 -> 1.9 and 2.7 -> 3.0.
    cuts.InsertSorted(new YM::RangeS1(1.9, 2.7));
    set.Subtract(cuts);
    cuts.DeleteAll();
    printSet("minus the set {1.900 -> 2.700}", set);

    set.SetFull();
    std::printf("after SetFull: full %s\n", set.IsFull() ? "yes" : "no");
    set.DeleteAll();

    std::printf("corners of a pentagon walked up from 3:");
    YM::CyclSegment ring(5);
    ring.Set(3, 2);
    for (YM::ZGroup z(5, 3); ring.Contains(z); ++z)
        std::printf(" %d", z.value);
    std::printf("\n");
}
