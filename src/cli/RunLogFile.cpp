#include "cli/RunLogFile.h"

#include "config/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrel::cli {
namespace {

namespace fs = std::filesystem;

std::string Stamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
    return text;
}

// "ORA10G-20261217T031500.log", then "_2", "_3" ... when runs share a second (sorted after it).
std::string DatedName(const std::string& stem, const std::string& stamp, int count) {
    return stem + "-" + stamp + (count > 1 ? "_" + std::to_string(count) : std::string()) + ".log";
}

// An older version's plain log file is kept under its own time's dated name.
bool KeepPlainFile(const fs::path& dir, const std::string& stem, const fs::path& plain, std::string& error) {
    struct stat info {};
    if (::lstat(plain.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return true;
    const std::string stamp = Stamp(info.st_mtime);
    for (int count = 1; count < 100; ++count) {
        const fs::path kept = dir / DatedName(stem, stamp, count);
        struct stat existing {};
        if (::lstat(kept.c_str(), &existing) == 0)
            continue;
        if (std::rename(plain.c_str(), kept.c_str()) == 0)
            return true;
        break;
    }
    error = "cannot keep the earlier log " + plain.string() + ": " + std::strerror(errno);
    return false;
}

// SERVICE.log -> the dated file, replaced in one step (a new link, then a rename over the old).
void PointAt(const fs::path& dir, const fs::path& plain, const std::string& target) {
    const fs::path link = dir / ("." + plain.filename().string() + "." + std::to_string(::getpid()));
    ::unlink(link.c_str());
    if (::symlink(target.c_str(), link.c_str()) == 0 && std::rename(link.c_str(), plain.c_str()) != 0)
        ::unlink(link.c_str());
}

} // namespace

int OpenRunLog(const std::string& dir, const std::string& fileName, std::string& error) {
    const fs::path folder(dir);
    const std::string stem = fileName.size() > 4 ? fileName.substr(0, fileName.size() - 4) : fileName;
    const fs::path plain = folder / fileName;
    if (!KeepPlainFile(folder, stem, plain, error))
        return -1;
    const std::string stamp = Stamp(std::time(nullptr));
    for (int count = 1; count < 100; ++count) {
        const std::string name = DatedName(stem, stamp, count);
        const int fd = OpenOutputFile((folder / name).string(), true, error);
        if (fd >= 0) {
            PointAt(folder, plain, name);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

} // namespace tamrel::cli
