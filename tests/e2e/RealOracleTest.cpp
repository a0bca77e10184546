// The command line against a real Oracle database, when one is named: install, install
// again (the upgrade path), info. Without one named the cases are skipped with the reason;
// the README says how to run them against a database of your own.
//   TAMREL_TEST_ORACLE_SERVICE         net service name (a pluggable database's service on 12c and later)
//   TAMREL_TEST_ORACLE_PASSWORD_FILE   file whose first line is the administrator's password
//   TAMREL_TEST_ORACLE_USER            administrator account (default SYS, connected as SYSDBA)
//   TAMREL_TEST_ORACLE_TABLESPACES     "DEFAULT,TEMPORARY" (default "USERS,TEMP")
// The Oracle client is found as the program finds it (LD_LIBRARY_PATH, ORACLE_HOME, TNS_ADMIN).
#include "CliRunner.h"
#include "OutputForms.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tamrel::test {
namespace {

std::string Env(const char* name, const char* fallback = "") {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

class RealOracleTest : public ::testing::Test {
protected:
    RealOracleTest() : m_home(true) {}

    void SetUp() override {
        m_service = Env("TAMREL_TEST_ORACLE_SERVICE");
        if (m_service.empty())
            GTEST_SKIP() << "no real Oracle database named: set TAMREL_TEST_ORACLE_SERVICE and "
                            "TAMREL_TEST_ORACLE_PASSWORD_FILE to run these cases (see the README)";
        m_passwordFile = Env("TAMREL_TEST_ORACLE_PASSWORD_FILE");
        ASSERT_FALSE(m_passwordFile.empty()) << "TAMREL_TEST_ORACLE_PASSWORD_FILE is needed with the service";
        m_user = Env("TAMREL_TEST_ORACLE_USER", "SYS");
        const std::string tablespaces = Env("TAMREL_TEST_ORACLE_TABLESPACES", "USERS,TEMP");
        const size_t comma = tablespaces.find(',');
        ASSERT_NE(comma, std::string::npos) << "TAMREL_TEST_ORACLE_TABLESPACES is DEFAULT,TEMPORARY";
        m_default = tablespaces.substr(0, comma);
        m_temporary = tablespaces.substr(comma + 1);
    }

    CliResult Run(std::vector<std::string> args) {
        args.insert(args.end(), {"--password-file", m_passwordFile, "--json"});
        return RunCli(args, {{"TAMREL_DRIVER", "oci"}});
    }
    CliResult Install() {
        return Run({"install", "--service", m_service, "--user", m_user, "--default-tablespace", m_default,
                    "--temporary-tablespace", m_temporary, "--yes"});
    }

    CTempHome m_home;
    std::string m_service, m_passwordFile, m_user, m_default, m_temporary;
};

TEST_F(RealOracleTest, InstallsUpgradesAndReportsACompleteCatalog) {
    CliResult first = Install();
    ASSERT_EQ(first.exitCode, 0) << first.All();
    OrderedJson summary = ParseJsonOutput(first.out);
    ASSERT_FALSE(summary.is_discarded()) << first.out;
    EXPECT_EQ(summary["driver"]["name"], "oci") << "a real database is reached through the client, never the sandbox";
    EXPECT_EQ(summary["results"][0]["result"], "Success");

    // The second run takes the upgrade paths (existing user, role, tables) without a question.
    CliResult second = Install();
    ASSERT_EQ(second.exitCode, 0) << second.All();
    summary = ParseJsonOutput(second.out);
    ASSERT_FALSE(summary.is_discarded()) << second.out;
    EXPECT_EQ(summary["results"][0]["versionBefore"], summary["results"][0]["versionAfter"]);

    CliResult info = Run({"info", "--service", m_service, "--user", m_user});
    ASSERT_EQ(info.exitCode, 0) << info.All();
    OrderedJson state = ParseJsonOutput(info.out);
    ASSERT_FALSE(state.is_discarded()) << info.out;
    EXPECT_EQ(state["catalogComplete"], true) << info.out;
}

} // namespace
} // namespace tamrel::test
