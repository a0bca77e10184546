#include "cli/Interrupt.h"

#include "cli/Console.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace tamrel::cli {
namespace {

const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Written by the signal handler, read by the watcher thread: a lock-free atomic is safe in
// both places (a volatile sig_atomic_t is not ordered between threads).
std::atomic<int> g_signalled{0};
static_assert(std::atomic<int>::is_always_lock_free);
// A signal ignored when the program started (nohup) stays ignored.
bool g_handled[std::size(kStopSignals)] = {};
std::atomic<bool> g_interrupted{false};
std::mutex g_mutex;
std::set<std::atomic<bool>*> g_flags;

void OnStopSignal(int signal) {
    int none = 0;
    g_signalled.compare_exchange_strong(none, signal);
    // The next one takes the default action and ends the program.
    for (size_t i = 0; i < std::size(kStopSignals); ++i)
        if (g_handled[i])
            std::signal(kStopSignals[i], SIG_DFL);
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
        const int signalled = g_signalled.load();
        if (signalled)
            g_interrupted = true;
        if (!g_interrupted)
            continue;
        if (!announced) {
            CConsole::Instance().Err(std::string("interrupted") +
                                     (signalled == SIGTERM  ? " (SIGTERM)"
                                      : signalled == SIGHUP ? " (SIGHUP)"
                                                            : "") +
                                     ": stopping the running installations (Ctrl-C again to quit at once)");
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
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        for (int s : kStopSignals)
            sigaddset(&action.sa_mask, s);
        for (size_t i = 0; i < std::size(kStopSignals); ++i) {
            struct sigaction previous {};
            sigaction(kStopSignals[i], nullptr, &previous);
            g_handled[i] = previous.sa_handler != SIG_IGN;
            if (g_handled[i])
                sigaction(kStopSignals[i], &action, nullptr);
        }
        std::thread(WatchSignal).detach();
    });
}

bool Interrupted() {
    return g_interrupted || g_signalled;
}

int InterruptSignal() {
    return g_signalled;
}

int InterruptedExitCode(int code) {
    const int signalled = g_signalled.load();
    return signalled ? 128 + signalled : code;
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
