// External logons (/@SERVICE) through the sandbox's wallet, and passwd: the list keeps no
// password for an external entry, a batch runs external and scrambled entries alike, and a
// rotated password is tried before the list changes. No secret reaches a file or an output.
#include "CliRunner.h"
#include "OutputForms.h"

#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tamrel::test {
namespace {

const std::string kSysPassword = "change_on_install";
const std::string kRotated = "Rotated_Secret_71";
using Env = std::vector<std::pair<std::string, std::string>>;

class CliExternalAuthTest : public ::testing::Test {
protected:
    CliExternalAuthTest() : m_home(true) {
        std::string error;
        EXPECT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    }
    // Every run is checked for the secrets it must never print.
    CliResult Run(std::vector<std::string> args, Env env = {}) {
        CliResult r = RunCli(std::move(args), std::move(env));
        for (const std::string& secret : {kSysPassword, kRotated})
            EXPECT_EQ(r.All().find(secret), std::string::npos) << "a password in the output:\n" << r.All();
        return r;
    }
    CliResult AddToWallet(const std::string& service, const std::string& user, const std::string& password) {
        return Run({"sandbox", "wallet", "add", service, user}, {{"TAMREL_SANDBOX_WALLET_PASSWORD", password}});
    }
    CliResult InstallExternal(const std::string& service) {
        return Run({"install", "--yes", "--service", service, "--external-auth", "--mode", "sysdba",
                    "--default-tablespace", "USERS", "--temporary-tablespace", "TEMP", "--quiet"});
    }
    CliResult InstallScrambled(const std::string& service) {
        return Run({"install", "--yes", "--service", service, "--default-tablespace", "USERS", "--temporary-tablespace",
                    "TEMP", "--quiet"},
                   {{"TAMREL_DBA_PASSWORD", kSysPassword}});
    }
    OrderedJson ListJson() {
        CliResult r = Run({"list", "--json"});
        EXPECT_EQ(r.exitCode, 0) << r.All();
        return ParseJsonOutput(r.out);
    }
    std::string StateOf(const std::string& service) {
        CliResult r = Run({"status", service, "--json"});
        OrderedJson status = ParseJsonOutput(r.out);
        if (status.is_discarded() || status["databases"].empty())
            return "no status: " + r.All();
        return status["databases"][0]["state"].get<std::string>();
    }

    CTempHome m_home;
};

TEST_F(CliExternalAuthTest, WalletKeepsNoPasswordAndAnExternalLogonWithoutACredentialIsRefused) {
    CliResult refused = Run({"info", "--service", "ORA19C", "--external-auth", "--mode", "sysdba"});
    EXPECT_EQ(refused.exitCode, 1) << refused.All();
    EXPECT_NE(refused.All().find("ORA-01017"), std::string::npos) << refused.All();

    // The password never comes from the command line: no variable and no terminal is an error.
    CliResult noPassword = Run({"sandbox", "wallet", "add", "ORA19C", "SYS"});
    EXPECT_EQ(noPassword.exitCode, 2) << noPassword.All();

    ASSERT_EQ(AddToWallet("ORA19C", "SYS", kSysPassword).exitCode, 0);
    const auto wallet = m_home.Path() / "Sandbox" / "wallet";
    struct stat st {};
    ASSERT_EQ(::stat(wallet.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadFileBytes(wallet).find(kSysPassword), std::string::npos);

    CliResult info = Run({"info", "--service", "ORA19C", "--external-auth", "--mode", "sysdba"});
    EXPECT_EQ(info.exitCode, 0) << info.All();
    CliResult list = Run({"sandbox", "wallet", "list"});
    EXPECT_EQ(list.out, "ORA19C\tSYS\n");
    EXPECT_EQ(Run({"sandbox", "wallet", "remove", "ORA19C"}).exitCode, 0);
    EXPECT_EQ(Run({"info", "--service", "ORA19C", "--external-auth", "--mode", "sysdba"}).exitCode, 1);
}

TEST_F(CliExternalAuthTest, ExternalEntryIsStoredWithoutPasswordAndBatchRunsItBesideAScrambledOne) {
    ASSERT_EQ(AddToWallet("ORA19C", "SYS", kSysPassword).exitCode, 0);
    CliResult installed = InstallExternal("ORA19C");
    ASSERT_EQ(installed.exitCode, 0) << installed.All();
    ASSERT_EQ(InstallScrambled("ORA10G").exitCode, 0);

    OrderedJson list = ListJson();
    ASSERT_EQ(list["databases"].size(), 2u) << list.dump();
    EXPECT_EQ(list["databases"][0]["user"], "/");
    EXPECT_EQ(list["databases"][0]["passwordStorage"], "external");
    EXPECT_EQ(list["databases"][1]["passwordStorage"], "scrambled");
    // The record's password field is empty: 204 bytes, the password at offset 164.
    const std::string file = ReadFileBytes(m_home.Path() / "TamrelConfigAdmin.cfg");
    ASSERT_EQ(file.size(), 2 * 204u);
    EXPECT_EQ(file.substr(164, 40), std::string(40, '\0'));

    EXPECT_EQ(StateOf("ORA19C"), "current");
    CliResult batch = Run({"batch", "--json", "--quiet"});
    EXPECT_EQ(batch.exitCode, 0) << batch.All();

    // A wallet gone stale (the password changed on the server) fails the external entry.
    ASSERT_EQ(Run({"sandbox", "sql", "ORA19C", "ALTER USER SYS IDENTIFIED BY " + kRotated}).exitCode, 0);
    CliResult stale = Run({"batch", "ORA19C", "--quiet"});
    EXPECT_EQ(stale.exitCode, 1) << stale.All();
    EXPECT_NE(stale.All().find("ORA-01017"), std::string::npos) << stale.All();
}

TEST_F(CliExternalAuthTest, ExternalAuthTakesNeitherUserNorPasswordFile) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"verify", "--service", "ORA19C", "--external-auth", "--user", "SYSTEM"},
          std::vector<std::string>{"info", "--service", "ORA19C", "--external-auth", "--password-file", "/dev/null"}}) {
        CliResult r = Run(args);
        EXPECT_EQ(r.exitCode, 2) << r.All();
        EXPECT_NE(r.err.find("--external-auth"), std::string::npos) << r.err;
    }
}

