// The log box of both windows: appending a line must cost the same however long the log
// already is. Target: 100,000 lines in under 2 s, and 200,000 in at most 2.2 times that.
#include "ui/support/CLogBox.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_LogBoxAppend(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        tamrel::ui::CLogBox log;
        log.resize(580, 180);
        log.show();
        QApplication::processEvents();
        state.ResumeTiming();
        for (int i = 0; i < lines; ++i) {
            log.AppendLine(QStringLiteral("  Creating TABLE 'TAMREL_OBJECT_%1' on tablespace USERS").arg(i));
            if (i % 500 == 0)
                QApplication::processEvents(); // let it lay out and paint, as the window does
        }
        QApplication::processEvents();
        benchmark::DoNotOptimize(log.LineCount());
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_LogBoxAppend)->Arg(100000)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
