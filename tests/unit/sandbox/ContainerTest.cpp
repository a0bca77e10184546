// The 23ai container database: its root and pluggable databases as services of their
// own, what each container reports, the rules of the root, and closing and opening a PDB.
#include "SandboxFixture.h"
#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <filesystem>

#include <set>

namespace tamrel::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct ContainerCase {
    const char* service;
    const char* conName;
    const char* conId;
    const char* cdb;
};

void PrintTo(const ContainerCase& c, std::ostream* os) {
    *os << c.service;
}

class ContainerIdentity : public SandboxTest, public ::testing::WithParamInterface<ContainerCase> {};

TEST_P(ContainerIdentity, ConNameConIdAndCdbColumn) {
    const ContainerCase& c = GetParam();
    auto s = Sys(c.service);
    ASSERT_TRUE(s);
    auto ctx = Query(*s, "SELECT SYS_CONTEXT('USERENV', 'CON_NAME'), SYS_CONTEXT('USERENV', 'CON_ID') FROM dual");
    ASSERT_EQ(ctx.status, 0) << ctx.error;
    EXPECT_EQ(ctx.rows, (Rows{{c.conName, c.conId}}));
    auto db = Query(*s, "SELECT name, cdb FROM v$database");
    ASSERT_EQ(db.status, 0) << db.error;
    ASSERT_EQ(db.rows.size(), 1u);
    EXPECT_EQ(db.rows[0][1], c.cdb);
}

INSTANTIATE_TEST_SUITE_P(Containers, ContainerIdentity,
                         ::testing::Values(ContainerCase{"ORA19C", "ORA19C", "0", "NO"},
                                           ContainerCase{"ORA23AI", "CDB$ROOT", "1", "YES"},
                                           ContainerCase{"ora23ai_pdb1", "ORA23AI_PDB1", "3", "YES"},
                                           ContainerCase{"ORA23AI_PDB2", "ORA23AI_PDB2", "4", "YES"}),
                         [](const auto& info) { return std::string(info.param.service); });

using ContainerDatabase = SandboxTest;

TEST_F(ContainerDatabase, ReleasesBefore12KnowNoContainers) {
    auto s = Sys("ORA10G");
    ASSERT_TRUE(s);
    auto ctx = Query(*s, "SELECT SYS_CONTEXT('USERENV', 'CON_NAME') FROM dual");
    EXPECT_EQ(ctx.error, "ORA-02003: invalid USERENV parameter");
    auto cdb = Query(*s, "SELECT cdb FROM v$database");
    EXPECT_EQ(cdb.error, "ORA-00904: \"CDB\": invalid identifier");
    auto name = Query(*s, "SELECT name FROM v$database");
    EXPECT_EQ(name.status, 0) << name.error;
}

TEST_F(ContainerDatabase, EveryContainerIsRelease23WithTheFreeBannerAndOneInstance) {
    for (const char* service : {"ORA23AI", "ORA23AI_PDB1", "ORA23AI_PDB2"}) {
        SCOPED_TRACE(service);
        auto s = Sys(service);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->m_nMajorVersion, 23);
        EXPECT_EQ(s->m_nMinorVersion, 0);
        EXPECT_EQ(s->m_strVersion, "Oracle Database 23ai Free Release 23.0.0.0.0 - Develop, Learning, and Running for "
                                   "Free\nVersion 23.4.0.24.05");
        auto v = Query(*s, "SELECT banner, banner_full FROM v$version");
        ASSERT_EQ(v.status, 0) << v.error;
        EXPECT_EQ(v.rows,
                  (Rows{{"Oracle Database 23ai Free Release 23.0.0.0.0 - Develop, Learning, and Running for Free",
                         s->m_strVersion}}));
        auto inst = Query(*s, "SELECT instance_name, version FROM v$instance");
        EXPECT_EQ(inst.rows, (Rows{{"ora23ai", "23.0.0.0.0"}}));
        auto db = Query(*s, "SELECT name FROM v$database");
        EXPECT_EQ(db.rows, (Rows{{"ORA23AI"}}));
    }
}

