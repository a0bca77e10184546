#include "installer/CatalogOwnerPassword.h"

#include "common/MessageService.h"

#include <cstdlib>

namespace tamrel {

std::string CatalogOwnerPasswordSetting() {
    const char* value = std::getenv(kCatalogOwnerPasswordVariable);
    if (value && *value)
        return value;
    return kDefaultCatalogOwnerPassword;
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
    password = CatalogOwnerPasswordSetting();
    if (IsValidCatalogOwnerPassword(password))
        return true;
    password.clear();
    ShowMessage(std::string("The catalog owner password set in ") + kCatalogOwnerPasswordVariable +
                    " must be exactly 16 characters of upper-case letters, digits and underscores.\r\n\r\n"
                    "Cannot continue installation.",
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
    return out;
}

} // namespace tamrel
