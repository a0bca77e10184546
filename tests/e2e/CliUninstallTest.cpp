// tamrel-config uninstall: what an installation made leaves the database, the PUBLIC grants
// on SYS packages stay, the list entry goes, and the database takes a new installation.
#include "CliRunner.h"
#include "OutputForms.h"

#include "db/sandbox/SandboxApi.h"
#include "db/sandbox/SandboxSession.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace tamrel::test {
namespace {

const std::string kSysPassword = "change_on_install";
const std::vector<std::pair<std::string, std::string>> kPassword = {{"TAMREL_DBA_PASSWORD", kSysPassword}};

const char* const kPublicPackageGrants =
    "SELECT count(*) FROM dba_tab_privs WHERE grantee = 'PUBLIC' AND owner = 'SYS' AND privilege = 'EXECUTE'";

std::vector<std::string> Merge(std::vector<std::string> args, const std::vector<std::string>& extra) {
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

class CliUninstallTest : public ::testing::Test {
protected:
    CliUninstallTest() : m_home(true) {
        std::string error;
        EXPECT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    }
    static CliResult Install(const std::string& service, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"install", "--yes", "--service", service};
        if (std::find(extra.begin(), extra.end(), "--default-tablespace") == extra.end())
            args = Merge(args, {"--default-tablespace", "USERS"});
        if (std::find(extra.begin(), extra.end(), "--temporary-tablespace") == extra.end())
            args = Merge(args, {"--temporary-tablespace", "TEMP"});
        return RunCli(Merge(args, extra), kPassword);
    }
    static CliResult Uninstall(const std::string& service, const std::vector<std::string>& extra = {}) {
        return RunCli(Merge({"uninstall", "--service", service}, extra), kPassword);
    }
    static std::string Scalar(const std::string& service, const std::string& sql) {
        sandbox::SqlResult r = sandbox::RunAsSysdba(service, sql);
        EXPECT_EQ(r.status, 0) << sql;
        return r.rows.empty() || r.rows[0].empty() || !r.rows[0][0] ? std::string() : *r.rows[0][0];
    }
    static void Sql(const std::string& service, const std::string& sql) {
        sandbox::SqlResult r = sandbox::RunAsSysdba(service, sql);
        ASSERT_EQ(r.status, 0) << sql << ": " << r.error.text;
    }
    // Statements sent in one SYSDBA session and committed (rows stay, as in an application).
    static void Committed(const std::string& service, const std::vector<std::string>& statements) {
        sandbox::CSandboxSession session;
        ASSERT_EQ(session.ConnectInternal(service), 0) << session.LastError().text;
        for (const auto& sql : statements) {
            auto stmt = session.CreateStatement();
            ASSERT_NE(stmt->ExecuteDirect(sql), tamrel::db::kStatusError) << sql << ": " << stmt->LastError().text;
        }
        ASSERT_EQ(session.Commit(), 0);
    }
    static std::vector<std::string> SentChanges(const std::string& service) {
        std::vector<sandbox::JournalEntry> entries;
        std::string error;
        EXPECT_TRUE(sandbox::ReadJournal(service, entries, &error)) << error;
        std::vector<std::string> sent;
        for (const auto& entry : entries)
            if (entry.kind == "change")
                sent.push_back(entry.sql);
        return sent;
    }
    static std::string Owners(const std::string& service) {
        return Scalar(service, "SELECT count(*) FROM dba_users WHERE username = 'TAMREL'");
    }
    static std::string Roles(const std::string& service) {
        return Scalar(service, "SELECT count(*) FROM dba_roles WHERE role = 'TAMREL_MONITORING_ROLE'");
    }
    static std::string SysViews(const std::string& service) {
        return Scalar(service, "SELECT count(*) FROM dba_objects WHERE owner = 'SYS' AND object_type = 'VIEW' AND "
                               "object_name LIKE 'TV_$%'");
    }
    static bool Listed(const std::string& service) {
        CliResult list = RunCli({"list"});
        return list.out.find("\n" + service + " ") != std::string::npos;
    }
    static std::string CatalogLine(const std::string& service) {
        CliResult info = RunCli({"info", "--service", service}, kPassword);
        size_t at = info.out.find("Catalog : ");
        return at == std::string::npos ? info.All() : info.out.substr(at, info.out.find('\n', at) - at);
    }

    CTempHome m_home;
};

class UninstallPerRelease : public CliUninstallTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UninstallPerRelease, RemovesTheCatalogKeepsPublicGrantsAndInstallsAgain) {
    const std::string service = GetParam();
    CliResult installed = Install(service);
    ASSERT_EQ(installed.exitCode, 0) << installed.All();
    ASSERT_TRUE(Listed(service));
    ASSERT_EQ(Owners(service), "1");
    ASSERT_NE(SysViews(service), "0");
    const std::string grants = Scalar(service, kPublicPackageGrants);
    ASSERT_NE(grants, "0");

