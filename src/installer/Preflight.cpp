// The preflight's queries: each gathers the facts of one part, PreflightRules judges them.
#include "installer/Preflight.h"

#include "common/MessageService.h"
#include "db/COCISession.h"
#include "db/COCIStmt.h"
#include "installer/CCatalogInstaller.h"
#include "installer/CatalogOwnerPassword.h"
#include "installer/DatabaseStorage.h"
#include "installer/DictionaryQuery.h"
#include "installer/InstallerMessages.h"
#include "installer/PreflightRules.h"
#include "installer/SqlNames.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace tamrel {
namespace {

const long long kDefaultExtent = 65536;

// A dictionary query whose failure is a fact to report, not a message to show.
bool QuietQuery(COCISession* session, const std::string& sql, const std::function<void(const QueryRow&)>& onRow,
                std::string& error, const std::string& bindValue = {}) {
    return RunQuietQuery(
        session, sql,
        [&onRow](const QueryRow& row) {
            onRow(row);
            return true;
        },
        error, bindValue.empty() ? nullptr : ":v", bindValue);
}

long long Number(const QueryRow& row, size_t index) {
    return index < row.size() ? std::atoll(row[index].c_str()) : 0;
}

bool HasTempFiles(int major, int minor) {
    return major > 8 || (major == 8 && minor >= 1);
}

// Findings are one line each: a message's paragraphs are joined.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            // A line of its own that ends without a stop gets one, so the sentences stay apart.
            if (!out.empty() && out.back() != ' ' && std::string(".:;!?,").find(out.back()) == std::string::npos)
                out += '.';
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

void Add(PreflightReport& report, FindingSeverity severity, const std::string& code, const std::string& text,
         const std::string& fixSql = {}) {
    const std::string line = OneLine(text);
    // A view that cannot be read is met once per tablespace: say it once.
    for (const PreflightFinding& finding : report.findings)
        if (finding.code == code && finding.text == line)
            return;
    report.findings.push_back({severity, code, line, fixSql});
}

void ReadAccount(COCISession* session, PreflightReport& report, AccountFacts& facts) {
    std::string error;
    std::set<std::string> privileges;
    if (!QuietQuery(
            session, "SELECT privilege FROM session_privs", [&](const QueryRow& row) { privileges.insert(row.at(0)); },
            error))
        Add(report, FindingSeverity::Warning, "dictionary", "SESSION_PRIVS could not be read: " + error);
    QuietQuery(
        session, "SELECT role FROM session_roles",
        [&](const QueryRow& row) { report.sessionRoles.push_back(row.at(0)); }, error);
    report.sessionPrivileges.assign(privileges.begin(), privileges.end());
    facts.user = report.user;
    facts.major = report.major;
    facts.privileges = std::move(privileges);
    facts.ownerExists = report.catalog.ownerExists;
    facts.sysdba = report.sysdba;
    // Unreadable (the account may not see V$PARAMETER): the release's default, FALSE from 9i.
    std::string accessible;
    QuietQuery(
        session, "SELECT value FROM v$parameter WHERE name = 'o7_dictionary_accessibility'",
        [&](const QueryRow& row) { accessible = row.empty() ? std::string() : row[0]; }, error);
    facts.dictionaryAccessible = accessible.empty() ? report.major < 9 : installer::ToUpper(accessible) == "TRUE";
    std::string roles;
    const bool readable = QuietQuery(
        session, "SELECT count(*) FROM sys.dba_roles WHERE role = 'TAMREL_MONITORING_ROLE'",
        [&](const QueryRow& row) { roles = row.empty() ? std::string() : row[0]; }, error);
    facts.roleExists = roles == "1";
    if (report.user != "SYS")
        for (PreflightFinding& finding : DictionaryAccessFindings(report.user, report.major, readable))
            Add(report, finding.severity, finding.code, finding.text, finding.fixSql);
}

std::string Directory(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool DatafileInUse(COCISession* session, const PreflightReport& report, const std::string& path) {
    std::string error;
    long long count = 0;
    auto add = [&](const QueryRow& row) { count += Number(row, 0); };
    QuietQuery(session, "SELECT count(*) FROM sys.dba_data_files WHERE file_name = :v", add, error, path);
    if (HasTempFiles(report.major, report.minor))
        QuietQuery(session, "SELECT count(*) FROM sys.dba_temp_files WHERE file_name = :v", add, error, path);
    return count > 0;
}

// TAMREL's segments in a tablespace that an upgrade drops (all but the option tables').
long long FreedByUpgrade(COCISession* session, const std::string& tablespace) {
    long long bytes = 0;
    std::string error;
    QuietQuery(
        session, "SELECT segment_name, bytes FROM sys.dba_segments WHERE owner = 'TAMREL' AND tablespace_name = :v",
        [&](const QueryRow& row) {
            if (!installer::StartsWithNoCase(row.at(0), "TAMREL_OPTION"))
                bytes += Number(row, 1);
        },
        error, tablespace);
    return bytes;
}

void CheckTablespace(COCISession* session, const TablespaceChoice& choice, const std::vector<CatalogTableInfo>& tables,
                     const DatabaseStorage& storage, PreflightReport& report) {
    TablespaceFacts facts;
    facts.choice = choice;
    facts.managedFiles = storage.ManagedFiles();
    facts.choice.name = installer::ToUpper(choice.name);
    facts.major = report.major;
    facts.minor = report.minor;
    TablespaceSpace& space = facts.space;
    space.name = facts.choice.name;
    space.temporary = choice.temporary;
    std::string error;
    const bool minExtlen = HasTempFiles(report.major, report.minor);
    std::string sql = std::string("SELECT status, contents, initial_extent") + (minExtlen ? ", min_extlen" : "") +
                      " FROM sys.dba_tablespaces WHERE tablespace_name = :v";
    if (!QuietQuery(
            session, sql,
            [&](const QueryRow& row) {
                space.exists = true;
                space.status = row.at(0);
                space.contents = row.at(1);
                space.initialExtent = std::max(Number(row, 2), Number(row, 3));
            },
            error, space.name)) {
        Add(report, FindingSeverity::Warning, "dictionary", "DBA_TABLESPACES could not be read: " + error);
        return;
    }
    if (space.exists) {
        CTablespacePlanner planner(session);
        if (planner.FillTablespaceList(choice.temporary))
            facts.refusedByProgram = planner.Excluded().count(space.name) > 0;
        long long largest = -1;
        space.sizeBytes = 0;
        auto addSize = [&](const QueryRow& row) { space.sizeBytes += Number(row, 0); };
        QuietQuery(session, "SELECT bytes FROM sys.dba_data_files WHERE tablespace_name = :v", addSize, error,
                   space.name);
        if (HasTempFiles(report.major, report.minor))
            QuietQuery(session, "SELECT bytes FROM sys.dba_temp_files WHERE tablespace_name = :v", addSize, error,
                       space.name);
        if (TablespaceFreeSpace(session, space.name, space.freeBytes, nullptr) && space.contents != "TEMPORARY")
            QuietQuery(
                session, "SELECT bytes FROM sys.dba_free_space WHERE tablespace_name = :v",
                [&](const QueryRow& row) { largest = std::max(largest, Number(row, 0)); }, error, space.name);
        space.largestFree = largest;
        std::string file = planner.GetFirstDatafile(space.name);
        if (IsAsmFileName(file))
            facts.fixDatafile = ProposeDatafile(storage, file, space.name);
        else if (!file.empty())
            facts.fixDatafile = Directory(file) + Lower(space.name) + "_tamrel01.dbf";
    } else if (!choice.size.empty()) {
        facts.datafileRefusal = DatafileRefusal(storage, choice.datafile);
        if (!choice.datafile.empty())
            facts.datafileInUse = DatafileInUse(session, report, choice.datafile);
    } else {
        facts.fixDatafile =
            ProposeDatafile(storage, CTablespacePlanner(session).GetFirstDatafile("SYSTEM"), space.name);
    }
    // A file name read from the server goes into a quoted literal of the fix script: one
    // that cannot stand there is not proposed.
    if (!facts.fixDatafile.empty() && !IsQuotableDatafilePath(facts.fixDatafile))
        facts.fixDatafile.clear();
    if (!choice.temporary) {
        std::set<std::string> existing;
        for (const auto& table : tables)
            if (report.catalog.ownerExists && std::find(report.catalog.missing.begin(), report.catalog.missing.end(),
                                                        table.name) == report.catalog.missing.end())
                existing.insert(table.name);
        long long extent = space.initialExtent > 0 ? space.initialExtent : kDefaultExtent;
        facts.segmentBytes = EstimateSegmentBytes(tables, existing, extent);
        if (space.exists)
            facts.freedBytes = FreedByUpgrade(session, space.name);
        report.estimateText = "the catalog's new segments: " + std::to_string(report.segments.tables) + " tables and " +
                              std::to_string(report.segments.indexes) +
                              " indexes of the table scripts (option tables that exist already are kept and not "
                              "counted), each one extent of " +
                              FormatBytes(extent) +
                              " (the tablespace's initial extent), against the sum of DBA_FREE_SPACE plus the "
                              "segments an upgrade drops there";
    }
    for (auto& finding : TablespaceFindings(facts))
        report.findings.push_back(std::move(finding));
    report.tablespaces.push_back(space);
}

std::string CompileStatement(const InvalidCatalogObject& object) {
    if (object.type == "PACKAGE BODY")
        return "ALTER PACKAGE TAMREL." + object.name + " COMPILE BODY;";
    return "ALTER " + object.type + " TAMREL." + object.name + " COMPILE;";
}

void CheckCatalog(COCISession* session, const std::vector<CatalogTableInfo>& tables, PreflightReport& report) {
    const CatalogState& state = report.catalog;
    if (!report.catalogRead) {
        Add(report, FindingSeverity::Warning, "dictionary",
            "the installed catalog could not be read" +
                (report.catalogError.empty() ? std::string() : ": " + report.catalogError));
        return;
    }
    if (!state.ownerExists)
        return;
    Add(report, FindingSeverity::Info, "catalog", "installed catalog: " + CatalogStateText(state));
    if (!state.invalid.empty()) {
        std::string text, fix;
        for (const auto& object : state.invalid) {
            text += (text.empty() ? "" : "; ") + object.name + " (" + object.type + ")" +
                    (object.firstError.empty() ? "" : ": " + object.firstError);
            fix += (fix.empty() ? "" : "\n") + CompileStatement(object);
        }
        Add(report, FindingSeverity::Warning, "catalog-invalid",
            std::to_string(state.invalid.size()) + " catalog object(s) invalid: " + text +
                " (an upgrade creates them again)",
            fix);
    }
    if (!state.missing.empty() || state.lastRunUnfinished || !state.versionRead)
        Add(report, FindingSeverity::Warning, "catalog-incomplete",
            "the catalog is incomplete; an upgrade completes it");
    const UpgradeLoss loss = CountUpgradeLoss(session, tables, state);
    report.droppedTables = loss.tables;
    const long long rows = loss.TotalRows();
    std::string listed;
    for (const DroppedTable& dropped : loss.TablesWithRows())
        listed += (listed.empty() ? "" : ", ") + dropped.name + " (" + std::to_string(dropped.rows) + ")";
    if (report.droppedTables.empty())
        return;
    std::string count = std::to_string(report.droppedTables.size());
    if (rows > 0)
        Add(report, FindingSeverity::Warning, "upgrade-drops-rows",
            "an upgrade drops and creates again " + count + " catalog tables (all but the option tables): " +
                std::to_string(rows) + " rows are lost, in " + listed);
    else
        Add(report, FindingSeverity::Info, "upgrade-drops-rows",
            "an upgrade drops and creates again " + count +
                " catalog tables (all but the option tables); none "
                "holds rows now");
}

} // namespace

bool PreflightReport::HasProblems() const {
    return std::any_of(findings.begin(), findings.end(),
                       [](const PreflightFinding& f) { return f.severity == FindingSeverity::Problem; });
}

bool RunPreflight(COCISession* session, const PreflightRequest& request, PreflightReport& report) {
    report = {};
    if (!session || session->m_nMajorVersion == 0)
        return false;
    report.serverVersion = session->m_strVersion;
    report.major = session->m_nMajorVersion;
    report.minor = session->m_nMinorVersion;
    report.user = installer::ToUpper(session->getUser());
    report.sysdba = session->m_nConnectMode == db::kModeSysdba;
    if (report.major < 7) {
        Add(report, FindingSeverity::Problem, "release",
            "release " + std::to_string(report.major) + "." + std::to_string(report.minor) +
                " is older than Oracle7, the oldest the catalog supports");
        return true;
    }
    report.label = CCatalogInstaller::VersionLabel(report.major, report.minor, "");
    if (!DescribeContainer(session, report.container)) {
        Add(report, FindingSeverity::Warning, "dictionary", "the container could not be read");
    } else if (report.container.kind == ContainerKind::Root) {
        // Nothing of the catalog can be made here: the other checks would only mislead.
        Add(report, FindingSeverity::Problem, "container-root", ContainerRootRefusalText(report.container));
        return true;
    } else if (report.container.mounted) {
        Add(report, FindingSeverity::Problem, "container-mounted", ContainerRootRefusalText(report.container));
        return true;
    }
    const std::vector<CatalogTableInfo> tables = ReadCatalogTables(report.label);
    report.segments = CountSegments(tables);
    {
        // A failed read is a finding of its own, not a message on top of it.
        CKeptMessages kept;
        CScopedThreadMessageService quiet(&kept);
        report.catalogRead = ReadCatalogState(session, report.label, report.catalog);
        report.catalogError = kept.First();
    }

    AccountFacts account;
    ReadAccount(session, report, account);
    const size_t accountAt = report.findings.size();
    TablespaceChoice defaultChoice = request.defaultChoice, temporaryChoice = request.temporaryChoice;
    defaultChoice.temporary = false;
    temporaryChoice.temporary = true;
    // Names from a list file are checked as an installation checks them before any of them
    // reaches a statement (or the fix script).
    for (TablespaceChoice* choice : {&defaultChoice, &temporaryChoice})
        if (!choice->name.empty() && !IsSimpleSqlName(choice->name)) {
            Add(report, FindingSeverity::Problem, "tablespace-name",
                std::string("the ") + (choice->temporary ? "temporary" : "default") + " tablespace name '" +
                    OneLine(choice->name) +
                    "' is not a simple SQL name (a letter, then letters, digits, _, $ or #): the installation "
                    "refuses it");
            choice->name.clear();
        }
    const DatabaseStorage storage =
        defaultChoice.name.empty() && temporaryChoice.name.empty() ? DatabaseStorage() : ReadDatabaseStorage(session);
    for (const TablespaceChoice* choice : {&defaultChoice, &temporaryChoice})
        if (!choice->name.empty())
            CheckTablespace(session, *choice, tables, storage, report);
    // A named tablespace that exists is used as it is: only a missing one is created.
    account.newTablespace = std::any_of(report.tablespaces.begin(), report.tablespaces.end(),
                                        [](const TablespaceSpace& space) { return space.isNew; });
    std::vector<PreflightFinding> accountFindings = AccountFindings(account);
    report.findings.insert(report.findings.begin() + static_cast<std::ptrdiff_t>(accountAt), accountFindings.begin(),
                           accountFindings.end());
    CheckCatalog(session, tables, report);
    // TAMREL holds SELECT ANY TABLE: a password everyone can look up is worth a warning.
    if (const std::string note = BuiltInOwnerPasswordNote(); !note.empty())
        Add(report, FindingSeverity::Warning, "owner-password", note);
    return true;
}

bool TablespaceFreeSpace(COCISession* session, const std::string& name, long long& freeBytes, std::string* error) {
    std::string contents, failure;
    const std::string upper = installer::ToUpper(name);
    freeBytes = -1;
    bool read = QuietQuery(
        session, "SELECT contents FROM sys.dba_tablespaces WHERE tablespace_name = :v",
        [&](const QueryRow& row) { contents = row.at(0); }, failure, upper);
    if (read && !contents.empty()) {
        long long sum = 0;
        auto add = [&](const QueryRow& row) { sum += Number(row, 0); };
        // Temporary space is taken and given back by each sort: all of it counts as free.
        if (contents == "TEMPORARY")
            read = QuietQuery(session, "SELECT bytes FROM sys.dba_data_files WHERE tablespace_name = :v", add, failure,
                              upper) &&
                   (!HasTempFiles(session->m_nMajorVersion, session->m_nMinorVersion) ||
                    QuietQuery(session, "SELECT bytes FROM sys.dba_temp_files WHERE tablespace_name = :v", add, failure,
                               upper));
        else
            read = QuietQuery(session, "SELECT bytes FROM sys.dba_free_space WHERE tablespace_name = :v", add, failure,
                              upper);
        if (read)
            freeBytes = sum;
    } else if (read) {
        failure = "tablespace " + upper + " does not exist";
        read = false;
    }
    if (!read && error)
        *error = failure;
    return read;
}

std::string FixScriptText(const PreflightReport& report, const std::string& service) {
    std::string body;
    // Every comment stays on its line, whatever a name in it holds.
    for (const auto& finding : report.findings)
        if (!finding.fixSql.empty())
            body += "-- " + PrintableLine(finding.code) + ": " + PrintableLine(finding.text) + "\n" + finding.fixSql +
                    "\n\n";
    if (body.empty())
        return {};
    return "-- What tamrel-config check found on " + PrintableLine(service) + " (connected as " +
           PrintableLine(report.user) +
           "), as statements to run as SYS.\n-- The program runs none of them: read each one first.\n\n" + body;
}

const char* SeverityName(FindingSeverity severity) {
    switch (severity) {
    case FindingSeverity::Problem:
        return "problem";
    case FindingSeverity::Warning:
        return "warning";
    case FindingSeverity::Info:
        break;
    }
    return "info";
}

std::string FormatBytes(long long bytes) {
    char text[32];
    if (bytes < 0)
        return "unknown";
    if (bytes < 1024 * 1024)
        std::snprintf(text, sizeof text, "%lld KB", (bytes + 1023) / 1024);
    else if (bytes < 1024LL * 1024 * 1024)
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024));
    else
        std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / (1024.0 * 1024 * 1024));
    return text;
}

} // namespace tamrel
