// tamrel-config info tells a complete catalog from a half-installed one, as text and JSON,
// with the shipped catalog on the sandbox's 10.2 server.
#include "CliRunner.h"
#include "OutputForms.h"

#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace tamrel::test {
namespace {

const std::string kSysPassword = "change_on_install";
const std::vector<std::pair<std::string, std::string>> kPassword = {{"TAMREL_DBA_PASSWORD", kSysPassword}};

class CliInfoCatalogTest : public ::testing::Test {
protected:
    CliInfoCatalogTest() : m_home(true) {
        std::string error;
        EXPECT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    }
    static CliResult Install() {
        return RunCli({"install", "--yes", "--service", "ORA10G", "--mode", "sysdba", "--default-tablespace", "USERS",
                       "--temporary-tablespace", "TEMP"},
                      kPassword);
    }
    static CliResult InfoText() { return RunCli({"info", "--service", "ORA10G", "--mode", "sysdba"}, kPassword); }
    static OrderedJson InfoJson() {
        CliResult r = RunCli({"info", "--json", "--service", "ORA10G", "--mode", "sysdba"}, kPassword);
        EXPECT_EQ(r.exitCode, 0) << r.All();
        OrderedJson object = ParseJsonOutput(r.out);
        EXPECT_FALSE(object.is_discarded()) << r.out;
        return object;
    }
    static void Fault(const std::string& match) {
        CliResult r = RunCli({"sandbox", "fault", "add", "ORA10G", "--match", match, "--error", "942", "--times", "1"});
        ASSERT_EQ(r.exitCode, 0) << r.All();
    }
    static void Sql(const std::string& sql) {
        CliResult r = RunCli({"sandbox", "sql", "ORA10G", sql});
        ASSERT_EQ(r.exitCode, 0) << r.All();
    }
    static std::string CatalogLine(const std::string& out) {
        size_t at = out.find("Catalog : ");
        return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
    }

