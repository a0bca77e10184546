// Names read from definition files enter SQL as identifiers. A name list line or a file
// name that would change the statement around it never reaches the server: the step stops
// with a message and a log line naming it.
#include "db/COCISession.h"
#include "db/sandbox/SandboxApi.h"
#include "deffile/ScrambleCodec.h"
#include "installer/CCatalogInstaller.h"
#include "support/MessageRecorder.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace tamrel {
namespace {

namespace fs = std::filesystem;

class CRecordingInstaller : public CCatalogInstaller {
public:
    void AppendLog(const std::string& text) override { log.push_back(text); }
    void SetVersionLabel(const std::string& label) { m_strServerVersion = label; }
    std::vector<std::string> log;
};

class DefinitionNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto session = std::make_unique<COCISession>();
        session->setServiceName("ORA10G");
        session->setUser("SYS");
        session->setPassword("change_on_install");
        session->m_nConnectMode = 2;
        ASSERT_EQ(session->startUp(), 0) << session->getLastError();
        m_engine.AdoptDbaSession(std::move(session));
        m_engine.SetVersionLabel("10g");
    }

    void WriteScrambled(const std::string& relative, std::string text) {
        fs::path path = m_home.Path() / "Config" / relative;
        fs::create_directories(path.parent_path());
        ScrambleBuffer(text.data(), text.data(), static_cast<int>(text.size()));
        test::WriteFileBytes(path, text);
    }
    // A rule that fails (once) any statement containing `marker`: left unused, it proves
    // that no such statement reached the server.
    void WatchFor(const std::string& marker) {
        sandbox::FaultRule rule;
        rule.match = marker;
        rule.errorCode = 1031;
        rule.timesLeft = 1;
        ASSERT_TRUE(sandbox::AddFaultRule("ORA10G", rule, nullptr));
    }
    bool Reached() {
        std::vector<sandbox::FaultRule> rules;
        EXPECT_TRUE(sandbox::ListFaultRules("ORA10G", rules, nullptr));
        bool used = false;
        for (const auto& rule : rules)
            used = used || rule.timesLeft == 0;
        sandbox::ClearFaultRules("ORA10G", nullptr);
        return used;
    }
    void ExpectRefused(const std::string& shownName, const std::string& source) {
        ASSERT_EQ(m_messages.Messages().size(), 1u) << ::testing::PrintToString(m_messages.Texts());
        const Message shown = m_messages.Messages()[0];
        EXPECT_EQ(shown.icon, MsgIcon::Stop);
        EXPECT_NE(shown.text.find("'" + shownName + "' of " + source), std::string::npos) << shown.text;
        EXPECT_NE(shown.text.find("Cannot continue installation."), std::string::npos);
        ASSERT_FALSE(m_engine.log.empty());
        EXPECT_EQ(m_engine.log.back(), "  Refused object name '" + shownName + "' of " + source);
    }

    test::CTempHome m_home;
    test::CMessageRecorder m_messages;
    CRecordingInstaller m_engine;
};

