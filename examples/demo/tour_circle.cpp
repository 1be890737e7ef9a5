/*
 * Prints worked cases on a circle whose angles jump from pi to -pi at the seam: normalised angles,
 * membership, a complement and an intersection. An arc runs upwards from its first limit to its
 * second, so a first limit above the second means that it passes the seam. The last case asks the
 * same of a range in degrees.
 */
#include "tours.h"

#include <ymbase/circle/range_s1.h>
#include <ymbase/circle/s1.h>
#include <ymbase/interval/range_variants.h>

#include <cstdio>

namespace {

void show(const char* label, const YM::RangeS1& r)
{
    // The state of the arc is the index here, so the order of the words must follow the state
    // values.
    static const char* states[] = {"full", "empty", "regular"};
    std::printf("  %-26s %s  %.6f -> %.6f  length %.6f\n", label, states[r.state], r.a, r.b, r.GetLength());
}

} // namespace

void tour_circle(const std::filesystem::path&)
{
    std::printf("\n== circle\n");
    std::printf("angles normalise into (-pi, pi]: 7 -> %.6f, -pi -> %.14f, 3pi -> %.14f\n", YM::S1(7.0).GetAngle(),
        YM::S1(-YM::S1::kPi).GetAngle(), YM::S1(3 * YM::S1::kPi).GetAngle());
    std::printf("pi - 5e-10 and -pi + 5e-10 are one point on the seam: %s\n",
        YM::S1::Equal(YM::S1::kPi - 5e-10, -YM::S1::kPi + 5e-10, false) ? "yes" : "no");

    // From 3.0 up through pi to -3.0 the length is 2 pi - 6, about 0.283, and the middle is pi.
    const YM::RangeS1 seam(3.0, -3.0);
    show("arc across the seam", seam);
    std::printf("  contains pi: %s, -3.1: %s, 0: %s; middle %.6f\n", seam.In(YM::S1::kPi) ? "yes" : "no",
        seam.In(-3.1) ? "yes" : "no", seam.In(0.0) ? "yes" : "no", seam.GetPoint(0.5));

    YM::RangeS1 complement;
    seam.GetComplimentary(complement);
    show("its complement", complement);
    std::printf("  contains 0: %s, pi: %s\n", complement.In(0.0) ? "yes" : "no",
        complement.In(YM::S1::kPi) ? "yes" : "no");

    // Two arcs can meet at both ends: these share 2.0 -> 2.5 and -2.5 -> -2.0. Intersect
    // overwrites t with one piece and its argument r with the other, so both are shown before the
    // call.
    YM::RangeS1 t(2.0, -2.0), r(-2.5, 2.5);
    show("arc through pi", t);
    show("arc through 0", r);
    const int pieces = t.Intersect(r);
    std::printf("  their intersection has %d pieces:\n", pieces);
    show("first piece", t);
    show("second piece", r);

    YM::Range degrees(YM::Range::eScalarAngle);
    degrees.degrees = true;
    degrees.Set(170.0, -170.0);
    std::printf("angle range 170 -> -170 degrees holds 180: %s, 0: %s; its middle %.6f degrees\n",
        degrees.In(180.0) ? "yes" : "no", degrees.In(0.0) ? "yes" : "no", degrees.GetPoint(0.5));
}
