#include "installer/ConnectionCheck.h"

#include "common/MessageService.h"
#include "db/COCISession.h"
#include "db/CRowAttribute.h"
#include "installer/DictionaryQuery.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

namespace tamrel {

int ConnectModeFromAuthMode(int authMode) {
    return authMode == 1 ? db::kModeSysdba : db::kModeDefault;
}

bool CheckServerRelease(const COCISession& session) {
    if (session.m_nMajorVersion >= 7)
        return true;
    ShowMessageId(str::kOracleVersionTooLow, MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

bool InstalledCatalogVersion(COCISession* session, std::string& version) {
    version.clear();
    CRowAttribute row;
    if (!row.retrieve(session, "SELECT catalog_version FROM tamrel.tamrel_catalog_version WHERE rownum = 1"))
        return false;
    version = row.getValue(0);
    return true;
}

std::string UpgradeQuestionText(bool versionRead, const std::string& version) {
    return versionRead ? FormatStr(str::kAskUpgradeOrReconfigure, {version}) : LoadStr(str::kAskUpgrade);
}

bool AskUpgrade(COCISession* session) {
    std::string version;
    bool read = InstalledCatalogVersion(session, version);
    Message question{.text = UpgradeQuestionText(read, version),
                     .buttons = MsgButtons::YesNo,
                     .icon = MsgIcon::Question,
                     .defaultAnswer = MsgAnswer::No};
    return ShowMessage(question) == MsgAnswer::Yes;
}

std::string QueryHostName(COCISession* session) {
    if (session->m_nMajorVersion < 8)
        return {};
    return QueryFirstValue(session, "SELECT HOST_NAME FROM V$INSTANCE");
}

std::string QueryDatabaseName(COCISession* session) {
    if (session->m_nMajorVersion >= 8)
        return QueryFirstValue(session, "SELECT instance_name FROM v$instance");
    return QueryFirstValue(session, "SELECT name FROM v$database");
}

std::string DbmsInfoText(COCISession* session) {
    std::string text = session->m_strVersion + "\n\n";
    std::string host = QueryHostName(session);
    if (!host.empty())
        text += LoadStr(str::kHostName) + " : " + host + "\n\n";
    text += LoadStr(str::kDbName) + " : " + QueryDatabaseName(session);
    return text;
}

} // namespace tamrel
