// Storage as the simulated databases keep it: Oracle-managed files in the 23ai container's
// first PDB, a PATH_PREFIX in its second, ASM disk groups beside the 19c database; what
// each takes and what each refuses with Oracle's number and text.
#include "SandboxFixture.h"

namespace tamrel::test {
namespace {

class StorageTest : public SandboxTest {
protected:
    std::string Scalar(COCISession& s, const std::string& sql) {
        QueryRows r = Query(s, sql);
        EXPECT_EQ(r.status, 0) << r.error;
        return r.rows.empty() || r.rows[0].empty() ? std::string("<no row>") : r.rows[0][0];
    }
};

TEST_F(StorageTest, ManagedFilesGetGeneratedNamesUnderTheDestination) {
    auto pdb = Sys("ORA23AI_PDB1");
    ASSERT_TRUE(pdb);
    EXPECT_EQ(Scalar(*pdb, "SELECT value FROM v$parameter WHERE name = 'db_create_file_dest'"), "/opt/oracle/oradata");
    ASSERT_EQ(Exec(*pdb, "CREATE TABLESPACE NEWTS DATAFILE SIZE 20M"), 0);
    ASSERT_EQ(Exec(*pdb, "CREATE TEMPORARY TABLESPACE NEWTEMP TEMPFILE SIZE 5M"), 0);

    QueryRows data = Query(*pdb, "SELECT file_name, bytes FROM dba_data_files WHERE tablespace_name = 'NEWTS'");
    ASSERT_EQ(data.rows.size(), 1u) << data.error;
    const std::string file = data.rows[0][0];
    EXPECT_EQ(file.rfind("/opt/oracle/oradata/ORA23AI/", 0), 0u) << file;
    EXPECT_NE(file.find("/datafile/o1_mf_newts_"), std::string::npos) << file;
    EXPECT_EQ(file.substr(file.size() - 5), "_.dbf") << file;
    EXPECT_EQ(data.rows[0][1], std::to_string(20 << 20));
    const std::string temp = Scalar(*pdb, "SELECT file_name FROM dba_temp_files WHERE tablespace_name = 'NEWTEMP'");
    EXPECT_NE(temp.find("/datafile/o1_mf_newtemp_"), std::string::npos) << temp;
    EXPECT_NE(temp, file);
    // The PDB's own files were made the same way, in the same folder.
    const std::string system = Scalar(*pdb, "SELECT file_name FROM dba_data_files WHERE tablespace_name = 'SYSTEM'");
    EXPECT_EQ(system.substr(0, system.rfind('/')), file.substr(0, file.rfind('/')));
}

TEST_F(StorageTest, AFileSpecificationWithoutANameNeedsADestination) {
    auto db = Sys("ORA19C");
    ASSERT_TRUE(db);
    int code = 0;
    EXPECT_EQ(Exec(*db, "CREATE TABLESPACE NEWTS DATAFILE SIZE 20M", &code), -1);
    EXPECT_EQ(code, 2236);
    EXPECT_EQ(Scalar(*db, "SELECT count(*) FROM dba_tablespaces WHERE tablespace_name = 'NEWTS'"), "0");

    // Once the DBA sets a destination (a disk group here), the same statement works.
    ASSERT_EQ(Exec(*db, "ALTER SYSTEM SET db_create_file_dest = '+DATA'"), 0);
    ASSERT_EQ(Exec(*db, "CREATE TABLESPACE NEWTS DATAFILE SIZE 20M"), 0);
    const std::string file = Scalar(*db, "SELECT file_name FROM dba_data_files WHERE tablespace_name = 'NEWTS'");
    EXPECT_EQ(file.rfind("+DATA/ORA19C/DATAFILE/NEWTS.", 0), 0u) << file;
}

TEST_F(StorageTest, DiskGroupsTakeIncompleteAndAliasNames) {
    auto db = Sys("ORA19C");
    ASSERT_TRUE(db);
    QueryRows groups = Query(*db, "SELECT name, state FROM v$asm_diskgroup");
    EXPECT_EQ(groups.rows, (std::vector<std::vector<std::string>>{{"DATA", "CONNECTED"}, {"RECO", "CONNECTED"}}));
    ASSERT_EQ(Exec(*db, "CREATE TABLESPACE INGROUP DATAFILE '+data' SIZE 10M"), 0);
    ASSERT_EQ(Exec(*db, "CREATE TABLESPACE ALIASED DATAFILE '+DATA/app/aliased01.dbf' SIZE 10M"), 0);
    ASSERT_EQ(Exec(*db, "CREATE TEMPORARY TABLESPACE GROUPTEMP TEMPFILE '+RECO' SIZE 10M"), 0);
    EXPECT_EQ(Scalar(*db, "SELECT file_name FROM dba_data_files WHERE tablespace_name = 'INGROUP'")
                  .rfind("+DATA/ORA19C/DATAFILE/INGROUP.", 0),
              0u);
    EXPECT_EQ(Scalar(*db, "SELECT file_name FROM dba_data_files WHERE tablespace_name = 'ALIASED'"),
              "+DATA/app/aliased01.dbf");
    EXPECT_EQ(Scalar(*db, "SELECT file_name FROM dba_temp_files WHERE tablespace_name = 'GROUPTEMP'")
                  .rfind("+RECO/ORA19C/TEMPFILE/GROUPTEMP.", 0),
              0u);

    // A database without an ASM instance lists none.
    auto plain = Sys("ORA10G");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(Query(*plain, "SELECT name FROM v$asm_diskgroup").rows.empty());
}

TEST_F(StorageTest, APathPrefixIsListedAndFilesBelowItAreTaken) {
    auto pdb = Sys("ORA23AI_PDB2");
    ASSERT_TRUE(pdb);
    EXPECT_EQ(Scalar(*pdb, "SELECT property_value FROM database_properties WHERE property_name = 'PATH_PREFIX'"),
              "/opt/oracle/oradata/FREE/ORA23AI_PDB2/");
    ASSERT_EQ(Exec(*pdb, "CREATE TABLESPACE INSIDE DATAFILE '/opt/oracle/oradata/FREE/ORA23AI_PDB2/inside01.dbf' "
                         "SIZE 10M"),
              0);
    // Only the PDB with the clause has the property.
    auto other = Sys("ORA23AI_PDB1");
    ASSERT_TRUE(other);
    EXPECT_EQ(Scalar(*other, "SELECT count(*) FROM database_properties WHERE property_name = 'PATH_PREFIX'"), "0");
}

struct Refusal {
    const char* name;
    const char* service;
    const char* sql;
    const char* error; // the whole text
};

void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class StorageRefusals : public SandboxTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(StorageRefusals, NothingIsCreated) {
    const Refusal& r = GetParam();
    auto s = Sys(r.service);
    ASSERT_TRUE(s);
    std::string error;
    EXPECT_EQ(Exec(*s, r.sql, nullptr, &error), -1);
    EXPECT_EQ(error, r.error);
    QueryRows left = Query(*s, "SELECT count(*) FROM dba_tablespaces WHERE tablespace_name = 'REFUSED'");
    ASSERT_EQ(left.rows.size(), 1u) << left.error;
    EXPECT_EQ(left.rows[0][0], "0");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StorageRefusals,
    ::testing::Values(Refusal{"OutsidePathPrefix", "ORA23AI_PDB2",
                              "CREATE TABLESPACE REFUSED DATAFILE '/u01/refused01.dbf' SIZE 1M",
                              "ORA-65315: invalid path specified for file - /u01/refused01.dbf"},
                      Refusal{"NoNameInThePathPrefixPdb", "ORA23AI_PDB2", "CREATE TABLESPACE REFUSED DATAFILE SIZE 1M",
                              "ORA-02236: invalid file name"},
                      Refusal{"OutsideCreateFileDest", "ORA23AI_PDB1",
                              "CREATE TABLESPACE REFUSED DATAFILE '/u01/refused01.dbf' SIZE 1M",
                              "ORA-65250: invalid path specified for file /u01/refused01.dbf"},
                      Refusal{"DiskGroupWithoutAsm", "ORA10G", "CREATE TABLESPACE REFUSED DATAFILE '+DATA' SIZE 1M",
                              "ORA-15001: disk group \"DATA\" does not exist or is not mounted"},
                      Refusal{"UnknownDiskGroup", "ORA19C",
                              "CREATE TABLESPACE REFUSED DATAFILE '+NOPE/refused01.dbf' SIZE 1M",
                              "ORA-15001: disk group \"NOPE\" does not exist or is not mounted"},
                      Refusal{"NoNameBeforeManagedFiles", "ORA8I",
                              "CREATE TEMPORARY TABLESPACE REFUSED TEMPFILE SIZE 1M", "ORA-02236: invalid file name"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tamrel::test
