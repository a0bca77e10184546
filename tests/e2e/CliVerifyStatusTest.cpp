// verify, status and --if-needed through the built tamrel-config on the sandbox: a fresh
// installation verifies current on every release, damage of each kind is found and named,
// status reads the stored list in order, and --if-needed sends no change to a current catalog.
#include "CliRunner.h"
#include "OutputForms.h"

#include "config/ConfigEntry.h"
#include "config/ConfigList.h"
#include "db/sandbox/SandboxApi.h"
#include "db/sandbox/SandboxSession.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace tamrel::test {
namespace {

const std::string kSysPassword = "change_on_install";
const std::vector<std::pair<std::string, std::string>> kPassword = {{"TAMREL_DBA_PASSWORD", kSysPassword}};

class CliVerifyTest : public ::testing::Test {
protected:
    CliVerifyTest() : m_home(true) {
        std::string error;
        EXPECT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    }
    static CliResult Install(const std::string& service, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {
            "install", "--yes", "--service", service, "--default-tablespace", "USERS", "--temporary-tablespace",
            "TEMP"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCli(args, kPassword);
    }
    static void InstallOk(const std::string& service) {
        CliResult r = Install(service);
        ASSERT_EQ(r.exitCode, 0) << r.All();
    }
    static CliResult VerifyText(const std::string& service) {
        return RunCli({"verify", "--service", service}, kPassword);
    }
    static OrderedJson VerifyJson(const std::string& service, int expectedExit) {
        CliResult r = RunCli({"verify", "--json", "--service", service}, kPassword);
        EXPECT_EQ(r.exitCode, expectedExit) << r.All();
        OrderedJson object = ParseJsonOutput(r.out);
        EXPECT_FALSE(object.is_discarded()) << r.out;
        if (!object.is_discarded()) {
            EXPECT_EQ(object["exitCode"], expectedExit);
        }
        return object;
    }
    static void Sql(const std::string& service, const std::string& sql) {
        CliResult r = RunCli({"sandbox", "sql", service, sql});
        ASSERT_EQ(r.exitCode, 0) << sql << "\n" << r.All();
    }
    // DML committed by an in-process SYS session (`sandbox sql` commits too).
    static void SqlCommitted(const std::string& service, const std::string& sql) {
        sandbox::CSandboxSession session;
        ASSERT_EQ(session.ConnectInternal(service), 0);
        auto stmt = session.CreateStatement();
        ASSERT_NE(stmt->ExecuteDirect(sql), db::kStatusError) << sql << ": " << stmt->LastError().text;
        ASSERT_EQ(session.Commit(), 0);
    }
    // The findings of a verify as "kind|text" lines.
    static std::vector<std::string> Findings(const OrderedJson& report) {
        std::vector<std::string> out;
        for (const auto& finding : report["findings"])
            out.push_back(finding["kind"].get<std::string>() + "|" + finding["text"].get<std::string>());
        return out;
    }
    static bool HasFinding(const OrderedJson& report, const std::string& kind, const std::string& text) {
        for (const auto& line : Findings(report))
            if (line.rfind(kind + "|", 0) == 0 && line.find(text) != std::string::npos)
                return true;
        return false;
    }

    CTempHome m_home;
};

std::string Dump(const OrderedJson& json) {
    return json.dump(1);
}

TEST_F(CliVerifyTest, FreshInstallationIsCurrentOnEveryRelease) {
    for (const char* service : {"ORA7", "ORA8", "ORA8I", "ORA9I", "ORA10G", "ORA19C", "ORA23AI_PDB1"}) {
        SCOPED_TRACE(service);
        OrderedJson before = VerifyJson(service, 1);
        EXPECT_EQ(before["state"], "not installed");
        EXPECT_EQ(before["reason"], "the catalog owner TAMREL does not exist");

        InstallOk(service);
        OrderedJson after = VerifyJson(service, 0);
        EXPECT_EQ(after["state"], "current") << Dump(after);
        EXPECT_EQ(after["current"], true);
        EXPECT_EQ(after["findings"], OrderedJson::array()) << Dump(after);
        EXPECT_EQ(after["catalogVersion"], "3.1.5.11");
        EXPECT_EQ(after["shippedVersion"], "3.1.5.11");
    }
}

TEST_F(CliVerifyTest, TextFormNamesStateAndFindings) {
    InstallOk("ORA10G");
    CliResult current = VerifyText("ORA10G");
    EXPECT_EQ(current.exitCode, 0) << current.All();
    EXPECT_NE(current.out.find("Release : 10.2 (catalog label 10g), non-CDB\n"), std::string::npos) << current.out;
    EXPECT_NE(current.out.find("State   : current\nFindings: none\n"), std::string::npos) << current.out;

    Sql("ORA10G", "DROP VIEW SYS.TV_$LOCK");
    CliResult damaged = VerifyText("ORA10G");
    EXPECT_EQ(damaged.exitCode, 1) << damaged.All();
    EXPECT_NE(damaged.out.find("State   : incomplete\nFindings: 1\n"), std::string::npos) << damaged.out;
    EXPECT_NE(damaged.out.find("missing SYS view the view SYS.TV_$LOCK is missing"), std::string::npos) << damaged.out;
}

struct DamageCase {
    const char* name;
    std::vector<std::string> statements; // run as SYS through `sandbox sql`
    std::string committed;               // DML run and committed in-process
    const char* state;
    const char* kind;
    const char* text;
};

class CliVerifyDamageTest : public CliVerifyTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(CliVerifyDamageTest, IsFoundAndNamed) {
    const DamageCase& c = GetParam();
    InstallOk("ORA10G");
    for (const auto& sql : c.statements)
        Sql("ORA10G", sql);
    if (!c.committed.empty())
        SqlCommitted("ORA10G", c.committed);
    OrderedJson report = VerifyJson("ORA10G", 1);
    EXPECT_EQ(report["state"], c.state) << Dump(report);
    EXPECT_EQ(report["current"], false);
    EXPECT_TRUE(HasFinding(report, c.kind, c.text)) << Dump(report);
    // The first reason explains the state.
    EXPECT_NE(report["reason"].get<std::string>().find(c.text), std::string::npos) << Dump(report);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, CliVerifyDamageTest,
    ::testing::Values(
        DamageCase{"DroppedSysView",
                   {"DROP VIEW SYS.TV_$SESSION"},
                   {},
                   "incomplete",
                   "missing SYS view",
                   "the view SYS.TV_$SESSION is missing"},
        DamageCase{"InvalidUnit",
                   // A body that leaves out its specification's subprograms is stored INVALID.
                   {"CREATE OR REPLACE PACKAGE BODY tamrel.tamrel_snap_pkg AS\n  PROCEDURE unlisted IS\n  BEGIN\n"
                    "    NULL;\n  END;\nEND tamrel_snap_pkg;"},
                   {},
                   "invalid objects",
                   "invalid object",
                   "TAMREL.TAMREL_SNAP_PKG (PACKAGE BODY) is invalid: line 1, column 14: PLS-00323: subprogram or "
                   "cursor 'TAKE_SNAPSHOT'"},
        DamageCase{"DroppedCatalogView",
                   {"DROP VIEW tamrel.tamrel_lock_v"},
                   {},
                   "incomplete",
                   "missing object",
                   "TAMREL.TAMREL_LOCK_V is missing"},
        DamageCase{"DroppedIndex",
                   {"DROP INDEX tamrel.tamrel_snapshot_i1"},
                   {},
                   "incomplete",
                   "missing object",
                   "the index TAMREL.TAMREL_SNAPSHOT_I1 is missing"},
        DamageCase{"OutdatedVersionRow",
                   {},
                   "UPDATE tamrel.tamrel_catalog_version SET catalog_version = '3.1.4.2'",
                   "outdated",
                   "version",
                   "version 3.1.4.2, the program ships 3.1.5.11"},
        DamageCase{
            "NoVersionRow", {}, "DELETE FROM tamrel.tamrel_catalog_version", "outdated", "version", "no version row"},
        DamageCase{"OtherDefaultTablespace",
                   {"ALTER USER tamrel DEFAULT TABLESPACE SYSTEM"},
                   {},
                   "incomplete",
                   "tablespace",
                   "the owner's default tablespace is SYSTEM, the list says USERS"},
        DamageCase{"ExtraObjectIsDrift",
                   {"CREATE TABLE tamrel.local_notes (note VARCHAR2(100))"},
                   {},
                   "current",
                   "drift",
                   "TABLE TAMREL.LOCAL_NOTES is not part of the shipped catalog"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(CliVerifyTest, InvalidUnitListsEveryErrorLine) {
    InstallOk("ORA10G");
    Sql("ORA10G", "CREATE OR REPLACE PACKAGE BODY tamrel.tamrel_snap_pkg AS\n  PROCEDURE unlisted IS\n  BEGIN\n"
                  "    NULL;\n  END;\nEND tamrel_snap_pkg;");
    OrderedJson report = VerifyJson("ORA10G", 1);
    int lines = 0;
    for (const auto& finding : report["findings"])
        if (finding["kind"] == "invalid object") {
            EXPECT_EQ(finding["object"], "TAMREL.TAMREL_SNAP_PKG");
            ++lines;
        }
    // Each of the specification's subprograms the body lacks is its own DBA_ERRORS line.
    EXPECT_GT(lines, 1) << Dump(report);
}

TEST_F(CliVerifyTest, MissingGrantsToPublicAndTheRole) {
    InstallOk("ORA10G");
    Sql("ORA10G", "REVOKE SELECT ON SYS.TV_$SQL FROM PUBLIC");
    Sql("ORA10G", "REVOKE SELECT ON SYS.TV_$SQL FROM TAMREL_MONITORING_ROLE");
    OrderedJson report = VerifyJson("ORA10G", 1);
    EXPECT_EQ(report["state"], "incomplete");
    EXPECT_TRUE(HasFinding(report, "missing grant", "SELECT on SYS.TV_$SQL is not granted to PUBLIC")) << Dump(report);
    EXPECT_TRUE(HasFinding(report, "missing grant", "SELECT on SYS.TV_$SQL is not granted to TAMREL_MONITORING_ROLE"))
        << Dump(report);
}

TEST_F(CliVerifyTest, ConnectionFailureIsExitThree) {
    CliResult unknown = RunCli({"verify", "--json", "--service", "NO_SUCH_DB"}, kPassword);
    EXPECT_EQ(unknown.exitCode, 3) << unknown.All();
    EXPECT_EQ(ParseJsonOutput(unknown.out)["error"]["oraCode"], 12154) << unknown.out;

    CliResult refused = RunCli({"verify", "--service", "ORA10G"}, {{"TAMREL_DBA_PASSWORD", "wrong"}});
    EXPECT_EQ(refused.exitCode, 3) << refused.All();
    EXPECT_NE(refused.err.find("ORA-01017"), std::string::npos) << refused.err;
}

TEST_F(CliVerifyTest, ContainerRootIsNotInstalled) {
    OrderedJson report = VerifyJson("ORA23AI", 1);
    EXPECT_EQ(report["state"], "not installed");
    EXPECT_EQ(report["container"], "CDB root (CDB$ROOT)");
    EXPECT_NE(report["reason"].get<std::string>().find("root of a container database"), std::string::npos);
}

// status: the stored list, one line per database in list order.
class CliStatusTest : public CliVerifyTest {
protected:
    // An entry for a service nobody can reach.
    static void StoreUnreachable(const std::string& service) {
        ConfigValues values;
        values.strServiceName = service;
        values.strUserName = "SYS";
        values.strPassword = kSysPassword;
        values.nAuthMode = 1;
        values.strDefaultTablespace = "USERS";
        values.strTemporaryTablespace = "TEMP";
        ConfigEntry entry{};
        ASSERT_TRUE(MakeConfigEntry(values, entry));
        std::string error;
        ASSERT_TRUE(SaveConfigEntry(entry, &error)) << error;
    }
    // The STATE column of each line after the header, "SERVICE STATE".
    static std::vector<std::string> ServiceStates(const OrderedJson& status) {
        std::vector<std::string> out;
        for (const auto& db : status["databases"])
            out.push_back(db["service"].get<std::string>() + " " + db["state"].get<std::string>());
        return out;
    }
};

TEST_F(CliStatusTest, EveryStateInListOrder) {
    InstallOk("ORA9I");
    InstallOk("ORA10G");
    StoreUnreachable("GONE");
    InstallOk("ORA8");
    InstallOk("ORA19C");
    InstallOk("ORA23AI_PDB1");
    Sql("ORA10G", "DROP VIEW SYS.TV_$SESSION");
    Sql("ORA8", "CREATE OR REPLACE PACKAGE BODY tamrel.tamrel_snap_pkg AS\n  PROCEDURE unlisted IS\n  BEGIN\n"
                "    NULL;\n  END;\nEND tamrel_snap_pkg;");
    SqlCommitted("ORA19C", "UPDATE tamrel.tamrel_catalog_version SET catalog_version = '3.0.0.1'");
    // The catalog owner gone from a listed database.
    Sql("ORA23AI_PDB1", "DROP USER tamrel CASCADE");

    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(jobs);
        CliResult r = RunCli({"status", "--json", "--jobs", jobs});
        EXPECT_EQ(r.exitCode, 1) << r.All();
        OrderedJson status = ParseJsonOutput(r.out);
        ASSERT_FALSE(status.is_discarded()) << r.out;
        EXPECT_EQ(ServiceStates(status),
                  (std::vector<std::string>{"ORA9I current", "ORA10G incomplete", "GONE unreachable",
                                            "ORA8 invalid objects", "ORA19C outdated", "ORA23AI_PDB1 not installed"}))
            << Dump(status);
        EXPECT_EQ(status["exitCode"], 1);
        const OrderedJson& gone = status["databases"][2];
        EXPECT_NE(gone["reason"].get<std::string>().find("ORA-12154"), std::string::npos) << Dump(gone);
        EXPECT_EQ(gone["release"], nullptr);
        EXPECT_EQ(status["databases"][4]["catalogVersion"], "3.0.0.1");
        EXPECT_EQ(status["databases"][5]["container"], "ORA23AI_PDB1");
    }

    CliResult text = RunCli({"status", "ORA10G", "ORA9I"});
    EXPECT_EQ(text.exitCode, 1) << text.All();
    EXPECT_EQ(text.out, "SERVICE  RELEASE  CONTAINER  CATALOG   STATE       REASON\n"
                        "ORA9I    9.2      non-CDB    3.1.5.11  current     -\n"
                        "ORA10G   10.2     non-CDB    3.1.5.11  incomplete  the view SYS.TV_$SESSION is missing\n");
}

TEST_F(CliStatusTest, AllCurrentIsExitZeroAndTheListIsRequired) {
    CliResult none = RunCli({"status"});
    EXPECT_EQ(none.exitCode, 3) << none.All();
    EXPECT_NE(none.err.find("no list file"), std::string::npos) << none.err;

    InstallOk("ORA10G");
    CliResult ok = RunCli({"status"});
    EXPECT_EQ(ok.exitCode, 0) << ok.All();

    CliResult unknown = RunCli({"status", "ORA7"});
    EXPECT_EQ(unknown.exitCode, 3) << unknown.All();
    EXPECT_NE(unknown.err.find("ORA7 is not in the list"), std::string::npos) << unknown.err;
    EXPECT_EQ(RunCli({"status", "--jobs", "0"}).exitCode, 2);
}

// --if-needed: the journal shows that a current catalog gets only queries.
class CliIfNeededTest : public CliVerifyTest {
protected:
    static void Journal(const std::string& service, const std::string& action) {
        CliResult r = RunCli({"sandbox", "journal", service, action});
        ASSERT_EQ(r.exitCode, 0) << r.All();
    }
    static int Changes(const std::string& service) {
        CliResult r = RunCli({"sandbox", "journal", service, "show", "--json"});
        EXPECT_EQ(r.exitCode, 0) << r.All();
        OrderedJson entries = OrderedJson::parse(r.out, nullptr, false);
        EXPECT_TRUE(entries.is_array()) << r.out;
        int changes = 0;
        for (const auto& entry : entries)
            if (entry["kind"] == "change")
                ++changes;
        return changes;
    }
    static OrderedJson Result(const CliResult& r, size_t index = 0) {
        OrderedJson summary = ParseJsonOutput(r.out);
        EXPECT_FALSE(summary.is_discarded()) << r.All();
        return summary.is_discarded() ? OrderedJson() : summary["results"][index];
    }
};

TEST_F(CliIfNeededTest, InstallLeavesACurrentCatalogAloneAndInstallsAnOutdatedOne) {
    InstallOk("ORA10G");
    Journal("ORA10G", "on");
    Journal("ORA10G", "clear");
    CliResult same = Install("ORA10G", {"--if-needed", "--json"});
    EXPECT_EQ(same.exitCode, 0) << same.All();
    OrderedJson unchanged = Result(same);
    EXPECT_EQ(unchanged["result"], "Unchanged") << same.out;
    EXPECT_EQ(unchanged["changed"], false);
    EXPECT_EQ(unchanged["versionAfter"], "3.1.5.11");
    EXPECT_EQ(Changes("ORA10G"), 0);

    SqlCommitted("ORA10G", "UPDATE tamrel.tamrel_catalog_version SET catalog_version = '3.1.4.2'");
    Journal("ORA10G", "clear");
    CliResult upgraded = Install("ORA10G", {"--if-needed", "--json"});
    EXPECT_EQ(upgraded.exitCode, 0) << upgraded.All();
    EXPECT_EQ(Result(upgraded)["result"], "Success");
    EXPECT_EQ(Result(upgraded)["changed"], true);
    EXPECT_EQ(Result(upgraded)["versionBefore"], "3.1.4.2");
    EXPECT_GT(Changes("ORA10G"), 0);
    VerifyJson("ORA10G", 0);

    // Without --if-needed a current catalog is installed again, as before.
    Journal("ORA10G", "clear");
    CliResult plain = Install("ORA10G", {"--json"});
    EXPECT_EQ(plain.exitCode, 0) << plain.All();
    EXPECT_EQ(Result(plain)["changed"], true);
    EXPECT_GT(Changes("ORA10G"), 0);
}

TEST_F(CliIfNeededTest, BatchInstallsOnlyWhereNeeded) {
    InstallOk("ORA9I");
    InstallOk("ORA10G");
    Sql("ORA10G", "DROP VIEW SYS.TV_$SESSION");
    Journal("ORA9I", "on");
    Journal("ORA9I", "clear");

    CliResult batch = RunCli({"batch", "--if-needed", "--json", "--jobs", "2"});
    EXPECT_EQ(batch.exitCode, 0) << batch.All();
    OrderedJson first = Result(batch, 0), second = Result(batch, 1);
    EXPECT_EQ(first["service"], "ORA9I");
    EXPECT_EQ(first["result"], "Unchanged");
    EXPECT_EQ(first["changed"], false);
    EXPECT_EQ(second["service"], "ORA10G");
    // The version is the shipped one: the missing view is mended in place, not installed.
    EXPECT_EQ(second["result"], "Repaired");
    EXPECT_EQ(second["changed"], true);
    EXPECT_EQ(Changes("ORA9I"), 0);
    VerifyJson("ORA10G", 0);

    CliResult text = RunCli({"batch", "--if-needed"});
    EXPECT_EQ(text.exitCode, 0) << text.All();
    EXPECT_NE(text.out.find("  ORA9I    Unchanged\n  ORA10G   Unchanged\n"), std::string::npos) << text.out;
}

TEST_F(CliIfNeededTest, UnreachableDatabaseStillFailsAsBefore) {
    InstallOk("ORA10G");
    CliResult r = Install("NO_SUCH_DB", {"--if-needed", "--json"});
    EXPECT_EQ(r.exitCode, 1) << r.All();
    EXPECT_EQ(Result(r)["result"], "Fail");
    EXPECT_EQ(Result(r)["changed"], false);
}

} // namespace
} // namespace tamrel::test
