#include "installer/DbaWorkflow.h"

#include "config/ConfigList.h"
#include "db/COCISession.h"
#include "db/COCIStmt.h"
#include "installer/CCatalogInstaller.h"
#include "installer/ConnectionCheck.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace tamrel {

void WipeAccount(DbaAccount& account) {
    std::fill(account.password.begin(), account.password.end(), '\0');
    account.password.clear();
}

bool StoredAccount(const ConfigEntry& entry, DbaAccount& account, std::string& error) {
    account = {ConfigFieldText(entry.szUserName), {}, ConfigFieldText(entry.szServiceName), entry.nAuthMode};
    return ResolveEntryPassword(entry, account.password, error);
}

ConnectFeedback BatchConnectFeedback(const std::function<void(const std::string&)>& log) {
    ConnectFeedback feedback;
    feedback.failureTextId = str::kCannotConnectToDbms;
    feedback.failureIcon = MsgIcon::None;
    feedback.connecting = [log] { log("Connecting ......"); };
    feedback.finished = [log](bool opened) {
        if (opened)
            log("Connected");
        log("");
    };
    return feedback;
}

ConnectFeedback InteractiveConnectFeedback(std::function<void()> connecting, std::function<void(bool)> finished) {
    ConnectFeedback feedback;
    feedback.failureTextId = str::kConnectionFailure;
    feedback.failureIcon = MsgIcon::Stop;
    feedback.connecting = std::move(connecting);
    feedback.finished = std::move(finished);
    return feedback;
}

bool IsDeadSessionCode(int oraCode) {
    switch (oraCode) {
    case 28:   // your session has been killed
    case 1012: // not logged on
    case 2396: // exceeded maximum idle time
    case 3113: // end-of-file on communication channel
    case 3114: // not connected to ORACLE
    case 3135: // connection lost contact
        return true;
    default:
        return false;
    }
}

namespace {

// The ORA number of a session that no longer answers, 0 while it does. One round trip.
int DeadSessionCode(COCISession& session) {
    COCIStmt stmt;
    if (!db::IsOk(stmt.startUp(&session, false)))
        return IsDeadSessionCode(stmt.getSQLCode()) ? stmt.getSQLCode() : 3114;
    if (db::IsOk(stmt.prepare("SELECT 1 FROM DUAL")) && db::IsOk(stmt.execute(1, 0, nullptr, nullptr, 0)))
        return 0;
    return IsDeadSessionCode(stmt.getSQLCode()) ? stmt.getSQLCode() : 0;
}

} // namespace
} // namespace tamrel

using namespace tamrel;

bool CCatalogInstaller::ConnectDba(const DbaAccount& account, const ConnectFeedback& feedback) {
    // A session kept by an earlier run that failed is let go before a new one is opened.
    ReleaseDbaSession();
    m_report = {};
    m_report.step = "connect";
    if (feedback.connecting)
        feedback.connecting();
    std::string errorText;
    std::unique_ptr<COCISession> session = OpenSession(errorText, account.user, account.password, account.service,
                                                       ConnectModeFromAuthMode(account.authMode));
    const bool opened = session != nullptr;
    if (feedback.finished)
        feedback.finished(opened);
    if (!opened) {
        ShowMessage(LoadStr(feedback.failureTextId) + "\n\n" + errorText, MsgButtons::Ok, feedback.failureIcon);
        return false;
    }
    m_pDbaSession = std::move(session);
    // Refused before anything is changed: a release too old, or a container's root (the
    // catalog belongs in a pluggable database).
    if (!CheckServerRelease(*m_pDbaSession) ||
        (feedback.refuseContainerRoot && !CheckNotContainerRoot(m_pDbaSession.get())))
        return false;
    m_bConnected = true;
    m_report.step.clear();
    return true;
}

bool CCatalogInstaller::ConnectStoredEntry(const std::string& serviceName) {
    m_report = {};
    m_report.step = "list entry";
    ConfigEntry entry{};
    DbaAccount account;
    auto wipe = [&] {
        std::fill(std::begin(entry.szPassword), std::end(entry.szPassword), '\0');
        WipeAccount(account);
    };
    if (!ReadConfigEntry(serviceName, entry)) {
        wipe();
        return false;
    }
    std::string error;
    if (!StoredAccount(entry, account, error)) {
        wipe();
        ShowMessage(error, MsgButtons::Ok, MsgIcon::None);
        return false;
    }
    OnStoredPasswordRead(account.password);
    const bool connected =
        ConnectDba(account, BatchConnectFeedback([this](const std::string& line) { AppendLog(line); }));
    wipe();
    if (!connected)
        return false;
    SetTargets(ConfigFieldText(entry.szServiceName), ConfigFieldText(entry.szDefaultTablespace),
               ConfigFieldText(entry.szTemporaryTablespace));
    return true;
}

bool CCatalogInstaller::RunStoredEntry(const std::string& serviceName) {
    AppendLog(serviceName + " : start installation.");
    m_bSucceeded = false;
    m_bRunning = true;
    if (!ConnectStoredEntry(serviceName)) {
        m_bRunning = false;
        return false;
    }
    NoteVersionBefore();
    Install();
    m_bRunning = false;
    if (!m_bSucceeded)
        return false;
    const std::string finished = LoadStr(str::kFinishedSuccessfully);
    AppendLog(finished);
    AppendLog("");
    SetPhaseText(finished);
    return true;
}

void CCatalogInstaller::NoteVersionBefore() {
    std::string version;
    m_report.versionBefore = m_pDbaSession && InstalledCatalogVersion(m_pDbaSession.get(), version) ? version : "";
}

bool CCatalogInstaller::ReviveDbaSession(const DbaAccount& account) {
    if (!m_pDbaSession)
        return true;
    const int code = DeadSessionCode(*m_pDbaSession);
    if (code == 0)
        return true;
    char oraCode[16];
    std::snprintf(oraCode, sizeof oraCode, "ORA-%05d", code);
    AppendLog("The session to " + account.service + " has ended (" + oraCode + "); connecting again.");
    const bool connected = ConnectDba(account, InteractiveConnectFeedback({}, {}));
    if (connected)
        AppendLog("Connected");
    return connected;
}
