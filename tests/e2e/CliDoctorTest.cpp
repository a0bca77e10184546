// tamrel-config doctor: the driver a run would use and why, the client library, the
// files the client reads, and what is missing; its exit code says whether a run works.
#include "CliRunner.h"
#include "OutputForms.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tamrel::test {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

const Env kNoClient = {{"TAMREL_DRIVER", ""}, {"LD_LIBRARY_PATH", ""}, {"ORACLE_HOME", ""}, {"TNS_ADMIN", ""}};
const Env kFakeClient = {{"TAMREL_DRIVER", ""}, {"LD_LIBRARY_PATH", TAMREL_FAKECLIENT_LIB}, {"ORACLE_HOME", ""}};

Env With(Env env, const Env& more) {
    env.insert(env.end(), more.begin(), more.end());
    return env;
}

std::string ExpectedDriver() {
    const char* driver = std::getenv("TAMREL_DRIVER");
    return driver && std::string(driver) == "oci" ? "oci" : "sandbox";
}

class CliDoctorTest : public ::testing::Test {
protected:
    CliDoctorTest() : m_home(true) {}
    static OrderedJson Json(const CliResult& r) {
        OrderedJson object = ParseJsonOutput(r.out);
        EXPECT_FALSE(object.is_discarded()) << r.out;
        return object;
    }
    static bool HasFinding(const OrderedJson& report, const std::string& severity, const std::string& subject) {
        for (const auto& finding : report["findings"])
            if (finding["severity"] == severity && finding["subject"] == subject)
                return true;
        return false;
    }
    CTempHome m_home;
};