    CliResult removed = Uninstall(service, {"--yes"});
    EXPECT_EQ(removed.exitCode, 0) << removed.All();
    EXPECT_NE(removed.out.find("  DROP USER TAMREL CASCADE;\n"), std::string::npos) << removed.out;
    EXPECT_NE(removed.out.find("Removed user TAMREL and its objects\n"), std::string::npos) << removed.out;
    EXPECT_NE(removed.out.find("Removed role TAMREL_MONITORING_ROLE\n"), std::string::npos) << removed.out;
    EXPECT_NE(removed.out.find("Removed view SYS.TV_$SESSION\n"), std::string::npos) << removed.out;
    EXPECT_NE(removed.out.find("Grants to PUBLIC that stay"), std::string::npos) << removed.out;
    EXPECT_NE(removed.out.find("  GRANT EXECUTE ON SYS.DBMS_OUTPUT TO PUBLIC\n"), std::string::npos) << removed.out;
    EXPECT_NE(removed.out.find(service + ": removed from the list file"), std::string::npos) << removed.out;
    EXPECT_EQ(removed.All().find(kSysPassword), std::string::npos);

    EXPECT_EQ(Owners(service), "0");
    EXPECT_EQ(Roles(service), "0");
    EXPECT_EQ(SysViews(service), "0");
    EXPECT_EQ(Scalar(service, kPublicPackageGrants), grants);
    EXPECT_FALSE(Listed(service));
    EXPECT_EQ(CatalogLine(service), "Catalog : not installed");

    CliResult again = Install(service);
    EXPECT_EQ(again.exitCode, 0) << again.All();
    EXPECT_EQ(CatalogLine(service), "Catalog : 3.1.5.11");
}

INSTANTIATE_TEST_SUITE_P(Releases, UninstallPerRelease,
                         ::testing::Values("ORA8", "ORA9I", "ORA10G", "ORA19C", "ORA23AI_PDB1"));

TEST_F(CliUninstallTest, KeepEntryLeavesTheListAlone) {
    ASSERT_EQ(Install("ORA10G").exitCode, 0);
    CliResult removed = Uninstall("ORA10G", {"--yes", "--keep-entry"});
    EXPECT_EQ(removed.exitCode, 0) << removed.All();
    EXPECT_NE(removed.out.find("ORA10G: kept in the list file (--keep-entry)"), std::string::npos) << removed.out;
    EXPECT_TRUE(Listed("ORA10G"));
    EXPECT_EQ(Owners("ORA10G"), "0");
}

TEST_F(CliUninstallTest, PlanPrintsTheStatementsAndChangesNothing) {
    ASSERT_EQ(Install("ORA9I").exitCode, 0);
    std::string error;
    ASSERT_TRUE(sandbox::SetJournal("ORA9I", true, &error)) << error;
    CliResult plan = Uninstall("ORA9I", {"--plan", "--json"});
    ASSERT_EQ(plan.exitCode, 0) << plan.All();
    OrderedJson json = ParseJsonOutput(plan.out);
    ASSERT_FALSE(json.is_discarded()) << plan.out;
    EXPECT_EQ(json["plan"], true);
    EXPECT_EQ(json["removed"], OrderedJson::array());
    std::vector<std::string> planned;
    for (const auto& statement : json["statements"])
        planned.push_back(statement["sql"]);
    ASSERT_GE(planned.size(), 3u);
    EXPECT_EQ(planned[0], "DROP USER TAMREL CASCADE");
    EXPECT_EQ(planned[1], "DROP ROLE TAMREL_MONITORING_ROLE");
    EXPECT_EQ(planned[2], "DROP VIEW SYS.TV_$SESSION");

    // Only queries (and the session's language settings) reached the server.
    std::vector<sandbox::JournalEntry> entries;
    ASSERT_TRUE(sandbox::ReadJournal("ORA9I", entries, &error)) << error;
    ASSERT_FALSE(entries.empty());
    for (const auto& entry : entries)
        EXPECT_NE(entry.kind, "change") << entry.sql;
    EXPECT_EQ(Owners("ORA9I"), "1");
    EXPECT_EQ(Roles("ORA9I"), "1");
    EXPECT_NE(SysViews("ORA9I"), "0");
    EXPECT_TRUE(Listed("ORA9I"));

    // The run then sends exactly the planned statements, in order.
    ASSERT_TRUE(sandbox::ClearJournal("ORA9I", &error)) << error;
    CliResult run = Uninstall("ORA9I", {"--yes"});
    ASSERT_EQ(run.exitCode, 0) << run.All();
    entries.clear();
    ASSERT_TRUE(sandbox::ReadJournal("ORA9I", entries, &error)) << error;
    std::vector<std::string> sent;
    for (const auto& entry : entries)
        if (entry.kind == "change")
            sent.push_back(entry.sql);
    EXPECT_EQ(sent, planned);
}

