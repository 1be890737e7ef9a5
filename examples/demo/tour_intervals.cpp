#include "tours.h"

#include <ymbase/frame/double_qn.h>
#include <ymbase/interval/range_r1.h>

#include <cstdio>

using YM::RangeR1;

void tour_intervals(const std::filesystem::path&)
{
    std::printf("\n== intervals\n");
    std::printf("library tolerance %g; limits beyond +-%g are unlimited\n", YM::kTol, YM::kUnlimited);

    // Build: two limits, the empty default, a hull grown point by point.
    RangeR1 span(0, 10);
    RangeR1 empty;
    RangeR1 hull;
    for (double x : {4.0, -2.5, 7.25})
        hull.Include(x);
    std::printf("span %s, length %g, centre %g\n", span.ToString().c_str(), span.GetLength(), span.GetCenter());
    std::printf("default %s is %s\n", empty.ToString().c_str(), empty.IsEmpty() ? "empty" : "not empty");
    std::printf("hull of 4, -2.5, 7.25: %s\n", hull.ToString().c_str());

    // Intersect: the result replaces the interval; touching within the
    // tolerance still meets.
    RangeR1 cut = span;
    bool met = cut.Intersect(RangeR1(2, 20));
    std::printf("%s intersect [2, 20]: %s (%s)\n", span.ToString().c_str(), cut.ToString().c_str(), met ? "meets" : "apart");
    cut = span;
    met = cut.Intersect(RangeR1(10.00000000005, 20));
    std::printf("%s intersect [10.00000000005, 20]: %s (%s, touching within %g)\n", span.ToString().c_str(),
                cut.ToString().c_str(), met ? "meets" : "apart", YM::kTol);
    cut = span;
    met = cut.Intersect(RangeR1(11, 20));
    std::printf("%s intersect [11, 20]: %s (%s)\n", span.ToString().c_str(), cut.ToString().c_str(), met ? "meets" : "apart");

    // Subtract: the count of pieces; with two, the argument receives the right one.
    RangeR1 left = span, hole(3, 4);
    int pieces = left.Subtract(hole);
    std::printf("%s minus [3, 4]: %d pieces, %s and %s\n", span.ToString().c_str(), pieces, left.ToString().c_str(),
                hole.ToString().c_str());
    RangeR1 rest = span, front(-1, 4);
    pieces = rest.Subtract(front);
    std::printf("%s minus [-1, 4]: %d piece, %s\n", span.ToString().c_str(), pieces, rest.ToString().c_str());
    RangeR1 gone = span, all(-1, 11);
    pieces = gone.Subtract(all);
    std::printf("%s minus [-1, 11]: %d pieces, %s\n", span.ToString().c_str(), pieces, gone.ToString().c_str());

    // Distance: negative inside, positive outside, with the nearest point.
    for (double x : {5.0, 12.0, -3.0}) {
        double nearest = 0;
        const double d = span.GetDist(x, &nearest);
        std::printf("distance of %g to %s: %g, nearest point %g\n", x, span.ToString().c_str(), d, nearest);
    }
    std::printf("gap between %s and [12, 15]: %g\n", span.ToString().c_str(), span.GetDist(RangeR1(12, 15)));

    // The outside of an interval, and the infinite limits in text.
    RangeR1 outside(0, 1);
    outside.SetExternal(true);
    std::printf("outside of [0, 1]: 0.5 %s, 7 %s\n", outside.In(0.5) ? "in" : "out", outside.In(7) ? "in" : "out");
    RangeR1 ray(-1e307, 2.5);
    std::printf("ray %s, unlimited below: %s\n", ray.ToString().c_str(), ray.IsUnlimited(true) ? "yes" : "no");
}
