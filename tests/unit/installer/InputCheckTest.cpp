// Values from outside that would change SQL never reach the server, the owner password
// setting is checked and never shown, and the tablespace rules of the wizard's pages.
#include "InstallerTestSupport.h"

#include "db/COCISession.h"
#include "installer/CatalogOwnerPassword.h"
#include "installer/InstallerMessages.h"
#include "installer/SqlNames.h"
#include "installer/TablespacePlanner.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace tamrel::test {
namespace {

TEST(SqlNames, FormsOfTypedValues) {
    for (const char* good : {"USERS", "t", "TS_1$#"})
        EXPECT_TRUE(IsSimpleSqlName(good)) << good;
    for (const char* bad : {"", "1TS", "_TS", "TS X", "TS;DROP", "\"TS\"", "TS'", "TS-1"})
        EXPECT_FALSE(IsSimpleSqlName(bad)) << bad;
    for (const char* good : {"1", "10M", "500k", "2G", "1T"})
        EXPECT_TRUE(IsTablespaceSize(good)) << good;
    for (const char* bad : {"", "M", "10MB", "10 M", "1.5M", "10M REUSE", "-1", "10M'"})
        EXPECT_FALSE(IsTablespaceSize(bad)) << bad;
    for (const char* good : {"C:\\oradata\\x.dbf", "c:/x.dbf", "/u01/oradata/x.dbf"})
        EXPECT_TRUE(IsAbsoluteServerPath(good)) << good;
    for (const char* bad : {"", "x.dbf", "oradata/x.dbf", "\\\\share\\x.dbf", "\\x.dbf", "1:\\x"})
        EXPECT_FALSE(IsAbsoluteServerPath(bad)) << bad;
    EXPECT_FALSE(IsQuotableDatafilePath("/u01/x' SIZE 1M REUSE --.dbf"));
    EXPECT_FALSE(IsQuotableDatafilePath("/u01/x\n.dbf"));
}

// A name read from the dictionary goes into a statement in the one form the server reads
// back as that name: bare only when upper-case and simple.
TEST(SqlNames, ExactIdentifierOfADictionaryName) {
    const std::vector<std::pair<std::string, std::string>> named = {
        {"TAMREL_TS", "TAMREL_TS"},     {"tamrel_ts", "\"tamrel_ts\""},
        {"Tamrel_Ts", "\"Tamrel_Ts\""}, {"MY TS", "\"MY TS\""},
        {"TS;DROP", "\"TS;DROP\""},     {"1TS", "\"1TS\""},
        {"TS$#_1", "TS$#_1"},           {"DATEN\xc3\x84", "\"DATEN\xc3\x84\""}};
    for (const auto& [name, form] : named) {
        std::string text;
        EXPECT_TRUE(ExactSqlIdentifier(name, text)) << name;
        EXPECT_EQ(text, form) << name;
    }
    for (const char* bad : {"", "A\"B", "ZZ;\nGRANT DBA TO PUBLIC", "TS\t", "TS\x7f"}) {
        std::string text = "left over";
        EXPECT_FALSE(ExactSqlIdentifier(bad, text)) << bad;
        EXPECT_TRUE(text.empty()) << bad;
    }
}

TEST(CatalogOwnerPassword, FormAndScrubbing) {
    EXPECT_TRUE(IsValidCatalogOwnerPassword(kDefaultCatalogOwnerPassword));
    for (const char* bad :
         {"", "SHORT", "TMRL_CAT_3151_pw", "TMRL_CAT_3151_PW1", "TMRL CAT 3151 PW", "X'; DROP USER S"})
        EXPECT_FALSE(IsValidCatalogOwnerPassword(bad)) << bad;
    CMessageRecorder recorder;
    installer::ShowPlain(std::string("ORA-00922 near CREATE USER TAMREL IDENTIFIED BY ") +
                         kDefaultCatalogOwnerPassword);
    ASSERT_EQ(recorder.Texts().size(), 1u);
    EXPECT_EQ(recorder.Texts()[0].find(kDefaultCatalogOwnerPassword), std::string::npos);
    EXPECT_NE(recorder.Texts()[0].find("********"), std::string::npos);
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

TEST_F(CInstallerTest, WrongFormOwnerPasswordStopsBeforeAnyStatement) {
    ScopedEnv env(kCatalogOwnerPasswordVariable, "tamrel");
    CTestInstaller engine;
    EXPECT_FALSE(engine.Run(kSys10g));
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_NE(m_messages.Texts()[0].find(kCatalogOwnerPasswordVariable), std::string::npos);
    EXPECT_EQ(m_messages.Texts()[0].find("tamrel\n"), std::string::npos);
    EXPECT_EQ(m_messages.Messages()[0].icon, MsgIcon::Stop);
    EXPECT_TRUE(engine.Log().empty());
    EXPECT_EQ(SandboxScalar("ORA10G", "SELECT count(*) FROM dba_roles WHERE role = 'TAMREL_MONITORING_ROLE'"), "0");
}

TEST_F(CInstallerTest, OwnerPasswordSettingIsTheOneUsed) {
    ScopedEnv env(kCatalogOwnerPasswordVariable, "OTHER_PASSWORD_1");
    CTestInstaller engine;
    ASSERT_TRUE(engine.Run(kSys10g)) << ::testing::PrintToString(m_messages.Texts());
    COCISession owner;
    owner.setServiceName("ORA10G");
    owner.setUser("TAMREL");
    owner.setPassword("OTHER_PASSWORD_1");
    EXPECT_EQ(owner.startUp(), 0) << owner.getLastError();
    for (const auto& line : engine.Log())
        EXPECT_EQ(line.find("OTHER_PASSWORD_1"), std::string::npos) << line;
}

TEST_F(CInstallerTest, TablespaceNamesThatAreNoSimpleNameStayOutOfAlterUser) {
    CTestInstaller engine;
    ASSERT_TRUE(engine.Connect(kSys10g));
    AddFault("ORA10G", "ALTER USER TAMREL DEFAULT TABLESPACE", 1031);
    engine.SetTargets("ORA10G", "USERS TEMPORARY TABLESPACE SYSTEM QUOTA UNLIMITED ON SYSTEM", "TEMP");
    EXPECT_TRUE(engine.Install()) << ::testing::PrintToString(m_messages.Texts());
    EXPECT_FALSE(FaultsUsedUp("ORA10G")) << "the statement reached the server";
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_NE(m_messages.Texts()[0].find("USERS TEMPORARY TABLESPACE SYSTEM"), std::string::npos);
}

TEST_F(CInstallerTest, TablespaceCreationRefusesValuesThatWouldChangeTheStatement) {
    struct Case {
        const char* name;
        const char* datafile;
        const char* size;
    } cases[] = {{"NEW_TS DATAFILE", "/u01/x.dbf", "1M"},
                 {"NEW_TS", "/u01/x.dbf' SIZE 1M REUSE AUTOEXTEND ON --", "1M"},
                 {"NEW_TS", "/u01/x.dbf", "1M AUTOEXTEND ON"},
                 {"NEW_TS", "+DATA' SIZE 1M REUSE --", "1M"}};
    CTestInstaller engine;
    ASSERT_TRUE(engine.Connect(kSys10g));
    AddFault("ORA10G", "CREATE TABLESPACE", 1031);
    for (const auto& c : cases) {
        m_messages.Clear();
        TablespaceChoice choice{c.name, false, c.datafile, c.size, false};
        EXPECT_FALSE(engine.CreateTablespace(choice)) << c.name << c.datafile << c.size;
        EXPECT_EQ(m_messages.Texts().size(), 1u);
    }
    EXPECT_FALSE(FaultsUsedUp("ORA10G")) << "a refused value reached the server";
}

TEST_F(CInstallerTest, NewTablespacesAreCreatedBeforeTheCatalog) {
    for (const SandboxAccount& account : {kSys8, kSys9i}) {
        CTestInstaller engine;
        ASSERT_TRUE(engine.Connect(account));
        TablespaceChoice data{"TAMREL_DATA", false, "  /u01/oradata/tamrel_data01.dbf  ", "10M", false};
        TablespaceChoice temp{"TAMREL_TEMP", false, "/u01/oradata/tamrel_temp01.dbf", "5M", true};
        engine.onPrepare = [&] { return engine.PrepareTablespaceChoices(data, temp); };
        engine.SetTargets(account.service, "TAMREL_DATA", "TAMREL_TEMP");
        ASSERT_TRUE(engine.Install()) << ::testing::PrintToString(m_messages.Texts());
        std::vector<std::string> log = engine.Log();
        std::vector<std::string> head(log.begin(), log.begin() + 3);
        EXPECT_EQ(head, (std::vector<std::string>{"Creating Tablespace 'TAMREL_DATA'.", "Default Tablespace created.",
                                                  "Creating Tablespace 'TAMREL_TEMP'."}));
        EXPECT_EQ(engine.display.Phases().front(), "Creating tablespace 'TAMREL_DATA' ...");
        // Temporary tablespaces with temp files only from release 8.1 on.
        EXPECT_EQ(SandboxScalar(account.service,
                                "SELECT contents FROM dba_tablespaces WHERE tablespace_name = 'TAMREL_TEMP'"),
                  account.major >= 9 ? "TEMPORARY" : "PERMANENT");
        EXPECT_EQ(SandboxScalar(account.service, "SELECT file_name FROM dba_data_files WHERE tablespace_name = "
                                                 "'TAMREL_DATA'"),
                  "/u01/oradata/tamrel_data01.dbf");
        EXPECT_EQ(SandboxScalar(account.service, "SELECT default_tablespace FROM dba_users WHERE username = 'TAMREL'"),
                  "TAMREL_DATA");
    }
}

TEST_F(CInstallerTest, FailedTablespaceCreationStopsBeforeTheTemporaryOne) {
    CTestInstaller engine;
    ASSERT_TRUE(engine.Connect(kSys10g));
    AddFault("ORA10G", "CREATE TABLESPACE TAMREL_DATA", 1119);
    TablespaceChoice data{"TAMREL_DATA", false, "/nowhere/tamrel_data01.dbf", "10M", false};
    TablespaceChoice temp{"TEMP", true, "", "", true};
    engine.onPrepare = [&] { return engine.PrepareTablespaceChoices(data, temp); };
    engine.SetTargets("ORA10G", engine.DefaultTablespace(), engine.TemporaryTablespace());
    EXPECT_FALSE(engine.Install());
    EXPECT_EQ(engine.Log(),
              (std::vector<std::string>{"Creating Tablespace 'TAMREL_DATA'.", "Tablespace creation failed."}));
    EXPECT_EQ(engine.display.LastPhase(), "Failed to create tablespace 'TAMREL_DATA'");
    ASSERT_EQ(m_messages.Texts().size(), 2u);
    EXPECT_EQ(m_messages.Texts()[1], "Installation failed.");
}

TEST_F(CInstallerTest, PlannerOffersAndRefusesAsTheTablespacePagesDo) {
    CTestInstaller engine;
    ASSERT_TRUE(engine.Connect(kSys9i));
    CTablespacePlanner planner(engine.DbaSession());
    ASSERT_TRUE(planner.FillTablespaceList(false));
    EXPECT_TRUE(planner.IsListedTablespace("users"));
    EXPECT_FALSE(planner.IsListedTablespace("TEMP"));
    EXPECT_TRUE(planner.Excluded().count("SYSTEM"));
    EXPECT_EQ(planner.ProposeTablespace(false), "TOOLS");
    EXPECT_EQ(planner.ProposeTablespace(true), "TEMP");
    EXPECT_FALSE(planner.GetFirstDatafile("USERS").empty());

    TablespaceChoice users{"users", false, "", "", false};
    EXPECT_TRUE(planner.ValidateChoice(users));
    EXPECT_TRUE(users.existing);
    EXPECT_EQ(users.name, "USERS");

    struct Refusal {
        TablespaceChoice choice;
        const char* message;
    } refusals[] = {
        {{"system", false, "/u01/x.dbf", "1M", false}, "Cannot create object on tablespace 'SYSTEM'"},
        {{"NEW_TS", false, "oradata/x.dbf", "1M", false}, "Specify absolute(full) path for datafile."},
        {{"NEW_TS", false, planner.GetFirstDatafile("USERS"), "1M", false}, "Datafile is already member of database."},
    };
    for (auto& r : refusals) {
        m_messages.Clear();
        EXPECT_FALSE(planner.ValidateChoice(r.choice));
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{r.message});
    }
    m_messages.Clear();
    TablespaceChoice fresh{"NEW_TS", false, "/u01/oradata/new_ts01.dbf", "1M", false};
    EXPECT_TRUE(planner.ValidateChoice(fresh)) << ::testing::PrintToString(m_messages.Texts());
    EXPECT_FALSE(fresh.existing);
}

} // namespace
} // namespace tamrel::test