TEST_F(CliExternalAuthTest, PasswdTriesTheNewPasswordBeforeTheListChanges) {
    ASSERT_EQ(InstallScrambled("ORA10G").exitCode, 0);
    ASSERT_EQ(Run({"sandbox", "sql", "ORA10G", "ALTER USER SYS IDENTIFIED BY " + kRotated}).exitCode, 0);
    EXPECT_NE(StateOf("ORA10G"), "current");

    const std::string before = ReadFileBytes(m_home.Path() / "TamrelConfigAdmin.cfg");
    CliResult wrong = Run({"passwd", "ORA10G"}, {{"TAMREL_DBA_PASSWORD", "Not_The_One_9"}});
    EXPECT_EQ(wrong.exitCode, 1) << wrong.All();
    EXPECT_NE(wrong.All().find("ORA-01017"), std::string::npos) << wrong.All();
    EXPECT_EQ(ReadFileBytes(m_home.Path() / "TamrelConfigAdmin.cfg"), before);

    CliResult changed = Run({"passwd", "ORA10G", "--json"}, {{"TAMREL_DBA_PASSWORD", kRotated}});
    EXPECT_EQ(changed.exitCode, 0) << changed.All();
    OrderedJson result = ParseJsonOutput(changed.out);
    EXPECT_EQ(result["changed"], true) << changed.out;
    EXPECT_EQ(result["passwordStorage"], "scrambled");
    EXPECT_EQ(StateOf("ORA10G"), "current");
    EXPECT_EQ(ReadFileBytes(m_home.Path() / "TamrelConfigAdmin.cfg").find(kRotated), std::string::npos);

    // To the wallet: the entry then stores no password at all.
    ASSERT_EQ(AddToWallet("ORA10G", "SYS", kRotated).exitCode, 0);
    CliResult external = Run({"passwd", "ORA10G", "--external-auth", "--mode", "sysdba"});
    EXPECT_EQ(external.exitCode, 0) << external.All();
    EXPECT_EQ(ListJson()["databases"][0]["passwordStorage"], "external");
    EXPECT_EQ(StateOf("ORA10G"), "current");

    CliResult missing = Run({"passwd", "ORA8"}, {{"TAMREL_DBA_PASSWORD", kSysPassword}});
    EXPECT_EQ(missing.exitCode, 3) << missing.All();
}

} // namespace
} // namespace tamrel::test
