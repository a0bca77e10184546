// One installation per statement, in which exactly that statement fails: each ends as
// its step says (result, phase text, log, messages, sessions), and the DBA session left
// behind carries a second, complete installation.
#include "InstallerTestSupport.h"

#include "installer/CatalogOwnerPassword.h"

namespace tamrel::test {
namespace {

// How a run ends when the statement fails with ORA-01031.
enum class Outcome {
    Tolerated,      // the run succeeds without a message
    ToleratedShown, // the run succeeds; the error is shown
    Role,           // "Not exist 'tamrel_monitoring_role' role."
    Owner,          // "Failed to create user."
    SysViews,       // "Failed to create system view."
    SysPackages,    // "Failed to create system packages."
    Question,       // a table script statement: the Yes/No question, No by default
    Catalog,        // a catalog step on the owner session: "Failed"
};

struct SweepCase {
    const char* match; // the first statement containing it fails
    Outcome outcome;
    const char* message = nullptr; // the first message shown, when it matters
};

const std::string kVersionTable = "TAMREL.TAMREL_CATALOG_VERSION";
const std::string kInsufficient = "ORA-01031: insufficient privileges";

// Every statement of a first installation as SYS on a release 10 server, in order.
const SweepCase kSweep[] = {
    {"select count(*) from dba_roles where role = 'TAMREL_MONITORING_ROLE'", Outcome::Role},
    {"create role TAMREL_MONITORING_ROLE", Outcome::Role},
    {"GRANT SELECT ON V_$SESSION TO TAMREL_MONITORING_ROLE", Outcome::Role},
    {"GRANT SELECT ON GV_$SESSION TO TAMREL_MONITORING_ROLE", Outcome::Tolerated},
    {"GRANT SELECT ON DBA_USERS TO TAMREL_MONITORING_ROLE", Outcome::Role},
    {"GRANT ALTER SYSTEM, ALTER SESSION TO TAMREL_MONITORING_ROLE", Outcome::Role},
    // The user then counts as missing, and CREATE USER succeeds on a first installation.
    {"SELECT count(1) FROM sys.dba_users WHERE username = 'TAMREL'", Outcome::ToleratedShown},
    {"CREATE USER TAMREL IDENTIFIED BY", Outcome::Owner},
    {"ALTER USER TAMREL DEFAULT TABLESPACE USERS TEMPORARY TABLESPACE TEMP", Outcome::ToleratedShown},
    {"GRANT RESOURCE, CONNECT, CREATE TABLE, CREATE VIEW, CREATE ANY PROCEDURE TO TAMREL", Outcome::Owner},
    {"GRANT SELECT ANY TABLE TO TAMREL WITH ADMIN OPTION", Outcome::Owner},
    {"GRANT SELECT ANY DICTIONARY TO TAMREL WITH ADMIN OPTION", Outcome::Owner},
    {"CREATE OR REPLACE VIEW sys.tV_$SESSION AS SELECT * FROM sys.V_$SESSION", Outcome::SysViews},
    {"GRANT SELECT ON sys.tV_$SESSION TO PUBLIC", Outcome::SysViews},
    {"GRANT SELECT ON sys.tV_$SESSION TO TAMREL_MONITORING_ROLE", Outcome::SysViews},
    {"CREATE OR REPLACE VIEW sys.tV_$SYSSTAT AS SELECT * FROM sys.V_$SYSSTAT", Outcome::SysViews},
    {"GRANT SELECT ON sys.tV_$SYSSTAT TO PUBLIC", Outcome::SysViews},
    {"GRANT SELECT ON sys.tV_$SYSSTAT TO TAMREL_MONITORING_ROLE", Outcome::SysViews},
    {"GRANT EXECUTE ON sys.DBMS_OUTPUT TO PUBLIC", Outcome::SysPackages},
    {"GRANT EXECUTE ON sys.DBMS_OUTPUT TO TAMREL_MONITORING_ROLE", Outcome::SysPackages},
    {"GRANT EXECUTE ON sys.DBMS_SQL TO PUBLIC", Outcome::SysPackages},
    {"GRANT EXECUTE ON sys.DBMS_SQL TO TAMREL_MONITORING_ROLE", Outcome::SysPackages},
    // The catalog owner's session ignores a refused language setting.
    {"ALTER SESSION SET NLS_LANGUAGE='AMERICAN'", Outcome::Tolerated},
    {"ALTER SESSION SET NLS_DATE_FORMAT='DD-MON-YY'", Outcome::Tolerated},
    {"ALTER SESSION SET NLS_SORT='BINARY'", Outcome::Tolerated},
    {"CREATE TABLE tamrel_option", Outcome::Question},
    {"grant select on tamrel_option to public", Outcome::Question},
    {"GRANT SELECT ON TAMREL_OPTION TO TAMREL_MONITORING_ROLE", Outcome::Catalog, "ORA-01031"},
    {"DROP TABLE tamrel_old_capture purge", Outcome::Question},
    {"DROP TABLE tamrel_snapshot purge", Outcome::Question},
    {"CREATE TABLE tamrel_snapshot", Outcome::Question},
    {"CREATE INDEX tamrel_snapshot_i1", Outcome::Question},
    {"GRANT SELECT ON tamrel_snapshot TO PUBLIC", Outcome::Question},
    {"GRANT SELECT ON TAMREL_SNAPSHOT TO TAMREL_MONITORING_ROLE", Outcome::Catalog, "ORA-01031"},
    {"CREATE OR REPLACE VIEW tamrel_session_v", Outcome::Catalog, "ORA-01031"},
    {"GRANT SELECT ON TAMREL.TAMREL_SESSION_V TO PUBLIC", Outcome::Catalog, "ORA-01031"},
    {"GRANT SELECT ON TAMREL.TAMREL_SESSION_V TO TAMREL_MONITORING_ROLE", Outcome::Catalog, "ORA-01031"},
    {"CREATE OR REPLACE PACKAGE tamrel_util", Outcome::Catalog, "ORA-01031"},
    {"GRANT EXECUTE ON TAMREL.TAMREL_UTIL TO PUBLIC", Outcome::Catalog, "ORA-01031"},
    {"GRANT EXECUTE ON TAMREL.TAMREL_UTIL TO TAMREL_MONITORING_ROLE", Outcome::Catalog, "ORA-01031"},
    {"CREATE OR REPLACE PACKAGE BODY tamrel_util", Outcome::Catalog, "ORA-01031"},
    {"create table tamrel.tamrel_catalog_version", Outcome::Catalog, "Error while creating TABLE"},
    {"grant select on tamrel.tamrel_catalog_version to public", Outcome::Catalog, "Error while granting TABLE"},
    {"lock table tamrel.tamrel_catalog_version", Outcome::Catalog, "Catalog version table is locked"},
    {"delete from tamrel.tamrel_catalog_version", Outcome::Catalog, "Error while updating TABLE"},
    {"insert into tamrel.tamrel_catalog_version", Outcome::Catalog, "Error while updating TABLE"},
};

const char* ExpectedPhase(Outcome outcome) {
    switch (outcome) {
    case Outcome::Role:
        return "Not exist 'tamrel_monitoring_role' role.";
    case Outcome::Owner:
        return "Failed to create user.";
    case Outcome::SysViews:
        return "Failed to create system view.";
    case Outcome::SysPackages:
        return "Failed to create system packages.";
    case Outcome::Question:
    case Outcome::Catalog:
        return "Failed";
    default:
        return "Creating version information...";
    }
}

const char* ExpectedLastLog(Outcome outcome) {
    switch (outcome) {
    case Outcome::Owner:
        return "User creation failed.";
    case Outcome::SysViews:
        return "System View creation failed.";
    case Outcome::SysPackages:
        return "System Packages creation failed.";
    case Outcome::Tolerated:
    case Outcome::ToleratedShown:
        return "Version Information created.";
    default:
        return nullptr;
    }
}

bool Succeeds(Outcome outcome) {
    return outcome == Outcome::Tolerated || outcome == Outcome::ToleratedShown;
}

class FaultSweep : public CInstallerTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(FaultSweep, EndsAsItsStepSays) {
    const SweepCase& c = GetParam();
    CTestInstaller engine;
    ASSERT_TRUE(engine.Connect(kSys10g));
    AddFault("ORA10G", c.match, 1031);
    bool result = engine.Run(kSys10g);
    EXPECT_TRUE(FaultsUsedUp("ORA10G")) << "the statement was never sent";

