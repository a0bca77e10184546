// Two sessions of one process on one database: private uncommitted rows, commit,
// rollback, DDL commit, NOWAIT locks; state across reopening; fault rules; latency.
#include "SandboxFixture.h"
#include "db/sandbox/SandboxApi.h"

#include <chrono>
#include <cstdlib>

namespace tamrel::test {
namespace {

class TwoSessions : public SandboxTest {
protected:
    void SetUp() override {
        m_a = Sys("ORA10G");
        m_b = Sys("ORA10G");
        ASSERT_TRUE(m_a && m_b);
        ASSERT_EQ(Exec(*m_a, "CREATE TABLE sys.t1 (id NUMBER PRIMARY KEY, name VARCHAR2(10) NOT NULL)"), 0);
    }
    std::string Count(COCISession& s) { return Query(s, "SELECT count(*) FROM sys.t1").rows.at(0).at(0); }

    std::unique_ptr<COCISession> m_a, m_b;
};

TEST_F(TwoSessions, UncommittedRowsArePrivateUntilCommit) {
    ASSERT_EQ(Exec(*m_a, "INSERT INTO sys.t1 (id, name) VALUES (1, 'one')"), 0);
    EXPECT_EQ(Count(*m_a), "1");
    EXPECT_EQ(Count(*m_b), "0");
    EXPECT_EQ(m_a->commit(0), 0);
    EXPECT_EQ(Count(*m_b), "1");
}

TEST_F(TwoSessions, RollbackForgetsAndDdlCommits) {
    ASSERT_EQ(Exec(*m_a, "INSERT INTO sys.t1 VALUES (1, 'one')"), 0);
    ASSERT_EQ(Exec(*m_a, "ROLLBACK"), 0);
    EXPECT_EQ(Count(*m_a), "0");
    ASSERT_EQ(Exec(*m_a, "INSERT INTO sys.t1 VALUES (2, 'two')"), 0);
    ASSERT_EQ(Exec(*m_a, "CREATE ROLE some_role"), 0);
    EXPECT_EQ(Count(*m_b), "1");
}

TEST_F(TwoSessions, ExclusiveLockMakesTheOtherNowaitFail) {
    ASSERT_EQ(Exec(*m_a, "lock table sys.t1 in exclusive mode nowait"), 0);
    int code = 0;
    std::string error;
    EXPECT_EQ(Exec(*m_b, "lock table sys.t1 in exclusive mode nowait", &code, &error), -1);
    EXPECT_EQ(error, "ORA-00054: resource busy and acquire with NOWAIT specified");
    EXPECT_EQ(Exec(*m_b, "INSERT INTO sys.t1 VALUES (1, 'x')", &code), -1);
    EXPECT_EQ(code, 54);
    EXPECT_EQ(Exec(*m_b, "DROP TABLE sys.t1", &code), -1);
    EXPECT_EQ(code, 54);
    ASSERT_EQ(m_a->commit(0), 0);
    EXPECT_EQ(Exec(*m_b, "lock table sys.t1 in exclusive mode nowait"), 0);
}

TEST_F(TwoSessions, UncommittedDmlBlocksAnExclusiveLock) {
    ASSERT_EQ(Exec(*m_a, "DELETE FROM sys.t1"), 0);
    int code = 0;
    EXPECT_EQ(Exec(*m_b, "lock table sys.t1 in exclusive mode nowait", &code), -1);
    EXPECT_EQ(code, 54);
    m_a.reset(); // ending a session rolls back and frees its locks
    EXPECT_EQ(Exec(*m_b, "lock table sys.t1 in exclusive mode nowait"), 0);
}

TEST_F(TwoSessions, ConstraintsAndTypesAreChecked) {
    int code = 0;
    ASSERT_EQ(Exec(*m_a, "INSERT INTO sys.t1 VALUES (1, 'one')"), 0);
    EXPECT_EQ(Exec(*m_a, "INSERT INTO sys.t1 VALUES (1, 'again')", &code), -1);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(Exec(*m_a, "INSERT INTO sys.t1 (id) VALUES (2)", &code), -1);
    EXPECT_EQ(code, 1400);
    EXPECT_EQ(Exec(*m_a, "INSERT INTO sys.t1 VALUES ('x', 'y')", &code), -1);
    EXPECT_EQ(code, 1722);
    EXPECT_EQ(Exec(*m_a, "INSERT INTO sys.t1 VALUES (3, 'far too long a name')", &code), -1);
    EXPECT_EQ(code, 12899);
    EXPECT_EQ(Exec(*m_a, "INSERT INTO sys.t1 VALUES (3)", &code), -1);
    EXPECT_EQ(code, 947);
    ASSERT_EQ(Exec(*m_a, "UPDATE sys.t1 SET name = 'uno' WHERE id = 1"), 0);
    EXPECT_EQ(Query(*m_a, "SELECT name FROM sys.t1 WHERE id = 1").rows.at(0).at(0), "uno");
}

TEST_F(SandboxTest, StatePersistsAcrossReopening) {
    {
        auto s = Sys("ORA8I");
        ASSERT_TRUE(s);
        ASSERT_EQ(Exec(*s, "CREATE USER keeper IDENTIFIED BY x"), 0);
        ASSERT_EQ(Exec(*s, "CREATE TABLE sys.kept (a NUMBER)"), 0);
        ASSERT_EQ(Exec(*s, "INSERT INTO sys.kept VALUES (42)"), 0);
        ASSERT_EQ(s->commit(0), 0);
        ASSERT_EQ(Exec(*s, "INSERT INTO sys.kept VALUES (43)"), 0); // never committed
    }
    // Every session closed: the next one opens the file again.
    auto s = Sys("ORA8I");
    ASSERT_TRUE(s);
    EXPECT_EQ(Query(*s, "SELECT count(1) FROM sys.dba_users WHERE username = 'KEEPER'").rows.at(0).at(0), "1");
    auto rows = Query(*s, "SELECT a FROM sys.kept");
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0][0], "42");
}

