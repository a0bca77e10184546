// tamrel-config check against the sandbox: what it finds, its exit codes, JSON and fix script,
// and that it changes nothing.
#include "CliRunner.h"
#include "OutputForms.h"

#include "config/ConfigList.h"
#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace tamrel::test {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;
const Env kSys = {{"TAMREL_DBA_PASSWORD", "change_on_install"}};

class CliCheckTest : public ::testing::Test {
protected:
    CliCheckTest() : m_home(true) {
        std::string error;
        EXPECT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    }
    static void Sql(const std::string& service, const std::string& sql) {
        CliResult r = RunCli({"sandbox", "sql", service, sql});
        ASSERT_EQ(r.exitCode, 0) << sql << "\n" << r.All();
    }
    static CliResult Check(std::vector<std::string> args, const Env& env = kSys) {
        args.insert(args.begin(), "check");
        return RunCli(args, env);
    }
    static OrderedJson CheckJson(std::vector<std::string> args, int expectedExit, const Env& env = kSys) {
        args.push_back("--json");
        CliResult r = Check(args, env);
        EXPECT_EQ(r.exitCode, expectedExit) << r.All();
        OrderedJson json = ParseJsonOutput(r.out);
        EXPECT_FALSE(json.is_discarded()) << r.All();
        return json;
    }
    // The findings' codes but the owner password's (said off the sandbox only; its own test).
    static std::vector<std::string> Codes(const OrderedJson& json, const std::string& severity) {
        std::vector<std::string> codes;
        for (const auto& f : json["findings"])
            if (f["severity"] == severity && f["code"] != "owner-password")
                codes.push_back(f["code"]);
        return codes;
    }
    static std::string FindingText(const OrderedJson& json, const std::string& code) {
        std::string text;
        for (const auto& f : json["findings"])
            if (f["code"] == code)
                text += f["text"].get<std::string>() + "\n";
        return text;
    }
    static std::string ReadText(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CTempHome m_home;
};

const std::vector<std::string> kUsersTemp = {"--default-tablespace", "USERS", "--temporary-tablespace", "TEMP"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST_F(CliCheckTest, ReadyDatabaseAsSysExitsZeroWithTheServerAndTablespaces) {
    CliResult r = Check(With({"--service", "ORA8I"}, kUsersTemp));
    EXPECT_EQ(r.exitCode, 0) << r.All();
    EXPECT_NE(r.out.find("Release    : 8.1 (catalog files for 8i)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Catalog    : not installed"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("USERS (default): ONLINE, PERMANENT"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Estimate   :"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nReady"), std::string::npos) << r.out;

    OrderedJson json = CheckJson(With({"--service", "ORA8I"}, kUsersTemp), 0);
    EXPECT_EQ(json["ready"], true);
    EXPECT_EQ(json["user"], "SYS");
    EXPECT_EQ(json["sysdba"], true);
    EXPECT_EQ(json["label"], "8i");
    EXPECT_TRUE(Codes(json, "problem").empty()) << json.dump();
    ASSERT_EQ(json["tablespaces"].size(), 2u);
    const auto& users = json["tablespaces"][0];
    EXPECT_EQ(users["name"], "USERS");
    EXPECT_GT(users["neededBytes"].get<long long>(), 0);
    EXPECT_GT(users["freeBytes"].get<long long>(), users["neededBytes"].get<long long>());
    EXPECT_LT(users["freeBytes"].get<long long>(), users["sizeBytes"].get<long long>());
    EXPECT_EQ(json["tablespaces"][1]["temporary"], true);
}

TEST_F(CliCheckTest, DbaAccountOtherThanSysGetsTheStepsItCannotDo) {
    const Env system = {{"TAMREL_DBA_PASSWORD", "manager"}};
    // Before 9i only SYS may grant SYS's objects to PUBLIC: a DBA account cannot install.
    OrderedJson old = CheckJson(With({"--service", "ORA8", "--user", "SYSTEM"}, kUsersTemp), 1, system);
    EXPECT_EQ(Codes(old, "problem"), std::vector<std::string>{"privilege"});
    EXPECT_NE(FindingText(old, "privilege").find("before Oracle9i only SYS"), std::string::npos);
    EXPECT_EQ(Codes(old, "warning"), std::vector<std::string>{"monitoring-role"});
    // From 9i the DBA role holds GRANT ANY OBJECT PRIVILEGE, but with
    // O7_DICTIONARY_ACCESSIBILITY false (the default) no ANY privilege reaches SYS's schema:
    // refused before anything is changed, SYS named instead.
    for (const char* service : {"ORA9I", "ORA19C"}) {
        OrderedJson closed = CheckJson(With({"--service", service, "--user", "SYSTEM"}, kUsersTemp), 1, system);
        EXPECT_EQ(Codes(closed, "problem"), std::vector<std::string>{"sys-schema"}) << service;
        EXPECT_NE(FindingText(closed, "sys-schema").find("connect as SYS AS SYSDBA"), std::string::npos);
    }
    // Opened in the parameter file and the instance restarted: only the role is left out.
    Sql("ORA9I", "ALTER SYSTEM SET O7_DICTIONARY_ACCESSIBILITY = TRUE SCOPE = SPFILE");
    ASSERT_EQ(RunCli({"sandbox", "restart", "ORA9I"}).exitCode, 0);
    OrderedJson open = CheckJson(With({"--service", "ORA9I", "--user", "SYSTEM"}, kUsersTemp), 0, system);
    EXPECT_TRUE(Codes(open, "problem").empty()) << open.dump();
    EXPECT_EQ(Codes(open, "warning"), std::vector<std::string>{"monitoring-role"});
}

TEST_F(CliCheckTest, AccountWithoutGrantsGetsEveryMissingPrivilegeAndAFixScript) {
    Sql("ORA9I", "CREATE USER LIMITED IDENTIFIED BY limited");
    // Not even the dictionary is open to it: that is the first thing the installation reads.
    Sql("ORA9I", "GRANT CREATE SESSION, CREATE USER TO LIMITED");
    std::filesystem::path fix = m_home.Path() / "fix.sql";
    OrderedJson json =
        CheckJson(With({"--service", "ORA9I", "--user", "LIMITED", "--fix-script", fix.string()}, kUsersTemp), 1,
                  {{"TAMREL_DBA_PASSWORD", "limited"}});
    std::string privileges = FindingText(json, "privilege");
    for (const char* missing :
         {"GRANT ANY ROLE", "GRANT ANY PRIVILEGE", "CREATE ANY VIEW", "GRANT ANY OBJECT PRIVILEGE", "ALTER USER"})
        EXPECT_NE(privileges.find(std::string("lacks ") + missing + ":"), std::string::npos) << missing;
    EXPECT_NE(privileges.find("LIMITED cannot read the data dictionary"), std::string::npos) << privileges;
    // Held, or not needed (no new tablespace): not reported.
    EXPECT_EQ(privileges.find("lacks CREATE USER"), std::string::npos) << privileges;
    EXPECT_EQ(privileges.find("lacks CREATE TABLESPACE"), std::string::npos) << privileges;
    EXPECT_EQ(json["fixScript"], fix.string());

    std::string script = ReadText(fix);
    EXPECT_NE(script.find("GRANT GRANT ANY OBJECT PRIVILEGE TO LIMITED;"), std::string::npos) << script;
    EXPECT_NE(script.find("GRANT CREATE ANY VIEW TO LIMITED;"), std::string::npos) << script;
    EXPECT_NE(script.find("GRANT SELECT ANY DICTIONARY TO LIMITED;"), std::string::npos) << script;
    EXPECT_EQ(script.find("CREATE USER TO"), std::string::npos) << script;
    // The script is what it says: running it as SYS gives the account every privilege the
    // installation needs. What no grant gives remains: while O7_DICTIONARY_ACCESSIBILITY is
    // false those privileges stop at SYS's schema.
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("GRANT ", 0) == 0)
            Sql("ORA9I", line.substr(0, line.size() - 1));
    OrderedJson granted = CheckJson(With({"--service", "ORA9I", "--user", "LIMITED"}, kUsersTemp), 1,
                                    {{"TAMREL_DBA_PASSWORD", "limited"}});
    EXPECT_EQ(Codes(granted, "problem"), std::vector<std::string>{"sys-schema"}) << granted.dump();
    Sql("ORA9I", "ALTER SYSTEM SET O7_DICTIONARY_ACCESSIBILITY = TRUE SCOPE = SPFILE");
    ASSERT_EQ(RunCli({"sandbox", "restart", "ORA9I"}).exitCode, 0);
    OrderedJson fixed = CheckJson(With({"--service", "ORA9I", "--user", "LIMITED"}, kUsersTemp), 0,
                                  {{"TAMREL_DBA_PASSWORD", "limited"}});
    EXPECT_TRUE(Codes(fixed, "problem").empty()) << fixed.dump();
}

TEST_F(CliCheckTest, TablespacesThatCannotTakeTheCatalog) {
    struct Case {
        const char* name;
        std::vector<std::string> setup;
        std::vector<std::string> args;
        const char* code;
        const char* fix; // expected in the finding's fix, empty for none
    };
    const std::vector<Case> cases = {
        {"missing",
         {},
         {"--default-tablespace", "NOSUCH", "--temporary-tablespace", "TEMP"},
         "tablespace-missing",
         "CREATE TABLESPACE NOSUCH DATAFILE '"},
        {"offline",
         {"ALTER TABLESPACE EXAMPLE OFFLINE"},
         {"--default-tablespace", "EXAMPLE", "--temporary-tablespace", "TEMP"},
         "tablespace-offline",
         "ALTER TABLESPACE EXAMPLE ONLINE;"},
        {"read only",
         {"ALTER TABLESPACE EXAMPLE READ ONLY"},
         {"--default-tablespace", "EXAMPLE", "--temporary-tablespace", "TEMP"},
         "tablespace-offline",
         "ALTER TABLESPACE EXAMPLE READ WRITE;"},
        {"temporary as default",
         {},
         {"--default-tablespace", "TEMP", "--temporary-tablespace", "TEMP"},
         "tablespace-kind",
         ""},
        {"permanent as temporary from 10g",
         {},
         {"--default-tablespace", "USERS", "--temporary-tablespace", "EXAMPLE"},
         "tablespace-kind",
         ""},
        {"data file in use",
         {},
         {"--default-tablespace", "NEWTS", "--default-datafile", "C:\\ORACLE\\ORADATA\\ORA10G\\USERS01.DBF",
          "--default-size", "50M", "--temporary-tablespace", "TEMP"},
         "datafile-in-use",
         ""},
        {"too small",
         {"CREATE TABLESPACE SMALL DATAFILE 'C:\\ORACLE\\ORADATA\\ORA10G\\SMALL01.DBF' SIZE 1M"},
         {"--default-tablespace", "SMALL", "--temporary-tablespace", "TEMP"},
         "space",
         "ALTER TABLESPACE SMALL ADD DATAFILE '"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(RunCli({"sandbox", "reset", "ORA10G"}).exitCode, 0);
        for (const auto& sql : c.setup)
            Sql("ORA10G", sql);
        std::vector<std::string> args = {"--service", "ORA10G"};
        OrderedJson json = CheckJson(With(args, c.args), 1);
        std::vector<std::string> problems = Codes(json, "problem");
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.code), problems.end()) << json["findings"].dump();
        std::string fix;
        for (const auto& f : json["findings"])
            if (f["code"] == c.code && f["fix"].is_string())
                fix += f["fix"].get<std::string>();
        if (*c.fix)
            EXPECT_NE(fix.find(c.fix), std::string::npos) << fix;
        else
            EXPECT_EQ(fix, "");
    }
}

// A new tablespace's data file the database would refuse is a problem found by queries
// alone; where the database names its files a size is enough.
TEST_F(CliCheckTest, DataFilesTheDatabaseWouldRefuse) {
    struct Case {
        const char* service;
        std::vector<std::string> args;
        const char* text; // in the datafile-refused finding; empty: none expected
    } cases[] = {
        {"ORA23AI_PDB2",
         {"--default-tablespace", "NEWTS", "--default-datafile", "/u01/newts01.dbf", "--default-size", "20M"},
         "the new default tablespace NEWTS cannot be created: The data file '/u01/newts01.dbf' lies outside "
         "'/opt/oracle/oradata/FREE/ORA23AI_PDB2/', the PATH_PREFIX of this pluggable database"},
        {"ORA23AI_PDB2",
         {"--default-tablespace", "USERS", "--temporary-tablespace", "NEWTEMP", "--temporary-size", "20M"},
         "the new temporary tablespace NEWTEMP cannot be created: This database does not name data files itself"},
        {"ORA10G",
         {"--default-tablespace", "NEWTS", "--default-datafile", "+DATA/tamrel/newts01.dbf", "--default-size", "20M"},
         "The database has no ASM disk group 'DATA'."},
        {"ORA23AI_PDB1", {"--default-tablespace", "NEWTS", "--default-size", "20M"}, ""},
        {"ORA23AI_PDB2",
         {"--default-tablespace", "NEWTS", "--default-datafile", "/opt/oracle/oradata/FREE/ORA23AI_PDB2/newts01.dbf",
          "--default-size", "20M"},
         ""},
        {"ORA19C", {"--default-tablespace", "NEWTS", "--default-datafile", "+DATA", "--default-size", "20M"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.service) + " " + ::testing::PrintToString(c.args));
        ASSERT_TRUE(sandbox::SetJournal(c.service, true, nullptr));
        OrderedJson json = CheckJson(With({"--service", c.service}, c.args), *c.text ? 1 : 0);
        const std::string found = FindingText(json, "datafile-refused");
        if (*c.text)
            EXPECT_NE(found.find(c.text), std::string::npos) << json["findings"].dump();
        else
            EXPECT_EQ(found, "");
        std::vector<sandbox::JournalEntry> sent;
        ASSERT_TRUE(sandbox::ReadJournal(c.service, sent, nullptr));
        for (const auto& entry : sent)
            EXPECT_NE(entry.kind, "change") << entry.sql;
    }
    // Where the database names its files, the fix for a missing tablespace names none.
    OrderedJson missing = CheckJson({"--service", "ORA23AI_PDB1", "--default-tablespace", "NOSUCH"}, 1);
    std::string fix;
    for (const auto& f : missing["findings"])
        if (f["code"] == "tablespace-missing" && f["fix"].is_string())
            fix += f["fix"].get<std::string>();
    EXPECT_EQ(fix.rfind("CREATE TABLESPACE NOSUCH DATAFILE SIZE ", 0), 0u) << fix;
}

TEST_F(CliCheckTest, InstalledCatalogListsTheRowsAnUpgradeDropsAndInvalidObjects) {
    ASSERT_EQ(RunCli(With({"install", "--yes", "--service", "ORA9I"}, kUsersTemp), kSys).exitCode, 0);
    // Rows of one session, committed (each `sandbox sql` is a session of its own).
    auto session = sandbox::NewSandboxSession();
    ASSERT_EQ(session->Connect({"ORA9I", "SYS", "change_on_install", db::kModeSysdba}), 0);
    for (const char* sql :
         {"INSERT INTO TAMREL.TAMREL_ALERT_LOG (raised_at, metric_code, severity) VALUES (SYSDATE, 'X', 'W')",
          "INSERT INTO TAMREL.TAMREL_ALERT_LOG (raised_at, metric_code, severity) VALUES (SYSDATE, 'Y', 'W')",
          "INSERT INTO TAMREL.TAMREL_OPTION (option_name, option_value) VALUES ('KEEP', 'ME')"})
        ASSERT_EQ(session->Execute(sql), 0) << sql << " " << session->LastError().text;
    ASSERT_EQ(session->Commit(), 0);
    session->Disconnect();

    OrderedJson json = CheckJson(With({"--service", "ORA9I"}, kUsersTemp), 0);
    EXPECT_EQ(json["catalog"]["installed"], true);
    EXPECT_EQ(json["catalog"]["version"], "3.1.5.11");
    long long alertRows = -1;
    bool optionListed = false;
    for (const auto& t : json["upgradeDrops"]) {
        if (t["table"] == "TAMREL_ALERT_LOG")
            alertRows = t["rows"];
        if (t["table"].get<std::string>().rfind("TAMREL_OPTION", 0) == 0)
            optionListed = true;
    }
    EXPECT_EQ(alertRows, 2);
    EXPECT_FALSE(optionListed) << "the option tables are kept by an upgrade";
    EXPECT_NE(FindingText(json, "upgrade-drops-rows").find("TAMREL_ALERT_LOG (2)"), std::string::npos);
    EXPECT_EQ(Codes(json, "warning"), (std::vector<std::string>{"upgrade-drops-rows"}));

    // An invalid unit of the catalog itself: named with its first error, and a COMPILE to fix.
    Sql("ORA9I", "CREATE OR REPLACE FORCE VIEW TAMREL.TAMREL_DATABASE_V AS SELECT * FROM TAMREL.NO_SUCH_TABLE");
    OrderedJson invalid = CheckJson(With({"--service", "ORA9I"}, kUsersTemp), 0);
    ASSERT_FALSE(invalid["catalog"]["invalid"].empty()) << invalid.dump();
    EXPECT_NE(FindingText(invalid, "catalog-invalid").find("TAMREL_DATABASE_V (VIEW)"), std::string::npos)
        << invalid["findings"].dump();
    bool compile = false;
    for (const auto& f : invalid["findings"])
        if (f["code"] == "catalog-invalid")
            compile =
                f["fix"].get<std::string>().find("ALTER VIEW TAMREL.TAMREL_DATABASE_V COMPILE;") != std::string::npos;
    EXPECT_TRUE(compile) << invalid["findings"].dump();
}

TEST_F(CliCheckTest, ContainerRootIsAProblemNamingItsPluggableDatabases) {
    CliResult r = Check({"--service", "ORA23AI"});
    EXPECT_EQ(r.exitCode, 1) << r.All();
    EXPECT_NE(r.out.find("problem [container-root]"), std::string::npos) << r.out;
    // The message's paragraphs stay apart as sentences on the finding's one line.
    EXPECT_NE(r.out.find("ORA23AI_PDB1, ORA23AI_PDB2. Connect to one of them"), std::string::npos) << r.out;
    OrderedJson json = CheckJson({"--service", "ORA23AI"}, 1);
    EXPECT_EQ(json["container"]["kind"], "root");
    EXPECT_EQ(json["container"]["openPdbs"], (OrderedJson{"ORA23AI_PDB1", "ORA23AI_PDB2"}));
    // Its pluggable database is a database of its own, ready for the catalog.
    EXPECT_EQ(Check({"--service", "ORA23AI_PDB1", "--default-tablespace", "SYSAUX", "--temporary-tablespace", "TEMP"})
                  .exitCode,
              0);
}

TEST_F(CliCheckTest, AMountedPluggableDatabaseIsAProblemAndInstallChangesNothing) {
    Sql("ORA23AI", "ALTER PLUGGABLE DATABASE ORA23AI_PDB2 CLOSE IMMEDIATE");
    // SYSDBA gets in; the dictionary does not answer until the PDB is opened.
    CliResult r = Check({"--service", "ORA23AI_PDB2"});
    EXPECT_EQ(r.exitCode, 1) << r.All();
    EXPECT_NE(r.out.find("problem [container-mounted]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ORA23AI_PDB2 is mounted but not open"), std::string::npos) << r.out;
    CliResult install = RunCli({"install", "--service", "ORA23AI_PDB2", "--default-tablespace", "USERS",
                                "--temporary-tablespace", "TEMP", "--yes"},
                               kSys);
    EXPECT_NE(install.exitCode, 0) << install.All();
    EXPECT_NE(install.All().find("ORA23AI_PDB2 is mounted but not open"), std::string::npos) << install.All();
    Sql("ORA23AI", "ALTER PLUGGABLE DATABASE ORA23AI_PDB2 OPEN");
    EXPECT_EQ(Check({"--service", "ORA23AI_PDB2", "--default-tablespace", "USERS", "--temporary-tablespace", "TEMP"})
                  .exitCode,
              0)
        << "nothing was made while it was mounted";
}

TEST_F(CliCheckTest, ConnectionFailureAndUsageErrors) {
    CliResult wrong = Check({"--service", "ORA10G"}, {{"TAMREL_DBA_PASSWORD", "wrong"}});
    EXPECT_EQ(wrong.exitCode, 3) << wrong.All();
    OrderedJson error = CheckJson({"--service", "ORA10G"}, 3, {{"TAMREL_DBA_PASSWORD", "wrong"}});
    EXPECT_TRUE(error.contains("error")) << error.dump();

    const std::vector<std::vector<std::string>> usage = {
        {},
        {"--service", "ORA10G", "--default-datafile", "/u01/x.dbf"},
        {"--service", "ORA10G", "--default-tablespace", "NEWTS", "--default-datafile", "/u01/x.dbf"},
        {"--service", "ORA10G", "--default-tablespace", "NEWTS", "--default-datafile", "relative.dbf", "--default-size",
         "1M"},
        {"--service", "ORA10G", "--jobs", "2"},
        {"--all", "--service", "ORA10G"},
        {"ORA10G", "--user", "SYSTEM"},
    };
    for (const auto& args : usage)
        EXPECT_EQ(Check(args).exitCode, 2) << ::testing::PrintToString(args);
}

TEST_F(CliCheckTest, ListedDatabasesAreCheckedWithTheirStoredEntries) {
    ASSERT_EQ(RunCli(With({"install", "--yes", "--service", "ORA9I"}, kUsersTemp), kSys).exitCode, 0);
    ASSERT_EQ(RunCli(With({"install", "--yes", "--service", "ORA8I"}, kUsersTemp), kSys).exitCode, 0);
    // The stored tablespace went offline since.
    Sql("ORA8I", "ALTER TABLESPACE USERS OFFLINE");
    CliResult r = RunCli({"check", "--all", "--jobs", "2", "--json"});
    EXPECT_EQ(r.exitCode, 1) << r.All();
    OrderedJson json = ParseJsonOutput(r.out);
    ASSERT_EQ(json["databases"].size(), 2u) << r.out;
    std::map<std::string, OrderedJson> byService;
    for (const auto& db : json["databases"])
        byService[db["service"]] = db;
    EXPECT_EQ(byService["ORA9I"]["ready"], true);
    EXPECT_EQ(byService["ORA8I"]["ready"], false);
    EXPECT_EQ(Codes(byService["ORA8I"], "problem"), std::vector<std::string>{"tablespace-offline"});
    // One named service only; an unlisted one is refused.
    CliResult one = RunCli({"check", "ORA9I"});
    EXPECT_EQ(one.exitCode, 0) << one.All();
    EXPECT_NE(one.out.find("Database   : ORA9I"), std::string::npos);
    EXPECT_EQ(one.out.find("ORA8I"), std::string::npos);
    EXPECT_EQ(RunCli({"check", "ORA10G"}).exitCode, 3);
}

// A list file's tablespace name goes nowhere near SQL unless it is a simple name: it is a
// problem of its own, and the fix script holds no line made from it.
TEST_F(CliCheckTest, AStoredNameThatIsNotASqlNameStaysOutOfTheFixScript) {
    ASSERT_EQ(RunCli(With({"install", "--yes", "--service", "ORA9I"}, kUsersTemp), kSys).exitCode, 0);
    ConfigEntry entry{};
    ASSERT_TRUE(ReadConfigEntry("ORA9I", entry));
    ASSERT_TRUE(SetConfigField(entry.szDefaultTablespace, "ZZ;\nGRANT DBA TO PUBLIC;"));
    std::string error;
    ASSERT_TRUE(SaveConfigEntry(entry, &error)) << error;
    Sql("ORA9I", "ALTER TABLESPACE TEMP OFFLINE"); // something the script does fix

    const std::filesystem::path fix = m_home.Path() / "fix.sql";
    CliResult r = RunCli({"check", "ORA9I", "--json", "--fix-script", fix.string()});
    EXPECT_EQ(r.exitCode, 1) << r.All();
    OrderedJson json = ParseJsonOutput(r.out);
    ASSERT_EQ(json["databases"].size(), 1u) << r.out;
    EXPECT_NE(FindingText(json["databases"][0], "tablespace-name").find("'ZZ; GRANT DBA TO PUBLIC;'"),
              std::string::npos)
        << r.out;
    const std::string script = ReadText(fix);
    EXPECT_NE(script.find("ALTER TABLESPACE TEMP ONLINE;"), std::string::npos) << script;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.empty() || line.rfind("--", 0) == 0 || line.rfind("ALTER TABLESPACE TEMP", 0) == 0) << line;
}

} // namespace
} // namespace tamrel::test
