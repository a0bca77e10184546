#include "db/sandbox/SandboxWallet.h"

#include "db/sandbox/PasswordHash.h"
#include "db/sandbox/SandboxApi.h"
#include "db/sandbox/SandboxDatabase.h"
#include "db/sandbox/SqlLexer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unistd.h>

namespace tamrel::sandbox {
namespace {

namespace fs = std::filesystem;

fs::path WalletPath() {
    return SandboxDirectory() / "wallet";
}

std::string Key(const std::string& service) {
    return service.empty() ? "(LOCAL)" : ToUpper(service);
}

// One credential per line: SERVICE USER DIGEST, separated by single spaces.
std::vector<WalletCredential> Read() {
    std::vector<WalletCredential> credentials;
    std::ifstream in(WalletPath());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        WalletCredential c;
        if (fields >> c.service >> c.user >> c.digest)
            credentials.push_back(c);
    }
    return credentials;
}

// The whole file written anew beside it and renamed over it, private from the start.
bool Write(const std::vector<WalletCredential>& credentials, std::string* error) {
    const fs::path target = WalletPath();
    const fs::path temp = target.string() + ".tmp" + std::to_string(::getpid());
    std::string text;
    for (const auto& c : credentials)
        text += c.service + " " + c.user + " " + c.digest + "\n";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = fd >= 0 && ::fsync(fd) == 0 && ok;
    const int saved = errno;
    if (fd >= 0)
        ::close(fd);
    if (ok && ::rename(temp.c_str(), target.c_str()) == 0)
        return true;
    if (error)
        *error = "cannot write " + target.string() + ": " + std::strerror(ok ? errno : saved);
    ::unlink(temp.c_str());
    return false;
}

std::mutex& WalletMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

bool AddWalletCredential(const std::string& service, const std::string& user, const std::string& password,
                         std::string* error) {
    if (user.empty() || user.find_first_of(" \t\r\n") != std::string::npos) {
        if (error)
            *error = "the wallet's account name must be one word";
        return false;
    }
    if (!EnsureSandbox(error))
        return false;
    auto db = OpenDatabase(service, error);
    if (!db)
        return false;
    WalletCredential credential{Key(service), ToUpper(user), PasswordDigest(ToUpper(user), password, db->Code())};
    std::lock_guard<std::mutex> guard(WalletMutex());
    std::vector<WalletCredential> credentials = Read();
    std::erase_if(credentials, [&](const WalletCredential& c) { return c.service == credential.service; });
    credentials.push_back(credential);
    return Write(credentials, error);
}

bool RemoveWalletCredential(const std::string& service, bool& removed, std::string* error) {
    std::lock_guard<std::mutex> guard(WalletMutex());
    std::vector<WalletCredential> credentials = Read();
    const std::string key = Key(service);
    removed = std::erase_if(credentials, [&](const WalletCredential& c) { return c.service == key; }) > 0;
    return !removed || Write(credentials, error);
}

std::optional<WalletCredential> FindWalletCredential(const std::string& service) {
    std::lock_guard<std::mutex> guard(WalletMutex());
    const std::string key = Key(service);
    for (const auto& c : Read())
        if (c.service == key)
            return c;
    return std::nullopt;
}

std::vector<WalletCredential> ListWalletCredentials() {
    std::lock_guard<std::mutex> guard(WalletMutex());
    return Read();
}

} // namespace tamrel::sandbox
