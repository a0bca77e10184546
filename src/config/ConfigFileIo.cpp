#include "config/ConfigFileIo.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrel {

namespace {
std::atomic<ConfigFaultHook> g_faultHook{nullptr};
std::atomic<ConfigWriteFunction> g_write{nullptr};

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a file";
}

std::string NotRegular(const std::string& path, mode_t mode) {
    return path + " is not a regular file (" + KindOf(mode) + ")";
}

} // namespace

void SetConfigWriteFunction(ConfigWriteFunction write) {
    g_write.store(write);
}

int OpenRegularFile(const std::string& path, int flags, mode_t mode, std::string& reason) {
    reason.clear();
    // Opening a FIFO waits for its other end and opening a device may act on it: look first.
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        reason = NotRegular(path, info.st_mode);
        errno = EINVAL;
        return -1;
    }
    // Something may take the file's place in between: O_NONBLOCK keeps that open from
    // waiting, and fstat judges what was really opened.
    int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        const int saved = errno;
        reason = "cannot open " + path + ": " + std::strerror(saved);
        errno = saved;
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = ::fstat(fd, &info) == 0 ? NotRegular(path, info.st_mode)
                                         : "cannot open " + path + ": " + std::strerror(errno);
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string NotRegularReason(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return {};
    return NotRegular(path, info.st_mode);
}

void SetConfigFaultHook(ConfigFaultHook hook) {
    g_faultHook.store(hook);
}

void ConfigFaultPoint(const char* point) {
    if (ConfigFaultHook hook = g_faultHook.load())
        hook(point);
}

bool ReadAllFrom(int fd, std::string& bytes) {
    bytes.clear();
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

bool ReadUpTo(int fd, void* buffer, size_t size, size_t& got) {
    got = 0;
    while (got < size) {
        ssize_t n = ::read(fd, static_cast<char*>(buffer) + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return true;
}

bool WriteAllTo(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    const ConfigWriteFunction write = g_write.load();
    while (size > 0) {
        ssize_t n = write ? write(fd, p, size) : ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC; // write(2) makes no progress only when there is no room
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool SyncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace tamrel
