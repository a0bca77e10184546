#include "installer/PreflightRules.h"

#include "installer/InstallerMessages.h"
#include "installer/SqlNames.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace tamrel {
namespace {

PreflightFinding Finding(FindingSeverity severity, const std::string& code, const std::string& text,
                         const std::string& fixSql = {}) {
    return {severity, code, text, fixSql};
}

// The SQL of one missing system privilege granted to the account; none when the account's
// name has no exact form in a statement.
std::string GrantTo(const std::string& privilege, const std::string& user) {
    std::string exact;
    return ExactSqlIdentifier(user, exact) ? "GRANT " + privilege + " TO " + exact + ";" : std::string();
}

// The proposed file of a fix, quoted and followed by a space; none where the database
// names its files itself.
std::string QuotedFile(const TablespaceFacts& facts) {
    return facts.managedFiles ? std::string() : "'" + facts.fixDatafile + "' ";
}

// A proposed file size: twice the estimate, at least 10 MB.
long long MegabytesFor(long long bytes) {
    return std::max<long long>(10, (bytes * 2 + (1 << 20) - 1) >> 20);
}

} // namespace

std::vector<PreflightFinding> AccountFindings(const AccountFacts& facts) {
    std::vector<PreflightFinding> out;
    // SYS may do every step; the engine also makes the monitoring role only for SYS.
    if (facts.user == "SYS" || facts.sysdba)
        return out;
    auto has = [&facts](const char* privilege) { return facts.privileges.count(privilege) > 0; };
    const std::string& user = facts.user;
    if (facts.roleExists)
        out.push_back(Finding(FindingSeverity::Info, "monitoring-role",
                              "TAMREL_MONITORING_ROLE exists, but only SYS updates it: connected as " + user +
                                  ", the installation leaves its grants as they are and does not grant it the "
                                  "system views and packages"));
    else
        out.push_back(Finding(FindingSeverity::Warning, "monitoring-role",
                              "TAMREL_MONITORING_ROLE is made only when SYS installs: connected as " + user +
                                  ", the installation skips it, and the grants of the system views, packages and "
                                  "catalog tables to it are left out (install once as SYS to make it)"));
    if (facts.newTablespace && !has("CREATE TABLESPACE"))
        out.push_back(Finding(FindingSeverity::Problem, "privilege",
                              user + " lacks CREATE TABLESPACE: creating the new tablespace fails and the "
                                     "installation stops there",
                              GrantTo("CREATE TABLESPACE", user)));
    if (!facts.ownerExists && !has("CREATE USER"))
        out.push_back(Finding(FindingSeverity::Problem, "privilege",
                              user + " lacks CREATE USER: the catalog owner TAMREL cannot be made and the "
                                     "installation stops there",
                              GrantTo("CREATE USER", user)));
    if (!has("ALTER USER")) {
        if (facts.ownerExists)
            out.push_back(Finding(FindingSeverity::Problem, "privilege",
                                  user + " lacks ALTER USER: the password of the existing user TAMREL cannot be set "
                                         "and the installation stops there",
                                  GrantTo("ALTER USER", user)));
        else if (facts.major >= 12)
            out.push_back(Finding(FindingSeverity::Problem, "privilege",
                                  user + " lacks ALTER USER: TAMREL gets neither its tablespaces nor a quota, so "
                                         "its first table fails",
                                  GrantTo("ALTER USER", user)));
        else
            out.push_back(Finding(FindingSeverity::Warning, "privilege",
                                  user + " lacks ALTER USER: TAMREL keeps the database's default tablespaces "
                                         "instead of the chosen ones",
                                  GrantTo("ALTER USER", user)));
    }
    if (!has("GRANT ANY ROLE"))
        out.push_back(Finding(FindingSeverity::Problem, "privilege",
                              user + " lacks GRANT ANY ROLE: granting RESOURCE and CONNECT to TAMREL fails and the "
                                     "installation stops there",
                              GrantTo("GRANT ANY ROLE", user)));
    if (!has("GRANT ANY PRIVILEGE")) {
        std::string list = "CREATE TABLE, CREATE VIEW, CREATE ANY PROCEDURE and SELECT ANY TABLE";
        if (facts.major >= 9)
            list = "CREATE TABLE, CREATE VIEW, CREATE ANY PROCEDURE, SELECT ANY TABLE and SELECT ANY DICTIONARY";
        out.push_back(Finding(FindingSeverity::Problem, "privilege",
                              user + " lacks GRANT ANY PRIVILEGE: granting " + list +
                                  " to TAMREL fails and the installation stops there",
                              GrantTo("GRANT ANY PRIVILEGE", user)));
    }
    if (!has("CREATE ANY VIEW"))
        out.push_back(Finding(FindingSeverity::Problem, "privilege",
                              user + " lacks CREATE ANY VIEW: the views SYS.T... over the system objects cannot be "
                                     "made and the installation stops there",
                              GrantTo("CREATE ANY VIEW", user)));
    if (facts.major < 9)
        out.push_back(Finding(FindingSeverity::Problem, "privilege",
                              "before Oracle9i only SYS may grant SYS's views and packages to PUBLIC: connected as " +
                                  user + ", the system views step fails (install as SYS)"));
    else if (!facts.dictionaryAccessible)
        out.push_back(Finding(FindingSeverity::Problem, "sys-schema",
                              user + " cannot make the views SYS.TV_$... nor grant SYS's views and packages: "
                                     "O7_DICTIONARY_ACCESSIBILITY is FALSE, so ANY privileges (CREATE ANY VIEW, "
                                     "GRANT ANY OBJECT PRIVILEGE) do not reach the SYS schema and the installation "
                                     "would stop at the system views; connect as SYS AS SYSDBA instead"));
    if (facts.major >= 9 && !has("GRANT ANY OBJECT PRIVILEGE"))
        out.push_back(Finding(FindingSeverity::Problem, "privilege",
                              user + " lacks GRANT ANY OBJECT PRIVILEGE: the grants on SYS's views and packages "
                                     "to PUBLIC fail and the installation stops at the system views",
                              GrantTo("GRANT ANY OBJECT PRIVILEGE", user)));
    return out;
}

