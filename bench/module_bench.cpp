// Module benchmarks: NotifyServer::Notify to 1e4 plain clients against a
// boost::signals2 signal emitting to 1e4 slots (the same work per client: one
// call that counts the message), and routing one query through a tree of
// modules of depth 10 to its deepest module (time per request at 1e2 and 1e3
// modules; every module of the tree is visited before the deepest one).
#include <ymbase/module/contexts.h>
#include <ymbase/module/dyna_module.h>
#include <ymbase/object/notify.h>

#include <benchmark/benchmark.h>
#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <vector>

using namespace YM;

namespace {

constexpr int kClients = 10000;

// A plain notification client of another module: counts what it receives.
struct CountingClient : INotify {
    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT OnNotify(void* message) override
    {
        m_nSum += *static_cast<const int*>(message);
        return S_OK;
    }
    int64_t m_nSum = 0;
};

void NotifyOurs(benchmark::State& state)
{
    std::vector<CountingClient> clients(kClients);
    NotifyServer server;
    for (auto& c : clients)
        server.AddClient(&c);
    int message = 1;
    for (auto _ : state)
        server.Notify(&message);
    benchmark::DoNotOptimize(clients.back().m_nSum);
}

void NotifySignals2(benchmark::State& state)
{
    std::vector<int64_t> sums(kClients);
    boost::signals2::signal<void(void*)> signal;
    for (auto& sum : sums)
        signal.connect([&sum](void* message) { sum += *static_cast<const int*>(message); });
    int message = 1;
    for (auto _ : state)
        signal(&message);
    benchmark::DoNotOptimize(sums.back());
}

// A module that answers the queries that name it.
struct Answering : DynaModule {
    using DynaModule::DynaModule;
    using DynaModule::Execute;
    bool Execute(QC& query) override
    {
        if (query.m_pModuleId != nullptr && *query.m_pModuleId == *m_pId)
            return query.ReturnFound(true);
        return DynaModule::Execute(query);
    }
};

// n modules: a spine of 10 levels whose last module is the target, the other
// n - 10 spread as leaves over the first nine levels, each listed before the
// spine's next module, so a depth-first search visits every one of them first.
struct ModuleTree {
    explicit ModuleTree(int n) : ids(std::size_t(n))
    {
        for (int i = 0; i < n; ++i) {
            ids[std::size_t(i)] = NewGuid();
            modules.push_back(std::make_unique<Answering>(&ids[std::size_t(i)]));
        }
        const int levels = 10;
        for (int i = levels; i < n; ++i)
            modules[std::size_t((i - levels) % (levels - 1))]->AddUser(modules[std::size_t(i)].get());
        for (int i = 1; i < levels; ++i)
            modules[std::size_t(i - 1)]->AddUser(modules[std::size_t(i)].get());
    }
    DynaModule& Root() { return *modules.front(); }
    const GUID* Deepest() const { return &ids[9]; }

    std::vector<GUID> ids;
    std::vector<std::unique_ptr<Answering>> modules;
};

void RouteToDeepest(benchmark::State& state)
{
    ModuleTree tree(int(state.range(0)));
    QC query(tree.Deepest());
    for (auto _ : state) {
        query.m_nFound = 0;
        if (!tree.Root().Execute(query))
            state.SkipWithError("the deepest module did not answer");
    }
    state.counters["modules"] = double(state.range(0));
    // Every module is visited once per request: the time per module visited.
    state.counters["s_per_module"] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(NotifyOurs)->Name("notify_plain_clients/1e4:ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(NotifySignals2)->Name("notify_plain_clients/1e4:signals2")->Unit(benchmark::kMicrosecond);
BENCHMARK(RouteToDeepest)->Name("route_query_to_deepest_of_depth_10")->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
