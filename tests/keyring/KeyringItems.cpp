#include "KeyringItems.h"

#include <libsecret/secret.h>

#include <algorithm>
#include <vector>

namespace tamrel::test {
namespace {

// The program's schema without its list attribute: a search by service and user finds every
// item of the pair.
const SecretSchema* PairSchema() {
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

// The `list` attribute of every item of the pair; false when the search fails.
bool ItemLists(const std::string& service, const std::string& user, std::vector<std::string>& lists) {
    GError* error = nullptr;
    GList* found = secret_password_search_sync(PairSchema(), SECRET_SEARCH_ALL, nullptr, &error, "service",
                                               service.c_str(), "user", user.c_str(), nullptr);
    if (error) {
        g_error_free(error);
        return false;
    }
    for (GList* at = found; at; at = at->next) {
        GHashTable* attributes = secret_retrievable_get_attributes(static_cast<SecretRetrievable*>(at->data));
        const auto* list = static_cast<const char*>(g_hash_table_lookup(attributes, "list"));
        lists.push_back(list ? list : "");
        g_hash_table_unref(attributes);
    }
    g_list_free_full(found, g_object_unref);
    std::sort(lists.begin(), lists.end());
    return true;
}

} // namespace

int CountKeyringItems(const std::string& service, const std::string& user) {
    std::vector<std::string> lists;
    return ItemLists(service, user, lists) ? static_cast<int>(lists.size()) : -1;
}

std::string KeyringItemLists(const std::string& service, const std::string& user) {
    std::vector<std::string> lists;
    if (!ItemLists(service, user, lists))
        return "<search failed>";
    std::string joined;
    for (const std::string& list : lists)
        joined += (joined.empty() ? "" : "|") + list;
    return joined;
}

bool StoreUnattributedKeyringItem(const std::string& service, const std::string& user, const std::string& password) {
    GError* error = nullptr;
    const std::string label = "Tamrel administrator password for " + user + "@" + service;
    const bool stored =
        secret_password_store_sync(PairSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr,
                                   &error, "service", service.c_str(), "user", user.c_str(), nullptr);
    if (error)
        g_error_free(error);
    return stored;
}

} // namespace tamrel::test
