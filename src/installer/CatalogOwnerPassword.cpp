#include "installer/CatalogOwnerPassword.h"

#include "common/MessageService.h"
#include "common/SecretFile.h"
#include "db/DbDriver.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>

namespace tamrel {
namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::atomic<bool> g_looseModeReported{false};

// A password file others may read gives the password away: said once per process.
void ReportLooseMode(const std::string& path, const std::string& mode) {
    if (mode.empty() || g_looseModeReported.exchange(true))
        return;
    ShowMessage("The catalog owner password file " + path + " can be read or changed by other users (mode " + mode +
                    "). Make it private (chmod 600).",
                MsgButtons::Ok, MsgIcon::Exclamation);
}

OwnerPasswordSetting ReadFrom(const std::string& path, OwnerPasswordSource source) {
    OwnerPasswordSetting setting;
    setting.source = source;
    setting.origin = path;
    const SecretFileRead read = ReadSecretFile(path, setting.value);
    if (!read.ok)
        setting.error = read.error;
    setting.looseMode = read.looseMode;
    return setting;
}

OwnerPasswordSetting ReadNow(const std::string& variable, const std::string& file, const std::string& credentials) {
    if (!variable.empty())
        return {variable, OwnerPasswordSource::Variable, kCatalogOwnerPasswordVariable, {}, {}};
    if (!file.empty())
        return ReadFrom(file, OwnerPasswordSource::File);
    if (!credentials.empty()) {
        const std::string path = credentials + "/" + kCatalogOwnerPasswordCredential;
        // The unit gives the credential only when the administrator set it up.
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0)
            return ReadFrom(path, OwnerPasswordSource::Credential);
    }
    return {kDefaultCatalogOwnerPassword, OwnerPasswordSource::BuiltIn, {}, {}, {}};
}

} // namespace

OwnerPasswordSetting ReadOwnerPasswordSetting() {
    static std::mutex mutex;
    static std::string lastKey;
    static OwnerPasswordSetting last;
    static bool read = false;
    const std::string variable = Variable(kCatalogOwnerPasswordVariable);
    const std::string file = Variable(kCatalogOwnerPasswordFileVariable);
    const std::string credentials = Variable("CREDENTIALS_DIRECTORY");
    const std::string key = variable + '\n' + file + '\n' + credentials;
    OwnerPasswordSetting setting;
    {
        std::lock_guard lock(mutex);
        if (!read || key != lastKey) {
            WipeString(last.value);
            last = ReadNow(variable, file, credentials);
            lastKey = key;
            read = true;
        }
        setting = last;
    }
    // Shown outside the lock: showing scrubs the text, which reads the setting again.
    ReportLooseMode(setting.origin, setting.looseMode);
    return setting;
}

std::string CatalogOwnerPasswordSetting() {
    return ReadOwnerPasswordSetting().value;
}

bool IsValidCatalogOwnerPassword(const std::string& password) {
    if (password.size() != kCatalogOwnerPasswordLength)
        return false;
    for (char c : password)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

bool GetCatalogOwnerPassword(std::string& password) {
    const OwnerPasswordSetting setting = ReadOwnerPasswordSetting();
    password = setting.value;
    if (setting.error.empty() && IsValidCatalogOwnerPassword(password))
        return true;
    password.clear();
    const std::string where = setting.source == OwnerPasswordSource::Variable
                                  ? std::string(kCatalogOwnerPasswordVariable)
                                  : "the file " + setting.origin;
    ShowMessage(setting.error.empty()
                    ? "The catalog owner password set in " + where +
                          " must be exactly 16 characters of upper-case letters, digits and underscores.\r\n\r\n"
                          "Cannot continue installation."
                    : "The catalog owner password could not be read: " + setting.error +
                          ".\r\n\r\nCannot continue installation.",
                MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

std::string ScrubCatalogOwnerPassword(const std::string& text) {
    std::string secret = CatalogOwnerPasswordSetting();
    if (secret.empty())
        return text;
    std::string out = text;
    for (size_t pos = out.find(secret); pos != std::string::npos; pos = out.find(secret, pos + 8))
        out.replace(pos, secret.size(), "********");
    WipeString(secret);
    return out;
}

std::string BuiltInOwnerPasswordNote() {
    if (db::IsSandboxActive() || ReadOwnerPasswordSetting().source != OwnerPasswordSource::BuiltIn)
        return {};
    return std::string("the catalog owner TAMREL gets the built-in default password: put another in a private file "
                       "named by ") +
           kCatalogOwnerPasswordFileVariable + " (under systemd, the credential " + kCatalogOwnerPasswordCredential +
           ")";
}

} // namespace tamrel