TEST_F(SandboxTest, ResetPutsTheSeedBack) {
    auto s = Sys("ORA9I");
    ASSERT_TRUE(s);
    ASSERT_EQ(Exec(*s, "CREATE USER gone IDENTIFIED BY x"), 0);
    s.reset();
    std::string error;
    ASSERT_TRUE(sandbox::ResetDatabase("ORA9I", {}, &error)) << error;
    s = Sys("ORA9I");
    EXPECT_EQ(Query(*s, "SELECT count(*) FROM dba_users WHERE username = 'GONE'").rows.at(0).at(0), "0");
}

TEST_F(SandboxTest, FaultRulesFailOrWarnTheChosenNumberOfTimes) {
    std::string error;
    ASSERT_TRUE(sandbox::AddFaultRule("ORA10G", {0, "create role", 1031, false, 2}, &error)) << error;
    ASSERT_TRUE(sandbox::AddFaultRule("ORA10G", {0, "GRANT EXECUTE", 0, true, -1}, &error)) << error;
    auto s = Sys("ORA10G");
    ASSERT_TRUE(s);
    int code = 0;
    EXPECT_EQ(Exec(*s, "CREATE ROLE r1", &code, &error), -1);
    EXPECT_EQ(error, "ORA-01031: insufficient privileges");
    EXPECT_EQ(Exec(*s, "CREATE ROLE r1", &code), -1);
    EXPECT_EQ(Exec(*s, "CREATE ROLE r1"), 0) << "the rule was used up";
    EXPECT_EQ(Exec(*s, "GRANT EXECUTE ON sys.dbms_output TO PUBLIC", &code, &error), 1);
    EXPECT_EQ(error, "ORA-24344: success with compilation error");
    std::vector<sandbox::FaultRule> rules;
    ASSERT_TRUE(sandbox::ListFaultRules("ORA10G", rules, &error));
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].timesLeft, 0);
    ASSERT_TRUE(sandbox::ClearFaultRules("ORA10G", &error));
    EXPECT_EQ(Exec(*s, "GRANT EXECUTE ON sys.dbms_output TO PUBLIC"), 0);
}

TEST_F(SandboxTest, LatencyDelaysEveryRoundTrip) {
    auto s = Sys("ORA10G");
    ASSERT_TRUE(s);
    setenv("TAMREL_SANDBOX_LATENCY_MS", "30", 1);
    auto start = std::chrono::steady_clock::now();
    Exec(*s, "ALTER SESSION SET NLS_SORT='BINARY'");
    auto elapsed = std::chrono::steady_clock::now() - start;
    unsetenv("TAMREL_SANDBOX_LATENCY_MS");
    EXPECT_GE(elapsed, std::chrono::milliseconds(30));
}

TEST_F(SandboxTest, StatementOutlivingItsSessionFailsCleanly) {
    auto s = Sys("ORA10G");
    ASSERT_TRUE(s);
    COCIStmt stmt;
    ASSERT_EQ(stmt.startUp(s.get(), false), 0);
    s.reset();
    EXPECT_NE(stmt.execute("SELECT 1 FROM dual"), 0);
    EXPECT_EQ(stmt.getSQLCode(), 3114);
}

} // namespace
} // namespace tamrel::test
