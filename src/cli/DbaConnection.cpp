#include "cli/DbaConnection.h"

#include "cli/Console.h"
#include "common/MessageService.h"
#include "installer/CCatalogInstaller.h"
#include "installer/ConnectionCheck.h"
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
                const std::string& service, int authMode) {
    CConsole::Instance().Progress(LoadStr(str::kConnecting));
    std::string error;
    engine.m_pDbaSession = engine.OpenSession(error, user, password, service, ConnectModeFromAuthMode(authMode));
    CConsole::Instance().ClearProgress();
    if (!engine.m_pDbaSession) {
        ShowMessage(LoadStr(str::kConnectionFailure) + "\n\n" + error, MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    if (!CheckServerRelease(*engine.m_pDbaSession))
        return false;
    engine.m_bConnected = true;
    return true;
}

} // namespace tamrel::cli