struct TablespaceCase {
    const char* service;
    const char* dropStatement;
    bool datafileLeft; // before 9i the data file stays on the server
};

void PrintTo(const TablespaceCase& c, std::ostream* os) {
    *os << c.service;
}

class UninstallTablespaces : public CliUninstallTest, public ::testing::WithParamInterface<TablespaceCase> {};

TEST_P(UninstallTablespaces, DropsOneOnlyTamrelUses) {
    const TablespaceCase& c = GetParam();
    CliResult installed = Install(c.service, {"--default-tablespace", "TAMREL_DATA", "--default-datafile",
                                              "/u01/oradata/tamrel_data01.dbf", "--default-size", "10M"});
    ASSERT_EQ(installed.exitCode, 0) << installed.All();

    CliResult removed = Uninstall(c.service, {"--yes", "--drop-tablespaces"});
    EXPECT_EQ(removed.exitCode, 0) << removed.All();
    EXPECT_NE(removed.out.find(std::string("  ") + c.dropStatement + ";\n"), std::string::npos) << removed.out;
    EXPECT_NE(removed.out.find("Removed tablespace TAMREL_DATA\n"), std::string::npos) << removed.out;
    EXPECT_NE(removed.out.find("Tablespace kept: TEMP: "), std::string::npos) << removed.out;
    EXPECT_EQ(removed.out.find("Data file left on the server: /u01/oradata/tamrel_data01.dbf") != std::string::npos,
              c.datafileLeft)
        << removed.out;
    EXPECT_EQ(Scalar(c.service, "SELECT count(*) FROM dba_tablespaces WHERE tablespace_name = 'TAMREL_DATA'"), "0");
    EXPECT_EQ(Scalar(c.service, "SELECT count(*) FROM dba_tablespaces WHERE tablespace_name = 'TEMP'"), "1");
}

INSTANTIATE_TEST_SUITE_P(
    Releases, UninstallTablespaces,
    ::testing::Values(TablespaceCase{"ORA8", "DROP TABLESPACE TAMREL_DATA INCLUDING CONTENTS", true},
                      TablespaceCase{"ORA10G", "DROP TABLESPACE TAMREL_DATA INCLUDING CONTENTS AND DATAFILES", false}));

TEST_F(CliUninstallTest, KeepsATablespaceHoldingAnotherOwnersSegment) {
    Sql("ORA10G", "CREATE TABLESPACE SHARED_DATA DATAFILE '/u01/oradata/shared01.dbf' SIZE 10M");
    Sql("ORA10G", "CREATE USER app IDENTIFIED BY app1 QUOTA UNLIMITED ON SHARED_DATA");
    Sql("ORA10G", "CREATE TABLE app.orders (id NUMBER) TABLESPACE SHARED_DATA");
    ASSERT_EQ(Install("ORA10G", {"--default-tablespace", "SHARED_DATA"}).exitCode, 0);

    CliResult plan = Uninstall("ORA10G", {"--plan", "--drop-tablespaces"});
    EXPECT_EQ(plan.exitCode, 0) << plan.All();
    CliResult removed = Uninstall("ORA10G", {"--yes", "--drop-tablespaces", "--json"});
    EXPECT_EQ(removed.exitCode, 0) << removed.All();
    OrderedJson json = ParseJsonOutput(removed.out);
    ASSERT_FALSE(json.is_discarded()) << removed.out;
    EXPECT_EQ(json["tablespacesKept"][0]["name"], "SHARED_DATA");
    EXPECT_EQ(json["tablespacesKept"][0]["reason"], "it holds segments of APP");
    for (const auto& statement : json["statements"])
        EXPECT_NE(statement["sql"].get<std::string>().rfind("DROP TABLESPACE", 0), 0u) << statement;
    EXPECT_EQ(Scalar("ORA10G", "SELECT count(*) FROM dba_tables WHERE owner = 'APP' AND table_name = 'ORDERS'"), "1");
    EXPECT_EQ(Owners("ORA10G"), "0");
}

