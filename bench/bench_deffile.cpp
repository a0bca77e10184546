// Unscrambling (table lookup, the pair walk it replaces, memcpy as the physical limit)
// and statement reading over a large script.
#include "deffile/ScrambleCodec.h"
#include "deffile/StatementReader.h"
#include "deffile/UnscrambledRead.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<char> SampleText(std::size_t size) {
    const std::string line = "CREATE TABLE tamrel_sample (id NUMBER(10) NOT NULL, name VARCHAR2(64), note CHAR(1));\n";
    std::vector<char> text(size);
    for (std::size_t i = 0; i < size; ++i)
        text[i] = line[i % line.size()];
    return text;
}

void BM_UnscrambleTable(benchmark::State& state) {
    std::vector<char> src = SampleText(static_cast<std::size_t>(state.range(0)));
    std::vector<char> dst(src.size());
    for (auto _ : state) {
        tamrel::UnscrambleBuffer(src.data(), dst.data(), static_cast<int>(src.size()));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnscrambleTable)->Arg(1 << 20);

void BM_UnscramblePairWalk(benchmark::State& state) {
    std::vector<char> src = SampleText(static_cast<std::size_t>(state.range(0)));
    std::vector<char> dst(src.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < src.size(); ++i)
            dst[i] = static_cast<char>(tamrel::UnscrambleCharByPairWalk(static_cast<unsigned char>(src[i])));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnscramblePairWalk)->Arg(1 << 20);

void BM_Memcpy(benchmark::State& state) {
    std::vector<char> src = SampleText(static_cast<std::size_t>(state.range(0)));
    std::vector<char> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Memcpy)->Arg(1 << 20);

// A script of table statements with comments, markers and "/" lines, scrambled, in a
// temporary file; each iteration reads all of it.
std::FILE* ScrambledScript(bool crlf, std::size_t& bytes) {
    std::string script;
    const char* eol = crlf ? "\r\n" : "\n";
    for (int i = 0; script.size() < (16u << 20); ++i) {
        if (i % 50 == 0)
            script += std::string("--@ Creating group ") + std::to_string(i / 50) + eol;
        script += std::string("-- table ") + std::to_string(i) + eol;
        script += "CREATE TABLE tamrel_t" + std::to_string(i) + " (" + eol;
        script += std::string("    id      NUMBER(10)    NOT NULL,") + eol;
        script += std::string("    name    VARCHAR2(64),") + eol;
        script += std::string("    created DATE DEFAULT SYSDATE") + eol + ");" + eol + "/" + eol + eol;
    }
    tamrel::ScrambleBuffer(script.data(), script.data(), static_cast<int>(script.size()));
    std::FILE* file = std::tmpfile();
    std::fwrite(script.data(), 1, script.size(), file);
    bytes = script.size();
    return file;
}

void BM_ReadStatement(benchmark::State& state) {
    std::size_t bytes = 0;
    std::FILE* file = ScrambledScript(state.range(0) != 0, bytes);
    std::string statement;
    std::size_t statements = 0;
    for (auto _ : state) {
        std::rewind(file);
        statements = 0;
        while (tamrel::ReadStatement(file, statement))
            ++statements;
        benchmark::DoNotOptimize(statements);
    }
    std::fclose(file);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
    state.counters["statements"] = static_cast<double>(statements);
}
BENCHMARK(BM_ReadStatement)->ArgName("crlf")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
