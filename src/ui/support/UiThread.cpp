#include "ui/support/UiThread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace tamrel::ui {
namespace {

// The calls that workers hand to the UI thread. The hand-over itself (the work, its
// captures, its results, the end of the call) goes through standard mutexes rather than
// through Qt's event queue, so that everything a worker did before a call is visibly
// ordered before the call runs, also for thread checkers that cannot see inside Qt.
// Qt only carries a bare wake-up event.
class CUiCallQueue : public QObject {
public:
    static CUiCallQueue& Instance() {
        static CUiCallQueue* queue = new CUiCallQueue; // lives as long as the process
        return *queue;
    }

    void Call(const std::function<void()>& work) {
        CPendingCall call{&work};
        {
            std::lock_guard lock(m_mutex);
            m_pending.push_back(&call);
        }
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        std::unique_lock lock(m_mutex);
        m_callDone.wait(lock, [&call] { return call.bDone; });
    }

protected:
    // Every custom event this object gets is a wake-up, so the event itself (made on the
    // worker, handed over by Qt) is never read here.
    void customEvent(QEvent*) override {
        while (CPendingCall* call = TakeNext()) {
            (*call->pWork)();
            std::lock_guard lock(m_mutex);
            call->bDone = true;
            m_callDone.notify_all();
        }
    }

private:
    struct CPendingCall {
        const std::function<void()>* pWork;
        bool bDone = false;
    };

    CUiCallQueue() {
        // The first caller may be a worker; the queue belongs to the UI thread all the same.
        moveToThread(QCoreApplication::instance()->thread());
    }

    CPendingCall* TakeNext() {
        std::lock_guard lock(m_mutex);
        if (m_pending.empty())
            return nullptr;
        CPendingCall* call = m_pending.front();
        m_pending.pop_front();
        return call;
    }

    std::mutex m_mutex;
    std::condition_variable m_callDone;
    std::deque<CPendingCall*> m_pending;
};

} // namespace

bool IsUiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void CallOnUiThread(const std::function<void()>& work) {
    if (IsUiThread()) {
        work();
        return;
    }
    // The UI thread never waits for a worker, so this call always completes.
    CUiCallQueue::Instance().Call(work);
}

} // namespace tamrel::ui
