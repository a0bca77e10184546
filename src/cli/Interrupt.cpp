#include "cli/Interrupt.h"

#include "cli/Console.h"

#include <chrono>
#include <csignal>
#include <mutex>
#include <set>
#include <thread>

namespace tamrel::cli {
namespace {

volatile std::sig_atomic_t g_signalled = 0;
std::atomic<bool> g_interrupted{false};
std::mutex g_mutex;
std::set<std::atomic<bool>*> g_flags;

void OnSigint(int) {
    g_signalled = 1;
    // The next Ctrl-C takes the default action and ends the program.
    std::signal(SIGINT, SIG_DFL);
}

void RaiseFlags() {
    std::lock_guard lock(g_mutex);
    for (auto* flag : g_flags)
        flag->store(true);
}

// Carries the signal to the flags: a signal handler may not take locks.
void WatchSignal() {
    bool announced = false;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (g_signalled)
            g_interrupted = true;
        if (!g_interrupted)
            continue;
        if (!announced) {
            CConsole::Instance().Err("interrupted: stopping the running installations (Ctrl-C again to quit at once)");
            announced = true;
        }
        RaiseFlags();
    }
}

} // namespace

void InstallInterruptHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_handler = OnSigint;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        std::thread(WatchSignal).detach();
    });
}

bool Interrupted() {
    return g_interrupted || g_signalled;
}

void RequestInterrupt() {
    g_interrupted = true;
    RaiseFlags();
}

CAbortRegistration::CAbortRegistration(std::atomic<bool>& abortFlag) : m_flag(abortFlag) {
    std::lock_guard lock(g_mutex);
    g_flags.insert(&m_flag);
    if (Interrupted())
        m_flag = true;
}

CAbortRegistration::~CAbortRegistration() {
    std::lock_guard lock(g_mutex);
    g_flags.erase(&m_flag);
}

} // namespace tamrel::cli