    EXPECT_EQ(result, Succeeds(c.outcome));
    EXPECT_EQ(engine.RunSucceeded(), Succeeds(c.outcome));
    EXPECT_EQ(engine.display.LastPhase(), ExpectedPhase(c.outcome));
    if (const char* last = ExpectedLastLog(c.outcome)) {
        EXPECT_EQ(engine.Log().back(), last);
    }
    EXPECT_EQ(engine.OwnerSession(), nullptr);
    EXPECT_EQ(engine.DbaSession() != nullptr, !result) << "a failure keeps the DBA session, a success releases it";

    std::vector<Message> messages = m_messages.Messages();
    if (c.outcome == Outcome::Tolerated) {
        EXPECT_TRUE(messages.empty());
    }
    if (c.outcome != Outcome::Tolerated) {
        ASSERT_FALSE(messages.empty());
        EXPECT_NE(messages.front().text.find(c.message ? c.message : "ORA-01031"), std::string::npos)
            << messages.front().text;
    }
    if (c.outcome == Outcome::Question) {
        EXPECT_EQ(messages.front().buttons, MsgButtons::YesNo);
        EXPECT_EQ(messages.front().defaultAnswer, MsgAnswer::No);
        EXPECT_EQ(messages.size(), 1u);
    }
    if (c.outcome == Outcome::Owner || c.outcome == Outcome::SysViews || c.outcome == Outcome::SysPackages) {
        EXPECT_EQ(messages.back().text, "Installation failed.");
    }
    for (const auto& m : messages)
        EXPECT_EQ(m.text.find(CatalogOwnerPasswordSetting()), std::string::npos);

