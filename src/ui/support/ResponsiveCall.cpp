#include "ui/support/ResponsiveCall.h"

#include "ui/support/UiThread.h"

#include <QEventLoop>

#include <system_error>
#include <thread>

namespace tamrel::ui {
namespace {
int g_nActiveCalls = 0; // UI thread only
} // namespace

void RunResponsively(const std::function<void()>& work) {
    if (!IsUiThread()) {
        work();
        return;
    }
    QEventLoop loop;
    bool done = false; // written by the worker's last call, which runs on this thread
    std::thread worker;
    try {
        worker = std::thread([&] {
            work();
            // The worker's last act: from here on this thread may join it.
            CallOnUiThread([&] {
                done = true;
                loop.quit();
            });
        });
    } catch (const std::system_error&) {
        work();
        return;
    }
    ++g_nActiveCalls;
    if (!done)
        loop.exec(QEventLoop::AllEvents);
    --g_nActiveCalls;
    worker.join();
}

bool ResponsiveCallActive() {
    return g_nActiveCalls > 0;
}

} // namespace tamrel::ui
