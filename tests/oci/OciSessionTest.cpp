// The Oracle client driver through the wrapper classes, the way the installer uses
// them, against the test client library (which answers from the sandbox).
#include "FakeClient.h"
#include "db/COCISession.h"
#include "db/COCIStmt.h"
#include "db/CRowAttribute.h"
#include "db/DbDriver.h"
#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

namespace {

class OciDriver : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_STREQ(tamrel::db::ActiveDriver().Name(), "oci"); }

    static std::unique_ptr<COCISession> Open(const std::string& service, const std::string& user,
                                             const std::string& password, int mode, int* status) {
        auto session = std::make_unique<COCISession>();
        session->setServiceName(service);
        session->setUser(user);
        session->setPassword(password);
        session->m_nConnectMode = mode;
        session->m_bThreaded = true;
        *status = session->startUp(false, false, false, false, false);
        return session;
    }
    static std::unique_ptr<COCISession> OpenSystem(const std::string& service = "ORA10G") {
        int status = -1;
        auto session = Open(service, "system", "manager", tamrel::db::kModeDefault, &status);
        EXPECT_EQ(status, 0) << session->getLastError(1);
        return session;
    }

    // The first column of every row of `sql`, with `binds` (placeholder, value).
    static std::vector<std::string> Column(COCISession& session, const std::string& sql,
                                           const std::vector<std::pair<std::string, std::string>>& binds = {}) {
        COCIStmt stmt;
        std::vector<std::string> values;
        EXPECT_EQ(stmt.startUp(&session, false), 0);
        EXPECT_EQ(stmt.prepare(sql), 0) << stmt.getLastError(1);
        for (const auto& [name, value] : binds) {
            void* handle = nullptr;
            EXPECT_EQ(stmt.bind(&handle, name.c_str(), value.data(), static_cast<int>(value.size()), 1), 0)
                << stmt.getLastError(1);
        }
        EXPECT_EQ(stmt.execute(0, 0, nullptr, nullptr, 0), 0) << stmt.getLastError(1);
        EXPECT_EQ(stmt.autoDefine(), 0) << stmt.getLastError(1);
        int status = 0;
        while ((status = stmt.fetch(1)) == 0)
            values.push_back(stmt.getDefineList()->toString(nullptr, nullptr));
        EXPECT_EQ(status, 100) << stmt.getLastError(1);
        return values;
    }

    tamrel::test::CTempHome m_home;
};

TEST_F(OciDriver, ConnectsWithTheModeAndReportsTheServerAsTheSandboxDoes) {
    const struct {
        const char* service;
        const char* user;
        const char* password;
        int mode;
        int code;                // 0: connects
        const char* sessionUser; // as written, like the sandbox driver
    } cases[] = {
        {"ORA10G", "system", "manager", 0, 0, "system"},
        {"ORA8I", "System", "manager", 0, 0, "System"},
        {"ORA7", "system", "manager", 0, 0, "system"},
        {"ORA19C", "system", "manager", 0, 0, "system"},
        {"", "system", "manager", 0, 0, "system"}, // the local default database
        {"ORA10G", "sys", "change_on_install", tamrel::db::kModeSysdba, 0, "sys"},
        {"ORA10G", "sys", "change_on_install", 0, 28009, nullptr}, // SYS needs SYSDBA from 9i on
        {"ORA10G", "system", "wrong", 0, 1017, nullptr},
        {"NO_SUCH_SERVICE", "system", "manager", 0, 12154, nullptr},
    };
    auto sandbox = tamrel::db::CreateSandboxDriver();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.service) + " " + c.user + " mode " + std::to_string(c.mode));
        int status = -1;
        auto session = Open(c.service, c.user, c.password, c.mode, &status);
        auto reference = sandbox->CreateSession();
        int expected = reference->Connect({c.service, c.user, c.password, c.mode});
        if (c.code != 0) {
            EXPECT_NE(status, 0);
            EXPECT_EQ(session->getSQLCode(), c.code);
            EXPECT_EQ(session->getLastError(1), reference->LastError().text);
            EXPECT_NE(expected, 0);
            continue;
        }
        ASSERT_EQ(status, 0) << session->getLastError(1);
        ASSERT_EQ(expected, 0) << reference->LastError().text;
        EXPECT_EQ(session->m_nMajorVersion, reference->Version().major);
        EXPECT_EQ(session->m_nMinorVersion, reference->Version().minor);
        EXPECT_EQ(session->m_strVersion, reference->Version().text);
        EXPECT_EQ(session->getUser(), c.sessionUser);
        EXPECT_EQ(session->shutDown(), 0);
    }
}

