// Easy Connect strings where a service name is asked for: passed to the client as typed
// (the oci.* repeat runs them through the client library), stored in the list as given,
// refused before anything connects when the list file cannot hold them.
#include "CliRunner.h"
#include "OutputForms.h"

#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace tamrel::test {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

const Env kSys = {{"TAMREL_DBA_PASSWORD", "change_on_install"}};

class CliEasyConnectTest : public ::testing::Test {
protected:
    CliEasyConnectTest() : m_home(true) {
        std::string error;
        EXPECT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    }
    static CliResult Info(const std::string& service) {
        return RunCli({"info", "--json", "--service", service, "--mode", "sysdba"}, kSys);
    }
    CTempHome m_home;
};

TEST_F(CliEasyConnectTest, InstallAndInfoReachTheDatabaseTheStringNames) {
    const std::string address = "localhost:1521/ORA9I";
    CliResult install = RunCli({"install", "--service", address, "--mode", "sysdba", "--default-tablespace", "USERS",
                                "--temporary-tablespace", "TEMP"},
                               kSys);
    ASSERT_EQ(install.exitCode, 0) << install.All();
    sandbox::SqlResult owner =
        sandbox::RunAsSysdba("ORA9I", "SELECT count(*) FROM dba_users WHERE username = 'TAMREL'");
    ASSERT_FALSE(owner.rows.empty());
    EXPECT_EQ(owner.rows[0][0].value_or(""), "1") << "the catalog went to the database the string names";

    // The list keeps the string itself, so that batch and status reach the same database.
    CliResult list = RunCli({"list", "--json"});
    OrderedJson listed = ParseJsonOutput(list.out);
    ASSERT_FALSE(listed.is_discarded()) << list.out;
    ASSERT_EQ(listed["databases"].size(), 1u);
    EXPECT_EQ(listed["databases"][0]["service"], "LOCALHOST:1521/ORA9I");
    CliResult status = RunCli({"status", "--json"});
    EXPECT_EQ(status.exitCode, 0) << status.All();

    for (const char* form : {"//localhost/ORA9I", "127.0.0.1/ora9i"}) {
        CliResult info = Info(form);
        EXPECT_EQ(info.exitCode, 0) << form << ": " << info.All();
        OrderedJson object = ParseJsonOutput(info.out);
        ASSERT_FALSE(object.is_discarded()) << info.out;
        EXPECT_EQ(object["catalogVersion"].is_string(), true) << info.out;
    }
}

// What a client meets at an address where nothing listens, or a listener that does not
// know the service: the server's error and a line that says what to check.
TEST_F(CliEasyConnectTest, UnreachableAddressesFailWithTheClientsErrors) {
    struct Case {
        const char* address;
        int oraCode;
        const char* hint;
    } const cases[] = {{"dbhost.example.com/ORA10G", 12541, "no listener answers at the address of"},
                       {"localhost:1522/ORA10G", 12541, "1521 when none is given"},
                       {"localhost/NOSUCHDB", 12514, "does not know the service it names"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        CliResult info = Info(c.address);
        EXPECT_NE(info.exitCode, 0) << info.All();
        OrderedJson object = ParseJsonOutput(info.out);
        ASSERT_FALSE(object.is_discarded()) << info.out;
        EXPECT_EQ(object["error"]["oraCode"], c.oraCode) << info.out;
        EXPECT_NE(info.err.find(c.hint), std::string::npos) << info.err;
    }
}

TEST_F(CliEasyConnectTest, ConnectStringLongerThanTheListFieldIsRefusedBeforeConnecting) {
    const std::string address = "//localhost:1521/ORA23AI_PDB1.EXAMPLE.COM";
    ASSERT_EQ(address.size(), 41u);
    CliResult install = RunCli({"install", "--service", address, "--mode", "sysdba", "--default-tablespace", "USERS",
                                "--temporary-tablespace", "TEMP"},
                               kSys);
    EXPECT_EQ(install.exitCode, 2) << install.All();
    EXPECT_NE(install.err.find("The connect string " + address + " is 41 bytes long"), std::string::npos)
        << install.err;
    EXPECT_NE(install.err.find("at most 39 bytes"), std::string::npos) << install.err;
    EXPECT_FALSE(std::filesystem::exists(m_home.Path() / "TamrelConfigAdmin.cfg"));

    // 39 bytes pass the check (this service does not exist: the connection is what fails).
    const std::string fits = "localhost:1521/ORA23AI_PDB1.EXAMPLE.COM";
    ASSERT_EQ(fits.size(), 39u);
    CliResult refused = RunCli({"install", "--service", fits, "--mode", "sysdba", "--default-tablespace", "USERS",
                                "--temporary-tablespace", "TEMP"},
                               kSys);
    EXPECT_EQ(refused.exitCode, 1) << "no such service, but past the length check: " << refused.All();
    EXPECT_EQ(refused.err.find("39 bytes"), std::string::npos) << refused.err;
}

} // namespace
} // namespace tamrel::test
