// tamrel-config run as a program against the sandbox with the shipped catalog: install,
// batch, list, remove, info, services; exit codes, JSON, and passwords never printed.
#include "CliRunner.h"
#include "OutputForms.h"

#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tamrel::test {
namespace {

const std::string kSysPassword = "change_on_install";

struct Release {
    const char* service;
    const char* mode;
};

// True when the summary has a line for `service` with `result`.
bool HasResult(const std::string& out, const std::string& service, const std::string& result) {
    size_t start = out.find("\nSummary:\n");
    if (start == std::string::npos)
        return false;
    for (size_t pos = out.find("\n  " + service + " ", start); pos != std::string::npos;
         pos = out.find("\n  " + service + " ", pos + 1)) {
        size_t end = out.find('\n', pos + 1);
        std::string line = out.substr(pos + 1, end - pos - 1);
        size_t rest = line.find_first_not_of(' ', 2 + service.size());
        // A failure may be followed by where it stopped: "Fail (at connect: ORA-01017: ...)".
        if (rest != std::string::npos &&
            (line.substr(rest) == result || line.substr(rest).rfind(result + " (", 0) == 0))
            return true;
    }
    return false;
}

const Release kReleases[] = {{"ORA7", "default"}, {"ORA8", "default"},  {"ORA8I", "default"},
                             {"ORA9I", "sysdba"}, {"ORA10G", "sysdba"}, {"ORA19C", "sysdba"}};

class CliTest : public ::testing::Test {
protected:
    CliTest() : m_home(true) {
        std::string error;
        EXPECT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    }

    static std::vector<std::string> InstallArgs(const std::string& service, const std::string& mode) {
        return {
            "install", "--service", service, "--mode", mode, "--default-tablespace", "USERS", "--temporary-tablespace",
            "TEMP"};
    }
    // `args` with `extra` after it, an option of both taking the value `extra` gives (an
    // option may be given only once).
    static std::vector<std::string> Merge(std::vector<std::string> args, const std::vector<std::string>& extra) {
        for (size_t i = 0; i < extra.size(); ++i) {
            auto it = std::find(args.begin(), args.end(), extra[i]);
            if (extra[i].rfind("--", 0) == 0 && it != args.end() && it + 1 != args.end() && i + 1 < extra.size() &&
                extra[i + 1].rfind("--", 0) != 0) {
                *(it + 1) = extra[++i];
                continue;
            }
            args.push_back(extra[i]);
        }
        return args;
    }
    CliResult Install(const std::string& service, const std::string& mode, std::vector<std::string> extra = {}) {
        return RunCli(Merge(InstallArgs(service, mode), extra), {{"TAMREL_DBA_PASSWORD", kSysPassword}});
    }
    static std::string Scalar(const std::string& service, const std::string& sql) {
        sandbox::SqlResult r = sandbox::RunAsSysdba(service, sql);
        return r.rows.empty() || r.rows[0].empty() || !r.rows[0][0] ? std::string() : *r.rows[0][0];
    }

