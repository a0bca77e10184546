// DDL of the installer and its catalog: users, grants, tables, views, PL/SQL, tablespaces,
// each failure with Oracle's number.
#include "SandboxFixture.h"

namespace tamrel::test {
namespace {

struct ErrorCase {
    const char* name;
    const char* service;
    const char* sql;
    int code;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class DdlErrors : public SandboxTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(DdlErrors, FailWithOraclesNumber) {
    const ErrorCase& c = GetParam();
    auto s = Sys(c.service);
    ASSERT_TRUE(s);
    int code = 0;
    std::string error;
    EXPECT_EQ(Exec(*s, c.sql, &code, &error), -1);
    EXPECT_EQ(code, c.code) << error;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", c.code);
    EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DdlErrors,
    ::testing::Values(
        ErrorCase{"DropMissingTable", "ORA10G", "drop table tamrel.nothing", 942},
        ErrorCase{"PurgeBefore10g", "ORA9I", "drop table sys.dual purge", 933},
        ErrorCase{"TempfileBefore81", "ORA8", "CREATE TEMPORARY TABLESPACE T2 TEMPFILE 'C:\\T2.DBF' SIZE 1M", 901},
        ErrorCase{"SelectAnyDictionaryBefore9i", "ORA8I", "GRANT SELECT ANY DICTIONARY TO SYSTEM", 990},
        ErrorCase{"GrantOnMissingObject", "ORA10G", "GRANT SELECT ON sys.no_such_view TO PUBLIC", 942},
        ErrorCase{"GrantOnFixedViewSynonym", "ORA10G", "GRANT SELECT ON v$session TO PUBLIC", 2030},
        ErrorCase{"GrantToMissingGrantee", "ORA10G", "GRANT CREATE SESSION TO ghost", 1917},
        ErrorCase{"GrantMissingPackage", "ORA7", "GRANT EXECUTE ON sys.DBMS_XPLAN TO PUBLIC", 4042},
        ErrorCase{"ViewOverMissingObject", "ORA10G", "CREATE OR REPLACE VIEW sys.tV_$NOPE AS SELECT * FROM sys.V_$NOPE",
                  942},
        ErrorCase{"ViewOverViewOfLaterRelease", "ORA9I",
                  "CREATE OR REPLACE VIEW sys.tV_$SYS_TIME_MODEL AS SELECT * FROM sys.V_$SYS_TIME_MODEL", 942},
        ErrorCase{"ExistingName", "ORA10G", "CREATE TABLE sys.dual (x number)", 955},
        ErrorCase{"UnknownTablespace", "ORA10G", "ALTER USER SYSTEM DEFAULT TABLESPACE NOWHERE", 959},
        ErrorCase{"PermanentAsTemporary9i", "ORA9I", "ALTER USER SYSTEM TEMPORARY TABLESPACE USERS", 12911},
        ErrorCase{"DatafileInUse", "ORA10G",
                  "CREATE TABLESPACE T2 DATAFILE 'C:\\ORACLE\\ORADATA\\ORA10G\\USERS01.DBF' SIZE 1M", 1537},
        ErrorCase{"TablespaceExists", "ORA10G", "CREATE TABLESPACE USERS DATAFILE 'C:\\X.DBF' SIZE 1M", 1543},
        ErrorCase{"ExistingUser", "ORA10G", "CREATE USER system IDENTIFIED BY x", 1920},
        ErrorCase{"ExistingRole", "ORA10G", "CREATE ROLE dba", 1921},
        ErrorCase{"PasswordStartingWithDigit", "ORA10G", "CREATE USER u1 IDENTIFIED BY 1abc", 988},
        ErrorCase{"TrailingSemicolon", "ORA10G", "CREATE TABLE t1 (a NUMBER);", 911},
        ErrorCase{"ClobOn7", "ORA7", "CREATE TABLE t1 (a CLOB)", 902},
        ErrorCase{"AlterMissingUser", "ORA10G", "ALTER USER ghost IDENTIFIED BY x", 1918},
        ErrorCase{"DropDatafilesBefore9i", "ORA8I", "DROP TABLESPACE USERS INCLUDING CONTENTS AND DATAFILES", 933},
        ErrorCase{"DropSysaux", "ORA10G", "DROP TABLESPACE SYSAUX INCLUDING CONTENTS AND DATAFILES", 13501},
        ErrorCase{"DropDefaultTemporary", "ORA9I", "DROP TABLESPACE TEMP INCLUDING CONTENTS AND DATAFILES", 12906},
        ErrorCase{"DropDefaultPermanent", "ORA10G", "DROP TABLESPACE USERS INCLUDING CONTENTS AND DATAFILES", 12919}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SandboxTest, NonDbaCannotCreateUsersAndNeedsQuota) {
    auto sys = Sys("ORA10G");
    ASSERT_TRUE(sys);
    ASSERT_EQ(Exec(*sys, "CREATE USER app IDENTIFIED BY app DEFAULT TABLESPACE USERS"), 0);
    ASSERT_EQ(Exec(*sys, "GRANT CREATE SESSION, CREATE TABLE TO app"), 0);
    auto app = Connect("ORA10G", "APP", "app", 0);
    ASSERT_TRUE(app);
    int code = 0;
    EXPECT_EQ(Exec(*app, "CREATE USER other IDENTIFIED BY x", &code), -1);
    EXPECT_EQ(code, 1031);
    std::string error;
    EXPECT_EQ(Exec(*app, "CREATE TABLE t (a NUMBER)", &code, &error), -1);
    EXPECT_EQ(error, "ORA-01950: no privileges on tablespace 'USERS'");
    ASSERT_EQ(Exec(*sys, "ALTER USER app QUOTA UNLIMITED ON USERS"), 0);
    EXPECT_EQ(Exec(*app, "CREATE TABLE t (a NUMBER)"), 0);
}

// The installer's catalog owner, then its version table, on every release.
class InstallFlow : public SandboxTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(InstallFlow, OwnerGrantsAndVersionTable) {
    std::string service = GetParam();
    auto s = Sys(service);
    ASSERT_TRUE(s);
    bool tenG = s->m_nMajorVersion >= 10;
    ASSERT_EQ(Exec(*s, "CREATE USER TAMREL IDENTIFIED BY TAMREL_PASSWORD1"), 0);
    ASSERT_EQ(Exec(*s, "ALTER USER TAMREL DEFAULT TABLESPACE USERS TEMPORARY TABLESPACE TEMP"), 0);
    ASSERT_EQ(Exec(*s, "GRANT RESOURCE, CONNECT, CREATE TABLE, CREATE VIEW, CREATE ANY PROCEDURE TO TAMREL"), 0);
    ASSERT_EQ(Exec(*s, "GRANT SELECT ANY TABLE TO TAMREL WITH ADMIN OPTION"), 0);
    if (s->m_nMajorVersion >= 9) {
        ASSERT_EQ(Exec(*s, "GRANT SELECT ANY DICTIONARY TO TAMREL WITH ADMIN OPTION"), 0);
    }
    ASSERT_EQ(Exec(*s, "create role TAMREL_MONITORING_ROLE"), 0);
    ASSERT_EQ(Exec(*s, "GRANT SELECT ON V_$SESSION TO TAMREL_MONITORING_ROLE"), 0);
    EXPECT_EQ(Exec(*s, "GRANT SELECT ON GV_$SESSION TO TAMREL_MONITORING_ROLE"), service == "ORA7" ? -1 : 0);
    ASSERT_EQ(Exec(*s, "GRANT SELECT ON DBA_USERS TO TAMREL_MONITORING_ROLE"), 0);
    ASSERT_EQ(Exec(*s, "GRANT ALTER SYSTEM, ALTER SESSION TO TAMREL_MONITORING_ROLE"), 0);
    ASSERT_EQ(Exec(*s, "CREATE OR REPLACE VIEW sys.tV_$SESSION AS SELECT * FROM sys.V_$SESSION"), 0);
    ASSERT_EQ(Exec(*s, "CREATE OR REPLACE VIEW sys.tV_$SESSION AS SELECT * FROM sys.V_$SESSION"), 0);
    ASSERT_EQ(Exec(*s, "GRANT SELECT ON sys.tV_$SESSION TO PUBLIC"), 0);
    ASSERT_EQ(Exec(*s, "GRANT EXECUTE ON sys.DBMS_OUTPUT TO PUBLIC"), 0);
    ASSERT_EQ(Exec(*s, "GRANT EXECUTE ON sys.DBMS_OUTPUT TO TAMREL_MONITORING_ROLE"), 0);

    std::string error;
    auto owner = Connect(service, "TAMREL", "TAMREL_PASSWORD1", 0, &error);
    ASSERT_TRUE(owner) << error;
    EXPECT_FALSE(owner->isSchemaAvailable("TAMREL", "TAMREL_CATALOG_VERSION", false));
    int code = 0;
    EXPECT_EQ(Exec(*owner, std::string("drop table tamrel.tamrel_catalog_version ") + (tenG ? " purge" : ""), &code),
              -1);
    EXPECT_EQ(code, 942);
    const char* create = "create table tamrel.tamrel_catalog_version (product_name varchar(16), catalog_version "
                         "varchar(64))storage(initial 4k next 4k) ";
    if (service == "ORA19C") {
        // From 12c RESOURCE no longer brings UNLIMITED TABLESPACE: a quota is needed.
        EXPECT_EQ(Exec(*owner, create, &code, &error), -1);
        EXPECT_EQ(code, 1950) << error;
        ASSERT_EQ(Exec(*s, "ALTER USER TAMREL QUOTA UNLIMITED ON USERS"), 0);
    }
    ASSERT_EQ(Exec(*owner, create, &code, &error), 0) << error;
    ASSERT_EQ(Exec(*owner, "grant select on tamrel.tamrel_catalog_version to public"), 0);
    ASSERT_EQ(Exec(*owner, "lock table tamrel.tamrel_catalog_version in exclusive mode nowait"), 0);
    ASSERT_EQ(Exec(*owner, "delete from tamrel.tamrel_catalog_version"), 0);
    ASSERT_EQ(Exec(*owner, "insert into tamrel.tamrel_catalog_version (catalog_version) values('3.1.5.11')"), 0);
    EXPECT_EQ(owner->commit(0), 0);
    EXPECT_TRUE(owner->isSchemaAvailable("TAMREL", "TAMREL_CATALOG_VERSION", false));
    auto v = Query(*s, "SELECT catalog_version FROM tamrel.tamrel_catalog_version WHERE rownum = 1");
    ASSERT_EQ(v.rows.size(), 1u) << v.error;
    EXPECT_EQ(v.rows[0][0], "3.1.5.11");
    auto nullName = Query(*s, "SELECT count(*) FROM tamrel.tamrel_catalog_version WHERE product_name IS NULL");
    EXPECT_EQ(nullName.rows.at(0).at(0), "1");
    // A second run drops and re-creates it.
    ASSERT_EQ(
        Exec(*owner, std::string("drop table tamrel.tamrel_catalog_version ") + (tenG ? " purge" : ""), &code, &error),
        0)
        << error;
    EXPECT_FALSE(owner->isSchemaAvailable("TAMREL", "TAMREL_CATALOG_VERSION", false));
}

INSTANTIATE_TEST_SUITE_P(Releases, InstallFlow,
                         ::testing::Values("ORA7", "ORA8", "ORA8I", "ORA9I", "ORA10G", "ORA19C"));

TEST_F(SandboxTest, PlsqlUnitsAreStoredAndBrokenOnesInvalid) {
    auto s = Sys("ORA10G");
    ASSERT_TRUE(s);
    ASSERT_EQ(Exec(*s, "CREATE USER tamrel IDENTIFIED BY x"), 0);
    ASSERT_EQ(Exec(*s, "GRANT CONNECT, RESOURCE TO tamrel"), 0);
    auto owner = Connect("ORA10G", "TAMREL", "x", 0);
    ASSERT_TRUE(owner);
    std::string error;
    EXPECT_EQ(Exec(*owner, "CREATE OR REPLACE PACKAGE body_first IS\n  PROCEDURE p;\nEND body_first;"), 0);
    EXPECT_EQ(Exec(*owner,
                   "CREATE OR REPLACE PACKAGE BODY body_first IS\n  PROCEDURE p IS\n  BEGIN\n    NULL;\n  END p;\n"
                   "END body_first;"),
              0);
    EXPECT_EQ(Exec(*owner, "CREATE OR REPLACE PACKAGE BODY orphan IS\nEND orphan;", nullptr, &error), 1);
    EXPECT_EQ(error, "ORA-24344: success with compilation error");
    EXPECT_EQ(Exec(*owner, "CREATE OR REPLACE PROCEDURE cut IS\nBEGIN\n  NULL;\n"), 1);
    EXPECT_EQ(Exec(*owner, "CREATE OR REPLACE FUNCTION f RETURN NUMBER IS\nBEGIN\n  RETURN 1;\nEND;"), 0);
    auto status = Query(*s, "SELECT object_name, object_type, status FROM dba_objects WHERE owner = 'TAMREL' ORDER BY "
                            "object_name, object_type");
    std::vector<std::string> seen;
    for (auto& r : status.rows)
        seen.push_back(r[0] + " " + r[1] + " " + r[2]);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"BODY_FIRST PACKAGE VALID", "BODY_FIRST PACKAGE BODY VALID",
                                        "CUT PROCEDURE INVALID", "F FUNCTION VALID", "ORPHAN PACKAGE BODY INVALID"}));
    auto errors = Query(*s, "SELECT name, text FROM dba_errors WHERE owner = 'TAMREL' ORDER BY name");
    ASSERT_EQ(errors.rows.size(), 2u);
    EXPECT_EQ(errors.rows[1][0], "ORPHAN");
    EXPECT_NE(errors.rows[1][1].find("PLS-00304"), std::string::npos);
    EXPECT_EQ(Exec(*owner, "GRANT EXECUTE ON TAMREL.F TO PUBLIC"), 0);
    int code = 0;
    EXPECT_EQ(Exec(*owner, "CREATE PROCEDURE cut IS BEGIN NULL; END;", &code), -1);
    EXPECT_EQ(code, 955);
}

TEST_F(SandboxTest, CatalogViewNeedsDirectRightsOfItsOwner) {
    auto s = Sys("ORA9I");
    ASSERT_TRUE(s);
    ASSERT_EQ(Exec(*s, "CREATE USER tamrel IDENTIFIED BY x"), 0);
    ASSERT_EQ(Exec(*s, "GRANT CONNECT, RESOURCE, CREATE VIEW, SELECT_CATALOG_ROLE TO tamrel"), 0);
    auto owner = Connect("ORA9I", "TAMREL", "x", 0);
    ASSERT_TRUE(owner);
    const char* view = "CREATE OR REPLACE VIEW tamrel_sessions AS\nSELECT s.sid, s.username, p.value\n"
                       "FROM sys.v_$session s, v$parameter p\nWHERE p.name = 'processes' AND s.username IS NOT NULL";
    int code = 0;
    EXPECT_EQ(Exec(*owner, view, &code), -1);
    EXPECT_EQ(code, 1031) << "a role does not count for a view's owner";
    ASSERT_EQ(Exec(*s, "GRANT SELECT ANY DICTIONARY TO tamrel"), 0);
    std::string error;
    EXPECT_EQ(Exec(*owner, view, &code, &error), 0) << error;
    EXPECT_EQ(Exec(*owner, "GRANT SELECT ON TAMREL.TAMREL_SESSIONS TO PUBLIC"), 0);
    auto rows = Query(*s, "SELECT sid, username FROM tamrel.tamrel_sessions");
    EXPECT_EQ(rows.status, 0) << rows.error;
    EXPECT_FALSE(rows.rows.empty());
}

TEST_F(SandboxTest, TablespaceCreationPerRelease) {
    auto s9 = Sys("ORA9I");
    ASSERT_TRUE(s9);
    ASSERT_EQ(Exec(*s9, "CREATE TEMPORARY TABLESPACE TAMREL_TEMP TEMPFILE 'C:\\ORADATA\\TT01.DBF' SIZE 10M"), 0);
    ASSERT_EQ(Exec(*s9, "CREATE TABLESPACE CATALOG_DATA DATAFILE 'C:\\ORADATA\\CATALOG01.DBF' SIZE 10M"), 0);
    auto ts = Query(*s9, "SELECT contents FROM sys.dba_tablespaces where tablespace_name = 'TAMREL_TEMP'");
    EXPECT_EQ(ts.rows.at(0).at(0), "TEMPORARY");
    EXPECT_EQ(
        Query(*s9, "SELECT count(*) FROM dba_temp_files where file_name = 'C:\\ORADATA\\TT01.DBF'").rows.at(0).at(0),
        "1");
    auto s8 = Sys("ORA8");
    ASSERT_TRUE(s8);
    ASSERT_EQ(Exec(*s8, "CREATE TABLESPACE TAMREL_TEMP DATAFILE 'C:\\ORADATA\\TT01.DBF' SIZE 1M"), 0);
    EXPECT_EQ(Query(*s8, "SELECT file_name FROM sys.dba_data_files where tablespace_name = :ts and rownum = 1 ",
                    {{":ts", "TAMREL_TEMP"}})
                  .rows.at(0)
                  .at(0),
              "C:\\ORADATA\\TT01.DBF");
}

} // namespace
} // namespace tamrel::test
