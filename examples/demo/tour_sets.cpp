/*
 * Builds two sets by uniting intervals one at a time, joins them in a copy, and lists the gaps
 * that the union leaves within given bounds.
 */
#include "tours.h"

#include <ymbase/interval/set_r1.h>

#include <cstdio>
#include <string>

namespace {

std::string Text(const YM::SetR1& s)
{
    std::string t = "{";
    for (const YM::RangeR1& r : s) {
        // Longer than the opening brace means that an interval is already there.
        if (t.size() > 1)
            t += " ";
        t += r.ToString();
    }
    return t + "}";
}

} // namespace

void tour_sets(const std::filesystem::path&)
{
    std::printf("\n== interval sets\n");
    YM::SetR1 a, b;
    a.Unite(YM::RangeR1(0, 2));
    a.Unite(YM::RangeR1(5, 6));
    b.Unite(YM::RangeR1(1.5, 3));
    b.Unite(YM::RangeR1(6, 8));
    b.Unite(YM::RangeR1(9, 9.5));
    std::printf("a = %s\nb = %s\n", Text(a).c_str(), Text(b).c_str());
    YM::SetR1 all(a);
    // Overlapping and touching intervals merge: [0, 3], [5, 8] and [9, 9.5].
    all.Unite(b);
    std::printf("a united with b = %s\n", Text(all).c_str());
    const YM::RangeR1 bounds(-1, 10);
    YM::SetR1 gaps;
    // Within [-1, 10] this leaves -1 to 0, 3 to 5, 8 to 9 and 9.5 to 10.
    all.GetComplimentarySet(bounds, gaps);
    std::printf("its complement within %s = %s\n", bounds.ToString().c_str(), Text(gaps).c_str());
}