    CTempHome m_home;
};

TEST_F(CliInfoCatalogTest, NotInstalledThenComplete) {
    CliResult none = InfoText();
    EXPECT_EQ(none.exitCode, 0) << none.All();
    EXPECT_EQ(CatalogLine(none.out), "Catalog : not installed");
    OrderedJson noneJson = InfoJson();
    EXPECT_EQ(noneJson["catalogInstalled"], false);
    EXPECT_EQ(noneJson["catalogOwner"], false);
    EXPECT_EQ(noneJson["catalogComplete"], false);

    ASSERT_EQ(Install().exitCode, 0);
    CliResult info = InfoText();
    EXPECT_EQ(info.exitCode, 0) << info.All();
    EXPECT_EQ(CatalogLine(info.out), "Catalog : 3.1.5.11");
    OrderedJson json = InfoJson();
    EXPECT_EQ(json["catalogInstalled"], true);
    EXPECT_EQ(json["catalogOwner"], true);
    EXPECT_EQ(json["catalogComplete"], true);
    EXPECT_EQ(json["catalogVersion"], "3.1.5.11");
    EXPECT_EQ(json["missingObjects"], OrderedJson::array());
    EXPECT_EQ(json["invalidObjects"], OrderedJson::array());
    EXPECT_EQ(json["lastRunUnfinished"], false);
    // Every table, view and PL/SQL unit of the 10g catalog: well over the 46 views alone.
    EXPECT_GT(json["catalogObjectsExpected"].get<int>(), 46);
    EXPECT_EQ(json["catalogObjectsPresent"], json["catalogObjectsExpected"]);
}

TEST_F(CliInfoCatalogTest, FailedRunAfterACompleteOneIsNotClaimedComplete) {
    ASSERT_EQ(Install().exitCode, 0);
    Fault("CREATE OR REPLACE VIEW TAMREL_SYSSTAT_V");
    CliResult failed = Install();
    ASSERT_NE(failed.exitCode, 0) << failed.All();

    // The version row of the first run is still there.
    CliResult info = InfoText();
    EXPECT_EQ(info.exitCode, 0) << info.All();
    EXPECT_EQ(CatalogLine(info.out), "Catalog : 3.1.5.11, incomplete: the last installation did not finish "
                                     "(tables newer than the version row)");
    OrderedJson json = InfoJson();
    EXPECT_EQ(json["catalogInstalled"], false);
    EXPECT_EQ(json["catalogOwner"], true);
    EXPECT_EQ(json["catalogComplete"], false);
    EXPECT_EQ(json["catalogVersion"], "3.1.5.11");
    EXPECT_EQ(json["lastRunUnfinished"], true);

    ASSERT_EQ(Install().exitCode, 0);
    EXPECT_EQ(InfoJson()["catalogComplete"], true) << "a complete run afterwards";
}

TEST_F(CliInfoCatalogTest, FirstRunThatFailedNamesTheObjectsItDidNotCreate) {
    Fault("CREATE OR REPLACE VIEW TAMREL_SYSSTAT_V");
    ASSERT_NE(Install().exitCode, 0);
    CliResult info = InfoText();
    EXPECT_EQ(info.exitCode, 0) << info.All();
    std::string line = CatalogLine(info.out);
    EXPECT_EQ(line.rfind("Catalog : installed (version unknown), incomplete: ", 0), 0u) << line;
    EXPECT_NE(line.find("objects missing (TAMREL_SYSSTAT_V, "), std::string::npos) << line;
    EXPECT_NE(line.find("TAMREL_SNAP_PKG"), std::string::npos) << "the PL/SQL units come after the views: " << line;
    OrderedJson json = InfoJson();
    EXPECT_EQ(json["catalogInstalled"], false);
    EXPECT_EQ(json["catalogVersion"], "");
    ASSERT_TRUE(json["missingObjects"].is_array());
    EXPECT_EQ(json["missingObjects"][0], "TAMREL_SYSSTAT_V");
    EXPECT_EQ(json["catalogObjectsPresent"].get<int>() + static_cast<int>(json["missingObjects"].size()),
              json["catalogObjectsExpected"].get<int>());
}

TEST_F(CliInfoCatalogTest, DroppedAndInvalidObjectsAreListed) {
    ASSERT_EQ(Install().exitCode, 0);
    Sql("DROP VIEW tamrel.tamrel_lock_v");
    // A body that leaves out its specification's subprograms is stored INVALID (PLS-00323).
    Sql("CREATE OR REPLACE PACKAGE BODY tamrel.tamrel_snap_pkg AS\n  PROCEDURE unlisted IS\n  BEGIN\n    NULL;\n"
        "  END;\nEND tamrel_snap_pkg;");
    CliResult info = InfoText();
    EXPECT_EQ(info.exitCode, 0) << info.All();
    std::string line = CatalogLine(info.out);
    EXPECT_NE(line.find("Catalog : 3.1.5.11, incomplete: 1 of "), std::string::npos) << line;
    EXPECT_NE(line.find(" objects missing (TAMREL_LOCK_V), 1 invalid (TAMREL_SNAP_PKG)"), std::string::npos) << line;
    OrderedJson json = InfoJson();
    EXPECT_EQ(json["catalogInstalled"], false);
    EXPECT_EQ(json["missingObjects"], OrderedJson::array({"TAMREL_LOCK_V"}));
    ASSERT_EQ(json["invalidObjects"].size(), 1u) << json.dump();
    EXPECT_EQ(json["invalidObjects"][0]["name"], "TAMREL_SNAP_PKG");
    EXPECT_EQ(json["invalidObjects"][0]["type"], "PACKAGE BODY");
    EXPECT_EQ(json["invalidObjects"][0]["error"].get<std::string>().rfind(
                  "PLS-00323: subprogram or cursor 'TAKE_SNAPSHOT'", 0),
              0u)
        << json.dump();
}

} // namespace
} // namespace tamrel::test
