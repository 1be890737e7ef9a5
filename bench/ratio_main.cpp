// Shared main of every benchmark program. Benchmarks come in pairs named
// "<case>:ours" and "<case>:<peer>" (Google Benchmark may append "/<arg>"),
// and after the run one line per pair prints ours/peer as a ratio of real time
// per iteration (the median when repetitions are asked for): below 1.0 means
// ymbase is faster. A pair whose "ours" side sets the counter "goal" prints
// that goal beside its ratio, and whether the ratio meets it (ratio <= goal).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Split {
    std::string key;   // the name with ":<label>" taken out
    std::string label; // "ours" or the peer's name
};

Split split(const std::string& name)
{
    auto colon = name.find(':');
    if (colon == std::string::npos)
        return {name, ""};
    auto end = name.find('/', colon);
    if (end == std::string::npos)
        end = name.size();
    return {name.substr(0, colon) + name.substr(end), name.substr(colon + 1, end - colon - 1)};
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the median of the repetitions counts;
        // otherwise the single run does.
        for (const auto& r : runs) {
            if (r.error_occurred)
                continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median)
                continue;
            Split s = split(r.run_name.str());
            if (s.label.empty())
                continue;
            if (times_.find(s.key) == times_.end())
                keys_.push_back(s.key);
            auto& slot = times_[s.key][s.label];
            if (median || !slot.fromMedian)
                slot = {r.GetAdjustedRealTime(), median};
            const auto goal = r.counters.find("goal");
            if (s.label == "ours" && goal != r.counters.end())
                goals_[s.key] = goal->second.value;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-48s %-24s %-8s %s\n", "comparison", "ours / peer", "ratio", "goal");
        for (const auto& key : keys_) {
            auto& t = times_[key];
            auto ours = t.find("ours");
            if (ours == t.end())
                continue;
            for (const auto& [label, time] : t) {
                if (label == "ours" || time.value <= 0)
                    continue;
                std::string who = "ymbase / " + label;
                const double ratio = ours->second.value / time.value;
                const auto goal = goals_.find(key);
                if (goal == goals_.end())
                    std::printf("%-48s %-24s %.3f\n", key.c_str(), who.c_str(), ratio);
                else
                    std::printf("%-48s %-24s %-8.3f <= %.2f %s\n", key.c_str(), who.c_str(), ratio, goal->second,
                                ratio <= goal->second ? "met" : "MISSED");
            }
        }
        std::fflush(stdout);
    }

private:
    std::vector<std::string> keys_;
    struct Time {
        double value = 0;
        bool fromMedian = false;
    };
    std::map<std::string, std::map<std::string, Time>> times_;
    std::map<std::string, double> goals_; // by key, from the "ours" run
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
