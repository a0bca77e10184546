// The program's dictionary queries, as the wizard and installer send them, per release.
#include "SandboxFixture.h"
#include "db/CRowAttribute.h"

namespace tamrel::test {
namespace {

const char* const kTemporaryGuess =
    "SELECT tablespace_name FROM sys.dba_tablespaces where tablespace_name = 'TEMP' union all SELECT tablespace_name "
    "FROM sys.dba_tablespaces where tablespace_name = 'TEMPORARY' union all SELECT tablespace_name FROM "
    "sys.dba_tablespaces where tablespace_name = 'TMP' union all SELECT tablespace_name FROM sys.dba_tablespaces "
    "where tablespace_name like '%TEMP%' union all SELECT tablespace_name FROM sys.dba_tablespaces where "
    "tablespace_name like '%TMP%' ";

struct TablespaceCase {
    const char* service;
    std::vector<std::pair<std::string, std::string>> tablespaces; // name, contents in server order
    const char* tempFileView;                                     // where TEMP's file is listed
};

void PrintTo(const TablespaceCase& c, std::ostream* os) {
    *os << c.service;
}

class TablespaceQueries : public SandboxTest, public ::testing::WithParamInterface<TablespaceCase> {};

TEST_P(TablespaceQueries, ListAndDatafilesMatchTheRelease) {
    const TablespaceCase& c = GetParam();
    auto s = Sys(c.service);
    ASSERT_TRUE(s);
    auto list = Query(*s, "SELECT tablespace_name, contents FROM sys.dba_tablespaces ");
    ASSERT_EQ(list.status, 0) << list.error;
    ASSERT_EQ(list.rows.size(), c.tablespaces.size());
    for (size_t i = 0; i < c.tablespaces.size(); ++i) {
        EXPECT_EQ(list.rows[i][0], c.tablespaces[i].first);
        EXPECT_EQ(list.rows[i][1], c.tablespaces[i].second) << list.rows[i][0];
    }
    auto file = Query(*s, "SELECT file_name FROM sys.dba_data_files where tablespace_name = :ts and rownum = 1 ",
                      {{":ts", "SYSTEM"}});
    ASSERT_EQ(file.rows.size(), 1u) << file.error;
    std::string path = file.rows[0][0];
    EXPECT_NE(path.find("SYSTEM01.DBF"), std::string::npos);
    auto inDb =
        Query(*s, "SELECT count(1) FROM sys.dba_data_files where file_name = :file_name", {{":file_name", path}});
    ASSERT_EQ(inDb.rows.size(), 1u);
    EXPECT_EQ(inDb.rows[0][0], "1");
    auto notInDb = Query(*s, "SELECT count(1) FROM sys.dba_data_files where file_name = :file_name",
                         {{":file_name", "C:\\ORADATA\\NEW01.DBF"}});
    EXPECT_EQ(notInDb.rows.at(0).at(0), "0");
    auto temp = Query(*s, kTemporaryGuess);
    ASSERT_EQ(temp.status, 0) << temp.error;
    ASSERT_FALSE(temp.rows.empty());
    EXPECT_EQ(temp.rows[0][0], "TEMP");
    auto tempFile =
        Query(*s, std::string("SELECT count(*) FROM sys.") + c.tempFileView + " where tablespace_name = 'TEMP'");
    EXPECT_EQ(tempFile.rows.at(0).at(0), "1") << tempFile.error;
}

INSTANTIATE_TEST_SUITE_P(Releases, TablespaceQueries,
                         ::testing::Values(TablespaceCase{"ORA7",
                                                          {{"SYSTEM", "PERMANENT"},
                                                           {"RBS", "PERMANENT"},
                                                           {"TEMP", "TEMPORARY"},
                                                           {"TOOLS", "PERMANENT"},
                                                           {"USERS", "PERMANENT"}},
                                                          "dba_data_files"},
                                           TablespaceCase{"ORA8I",
                                                          {{"SYSTEM", "PERMANENT"},
                                                           {"RBS", "PERMANENT"},
                                                           {"TEMP", "TEMPORARY"},
                                                           {"TOOLS", "PERMANENT"},
                                                           {"USERS", "PERMANENT"},
                                                           {"INDX", "PERMANENT"},
                                                           {"DRSYS", "PERMANENT"}},
                                                          "dba_data_files"},
                                           TablespaceCase{"ORA10G",
                                                          {{"SYSTEM", "PERMANENT"},
                                                           {"UNDOTBS1", "UNDO"},
                                                           {"SYSAUX", "PERMANENT"},
                                                           {"TEMP", "TEMPORARY"},
                                                           {"USERS", "PERMANENT"},
                                                           {"EXAMPLE", "PERMANENT"}},
                                                          "dba_temp_files"},
                                           TablespaceCase{"ORA19C",
                                                          {{"SYSTEM", "PERMANENT"},
                                                           {"SYSAUX", "PERMANENT"},
                                                           {"UNDOTBS1", "UNDO"},
                                                           {"TEMP", "TEMPORARY"},
                                                           {"USERS", "PERMANENT"}},
                                                          "dba_temp_files"}));

TEST_F(SandboxTest, TempFilesViewExistsFrom8i) {
    auto s = Sys("ORA8");
    ASSERT_TRUE(s);
    auto r = Query(*s, "SELECT file_name FROM sys.dba_temp_files");
    EXPECT_EQ(r.code, 942);
    EXPECT_EQ(r.error, "ORA-00942: table or view does not exist");
}

TEST_F(SandboxTest, HostAndInstanceQueriesFollowTheRelease) {
    auto s10 = Sys("ORA10G");
    ASSERT_TRUE(s10);
    EXPECT_EQ(Query(*s10, "SELECT HOST_NAME FROM V$INSTANCE").rows.at(0).at(0), "sandbox-ora10g");
    EXPECT_EQ(Query(*s10, "SELECT instance_name FROM v$instance").rows.at(0).at(0), "ora10g");
    auto s7 = Sys("ORA7");
    ASSERT_TRUE(s7);
    EXPECT_EQ(Query(*s7, "SELECT name FROM v$database").rows.at(0).at(0), "ORA7");
    auto old = Query(*s7, "SELECT HOST_NAME FROM V$INSTANCE");
    EXPECT_EQ(old.error, "ORA-00904: invalid column name");
    auto s9 = Sys("ORA9I");
    ASSERT_TRUE(s9);
    EXPECT_EQ(Query(*s9, "SELECT nothing FROM v$instance").error, "ORA-00904: \"NOTHING\": invalid identifier");
}

TEST_F(SandboxTest, UserWithoutDictionaryRightsCannotReadVInstance) {
    auto sys = Sys("ORA10G");
    ASSERT_TRUE(sys);
    ASSERT_EQ(Exec(*sys, "CREATE USER clerk IDENTIFIED BY clerk"), 0);
    ASSERT_EQ(Exec(*sys, "GRANT CREATE SESSION TO clerk"), 0);
    auto clerk = Connect("ORA10G", "CLERK", "clerk", 0);
    ASSERT_TRUE(clerk);
    EXPECT_EQ(Query(*clerk, "SELECT instance_name FROM v$instance").code, 942);
    EXPECT_EQ(Query(*clerk, "SELECT count(1) FROM sys.dba_users WHERE username = 'TAMREL'").code, 942);
    ASSERT_EQ(Exec(*sys, "GRANT SELECT_CATALOG_ROLE TO clerk"), 0);
    EXPECT_EQ(Query(*clerk, "SELECT instance_name FROM v$instance").status, 0);
}

TEST_F(SandboxTest, CatalogOwnerQueriesBeforeAndAfterCreation) {
    auto s = Sys("ORA9I");
    ASSERT_TRUE(s);
    const char* exists = "SELECT count(1) FROM sys.dba_users WHERE username = 'TAMREL'";
    EXPECT_EQ(Query(*s, exists).rows.at(0).at(0), "0");
    EXPECT_TRUE(Query(*s, "SELECT default_tablespace FROM sys.dba_users where username = 'TAMREL'").rows.empty());
    ASSERT_EQ(Exec(*s, "CREATE USER TAMREL IDENTIFIED BY SECRET_PW_1234567"), 0);
    ASSERT_EQ(Exec(*s, "ALTER USER TAMREL DEFAULT TABLESPACE TOOLS TEMPORARY TABLESPACE TEMP"), 0);
    EXPECT_EQ(Query(*s, exists).rows.at(0).at(0), "1");
    EXPECT_EQ(Query(*s, "SELECT default_tablespace FROM sys.dba_users where username = 'TAMREL'").rows.at(0).at(0),
              "TOOLS");
    EXPECT_EQ(Query(*s, "SELECT temporary_tablespace FROM sys.dba_users where username = 'TAMREL'").rows.at(0).at(0),
              "TEMP");
    CRowAttribute role;
    EXPECT_TRUE(role.retrieve(s.get(), "select count(*) from dba_roles where role = 'TAMREL_MONITORING_ROLE'"));
    EXPECT_EQ(role.getValue(0), "0");
    ASSERT_EQ(Exec(*s, "create role TAMREL_MONITORING_ROLE"), 0);
    EXPECT_TRUE(role.retrieve(s.get(), "select count(*) from dba_roles where role = 'TAMREL_MONITORING_ROLE'"));
    EXPECT_EQ(role.getValue(0), "1");
}

TEST_F(SandboxTest, RowAttributeReportsMissingTableAndNoRow) {
    auto s = Sys("ORA10G");
    ASSERT_TRUE(s);
    CRowAttribute version;
    std::string error;
    int count = -1;
    EXPECT_FALSE(version.retrieve(s.get(), "SELECT catalog_version FROM tamrel.tamrel_catalog_version WHERE rownum = 1",
                                  nullptr, false, &count, &error));
    EXPECT_EQ(error, "ORA-00942: table or view does not exist");
    EXPECT_FALSE(version.retrieve(s.get(), "SELECT username FROM dba_users WHERE username = 'NOBODY'", nullptr, false,
                                  &count, &error));
    EXPECT_TRUE(error.empty());
}

TEST_F(SandboxTest, WhereLikeAndRownumSelectRows) {
    auto s = Sys("ORA9I");
    ASSERT_TRUE(s);
    auto like = Query(*s, "SELECT tablespace_name FROM sys.dba_tablespaces WHERE tablespace_name LIKE '%S%' AND "
                          "contents = 'PERMANENT' ORDER BY 1");
    ASSERT_EQ(like.status, 0) << like.error;
    std::vector<std::string> names;
    for (auto& r : like.rows)
        names.push_back(r[0]);
    EXPECT_EQ(names, (std::vector<std::string>{"DRSYS", "SYSTEM", "TOOLS", "USERS"}));
    EXPECT_EQ(Query(*s, "SELECT username FROM dba_users WHERE rownum <= 1").rows.size(), 1u);
    EXPECT_EQ(Query(*s, "SELECT count(*) FROM dba_users WHERE rownum = 2").rows.at(0).at(0), "0");
}

TEST_F(SandboxTest, UnboundPlaceholderIsAnError) {
    auto s = Sys("ORA10G");
    ASSERT_TRUE(s);
    auto r = Query(*s, "SELECT file_name FROM sys.dba_data_files where tablespace_name = :ts");
    EXPECT_EQ(r.error, "ORA-01008: not all variables bound");
}

TEST_F(SandboxTest, StatementsNotUnderstoodFailWith900) {
    auto s = Sys("ORA10G");
    ASSERT_TRUE(s);
    int code = 0;
    for (const char* sql : {"EXPLAIN PLAN FOR SELECT 1 FROM dual", "MERGE INTO x USING y ON (1=1)", "hello world",
                            "SELECT a FROM dual CONNECT BY level < 3"}) {
        EXPECT_EQ(Exec(*s, sql, &code), -1) << sql;
        EXPECT_EQ(code, 900) << sql;
    }
}

} // namespace
} // namespace tamrel::test

