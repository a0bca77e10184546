#pragma once
// Rotation of a listed database's administrator credential: the new account is tried by
// logging on first, and the list is changed only when it can; the entry then keeps the
// password where it keeps it (scrambled in the list, the desktop keyring, or nothing for an
// external logon).
#include <string>

class CCatalogInstaller;

namespace tamrel {

struct DbaAccount;
struct ConnectFeedback;

// `account.service` names the entry. False with `reason` when there is no entry, the account
// cannot log on (the engine's messages say why) or it cannot be stored (the list file, the
// keyring). `storageName` receives where the password is now kept. When the entry holds this
// credential already (account, mode and password) it logs on all the same, the list is not
// written and `changed` is false.
bool ChangeStoredCredential(CCatalogInstaller& engine, const DbaAccount& account, const ConnectFeedback& feedback,
                            std::string& reason, std::string* storageName = nullptr, bool* changed = nullptr);

} // namespace tamrel
