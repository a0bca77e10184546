// A removal checks each tablespace again right before dropping it: an object another
// owner created while the administrator read the plan keeps the tablespace.
#include "InstallerTestSupport.h"

#include "db/sandbox/SandboxApi.h"
#include "installer/CatalogUninstall.h"

namespace tamrel::test {
namespace {

class UninstallRunTest : public CInstallerTest {
protected:
    static void AsSysdba(const std::string& service, const std::string& sql) {
        sandbox::SqlResult r = sandbox::RunAsSysdba(service, sql);
        ASSERT_NE(r.status, -1) << sql << ": " << r.error.text;
    }
};

TEST_F(UninstallRunTest, AnObjectCreatedAfterThePlanKeepsTheTablespace) {
    const SandboxAccount& account = kSys19c;
    CTestInstaller installer;
    ASSERT_TRUE(installer.Run(account));
    AsSysdba(account.service, "CREATE TABLESPACE TAMREL_ONLY DATAFILE '/u01/oradata/tamrel_only.dbf' SIZE 10M");
    AsSysdba(account.service, "ALTER USER TAMREL DEFAULT TABLESPACE TAMREL_ONLY");

    CTestInstaller remover;
    ASSERT_TRUE(remover.Connect(account));
    UninstallPlan plan;
    ASSERT_TRUE(PlanUninstall(remover.DbaSession(), account.label, account.major, true, plan));
    ASSERT_FALSE(plan.statements.empty());
    EXPECT_EQ(plan.statements.back().sql, "DROP TABLESPACE TAMREL_ONLY INCLUDING CONTENTS AND DATAFILES");

    // While the prompt waits: a table with no rows, so no segment (deferred from 11.2).
    AsSysdba(account.service, "CREATE USER app IDENTIFIED BY app1 QUOTA UNLIMITED ON TAMREL_ONLY");
    AsSysdba(account.service, "CREATE TABLE app.late (id NUMBER) TABLESPACE TAMREL_ONLY");

    UninstallRun run;
    ASSERT_TRUE(RunUninstall(remover.DbaSession(), plan, run));
    EXPECT_EQ(run.done, plan.statements.size());
    ASSERT_EQ(run.keptAtRun.size(), 1u);
    EXPECT_EQ(run.keptAtRun[0].name, "TAMREL_ONLY");
    EXPECT_EQ(run.keptAtRun[0].reason, "it holds objects of APP");
    EXPECT_EQ(std::find(run.removed.begin(), run.removed.end(), "tablespace TAMREL_ONLY"), run.removed.end());
    EXPECT_EQ(SandboxScalar(account.service, "SELECT count(*) FROM dba_tables WHERE owner = 'APP'"), "1");
    EXPECT_EQ(SandboxScalar(account.service, "SELECT count(*) FROM dba_users WHERE username = 'TAMREL'"), "0");
}

} // namespace
} // namespace tamrel::test
