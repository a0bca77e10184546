// The rules of single steps: tolerated errors, the table scripts' question, success with
// information, the version table's lock, and the abort check points.
#include "InstallerTestSupport.h"

#include "db/COCISession.h"
#include "db/COCIStmt.h"
#include "db/sandbox/SandboxApi.h"

namespace tamrel::test {
namespace {

// A session of its own beside the installer's, as another administrator would have.
bool ConnectAsSysdba(COCISession& session, const char* service) {
    session.setServiceName(service);
    session.setUser("SYS");
    session.setPassword("change_on_install");
    session.m_nConnectMode = 2;
    return session.startUp() == 0;
}

TEST_F(CInstallerTest, MissingTablesAndAnExistingOptionTablePassSilently) {
    {
        CTestInstaller first; // DROP TABLE of tables that do not exist: ORA-00942 passes
        ASSERT_TRUE(first.Run(kSys9i));
    }
    // The option table is kept, rows and all: its CREATE TABLE meets ORA-00955 and passes.
    COCISession dba;
    ASSERT_TRUE(ConnectAsSysdba(dba, "ORA9I")) << dba.getLastError();
    ASSERT_EQ(dba.execute("INSERT INTO tamrel.tamrel_option (name, value) VALUES ('LANG', 'KO')"), 0)
        << dba.getLastError();
    ASSERT_EQ(dba.commit(), 0);
    dba.shutDown();
    CTestInstaller second;
    ASSERT_TRUE(second.Run(kSys9i));
    EXPECT_TRUE(m_messages.Texts().empty()) << ::testing::PrintToString(m_messages.Texts());
    EXPECT_EQ(SandboxColumn("ORA9I", "SELECT value FROM tamrel.tamrel_option"), std::vector<std::string>{"KO"});
}

TEST_F(CInstallerTest, NameInUseForAnotherTableAsksWithTheErrorText) {
    CTestInstaller engine;
    ASSERT_TRUE(engine.Connect(kSys9i));
    AddFault("ORA9I", "CREATE TABLE tamrel_snapshot", 955);
    EXPECT_FALSE(engine.Run(kSys9i));
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    const Message question = m_messages.Messages()[0];
    EXPECT_EQ(question.text, "Error while creating TABLE 'release'\r\n\r\n"
                             "ORA-00955: name is already used by an existing object\r\n\r\nContinue installation?");
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_EQ(question.defaultAnswer, MsgAnswer::No);
}

TEST_F(CInstallerTest, YesSkipsTheRestOfTheScriptAndTheRunGoesOn) {
    CTestInstaller engine;
    ASSERT_TRUE(engine.Connect(kSys9i));
    AddFault("ORA9I", "CREATE INDEX tamrel_snapshot_i1", 1031);
    m_messages.QueueAnswer(MsgAnswer::Yes);
    EXPECT_TRUE(engine.Run(kSys9i)) << ::testing::PrintToString(m_messages.Texts());
    // The grant after the failing statement in the same script was not sent.
    EXPECT_EQ(SandboxScalar("ORA9I", "SELECT count(*) FROM dba_tab_privs WHERE table_name = 'TAMREL_SNAPSHOT'"), "0");
    EXPECT_EQ(SandboxScalar("ORA9I", "SELECT catalog_version FROM tamrel.tamrel_catalog_version"), "3.1.5.11");
}

TEST_F(CInstallerTest, NoStopsTheInstallation) {
    CTestInstaller engine;
    ASSERT_TRUE(engine.Connect(kSys9i));
    AddFault("ORA9I", "CREATE INDEX tamrel_snapshot_i1", 1031);
    m_messages.QueueAnswer(MsgAnswer::No);
    EXPECT_FALSE(engine.Run(kSys9i));
    EXPECT_EQ(engine.display.LastPhase(), "Failed");
    EXPECT_TRUE(engine.display.Visible()) << "the progress bar stays after a failed tables step";
    EXPECT_EQ(engine.Log().back(), "  Creating snapshot tables");
}

TEST_F(CInstallerTest, SuccessWithInformationFailsAViewAndAPlsqlUnit) {
    for (const char* match :
         {"CREATE OR REPLACE VIEW tamrel_session_v", "CREATE OR REPLACE PACKAGE BODY tamrel_util"}) {
        m_messages.Clear();
        CTestInstaller engine;
        ASSERT_TRUE(engine.Connect(kSys10g));
        AddFault("ORA10G", match, 24344, true);
        EXPECT_FALSE(engine.Run(kSys10g)) << match;
        EXPECT_TRUE(FaultsUsedUp("ORA10G"));
        EXPECT_EQ(engine.display.LastPhase(), "Failed");
        ASSERT_EQ(m_messages.Messages().size(), 1u) << match;
        EXPECT_EQ(m_messages.Messages()[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(m_messages.Messages()[0].icon, MsgIcon::None);
    }
}

TEST_F(CInstallerTest, TableStatementWithInformationCountsAsSuccess) {
    CTestInstaller engine;
    ASSERT_TRUE(engine.Connect(kSys10g));
    AddFault("ORA10G", "CREATE INDEX tamrel_snapshot_i1", 24344, true);
    EXPECT_TRUE(engine.Run(kSys10g)) << ::testing::PrintToString(m_messages.Texts());
}

TEST_F(CInstallerTest, VersionTableLockedBySecondSessionStopsWithoutWaiting) {
    {
        CTestInstaller first;
        ASSERT_TRUE(first.Run(kSys10g));
    }
    // Another session holds the version table; its drop cannot go through.
    COCISession other;
    ASSERT_TRUE(ConnectAsSysdba(other, "ORA10G")) << other.getLastError();
    ASSERT_EQ(other.execute("lock table tamrel.tamrel_catalog_version in exclusive mode nowait"), 0)
        << other.getLastError();

    CTestInstaller engine;
    EXPECT_FALSE(engine.Run(kSys10g));
    ASSERT_FALSE(m_messages.Texts().empty());
    const std::string text = m_messages.Texts().back();
    EXPECT_EQ(text.rfind("Error while dropping TABLE 'TAMREL.TAMREL_CATALOG_VERSION'\r\n\r\nORA-00054", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 33), "\r\n\r\nCannot continue installation.");
    EXPECT_EQ(m_messages.Messages().back().icon, MsgIcon::Stop);
    other.shutDown();
}

TEST_F(CInstallerTest, LockRefusedShowsOnlyTheLockMessage) {
    CTestInstaller engine;
    ASSERT_TRUE(engine.Connect(kSys10g));
    AddFault("ORA10G", "lock table tamrel.tamrel_catalog_version", 54);
    EXPECT_FALSE(engine.Run(kSys10g));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Catalog version table is locked by another user.\r\n\r\n"
                                                           "Cannot continue installation."});
}

// An abort requested when a given log line appears, and how the run ends.
struct AbortCase {
    const char* trigger;
    const char* phase;
    const char* lastLog;
    bool message; // "Installation failed." shown (the step reported as failed)
};

class AbortPoint : public CInstallerTest, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(AbortPoint, StopsThereAndKeepsTheDbaSession) {
    const AbortCase& c = GetParam();
    CTestInstaller engine;
    engine.onLog = [&engine, &c](const std::string& line) {
        if (line == c.trigger)
            engine.RequestAbort();
    };
    EXPECT_FALSE(engine.Run(kSys10g));
    EXPECT_FALSE(engine.RunSucceeded());
    EXPECT_EQ(engine.display.LastPhase(), c.phase);
    EXPECT_EQ(engine.Log().back(), c.lastLog);
    EXPECT_EQ(m_messages.Texts(),
              c.message ? std::vector<std::string>{"Installation failed."} : std::vector<std::string>{});
    EXPECT_NE(engine.DbaSession(), nullptr);
    EXPECT_EQ(engine.OwnerSession(), nullptr);
}

const AbortCase kAbortCases[] = {
    // The catalog owner step refuses to start once the flag is up.
    {"role created.", "Failed to create user.", "User creation failed.", true},
    {"Granting Privilege - Step 2", "Aborted by user", "Granting Privilege for Oracle 9i specific", false},
    // Inside a name list: the step stops after the current name and counts as failed.
    {"  Creating SysView TV_$SESSION", "Failed to create system view.", "System View creation failed.", true},
    {"SysViews created.", "Aborted by user", "SysViews created.", false},
    {"  Publishing Package DBMS_OUTPUT", "Failed to create system packages.", "System Packages creation failed.", true},
    {"SysPackages published.", "Aborted by user", "SysPackages published.", false},
    // On the owner session the steps stop after the current script, view or unit.
    {"  Creating table tamrel_option", "Failed", "  Dropping old tables", false},
    {"  Creating View TAMREL_SESSION_V", "Failed", "    Publishing View TAMREL_SESSION_V", false},
    {"  Creating PL/SQL object TAMREL_UTIL", "Failed", "    Publishing PL/SQL object TAMREL_UTIL", false},
    {"Creating Version Information", "Failed", "Creating Version Information", false},
};

INSTANTIATE_TEST_SUITE_P(CheckPoints, AbortPoint, ::testing::ValuesIn(kAbortCases),
                         [](const auto& info) { return "Point" + std::to_string(info.index); });

TEST_F(CInstallerTest, AbortDuringPreparationCreatesNothing) {
    CTestInstaller engine;
    engine.onPrepare = [&engine] {
        engine.RequestAbort();
        return true;
    };
    EXPECT_FALSE(engine.Run(kSys10g));
    EXPECT_EQ(engine.display.Phases(), std::vector<std::string>{"Aborted by user"});
    EXPECT_TRUE(engine.Log().empty());
    EXPECT_EQ(SandboxScalar("ORA10G", "SELECT count(*) FROM dba_users WHERE username = 'TAMREL'"), "0");
}

TEST_F(CInstallerTest, FailedPreparationEndsTheRunQuietly) {
    CTestInstaller engine;
    engine.onPrepare = [] { return false; };
    EXPECT_FALSE(engine.Run(kSys10g));
    EXPECT_TRUE(engine.display.Phases().empty());
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_NE(engine.DbaSession(), nullptr);
}

TEST_F(CInstallerTest, DestroyingTheOwnerReleasesItsSessions) {
    {
        CTestInstaller engine;
        ASSERT_TRUE(engine.Connect(kSys10g));
        ASSERT_EQ(engine.DbaSession()->execute("lock table sys.dual in exclusive mode nowait"), 0)
            << engine.DbaSession()->getLastError();
    }
    // The lock went with the session.
    sandbox::SqlResult result = sandbox::RunAsSysdba("ORA10G", "lock table sys.dual in exclusive mode nowait");
    EXPECT_EQ(result.status, 0) << result.error.text;
}

} // namespace
} // namespace tamrel::test
