// Shared main of every benchmark program. Benchmarks come in pairs named
// "<case>:ours" and "<case>:<peer>" (Google Benchmark may append "/<arg>"),
// and after the run one line per pair prints ours/peer as a ratio of real time
// per iteration: below 1.0 means ymbase is faster.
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
        for (const auto& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration)
                continue;
            Split s = split(r.benchmark_name());
            if (s.label.empty())
                continue;
            if (order_.find(s.key) == order_.end()) {
                order_[s.key] = keys_.size();
                keys_.push_back(s.key);
            }
            times_[s.key][s.label] = r.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-48s %-24s %s\n", "comparison", "ours / peer", "ratio");
        for (const auto& key : keys_) {
            auto& t = times_[key];
            auto ours = t.find("ours");
            if (ours == t.end())
                continue;
            for (const auto& [label, time] : t) {
                if (label == "ours" || time <= 0)
                    continue;
                std::string who = "ymbase / " + label;
                std::printf("%-48s %-24s %.3f\n", key.c_str(), who.c_str(), ours->second / time);
            }
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, size_t> order_;
    std::vector<std::string> keys_;
    std::map<std::string, std::map<std::string, double>> times_;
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
