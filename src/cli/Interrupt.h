#pragma once
// Ctrl-C: the first one asks every running installation to stop (its abort flag, as the
// desktop program's Cancel does) and keeps asking, so that a flag an entry clears when it
// starts is set again; a second Ctrl-C ends the program at once.
#include <atomic>

namespace tamrel::cli {

void InstallInterruptHandler();
bool Interrupted();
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
