#include "cli/ConnectHint.h"

namespace tamrel::cli {

std::string ConnectFailureHint(const std::string& errorText, const ConnectAccount& account) {
    const std::string& user = account.user.empty() ? std::string("the administrator") : account.user;
    const std::string& service = account.service;
    const std::string saveAgain = "save it again with tamrel-config install --service " + service + " ...";
    if (errorText.find("ORA-01017") != std::string::npos)
        return account.stored ? "tamrel-config: ORA-01017: " + service + " refused the stored password of " + user +
                                    "; " + saveAgain
                              : "tamrel-config: ORA-01017: " + service + " refused " + user +
                                    " with this password; check TAMREL_DBA_PASSWORD or the --password-file, "
                                    "and --user";
    if (errorText.find("ORA-12154") != std::string::npos)
        return "tamrel-config: the client does not know the net service name " + service +
               "; tamrel-config services lists the names it knows";
    // An Easy Connect string names the listener itself: what failed is its address or its service.
    if (errorText.find("ORA-12541") != std::string::npos)
        return "tamrel-config: no listener answers at the address of " + service +
               "; check its host and port (1521 when none is given)";
    if (errorText.find("ORA-12514") != std::string::npos)
        return "tamrel-config: the listener of " + service +
               " does not know the service it names; check the "
               "service name after the '/'";
    if (errorText.find("ORA-28009") != std::string::npos)
        return account.stored ? "tamrel-config: ORA-28009: " + service + " accepts " + user + " only as SYSDBA; " +
                                    saveAgain + " --mode sysdba"
                              : "tamrel-config: ORA-28009: " + service + " accepts " + user +
                                    " only as SYSDBA; give --mode sysdba";
    return {};
}

} // namespace tamrel::cli
