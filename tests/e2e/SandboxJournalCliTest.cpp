// tamrel-config sandbox journal: an installation run by another process is recorded
// statement by statement (text and JSON forms), off records nothing, clear empties.
#include "CliRunner.h"

#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <sstream>

namespace tamrel::test {
namespace {

class SandboxJournalCli : public ::testing::Test {
protected:
    SandboxJournalCli() : m_home(true) {
        std::string error;
        EXPECT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    }
    static CliResult Journal(const std::string& action, bool json = false) {
        std::vector<std::string> args = {"sandbox", "journal", "ORA10G", action};
        if (json)
            args.push_back("--json");
        return RunCli(args);
    }
    CTempHome m_home;
};

TEST_F(SandboxJournalCli, RecordsAnInstallationOfAnotherProgram) {
    ASSERT_EQ(Journal("on").exitCode, 0);
    CliResult install = RunCli({"install", "--service", "ORA10G", "--mode", "sysdba", "--default-tablespace", "USERS",
                                "--temporary-tablespace", "TEMP"},
                               {{"TAMREL_DBA_PASSWORD", "change_on_install"}});
    ASSERT_EQ(install.exitCode, 0) << install.All();

    CliResult json = Journal("show", true);
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const nlohmann::json entries = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_TRUE(entries.is_array()) << json.out;
    ASSERT_GT(entries.size(), 100u);
    std::set<std::string> users, kinds;
    long long lastSeq = 0;
    bool createUser = false;
    for (const auto& e : entries) {
        EXPECT_GT(e.at("seq").get<long long>(), lastSeq);
        lastSeq = e.at("seq").get<long long>();
        users.insert(e.at("user").get<std::string>());
        kinds.insert(e.at("kind").get<std::string>());
        const std::string sql = e.at("sql").get<std::string>();
        if (sql.rfind("CREATE USER TAMREL IDENTIFIED BY ", 0) == 0) {
            createUser = true;
            EXPECT_EQ(sql, "CREATE USER TAMREL IDENTIFIED BY ********");
            EXPECT_EQ(e.at("kind"), "change");
            EXPECT_EQ(e.at("ora"), 0);
        }
    }
    EXPECT_TRUE(createUser);
    EXPECT_EQ(users, (std::set<std::string>{"SYS", "TAMREL"}));
    EXPECT_EQ(kinds, (std::set<std::string>{"query", "session", "change"}));
    // The first statement looking for the catalog fails on a new database, and says so.
    bool sawMissingCatalog = false;
    for (const auto& e : entries)
        sawMissingCatalog = sawMissingCatalog || (e.at("kind") == "query" && e.at("ora") == 942);
    EXPECT_TRUE(sawMissingCatalog);

    // The text form: one line per statement, six tab-separated fields, the same order.
    CliResult text = Journal("show");
    ASSERT_EQ(text.exitCode, 0);
    std::istringstream lines(text.out);
    std::string line;
    size_t count = 0;
    while (std::getline(lines, line)) {
        ASSERT_LT(count, entries.size());
        const auto& e = entries[count++];
        std::ostringstream want;
        want << e.at("seq").get<long long>() << '\t' << e.at("session").get<int>() << '\t'
             << e.at("user").get<std::string>() << '\t' << e.at("kind").get<std::string>() << '\t'
             << e.at("ora").get<int>() << '\t';
        EXPECT_EQ(line.rfind(want.str(), 0), 0u) << line;
    }
    EXPECT_EQ(count, entries.size());

    ASSERT_EQ(Journal("off").exitCode, 0);
    ASSERT_EQ(RunCli({"sandbox", "sql", "ORA10G", "CREATE ROLE not_recorded"}).exitCode, 0);
    EXPECT_EQ(Journal("show").out, text.out);
    ASSERT_EQ(Journal("clear").exitCode, 0);
    EXPECT_EQ(Journal("show", true).out, "[]\n");
}

TEST_F(SandboxJournalCli, RefusesUnknownActionsAndDatabases) {
    EXPECT_EQ(Journal("start").exitCode, 2);
    EXPECT_EQ(Journal("on", true).exitCode, 2);
    CliResult unknown = RunCli({"sandbox", "journal", "NO_SUCH_DB", "show"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("ORA-12154"), std::string::npos) << unknown.err;
}

} // namespace
} // namespace tamrel::test