std::vector<PreflightFinding> DictionaryAccessFindings(const std::string& user, int major, bool readable) {
    if (readable)
        return {};
    // From 9i the dictionary needs its own privilege; 8 has the catalog role; 7 opens it to
    // SELECT ANY TABLE.
    const char* privilege = major >= 9   ? "SELECT ANY DICTIONARY"
                            : major == 8 ? "SELECT_CATALOG_ROLE"
                                         : "SELECT ANY TABLE";
    return {Finding(FindingSeverity::Problem, "privilege",
                    user +
                        " cannot read the data dictionary (the DBA_ views): the installation's first dictionary "
                        "query fails and it stops there; it needs " +
                        privilege,
                    GrantTo(privilege, user))};
}

std::vector<PreflightFinding> TablespaceFindings(TablespaceFacts& facts) {
    std::vector<PreflightFinding> out;
    const TablespaceChoice& choice = facts.choice;
    TablespaceSpace& space = facts.space;
    const char* kind = choice.temporary ? "temporary" : "default";
    const std::string label = std::string(kind) + " tablespace " + choice.name;
    // A name alone is an existing tablespace; with a size (and a file unless the database
    // names it) a new one.
    if (!space.exists && choice.datafile.empty() && choice.size.empty()) {
        std::string fix;
        if (!facts.fixDatafile.empty() || facts.managedFiles) {
            bool tempfile = choice.temporary && (facts.major > 8 || (facts.major == 8 && facts.minor >= 1));
            fix = std::string(choice.temporary && tempfile ? "CREATE TEMPORARY TABLESPACE " : "CREATE TABLESPACE ") +
                  choice.name + (tempfile ? " TEMPFILE " : " DATAFILE ") + QuotedFile(facts) + "SIZE " +
                  std::to_string(MegabytesFor(facts.segmentBytes)) + "M;";
        }
        out.push_back(Finding(FindingSeverity::Problem, "tablespace-missing",
                              "the " + label + " does not exist (give " +
                                  (facts.managedFiles ? "a size" : "a data file and size") + " to have it created)",
                              fix));
        return out;
    }
    if (!space.exists) {
        space.isNew = true;
        if (!facts.datafileRefusal.empty())
            out.push_back(Finding(FindingSeverity::Problem, "datafile-refused",
                                  "the new " + label + " cannot be created: " + facts.datafileRefusal));
        if (facts.datafileInUse)
            out.push_back(Finding(FindingSeverity::Problem, "datafile-in-use",
                                  "the data file " + choice.datafile + " of the new " + label +
                                      " is already part of the database"));
        long long size = ParseTablespaceSize(choice.size);
        space.sizeBytes = size;
        space.freeBytes = size < 0 ? -1 : std::max<long long>(0, size - 65536);
    }
    if (facts.refusedByProgram) {
        out.push_back(Finding(FindingSeverity::Problem, "tablespace-kind",
                              "the " + label + " cannot be used: the catalog is never put in SYSTEM or RBS" +
                                  std::string(choice.temporary ? ""
                                                               : ", nor in TEMP or a tablespace that is not "
                                                                 "PERMANENT") +
                                  " (it is " + space.contents + ")"));
        return out;
    }
    if (space.exists && space.status != "ONLINE") {
        bool readOnly = space.status == "READ ONLY";
        out.push_back(Finding(FindingSeverity::Problem, "tablespace-offline",
                              "the " + label + " is " + space.status + ": the catalog cannot be written there",
                              "ALTER TABLESPACE " + choice.name + (readOnly ? " READ WRITE;" : " ONLINE;")));
    }
    if (choice.temporary && space.exists && space.contents != "TEMPORARY") {
        // From 10g a permanent tablespace is refused as a user's temporary one (ORA-12911).
        bool refused = facts.major >= 10;
        out.push_back(Finding(refused ? FindingSeverity::Problem : FindingSeverity::Warning, "tablespace-kind",
                              "the " + label + " is " + space.contents +
                                  (refused ? ": from Oracle 10g a user's temporary tablespace must be TEMPORARY"
                                           : ": sorts of TAMREL would use a permanent tablespace")));
    }
    if (choice.temporary)
        return out;
    space.neededBytes = facts.segmentBytes;
    if (space.freeBytes >= 0 && space.freeBytes + facts.freedBytes < facts.segmentBytes) {
        // With deferred segment creation (11.2 on) a table takes space with its first row only.
        bool deferred = facts.major > 11 || (facts.major == 11 && facts.minor >= 2);
        out.push_back(Finding(deferred ? FindingSeverity::Warning : FindingSeverity::Problem, "space",
                              "the " + label + " has " + FormatBytes(space.freeBytes) + " free" +
                                  (facts.freedBytes > 0 ? " (and " + FormatBytes(facts.freedBytes) +
                                                              " after the upgrade drops the old tables)"
                                                        : std::string()) +
                                  ", the catalog's segments need about " + FormatBytes(facts.segmentBytes) +
                                  (deferred ? " once each table has rows" : ""),
                              space.isNew || (facts.fixDatafile.empty() && !facts.managedFiles)
                                  ? std::string()
                                  : "ALTER TABLESPACE " + choice.name + " ADD DATAFILE " + QuotedFile(facts) + "SIZE " +
                                        std::to_string(MegabytesFor(facts.segmentBytes)) + "M;"));
    }
    return out;
}