    CTempHome m_home;
};

TEST_F(CliTest, InstallsOnEveryReleaseAndUpgradesWithYes) {
    for (const Release& release : kReleases) {
        SCOPED_TRACE(release.service);
        CliResult first = Install(release.service, release.mode);
        ASSERT_EQ(first.exitCode, 0) << first.All();
        EXPECT_NE(first.out.find("Creating user 'TAMREL'."), std::string::npos);
        EXPECT_NE(first.out.find("Install on existing Tablespace USERS\nInstall on existing Tablespace TEMP\n"),
                  std::string::npos)
            << first.out;
        EXPECT_NE(first.out.find("Version Information created.\nFinished Successfully."), std::string::npos);
        EXPECT_TRUE(HasResult(first.out, release.service, "Success")) << first.out;
        EXPECT_TRUE(WithoutOwnerPasswordNote(first.err).empty()) << first.err;
        EXPECT_EQ(Scalar(release.service, "SELECT catalog_version FROM tamrel.tamrel_catalog_version"), "3.1.5.11");
        EXPECT_EQ(first.All().find(kSysPassword), std::string::npos);

        // Not on a terminal and without --yes, an existing catalog is not touched.
        CliResult declined = Install(release.service, release.mode);
        EXPECT_EQ(declined.exitCode, 1);
        EXPECT_NE(declined.err.find("already configured for this database with version 3.1.5.11"), std::string::npos)
            << declined.err;
        EXPECT_EQ(declined.out.find("Checking existence"), std::string::npos);

        CliResult upgrade = Install(release.service, release.mode, {"--yes"});
        ASSERT_EQ(upgrade.exitCode, 0) << upgrade.All();
        EXPECT_NE(upgrade.out.find("User TAMREL Already Exists"), std::string::npos);
        EXPECT_NE(upgrade.out.find("Updating Role TAMREL_MONITORING_ROLE"), std::string::npos);
        // What the upgrade drops comes first, then the question it answers.
        const std::string said = WithoutOwnerPasswordNote(upgrade.err);
        EXPECT_EQ(said.find("warning: an upgrade drops and creates again "), 0u) << upgrade.err;
        EXPECT_NE(said.find("\nquestion: Tamrel Catalog is already configured"), std::string::npos) << upgrade.err;
        EXPECT_EQ(upgrade.err.find("error"), std::string::npos) << upgrade.err;
    }
    CliResult list = RunCli({"list", "--json"});
    ASSERT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out.find(kSysPassword), std::string::npos);
    EXPECT_EQ(JsonWithoutDriver(list.out).rfind(
                  "{\"databases\":[{\"service\":\"ORA7\",\"user\":\"SYS\",\"mode\":"
                  "\"DEFAULT\",\"defaultTablespace\":\"USERS\",\"temporaryTablespace\":\"TEMP\","
                  "\"passwordStorage\":\"scrambled\"}",
                  0),
              0u)
        << list.out;
}

// A container database's root: install stops before any change and names the pluggable
// databases to use instead; info shows the root; a pluggable database installs.
TEST_F(CliTest, TheRootOfAContainerDatabaseIsRefusedAndItsPluggableDatabasesInstall) {
    CliResult root = Install("ORA23AI", "sysdba");
    EXPECT_EQ(root.exitCode, 1) << root.All();
    EXPECT_NE(root.err.find("ORA23AI_PDB1, ORA23AI_PDB2"), std::string::npos) << root.err;
    EXPECT_EQ(Scalar("ORA23AI", "SELECT count(*) FROM dba_users WHERE username = 'TAMREL'"), "0");
    EXPECT_EQ(Scalar("ORA23AI", "SELECT count(*) FROM dba_roles WHERE role = 'TAMREL_MONITORING_ROLE'"), "0");
    EXPECT_FALSE(std::filesystem::exists(m_home.File("TamrelConfigAdmin.cfg"))) << "nothing was saved";
    // Unattended callers read why from the JSON result, not from stderr.
    CliResult json = RunCli({"install", "--json", "--yes", "--service", "ORA23AI", "--default-tablespace", "USERS",
                             "--temporary-tablespace", "TEMP"},
                            {{"TAMREL_DBA_PASSWORD", kSysPassword}});
    EXPECT_EQ(json.exitCode, 1) << json.All();
    const OrderedJson result = ParseJsonOutput(json.out)["results"][0];
    EXPECT_NE(result["reason"].get<std::string>().find("root (CDB$ROOT) of a container database"), std::string::npos)
        << json.out;
    EXPECT_NE(result["reason"].get<std::string>().find("ORA23AI_PDB1, ORA23AI_PDB2"), std::string::npos) << json.out;

    CliResult info = RunCli({"info", "--service", "ORA23AI"}, {{"TAMREL_DBA_PASSWORD", kSysPassword}});
    EXPECT_EQ(info.exitCode, 0) << info.All();
    EXPECT_NE(info.out.find("CDB$ROOT"), std::string::npos) << info.out;

    CliResult pdb = Install("ORA23AI_PDB1", "sysdba");
    EXPECT_EQ(pdb.exitCode, 0) << pdb.All();
}

