#include "config/Keyring.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#if TAMREL_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace tamrel {
namespace {

// Net service names and user names are compared without regard to case, as Oracle does.
std::string Key(const std::string& text) {
    std::string upper = text;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper;
}

// Without a session bus libsecret would try to start one through X11: never from a timer.
bool SessionBusNamed(std::string* why) {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    if (why)
        *why = "no desktop session (DBUS_SESSION_BUS_ADDRESS is not set), so no keyring";
    return false;
}

#if TAMREL_HAVE_LIBSECRET

const SecretSchema* Schema() {
    static const SecretSchema schema = {"org.tamrel.ConfigAdmin.AdministratorPassword",
                                        SECRET_SCHEMA_NONE,
                                        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

KeyringResult FromError(GError* error, const char* what) {
    KeyringResult result{KeyringStatus::Failed,
                         std::string(what) + ": " + (error ? error->message : "no reason given")};
    if (error)
        g_error_free(error);
    return result;
}

#endif

} // namespace

bool KeyringAvailable(std::string* why) {
    if (!SessionBusNamed(why))
        return false;
#if TAMREL_HAVE_LIBSECRET
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (!service) {
        if (why)
            *why = std::string("the desktop keyring does not answer: ") + (error ? error->message : "no reason given");
        if (error)
            g_error_free(error);
        return false;
    }
    g_object_unref(service);
    return true;
#else
    if (why)
        *why = "this build has no keyring support (libsecret)";
    return false;
#endif
}

KeyringResult StoreKeyringPassword(const std::string& service, const std::string& user, const std::string& password) {
    // No separate availability call: the operation itself says why a keyring that is not
    // there fails, and a batch over many entries makes one round trip each, not two.
    std::string why;
    if (!SessionBusNamed(&why))
        return {KeyringStatus::Unavailable, why};
#if TAMREL_HAVE_LIBSECRET
    const std::string label = "Tamrel administrator password for " + Key(user) + "@" + Key(service);
    GError* error = nullptr;
    if (!secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr,
                                    &error, "service", Key(service).c_str(), "user", Key(user).c_str(), nullptr))
        return FromError(error, "the keyring did not store the password");
    return {};
#else
    (void)password;
    return {KeyringStatus::Unavailable, "this build has no keyring support (libsecret)"};
#endif
}

KeyringResult LookupKeyringPassword(const std::string& service, const std::string& user, std::string& password) {
    password.clear();
    // No separate availability call: the operation itself says why a keyring that is not
    // there fails, and a batch over many entries makes one round trip each, not two.
    std::string why;
    if (!SessionBusNamed(&why))
        return {KeyringStatus::Unavailable, why};
#if TAMREL_HAVE_LIBSECRET
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "service", Key(service).c_str(), "user",
                                               Key(user).c_str(), nullptr);
    if (error)
        return FromError(error, "the keyring did not give the password");
    if (!found)
        return {KeyringStatus::NotFound, "the keyring holds no password for " + Key(user) + "@" + Key(service)};
    password = found;
    secret_password_free(found); // wipes the keyring's copy
    return {};
#else
    return {KeyringStatus::Unavailable, "this build has no keyring support (libsecret)"};
#endif
}

KeyringResult ClearKeyringPassword(const std::string& service, const std::string& user) {
    // No separate availability call: the operation itself says why a keyring that is not
    // there fails, and a batch over many entries makes one round trip each, not two.
    std::string why;
    if (!SessionBusNamed(&why))
        return {KeyringStatus::Unavailable, why};
#if TAMREL_HAVE_LIBSECRET
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "service", Key(service).c_str(), "user", Key(user).c_str(),
                               nullptr);
    if (error)
        return FromError(error, "the keyring did not remove the password");
    return {};
#else
    return {KeyringStatus::Unavailable, "this build has no keyring support (libsecret)"};
#endif
}

} // namespace tamrel