// The owner's default tablespace is a quoted lower-case name; an upper-case tablespace
// of that name belongs to another application. The check and the statement name the same one.
TEST_F(CliUninstallTest, DropsTheTablespaceItCheckedByItsExactName) {
    Committed("ORA10G",
              {"CREATE TABLESPACE \"tamrel_ts\" DATAFILE '/u01/oradata/tamrel_lower.dbf' SIZE 10M",
               "CREATE TABLESPACE TAMREL_TS DATAFILE '/u01/oradata/tamrel_upper.dbf' SIZE 10M",
               "CREATE USER app IDENTIFIED BY app1 QUOTA UNLIMITED ON TAMREL_TS",
               "CREATE TABLE app.payroll (id NUMBER) TABLESPACE TAMREL_TS", "INSERT INTO app.payroll VALUES (1)"});
    ASSERT_EQ(Install("ORA10G").exitCode, 0);
    Sql("ORA10G", "ALTER USER TAMREL DEFAULT TABLESPACE \"tamrel_ts\"");

    CliResult removed = Uninstall("ORA10G", {"--yes", "--drop-tablespaces", "--json"});
    ASSERT_EQ(removed.exitCode, 0) << removed.All();
    OrderedJson json = ParseJsonOutput(removed.out);
    ASSERT_FALSE(json.is_discarded()) << removed.out;
    std::vector<std::string> drops;
    for (const auto& statement : json["statements"])
        if (statement["sql"].get<std::string>().rfind("DROP TABLESPACE", 0) == 0)
            drops.push_back(statement["sql"]);
    EXPECT_EQ(drops, std::vector<std::string>{"DROP TABLESPACE \"tamrel_ts\" INCLUDING CONTENTS AND DATAFILES"});
    EXPECT_EQ(Scalar("ORA10G", "SELECT count(*) FROM dba_tablespaces WHERE tablespace_name = 'tamrel_ts'"), "0");
    EXPECT_EQ(Scalar("ORA10G", "SELECT count(*) FROM dba_tablespaces WHERE tablespace_name = 'TAMREL_TS'"), "1");
    EXPECT_EQ(Scalar("ORA10G", "SELECT count(*) FROM app.payroll"), "1");
}

// From 11.2 a table without rows has no segment: its tablespace is still someone's.
TEST_F(CliUninstallTest, ATableWithoutASegmentKeepsItsTablespace) {
    Committed("ORA19C", {"CREATE TABLESPACE SHARED_DATA DATAFILE '/u01/oradata/shared01.dbf' SIZE 10M",
                         "CREATE USER app IDENTIFIED BY app1 QUOTA UNLIMITED ON SHARED_DATA",
                         "CREATE TABLE app.orders (id NUMBER) TABLESPACE SHARED_DATA",
                         "CREATE INDEX app.orders_id ON app.orders (id) TABLESPACE SHARED_DATA"});
    ASSERT_EQ(Scalar("ORA19C", "SELECT count(*) FROM dba_segments WHERE owner = 'APP'"), "0");
    ASSERT_EQ(Install("ORA19C", {"--default-tablespace", "SHARED_DATA"}).exitCode, 0);

    CliResult removed = Uninstall("ORA19C", {"--yes", "--drop-tablespaces", "--json"});
    ASSERT_EQ(removed.exitCode, 0) << removed.All();
    OrderedJson json = ParseJsonOutput(removed.out);
    ASSERT_FALSE(json.is_discarded()) << removed.out;
    EXPECT_EQ(json["tablespacesKept"][0]["name"], "SHARED_DATA");
    EXPECT_EQ(json["tablespacesKept"][0]["reason"], "it holds objects of APP");
    EXPECT_EQ(Scalar("ORA19C", "SELECT count(*) FROM dba_tables WHERE owner = 'APP' AND table_name = 'ORDERS'"), "1");

    // The first row gives the table and its index their segments.
    Committed("ORA19C", {"INSERT INTO app.orders VALUES (1)"});
    EXPECT_EQ(Scalar("ORA19C", "SELECT count(*) FROM dba_segments WHERE owner = 'APP'"), "2");
}

