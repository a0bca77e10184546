// A view or a stored unit is checked as the server checks it when it is created: the
// tables and columns its SQL names must exist on that release and be readable by its
// owner without roles; a unit's calls must reach units that exist.
#include "SandboxFixture.h"

namespace tamrel::test {
namespace {

// A catalog owner with the rights the installer gives it, a table of its own, and the
// T views over two dynamic views, as the installer publishes them.
class StrictCompile : public SandboxTest {
protected:
    std::unique_ptr<COCISession> Prepare(const std::string& service) {
        m_sys = Sys(service);
        if (!m_sys)
            return nullptr;
        const char* setup[] = {
            "CREATE USER tamrel IDENTIFIED BY x",
            "GRANT CONNECT, RESOURCE, CREATE VIEW, SELECT_CATALOG_ROLE TO tamrel",
            "CREATE OR REPLACE VIEW sys.tV_$SESSION AS SELECT * FROM sys.V_$SESSION",
            "GRANT SELECT ON sys.tV_$SESSION TO PUBLIC",
            "CREATE OR REPLACE VIEW sys.tV_$SYSTEM_EVENT AS SELECT * FROM sys.V_$SYSTEM_EVENT",
            "GRANT SELECT ON sys.tV_$SYSTEM_EVENT TO PUBLIC",
            "CREATE TABLE sys.secret (a NUMBER)",
            "CREATE ROLE secret_reader",
            "GRANT SELECT ON sys.secret TO secret_reader",
            "GRANT secret_reader TO tamrel",
        };
        for (const char* sql : setup) {
            std::string error;
            EXPECT_EQ(Exec(*m_sys, sql, nullptr, &error), 0) << sql << ": " << error;
        }
        auto owner = Connect(service, "TAMREL", "x", 0);
        if (owner) {
            EXPECT_EQ(Exec(*owner, "CREATE TABLE snap (snap_id NUMBER, name VARCHAR2(30), value NUMBER)"), 0);
        }
        return owner;
    }

    // Status and errors of one of the owner's objects.
    std::string Status(const std::string& name) {
        auto rows = Query(*m_sys, "SELECT status FROM dba_objects WHERE owner = 'TAMREL' AND object_name = '" + name +
                                      "' AND object_type <> 'PACKAGE'");
        return rows.rows.empty() ? "missing" : rows.rows[0][0];
    }
    std::string Errors(const std::string& name) {
        std::string text;
        for (auto& r : Query(*m_sys, "SELECT sequence, text FROM dba_errors WHERE owner = 'TAMREL' AND name = '" +
                                         name + "' ORDER BY sequence")
                           .rows)
            text += r[1] + "\n";
        return text;
    }

