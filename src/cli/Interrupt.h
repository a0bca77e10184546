#pragma once
// Ctrl-C, SIGTERM and SIGHUP (what systemd, timeout and a closed terminal send): the first
// one asks every running installation to stop (its abort flag, as the desktop program's
// Cancel does) and keeps asking, so that a flag an entry clears when it starts is set
// again; a second one ends the program at once.
#include <atomic>

namespace tamrel::cli {

void InstallInterruptHandler();
bool Interrupted();
// The signal that interrupted the run, 0 when none did.
int InterruptSignal();
// 128 + that signal's number when one interrupted the run, so callers see it; else `code`.
int InterruptedExitCode(int code);
// Sets the flag as a Ctrl-C would (tests, and the batch's own stop).
void RequestInterrupt();

// Registers an installer's abort flag for as long as the object lives.
class CAbortRegistration {
public:
    explicit CAbortRegistration(std::atomic<bool>& abortFlag);
    ~CAbortRegistration();
    CAbortRegistration(const CAbortRegistration&) = delete;
    CAbortRegistration& operator=(const CAbortRegistration&) = delete;

private:
    std::atomic<bool>& m_flag;
};

} // namespace tamrel::cli