TEST_F(OciDriver, QueryWithBindsFetchesRowByRowAndStaysAtTheEnd) {
    auto session = OpenSystem();
    COCIStmt stmt;
    ASSERT_EQ(stmt.startUp(session.get(), false), 0);
    ASSERT_EQ(stmt.prepare("SELECT USERNAME, DEFAULT_TABLESPACE FROM DBA_USERS WHERE USERNAME = :u OR USERNAME = :v"),
              0)
        << stmt.getLastError(1);
    std::string sys = "SYS", system = "SYSTEM";
    void* bind = nullptr;
    ASSERT_EQ(stmt.bind(&bind, ":u", sys.data(), 3, 1), 0) << stmt.getLastError(1);
    ASSERT_EQ(stmt.bind(&bind, ":v", system.data(), 6, 1), 0) << stmt.getLastError(1);
    sys = "XXX"; // the driver keeps its own copy of a bound value
    ASSERT_EQ(stmt.execute(0, 0, nullptr, nullptr, 0), 0) << stmt.getLastError(1);
    ASSERT_EQ(stmt.autoDefine(), 0) << stmt.getLastError(1);
    ASSERT_NE(stmt.getDefineList(), nullptr);
    EXPECT_EQ(stmt.getDefineList()->name(), "USERNAME");
    ASSERT_NE(stmt.getDefineList()->m_pNext, nullptr);
    EXPECT_EQ(stmt.getDefineList()->m_pNext->name(), "DEFAULT_TABLESPACE");
    std::vector<std::string> users;
    while (stmt.fetch(1) == 0) {
        users.push_back(stmt.getDefineList()->toString(nullptr, nullptr));
        EXPECT_FALSE(stmt.getDefineList()->m_pNext->toString(nullptr, nullptr).empty());
    }
    std::sort(users.begin(), users.end());
    EXPECT_EQ(users, (std::vector<std::string>{"SYS", "SYSTEM"}));
    // Past the end: no more rows, however often it is asked, and no error.
    EXPECT_EQ(stmt.fetch(1), 100);
    EXPECT_EQ(stmt.fetch(1), 100);
    EXPECT_EQ(stmt.getSQLCode(), 0);
    EXPECT_EQ(stmt.shutDown(), 0);
}

TEST_F(OciDriver, NullValuesAndEmptyResults) {
    auto session = OpenSystem();
    EXPECT_TRUE(Column(*session, "SELECT USERNAME FROM DBA_USERS WHERE USERNAME = :u", {{":u", "NOBODY"}}).empty());
    ASSERT_EQ(session->execute("CREATE TABLE OCI_NULLS (A VARCHAR2(10), B VARCHAR2(10))"), 0)
        << session->getLastError(1);
    ASSERT_EQ(session->execute("INSERT INTO OCI_NULLS (A) VALUES ('x')"), 0) << session->getLastError(1);
    COCIStmt stmt;
    ASSERT_EQ(stmt.startUp(session.get(), false), 0);
    ASSERT_EQ(stmt.prepare("SELECT A, B FROM OCI_NULLS"), 0) << stmt.getLastError(1);
    ASSERT_EQ(stmt.execute(0, 0, nullptr, nullptr, 0), 0) << stmt.getLastError(1);
    ASSERT_EQ(stmt.autoDefine(), 0);
    ASSERT_EQ(stmt.fetch(1), 0) << stmt.getLastError(1);
    EXPECT_EQ(stmt.getDefineList()->toString(nullptr, nullptr), "x");
    EXPECT_TRUE(stmt.getDefineList()->m_pNext->isNull());
}

