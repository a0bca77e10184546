// tamrel-config's command-line conventions run as a program: options given twice and
// "--", the SYSDBA default for SYS, signals that stop a batch with 128 + their number,
// and the one-line errors a new user meets first.
#include "CliRunner.h"
#include "OutputForms.h"

#include "config/ConfigList.h"
#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>

namespace tamrel::test {
namespace {

const std::string kSysPassword = "change_on_install";
const std::vector<std::pair<std::string, std::string>> kPassword = {{"TAMREL_DBA_PASSWORD", kSysPassword}};

std::vector<std::string> InstallArgs(const std::string& service) {
    return {"install", "--service", service, "--default-tablespace", "USERS", "--temporary-tablespace", "TEMP"};
}

// The stderr of a one-line error: one line that names the program.
void ExpectOneLineError(const CliResult& r, const std::string& part) {
    EXPECT_EQ(r.err.rfind("tamrel-config", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
}

class CliConventionsTest : public ::testing::Test {
protected:
    CliConventionsTest() : m_home(true) {
        std::string error;
        EXPECT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    }
    CTempHome m_home;
};

TEST_F(CliConventionsTest, AnOptionGivenTwiceIsRefusedAndNamed) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"install", "--service", "ORA10G", "--service", "ORA8", "--default-tablespace", "USERS",
          "--temporary-tablespace", "TEMP"},
         "--service given twice"},
        {{"install", "--service=ORA10G", "--default-tablespace", "USERS", "--temporary-tablespace", "TEMP",
          "--service=ORA8"},
         "--service given twice"},
        {{"install", "--service", "ORA10G", "--mode", "sysdba", "--mode", "default", "--default-tablespace", "USERS",
          "--temporary-tablespace", "TEMP"},
         "--mode given twice"},
        {{"batch", "--jobs", "2", "--jobs", "4"}, "--jobs given twice"},
        {{"list", "--json", "--json"}, "--json given twice"},
        {{"remove", "ORA8", "--yes", "--yes"}, "--yes given twice"},
    };
    for (const auto& [args, text] : cases) {
        CliResult r = RunCli(args, kPassword);
        EXPECT_EQ(r.exitCode, 2) << ::testing::PrintToString(args) << r.All();
        ExpectOneLineError(r, text);
    }
    // Nothing reached a database: ORA8 got no catalog, and no entry was saved.
    EXPECT_FALSE(std::filesystem::exists(m_home.File(kConfigListFileName)));
}

TEST_F(CliConventionsTest, DoubleDashEndsTheOptions) {
    ASSERT_EQ(RunCli(InstallArgs("ORA10G"), kPassword).exitCode, 0);
    // After "--", "--yes" is a service name, not the option: nothing is removed.
    CliResult notOption = RunCli({"remove", "--yes", "--", "--yes"});
    EXPECT_EQ(notOption.exitCode, 3) << notOption.All();
    EXPECT_NE(notOption.err.find("--yes is not in the list"), std::string::npos) << notOption.err;
    // Before it, the same words are options; after it, services.
    CliResult removed = RunCli({"remove", "--yes", "--", "ORA10G"});
    EXPECT_EQ(removed.exitCode, 0) << removed.All();
    EXPECT_EQ(removed.out, "ORA10G: removed\n");
    // "--" alone is no service name, and "-x" is an unknown option.
    EXPECT_EQ(RunCli({"remove", "--yes", "--"}).exitCode, 2);
    CliResult shortOption = RunCli({"list", "-x"});
    EXPECT_EQ(shortOption.exitCode, 2);
    ExpectOneLineError(shortOption, "unknown option -x");
}

TEST_F(CliConventionsTest, SysConnectsAsSysdbaUnlessAModeIsGiven) {
    // 9i and later refuse SYS without SYSDBA (ORA-28009); without --mode, SYS gets SYSDBA.
    CliResult installed = RunCli(InstallArgs("ORA10G"), kPassword);
    ASSERT_EQ(installed.exitCode, 0) << installed.All();
    CliResult list = RunCli({"list"});
    EXPECT_NE(list.out.find("ORA10G   SYS   SYSDBA"), std::string::npos) << list.out;

    CliResult info = RunCli({"info", "--service", "ORA19C", "--user", "sys"}, kPassword);
    EXPECT_EQ(info.exitCode, 0) << info.All();

    // An explicit --mode default is kept, and the refusal says what to give.
    CliResult refused = RunCli({"info", "--service", "ORA19C", "--mode", "default"}, kPassword);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("ORA-28009"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("give --mode sysdba"), std::string::npos) << refused.err;

    // Another account connects normally: SYSTEM has no SYSDBA privilege in the sandbox.
    CliResult system =
        RunCli({"info", "--service", "ORA10G", "--user", "SYSTEM"}, {{"TAMREL_DBA_PASSWORD", "manager"}});
    EXPECT_EQ(system.exitCode, 0) << system.All();

    CliResult help = RunCli({"install", "--help"});
    EXPECT_NE(help.out.find("without it, sysdba for SYS"), std::string::npos) << help.out;
}

