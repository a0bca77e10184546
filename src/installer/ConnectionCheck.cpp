#include "installer/ConnectionCheck.h"

#include "common/MessageService.h"
#include "db/COCISession.h"
#include "db/CRowAttribute.h"
#include "installer/CCatalogInstaller.h"
#include "installer/DictionaryQuery.h"
#include "installer/UpgradeLosses.h"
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
    // What the answer costs belongs with the question, not after it.
    std::string text = UpgradeQuestionText(read, version);
    const std::string label = CCatalogInstaller::VersionLabel(session->m_nMajorVersion, session->m_nMinorVersion, "");
    if (const UpgradeLosses losses = ReadUpgradeLosses(session, label); losses.read)
        if (const std::string lost = UpgradeLossText(losses); !lost.empty())
            text += "\n\n" + lost;
    Message question{
        .text = text, .buttons = MsgButtons::YesNo, .icon = MsgIcon::Question, .defaultAnswer = MsgAnswer::No};
    return ShowMessage(question) == MsgAnswer::Yes;
}

bool DescribeContainer(COCISession* session, ContainerInfo& info) {
    info = {};
    // Containers came with 12.1; older servers know neither CON_NAME nor V$DATABASE.CDB.
    if (session->m_nMajorVersion < 12)
        return true;
    bool read = false;
    if (!RunDictionaryQuery(session, "SELECT SYS_CONTEXT('USERENV', 'CON_NAME') FROM DUAL", [&](const QueryRow& row) {
            info.name = row.empty() ? std::string() : row[0];
            read = true;
            return false;
        }))
        return false;
    if (!read)
        return false;
    if (info.name == "CDB$ROOT") {
        info.kind = ContainerKind::Root;
        return RunDictionaryQuery(session, "SELECT con_id, name, open_mode FROM v$pdbs ORDER BY con_id",
                                  [&](const QueryRow& row) {
                                      if (row.size() >= 3 && row[1] != "PDB$SEED" && row[2] != "MOUNTED")
                                          info.openPdbs.push_back(row[1]);
                                      return true;
                                  });
    }
    // A non-CDB names its database here too: only V$DATABASE tells the two apart.
    if (QueryFirstValue(session, "SELECT cdb FROM v$database") == "YES") {
        info.kind = ContainerKind::Pdb;
        // In a PDB, V$PDBS shows the PDB itself; a mounted one answers only such fixed views.
        info.mounted = QueryFirstValue(session, "SELECT open_mode FROM v$pdbs") == "MOUNTED";
        return true;
    }
    info.name.clear();
    return true;
}

std::string ContainerRootRefusalText(const ContainerInfo& info) {
    if (info.kind == ContainerKind::Pdb)
        return FormatStr(str::kPdbMounted, {info.name});
    if (info.openPdbs.empty())
        return LoadStr(str::kCdbRootNoOpenPdb);
    std::string names;
    for (const auto& pdb : info.openPdbs)
        names += (names.empty() ? "" : ", ") + pdb;
    return FormatStr(str::kCdbRootWithOpenPdbs, {names});
}

bool CheckNotContainerRoot(const COCISession& session, const ContainerInfo& info) {
    if (session.m_nMajorVersion < 12 || (info.kind != ContainerKind::Root && !info.mounted))
        return true;
    ShowMessage(ContainerRootRefusalText(info), MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

bool CheckNotContainerRoot(COCISession* session) {
    ContainerInfo info;
    if (!DescribeContainer(session, info))
        return false;
    return CheckNotContainerRoot(*session, info);
}

std::string ContainerText(const ContainerInfo& info) {
    switch (info.kind) {
    case ContainerKind::Root:
        return LoadStr(str::kCdbRoot);
    case ContainerKind::Pdb:
        return info.name;
    case ContainerKind::NonCdb:
        break;
    }
    return LoadStr(str::kNonCdb);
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
    ContainerInfo container;
    if (session->m_nMajorVersion >= 12 && DescribeContainer(session, container))
        text += "\n\n" + LoadStr(str::kContainer) + " : " + ContainerText(container);
    return text;
}

} // namespace tamrel
