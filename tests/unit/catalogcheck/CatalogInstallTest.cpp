// The shipped catalog installed by the command line on each sandbox release, twice: the
// first run creates everything valid, the second takes the upgrade paths without a
// question and keeps the site's own rows in the tamrel_option tables.
#include "CatalogModel.h"

#include "db/COCISession.h"
#include "db/COCIStmt.h"
#include "db/CRowAttribute.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace tamrel::test;

namespace {

struct CServiceCase {
    std::string service;
    std::string label;
};
void PrintTo(const CServiceCase& c, std::ostream* out) {
    *out << c.service;
}

// Both ends of every label's range: 9i is 9.0.1 to 9.2, 10g is 10.1 on (ORA8I is
// 8.1.7, the newest 8i; the sandbox does not tell 8.1.5 apart).
const CServiceCase kServices[] = {{"ORA7", "7"},   {"ORA8", "8"},     {"ORA8I", "8i"},   {"ORA901", "9i"},
                                  {"ORA9I", "9i"}, {"ORA101", "10g"}, {"ORA10G", "10g"}, {"ORA19C", "10g"}};

class CatalogInstallTest : public ::testing::TestWithParam<CServiceCase> {
protected:
    // Runs `tamrel-config install` as SYS; the exit code, with the log kept in `log`. The
    // driver is the environment's (the Oracle client driver in the oci repeat), else the sandbox.
    int Install(const std::string& log) {
        const char* driver = std::getenv("TAMREL_DRIVER");
        const std::string command = std::string(driver && *driver ? "" : "TAMREL_DRIVER=sandbox ") +
                                    "TAMREL_DBA_PASSWORD=change_on_install '" + std::string(TAMREL_BIN_DIR) +
                                    "/tamrel-config' install --service " + GetParam().service +
                                    " --user SYS --mode sysdba --default-tablespace USERS --temporary-tablespace TEMP"
                                    " --on-script-error stop --yes > '" +
                                    m_home.File(log).string() + "' 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::unique_ptr<COCISession> Sys() {
        auto session = std::make_unique<COCISession>();
        session->setServiceName(GetParam().service);
        session->setUser("SYS");
        session->setPassword("change_on_install");
        session->m_nConnectMode = 2;
        if (session->startUp() != 0)
            return nullptr;
        return session;
    }

    std::string Value(COCISession& session, const std::string& sql) {
        CRowAttribute row;
        std::string error;
        EXPECT_TRUE(row.retrieve(&session, sql, nullptr, false, nullptr, &error)) << sql << ": " << error;
        return row.getValue(0);
    }

    void Execute(COCISession& session, const std::string& sql) {
        COCIStmt stmt;
        ASSERT_EQ(stmt.startUp(&session, false), 0);
        ASSERT_EQ(stmt.execute(sql), 0) << sql << ": " << stmt.getLastError(1);
    }

    std::string Log(const std::string& name) { return ReadFileBytes(m_home.File(name)); }

    CTempHome m_home{true};
};

std::string ServiceName(const ::testing::TestParamInfo<CServiceCase>& info) {
    return info.param.service;
}

} // namespace

TEST_P(CatalogInstallTest, SecondInstallationKeepsSiteDataAndAsksNothing) {
    ASSERT_EQ(Install("first.log"), 0) << Log("first.log");
    std::unique_ptr<COCISession> sys = Sys();
    ASSERT_TRUE(sys);
    EXPECT_EQ(Value(*sys, "select count(*) from dba_objects where owner = 'TAMREL' and status <> 'VALID'"), "0");
    EXPECT_EQ(Value(*sys, "select count(*) from tamrel.tamrel_default_option"), "20");
    Execute(*sys, "insert into tamrel.tamrel_option (option_name, option_value, changed_by) "
                  "values ('SNAPSHOT_RETENTION_DAYS', '30', 'SYS')");
    Execute(*sys, "insert into tamrel.tamrel_option_user (user_name, option_name, option_value) "
                  "values ('SCOTT', 'EDITOR_TAB_WIDTH', '8')");
    Execute(*sys, "insert into tamrel.tamrel_option_report (report_id, report_name, category_code, owner_name) "
                  "values (1, 'Top waits', 'WAITS', 'SCOTT')");
    Execute(*sys, "insert into tamrel.tamrel_snapshot (snap_id, snap_time, taken_by) values (1, sysdate, 'SYS')");
    ASSERT_EQ(sys->commit(0), 0);
    sys.reset();

    ASSERT_EQ(Install("second.log"), 0) << Log("second.log");
    const std::string second = Log("second.log");
    EXPECT_NE(second.find("Updating Role TAMREL_MONITORING_ROLE"), std::string::npos);
    EXPECT_NE(second.find("User TAMREL Already Exists"), std::string::npos);
    EXPECT_EQ(second.find("Error while"), std::string::npos) << second;

    sys = Sys();
    ASSERT_TRUE(sys);
    EXPECT_EQ(
        Value(*sys, "select option_value from tamrel.tamrel_option where option_name = 'SNAPSHOT_RETENTION_DAYS'"),
        "30");
    EXPECT_EQ(Value(*sys, "select count(*) from tamrel.tamrel_option_user"), "1");
    EXPECT_EQ(Value(*sys, "select count(*) from tamrel.tamrel_option_report"), "1");
    // Every other table is rebuilt, with its shipped rows only.
    EXPECT_EQ(Value(*sys, "select count(*) from tamrel.tamrel_snapshot"), "0");
    EXPECT_EQ(Value(*sys, "select count(*) from tamrel.tamrel_default_option"), "20");
    EXPECT_EQ(Value(*sys, "select count(*) from dba_objects where owner = 'TAMREL' and status <> 'VALID'"), "0");

    const CLabelCatalog catalog = LoadLabelCatalog(GetParam().label);
    EXPECT_EQ(Value(*sys, "select count(*) from dba_objects where owner = 'TAMREL' and object_type = 'VIEW'"),
              std::to_string(catalog.views.size()));
    EXPECT_EQ(Value(*sys, "select count(*) from dba_objects where owner = 'TAMREL' and object_type <> 'VIEW' "
                          "and object_type <> 'TABLE' and object_type <> 'INDEX'"),
              std::to_string(catalog.units.size()));
}

INSTANTIATE_TEST_SUITE_P(Services, CatalogInstallTest, ::testing::ValuesIn(kServices), ServiceName);

// In a container database the catalog goes into each pluggable database on its own (the
// root refuses it); the two PDBs share one root and must not see each other's catalog.
const CServiceCase kPluggableDatabases[] = {{"ORA23AI_PDB1", "10g"}, {"ORA23AI_PDB2", "10g"}};
INSTANTIATE_TEST_SUITE_P(PluggableDatabases, CatalogInstallTest, ::testing::ValuesIn(kPluggableDatabases), ServiceName);