// SIGTERM (systemd, timeout) and SIGHUP (a closed terminal) stop a batch as Ctrl-C does:
// the summary is printed, the list file stays as it was, the exit code is 128 + the signal.
TEST_F(CliConventionsTest, TermAndHangupStopABatchLikeCtrlC) {
    for (const char* service : {"ORA9I", "ORA10G", "ORA19C"})
        ASSERT_EQ(RunCli(InstallArgs(service), kPassword).exitCode, 0);
    const std::string list = ReadFileBytes(m_home.File(kConfigListFileName));
    const std::string logDir = (m_home.Path() / "logs").string();
    std::filesystem::create_directory(logDir);
    const struct {
        int signal;
        int exitCode;
        const char* name;
    } cases[] = {{SIGTERM, 143, "(SIGTERM)"}, {SIGHUP, 129, "(SIGHUP)"}, {SIGINT, 130, "interrupted:"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        CliRun run{{"batch", "--log-dir", logDir}, {{"TAMREL_SANDBOX_LATENCY_MS", "20"}}, {}, 600, c.signal};
        CliResult batch = RunCli(run);
        EXPECT_EQ(batch.exitCode, c.exitCode) << batch.All();
        EXPECT_NE(batch.err.find(c.name), std::string::npos) << batch.err;
        EXPECT_NE(batch.out.find("\nSummary:\n"), std::string::npos) << batch.out;
        EXPECT_NE(batch.out.find("ORA19C"), std::string::npos) << "a database missing from the summary";
        EXPECT_EQ(batch.out.find("Success"), std::string::npos) << batch.out;
        EXPECT_EQ(ReadFileBytes(m_home.File(kConfigListFileName)), list);
        // The running database's log was written to its end, not cut by the signal.
        std::string log = LogBody(ReadFileBytes(std::filesystem::path(logDir) / "ORA9I.log"));
        EXPECT_EQ(log.rfind("ORA9I : start installation.\n", 0), 0u) << log;
    }
    CliResult after = RunCli({"batch", "--jobs", "3"});
    EXPECT_EQ(after.exitCode, 0) << after.All();
}

TEST_F(CliConventionsTest, FirstRunErrorsSayWhatToDo) {
    CliResult noList = RunCli({"batch"});
    EXPECT_EQ(noList.exitCode, 3);
    ExpectOneLineError(noList, "no list file");
    EXPECT_NE(noList.err.find("tamrel-config install"), std::string::npos) << noList.err;
    EXPECT_EQ(std::count(noList.err.begin(), noList.err.end(), '\n'), 1) << noList.err;

    CliResult unknown = RunCli(InstallArgs("NOSUCH_SERVICE"), kPassword);
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("ORA-12154"), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("\ntamrel-config: the client does not know the net service name NOSUCH_SERVICE; "
                               "tamrel-config services lists the names it knows\n"),
              std::string::npos)
        << unknown.err;

    CliResult wrong = RunCli(InstallArgs("ORA10G"), {{"TAMREL_DBA_PASSWORD", "not_the_password"}});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("error: Connection failure.\n\nORA-01017"), std::string::npos) << wrong.err;
    EXPECT_NE(wrong.err.find("\ntamrel-config: ORA-01017: ORA10G refused SYS with this password"), std::string::npos)
        << wrong.err;
    EXPECT_EQ(wrong.All().find("not_the_password"), std::string::npos);

    // A stored password that no longer works: the batch says how to save it again.
    ASSERT_EQ(RunCli(InstallArgs("ORA9I"), kPassword).exitCode, 0);
    sandbox::RunAsSysdba("ORA9I", "ALTER USER SYS IDENTIFIED BY other_password");
    CliResult stale = RunCli({"batch"});
    EXPECT_EQ(stale.exitCode, 1);
    EXPECT_NE(stale.err.find("tamrel-config: ORA-01017: ORA9I refused the stored password of SYS; save it again "
                             "with tamrel-config install --service ORA9I"),
              std::string::npos)
        << stale.err;
    CliResult notListed = RunCli({"batch", "ORA8"});
    EXPECT_EQ(notListed.exitCode, 3);
    ExpectOneLineError(notListed, "ORA8 is not in the list");
}

