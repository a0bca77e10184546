// tamrel-config batch with five named services, in a list of 5 entries and in one of
// 20,000: choosing the services must stay linear in the list's length, so the large list
// costs at most about twice the small one (the five installations dominate both).
// Runs the tamrel-config beside this program against the sandbox; build it first.
#include "CliBench.h"
#include "config/ConfigList.h"
#include "config/ConfigRecord.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using tamrel::bench::RunCli;

const char* const kServices[] = {"ORA8", "ORA8I", "ORA9I", "ORA10G", "ORA19C"};

// A temporary sandbox home whose list file holds the five services and `filler` more.
class CBatchHome {
public:
    CBatchHome() {
        setenv("TAMREL_DBA_PASSWORD", "change_on_install", 1);
        for (const char* service : kServices)
            if (RunCli({"install", "--service", service, "--default-tablespace", "USERS", "--temporary-tablespace",
                        "TEMP"}) != 0)
                std::abort();
        unsetenv("TAMREL_DBA_PASSWORD");
        std::ifstream in(m_home.Path() / tamrel::kConfigListFileName, std::ios::binary);
        m_list.assign(std::istreambuf_iterator<char>(in), {});
    }

    void WriteList(int filler) {
        std::ofstream out(m_home.Path() / tamrel::kConfigListFileName, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < filler; ++i) {
            tamrel::ConfigEntry entry;
            tamrel::MakeConfigEntry(
                {"DB" + std::to_string(i) + ".EXAMPLE.COM", "SYSTEM", 0, "USERS", "TEMP", "manager"}, entry);
            tamrel::ConfigRecord record;
            tamrel::EncodeConfigRecord(entry, record);
            out.write(reinterpret_cast<const char*>(record), tamrel::kConfigRecordSize);
        }
        out << m_list; // the five at the end: every lookup passes the whole list
    }

private:
    tamrel::bench::CSandboxHome m_home;
    std::string m_list;
};

CBatchHome& Home() {
    static CBatchHome home;
    return home;
}

void BM_BatchOfFiveNamed(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    Home().WriteList(entries - 5);
    std::vector<std::string> args = {"batch"};
    args.insert(args.end(), std::begin(kServices), std::end(kServices));
    for (auto _ : state)
        if (RunCli(args) != 0)
            state.SkipWithError("the batch run failed");
    state.counters["entries"] = entries;
}
BENCHMARK(BM_BatchOfFiveNamed)->Arg(5)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