TEST_F(OciDriver, EachFailureReportsItsOwnErrorAndSuccessClearsIt) {
    auto session = OpenSystem();
    COCIStmt stmt;
    ASSERT_EQ(stmt.startUp(session.get(), false), 0);
    EXPECT_NE(stmt.execute("DROP TABLE OCI_NO_SUCH_TABLE"), 0);
    EXPECT_EQ(stmt.getSQLCode(), 942);
    EXPECT_EQ(stmt.getLastError(1), "ORA-00942: table or view does not exist");
    EXPECT_EQ(stmt.execute("CREATE TABLE OCI_TWICE (A NUMBER)"), 0) << stmt.getLastError(1);
    EXPECT_EQ(stmt.getSQLCode(), 0);
    EXPECT_EQ(stmt.getLastError(1), "");
    EXPECT_NE(stmt.execute("CREATE TABLE OCI_TWICE (A NUMBER)"), 0);
    EXPECT_EQ(stmt.getSQLCode(), 955);
    EXPECT_EQ(stmt.getLastError(1).rfind("ORA-00955: ", 0), 0u) << stmt.getLastError(1);
    // The session's own errors are apart from the statement's.
    EXPECT_NE(session->execute("DROP TABLE OCI_NO_SUCH_TABLE"), 0);
    EXPECT_EQ(session->getSQLCode(), 942);
    EXPECT_EQ(stmt.getSQLCode(), 955);
}

TEST_F(OciDriver, SuccessWithInformationIsKeptApartFromSuccess) {
    auto session = OpenSystem();
    COCIStmt stmt;
    ASSERT_EQ(stmt.startUp(session.get(), false), 0);
    // A package body without its specification is stored, with compilation errors.
    EXPECT_EQ(stmt.execute("CREATE OR REPLACE PACKAGE BODY OCI_LONELY AS END;"), 1);
    EXPECT_EQ(stmt.getSQLCode(), 24344);
    EXPECT_EQ(stmt.getLastError(1).rfind("ORA-24344", 0), 0u) << stmt.getLastError(1);
    EXPECT_EQ(session->execute("CREATE OR REPLACE PACKAGE BODY OCI_LONELY AS END;"), 1);
    EXPECT_EQ(session->getSQLCode(), 24344);
    EXPECT_EQ(stmt.execute("CREATE TABLE OCI_AFTER_INFO (A NUMBER)"), 0) << stmt.getLastError(1);
    EXPECT_EQ(stmt.getSQLCode(), 0);
}

// Fault rules of the server: a failure right after a success, and a success with
// information, each read from the client's error records as they come.
TEST_F(OciDriver, ServerFaultsReachTheCallerWithTheirOwnText) {
    auto session = OpenSystem();
    std::string error;
    ASSERT_TRUE(tamrel::sandbox::AddFaultRule("ORA10G", {0, "OCI_FAULTED", 1652, false, 1}, &error)) << error;
    ASSERT_TRUE(tamrel::sandbox::AddFaultRule("ORA10G", {0, "OCI_INFORMED", 0, true, 1}, &error)) << error;
    COCIStmt stmt;
    ASSERT_EQ(stmt.startUp(session.get(), false), 0);
    EXPECT_EQ(stmt.execute("CREATE TABLE OCI_BEFORE (A NUMBER)"), 0) << stmt.getLastError(1);
    EXPECT_NE(stmt.execute("CREATE TABLE OCI_FAULTED (A NUMBER)"), 0);
    EXPECT_EQ(stmt.getSQLCode(), 1652);
    EXPECT_EQ(stmt.getLastError(1).rfind("ORA-01652: ", 0), 0u) << stmt.getLastError(1);
    EXPECT_EQ(stmt.execute("CREATE TABLE OCI_FAULTED (A NUMBER)"), 0) << stmt.getLastError(1); // used up
    EXPECT_EQ(stmt.execute("CREATE TABLE OCI_INFORMED (A NUMBER)"), 1);
    EXPECT_NE(stmt.getLastError(1), "");
    EXPECT_TRUE(session->isSchemaAvailable("SYSTEM", "OCI_INFORMED", false));
}

