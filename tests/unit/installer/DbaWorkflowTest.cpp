// The connect-and-run workflow every front end shares: what the log and the message boxes
// say for a connection and a stored entry, and a held session the server has ended.
#include "InstallerTestSupport.h"

#include "config/ConfigList.h"
#include "db/COCISession.h"
#include "db/sandbox/SandboxApi.h"
#include "installer/DbaWorkflow.h"

namespace tamrel::test {
namespace {

DbaAccount AccountOf(const SandboxAccount& account) {
    return {account.user, account.password, account.service, account.connectMode == 2 ? 1 : 0};
}

void StoreEntry(const SandboxAccount& account, const std::string& password) {
    ConfigValues values{account.service, account.user, account.connectMode == 2 ? 1 : 0, "USERS", "TEMP", password};
    ConfigEntry entry{};
    ASSERT_TRUE(MakeConfigEntry(values, entry));
    ASSERT_TRUE(SaveConfigEntry(entry));
}

std::vector<std::string> Head(std::vector<std::string> lines, size_t count) {
    lines.resize(std::min(lines.size(), count));
    return lines;
}

using DbaWorkflowTest = CInstallerTest;

// The batch form and the interactive form differ only in what the user sees.
TEST_F(DbaWorkflowTest, ConnectionFailureMessagesFollowTheFrontEnd) {
    struct Case {
        const char* name;
        bool batch;
        std::string text;
        MsgIcon icon;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"batch", true, "Cannot connect to DBMS\n\nORA-01017", MsgIcon::None, {"Connecting ......", ""}},
        {"interactive", false, "Connection failure.\n\nORA-01017", MsgIcon::Stop, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.Clear();
        CTestInstaller engine;
        DbaAccount account = AccountOf(kSys10g);
        account.password = "wrong";
        ConnectFeedback feedback = c.batch ? BatchConnectFeedback([&](const std::string& l) { engine.AppendLog(l); })
                                           : InteractiveConnectFeedback({}, {});
        EXPECT_FALSE(engine.ConnectDba(account, feedback));
        EXPECT_FALSE(engine.IsConnected());
        EXPECT_EQ(engine.DbaSession(), nullptr);
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        const Message shown = m_messages.Messages()[0];
        EXPECT_EQ(shown.text.substr(0, c.text.size()), c.text);
        EXPECT_EQ(shown.icon, c.icon);
        EXPECT_EQ(engine.Log(), c.log);
    }
}

TEST_F(DbaWorkflowTest, ANewConnectionLetsTheHeldSessionGoFirst) {
    CTestInstaller engine;
    ConnectFeedback feedback = BatchConnectFeedback([&](const std::string& l) { engine.AppendLog(l); });
    ASSERT_TRUE(engine.ConnectDba(AccountOf(kSys10g), feedback));
    EXPECT_TRUE(engine.IsConnected());
    ASSERT_NE(engine.DbaSession(), nullptr);
    EXPECT_EQ(engine.Log(), (std::vector<std::string>{"Connecting ......", "Connected", ""}));
    ASSERT_TRUE(engine.ConnectDba(AccountOf(kSys9i), feedback));
    EXPECT_EQ(engine.DbaSession()->m_nMajorVersion, 9);
    // The first session is gone from the server, not only from the engine.
    EXPECT_EQ(SandboxScalar("ORA10G", "SELECT count(*) FROM v$session WHERE username = 'SYS' AND program = 'tamrel'"),
              "0");
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(DbaWorkflowTest, AStoredEntryRunsWithItsOwnAccountAndTablespaces) {
    StoreEntry(kSys10g, kSys10g.password);
    CTestInstaller engine;
    engine.SetPhaseCtrl(&engine.display);
    ASSERT_TRUE(engine.RunStoredEntry("ora10g")) << ::testing::PrintToString(m_messages.Texts());
    std::vector<std::string> log = engine.Log();
    EXPECT_EQ(Head(log, 4),
              (std::vector<std::string>{"ora10g : start installation.", "Connecting ......", "Connected", ""}));
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "Finished Successfully.");
    EXPECT_EQ(log.back(), "");
    EXPECT_EQ(engine.display.LastPhase(), "Finished Successfully.");
    EXPECT_EQ(engine.ServiceName(), "ORA10G");
    EXPECT_EQ(engine.DefaultTablespace(), "USERS");
    EXPECT_FALSE(engine.IsRunning());
    EXPECT_EQ(engine.DbaSession(), nullptr) << "a complete run releases the DBA session";
    EXPECT_EQ(SandboxScalar("ORA10G", "SELECT default_tablespace FROM dba_users WHERE username = 'TAMREL'"), "USERS");
}

TEST_F(DbaWorkflowTest, AStoredEntryThatFailsEndsWithoutTheSuccessLines) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        size_t messages;
    };
    const Case cases[] = {
        {"no such entry in the list", [] { StoreEntry(kSys9i, kSys9i.password); }, 0},
        {"wrong stored password", [] { StoreEntry(kSys10g, "wrong"); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveConfigEntries("ORA10G");
        m_messages.Clear();
        c.prepare();
        CTestInstaller engine;
        EXPECT_FALSE(engine.RunStoredEntry("ORA10G"));
        EXPECT_FALSE(engine.RunSucceeded());
        EXPECT_FALSE(engine.IsRunning());
        EXPECT_EQ(m_messages.Messages().size(), c.messages);
        for (const std::string& line : engine.Log())
            EXPECT_NE(line, "Finished Successfully.");
    }
}

TEST_F(DbaWorkflowTest, ALiveSessionIsKeptAsItIs) {
    CTestInstaller engine;
    ASSERT_TRUE(engine.ConnectDba(AccountOf(kSys10g), InteractiveConnectFeedback({}, {})));
    COCISession* held = engine.DbaSession();
    ASSERT_TRUE(engine.ReviveDbaSession(AccountOf(kSys10g)));
    EXPECT_EQ(engine.DbaSession(), held);
    EXPECT_TRUE(engine.Log().empty());
}

// A failed run keeps its session for another attempt; when the server has ended it
// meanwhile, the next attempt connects again once and says so, then succeeds.
TEST_F(DbaWorkflowTest, ASessionTheServerEndedIsOpenedAgainBeforeTheNextRun) {
    CTestInstaller engine;
    ASSERT_TRUE(engine.Connect(kSys10g));
    AddFault("ORA10G", "CREATE USER TAMREL", 1031);
    ASSERT_FALSE(engine.Run(kSys10g));
    ASSERT_NE(engine.DbaSession(), nullptr);
    std::string error;
    ASSERT_TRUE(sandbox::KillSessions("ORA10G", &error)) << error;
    m_messages.Clear();

    ASSERT_TRUE(engine.ReviveDbaSession(AccountOf(kSys10g))) << ::testing::PrintToString(m_messages.Texts());
    std::vector<std::string> log = engine.Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "The session to ORA10G has ended (ORA-00028); connecting again.");
    EXPECT_EQ(log.back(), "Connected");
    EXPECT_TRUE(engine.Run(kSys10g)) << ::testing::PrintToString(m_messages.Texts());
}

TEST_F(DbaWorkflowTest, AKilledSessionAnswersOnceKilledThenNotLoggedOn) {
    CTestInstaller engine;
    ASSERT_TRUE(engine.Connect(kSys10g));
    std::string error;
    ASSERT_TRUE(sandbox::KillSessions("ORA10G", &error)) << error;
    COCISession* session = engine.DbaSession();
    EXPECT_NE(session->execute("ALTER SESSION SET NLS_SORT='BINARY'"), 0);
    EXPECT_EQ(session->getSQLCode(), 28);
    EXPECT_NE(session->execute("ALTER SESSION SET NLS_SORT='BINARY'"), 0);
    EXPECT_EQ(session->getSQLCode(), 1012);
    // Connections made after the kill are not affected.
    CTestInstaller other;
    ASSERT_TRUE(other.Connect(kSys10g));
    EXPECT_EQ(other.DbaSession()->execute("ALTER SESSION SET NLS_SORT='BINARY'"), 0);
}

TEST_F(DbaWorkflowTest, ADeadSessionThatCannotBeOpenedAgainFailsWithTheConnectionMessage) {
    CTestInstaller engine;
    ASSERT_TRUE(engine.Connect(kSys10g));
    std::string error;
    ASSERT_TRUE(sandbox::KillSessions("ORA10G", &error)) << error;
    DbaAccount account = AccountOf(kSys10g);
    account.password = "no longer valid";
    EXPECT_FALSE(engine.ReviveDbaSession(account));
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_EQ(m_messages.Texts()[0].rfind("Connection failure.", 0), 0u);
}

// The root of a container database is refused at the connection, whichever front end
// connects, before anything is created there; a pluggable database goes on as usual.
TEST_F(DbaWorkflowTest, TheRootOfAContainerDatabaseIsRefusedBeforeAnyChange) {
    const SandboxAccount root{"ORA23AI", "SYS", "change_on_install", 2, "10g", 23};
    const SandboxAccount pdb{"ORA23AI_PDB1", "SYS", "change_on_install", 2, "10g", 23};
    StoreEntry(root, root.password);
    CTestInstaller engine;
    EXPECT_FALSE(engine.RunStoredEntry("ORA23AI"));
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_NE(m_messages.Texts()[0].find("ORA23AI_PDB1"), std::string::npos) << m_messages.Texts()[0];
    EXPECT_FALSE(engine.IsConnected());
    EXPECT_EQ(SandboxScalar("ORA23AI", "SELECT count(*) FROM dba_users WHERE username = 'TAMREL'"), "0");
    EXPECT_EQ(SandboxScalar("ORA23AI", "SELECT count(*) FROM dba_roles WHERE role = 'TAMREL_MONITORING_ROLE'"), "0");

    m_messages.Clear();
    CTestInstaller inPdb;
    ASSERT_TRUE(inPdb.ConnectDba(AccountOf(pdb), InteractiveConnectFeedback({}, {})));
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST(DeadSessionCodes, OnlyTheCodesOfALostSessionCount) {
    for (int code : {28, 1012, 2396, 3113, 3114, 3135})
        EXPECT_TRUE(IsDeadSessionCode(code)) << code;
    for (int code : {0, 942, 1017, 1031, 12154, 54})
        EXPECT_FALSE(IsDeadSessionCode(code)) << code;
}

} // namespace
} // namespace tamrel::test
