// Complete installations on every sandbox release with the fixture catalog: the log in
// order, the catalog afterwards, the upgrade path, SYS versus SYSTEM.
#include "InstallerTestSupport.h"

#include "db/COCISession.h"
#include "db/sandbox/SandboxApi.h"

namespace tamrel::test {
namespace {

struct ExpectedRun {
    bool sys = true;
    bool upgrade = false;
    int major = 10;
};

std::vector<std::string> ExpectedLog(const ExpectedRun& run) {
    std::vector<std::string> log;
    auto add = [&log](std::initializer_list<const char*> lines) { log.insert(log.end(), lines.begin(), lines.end()); };
    if (run.sys && run.upgrade)
        add({"Updating Role TAMREL_MONITORING_ROLE", "role updated."});
    if (run.sys && !run.upgrade)
        add({"Creating Role TAMREL_MONITORING_ROLE", "role created."});
    add({"Checking existence of User TAMREL"});
    if (run.upgrade)
        add({"User TAMREL Already Exists", "Changing Password for User TAMREL(Don't worry. There's no side-effect)"});
    else
        add({"Creating user 'TAMREL'.", "User TAMREL created."});
    add({"Setting Default and temporary tablespace", "Granting Privilege - Step 1", "Granting Privilege - Step 2"});
    if (run.major >= 9)
        add({"Granting Privilege for Oracle 9i specific"});
    add({"Creating SysViews",
         "  Creating SysView TV_$SESSION",
         "    Publishing SysView TV_$SESSION",
         "  Creating SysView TV_$SYSSTAT",
         "    Publishing SysView TV_$SYSSTAT",
         "SysViews created.",
         "Publishing SysPackages",
         "  Publishing Package DBMS_OUTPUT",
         "  Publishing Package DBMS_SQL",
         "SysPackages published.",
         "Creating required Tables",
         "  Creating table tamrel_option",
         "  Dropping old tables",
         "  Creating snapshot tables",
         "Catalog TABLEs created.",
         "Creating required Catalog Views",
         "  Creating View TAMREL_SESSION_V",
         "    Publishing View TAMREL_SESSION_V",
         "Catalog VIEWs created.",
         "Creating required PL/SQL Objects",
         "  Creating PL/SQL object TAMREL_UTIL",
         "    Publishing PL/SQL object TAMREL_UTIL",
         "  Creating PL/SQL object TAMREL_UTIL",
         "    Publishing PL/SQL object TAMREL_UTIL",
         "PL/SQL Objects created.",
         "Creating Version Information",
         "Version Information created."});
    return log;
}

int Count(const std::string& service, const std::string& sql) {
    return std::stoi(SandboxScalar(service, sql));
}

void ExpectCatalogPresent(const SandboxAccount& account, bool roleGrants) {
    const std::string s = account.service;
    EXPECT_EQ(Count(s, "SELECT count(*) FROM dba_users WHERE username = 'TAMREL'"), 1);
    EXPECT_EQ(SandboxColumn(s, "SELECT catalog_version FROM tamrel.tamrel_catalog_version"),
              std::vector<std::string>{"3.1.5.11"});
    EXPECT_EQ(SandboxColumn(s, "SELECT product_name FROM tamrel.tamrel_catalog_version"), std::vector<std::string>{""});
    EXPECT_EQ(Count(s, "SELECT count(*) FROM dba_views WHERE owner = 'SYS' AND view_name = 'TV_$SESSION'"), 1);
    EXPECT_EQ(Count(s, "SELECT count(*) FROM dba_tables WHERE owner = 'TAMREL' AND table_name = 'TAMREL_OPTION'"), 1);
    EXPECT_EQ(Count(s, "SELECT count(*) FROM dba_views WHERE owner = 'TAMREL' AND view_name = 'TAMREL_SESSION_V'"), 1);
    EXPECT_EQ(Count(s, "SELECT count(*) FROM dba_objects WHERE owner = 'TAMREL' AND object_name = 'TAMREL_UTIL'"), 2);
    EXPECT_EQ(Count(s, "SELECT count(*) FROM dba_tab_privs WHERE grantee = 'PUBLIC' AND table_name = 'TV_$SESSION'"),
              1);
    EXPECT_EQ(Count(s, "SELECT count(*) FROM dba_tab_privs WHERE grantee = 'PUBLIC' AND table_name = 'DBMS_SQL'"), 1);
    int roleGrantCount = Count(s, "SELECT count(*) FROM dba_tab_privs WHERE grantee = 'TAMREL_MONITORING_ROLE'");
    if (roleGrants)
        EXPECT_GT(roleGrantCount, 8);
    else
        EXPECT_EQ(roleGrantCount, 0);
    int dictionary = Count(s, "SELECT count(*) FROM dba_sys_privs WHERE grantee = 'TAMREL' AND "
                              "privilege = 'SELECT ANY DICTIONARY'");
    EXPECT_EQ(dictionary, account.major >= 9 ? 1 : 0);
}

class InstallOnRelease : public CInstallerTest, public ::testing::WithParamInterface<SandboxAccount> {};

TEST_P(InstallOnRelease, FirstInstallLogsEveryStepAndLeavesTheCatalog) {
    const SandboxAccount& account = GetParam();
    CTestInstaller engine;
    ASSERT_TRUE(engine.Run(account)) << ::testing::PrintToString(m_messages.Texts());
    EXPECT_EQ(engine.Log(), ExpectedLog({true, false, account.major}));
    EXPECT_TRUE(m_messages.Texts().empty()) << ::testing::PrintToString(m_messages.Texts());
    EXPECT_EQ(engine.ServerVersionLabel(), account.label);
    EXPECT_TRUE(engine.RunSucceeded());
    EXPECT_EQ(engine.DbaSession(), nullptr);
    EXPECT_EQ(engine.OwnerSession(), nullptr);
    std::vector<std::string> phases = engine.display.Phases();
    for (const char* phase :
         {"Creating role 'TAMREL_MONITORING_ROLE'", "Creating 'TAMREL' user...", "Creating 'TAMREL' user... ...",
          "Creating sysviews...", "Publishing SysPackages", "Creating required tables...", "Creating required views...",
          "Creating required PL/SQL objects...", "Creating version information..."})
        EXPECT_NE(std::find(phases.begin(), phases.end(), phase), phases.end()) << phase;
    EXPECT_FALSE(engine.display.Visible());
    ExpectCatalogPresent(account, true);
}

TEST_P(InstallOnRelease, SecondInstallTakesTheUpgradePathsWithoutAQuestion) {
    const SandboxAccount& account = GetParam();
    {
        CTestInstaller first;
        ASSERT_TRUE(first.Run(account));
    }
    CTestInstaller second;
    ASSERT_TRUE(second.Run(account)) << ::testing::PrintToString(m_messages.Texts());
    EXPECT_EQ(second.Log(), ExpectedLog({true, true, account.major}));
    EXPECT_TRUE(m_messages.Texts().empty()) << ::testing::PrintToString(m_messages.Texts());
    EXPECT_EQ(second.display.Phases().front(), "Updating role 'TAMREL_MONITORING_ROLE'");
    ExpectCatalogPresent(account, true);
}

INSTANTIATE_TEST_SUITE_P(Releases, InstallOnRelease, ::testing::Values(kSys7, kSys8, kSys8i, kSys9i, kSys10g, kSys19c),
                         [](const auto& info) { return std::string(info.param.service); });

TEST_F(CInstallerTest, SystemInstallsWithoutTheMonitoringRole) {
    // Only where O7_DICTIONARY_ACCESSIBILITY lets ANY privileges reach SYS's schema.
    const auto set = tamrel::sandbox::RunAsSysdba("ORA9I", "ALTER SYSTEM SET O7_DICTIONARY_ACCESSIBILITY = TRUE "
                                                           "SCOPE = SPFILE");
    ASSERT_EQ(set.status, 0) << set.error.text;
    std::string error;
    ASSERT_TRUE(tamrel::sandbox::RestartDatabase("ORA9I", &error)) << error;
    CTestInstaller engine;
    ASSERT_TRUE(engine.Run(kSystem9i)) << ::testing::PrintToString(m_messages.Texts());
    EXPECT_EQ(engine.Log(), ExpectedLog({false, false, 9}));
    EXPECT_EQ(Count("ORA9I", "SELECT count(*) FROM dba_roles WHERE role = 'TAMREL_MONITORING_ROLE'"), 0);
    ExpectCatalogPresent(kSystem9i, false);
}

TEST_F(CInstallerTest, LowerCaseSysTakesTheSysBranch) {
    SandboxAccount lowerSys = kSys10g;
    lowerSys.user = "sys";
    CTestInstaller engine;
    ASSERT_TRUE(engine.Run(lowerSys)) << ::testing::PrintToString(m_messages.Texts());
    EXPECT_EQ(engine.Log().front(), "Creating Role TAMREL_MONITORING_ROLE");
    ExpectCatalogPresent(kSys10g, true);
}

TEST(VersionLabel, FollowsTheServerRelease) {
    struct Case {
        int major, minor;
        const char* label;
    } cases[] = {{7, 3, "7"},    {8, 0, "8"},    {8, 1, "8i"},   {8, 7, "8i"},  {9, 2, "9i"},
                 {10, 2, "10g"}, {11, 0, "10g"}, {19, 0, "10g"}, {6, 0, "kept"}};
    for (const auto& c : cases)
        EXPECT_EQ(CCatalogInstaller::VersionLabel(c.major, c.minor, "kept"), c.label);
}

TEST_F(CInstallerTest, InstallWithoutDbaSessionOnlySaysSo) {
    CTestInstaller engine;
    EXPECT_FALSE(engine.Install());
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Connection is not established."});
    EXPECT_TRUE(engine.Log().empty());
    EXPECT_TRUE(engine.display.Phases().empty());
}

TEST_F(CInstallerTest, SuccessReleasesBothSessionsSoASecondInstallNeedsANewOne) {
    CTestInstaller engine;
    ASSERT_TRUE(engine.Run(kSys10g));
    m_messages.Clear();
    EXPECT_FALSE(engine.Install());
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Connection is not established."});
}

} // namespace
} // namespace tamrel::test
