// Catalog statements that were right on the newest release of a label's range and wrong
// on its oldest: each fails where the release lacks what it names, and passes on the
// other releases of the range.
#include "SandboxFixture.h"

namespace tamrel::test {
namespace {

struct RangeCase {
    const char* name;
    const char* service;
    bool asOwner;    // run by the catalog owner; else by SYS
    const char* sql; // as the catalog sent it before it was fixed
    int status;      // 0 done, 1 stored INVALID, -1 failed
    int code;
};
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name << "_" << c.service;
}

// 10g: V$SYSTEM_EVENT.WAIT_CLASS is 10.2's.
const char* const kSystemEventView = "CREATE OR REPLACE VIEW tamrel_system_event_v AS\n"
                                     "SELECT e.event, e.total_waits, e.time_waited, e.wait_class\n"
                                     "FROM sys.tv_$system_event e";
const char* const kWaitClassSnapshot = "CREATE OR REPLACE PROCEDURE snap_wait_class (v_id IN NUMBER)\nIS\nBEGIN\n"
                                       "    INSERT INTO tamrel_snap_wait_class (snap_id, wait_class, total_waits)\n"
                                       "    SELECT v_id, e.wait_class, SUM(e.total_waits)\n"
                                       "    FROM sys.tv_$system_event e\n"
                                       "    GROUP BY e.wait_class;\n"
                                       "END snap_wait_class;";
// 9i: V$SQL_PLAN's predicates are 9.2's.
const char* const kSqlPlanView = "CREATE OR REPLACE VIEW tamrel_sql_plan_v AS\n"
                                 "SELECT p.address, p.hash_value, p.id, p.operation, p.access_predicates,\n"
                                 "       p.filter_predicates\nFROM sys.tv_$sql_plan p";
const char* const kPlanCapture = "CREATE OR REPLACE PROCEDURE capture_plan (p_address IN RAW, p_hash IN NUMBER)\n"
                                 "IS\nBEGIN\n"
                                 "    INSERT INTO tamrel_plan_capture (id, operation, access_predicates)\n"
                                 "    SELECT p.id, p.operation, p.access_predicates FROM sys.tv_$sql_plan p\n"
                                 "    WHERE p.address = p_address AND p.hash_value = p_hash;\n"
                                 "END capture_plan;";
// 8i and 9i: DBMS_PROFILER is there only after profload.sql.
const char* const kProfilerGrant = "GRANT EXECUTE ON sys.DBMS_PROFILER TO PUBLIC";

class ReleaseRange : public SandboxTest, public ::testing::WithParamInterface<RangeCase> {
protected:
    // The catalog owner, its tables and the T views, as the installer leaves them
    // before the catalog's views and units.
    void Prepare(COCISession& sys, const std::string& service) {
        std::vector<std::string> setup = {
            "CREATE USER tamrel IDENTIFIED BY x",
            "GRANT RESOURCE, CONNECT, CREATE VIEW, CREATE ANY PROCEDURE TO tamrel",
            "GRANT SELECT ANY TABLE TO tamrel WITH ADMIN OPTION",
            "ALTER USER tamrel QUOTA UNLIMITED ON USERS",
            "CREATE OR REPLACE VIEW sys.tV_$SYSTEM_EVENT AS SELECT * FROM sys.V_$SYSTEM_EVENT",
            "GRANT SELECT ON sys.tV_$SYSTEM_EVENT TO PUBLIC",
        };
        if (service != "ORA8I") {
            setup.push_back("CREATE OR REPLACE VIEW sys.tV_$SQL_PLAN AS SELECT * FROM sys.V_$SQL_PLAN");
            setup.push_back("GRANT SELECT ON sys.tV_$SQL_PLAN TO PUBLIC");
        }
        for (const auto& sql : setup) {
            std::string error;
            ASSERT_EQ(Exec(sys, sql, nullptr, &error), 0) << sql << ": " << error;
        }
        auto owner = Connect(service, "TAMREL", "x", 0);
        ASSERT_TRUE(owner);
        ASSERT_EQ(Exec(*owner, "CREATE TABLE tamrel_snap_wait_class (snap_id NUMBER, wait_class VARCHAR2(64), "
                               "total_waits NUMBER)"),
                  0);
        ASSERT_EQ(Exec(*owner, "CREATE TABLE tamrel_plan_capture (id NUMBER, operation VARCHAR2(30), "
                               "access_predicates VARCHAR2(4000))"),
                  0);
    }
};

TEST_P(ReleaseRange, FailsOnlyWhereTheReleaseLacksWhatItNames) {
    const RangeCase& c = GetParam();
    auto sys = Sys(c.service);
    ASSERT_TRUE(sys);
    Prepare(*sys, c.service);
    auto session = c.asOwner ? Connect(c.service, "TAMREL", "x", 0) : Sys(c.service);
    ASSERT_TRUE(session);
    int code = 0;
    std::string error;
    EXPECT_EQ(Exec(*session, c.sql, &code, &error), c.status) << error;
    EXPECT_EQ(code, c.code) << error;
    if (c.status == 1) {
        // The installer stops on the information; the unit says why.
        auto errors = Query(*sys, "SELECT sequence, text FROM dba_errors WHERE owner = 'TAMREL' ORDER BY sequence");
        ASSERT_FALSE(errors.rows.empty()) << errors.error;
        EXPECT_EQ(errors.rows[0][1].rfind("PL/SQL: ORA-00904: ", 0), 0u) << errors.rows[0][1];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReleaseRange,
    ::testing::Values(RangeCase{"SystemEventWaitClassView", "ORA101", true, kSystemEventView, -1, 904},
                      RangeCase{"SystemEventWaitClassView", "ORA10G", true, kSystemEventView, 0, 0},
                      RangeCase{"SystemEventWaitClassView", "ORA19C", true, kSystemEventView, 0, 0},
                      RangeCase{"WaitClassSnapshot", "ORA101", true, kWaitClassSnapshot, 1, 24344},
                      RangeCase{"WaitClassSnapshot", "ORA10G", true, kWaitClassSnapshot, 0, 0},
                      RangeCase{"WaitClassSnapshot", "ORA19C", true, kWaitClassSnapshot, 0, 0},
                      RangeCase{"SqlPlanPredicatesView", "ORA901", true, kSqlPlanView, -1, 904},
                      RangeCase{"SqlPlanPredicatesView", "ORA9I", true, kSqlPlanView, 0, 0},
                      RangeCase{"SqlPlanPredicatesView", "ORA101", true, kSqlPlanView, 0, 0},
                      RangeCase{"PlanCapturePredicates", "ORA901", true, kPlanCapture, 1, 24344},
                      RangeCase{"PlanCapturePredicates", "ORA9I", true, kPlanCapture, 0, 0},
                      RangeCase{"ProfilerGrant", "ORA8I", false, kProfilerGrant, -1, 4042},
                      RangeCase{"ProfilerGrant", "ORA901", false, kProfilerGrant, -1, 4042},
                      RangeCase{"ProfilerGrant", "ORA9I", false, kProfilerGrant, -1, 4042},
                      RangeCase{"ProfilerGrant", "ORA101", false, kProfilerGrant, 0, 0},
                      RangeCase{"ProfilerGrant", "ORA10G", false, kProfilerGrant, 0, 0}),
    [](const auto& info) { return std::string(info.param.name) + "_" + info.param.service; });

// No release has V$SESSION_WAIT_HISTORY.WAIT_COUNT (it is V$EVENT_HISTOGRAM's): a view
// naming it fails as on the server, on every release that has the view.
TEST_F(SandboxTest, NoReleaseHasWaitCountInTheWaitHistory) {
    for (const char* service : {"ORA101", "ORA10G", "ORA19C", "ORA23AI_PDB1"}) {
        auto sys = Sys(service);
        ASSERT_TRUE(sys) << service;
        int code = 0;
        std::string error;
        EXPECT_EQ(Exec(*sys,
                       "CREATE OR REPLACE VIEW wait_history_v AS SELECT h.sid, h.wait_count "
                       "FROM sys.v_$session_wait_history h",
                       &code, &error),
                  -1)
            << service;
        EXPECT_EQ(code, 904) << service << ": " << error;
        EXPECT_EQ(Exec(*sys,
                       "CREATE OR REPLACE VIEW wait_history_v AS SELECT h.sid, h.seq#, h.wait_time "
                       "FROM sys.v_$session_wait_history h",
                       nullptr, &error),
                  0)
            << service << ": " << error;
    }
}

// GRANT ANY OBJECT PRIVILEGE came with 9.2: 9.0.1 does not know it.
TEST_F(SandboxTest, GrantAnyObjectPrivilegeExistsFrom92) {
    for (const auto& [service, known] : {std::pair{"ORA901", false}, std::pair{"ORA9I", true}}) {
        auto sys = Sys(service);
        ASSERT_TRUE(sys) << service;
        ASSERT_EQ(Exec(*sys, "CREATE USER granter IDENTIFIED BY x"), 0) << service;
        int code = 0;
        std::string error;
        EXPECT_EQ(Exec(*sys, "GRANT GRANT ANY OBJECT PRIVILEGE TO granter", &code, &error) == 0, known)
            << service << ": " << error;
    }
}

} // namespace
} // namespace tamrel::test
