#pragma once
// The DBA password of install and info: never from the command line itself, so that it
// does not show in the process list or the shell history.
#include <string>

namespace tamrel::cli {

inline constexpr const char* kDbaPasswordVariable = "TAMREL_DBA_PASSWORD";

// In this order: --password-file F (its first line), TAMREL_DBA_PASSWORD, a prompt without
// echo when stdin is a terminal, naming the account: "Password for SYS@ORA10G: ". False after
// printing why there is none (usage error).
bool ObtainDbaPassword(const char* command, const std::string& passwordFile, std::string& password,
                       const std::string& user = {}, const std::string& service = {});
// The same from `variable` instead of TAMREL_DBA_PASSWORD; `offersFile` when the command
// has a --password-file option to name in the message.
bool ObtainPassword(const char* command, const std::string& passwordFile, const char* variable, bool offersFile,
                    std::string& password, const std::string& user = {}, const std::string& service = {});

// "Password for USER@SERVICE: ", "Password for USER: ", or "Password: " when no account is known.
std::string PasswordPrompt(const std::string& user, const std::string& service);

// Where a password comes from ("--password-file F (its first line), VARIABLE, or a prompt
// ..."), for the answer to a --password option, which does not exist.
std::string PasswordSourcesText(const char* variable, bool offersFile);

} // namespace tamrel::cli
