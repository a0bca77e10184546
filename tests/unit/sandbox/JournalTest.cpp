// The statement journal: what sessions sent, in order, with kinds, outcomes and masked
// passwords; nothing while it is off; clear empties it.
#include "SandboxFixture.h"
#include "db/StatementRecorder.h"
#include "db/sandbox/SandboxApi.h"

namespace tamrel::test {
namespace {

using tamrel::sandbox::JournalEntry;

class Journal : public SandboxTest {
protected:
    std::vector<JournalEntry> Entries(const std::string& service = "ORA10G") {
        std::vector<JournalEntry> entries;
        std::string error;
        EXPECT_TRUE(sandbox::ReadJournal(service, entries, &error)) << error;
        return entries;
    }
    void Switch(bool on) {
        std::string error;
        ASSERT_TRUE(sandbox::SetJournal("ORA10G", on, &error)) << error;
    }
};

TEST_F(Journal, RecordsTwoSessionsInOrderWithKindsOutcomesAndMaskedPasswords) {
    auto sys = Sys("ORA10G");
    auto system = Connect("ORA10G", "SYSTEM", "manager", 0);
    ASSERT_TRUE(sys && system);
    Switch(true);
    ASSERT_EQ(Exec(*sys, "CREATE USER jt IDENTIFIED BY \"S3cret\" DEFAULT TABLESPACE users"), 0);
    ASSERT_EQ(Query(*system, "SELECT username FROM dba_users WHERE username = 'JT'").rows.size(), 1u);
    ASSERT_EQ(Exec(*sys, "ALTER USER jt IDENTIFIED BY other_pw"), 0);
    EXPECT_EQ(Exec(*system, "DROP TABLE system.no_such_table"), -1);
    ASSERT_EQ(Query(*sys, "SELECT count(*) FROM dba_roles").status, 0);
    ASSERT_EQ(Exec(*sys, "alter  session set NLS_SORT='BINARY'"), 0);
    ASSERT_EQ(Exec(*sys, "ROLLBACK"), 0);

    const std::vector<JournalEntry> got = Entries();
    ASSERT_EQ(got.size(), 7u);
    struct Want {
        std::string user, kind;
        int ora;
        std::string sql;
    };
    const Want want[] = {
        {"SYS", "change", 0, "CREATE USER jt IDENTIFIED BY ******** DEFAULT TABLESPACE users"},
        {"SYSTEM", "query", 0, "SELECT username FROM dba_users WHERE username = 'JT'"},
        {"SYS", "change", 0, "ALTER USER jt IDENTIFIED BY ********"},
        {"SYSTEM", "change", 942, "DROP TABLE system.no_such_table"},
        {"SYS", "query", 0, "SELECT count(*) FROM dba_roles"},
        {"SYS", "session", 0, "alter  session set NLS_SORT='BINARY'"},
        {"SYS", "session", 0, "ROLLBACK"},
    };
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].user, want[i].user);
        EXPECT_EQ(got[i].kind, want[i].kind);
        EXPECT_EQ(got[i].ora, want[i].ora);
        EXPECT_EQ(got[i].sql, want[i].sql);
        if (i > 0) {
            EXPECT_GT(got[i].seq, got[i - 1].seq);
        }
    }
    // Each session keeps its own AUDSID, the one V$SESSION shows.
    EXPECT_EQ(got[0].session, got[2].session);
    EXPECT_EQ(got[1].session, got[3].session);
    EXPECT_NE(got[0].session, got[1].session);
    const auto audsid = Query(*sys, "SELECT audsid FROM v$session WHERE username = 'SYSTEM'");
    ASSERT_EQ(audsid.rows.size(), 1u);
    EXPECT_EQ(audsid.rows[0][0], std::to_string(got[1].session));
}

