// DBA_SEGMENTS over the tables and indexes the sandbox holds, and DROP TABLESPACE as each
// release takes it: what the removal of the catalog reads and sends.
#include "SandboxFixture.h"

namespace tamrel::test {
namespace {

class Segments : public SandboxTest {
protected:
    // A second owner with a table and its index in a tablespace of its own.
    void MakeOwnerWithSegments(COCISession& sys) {
        ASSERT_EQ(Exec(sys, "CREATE TABLESPACE APP_DATA DATAFILE 'C:\\ORADATA\\APP01.DBF' SIZE 5M"), 0);
        ASSERT_EQ(Exec(sys, "CREATE USER app IDENTIFIED BY app1 DEFAULT TABLESPACE APP_DATA QUOTA UNLIMITED ON "
                            "APP_DATA"),
                  0);
        ASSERT_EQ(Exec(sys, "CREATE TABLE app.orders (id NUMBER) TABLESPACE APP_DATA"), 0);
        ASSERT_EQ(Exec(sys, "CREATE INDEX app.orders_id ON app.orders (id) TABLESPACE APP_DATA"), 0);
    }
};

TEST_F(Segments, TablesAndIndexesAreSegmentsOfTheirTablespace) {
    auto s = Sys("ORA10G");
    ASSERT_TRUE(s);
    MakeOwnerWithSegments(*s);
    auto rows = Query(*s,
                      "SELECT owner, segment_name, segment_type, bytes, extents FROM sys.dba_segments WHERE "
                      "tablespace_name = :ts",
                      {{":ts", "APP_DATA"}});
    ASSERT_EQ(rows.status, 0) << rows.error;
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0], (std::vector<std::string>{"APP", "ORDERS", "TABLE", "65536", "1"}));
    EXPECT_EQ(rows.rows[1], (std::vector<std::string>{"APP", "ORDERS_ID", "INDEX", "65536", "1"}));
    // A dropped table takes its index along: neither is a segment any more.
    ASSERT_EQ(Exec(*s, "DROP TABLE app.orders"), 0);
    auto after = Query(*s, "SELECT count(*) FROM sys.dba_segments WHERE tablespace_name = 'APP_DATA'");
    EXPECT_EQ(after.rows.at(0).at(0), "0");
    auto system = Query(*s, "SELECT count(*) FROM sys.dba_segments WHERE owner = 'SYS' AND tablespace_name = 'SYSTEM'");
    EXPECT_NE(system.rows.at(0).at(0), "0") << "the dictionary's own tables live in SYSTEM";
}

struct ColumnCase {
    const char* service;
    const char* column;
    bool present;
};

void PrintTo(const ColumnCase& c, std::ostream* os) {
    *os << c.service << "." << c.column;
}

class SegmentColumns : public SandboxTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(SegmentColumns, FollowTheReleaseReference) {
    const ColumnCase& c = GetParam();
    auto s = Sys(c.service);
    ASSERT_TRUE(s);
    auto rows = Query(*s, std::string("SELECT ") + c.column + " FROM sys.dba_segments WHERE rownum = 1");
    if (c.present) {
        EXPECT_EQ(rows.status, 0) << rows.error;
        EXPECT_EQ(rows.rows.size(), 1u);
    } else {
        EXPECT_EQ(rows.code, 904) << rows.error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Releases, SegmentColumns,
    ::testing::Values(ColumnCase{"ORA7", "HEADER_FILE", true}, ColumnCase{"ORA7", "PARTITION_NAME", false},
                      ColumnCase{"ORA8", "PARTITION_NAME", true}, ColumnCase{"ORA8", "BUFFER_POOL", true},
                      ColumnCase{"ORA10G", "SEGMENT_SUBTYPE", false}, ColumnCase{"ORA19C", "SEGMENT_SUBTYPE", true}));

// Before 9i a tablespace is dropped without its files; from 9i on the files can go too.
TEST_F(Segments, DropTablespaceWithContentsPerRelease) {
    auto s8 = Sys("ORA8I");
    ASSERT_TRUE(s8);
    MakeOwnerWithSegments(*s8);
    ASSERT_EQ(Exec(*s8, "DROP TABLESPACE APP_DATA INCLUDING CONTENTS"), 0);
    EXPECT_EQ(Query(*s8, "SELECT count(*) FROM sys.dba_segments WHERE owner = 'APP'").rows.at(0).at(0), "0");
    auto s9 = Sys("ORA9I");
    ASSERT_TRUE(s9);
    MakeOwnerWithSegments(*s9);
    int code = 0;
    EXPECT_EQ(Exec(*s9, "DROP TABLESPACE APP_DATA", &code), -1);
    EXPECT_EQ(code, 1549);
    ASSERT_EQ(Exec(*s9, "DROP TABLESPACE APP_DATA INCLUDING CONTENTS AND DATAFILES"), 0);
    EXPECT_EQ(Query(*s9, "SELECT count(*) FROM sys.dba_data_files WHERE tablespace_name = 'APP_DATA'").rows.at(0).at(0),
              "0");
}

} // namespace
} // namespace tamrel::test