// A user TAMREL that is not the catalog: nothing is dropped unless forced.
TEST_F(CliUninstallTest, AForeignTamrelSchemaNeedsForce) {
    Committed("ORA10G", {"CREATE USER tamrel IDENTIFIED BY app1 QUOTA UNLIMITED ON USERS",
                         "CREATE TABLE tamrel.payroll (id NUMBER) TABLESPACE USERS",
                         "INSERT INTO tamrel.payroll VALUES (1)", "INSERT INTO tamrel.payroll VALUES (2)"});
    CliResult plan = Uninstall("ORA10G", {"--plan"});
    EXPECT_EQ(plan.exitCode, 0) << plan.All();
    EXPECT_NE(plan.out.find("no table TAMREL_CATALOG_VERSION"), std::string::npos) << plan.out;
    EXPECT_NE(plan.out.find("  TABLE TAMREL.PAYROLL (2 rows)\n"), std::string::npos) << plan.out;
    EXPECT_NE(plan.out.find("A removal needs --force"), std::string::npos) << plan.out;

    CliResult refused = Uninstall("ORA10G", {"--yes", "--json"});
    EXPECT_EQ(refused.exitCode, 1) << refused.All();
    OrderedJson json = ParseJsonOutput(refused.out);
    ASSERT_FALSE(json.is_discarded()) << refused.out;
    EXPECT_EQ(json["catalogFound"], false);
    EXPECT_EQ(json["forceNeeded"], true);
    EXPECT_EQ(json["foreignObjects"][0]["name"], "PAYROLL");
    EXPECT_EQ(json["foreignObjects"][0]["rows"], 2);
    EXPECT_EQ(json["removed"], OrderedJson::array());
    EXPECT_NE(json["error"]["message"].get<std::string>().find("--force"), std::string::npos) << refused.out;
    EXPECT_EQ(Scalar("ORA10G", "SELECT count(*) FROM tamrel.payroll"), "2");

    CliResult forced = Uninstall("ORA10G", {"--yes", "--force"});
    EXPECT_EQ(forced.exitCode, 0) << forced.All();
    EXPECT_EQ(Owners("ORA10G"), "0");
}

// The catalog with an application's table in its schema and rows in an option table: both
// are listed with their row counts, and the removal waits for --force.
TEST_F(CliUninstallTest, ObjectsTheCatalogDoesNotMakeAndOptionRowsAreListed) {
    ASSERT_EQ(Install("ORA9I").exitCode, 0);
    Committed("ORA9I", {"CREATE TABLE tamrel.extra_notes (id NUMBER)",
                        "INSERT INTO tamrel.tamrel_option (option_name, option_value) VALUES ('RETENTION', '30')"});
    std::string error;
    ASSERT_TRUE(sandbox::SetJournal("ORA9I", true, &error)) << error;

    CliResult refused = Uninstall("ORA9I", {"--yes"});
    EXPECT_EQ(refused.exitCode, 1) << refused.All();
    EXPECT_NE(refused.out.find("  TABLE TAMREL.EXTRA_NOTES (0 rows)\n"), std::string::npos) << refused.out;
    EXPECT_NE(refused.out.find("  TABLE TAMREL.TAMREL_OPTION (1 row)\n"), std::string::npos) << refused.out;
    EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
    EXPECT_TRUE(SentChanges("ORA9I").empty());
    EXPECT_EQ(Owners("ORA9I"), "1");
    EXPECT_TRUE(Listed("ORA9I"));

    CliResult forced = Uninstall("ORA9I", {"--yes", "--force"});
    EXPECT_EQ(forced.exitCode, 0) << forced.All();
    EXPECT_EQ(Owners("ORA9I"), "0");
}

TEST_F(CliUninstallTest, WithoutYesAndWithoutTerminalNothingIsRemoved) {
    ASSERT_EQ(Install("ORA10G").exitCode, 0);
    CliResult refused = Uninstall("ORA10G");
    EXPECT_EQ(refused.exitCode, 2) << refused.All();
    EXPECT_NE(refused.err.find("not on a terminal: give --yes"), std::string::npos) << refused.err;
    EXPECT_EQ(Owners("ORA10G"), "1");
    EXPECT_EQ(Roles("ORA10G"), "1");
    EXPECT_TRUE(Listed("ORA10G"));
}

