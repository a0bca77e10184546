#include "config/ConfigListLock.h"

#include "common/HomeDirectory.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tamrel {

CConfigListLock::CConfigListLock(Mode mode) {
    const std::string path = HomePath(kConfigLockFileName).string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    const int operation = mode == Mode::Shared ? LOCK_SH : LOCK_EX;
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return;
    }
    m_nFd = fd;
}

CConfigListLock::~CConfigListLock() {
    if (m_nFd >= 0)
        ::close(m_nFd); // closing the last descriptor releases the lock
}

} // namespace tamrel
