#include "common/SecretFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrel {
namespace {

// Files of secrets are one line; more than this is not a password file.
constexpr size_t kMaxSecretFile = 64 * 1024;

} // namespace

void WipeString(std::string& text) {
    // volatile: the stores are not dropped as dead before the string is freed.
    volatile char* p = text.data();
    for (size_t i = 0; i < text.size(); ++i)
        p[i] = '\0';
    text.clear();
}

SecretFileRead ReadSecretFile(const std::string& path, std::string& secret) {
    SecretFileRead read;
    secret.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        read.failure = SecretFileRead::Failure::Open;
        read.systemError = std::strerror(errno);
        read.error = "cannot read " + path + ": " + read.systemError;
        return read;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        read.failure = SecretFileRead::Failure::NotRegular;
        read.error = path + " is not a regular file";
        ::close(fd);
        return read;
    }
    if (info.st_mode & (S_IRWXG | S_IRWXO)) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        read.looseMode = mode;
    }
    std::string content(std::min<size_t>(static_cast<size_t>(info.st_size) + 1, kMaxSecretFile), '\0');
    size_t length = 0;
    while (length < content.size()) {
        const ssize_t n = ::read(fd, content.data() + length, content.size() - length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        length += static_cast<size_t>(n);
    }
    ::close(fd);
    size_t end = 0;
    while (end < length && content[end] != '\n' && content[end] != '\r')
        ++end;
    secret.assign(content.data(), end);
    WipeString(content);
    if (secret.empty()) {
        read.failure = SecretFileRead::Failure::Blank;
        read.error = path + " is empty or its first line is blank";
        return read;
    }
    read.ok = true;
    return read;
}

} // namespace tamrel