TEST_F(ContainerDatabase, RootListsEveryPdbAndAPdbOnlyItself) {
    auto root = Sys("ORA23AI");
    ASSERT_TRUE(root);
    auto pdbs = Query(*root, "SELECT con_id, name, open_mode FROM v$pdbs");
    ASSERT_EQ(pdbs.status, 0) << pdbs.error;
    EXPECT_EQ(pdbs.rows, (Rows{{"2", "PDB$SEED", "READ ONLY"},
                               {"3", "ORA23AI_PDB1", "READ WRITE"},
                               {"4", "ORA23AI_PDB2", "READ WRITE"}}));
    auto containers = Query(*root, "SELECT con_id, name FROM v$containers");
    EXPECT_EQ(containers.rows,
              (Rows{{"1", "CDB$ROOT"}, {"2", "PDB$SEED"}, {"3", "ORA23AI_PDB1"}, {"4", "ORA23AI_PDB2"}}));

    auto pdb = Sys("ORA23AI_PDB2");
    ASSERT_TRUE(pdb);
    EXPECT_EQ(Query(*pdb, "SELECT con_id, name, open_mode FROM v$pdbs").rows,
              (Rows{{"4", "ORA23AI_PDB2", "READ WRITE"}}));
    EXPECT_EQ(Query(*pdb, "SELECT name FROM v$containers").rows, (Rows{{"ORA23AI_PDB2"}}));

    auto nonCdb = Sys("ORA19C");
    ASSERT_TRUE(nonCdb);
    EXPECT_TRUE(Query(*nonCdb, "SELECT name FROM v$pdbs").rows.empty());
}

// Local users and roles belong in a PDB; the root takes only common (C##) names.
struct NameRuleCase {
    const char* service;
    const char* sql;
    int code; // 0: succeeds
};

void PrintTo(const NameRuleCase& c, std::ostream* os) {
    *os << c.service << ": " << c.sql;
}

class ContainerNameRules : public SandboxTest, public ::testing::WithParamInterface<NameRuleCase> {};

