#pragma once
// The DBA password of install and info: never from the command line itself, so that it
// does not show in the process list or the shell history.
#include <string>

namespace tamrel::cli {

inline constexpr const char* kDbaPasswordVariable = "TAMREL_DBA_PASSWORD";

// In this order: --password-file F (its first line), TAMREL_DBA_PASSWORD, a prompt without
// echo when stdin is a terminal. False after printing why there is none (usage error).
bool ObtainDbaPassword(const char* command, const std::string& passwordFile, std::string& password);
// The same from `variable` instead of TAMREL_DBA_PASSWORD; `offersFile` when the command
// has a --password-file option to name in the message.
bool ObtainPassword(const char* command, const std::string& passwordFile, const char* variable, bool offersFile,
                    std::string& password);

} // namespace tamrel::cli