// As the suite runs it: the sandbox on purpose, or (oci.*) the test client.
TEST_F(CliDoctorTest, TheDriverOfThisRunWorks) {
    CliResult text = RunCli({"doctor"});
    EXPECT_EQ(text.exitCode, 0) << text.All();
    EXPECT_NE(text.out.find("Driver          : " + ExpectedDriver() + " ("), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Home directory  : " + m_home.Path().string()), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("A run would work"), std::string::npos) << text.out;

    OrderedJson report = Json(RunCli({"doctor", "--json"}));
    EXPECT_EQ(report["driverChoice"]["name"], ExpectedDriver());
    EXPECT_EQ(report["runWouldWork"], true);
    EXPECT_EQ(report["exitCode"], 0);
    EXPECT_EQ(report["home"]["path"], m_home.Path().string());
    if (ExpectedDriver() == "oci") {
        EXPECT_EQ(report["client"]["loaded"], true);
        EXPECT_EQ(report["client"]["version"], "19.0.0.0.0");
    } else {
        EXPECT_EQ(report["driverChoice"]["reason"].get<std::string>().find("TAMREL_DRIVER=sandbox"), 0u)
            << report["driverChoice"];
    }
}

TEST_F(CliDoctorTest, ClientFoundWithoutBeingAskedForIsTheDriver) {
    CliResult r = RunCli({"doctor", "--json"}, kFakeClient);
    EXPECT_EQ(r.exitCode, 0) << r.All();
    OrderedJson report = Json(r);
    EXPECT_EQ(report["driverChoice"]["name"], "oci");
    EXPECT_EQ(report["driverChoice"]["reason"], "TAMREL_DRIVER is unset and the Oracle client library loaded");
    EXPECT_EQ(report["client"]["loaded"], true);
    EXPECT_EQ(report["client"]["version"], "19.0.0.0.0");
    EXPECT_NE(report["client"]["library"].get<std::string>().find(TAMREL_FAKECLIENT_LIB), std::string::npos);
    EXPECT_TRUE(report["client"]["error"].is_null()) << report["client"];
}

// Nobody chose the sandbox and no client loads: a run would reach no real database.
TEST_F(CliDoctorTest, NoClientSaysWhereItLookedAndFails) {
    CliResult text = RunCli({"doctor"}, With(kNoClient, {{"ORACLE_HOME", "/opt/no-such-oracle-home"}}));
    EXPECT_EQ(text.exitCode, 1) << text.All();
    for (const char* part : {"Oracle client   : not loaded", "libclntsh.so.19.1",
                             "/opt/no-such-oracle-home/lib/libclntsh.so", "LD_LIBRARY_PATH", "problem [client]",
                             "ORACLE_HOME     : /opt/no-such-oracle-home (no such folder)", "A run would fail"})
        EXPECT_NE(text.out.find(part), std::string::npos) << part << " in\n" << text.out;

    CliResult json = RunCli({"doctor", "--json"}, kNoClient);
    EXPECT_EQ(json.exitCode, 1);
    OrderedJson report = Json(json);
    EXPECT_EQ(report["driverChoice"]["name"], "sandbox");
    EXPECT_EQ(report["driverChoice"]["byDefault"], true);
    EXPECT_EQ(report["client"]["loaded"], false);
    EXPECT_EQ(report["client"]["searched"][0], "libclntsh.so");
    EXPECT_TRUE(HasFinding(report, "problem", "client")) << report["findings"];
    EXPECT_EQ(report["exitCode"], 1);

    CliResult required = RunCli({"doctor", "--json"}, With(kNoClient, {{"TAMREL_DRIVER", "oci"}}));
    EXPECT_EQ(required.exitCode, 1) << required.All();
    EXPECT_EQ(Json(required)["driverChoice"]["reason"], "TAMREL_DRIVER=oci requires the Oracle client");

    // Chosen on purpose, the sandbox works without a client: the missing client is a warning.
    CliResult chosen = RunCli({"doctor", "--json"}, With(kNoClient, {{"TAMREL_DRIVER", "sandbox"}}));
    EXPECT_EQ(chosen.exitCode, 0) << chosen.All();
    EXPECT_TRUE(HasFinding(Json(chosen), "warning", "client"));
}

TEST_F(CliDoctorTest, TnsAdminNamingAMissingFolderIsSaidAsSuch) {
    const std::string missing = (m_home.Path() / "no-such-tns-admin").string();
    CliResult text = RunCli({"doctor"}, {{"TNS_ADMIN", missing}});
    EXPECT_NE(text.out.find("TNS_ADMIN       : " + missing + " (no such folder)"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("TNS_ADMIN names " + missing + ", a folder that does not exist"), std::string::npos)
        << text.out;

    OrderedJson report = Json(RunCli({"doctor", "--json"}, {{"TNS_ADMIN", missing}}));
    EXPECT_EQ(report["tnsAdmin"]["path"], missing);
    EXPECT_EQ(report["tnsAdmin"]["exists"], false);
    // The client reads TNS_ADMIN; the sandbox has files of its own.
    const bool client = ExpectedDriver() == "oci";
    EXPECT_TRUE(HasFinding(report, client ? "problem" : "warning", "TNS_ADMIN")) << report["findings"];
    EXPECT_EQ(text.exitCode, client ? 1 : 0) << text.All();
}

TEST_F(CliDoctorTest, SqlNetOraAndTheWalletItNamesAreReported) {
    const auto admin = m_home.Path() / "tns";
    std::filesystem::create_directories(admin / "wallet");
    WriteFileBytes(admin / "tnsnames.ora", "PROD1 = (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = db)(PORT = 1521))"
                                           "(CONNECT_DATA = (SERVICE_NAME = PROD1)))\n");
    WriteFileBytes(admin / "sqlnet.ora", "WALLET_LOCATION = (SOURCE = (METHOD = FILE) (METHOD_DATA = (DIRECTORY = " +
                                             (admin / "wallet").string() + ")))\nSQLNET.WALLET_OVERRIDE = TRUE\n");
    const Env env = With(kFakeClient, {{"TNS_ADMIN", admin.string()}});
    OrderedJson report = Json(RunCli({"doctor", "--json"}, env));
    EXPECT_EQ(report["tnsnames"], (admin / "tnsnames.ora").string());
    EXPECT_EQ(report["sqlnet"], (admin / "sqlnet.ora").string());
    EXPECT_EQ(report["wallet"]["path"], (admin / "wallet").string());
    EXPECT_EQ(report["wallet"]["exists"], true);
    EXPECT_EQ(report["runWouldWork"], true);

    std::filesystem::remove(admin / "wallet");
    CliResult text = RunCli({"doctor"}, env);
    EXPECT_NE(text.out.find("Wallet          : " + (admin / "wallet").string() + " (no such folder)"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("warning [wallet]"), std::string::npos) << text.out;
}

TEST_F(CliDoctorTest, HelpNamesTheExitCodesAndArgumentsAreRefused) {
    CliResult help = RunCli({"doctor", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("exit codes: 0 a run would work, 1 it would fail"), std::string::npos) << help.out;
    EXPECT_EQ(RunCli({"doctor", "extra"}).exitCode, 2);
}

} // namespace
} // namespace tamrel::test
