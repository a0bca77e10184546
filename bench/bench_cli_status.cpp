// tamrel-config status over 16 databases with --jobs 16, against one database's verify,
// with 5 ms added to every round trip (TAMREL_SANDBOX_LATENCY_MS) as on a network: the
// databases are verified side by side, so the 16 may take at most 1.5 times the one.
// The 16 are copies of one installed sandbox database under names of their own.
// Runs the tamrel-config beside this program; build it first.
#include "CliBench.h"
#include "config/ConfigList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using tamrel::bench::RunCli;
constexpr int kDatabases = 16;

std::string SiteName(int i) {
    return "SITE" + std::to_string(100 + i).substr(1);
}

// A home with ORA10G installed, copied to SITE01..SITE16, each listed with SYS.
class CStatusHome {
public:
    CStatusHome() {
        setenv("TAMREL_DBA_PASSWORD", "change_on_install", 1);
        if (RunCli({"install", "--service", "ORA10G", "--default-tablespace", "USERS", "--temporary-tablespace",
                    "TEMP"}) != 0)
            std::abort();
        const std::filesystem::path sandbox = m_home.Path() / "Sandbox";
        if (!tamrel::RemoveConfigEntries("ORA10G"))
            std::abort();
        for (int i = 1; i <= kDatabases; ++i) {
            std::filesystem::copy_file(sandbox / "ORA10G.db", sandbox / (SiteName(i) + ".db"));
            tamrel::ConfigEntry entry;
            if (!tamrel::MakeConfigEntry({SiteName(i), "SYS", 1, "USERS", "TEMP", "change_on_install"}, entry) ||
                !tamrel::SaveConfigEntry(entry))
                std::abort();
        }
        setenv("TAMREL_SANDBOX_LATENCY_MS", "5", 1);
    }

private:
    tamrel::bench::CSandboxHome m_home;
};

double SecondsOf(const std::vector<std::string>& args, int expectedExit, benchmark::State& state) {
    const auto start = std::chrono::steady_clock::now();
    if (const int exit = RunCli(args); exit != expectedExit)
        state.SkipWithError(("tamrel-config " + args[0] + " ended with " + std::to_string(exit)).c_str());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Each iteration times one verify, then the status of all 16. The counters give the
// medians (a shared machine's stray pauses do not move them) and their ratio; the run
// fails when the ratio is above 1.5.
void BM_StatusOfSixteenAgainstOneVerify(benchmark::State& state) {
    static CStatusHome home;
    std::vector<double> one, sixteen;
    for (auto _ : state) {
        one.push_back(SecondsOf({"verify", "--service", SiteName(1), "--mode", "sysdba"}, 0, state));
        sixteen.push_back(SecondsOf({"status", "--jobs", std::to_string(kDatabases)}, 0, state));
    }
    const double ratio = Median(sixteen) / Median(one);
    state.counters["verify_one_ms"] = Median(one) * 1000;
    state.counters["status_16_ms"] = Median(sixteen) * 1000;
    state.counters["ratio"] = ratio;
    if (ratio > 1.5)
        state.SkipWithError(("status of 16 took " + std::to_string(Median(sixteen) * 1000) + " ms, " +
                             std::to_string(ratio) + " times one verify (" + std::to_string(Median(one) * 1000) +
                             " ms)")
                                .c_str());
}
BENCHMARK(BM_StatusOfSixteenAgainstOneVerify)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