TEST_F(CliUninstallTest, NothingToRemoveSucceeds) {
    CliResult text = Uninstall("ORA10G", {"--yes"});
    EXPECT_EQ(text.exitCode, 0) << text.All();
    EXPECT_NE(text.out.find("Nothing to remove on ORA10G"), std::string::npos) << text.out;
    CliResult json = Uninstall("ORA10G", {"--yes", "--json"});
    OrderedJson object = ParseJsonOutput(json.out);
    ASSERT_FALSE(object.is_discarded()) << json.out;
    EXPECT_EQ(object["nothingToRemove"], true);
    EXPECT_EQ(object["statements"], OrderedJson::array());
    EXPECT_EQ(object["exitCode"], 0);
}

TEST_F(CliUninstallTest, AFailingStatementStopsAndSaysWhatWasRemoved) {
    ASSERT_EQ(Install("ORA10G").exitCode, 0);
    sandbox::FaultRule rule;
    rule.match = "DROP ROLE";
    rule.errorCode = 1031;
    rule.timesLeft = 2;
    std::string error;
    ASSERT_TRUE(sandbox::AddFaultRule("ORA10G", rule, &error)) << error;

    CliResult text = Uninstall("ORA10G", {"--yes"});
    EXPECT_EQ(text.exitCode, 1) << text.All();
    EXPECT_NE(text.err.find("ORA-01031: insufficient privileges"), std::string::npos) << text.err;
    EXPECT_NE(text.out.find("Removed user TAMREL and its objects\nRemoved before the failure: 1 of "),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("Not removed: role TAMREL_MONITORING_ROLE\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Not removed: view SYS.TV_$SESSION\n"), std::string::npos) << text.out;
    EXPECT_TRUE(Listed("ORA10G")) << "a failed removal keeps the entry";

    // A second run plans from what is left: the role and the views.
    CliResult json = Uninstall("ORA10G", {"--yes", "--json"});
    EXPECT_EQ(json.exitCode, 1) << json.All();
    OrderedJson object = ParseJsonOutput(json.out);
    ASSERT_FALSE(object.is_discarded()) << json.out;
    EXPECT_EQ(object["statements"][0]["sql"], "DROP ROLE TAMREL_MONITORING_ROLE");
    EXPECT_EQ(object["removed"], OrderedJson::array());
    EXPECT_EQ(object["error"]["oraCode"], 1031);
    EXPECT_EQ(object["exitCode"], 1);

    CliResult last = Uninstall("ORA10G", {"--yes"});
    EXPECT_EQ(last.exitCode, 0) << last.All();
    EXPECT_EQ(Roles("ORA10G"), "0");
    EXPECT_EQ(SysViews("ORA10G"), "0");
    EXPECT_FALSE(Listed("ORA10G"));
}

TEST_F(CliUninstallTest, TheRootOfAContainerIsRefused) {
    CliResult root = Uninstall("ORA23AI", {"--yes"});
    EXPECT_EQ(root.exitCode, 1) << root.All();
    EXPECT_NE(root.err.find("ORA23AI_PDB1, ORA23AI_PDB2"), std::string::npos) << root.err;
    EXPECT_EQ(root.out.find("DROP"), std::string::npos) << root.out;
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    int exitCode;
    const char* text;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class UninstallErrors : public CliUninstallTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UninstallErrors, ExitWithTheirCode) {
    const UsageCase& c = GetParam();
    CliResult r = RunCli(Merge({"uninstall"}, c.args), c.env);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.All();
    EXPECT_NE(r.err.find(c.text), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UninstallErrors,
    ::testing::Values(
        UsageCase{"NoService", {"--yes"}, kPassword, 2, "--service is required"},
        UsageCase{"BadMode", {"--service", "ORA10G", "--mode", "x"}, kPassword, 2, "--mode takes"},
        UsageCase{"Positional", {"--service", "ORA10G", "ORA9I"}, kPassword, 2, "unexpected argument"},
        UsageCase{
            "WrongPassword", {"--service", "ORA10G", "--yes"}, {{"TAMREL_DBA_PASSWORD", "wrong"}}, 3, "ORA-01017"},
        UsageCase{"UnknownService", {"--service", "NOWHERE", "--yes"}, kPassword, 3, "ORA-12154"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tamrel::test