// The catalog is installed but the list file cannot take the entry (here a folder stands
// at its path): not a success, and the reason says both halves.
TEST_F(CliTest, AnInstallationWhoseEntryCannotBeSavedFails) {
    std::filesystem::create_directory(m_home.File("TamrelConfigAdmin.cfg"));
    CliResult install = Install("ORA10G", "sysdba", {"--json"});
    EXPECT_EQ(install.exitCode, 1) << install.All();
    const OrderedJson summary = ParseJsonOutput(install.out);
    ASSERT_FALSE(summary.is_discarded()) << install.out;
    EXPECT_EQ(summary["results"][0]["result"], "Fail");
    EXPECT_EQ(summary["results"][0]
                  .value("reason", "")
                  .rfind("the catalog was installed but the list file could not be saved: ", 0),
              0u)
        << install.out;
    EXPECT_EQ(summary["exitCode"], 1);
    EXPECT_EQ(Scalar("ORA10G", "SELECT count(*) FROM dba_users WHERE username = 'TAMREL'"), "1");
}

TEST_F(CliTest, BatchRunsEveryListedDatabaseAndReportsInListOrder) {
    for (const char* service : {"ORA9I", "ORA8I", "ORA10G"})
        ASSERT_EQ(Install(service, std::string(service) == "ORA8I" ? "default" : "sysdba").exitCode, 0);
    std::string logDir = (m_home.Path() / "logs").string();
    std::filesystem::create_directory(logDir);
    CliResult batch = RunCli({"batch", "--jobs", "3", "--json", "--log-dir", logDir});
    ASSERT_EQ(batch.exitCode, 0) << batch.All();
    EXPECT_EQ(JsonResultsOnly(batch.out),
              "{\"results\":[{\"service\":\"ORA9I\",\"result\":\"Success\"},{\"service\":\"ORA8I\","
              "\"result\":\"Success\"},{\"service\":\"ORA10G\",\"result\":\"Success\"}],\"exitCode\":0}\n");
    EXPECT_NE(batch.err.find("[ORA8I] ORA8I : start installation."), std::string::npos);
    std::string log = LogBody(ReadFileBytes(std::filesystem::path(logDir) / "ORA10G.log"));
    // Before anything changes, the log keeps which rows the upgrade drops.
    EXPECT_EQ(log.rfind("ORA10G : start installation.\nConnecting ......\nConnected\n\n"
                        "warning: an upgrade drops and creates again ",
                        0),
              0u)
        << log;
    EXPECT_NE(
        log.find(" more hold no rows)\nInstall on existing Tablespace USERS\nInstall on existing Tablespace TEMP\n"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("Version Information created.\nFinished Successfully.\n\n"), std::string::npos);
    EXPECT_EQ(batch.All().find(kSysPassword), std::string::npos);

    CliResult named = RunCli({"batch", "ora10g"});
    EXPECT_EQ(named.exitCode, 0) << named.All();
    EXPECT_TRUE(HasResult(named.out, "ORA10G", "Success")) << named.out;
    EXPECT_EQ(named.out.find("ORA9I"), std::string::npos);
    EXPECT_EQ(RunCli({"batch", "NOSUCH"}).exitCode, 3);
}

TEST_F(CliTest, BatchEntryThatCannotConnectFailsAndTheRunGoesOn) {
    ASSERT_EQ(Install("ORA9I", "sysdba").exitCode, 0);
    ASSERT_EQ(Install("ORA10G", "sysdba").exitCode, 0);
    sandbox::RunAsSysdba("ORA9I", "ALTER USER SYS IDENTIFIED BY other_password");
    CliResult batch = RunCli({"batch"});
    EXPECT_EQ(batch.exitCode, 1);
    EXPECT_NE(batch.err.find("error: Cannot connect to DBMS\n\nORA-01017"), std::string::npos) << batch.err;
    EXPECT_TRUE(HasResult(batch.out, "ORA9I", "Fail")) << batch.out;
    EXPECT_NE(batch.out.find("  ORA9I    Fail (at connect: ORA-01017: "), std::string::npos) << batch.out;
    EXPECT_TRUE(HasResult(batch.out, "ORA10G", "Success")) << batch.out;
}

TEST_F(CliTest, CtrlCStopsTheRunningInstallationsAndFailsTheRest) {
    for (const char* service : {"ORA9I", "ORA10G", "ORA19C"})
        ASSERT_EQ(Install(service, "sysdba").exitCode, 0);
    CliRun run{{"batch", "--json"}, {{"TAMREL_SANDBOX_LATENCY_MS", "20"}}, {}, 600};
    CliResult batch = RunCli(run);
    EXPECT_EQ(batch.exitCode, 130) << batch.All(); // 128 + SIGINT, after the summary
    EXPECT_EQ(JsonResultsOnly(batch.out),
              "{\"results\":[{\"service\":\"ORA9I\",\"result\":\"Fail\"},{\"service\":\"ORA10G\","
              "\"result\":\"Fail\",\"reason\":\"not started: interrupted\"},{\"service\":\"ORA19C\","
              "\"result\":\"Fail\",\"reason\":\"not started: interrupted\"}],\"exitCode\":130}\n");
    EXPECT_NE(batch.err.find("interrupted"), std::string::npos);
}

TEST_F(CliTest, ScriptErrorPolicyAnswersTheTableQuestion) {
    sandbox::FaultRule rule;
    rule.match = "CREATE INDEX";
    rule.errorCode = 1031;
    rule.timesLeft = 1;
    ASSERT_TRUE(sandbox::AddFaultRule("ORA10G", rule, nullptr));
    CliResult stop = Install("ORA10G", "sysdba");
    EXPECT_EQ(stop.exitCode, 1);
    EXPECT_NE(stop.err.find("error: Error while creating TABLE"), std::string::npos) << stop.err;
    EXPECT_NE(stop.err.find("answer: no (--on-script-error stop)"), std::string::npos) << stop.err;

    ASSERT_TRUE(sandbox::AddFaultRule("ORA10G", rule, nullptr));
    CliResult skip = Install("ORA10G", "sysdba", {"--yes", "--on-script-error", "skip"});
    EXPECT_EQ(skip.exitCode, 0) << skip.All();
    EXPECT_NE(skip.err.find("answer: yes (--on-script-error skip)"), std::string::npos) << skip.err;
}

TEST_F(CliTest, NewTablespacesAreCreatedAndBadValuesRefusedBeforeConnecting) {
    CliResult created = Install("ORA10G", "sysdba",
                                {"--default-tablespace", "TAMREL_DATA", "--default-datafile",
                                 "/u01/oradata/tamrel_data01.dbf", "--default-size", "20M"});
    ASSERT_EQ(created.exitCode, 0) << created.All();
    EXPECT_NE(created.out.find("Creating Tablespace 'TAMREL_DATA'.\nDefault Tablespace created.\n"), std::string::npos);
    EXPECT_EQ(Scalar("ORA10G", "SELECT default_tablespace FROM dba_users WHERE username = 'TAMREL'"), "TAMREL_DATA");

    const std::vector<std::vector<std::string>> refused = {
        {"--default-tablespace", "X;DROP"},
        {"--default-tablespace", "NEW_TS", "--default-datafile", "/u01/x.dbf' REUSE", "--default-size", "1M"},
        {"--default-tablespace", "NEW_TS", "--default-datafile", "oradata/x.dbf", "--default-size", "1M"},
        {"--default-tablespace", "NEW_TS", "--default-datafile", "/u01/x.dbf", "--default-size", "1M REUSE"},
        {"--default-tablespace", "NEW_TS", "--default-datafile", "/u01/x.dbf"},
        {"--default-tablespace", "A_TABLESPACE_NAME_LONGER_THAN_THE_FIELD_ALLOWS"},
    };
    for (const auto& extra : refused) {
        CliResult r =
            RunCli(Merge(InstallArgs("NOSUCH_SERVICE", "default"), extra), {{"TAMREL_DBA_PASSWORD", kSysPassword}});
        EXPECT_EQ(r.exitCode, 2) << ::testing::PrintToString(extra) << r.All();
        EXPECT_EQ(r.err.find("given twice"), std::string::npos) << r.err;
        EXPECT_EQ(r.All().find("ORA-12154"), std::string::npos) << "connected before refusing";
    }
    // A tablespace the database does not offer for the purpose.
    CliResult excluded = Install("ORA10G", "sysdba", {"--yes", "--default-tablespace", "SYSTEM"});
    EXPECT_EQ(excluded.exitCode, 2);
}

// Storage as modern servers have it: the file of a new tablespace named by the database,
// or in an ASM disk group; what the database would refuse is refused before any change.
TEST_F(CliTest, NewTablespacesFollowTheDatabasesStorage) {
    CliResult managed = Install("ORA23AI_PDB1", "sysdba", {"--default-tablespace", "NEWTS", "--default-size", "20M"});
    ASSERT_EQ(managed.exitCode, 0) << managed.All();
    EXPECT_EQ(Scalar("ORA23AI_PDB1", "SELECT default_tablespace FROM dba_users WHERE username = 'TAMREL'"), "NEWTS");
    const std::string file = Scalar("ORA23AI_PDB1", "SELECT file_name FROM dba_data_files WHERE tablespace_name = "
                                                    "'NEWTS'");
    EXPECT_EQ(file.rfind("/opt/oracle/oradata/", 0), 0u) << file;
    EXPECT_EQ(Scalar("ORA23AI_PDB1", "SELECT bytes FROM dba_data_files WHERE tablespace_name = 'NEWTS'"),
              std::to_string(20 << 20));

    CliResult inGroup = Install("ORA19C", "sysdba",
                                {"--default-tablespace", "NEWTS", "--default-datafile", "+DATA", "--default-size",
                                 "20M", "--temporary-tablespace", "NEWTEMP", "--temporary-size", "10M"});
    // The 19c database does not name files itself: the temporary tablespace needs a file.
    EXPECT_EQ(inGroup.exitCode, 2) << inGroup.All();
    EXPECT_NE(inGroup.All().find("DB_CREATE_FILE_DEST is not set"), std::string::npos) << inGroup.All();
    CliResult asmOk = Install(
        "ORA19C", "sysdba", {"--default-tablespace", "NEWTS", "--default-datafile", "+DATA", "--default-size", "20M"});
    ASSERT_EQ(asmOk.exitCode, 0) << asmOk.All();
    EXPECT_EQ(Scalar("ORA19C", "SELECT file_name FROM dba_data_files WHERE tablespace_name = 'NEWTS'")
                  .rfind("+DATA/ORA19C/DATAFILE/NEWTS.", 0),
              0u);

    struct Refused {
        const char* service;
        std::vector<std::string> extra;
        const char* why;
    } refused[] = {
        {"ORA23AI_PDB2",
         {"--default-tablespace", "NEWTS", "--default-datafile", "/u01/newts01.dbf", "--default-size", "20M"},
         "the PATH_PREFIX of this pluggable database"},
        {"ORA23AI_PDB2", {"--default-tablespace", "NEWTS", "--default-size", "20M"}, "DB_CREATE_FILE_DEST is not set"},
        {"ORA10G",
         {"--default-tablespace", "NEWTS", "--default-datafile", "+DATA", "--default-size", "20M"},
         "no ASM disk group 'DATA'"},
    };
    for (const auto& r : refused) {
        ASSERT_TRUE(sandbox::SetJournal(r.service, true, nullptr));
        CliResult result = Install(r.service, "sysdba", r.extra);
        EXPECT_EQ(result.exitCode, 2) << r.service << result.All();
        EXPECT_NE(result.All().find(r.why), std::string::npos) << result.All();
        EXPECT_EQ(Scalar(r.service, "SELECT count(*) FROM dba_users WHERE username = 'TAMREL'"), "0");
        std::vector<sandbox::JournalEntry> sent;
        ASSERT_TRUE(sandbox::ReadJournal(r.service, sent, nullptr));
        for (const auto& entry : sent)
            EXPECT_NE(entry.kind, "change") << entry.sql;
    }
    // A file without a size stays a usage error, found before connecting; a size alone is not.
    CliResult noSize = RunCli(Merge(InstallArgs("NOSUCH_SERVICE", "sysdba"),
                                    {"--default-tablespace", "NEWTS", "--default-datafile", "+DATA"}),
                              {{"TAMREL_DBA_PASSWORD", kSysPassword}});
    EXPECT_EQ(noSize.exitCode, 2) << noSize.All();
    CliResult sizeOnly = RunCli(
        Merge(InstallArgs("NOSUCH_SERVICE", "sysdba"), {"--default-tablespace", "NEWTS", "--default-size", "20M"}),
        {{"TAMREL_DBA_PASSWORD", kSysPassword}});
    EXPECT_NE(sizeOnly.All().find("ORA-12154"), std::string::npos) << sizeOnly.All();
}

TEST_F(CliTest, PasswordsComeFromFileOrEnvironmentAndAreNeverPrinted) {
    std::string file = (m_home.Path() / "pw").string();
    WriteFileBytes(file, "wrong_secret_pw\n");
    std::vector<std::string> args = InstallArgs("ORA10G", "sysdba");
    args.insert(args.end(), {"--password-file", file});
    CliResult wrong = RunCli(args);
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("error: Connection failure.\n\nORA-01017"), std::string::npos) << wrong.err;
    EXPECT_EQ(wrong.All().find("wrong_secret_pw"), std::string::npos);

    WriteFileBytes(file, kSysPassword + "\n");
    CliResult right = RunCli(args);
    EXPECT_EQ(right.exitCode, 0) << right.All();
    EXPECT_EQ(right.All().find(kSysPassword), std::string::npos);
    EXPECT_EQ(ReadFileBytes(m_home.File("TamrelConfigAdmin.cfg")).find(kSysPassword), std::string::npos)
        << "stored in clear";

    CliResult none = RunCli(InstallArgs("ORA10G", "sysdba"), {{"TAMREL_DBA_PASSWORD", ""}});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("no password"), std::string::npos);
}