    if (result)
        return;
    // The DBA session that stays carries another, complete attempt.
    m_messages.Clear();
    EXPECT_TRUE(engine.Run(kSys10g)) << ::testing::PrintToString(m_messages.Texts());
    EXPECT_EQ(SandboxScalar("ORA10G", "SELECT catalog_version FROM tamrel.tamrel_catalog_version"), "3.1.5.11");
}

INSTANTIATE_TEST_SUITE_P(EveryStatement, FaultSweep, ::testing::ValuesIn(kSweep),
                         [](const auto& info) { return "Statement" + std::to_string(info.index); });

TEST_F(CInstallerTest, FailedOwnerConnectionKeepsTheDbaSession) {
    CTestInstaller engine;
    // Another administrator changes TAMREL's password while the SYS steps run.
    engine.onLog = [](const std::string& line) {
        if (line == "SysPackages published.")
            SandboxColumn("ORA10G", "ALTER USER TAMREL IDENTIFIED BY CHANGED_ELSEWHERE");
    };
    EXPECT_FALSE(engine.Run(kSys10g));
    EXPECT_EQ(engine.display.LastPhase(), "Connection is not established.");
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_EQ(m_messages.Texts()[0].rfind("Cannot connect to DBMS as 'TAMREL' \n\nORA-01017", 0), 0u)
        << m_messages.Texts()[0];
    EXPECT_NE(engine.DbaSession(), nullptr);
    EXPECT_EQ(engine.OwnerSession(), nullptr);
    EXPECT_EQ(engine.Log().back(), "SysPackages published.");
}

} // namespace
} // namespace tamrel::test
