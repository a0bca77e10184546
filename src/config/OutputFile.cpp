#include "config/OutputFile.h"

#include "common/HomeDirectory.h"
#include "config/ConfigFileIo.h"
#include "config/ConfigList.h"
#include "config/ConfigListLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrel {
namespace {

namespace fs = std::filesystem;

// The path with every existing part's links resolved, for comparing two names of a file.
fs::path Resolved(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec)
        return path.lexically_normal();
    fs::path resolved = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : resolved;
}

bool Within(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p)
        if (f->empty())
            continue;
        else if (p == path.end() || *p != *f)
            return false;
    return true;
}

} // namespace

bool IsHomeOwnFile(const std::string& path) {
    const fs::path target = Resolved(path);
    for (const char* name : {kConfigListFileName, kConfigLockFileName, kTempListFileName, kSeedFileName})
        if (target == Resolved(HomePath(name)))
            return true;
    for (const fs::path& folder : {HomePath("Sandbox"), CatalogDirectory()})
        if (Within(target, Resolved(folder)))
            return true;
    return false;
}

int OpenOutputFile(const std::string& path, bool exclusive, std::string& error) {
    if (IsHomeOwnFile(path)) {
        error = path + " is one of the program's own files (the list file, Sandbox/ or the catalog): not written";
        errno = EPERM;
        return -1;
    }
    if (struct stat existing{};
        ::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
        error = path + " exists and is not a regular file: not written";
        errno = EEXIST;
        return -1;
    }
    // Non-blocking: a FIFO planted under the name must not hang the run before it is refused.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (exclusive ? O_EXCL : 0);
    const int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0) {
        const int err = errno;
        error = err == ELOOP ? path + " is a symbolic link: not followed"
                             : "cannot create " + path + ": " + std::strerror(err);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = path + " exists and is not a regular file: not written";
        return -1;
    }
    if (::fcntl(fd, F_SETFL, 0) != 0 || ::ftruncate(fd, 0) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool WriteOutputFile(const std::string& path, const std::string& text, std::string& error) {
    const int fd = OpenOutputFile(path, false, error);
    if (fd < 0)
        return false;
    const bool written = WriteAllTo(fd, text.data(), text.size());
    const int err = errno;
    if (::close(fd) != 0 || !written) {
        error = "cannot write " + path + ": " + std::strerror(written ? errno : err);
        return false;
    }
    return true;
}

} // namespace tamrel
