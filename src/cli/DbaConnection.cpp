#include "cli/DbaConnection.h"

#include "cli/Console.h"
#include "installer/CCatalogInstaller.h"
#include "installer/DbaWorkflow.h"
#include "installer/InstallerMessages.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

namespace tamrel::cli {

bool ParseAuthMode(const std::string& text, int& authMode) {
    if (installer::EqualsNoCase(text, "default"))
        authMode = 0;
    else if (installer::EqualsNoCase(text, "sysdba"))
        authMode = 1;
    else
        return false;
    return true;
}

bool ConnectDba(CCatalogInstaller& engine, const std::string& user, const std::string& password,
                const std::string& service, int authMode, bool inspectOnly) {
    DbaAccount account{.user = user, .password = password, .service = service, .authMode = authMode};
    ConnectFeedback feedback =
        InteractiveConnectFeedback([] { CConsole::Instance().Progress(LoadStr(str::kConnecting)); },
                                   [](bool) { CConsole::Instance().ClearProgress(); });
    feedback.refuseContainerRoot = !inspectOnly;
    const bool connected = engine.ConnectDba(account, feedback);
    WipeAccount(account);
    return connected;
}

} // namespace tamrel::cli
