// How complete the catalog is, read on a DBA session against the fixture catalog
// (tables TAMREL_OPTION and TAMREL_SNAPSHOT, view TAMREL_SESSION_V, package TAMREL_UTIL).
#include "InstallerTestSupport.h"

#include "db/sandbox/SandboxApi.h"
#include "installer/CatalogState.h"

namespace tamrel::test {
namespace {

const std::vector<std::string> kFixtureObjects = {"TAMREL_OPTION", "TAMREL_SNAPSHOT", "TAMREL_SESSION_V",
                                                  "TAMREL_UTIL"};

class CatalogStateTest : public CInstallerTest {
protected:
    CatalogState Read(const SandboxAccount& account = kSys10g) {
        CTestInstaller reader;
        EXPECT_TRUE(reader.Connect(account));
        CatalogState state;
        EXPECT_TRUE(ReadCatalogState(reader.DbaSession(), account.label, state));
        return state;
    }
    static void AsSysdba(const std::string& sql) {
        sandbox::SqlResult r = sandbox::RunAsSysdba("ORA10G", sql);
        ASSERT_NE(r.status, -1) << sql << ": " << r.error.text;
    }
};

TEST_F(CatalogStateTest, ExpectedObjectsComeFromTableScriptsAndObjectFiles) {
    // A package's specification and body files name one object; DROP TABLE names none.
    EXPECT_EQ(ExpectedCatalogObjects("10g"), kFixtureObjects);
    // A label without files of its own still has the common table scripts.
    EXPECT_EQ(ExpectedCatalogObjects("11x"), std::vector<std::string>{"TAMREL_OPTION"});
}

TEST_F(CatalogStateTest, NoOwnerIsNotInstalled) {
    CatalogState state = Read();
    EXPECT_FALSE(state.ownerExists);
    EXPECT_FALSE(state.complete);
    EXPECT_EQ(state.missing, kFixtureObjects);
    EXPECT_EQ(CatalogStateText(state), "not installed");
}

TEST_F(CatalogStateTest, CompleteInstallationIsComplete) {
    CTestInstaller installer;
    ASSERT_TRUE(installer.Run(kSys10g));
    CatalogState state = Read();
    EXPECT_TRUE(state.ownerExists);
    EXPECT_TRUE(state.versionRead);
    EXPECT_EQ(state.version, "3.1.5.11");
    EXPECT_EQ(state.expectedCount, 4);
    EXPECT_EQ(state.presentCount, 4);
    EXPECT_TRUE(state.missing.empty());
    EXPECT_TRUE(state.invalid.empty());
    EXPECT_FALSE(state.lastRunUnfinished);
    EXPECT_TRUE(state.complete);
    EXPECT_EQ(CatalogStateText(state), "3.1.5.11");

    // A second complete run (option table kept, the rest created again) stays complete.
    CTestInstaller again;
    ASSERT_TRUE(again.Run(kSys10g));
    EXPECT_TRUE(Read().complete);
}

// The version row of an earlier complete run stays when a later run fails part-way.
TEST_F(CatalogStateTest, RunThatFailedAfterAnEarlierCompleteOneIsIncomplete) {
    struct Case {
        const char* match;
        int code;
    };
    for (const Case& c : {Case{"CREATE OR REPLACE VIEW tamrel_session_v", 942},
                          Case{"CREATE OR REPLACE PACKAGE BODY tamrel_util", 1031}}) {
        SCOPED_TRACE(c.match);
        CTestInstaller first;
        ASSERT_TRUE(first.Run(kSys10g));
        AddFault("ORA10G", c.match, c.code);
        CTestInstaller failing;
        EXPECT_FALSE(failing.Run(kSys10g));
        ASSERT_TRUE(FaultsUsedUp("ORA10G"));
        CatalogState state = Read();
        EXPECT_TRUE(state.versionRead);
        EXPECT_EQ(state.version, "3.1.5.11");
        EXPECT_TRUE(state.lastRunUnfinished);
        EXPECT_FALSE(state.complete);
        EXPECT_NE(CatalogStateText(state).find("3.1.5.11, incomplete: the last installation did not finish"),
                  std::string::npos)
            << CatalogStateText(state);
        // The next complete run repairs it.
        CTestInstaller repair;
        ASSERT_TRUE(repair.Run(kSys10g));
        EXPECT_TRUE(Read().complete);
    }
}

TEST_F(CatalogStateTest, FirstRunThatFailedNamesWhatIsMissing) {
    AddFault("ORA10G", "CREATE OR REPLACE VIEW tamrel_session_v", 942);
    CTestInstaller failing;
    EXPECT_FALSE(failing.Run(kSys10g));
    CatalogState state = Read();
    EXPECT_TRUE(state.ownerExists);
    EXPECT_FALSE(state.versionRead);
    EXPECT_EQ(state.missing, (std::vector<std::string>{"TAMREL_SESSION_V", "TAMREL_UTIL"}));
    EXPECT_EQ(state.presentCount, 2);
    EXPECT_FALSE(state.complete);
    EXPECT_EQ(CatalogStateText(state), "installed (version unknown), incomplete: 2 of 4 objects missing "
                                       "(TAMREL_SESSION_V, TAMREL_UTIL), no version row");
}

TEST_F(CatalogStateTest, DroppedAndInvalidObjectsAreNamed) {
    CTestInstaller installer;
    ASSERT_TRUE(installer.Run(kSys10g));
    AsSysdba("DROP VIEW tamrel.tamrel_session_v");
    // A body that leaves out its specification's function is stored INVALID (PLS-00323).
    AsSysdba("CREATE OR REPLACE PACKAGE BODY tamrel.tamrel_util AS\n  PROCEDURE other IS\n  BEGIN\n    NULL;\n"
             "  END;\nEND tamrel_util;");
    CatalogState state = Read();
    EXPECT_EQ(state.missing, std::vector<std::string>{"TAMREL_SESSION_V"});
    ASSERT_EQ(state.invalid.size(), 1u);
    EXPECT_EQ(state.invalid[0].name, "TAMREL_UTIL");
    EXPECT_EQ(state.invalid[0].type, "PACKAGE BODY");
    EXPECT_EQ(state.invalid[0].firstError.rfind("PLS-00323: subprogram or cursor 'VERSION'", 0), 0u)
        << state.invalid[0].firstError;
    EXPECT_FALSE(state.lastRunUnfinished);
    EXPECT_FALSE(state.complete);
    EXPECT_EQ(CatalogStateText(state), "3.1.5.11, incomplete: 1 of 4 objects missing (TAMREL_SESSION_V), "
                                       "1 invalid (TAMREL_UTIL)");
}

TEST_F(CatalogStateTest, NoCatalogFilesForTheLabelIsNeverComplete) {
    CTestInstaller installer;
    ASSERT_TRUE(installer.Run(kSys10g));
    CTestInstaller reader;
    ASSERT_TRUE(reader.Connect(kSys10g));
    std::filesystem::remove_all(m_home.Path() / "Config");
    CatalogState state;
    ASSERT_TRUE(ReadCatalogState(reader.DbaSession(), "10g", state));
    EXPECT_FALSE(state.catalogFilesRead);
    EXPECT_FALSE(state.complete);
    EXPECT_NE(CatalogStateText(state).find("no catalog files"), std::string::npos);
}

} // namespace
} // namespace tamrel::test
