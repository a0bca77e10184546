#include "ui/support/UiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <future>

namespace tamrel::ui {

bool IsUiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void CallOnUiThread(const std::function<void()>& work) {
    if (IsUiThread()) {
        work();
        return;
    }
    // The UI thread never waits for a worker, so this blocking call always completes.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&work] { work(); }, Qt::BlockingQueuedConnection);
}

} // namespace tamrel::ui