namespace tamrel::test {

// DBA_TAB_COLUMNS as the server shows a table's columns: the type's name alone (a VARCHAR
// is a VARCHAR2), its length, and a number's precision and scale.
TEST_F(SandboxTest, TabColumnsShowTypeLengthPrecisionAndScaleApart) {
    auto sys = Sys("ORA19C");
    ASSERT_TRUE(sys);
    std::string error;
    ASSERT_EQ(Exec(*sys,
                   "CREATE TABLE system.shapes (a VARCHAR(10), b NUMBER(10,2), c NUMBER, d DATE NOT NULL, "
                   "e CHAR(3), f RAW(8), g NUMBER(5), h INTEGER)",
                   nullptr, &error),
              0)
        << error;
    auto rows = Query(*sys, "SELECT column_name, data_type, data_length, data_precision, data_scale, nullable, "
                            "column_id FROM dba_tab_columns WHERE owner = 'SYSTEM' AND table_name = 'SHAPES'");
    ASSERT_EQ(rows.error, "");
    const std::vector<std::vector<std::string>> expected = {
        {"A", "VARCHAR2", "10", "", "", "Y", "1"}, {"B", "NUMBER", "22", "10", "2", "Y", "2"},
        {"C", "NUMBER", "22", "", "", "Y", "3"},   {"D", "DATE", "7", "", "", "N", "4"},
        {"E", "CHAR", "3", "", "", "Y", "5"},      {"F", "RAW", "8", "", "", "Y", "6"},
        {"G", "NUMBER", "22", "5", "0", "Y", "7"}, {"H", "NUMBER", "22", "", "0", "Y", "8"}};
    EXPECT_EQ(rows.rows, expected);
}

} // namespace tamrel::test