CatalogSegmentCount CountSegments(const std::vector<CatalogTableInfo>& tables) {
    CatalogSegmentCount count;
    for (const auto& table : tables) {
        (table.kept ? count.keptTables : count.tables)++;
        count.indexes += table.indexes;
    }
    return count;
}

long long EstimateSegmentBytes(const std::vector<CatalogTableInfo>& tables, const std::set<std::string>& existingTables,
                               long long extentBytes) {
    long long segments = 0;
    for (const auto& table : tables)
        if (!table.kept || !existingTables.count(table.name))
            segments += 1 + table.indexes;
    return segments * extentBytes;
}

long long ParseTablespaceSize(const std::string& size) {
    if (size.empty() || !std::isdigit(static_cast<unsigned char>(size[0])))
        return -1;
    long long value = 0;
    size_t i = 0;
    for (; i < size.size() && std::isdigit(static_cast<unsigned char>(size[i])); ++i) {
        if (value > (std::numeric_limits<long long>::max() - 9) / 10)
            return -1;
        value = value * 10 + (size[i] - '0');
    }
    if (i == size.size())
        return value;
    if (i + 1 != size.size())
        return -1;
    static const std::string kUnits = "KMGT";
    size_t power = kUnits.find(static_cast<char>(std::toupper(static_cast<unsigned char>(size[i]))));
    if (power == std::string::npos)
        return -1;
    for (size_t p = 0; p <= power; ++p) {
        if (value > std::numeric_limits<long long>::max() / 1024)
            return -1;
        value *= 1024;
    }
    return value;
}

} // namespace tamrel
