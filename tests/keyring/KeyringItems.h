#pragma once
// The test's own view of the Secret Service, through libsecret rather than the program's
// keyring code: every item of a service and user whatever list it names, and items in the
// form they had before they named their list file.
#include <string>

namespace tamrel::test {

// The items of the pair, of every list and of none; -1 when the keyring cannot be searched.
int CountKeyringItems(const std::string& service, const std::string& user);
// The list files the pair's items name ("" for an item that names none), sorted.
std::string KeyringItemLists(const std::string& service, const std::string& user);
// Stores an item with service and user only, as the program did before items named a list.
bool StoreUnattributedKeyringItem(const std::string& service, const std::string& user, const std::string& password);

} // namespace tamrel::test
