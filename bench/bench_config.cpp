// Reading the list file of 10,000 entries, as the list window does on every refresh,
// and looking up its last entry, as the batch run does per database.
#include "config/ConfigList.h"
#include "config/ConfigRecord.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kEntries = 10000;

// A temporary home holding a list of kEntries records, removed at exit.
class CBenchHome {
public:
    CBenchHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tamrel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
        setenv("TAMREL_HOME", m_path.c_str(), 1);
        std::ofstream out(m_path / tamrel::kConfigListFileName, std::ios::binary);
        for (int i = 0; i < kEntries; ++i) {
            tamrel::ConfigEntry entry;
            tamrel::MakeConfigEntry({"DB" + std::to_string(i) + ".EXAMPLE.COM", "SYSTEM", i % 3, "TAMREL_DATA", "TEMP",
                                     "password" + std::to_string(i)},
                                    entry);
            tamrel::ConfigRecord record;
            tamrel::EncodeConfigRecord(entry, record);
            out.write(reinterpret_cast<const char*>(record), tamrel::kConfigRecordSize);
        }
    }
    ~CBenchHome() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }

private:
    std::filesystem::path m_path;
};

CBenchHome& Home() {
    static CBenchHome home;
    return home;
}

void BM_ReadConfigList(benchmark::State& state) {
    Home();
    for (auto _ : state) {
        auto entries = tamrel::ReadConfigList();
        if (entries.size() != kEntries)
            state.SkipWithError("wrong entry count");
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
    state.SetBytesProcessed(state.iterations() * kEntries * static_cast<int64_t>(tamrel::kConfigRecordSize));
}
BENCHMARK(BM_ReadConfigList)->Unit(benchmark::kMicrosecond);

void BM_ReadConfigEntryLast(benchmark::State& state) {
    Home();
    const std::string last = "db" + std::to_string(kEntries - 1) + ".example.com";
    for (auto _ : state) {
        tamrel::ConfigEntry entry;
        if (!tamrel::ReadConfigEntry(last, entry))
            state.SkipWithError("entry not found");
        benchmark::DoNotOptimize(entry);
    }
}
BENCHMARK(BM_ReadConfigEntryLast)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