    std::unique_ptr<COCISession> m_sys;
};

struct ViewCase {
    const char* name;
    const char* service;
    const char* query; // the view's query, created by TAMREL
    int code;          // 0: created
    const char* error; // the whole error text, when it matters
};
void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewChecks : public StrictCompile, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewChecks, RefuseWhatTheServerRefuses) {
    const ViewCase& c = GetParam();
    auto owner = Prepare(c.service);
    ASSERT_TRUE(owner);
    int code = 0;
    std::string error;
    int status = Exec(*owner, std::string("CREATE OR REPLACE VIEW tamrel_v AS ") + c.query, &code, &error);
    EXPECT_EQ(status, c.code == 0 ? 0 : -1) << error;
    EXPECT_EQ(code, c.code) << error;
    if (c.error) {
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(Status("TAMREL_V"), c.code == 0 ? "VALID" : "missing");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewChecks,
    ::testing::Values(
        ViewCase{"MissingColumn", "ORA10G", "SELECT s.snap_id, s.nope FROM snap s", 904,
                 "ORA-00904: \"S\".\"NOPE\": invalid identifier"},
        ViewCase{"MissingUnqualifiedColumn", "ORA9I", "SELECT nope FROM snap", 904,
                 "ORA-00904: \"NOPE\": invalid identifier"},
        ViewCase{"MissingColumnOn8i", "ORA8I", "SELECT nope FROM snap", 904, "ORA-00904: invalid column name"},
        ViewCase{"UnknownQualifier", "ORA10G", "SELECT x.snap_id FROM snap s", 904, nullptr},
        ViewCase{"MissingColumnInSubquery", "ORA10G",
                 "SELECT s.snap_id FROM snap s WHERE s.value = (SELECT MAX(t.nope) FROM snap t)", 904, nullptr},
        ViewCase{"MissingColumnInOrderBy", "ORA10G", "SELECT snap_id FROM snap ORDER BY nope", 904, nullptr},
        ViewCase{"MissingTable", "ORA10G", "SELECT a FROM no_such_table", 942, nullptr},
        ViewCase{"TableReadableOnlyThroughARole", "ORA10G", "SELECT a FROM sys.secret", 1031, nullptr},
        ViewCase{"Ambiguous", "ORA10G", "SELECT snap_id FROM snap a, snap b", 918, nullptr},
        ViewCase{"ColumnOfALaterRelease", "ORA101", "SELECT e.event, e.wait_class FROM sys.tv_$system_event e", 904,
                 "ORA-00904: \"E\".\"WAIT_CLASS\": invalid identifier"},
        ViewCase{"ColumnOfItsRelease", "ORA10G", "SELECT e.event, e.wait_class FROM sys.tv_$system_event e", 0,
                 nullptr},
        ViewCase{"ColumnOfALaterReleaseThroughTheTView", "ORA9I", "SELECT s.sid, s.sql_id FROM sys.tv_$session s", 904,
                 nullptr},
        ViewCase{"DynamicViewThroughARole", "ORA9I", "SELECT sid FROM v$session", 1031, nullptr},
        ViewCase{"PseudoColumnsAndFunctions", "ORA10G",
                 "SELECT ROWNUM n, SYSDATE d, USER u, NVL(value, 0) + 1 m, DECODE(name, 'A', 1, 2) k FROM snap", 0,
                 nullptr},
        ViewCase{"GroupByAndHaving", "ORA10G",
                 "SELECT name, COUNT(*) c, MAX(value) m FROM snap GROUP BY name HAVING COUNT(*) > 1", 0, nullptr},
        ViewCase{"AliasesSubqueriesAndUnion", "ORA10G",
                 "SELECT t.id, t.label FROM (SELECT snap_id id, name label FROM snap) t "
                 "WHERE EXISTS (SELECT 1 FROM snap x WHERE x.snap_id = t.id) AND t.id IN (SELECT snap_id FROM snap) "
                 "UNION ALL SELECT s.sid, s.username FROM sys.tv_$session s ORDER BY id",
                 0, nullptr},
        ViewCase{"DynamicViewsGrantedToPublic", "ORA8", "SELECT s.sid, s.username FROM sys.tv_$session s", 0, nullptr},
        ViewCase{"AnsiJoinIsTakenAsWritten", "ORA10G",
                 "SELECT a.snap_id FROM snap a JOIN snap b ON a.snap_id = b.snap_id", 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StrictCompile, ViewsKeepTheirColumnsForTheViewsOverThem) {
    auto owner = Prepare("ORA9I");
    ASSERT_TRUE(owner);
    ASSERT_EQ(Exec(*owner, "CREATE OR REPLACE VIEW base_v AS SELECT snap_id id, value FROM snap"), 0);
    auto columns = Query(*m_sys, "SELECT column_name, column_id FROM dba_tab_columns WHERE owner = 'TAMREL' AND "
                                 "table_name = 'BASE_V' ORDER BY column_id");
    ASSERT_EQ(columns.rows.size(), 2u) << columns.error;
    EXPECT_EQ(columns.rows[0][0], "ID");
    EXPECT_EQ(columns.rows[1][0], "VALUE");
    int code = 0;
    EXPECT_EQ(Exec(*owner, "CREATE OR REPLACE VIEW top_v AS SELECT b.snap_id FROM base_v b", &code), -1);
    EXPECT_EQ(code, 904);
    EXPECT_EQ(Exec(*owner, "CREATE OR REPLACE VIEW top_v AS SELECT b.id, b.value FROM base_v b"), 0);
    // FORCE stores what does not resolve, INVALID.
    EXPECT_EQ(Exec(*owner, "CREATE OR REPLACE FORCE VIEW forced_v AS SELECT nope FROM snap"), 1);
    EXPECT_EQ(Status("FORCED_V"), "INVALID");
}

TEST_F(StrictCompile, UnitsResolveTheirSqlWithTheirOwnNames) {
    auto owner = Prepare("ORA10G");
    ASSERT_TRUE(owner);
    const char* good = R"(CREATE OR REPLACE PACKAGE BODY snap_pkg IS
    g_count NUMBER := 0;
    FUNCTION take (p_comment IN VARCHAR2) RETURN NUMBER IS
        v_id snap.snap_id%TYPE;
        CURSOR c_old (p_before NUMBER) IS SELECT snap_id FROM snap WHERE snap_id < p_before;
    BEGIN
        SELECT NVL(MAX(snap_id), 0) + 1 INTO v_id FROM snap;
        INSERT INTO snap (snap_id, name, value) SELECT v_id, s.username, s.sid FROM sys.tv_$session s;
        INSERT INTO snap (snap_id, name) VALUES (v_id, SUBSTR(p_comment, 1, 30));
        UPDATE snap SET value = value + g_count WHERE snap_id = v_id;
        FOR r IN c_old(v_id) LOOP
            drop_snap(r.snap_id);
        END LOOP;
        FOR r IN (SELECT snap_id FROM snap WHERE name = p_comment) LOOP
            DELETE FROM snap WHERE snap_id = r.snap_id;
        END LOOP;
        DBMS_OUTPUT.PUT_LINE(TO_CHAR(v_id));
        RETURN v_id;
    END take;
    PROCEDURE drop_snap (p_id IN NUMBER) IS
    BEGIN
        DELETE FROM snap WHERE snap_id = p_id;
    END drop_snap;
END snap_pkg;)";
    ASSERT_EQ(Exec(*owner, "CREATE OR REPLACE PACKAGE snap_pkg IS\n  FUNCTION take (p_comment IN VARCHAR2) RETURN "
                           "NUMBER;\n  PROCEDURE drop_snap (p_id IN NUMBER);\nEND snap_pkg;"),
              0);
    std::string error;
    EXPECT_EQ(Exec(*owner, good, nullptr, &error), 0) << error << Errors("SNAP_PKG");
    EXPECT_EQ(Status("SNAP_PKG"), "VALID");
}

struct UnitCase {
    const char* name;
    const char* text; // a procedure of TAMREL
    const char* error;
};
void PrintTo(const UnitCase& c, std::ostream* os) {
    *os << c.name;
}

class UnitChecks : public StrictCompile, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(UnitChecks, MakeTheUnitInvalidWithItsError) {
    auto owner = Prepare("ORA10G");
    ASSERT_TRUE(owner);
    std::string error;
    EXPECT_EQ(Exec(*owner, GetParam().text, nullptr, &error), 1);
    EXPECT_EQ(error, "ORA-24344: success with compilation error");
    EXPECT_EQ(Status("P"), "INVALID");
    EXPECT_NE(Errors("P").find(GetParam().error), std::string::npos) << Errors("P");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnitChecks,
    ::testing::Values(
        UnitCase{"SelectIntoMissingColumn",
                 "CREATE OR REPLACE PROCEDURE p IS\n  v NUMBER;\nBEGIN\n  SELECT nope INTO v FROM snap;\nEND p;",
                 "PL/SQL: ORA-00904: \"NOPE\": invalid identifier"},
        UnitCase{"InsertIntoMissingColumn",
                 "CREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  INSERT INTO snap (snap_id, nope) VALUES (1, 2);\nEND p;",
                 "PL/SQL: ORA-00904: \"NOPE\": invalid identifier"},
        UnitCase{"CursorLoopOverMissingTable",
                 "CREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  FOR r IN (SELECT a FROM nothing) LOOP\n    NULL;\n  END "
                 "LOOP;\nEND p;",
                 "PL/SQL: ORA-00942: table or view does not exist"},
        UnitCase{"TableReadableOnlyThroughARole",
                 "CREATE OR REPLACE PROCEDURE p IS\n  v NUMBER;\nBEGIN\n  SELECT a INTO v FROM sys.secret;\nEND p;",
                 "PL/SQL: ORA-00942: table or view does not exist"},
        UnitCase{"UpdateOfMissingColumn",
                 "CREATE OR REPLACE PROCEDURE p (p_id NUMBER) IS\nBEGIN\n  UPDATE snap SET nope = 1 WHERE snap_id = "
                 "p_id;\nEND p;",
                 "PL/SQL: ORA-00904: \"NOPE\": invalid identifier"},
        UnitCase{"CallOfMissingPackage",
                 "CREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  tamrel_nothing_pkg.run(1);\nEND p;",
                 "PLS-00201: identifier 'TAMREL_NOTHING_PKG.RUN' must be declared"},
        UnitCase{"CallOfMissingProcedure", "CREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  no_such_proc(1);\nEND p;",
                 "PLS-00201: identifier 'NO_SUCH_PROC' must be declared"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StrictCompile, BodyMustDefineWhatItsSpecificationDeclares) {
    auto owner = Prepare("ORA9I");
    ASSERT_TRUE(owner);
    ASSERT_EQ(Exec(*owner, "CREATE OR REPLACE PACKAGE p IS\n  PROCEDURE one;\n  FUNCTION two RETURN NUMBER;\nEND p;"),
              0);
    EXPECT_EQ(Exec(*owner, "CREATE OR REPLACE PACKAGE BODY p IS\n  PROCEDURE one IS\n  BEGIN\n    NULL;\n  END "
                           "one;\nEND p;"),
              1);
    EXPECT_EQ(Status("P"), "INVALID");
    EXPECT_NE(Errors("P").find("PLS-00323: subprogram or cursor 'TWO' is declared in a package specification and "
                               "must be defined in the package body"),
              std::string::npos)
        << Errors("P");
    EXPECT_EQ(Exec(*owner, "CREATE OR REPLACE PACKAGE BODY p IS\n  PROCEDURE one IS\n  BEGIN\n    NULL;\n  END "
                           "one;\n  FUNCTION two RETURN NUMBER IS\n  BEGIN\n    RETURN 2;\n  END two;\nEND p;"),
              0);
    EXPECT_EQ(Status("P"), "VALID");
    EXPECT_EQ(Errors("P"), "");
}

} // namespace
} // namespace tamrel::test

namespace tamrel::test {
namespace {

struct ColumnCase {
    const char* service;
    const char* query; // run by SYS
    int code;          // 0: answered
};
void PrintTo(const ColumnCase& c, std::ostream* os) {
    *os << c.service << ": " << c.query;
}

class DictionaryColumns : public SandboxTest, public ::testing::WithParamInterface<ColumnCase> {};

// Queries of the dictionary see the columns of their release, no more and no fewer.
TEST_P(DictionaryColumns, FollowTheRelease) {
    auto sys = Sys(GetParam().service);
    ASSERT_TRUE(sys);
    auto rows = Query(*sys, GetParam().query);
    EXPECT_EQ(rows.code, GetParam().code) << rows.error;
}

INSTANTIATE_TEST_SUITE_P(Releases, DictionaryColumns,
                         ::testing::Values(ColumnCase{"ORA101", "SELECT event, wait_class FROM v$system_event", 904},
                                           ColumnCase{"ORA10G", "SELECT event, wait_class FROM v$system_event", 0},
                                           ColumnCase{"ORA101", "SELECT name, wait_class FROM v$event_name", 0},
                                           ColumnCase{"ORA9I", "SELECT name, wait_class FROM v$event_name", 904},
                                           ColumnCase{"ORA901", "SELECT id, access_predicates FROM v$sql_plan", 904},
                                           ColumnCase{"ORA9I", "SELECT id, access_predicates FROM v$sql_plan", 0},
                                           ColumnCase{"ORA7", "SELECT key, value FROM v$instance", 0},
                                           ColumnCase{"ORA7", "SELECT host_name FROM v$instance", 904},
                                           ColumnCase{"ORA901", "SELECT instance_name, host_name FROM gv$instance", 0},
                                           ColumnCase{"ORA8", "SELECT username, account_status FROM dba_users", 0},
                                           ColumnCase{"ORA7", "SELECT username, account_status FROM dba_users", 904}),
                         [](const auto& info) {
                             return std::string(info.param.service) + "_" + std::to_string(info.index);
                         });

} // namespace
} // namespace tamrel::test