TEST_P(ContainerNameRules, CreateUserAndRole) {
    const NameRuleCase& c = GetParam();
    auto s = Sys(c.service);
    ASSERT_TRUE(s);
    int code = 0;
    std::string error;
    Exec(*s, c.sql, &code, &error);
    EXPECT_EQ(code, c.code) << error;
    if (c.code == 65096) {
        EXPECT_EQ(error, "ORA-65096: common user or role name must start with prefix C##");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ContainerNameRules,
                         ::testing::Values(NameRuleCase{"ORA23AI", "CREATE USER TAMREL IDENTIFIED BY tamrel", 65096},
                                           NameRuleCase{"ORA23AI", "CREATE ROLE TAMREL_MONITORING_ROLE", 65096},
                                           NameRuleCase{"ORA23AI", "CREATE USER C##TAMREL IDENTIFIED BY tamrel", 0},
                                           NameRuleCase{"ORA23AI", "CREATE ROLE C##MONITOR", 0},
                                           NameRuleCase{"ORA23AI_PDB1", "CREATE USER TAMREL IDENTIFIED BY tamrel", 0},
                                           NameRuleCase{"ORA23AI_PDB1", "CREATE ROLE TAMREL_MONITORING_ROLE", 0},
                                           NameRuleCase{"ORA23AI_PDB1", "CREATE USER C##TAMREL IDENTIFIED BY tamrel",
                                                        65094},
                                           NameRuleCase{"ORA19C", "CREATE USER TAMREL IDENTIFIED BY tamrel", 0}));

TEST_F(ContainerDatabase, EachPdbHasItsOwnUsersAndObjects) {
    auto pdb1 = Sys("ORA23AI_PDB1");
    ASSERT_TRUE(pdb1);
    std::string error;
    ASSERT_EQ(Exec(*pdb1, "CREATE USER TAMREL IDENTIFIED BY Secret1 DEFAULT TABLESPACE USERS QUOTA UNLIMITED ON USERS",
                   nullptr, &error),
              0)
        << error;
    ASSERT_EQ(Exec(*pdb1, "GRANT CONNECT, RESOURCE TO TAMREL", nullptr, &error), 0) << error;
    ASSERT_EQ(Exec(*pdb1, "CREATE TABLE tamrel.t1 (a NUMBER)", nullptr, &error), 0) << error;

    std::string logon;
    EXPECT_TRUE(Connect("ORA23AI_PDB1", "tamrel", "Secret1", 0, &logon)) << logon;
    EXPECT_FALSE(Connect("ORA23AI_PDB2", "tamrel", "Secret1", 0, &logon));
    EXPECT_EQ(logon, "ORA-01017: invalid credential or not authorized; logon denied");
    auto pdb2 = Sys("ORA23AI_PDB2");
    ASSERT_TRUE(pdb2);
    EXPECT_TRUE(Query(*pdb2, "SELECT username FROM dba_users WHERE username = 'TAMREL'").rows.empty());
    EXPECT_TRUE(Query(*pdb2, "SELECT object_name FROM dba_objects WHERE owner = 'TAMREL'").rows.empty());
    // SYS and SYSTEM are common users in every container.
    EXPECT_EQ(Query(*pdb2, "SELECT username, common FROM dba_users WHERE username LIKE 'SYS%'").rows,
              (Rows{{"SYS", "YES"}, {"SYSTEM", "YES"}}));
}

TEST_F(ContainerDatabase, PasswordsAreCaseSensitive) {
    std::string error;
    EXPECT_TRUE(Connect("ORA23AI_PDB1", "system", "manager", 0, &error)) << error;
    EXPECT_FALSE(Connect("ORA23AI_PDB1", "system", "MANAGER", 0, &error));
    EXPECT_EQ(error, "ORA-01017: invalid credential or not authorized; logon denied");
}

TEST_F(ContainerDatabase, AClosedPdbRefusesConnectionsUntilOpened) {
    auto root = Sys("ORA23AI");
    ASSERT_TRUE(root);
    std::string error;
    ASSERT_EQ(Exec(*root, "ALTER PLUGGABLE DATABASE ORA23AI_PDB2 CLOSE IMMEDIATE", nullptr, &error), 0) << error;
    EXPECT_EQ(Query(*root, "SELECT name, open_mode FROM v$pdbs").rows,
              (Rows{{"PDB$SEED", "READ ONLY"}, {"ORA23AI_PDB1", "READ WRITE"}, {"ORA23AI_PDB2", "MOUNTED"}}));

    EXPECT_FALSE(Connect("ORA23AI_PDB2", "system", "manager", 0, &error));
    EXPECT_EQ(error, "ORA-01109: database not open");
    // SYSDBA gets in, to read the fixed views or open it; the dictionary and changes wait.
    auto mounted = Sys("ORA23AI_PDB2");
    ASSERT_TRUE(mounted);
    EXPECT_EQ(Query(*mounted, "SELECT name, open_mode FROM v$pdbs").rows, (Rows{{"ORA23AI_PDB2", "MOUNTED"}}));
    EXPECT_EQ(Query(*mounted, "SELECT count(*) FROM dba_users").error,
              "ORA-01219: Database or pluggable database not open. Queries allowed on fixed tables or views only.");
    EXPECT_EQ(Exec(*mounted, "CREATE USER late IDENTIFIED BY x", nullptr, &error), -1);
    EXPECT_EQ(error, "ORA-01109: database not open");
    auto sql = sandbox::RunAsSysdba("ORA23AI_PDB2", "SELECT 1 FROM dual");
    EXPECT_EQ(sql.status, 0) << sql.error.text;
    EXPECT_TRUE(Sys("ORA23AI_PDB1")) << "the other PDB stays open";

    int code = 0;
    Exec(*root, "ALTER PLUGGABLE DATABASE ORA23AI_PDB2 CLOSE", &code, &error);
    EXPECT_EQ(error, "ORA-65020: pluggable database ORA23AI_PDB2 already closed");
    ASSERT_EQ(Exec(*root, "ALTER PLUGGABLE DATABASE ORA23AI_PDB2 OPEN", nullptr, &error), 0) << error;
    EXPECT_TRUE(Connect("ORA23AI_PDB2", "system", "manager", 0, &error)) << error;
    Exec(*root, "ALTER PLUGGABLE DATABASE ORA23AI_PDB2 OPEN READ WRITE", &code, &error);
    EXPECT_EQ(error, "ORA-65019: pluggable database ORA23AI_PDB2 already open");
    ASSERT_EQ(Exec(*root, "ALTER PLUGGABLE DATABASE ALL CLOSE", nullptr, &error), 0) << error;
    EXPECT_EQ(Query(*root, "SELECT open_mode FROM v$pdbs").rows, (Rows{{"READ ONLY"}, {"MOUNTED"}, {"MOUNTED"}}));
    ASSERT_EQ(Exec(*root, "ALTER PLUGGABLE DATABASE ALL OPEN", nullptr, &error), 0) << error;
    EXPECT_TRUE(Sys("ORA23AI_PDB1"));
}

// A PDB opens and closes itself from inside; CLOSE IMMEDIATE ends its sessions, a plain
// CLOSE leaves them on the mounted PDB. Each container has its own DBID.
TEST_F(ContainerDatabase, APdbOpensAndClosesItself) {
    auto other = Connect("ORA23AI_PDB1", "system", "manager", 0);
    ASSERT_TRUE(other);
    auto self = Sys("ORA23AI_PDB1");
    ASSERT_TRUE(self);
    std::string error;
    ASSERT_EQ(Exec(*self, "ALTER PLUGGABLE DATABASE CLOSE", nullptr, &error), 0) << error;
    EXPECT_EQ(Query(*self, "SELECT open_mode FROM v$pdbs").rows, (Rows{{"MOUNTED"}}));
    EXPECT_EQ(Query(*other, "SELECT count(*) FROM dba_users").code, 1219) << "still connected, mounted";
    ASSERT_EQ(Exec(*self, "ALTER PLUGGABLE DATABASE ORA23AI_PDB1 OPEN", nullptr, &error), 0) << error;
    EXPECT_EQ(Query(*other, "SELECT count(*) FROM dba_users").code, 0);

    auto root = Sys("ORA23AI");
    ASSERT_TRUE(root);
    ASSERT_EQ(Exec(*root, "ALTER PLUGGABLE DATABASE ORA23AI_PDB1 CLOSE IMMEDIATE", nullptr, &error), 0) << error;
    EXPECT_EQ(Query(*other, "SELECT 1 FROM dual").code, 28) << "ended by the close";
    ASSERT_EQ(Exec(*root, "ALTER PLUGGABLE DATABASE ORA23AI_PDB1 OPEN", nullptr, &error), 0) << error;

    const auto dbids = Query(*root, "SELECT dbid FROM v$containers");
    ASSERT_EQ(dbids.rows.size(), 4u) << dbids.error;
    std::set<std::string> distinct;
    for (const auto& row : dbids.rows)
        distinct.insert(row[0]);
    EXPECT_EQ(distinct.size(), 4u);
}

TEST_F(ContainerDatabase, AlterPluggableDatabaseErrors) {
    struct Case {
        const char* service;
        const char* sql;
        const char* error;
    };
    const Case cases[] = {
        {"ORA23AI", "ALTER PLUGGABLE DATABASE NOPE OPEN", "ORA-65011: Pluggable database NOPE does not exist."},
        {"ORA23AI", "ALTER PLUGGABLE DATABASE PDB$SEED CLOSE",
         "ORA-65017: seed pluggable database may not be dropped or altered"},
        {"ORA23AI_PDB1", "ALTER PLUGGABLE DATABASE ORA23AI_PDB2 CLOSE",
         "ORA-65040: Operation is not allowed from within a pluggable database."},
        {"ORA19C", "ALTER PLUGGABLE DATABASE ORA23AI_PDB2 CLOSE",
         "ORA-65090: operation only allowed in a container "
         "database"},
        {"ORA10G", "ALTER PLUGGABLE DATABASE ORA23AI_PDB2 CLOSE", "ORA-00900: invalid SQL statement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        auto s = Sys(c.service);
        ASSERT_TRUE(s);
        std::string error;
        EXPECT_NE(Exec(*s, c.sql, nullptr, &error), 0);
        EXPECT_EQ(error, c.error);
    }
    // Only an administrator opens and closes PDBs.
    auto root = Sys("ORA23AI");
    ASSERT_TRUE(root);
    std::string error;
    ASSERT_EQ(Exec(*root, "CREATE USER C##WATCHER IDENTIFIED BY w", nullptr, &error), 0) << error;
    ASSERT_EQ(Exec(*root, "GRANT CREATE SESSION TO C##WATCHER", nullptr, &error), 0) << error;
    auto watcher = Connect("ORA23AI", "c##watcher", "w", 0, &error);
    ASSERT_TRUE(watcher) << error;
    int code = 0;
    Exec(*watcher, "ALTER PLUGGABLE DATABASE ORA23AI_PDB1 CLOSE", &code, &error);
    EXPECT_EQ(code, 1031);
}

TEST_F(ContainerDatabase, ResetOfTheRootOpensItsPdbsAgainAndAPdbResetsAlone) {
    auto root = Sys("ORA23AI");
    ASSERT_TRUE(root);
    std::string error;
    ASSERT_EQ(Exec(*root, "ALTER PLUGGABLE DATABASE ORA23AI_PDB1 CLOSE", nullptr, &error), 0) << error;
    auto pdb2 = Sys("ORA23AI_PDB2");
    ASSERT_TRUE(pdb2);
    ASSERT_EQ(Exec(*pdb2, "CREATE USER KEEPER IDENTIFIED BY k", nullptr, &error), 0) << error;
    root.reset();
    pdb2.reset();

    ASSERT_TRUE(sandbox::ResetDatabase("ORA23AI", {}, &error)) << error;
    EXPECT_TRUE(Sys("ORA23AI_PDB1")) << "open again after the root's reset";
    auto again = Sys("ORA23AI_PDB2");
    ASSERT_TRUE(again);
    EXPECT_EQ(Query(*again, "SELECT username FROM dba_users WHERE username = 'KEEPER'").rows, (Rows{{"KEEPER"}}));
    again.reset();

    ASSERT_TRUE(sandbox::ResetDatabase("ORA23AI_PDB2", {}, &error)) << error;
    auto reset = Sys("ORA23AI_PDB2");
    ASSERT_TRUE(reset);
    EXPECT_TRUE(Query(*reset, "SELECT username FROM dba_users WHERE username = 'KEEPER'").rows.empty());
    EXPECT_EQ(Query(*reset, "SELECT SYS_CONTEXT('USERENV', 'CON_NAME') FROM dual").rows, (Rows{{"ORA23AI_PDB2"}}));
}

TEST_F(ContainerDatabase, InitOnAnExistingSandboxAddsTheMissingContainersAndListsThem) {
    std::string error;
    ASSERT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    namespace fs = std::filesystem;
    ASSERT_TRUE(fs::remove(sandbox::SandboxDirectory() / "ORA23AI_PDB2.db"));
    std::vector<std::string> created;
    ASSERT_TRUE(sandbox::InitSandbox({}, &created, &error)) << error;
    EXPECT_EQ(created, std::vector<std::string>{"ORA23AI_PDB2"});

    std::string tns = ReadFileBytes(sandbox::TnsNamesPath());
    for (const char* service : {"ORA19C", "ORA23AI", "ORA23AI_PDB1", "ORA23AI_PDB2"})
        EXPECT_NE(tns.find(std::string("(SERVICE_NAME = ") + service + ")"), std::string::npos) << service;
    std::vector<std::string> containers;
    for (const auto& db : sandbox::ListDatabases())
        if (db.service.rfind("ORA23AI", 0) == 0)
            containers.push_back(db.service + "=" + db.container);
    EXPECT_EQ(containers,
              (std::vector<std::string>{"ORA23AI=CDB$ROOT", "ORA23AI_PDB1=ORA23AI_PDB1", "ORA23AI_PDB2=ORA23AI_PDB2"}));
}

} // namespace
} // namespace tamrel::test