TEST_F(CliTest, ListRemoveInfoAndServices) {
    EXPECT_EQ(RunCli({"list"}).exitCode, 3);
    ASSERT_EQ(Install("ORA9I", "sysdba").exitCode, 0);
    ASSERT_EQ(Install("ORA8", "default").exitCode, 0);
    CliResult list = RunCli({"list"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, "SERVICE  USER  MODE     DEFAULT  TEMPORARY  PASSWORD\n"
                        "ORA9I    SYS   SYSDBA   USERS    TEMP       scrambled\n"
                        "ORA8     SYS   DEFAULT  USERS    TEMP       scrambled\n");

    CliResult info =
        RunCli({"info", "--service", "ORA9I", "--mode", "sysdba"}, {{"TAMREL_DBA_PASSWORD", kSysPassword}});
    EXPECT_EQ(info.exitCode, 0) << info.All();
    EXPECT_NE(info.out.find("Host Name : "), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("DB Name : "), std::string::npos);
    EXPECT_NE(info.out.find("Catalog : 3.1.5.11"), std::string::npos);
    CliResult info7 = RunCli({"info", "--service", "ORA7"}, {{"TAMREL_DBA_PASSWORD", kSysPassword}});
    EXPECT_EQ(info7.exitCode, 0) << info7.All();
    EXPECT_EQ(info7.out.find("Host Name"), std::string::npos) << info7.out;
    EXPECT_NE(info7.out.find("Catalog : not installed"), std::string::npos);

    CliResult services = RunCli({"services"});
    EXPECT_EQ(services.exitCode, 0) << services.All();
    EXPECT_EQ(services.out.rfind("tnsnames.ora: ", 0), 0u);
    EXPECT_NE(services.out.find("\n(LOCAL)\nORA7\n"), std::string::npos) << services.out;

    EXPECT_EQ(RunCli({"remove", "ORA8"}).exitCode, 2) << "not on a terminal without --yes";
    EXPECT_EQ(RunCli({"remove", "ORA8", "NOSUCH", "--yes"}).exitCode, 3);
    CliResult removed = RunCli({"remove", "ora8", "--yes"});
    EXPECT_EQ(removed.exitCode, 0) << removed.All();
    EXPECT_EQ(RunCli({"list"}).out.find("ORA8 "), std::string::npos);
}

TEST_F(CliTest, UsageErrorsExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"list", "--bogus"},
        {"install", "--service"},
        {"install", "--default-tablespace", "USERS"},
        {"batch", "--jobs", "0"},
        {"batch", "--on-script-error", "maybe"},
        {"info"},
        {"remove"},
        {"install", "--service", "X", "--mode", "sysoper", "--default-tablespace", "A", "--temporary-tablespace", "B"},
    };
    for (const auto& args : cases)
        EXPECT_EQ(RunCli(args).exitCode, 2) << ::testing::PrintToString(args);
    for (const char* command : {"list", "remove", "install", "batch", "info", "services"}) {
        CliResult help = RunCli({command, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.out.rfind(std::string("usage: tamrel-config ") + command, 0), 0u) << help.out;
    }
}

} // namespace
} // namespace tamrel::test