TEST_F(CliConventionsTest, PasswordFileProblemsAreNamed) {
    const std::filesystem::path dir = m_home.Path();
    WriteFileBytes(dir / "empty", "");
    WriteFileBytes(dir / "blank", "\nchange_on_install\n");
    std::filesystem::create_directory(dir / "folder");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {(dir / "empty").string(), "is empty or its first line is blank"},
        {(dir / "blank").string(), "is empty or its first line is blank"},
        {(dir / "missing").string(), "cannot read the password file " + (dir / "missing").string() + ": No such file"},
        {(dir / "folder").string(), "is a folder"},
    };
    for (const auto& [file, text] : cases) {
        std::vector<std::string> args = InstallArgs("ORA10G");
        args.insert(args.end(), {"--password-file", file});
        CliResult r = RunCli(args);
        EXPECT_EQ(r.exitCode, 2) << file << r.All();
        ExpectOneLineError(r, text);
        EXPECT_EQ(r.err.find("Input password."), std::string::npos) << r.err;
    }
}

TEST_F(CliConventionsTest, HelpTextsListTheEnvironmentAndEveryRealOption) {
    CliResult top = RunCli({"--help"});
    EXPECT_EQ(top.exitCode, 0);
    for (const char* variable : {"TAMREL_HOME", "TAMREL_DRIVER", "TAMREL_DBA_PASSWORD", "TAMREL_CATALOG_OWNER_PASSWORD",
                                 "TNS_ADMIN", "TAMREL_SANDBOX_LATENCY_MS"})
        EXPECT_NE(top.out.find(std::string("\n  ") + variable + " "), std::string::npos) << variable;
    EXPECT_NE(top.out.find("143"), std::string::npos) << "the exit codes of an interrupted run";

    // Every option line of install --help is an option the command takes.
    CliResult install = RunCli({"install", "--help"});
    std::istringstream lines(install.out);
    int options = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  ", 0) != 0 || line.size() < 3 || line[2] == ' ')
            continue;
        const std::string word = line.substr(2, line.find(' ', 2) - 2);
        if (word.rfind("TAMREL_", 0) == 0 || word == "tamrel-config")
            continue; // the example
        EXPECT_EQ(word.rfind("--", 0), 0u) << "a pseudo-option: " << line;
        std::vector<std::string> args = {"install", word};
        CliResult r = RunCli(args);
        EXPECT_EQ(r.err.find("unknown option"), std::string::npos) << line;
        ++options;
    }
    EXPECT_GE(options, 14) << install.out;

    CliResult services = RunCli({"services", "--help"});
    EXPECT_NE(services.out.find("--json"), std::string::npos) << services.out;
}

TEST_F(CliConventionsTest, AMissingOrIncompleteConfigFolderIsFoundBeforeConnecting) {
    CTempHome bare(false); // TAMREL_HOME now points here, without Config/
    std::string error;
    ASSERT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    CliResult missing = RunCli(InstallArgs("ORA10G"), kPassword);
    EXPECT_EQ(missing.exitCode, 3) << missing.All();
    ExpectOneLineError(missing, (bare.Path() / "Config").string() + " is missing");
    EXPECT_EQ(missing.out.find("Connecting"), std::string::npos);

    std::filesystem::create_directories(bare.Path() / "Config" / "Table");
    WriteFileBytes(bare.Path() / "Config" / "mr.od", "x");
    CliResult incomplete = RunCli(InstallArgs("ORA10G"), kPassword);
    EXPECT_EQ(incomplete.exitCode, 3) << incomplete.All();
    ExpectOneLineError(incomplete, "is incomplete (no View)");
    EXPECT_EQ(sandbox::RunAsSysdba("ORA10G", "SELECT username FROM dba_users WHERE username = 'TAMREL'").rows.size(),
              0u)
        << "installed without a catalog";
}

} // namespace
} // namespace tamrel::test