TEST_F(DefinitionNameTest, NameListLinesThatAreNoSimpleNameStopTheStep) {
    struct Case {
        const char* list;
        const char* badLine;   // as written in the list
        const char* shownName; // upper-cased, control bytes as '?'
        std::function<bool(CCatalogInstaller&, COCISession*)> step;
    };
    const Case cases[] = {
        {"mr.od", "dba_users to public --INJECTED", "DBA_USERS TO PUBLIC --INJECTED",
         [](CCatalogInstaller& e, COCISession* s) { return e.CreateMonitoringRole(s); }},
        {"mr.od", "V_$LOCK; DROP USER SYSTEM CASCADE", "V_$LOCK; DROP USER SYSTEM CASCADE",
         [](CCatalogInstaller& e, COCISession* s) { return e.CreateMonitoringRole(s); }},
        {"View/sysview.10g.od", "V_$SQL AS SELECT * FROM sys.user$ --INJECTED",
         "V_$SQL AS SELECT * FROM SYS.USER$ --INJECTED",
         [](CCatalogInstaller& e, COCISession* s) { return e.CreateSysViews(s); }},
        {"View/sysview.10g.od", "\"V_$SQL\"", "\"V_$SQL\"",
         [](CCatalogInstaller& e, COCISession* s) { return e.CreateSysViews(s); }},
        {"View/sysview.10g.od", " V_$SQL", " V_$SQL", // these lists keep a leading blank
         [](CCatalogInstaller& e, COCISession* s) { return e.CreateSysViews(s); }},
        {"PLSQL/SysPackage.10g.od", "DBMS_SQL TO PUBLIC WITH GRANT OPTION --INJECTED",
         "DBMS_SQL TO PUBLIC WITH GRANT OPTION --INJECTED",
         [](CCatalogInstaller& e, COCISession* s) { return e.PublishSysPackages(s); }},
        {"PLSQL/SysPackage.10g.od", "DBMS_LOCK'\tINJECTED", "DBMS_LOCK'?INJECTED",
         [](CCatalogInstaller& e, COCISession* s) { return e.PublishSysPackages(s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.badLine);
        m_messages.Clear();
        m_engine.log.clear();
        const std::string good =
            std::string(c.list).find("SysPackage") != std::string::npos ? "DBMS_OUTPUT" : "V_$SESSION";
        WriteScrambled(c.list, good + "\n" + c.badLine + "\nV_$PROCESS\n");
        WatchFor("INJECTED");
        WatchFor("SYSTEM CASCADE");
        WatchFor("V_$PROCESS"); // names behind the refused one are not used either
        EXPECT_FALSE(c.step(m_engine, m_engine.DbaSession()));
        EXPECT_FALSE(Reached()) << "a statement built from the refused name reached the server";
        ExpectRefused(c.shownName, std::string("Config/") + c.list);
    }
    // The lines in front of the refused one were granted as usual.
    sandbox::SqlResult granted = sandbox::RunAsSysdba(
        "ORA10G", "SELECT count(*) FROM dba_tab_privs WHERE grantee = 'TAMREL_MONITORING_ROLE' AND table_name = "
                  "'V_$SESSION'");
    ASSERT_EQ(granted.rows.size(), 1u);
    EXPECT_EQ(granted.rows[0][0].value_or(""), "1");
}

TEST_F(DefinitionNameTest, FileNamesThatAreNoSimpleNameAreRefusedBeforeTheFileIsRun) {
    struct Case {
        const char* directory;
        const char* fileName;
        const char* shownName;
        std::function<bool(CCatalogInstaller&, COCISession*)> step;
    };
    const Case cases[] = {
        {"View/10g/", "x to public --.10g.od", "X TO PUBLIC --",
         [](CCatalogInstaller& e, COCISession* s) { return e.CreateCatalogViews(s); }},
        {"View/10g/", "v;drop user system.10g.od", "V;DROP USER SYSTEM",
         [](CCatalogInstaller& e, COCISession* s) { return e.CreateCatalogViews(s); }},
        {"PLSQL/10g/", "p'q.10g.od", "P'Q",
         [](CCatalogInstaller& e, COCISession* s) { return e.CreatePLSQLObjects(s); }},
        {"PLSQL/10g/", "9lives.BODY.10g.od", "9LIVES",
         [](CCatalogInstaller& e, COCISession* s) { return e.CreatePLSQLObjects(s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        m_messages.Clear();
        m_engine.log.clear();
        fs::remove_all(m_home.Path() / "Config");
        WriteScrambled(std::string(c.directory) + c.fileName,
                       "CREATE OR REPLACE VIEW injected_v AS SELECT 1 x FROM dual\n");
        WatchFor("INJECTED");
        EXPECT_FALSE(c.step(m_engine, m_engine.DbaSession()));
        EXPECT_FALSE(Reached()) << "the file of a refused name was run";
        ExpectRefused(c.shownName, std::string("Config/") + c.directory + c.fileName);
    }
}

} // namespace
} // namespace tamrel
