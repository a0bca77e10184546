#include "config/Keyring.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>
#include <vector>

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
                                         {"list", SECRET_SCHEMA_ATTRIBUTE_STRING},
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

// The items of the pair stored before items named their list file. A search by service and
// user alone also finds every list's own item, so those are told apart by their attributes.
class CLegacyItems {
public:
    CLegacyItems(const KeyringKey& key, bool loadSecrets) {
        SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &m_error);
        if (!service)
            return;
        GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
        const std::string serviceKey = Key(key.service), userKey = Key(key.user);
        g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(serviceKey.c_str()));
        g_hash_table_insert(attributes, const_cast<char*>("user"), const_cast<char*>(userKey.c_str()));
        const int flags = SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK | (loadSecrets ? SECRET_SEARCH_LOAD_SECRETS : 0);
        GList* found = secret_service_search_sync(service, Schema(), attributes, static_cast<SecretSearchFlags>(flags),
                                                  nullptr, &m_error);
        g_hash_table_unref(attributes);
        g_object_unref(service);
        for (GList* at = found; at; at = at->next) {
            auto* item = static_cast<SecretItem*>(at->data);
            GHashTable* itemAttributes = secret_item_get_attributes(item);
            if (!g_hash_table_contains(itemAttributes, "list"))
                m_items.push_back(static_cast<SecretItem*>(g_object_ref(item)));
            g_hash_table_unref(itemAttributes);
        }
        g_list_free_full(found, g_object_unref);
    }
    ~CLegacyItems() {
        for (SecretItem* item : m_items)
            g_object_unref(item);
        if (m_error)
            g_error_free(m_error);
    }
    CLegacyItems(const CLegacyItems&) = delete;
    CLegacyItems& operator=(const CLegacyItems&) = delete;

    // Takes the search's error, if any, for the caller's result.
    GError* TakeError() { return std::exchange(m_error, nullptr); }
    // The first item's password; false when none has one.
    bool FirstPassword(std::string& password) const {
        for (SecretItem* item : m_items) {
            SecretValue* value = secret_item_get_secret(item);
            const gchar* text = value ? secret_value_get_text(value) : nullptr;
            if (text)
                password = text;
            if (value)
                secret_value_unref(value);
            if (text)
                return true;
        }
        return false;
    }
    GError* DeleteAll() {
        GError* error = nullptr;
        for (SecretItem* item : m_items)
            if (!error)
                secret_item_delete_sync(item, nullptr, &error);
        return error;
    }

private:
    GError* m_error = nullptr;
    std::vector<SecretItem*> m_items;
};

KeyringResult ForgetLegacyItems(const KeyringKey& key, const char* what) {
    CLegacyItems legacy(key, false);
    GError* error = legacy.TakeError();
    if (!error)
        error = legacy.DeleteAll();
    return error ? FromError(error, what) : KeyringResult{};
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

KeyringResult StoreKeyringPassword(const KeyringKey& key, const std::string& password) {
    // No separate availability call: the operation itself says why a keyring that is not
    // there fails, and a batch over many entries makes one round trip each, not two.
    std::string why;
    if (!SessionBusNamed(&why))
        return {KeyringStatus::Unavailable, why};
#if TAMREL_HAVE_LIBSECRET
    const std::string label =
        "Tamrel administrator password for " + Key(key.user) + "@" + Key(key.service) + " (" + key.listFile + ")";
    GError* error = nullptr;
    if (!secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr,
                                    &error, "service", Key(key.service).c_str(), "user", Key(key.user).c_str(), "list",
                                    key.listFile.c_str(), nullptr))
        return FromError(error, "the keyring did not store the password");
    // The pair's item from before items named their list is replaced by this one.
    return ForgetLegacyItems(key, "the keyring stored the password but kept an older copy");
#else
    (void)key;
    (void)password;
    return {KeyringStatus::Unavailable, "this build has no keyring support (libsecret)"};
#endif
}

KeyringResult LookupKeyringPassword(const KeyringKey& key, std::string& password) {
    password.clear();
    // No separate availability call: the operation itself says why a keyring that is not
    // there fails, and a batch over many entries makes one round trip each, not two.
    std::string why;
    if (!SessionBusNamed(&why))
        return {KeyringStatus::Unavailable, why};
#if TAMREL_HAVE_LIBSECRET
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "service", Key(key.service).c_str(), "user",
                                               Key(key.user).c_str(), "list", key.listFile.c_str(), nullptr);
    if (error)
        return FromError(error, "the keyring did not give the password");
    if (!found) {
        CLegacyItems legacy(key, true);
        if (GError* searchError = legacy.TakeError())
            return FromError(searchError, "the keyring did not give the password");
        if (legacy.FirstPassword(password))
            return {};
        return {KeyringStatus::NotFound,
                "the keyring holds no password for " + Key(key.user) + "@" + Key(key.service) + " of " + key.listFile};
    }
    password = found;
    secret_password_free(found); // wipes the keyring's copy
    return {};
#else
    (void)key;
    return {KeyringStatus::Unavailable, "this build has no keyring support (libsecret)"};
#endif
}

KeyringResult ClearKeyringPassword(const KeyringKey& key) {
    // No separate availability call: the operation itself says why a keyring that is not
    // there fails, and a batch over many entries makes one round trip each, not two.
    std::string why;
    if (!SessionBusNamed(&why))
        return {KeyringStatus::Unavailable, why};
#if TAMREL_HAVE_LIBSECRET
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "service", Key(key.service).c_str(), "user",
                               Key(key.user).c_str(), "list", key.listFile.c_str(), nullptr);
    if (error)
        return FromError(error, "the keyring did not remove the password");
    return ForgetLegacyItems(key, "the keyring did not remove an older copy of the password");
#else
    (void)key;
    return {KeyringStatus::Unavailable, "this build has no keyring support (libsecret)"};
#endif
}

} // namespace tamrel
