// Round trips of the sandbox server without added latency: a simple DDL statement,
// and a dictionary query, through the wrapper classes as the installer calls them.
#include "db/COCISession.h"
#include "db/COCIStmt.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

struct Home {
    Home() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tamrel-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
        setenv("TAMREL_HOME", path.c_str(), 1);
        setenv("TAMREL_DRIVER", "sandbox", 1);
        unsetenv("TAMREL_SANDBOX_LATENCY_MS");
    }
    ~Home() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

std::unique_ptr<COCISession> Connect() {
    auto s = std::make_unique<COCISession>();
    s->setServiceName("ORA10G");
    s->setUser("SYS");
    s->setPassword("change_on_install");
    s->m_nConnectMode = 2;
    if (s->startUp(false, false, false, false, false) != 0)
        return nullptr;
    return s;
}

void BM_DdlRoundTrip(benchmark::State& state) {
    Home home;
    auto s = Connect();
    if (!s) {
        state.SkipWithError("cannot connect");
        return;
    }
    COCIStmt stmt;
    stmt.startUp(s.get(), false);
    int n = 0;
    for (auto _ : state) {
        std::string role = "BENCH_ROLE_" + std::to_string(++n);
        if (stmt.execute("CREATE ROLE " + role) != 0)
            state.SkipWithError("CREATE ROLE failed");
    }
}
BENCHMARK(BM_DdlRoundTrip)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_GrantRoundTrip(benchmark::State& state) {
    Home home;
    auto s = Connect();
    if (!s) {
        state.SkipWithError("cannot connect");
        return;
    }
    COCIStmt stmt;
    stmt.startUp(s.get(), false);
    stmt.execute("CREATE ROLE BENCH_ROLE");
    for (auto _ : state)
        if (stmt.execute("GRANT SELECT ON sys.V_$SESSION TO BENCH_ROLE") != 0)
            state.SkipWithError("GRANT failed");
}
BENCHMARK(BM_GrantRoundTrip)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_DictionaryQuery(benchmark::State& state) {
    Home home;
    auto s = Connect();
    if (!s) {
        state.SkipWithError("cannot connect");
        return;
    }
    for (auto _ : state) {
        COCIStmt stmt;
        stmt.startUp(s.get(), false);
        stmt.prepare("SELECT count(1) FROM sys.dba_users WHERE username = 'TAMREL'");
        stmt.execute(0, 0, nullptr, nullptr, 0);
        stmt.autoDefine();
        stmt.fetch(1);
        benchmark::DoNotOptimize(stmt.getDefineList()->toString(nullptr, nullptr));
    }
}
BENCHMARK(BM_DictionaryQuery)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