TEST_F(Journal, OffRecordsNothingAndClearEmpties) {
    auto sys = Sys("ORA10G");
    ASSERT_TRUE(sys);
    ASSERT_EQ(Exec(*sys, "CREATE ROLE before_on"), 0);
    EXPECT_TRUE(Entries().empty());

    Switch(true);
    ASSERT_EQ(Exec(*sys, "CREATE ROLE while_on"), 0);
    Switch(false);
    ASSERT_EQ(Exec(*sys, "CREATE ROLE after_off"), 0);
    const auto got = Entries();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].sql, "CREATE ROLE while_on");

    std::string error;
    ASSERT_TRUE(sandbox::ClearJournal("ORA10G", &error)) << error;
    EXPECT_TRUE(Entries().empty());
    // Another database's journal is its own.
    EXPECT_TRUE(Entries("ORA19C").empty());
}

TEST_F(Journal, ALogonSeesTheSwitchAsTheFileHasIt) {
    Switch(true);
    {
        // What another program would find: the switch is in the database's file.
        auto again = Sys("ORA10G");
        ASSERT_TRUE(again);
        ASSERT_EQ(Exec(*again, "CREATE ROLE from_new_logon"), 0);
    }
    const auto got = Entries();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().sql, "CREATE ROLE from_new_logon");
    std::string error;
    ASSERT_TRUE(sandbox::ResetDatabase("ORA10G", {}, &error)) << error;
    EXPECT_TRUE(Entries().empty());
    auto sys = Sys("ORA10G");
    ASSERT_TRUE(sys);
    ASSERT_EQ(Exec(*sys, "CREATE ROLE after_reset"), 0);
    EXPECT_TRUE(Entries().empty()) << "a reset turns the journal off";
}

TEST(MaskPasswords, HidesEveryPasswordForm) {
    struct Case {
        const char* sql;
        const char* masked;
    };
    const Case cases[] = {
        {"CREATE USER tamrel IDENTIFIED BY pw DEFAULT TABLESPACE tools",
         "CREATE USER tamrel IDENTIFIED BY ******** DEFAULT TABLESPACE tools"},
        {"alter user x identified by \"p w;x\" account unlock", "alter user x identified by ******** account unlock"},
        {"ALTER USER x IDENTIFIED\n  BY secret;", "ALTER USER x IDENTIFIED\n  BY ********;"},
        {"ALTER USER x IDENTIFIED BY VALUES 'ABCD1234'", "ALTER USER x IDENTIFIED BY VALUES ********"},
        {"CREATE ROLE r IDENTIFIED BY a GRANT", "CREATE ROLE r IDENTIFIED BY ******** GRANT"},
        {"CREATE USER u IDENTIFIED EXTERNALLY", "CREATE USER u IDENTIFIED EXTERNALLY"},
        {"SELECT identified_by FROM t", "SELECT identified_by FROM t"},
        {"CREATE USER a IDENTIFIED BY p1; CREATE USER b IDENTIFIED BY p2",
         "CREATE USER a IDENTIFIED BY ********; CREATE USER b IDENTIFIED BY ********"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tamrel::db::MaskPasswords(c.sql), c.masked) << c.sql;
}

TEST(IsQueryStatement, SelectAndWithAreQueries) {
    EXPECT_TRUE(tamrel::db::IsQueryStatement("  select 1 from dual"));
    EXPECT_TRUE(tamrel::db::IsQueryStatement("(SELECT 1 FROM dual) UNION ALL (SELECT 2 FROM dual)"));
    EXPECT_TRUE(tamrel::db::IsQueryStatement("WITH a AS (SELECT 1 FROM dual) SELECT * FROM a"));
    EXPECT_FALSE(tamrel::db::IsQueryStatement("SELECTED_ROWS"));
    EXPECT_FALSE(tamrel::db::IsQueryStatement("INSERT INTO t SELECT * FROM u"));
    EXPECT_FALSE(tamrel::db::IsQueryStatement("ALTER SESSION SET NLS_LANGUAGE = AMERICAN"));
}

} // namespace
} // namespace tamrel::test