TEST_F(OciDriver, ObjectLookupCommitAndTheFirstRow) {
    auto session = OpenSystem();
    EXPECT_TRUE(session->isSchemaAvailable("SYS", "DUAL", false)) << session->getLastError(1);
    EXPECT_FALSE(session->isSchemaAvailable("SYS", "OCI_NOT_THERE", false));
    EXPECT_FALSE(session->isSchemaAvailable("SYS' OR 'X' = 'X", "DUAL", false)); // values, never SQL text
    ASSERT_EQ(session->execute("CREATE TABLE OCI_COMMITTED (A VARCHAR2(10))"), 0) << session->getLastError(1);
    ASSERT_EQ(session->execute("INSERT INTO OCI_COMMITTED (A) VALUES ('one')"), 0) << session->getLastError(1);
    auto other = OpenSystem();
    EXPECT_TRUE(Column(*other, "SELECT A FROM SYSTEM.OCI_COMMITTED").empty()); // not committed yet
    EXPECT_EQ(session->commit(0), 0) << session->getLastError(1);
    EXPECT_EQ(Column(*other, "SELECT A FROM SYSTEM.OCI_COMMITTED"), std::vector<std::string>{"one"});
    CRowAttribute row;
    std::string error;
    EXPECT_TRUE(row.retrieve(other.get(), "SELECT A FROM SYSTEM.OCI_COMMITTED", nullptr, false, nullptr, &error))
        << error;
    EXPECT_EQ(row.getValue(0), "one");
    EXPECT_FALSE(row.retrieve(other.get(), "SELECT A FROM OCI_NO_SUCH_TABLE", nullptr, false, nullptr, &error));
    EXPECT_EQ(error, "ORA-00942: table or view does not exist");
}

// The client commits at logoff; the driver rolls back first, so uncommitted work is
// lost the same way under both drivers.
TEST_F(OciDriver, WorkNotCommittedIsRolledBackAtDisconnect) {
    auto session = OpenSystem();
    ASSERT_EQ(session->execute("CREATE TABLE OCI_ROLLED (A VARCHAR2(10))"), 0) << session->getLastError(1);
    ASSERT_EQ(session->execute("INSERT INTO OCI_ROLLED (A) VALUES ('kept')"), 0) << session->getLastError(1);
    ASSERT_EQ(session->commit(0), 0);
    ASSERT_EQ(session->execute("INSERT INTO OCI_ROLLED (A) VALUES ('lost')"), 0) << session->getLastError(1);
    session->shutDown();
    auto other = OpenSystem();
    EXPECT_EQ(Column(*other, "SELECT A FROM SYSTEM.OCI_ROLLED"), std::vector<std::string>{"kept"});
}

TEST_F(OciDriver, AStatementOutlivingItsSessionFailsWithoutHarm) {
    auto session = OpenSystem();
    int before = tamrel::test::FakeClientLiveHandles();
    auto stmt = std::make_unique<COCIStmt>();
    ASSERT_EQ(stmt->startUp(session.get(), false), 0);
    ASSERT_EQ(stmt->prepare("SELECT USERNAME FROM DBA_USERS"), 0);
    ASSERT_EQ(stmt->execute(0, 0, nullptr, nullptr, 0), 0);
    EXPECT_GT(tamrel::test::FakeClientLiveHandles(), before);
    session->shutDown();
    EXPECT_NE(stmt->fetch(1), 0);
    EXPECT_EQ(stmt->getSQLCode(), 3114);
    EXPECT_NE(stmt->execute("SELECT USERNAME FROM DBA_USERS"), 0);
    session.reset();
    stmt.reset();
    EXPECT_LT(tamrel::test::FakeClientLiveHandles(), before); // the session's handles went too
}

// Every session shares the process's one client environment: it must be a threaded one,
// or the workers' sessions on it fail (the test client refuses them, as a real client
// without OCI_THREADED would corrupt its state).
TEST_F(OciDriver, SessionsOnSeparateThreadsShareTheEnvironment) {
    auto mainSession = OpenSystem(); // the environment is created here, on this thread
    constexpr int kThreads = 4, kRounds = 25;
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&failures, t] {
            for (int i = 0; i < kRounds; ++i) {
                int status = -1;
                auto session = Open(t % 2 ? "ORA9I" : "ORA10G", "system", "manager", 0, &status);
                CRowAttribute row;
                if (status != 0 ||
                    !row.retrieve(session.get(), "SELECT USERNAME FROM DBA_USERS WHERE USERNAME = 'SYS'") ||
                    row.getValue(0) != "SYS")
                    ++failures[t];
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
    CRowAttribute row;
    EXPECT_TRUE(row.retrieve(mainSession.get(), "SELECT USERNAME FROM DBA_USERS WHERE USERNAME = 'SYSTEM'"));
}

} // namespace
