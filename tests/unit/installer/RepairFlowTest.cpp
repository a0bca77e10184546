// The repair job on the fixture catalog (tables TAMREL_OPTION and TAMREL_SNAPSHOT, view
// TAMREL_SESSION_V, package TAMREL_UTIL): each finding maps to the work that mends it, the
// work is sent in installation order without a DROP, rows stay, and a failing statement
// stops the repair where it failed.
#include "InstallerTestSupport.h"

#include "db/sandbox/SandboxApi.h"
#include "installer/CatalogRepairJob.h"

#include <algorithm>
#include <set>

namespace tamrel::test {
namespace {

class RepairFlowTest : public CInstallerTest {
protected:
    RepairFlowTest() {
        CTestInstaller installer;
        EXPECT_TRUE(installer.Run(kSys10g));
        AsSysdba("INSERT INTO tamrel.tamrel_option (name, value) VALUES ('kept', 'yes')");
    }
    static void AsSysdba(const std::string& sql) {
        sandbox::SqlResult r = sandbox::RunAsSysdba("ORA10G", sql);
        ASSERT_NE(r.status, -1) << sql << ": " << r.error.text;
    }
    static VerifyReport Verified() {
        CTestInstaller reader;
        EXPECT_TRUE(reader.Connect(kSys10g));
        VerifyReport report;
        EXPECT_TRUE(VerifyCatalog(reader.DbaSession(), {}, report));
        return report;
    }
    static RepairReport Repair(CTestInstaller& engine) {
        EXPECT_TRUE(engine.Connect(kSys10g));
        engine.SetTargets("ORA10G", "USERS", "TEMP");
        RepairReport report;
        report.service = "ORA10G";
        RepairConnected(engine, {}, report);
        return report;
    }
};

struct WorkCase {
    const char* name;
    std::string damage;
    std::set<std::string> tables, indexes, views, units;
    size_t sysSteps, ownerSteps;
};

class RepairWorkTest : public RepairFlowTest, public ::testing::WithParamInterface<WorkCase> {};

TEST_P(RepairWorkTest, EachFindingMapsToWhatMendsIt) {
    const WorkCase& c = GetParam();
    AsSysdba(c.damage);
    const VerifyReport report = Verified();
    ASSERT_EQ(RepairRefusal(report), "");
    const RepairWork work = PlanRepairWork(report);
    EXPECT_EQ(work.tables, c.tables);
    EXPECT_EQ(work.indexes, c.indexes);
    EXPECT_EQ(work.views, c.views);
    EXPECT_EQ(work.units, c.units);
    EXPECT_EQ(work.sysSteps.size(), c.sysSteps);
    EXPECT_EQ(work.ownerSteps.size(), c.ownerSteps);
    EXPECT_FALSE(work.Empty());
}

INSTANTIATE_TEST_SUITE_P(
    Findings, RepairWorkTest,
    ::testing::Values(
        // A table brings its index along; the index alone is an index of an existing table.
        WorkCase{
            "Table", "DROP TABLE tamrel.tamrel_snapshot", {"TAMREL_SNAPSHOT"}, {"TAMREL_SNAPSHOT_I1"}, {}, {}, 0, 0},
        WorkCase{"Index", "DROP INDEX tamrel.tamrel_snapshot_i1", {}, {"TAMREL_SNAPSHOT_I1"}, {}, {}, 0, 0},
        WorkCase{"View", "DROP VIEW tamrel.tamrel_session_v", {}, {}, {"TAMREL_SESSION_V"}, {}, 0, 0},
        // A package missing altogether: specification and body.
        WorkCase{"Package", "DROP PACKAGE tamrel.tamrel_util", {}, {}, {}, {"TAMREL_UTIL", "TAMREL_UTIL.BODY"}, 0, 0},
        // An invalid body alone: the body's file only, not the valid specification.
        WorkCase{"InvalidBody",
                 "CREATE OR REPLACE PACKAGE BODY tamrel.tamrel_util AS\n  PROCEDURE unlisted IS\n  BEGIN\n    NULL;\n"
                 "  END;\nEND tamrel_util;",
                 {},
                 {},
                 {},
                 {"TAMREL_UTIL.BODY"},
                 0,
                 0},
        WorkCase{"SysView", "DROP VIEW SYS.TV_$SESSION", {}, {}, {}, {}, 1, 0},
        WorkCase{"OwnerPrivilege", "REVOKE CREATE ANY PROCEDURE FROM tamrel", {}, {}, {}, {}, 0, 1}),
    [](const ::testing::TestParamInfo<WorkCase>& info) { return std::string(info.param.name); });

TEST_F(RepairFlowTest, MendsInPlaceKeepingRows) {
    AsSysdba("DROP TABLE tamrel.tamrel_snapshot");
    AsSysdba("DROP VIEW tamrel.tamrel_session_v");
    CTestInstaller engine;
    const RepairReport report = Repair(engine);
    EXPECT_EQ(report.outcome, RepairOutcome::Repaired) << report.reason;
    EXPECT_TRUE(report.Succeeded());
    EXPECT_TRUE(report.Changed());
    EXPECT_EQ(report.after.health, CatalogHealth::Current) << report.after.reason;
    EXPECT_EQ(SandboxScalar("ORA10G", "SELECT value FROM tamrel.tamrel_option WHERE name = 'kept'"), "yes");
    // The table before the view, in installation order; the log says so.
    const std::vector<std::string> log = engine.Log();
    auto at = [&log](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    EXPECT_LT(at("  Creating Table TAMREL_SNAPSHOT"), at("  Creating View TAMREL_SESSION_V"));
}

TEST_F(RepairFlowTest, AFailingStatementStopsTheRepairThere) {
    AsSysdba("DROP TABLE tamrel.tamrel_snapshot");
    AsSysdba("DROP VIEW tamrel.tamrel_session_v");
    AddFault("ORA10G", "CREATE TABLE tamrel_snapshot", 1652);
    CTestInstaller engine;
    const RepairReport report = Repair(engine);
    EXPECT_EQ(report.outcome, RepairOutcome::Failed);
    EXPECT_TRUE(report.Changed());
    EXPECT_FALSE(report.Succeeded());
    EXPECT_EQ(report.reason, "the repair stopped at catalog tables");
    EXPECT_TRUE(FaultsUsedUp("ORA10G"));
    // Nothing after the failed statement was sent: the view is still missing.
    EXPECT_EQ(
        SandboxScalar("ORA10G",
                      "SELECT count(*) FROM dba_objects WHERE owner = 'TAMREL' AND object_name = 'TAMREL_SESSION_V'"),
        "0");
}

TEST_F(RepairFlowTest, AnotherVersionIsRefusedWithNothingSent) {
    AsSysdba("UPDATE tamrel.tamrel_catalog_version SET catalog_version = '1.0'");
    AsSysdba("DROP VIEW tamrel.tamrel_session_v");
    CTestInstaller engine;
    const RepairReport report = Repair(engine);
    EXPECT_EQ(report.outcome, RepairOutcome::Refused);
    EXPECT_FALSE(report.Changed());
    EXPECT_EQ(report.reason, "an installation is needed: version 1.0, the program ships " + ShippedCatalogVersion());
    EXPECT_EQ(
        SandboxScalar("ORA10G",
                      "SELECT count(*) FROM dba_objects WHERE owner = 'TAMREL' AND object_name = 'TAMREL_SESSION_V'"),
        "0");
}

} // namespace
} // namespace tamrel::test
