#pragma once
// Advisory lock that keeps the desktop program, the command line and threads of one
// process from interleaving operations on the list file.
//
// The lock is taken on a separate file, TamrelConfigAdmin.cfg.lock in the home directory,
// not on the list file itself: a removal renames a new list over the old one, and a
// process waiting on the old file's lock would then work on a file no longer in place.
// flock() locks belong to the open file, so two threads of one process exclude each other
// as two processes do. Readers share the lock; a save, a removal and the seed adoption
// hold it alone.
namespace tamrel {

class CConfigListLock {
public:
    enum class Mode { Shared, Exclusive };
    explicit CConfigListLock(Mode mode);
    ~CConfigListLock();
    CConfigListLock(const CConfigListLock&) = delete;
    CConfigListLock& operator=(const CConfigListLock&) = delete;

    // False when no lock could be taken (a lock file that can be neither created nor
    // opened, as in a read-only home); the operation then goes on unlocked.
    bool IsHeld() const { return m_nFd >= 0; }

private:
    int m_nFd = -1;
};

inline constexpr const char* kConfigLockFileName = "TamrelConfigAdmin.cfg.lock";

} // namespace tamrel
