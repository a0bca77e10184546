// An upgrade drops and creates again every catalog table but the option tables: install says
// which tables lose how many rows before its upgrade question, and a run nobody is asked about
// (--yes, --quiet, batch) keeps the same lines in its log and JSON.
#include "CliRunner.h"
#include "OutputForms.h"

#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace tamrel::test {
namespace {

const std::string kSysPassword = "change_on_install";
using Env = std::vector<std::pair<std::string, std::string>>;
const Env kPassword = {{"TAMREL_DBA_PASSWORD", kSysPassword}};
// The listing's line of the table with the two rows the fixture adds.
const std::regex kAlertLine(R"(\n  TAMREL_ALERT_LOG +2 rows\n)");

std::vector<std::string> InstallArgs(const std::string& service, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {
        "install", "--service", service, "--default-tablespace", "USERS", "--temporary-tablespace", "TEMP"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

class CliUpgradeLossTest : public ::testing::Test {
protected:
    CliUpgradeLossTest() : m_home(true) {
        std::string error;
        EXPECT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    }
    // A catalog with two alert rows (dropped by an upgrade) and one option row (kept).
    void InstallWithRows(const std::string& service) {
        CliResult installed = RunCli(InstallArgs(service), kPassword);
        ASSERT_EQ(installed.exitCode, 0) << installed.All();
        AddRows(service);
    }
    void AddRows(const std::string& service) {
        auto session = sandbox::NewSandboxSession();
        ASSERT_EQ(session->Connect({service, "SYS", kSysPassword, db::kModeSysdba}), 0);
        for (const char* sql :
             {"DELETE FROM TAMREL.TAMREL_ALERT_LOG", "DELETE FROM TAMREL.TAMREL_OPTION WHERE option_name = 'KEEP'",
              "INSERT INTO TAMREL.TAMREL_ALERT_LOG (raised_at, metric_code, severity) VALUES (SYSDATE, 'X', 'W')",
              "INSERT INTO TAMREL.TAMREL_ALERT_LOG (raised_at, metric_code, severity) VALUES (SYSDATE, 'Y', 'W')",
              "INSERT INTO TAMREL.TAMREL_OPTION (option_name, option_value) VALUES ('KEEP', 'ME')"})
            ASSERT_EQ(session->Execute(sql), 0) << sql << " " << session->LastError().text;
        ASSERT_EQ(session->Commit(), 0);
        session->Disconnect();
    }
    static long long Rows(const std::string& service, const std::string& table, const std::string& where = {}) {
        sandbox::SqlResult r = sandbox::RunAsSysdba(service, "SELECT count(*) FROM TAMREL." + table + where);
        return r.status == 0 && !r.rows.empty() && r.rows[0][0] ? std::stoll(*r.rows[0][0]) : -1;
    }
    CTempHome m_home;
};

// The listing comes before the question, whatever answers it, and is true: what it names is
// what the upgrade took, and the option table keeps its row.
TEST_F(CliUpgradeLossTest, TheRowsAnUpgradeLosesAreSaidBeforeTheQuestion) {
    const struct {
        const char* name;
        std::vector<std::string> extra;
        int exitCode;
        long long alertRowsAfter; // 2: declined, nothing dropped
    } cases[] = {
        {"--yes", {"--yes"}, 0, 0},
        {"no terminal, no --yes", {}, 1, 2},
        {"--yes --quiet", {"--yes", "--quiet"}, 0, 0},
    };
    ASSERT_EQ(RunCli(InstallArgs("ORA9I"), kPassword).exitCode, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AddRows("ORA9I");
        CliResult r = RunCli(InstallArgs("ORA9I", c.extra), kPassword);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.All();
        const size_t listing = r.err.find("an upgrade drops and creates again");
        const size_t alert = r.err.find("TAMREL_ALERT_LOG");
        const size_t question = r.err.find("question: Tamrel Catalog is already configured");
        ASSERT_NE(listing, std::string::npos) << r.err;
        ASSERT_NE(question, std::string::npos) << r.err;
        EXPECT_LT(listing, question) << r.err;
        EXPECT_LT(alert, question) << r.err;
        EXPECT_TRUE(std::regex_search(r.err, kAlertLine)) << r.err;
        EXPECT_EQ(r.err.find("TAMREL_OPTION"), std::string::npos) << "an option table is kept: " << r.err;
        EXPECT_NE(r.err.find("more hold no rows)"), std::string::npos) << r.err;
        EXPECT_EQ(Rows("ORA9I", "TAMREL_ALERT_LOG"), c.alertRowsAfter);
        EXPECT_EQ(Rows("ORA9I", "TAMREL_OPTION", " WHERE option_name = 'KEEP'"), 1);
    }
}

TEST_F(CliUpgradeLossTest, AnUnattendedUpgradeKeepsTheLossInItsLogAndJson) {
    InstallWithRows("ORA10G");
    const std::filesystem::path logs = m_home.Path() / "logs";
    std::filesystem::create_directory(logs);
    CliResult r = RunCli(InstallArgs("ORA10G", {"--yes", "--json", "--log-dir", logs.string()}), kPassword);
    ASSERT_EQ(r.exitCode, 0) << r.All();
    OrderedJson json = ParseJsonOutput(r.out);
    ASSERT_FALSE(json.is_discarded()) << r.out;
    const OrderedJson& drops = json["results"][0]["upgradeDrops"];
    ASSERT_TRUE(drops.is_array()) << r.out;
    long long alertRows = -1;
    for (const auto& table : drops) {
        EXPECT_NE(table["table"].get<std::string>().rfind("TAMREL_OPTION", 0), 0u) << r.out;
        if (table["table"] == "TAMREL_ALERT_LOG")
            alertRows = table["rows"];
    }
    EXPECT_EQ(alertRows, 2) << r.out;
    const std::string log = LogBody(ReadFileBytes(logs / "ORA10G.log"));
    EXPECT_TRUE(std::regex_search(log, kAlertLine)) << log;
    EXPECT_LT(log.find("an upgrade drops"), log.find("answer: yes (--yes)")) << log;

    // The alert rows went with that upgrade: the next one has none of them to list.
    CliResult again = RunCli(InstallArgs("ORA10G", {"--yes"}), kPassword);
    ASSERT_EQ(again.exitCode, 0) << again.All();
    EXPECT_NE(again.err.find("an upgrade drops and creates again"), std::string::npos) << again.err;
    EXPECT_EQ(again.err.find("TAMREL_ALERT_LOG"), std::string::npos) << again.err;
}

TEST_F(CliUpgradeLossTest, ABatchLogsTheRowsItsUpgradeLoses) {
    InstallWithRows("ORA10G");
    ASSERT_EQ(RunCli(InstallArgs("ORA9I"), kPassword).exitCode, 0);
    const std::filesystem::path logs = m_home.Path() / "logs";
    std::filesystem::create_directory(logs);
    CliResult r = RunCli({"batch", "--json", "--log-dir", logs.string()});
    ASSERT_EQ(r.exitCode, 0) << r.All();
    const std::string log = LogBody(ReadFileBytes(logs / "ORA10G.log"));
    EXPECT_TRUE(std::regex_search(log, kAlertLine)) << log;
    // Each database's own: ORA9I's log lists what its tables hold, and no alert rows.
    const std::string other = LogBody(ReadFileBytes(logs / "ORA9I.log"));
    EXPECT_NE(other.find("an upgrade drops and creates again"), std::string::npos) << other;
    EXPECT_EQ(other.find("TAMREL_ALERT_LOG"), std::string::npos) << other;
    OrderedJson json = ParseJsonOutput(r.out);
    ASSERT_FALSE(json.is_discarded()) << r.out;
    EXPECT_TRUE(json["results"][0]["upgradeDrops"].is_array()) << r.out;
    EXPECT_EQ(Rows("ORA10G", "TAMREL_ALERT_LOG"), 0);
}

TEST_F(CliUpgradeLossTest, AFirstInstallationAndAPlanListNothing) {
    CliResult first = RunCli(InstallArgs("ORA10G", {"--json"}), kPassword);
    ASSERT_EQ(first.exitCode, 0) << first.All();
    EXPECT_EQ(first.err.find("an upgrade drops"), std::string::npos) << first.err;
    EXPECT_FALSE(ParseJsonOutput(first.out)["results"][0].contains("upgradeDrops")) << first.out;
    // A plan sends nothing and loses nothing: its output is the plan alone.
    CliResult plan = RunCli(InstallArgs("ORA10G", {"--yes", "--plan"}), kPassword);
    ASSERT_EQ(plan.exitCode, 0) << plan.All();
    EXPECT_EQ(plan.All().find("an upgrade drops"), std::string::npos) << plan.err;
}

} // namespace
} // namespace tamrel::test
