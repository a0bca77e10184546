// repair and the --if-needed repairs through the built tamrel-config on the sandbox: damage
// of every kind verify names is mended in place on every catalog label and in a pluggable
// database, the rows of every other catalog table stay, verify is clean afterwards; another
// version is refused with nothing changed; the plan is what the run sends.
#include "CliRunner.h"
#include "OutputForms.h"

#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace tamrel::test {
namespace {

const std::string kSysPassword = "change_on_install";
const std::vector<std::pair<std::string, std::string>> kPassword = {{"TAMREL_DBA_PASSWORD", kSysPassword}};

using RowCounts = std::map<std::string, std::string>;                // catalog table -> count(*)
using Statements = std::vector<std::pair<std::string, std::string>>; // (user, sql)

// Rows a DBA's site has collected, in a kept option table and in a snapshot table.
const std::vector<std::string> kSiteRows = {
    "INSERT INTO tamrel.tamrel_option (option_name, option_value) VALUES ('retention_days', '400')",
    "INSERT INTO tamrel.tamrel_snap_sgastat (snap_id, pool, name, bytes) VALUES (1, 'shared pool', 'free memory', 10)",
    "INSERT INTO tamrel.tamrel_snap_sgastat (snap_id, pool, name, bytes) VALUES (2, 'shared pool', 'free memory', 20)"};

// Damage of each kind verify names, on objects every release's catalog has.
const std::vector<std::string> kDamage = {
    // The owner must get it back before its view is created again.
    "REVOKE CREATE VIEW FROM tamrel", "REVOKE RESOURCE FROM tamrel",
    "REVOKE SELECT ON SYS.V_$SESSION FROM tamrel_monitoring_role", "REVOKE ALTER SESSION FROM tamrel_monitoring_role",
    "DROP VIEW SYS.TV_$LOCK", "CREATE OR REPLACE FORCE VIEW sys.tv_$latch AS SELECT * FROM sys.no_such_view",
    "REVOKE SELECT ON SYS.TV_$SQL FROM PUBLIC", "DROP VIEW tamrel.tamrel_lock_v",
    // A body that leaves out its specification's subprograms is stored INVALID.
    "CREATE OR REPLACE PACKAGE BODY tamrel.tamrel_snap_pkg AS\n  PROCEDURE unlisted IS\n  BEGIN\n    NULL;\n  END;\n"
    "END tamrel_snap_pkg;",
    "DROP TABLE tamrel.tamrel_snapshot"};

class CliRepairTest : public ::testing::Test {
protected:
    CliRepairTest() : m_home(true) {
        std::string error;
        EXPECT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    }
    static void InstallOk(const std::string& service) {
        CliResult r = RunCli({"install", "--yes", "--service", service, "--default-tablespace", "USERS",
                              "--temporary-tablespace", "TEMP"},
                             kPassword);
        ASSERT_EQ(r.exitCode, 0) << r.All();
    }
    // Through `sandbox sql`, which keeps what a statement changed.
    static void Sql(const std::string& service, const std::string& sql) {
        CliResult r = RunCli({"sandbox", "sql", service, sql});
        ASSERT_EQ(r.exitCode, 0) << sql << "\n" << r.All();
    }
    static void SqlAll(const std::string& service, const std::vector<std::string>& statements) {
        for (const auto& sql : statements)
            Sql(service, sql);
    }
    static CliResult Repair(const std::string& service, std::vector<std::string> extra) {
        std::vector<std::string> args = {"repair", "--service", service};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCli(args, kPassword);
    }
    static OrderedJson Json(const CliResult& r) {
        OrderedJson object = ParseJsonOutput(r.out);
        EXPECT_FALSE(object.is_discarded()) << r.All();
        return object;
    }
    static OrderedJson Verify(const std::string& service) {
        return Json(RunCli({"verify", "--json", "--service", service}, kPassword));
    }
    // Every table TAMREL owns with its rows, read in-process.
    static RowCounts CountRows(const std::string& service) {
        RowCounts counts;
        sandbox::SqlResult tables = sandbox::RunAsSysdba(
            service, "SELECT object_name FROM dba_objects WHERE owner = 'TAMREL' AND object_type = 'TABLE'");
        EXPECT_NE(tables.status, -1) << tables.error.text;
        for (const auto& row : tables.rows) {
            const std::string name = row.at(0).value_or("");
            sandbox::SqlResult count = sandbox::RunAsSysdba(service, "SELECT count(*) FROM tamrel." + name);
            EXPECT_NE(count.status, -1) << name << ": " << count.error.text;
            counts[name] = count.rows.empty() ? "?" : count.rows[0].at(0).value_or("");
        }
        return counts;
    }
    static std::vector<std::string> MendedObjects(const OrderedJson& result) {
        std::vector<std::string> out;
        for (const auto& item : result["mended"])
            out.push_back(item["object"].get<std::string>());
        return out;
    }
    static bool Has(const std::vector<std::string>& list, const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }

    CTempHome m_home;
};

// The statements of the sandbox's journal that changed something, without the DBA's logon
// (its leading "session" entries) and the driver's ROLLBACK at logoff, as the plan lists them.
Statements JournalChanges(const std::string& service) {
    std::vector<sandbox::JournalEntry> journal;
    std::string error;
    EXPECT_TRUE(sandbox::ReadJournal(service, journal, &error)) << error;
    Statements sent;
    size_t i = 0;
    while (i < journal.size() && journal[i].kind == "session")
        ++i;
    for (; i < journal.size(); ++i)
        if (journal[i].kind != "query" && !(journal[i].kind == "session" && journal[i].sql == "ROLLBACK"))
            sent.emplace_back(journal[i].user, journal[i].sql);
    return sent;
}

int ChangeCount(const std::string& service) {
    std::vector<sandbox::JournalEntry> journal;
    std::string error;
    EXPECT_TRUE(sandbox::ReadJournal(service, journal, &error)) << error;
    return static_cast<int>(
        std::count_if(journal.begin(), journal.end(), [](const auto& e) { return e.kind == "change"; }));
}

void StartJournal(const std::string& service) {
    std::string error;
    ASSERT_TRUE(sandbox::SetJournal(service, true, &error)) << error;
    ASSERT_TRUE(sandbox::ClearJournal(service, &error)) << error;
}

Statements Planned(const OrderedJson& plan) {
    Statements planned;
    for (const auto& s : plan.at("statements"))
        planned.emplace_back(s.at("user").get<std::string>(), s.at("sql").get<std::string>());
    return planned;
}

// One database per catalog label, and a pluggable database.
class CliRepairReleaseTest : public CliRepairTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CliRepairReleaseTest, MendsEveryKindOfDamageAndKeepsEveryRow) {
    const std::string service = GetParam();
    InstallOk(service);
    SqlAll(service, kSiteRows);
    SqlAll(service, kDamage);
    RowCounts before = CountRows(service);
    ASSERT_EQ(before.count("TAMREL_SNAPSHOT"), 0u);
    ASSERT_EQ(before["TAMREL_OPTION"], "1");
    ASSERT_EQ(before["TAMREL_SNAP_SGASTAT"], "2");
    ASSERT_EQ(Verify(service)["state"], "incomplete");

    CliResult r = Repair(service, {"--yes", "--json"});
    EXPECT_EQ(r.exitCode, 0) << r.All();
    OrderedJson result = Json(r);
    EXPECT_EQ(result["result"], "Repaired") << result.dump(1);
    EXPECT_EQ(result["changed"], true);
    EXPECT_EQ(result["exitCode"], 0);
    EXPECT_EQ(result["after"]["state"], "current") << result.dump(1);
    const std::vector<std::string> mended = MendedObjects(result);
    for (const char* object : {"CREATE VIEW", "RESOURCE", "SYS.V_$SESSION", "TAMREL_MONITORING_ROLE", "SYS.TV_$LOCK",
                               "SYS.TV_$LATCH", "SYS.TV_$SQL", "TAMREL.TAMREL_LOCK_V", "TAMREL.TAMREL_SNAPSHOT",
                               "TAMREL.TAMREL_SNAPSHOT_I1", "TAMREL.TAMREL_SNAP_PKG (PACKAGE BODY)"})
        EXPECT_TRUE(Has(mended, object)) << object << "\n" << result.dump(1);

    // The dropped table is back, empty; every other table has exactly its rows.
    RowCounts after = CountRows(service);
    EXPECT_EQ(after["TAMREL_SNAPSHOT"], "0");
    after.erase("TAMREL_SNAPSHOT");
    EXPECT_EQ(after, before);
    OrderedJson verify = Verify(service);
    EXPECT_EQ(verify["state"], "current") << verify.dump(1);
    EXPECT_EQ(verify["findings"], OrderedJson::array()) << verify.dump(1);
}

INSTANTIATE_TEST_SUITE_P(EveryLabel, CliRepairReleaseTest,
                         ::testing::Values("ORA7", "ORA8", "ORA8I", "ORA9I", "ORA10G", "ORA23AI_PDB1"));

// The repair's plan sends nothing, and the repair then sends exactly its statements.
TEST_F(CliRepairTest, ThePlanIsWhatTheRunSends) {
    InstallOk("ORA10G");
    SqlAll("ORA10G", kDamage);
    StartJournal("ORA10G");
    CliResult plan = Repair("ORA10G", {"--plan", "--json"});
    EXPECT_EQ(plan.exitCode, 0) << plan.All();
    OrderedJson planned = Json(plan);
    EXPECT_EQ(planned["result"], "Planned");
    EXPECT_EQ(planned["changed"], false);
    EXPECT_EQ(ChangeCount("ORA10G"), 0);
    const Statements statements = Planned(planned["plan"]);
    ASSERT_FALSE(statements.empty());
    // Nothing is dropped but the version record, written again after the new table.
    for (const auto& [user, sql] : statements) {
        if (sql.find("tamrel_catalog_version") == std::string::npos) {
            EXPECT_EQ(sql.find("DROP"), std::string::npos) << user << ": " << sql;
        }
    }

    ASSERT_TRUE(sandbox::ClearJournal("ORA10G", nullptr));
    CliResult run = Repair("ORA10G", {"--yes"});
    EXPECT_EQ(run.exitCode, 0) << run.All();
    EXPECT_EQ(JournalChanges("ORA10G"), statements);
}

// Another version is refused: nothing sent, the rows an installation would drop named.
TEST_F(CliRepairTest, AnOutdatedCatalogIsRefusedAndLeftAsItIs) {
    InstallOk("ORA9I");
    SqlAll("ORA9I", kSiteRows);
    Sql("ORA9I", "UPDATE tamrel.tamrel_catalog_version SET catalog_version = '3.1.4.2'");
    Sql("ORA9I", "DROP VIEW tamrel.tamrel_lock_v");
    const RowCounts before = CountRows("ORA9I");
    StartJournal("ORA9I");

    CliResult r = Repair("ORA9I", {"--yes", "--json"});
    EXPECT_EQ(r.exitCode, 1) << r.All();
    OrderedJson result = Json(r);
    EXPECT_EQ(result["result"], "Installation needed") << result.dump(1);
    EXPECT_EQ(result["changed"], false);
    EXPECT_EQ(result["mended"], OrderedJson::array());
    EXPECT_EQ(result["reason"], "an installation is needed: version 3.1.4.2, the program ships 3.1.5.11");
    bool sgastatNamed = false;
    for (const auto& table : result["installationDrops"])
        sgastatNamed = sgastatNamed || (table["table"] == "TAMREL_SNAP_SGASTAT" && table["rows"] == 2);
    EXPECT_TRUE(sgastatNamed) << result.dump(1);
    EXPECT_EQ(ChangeCount("ORA9I"), 0);
    EXPECT_EQ(CountRows("ORA9I"), before);

    CliResult text = Repair("ORA9I", {"--yes"});
    EXPECT_EQ(text.exitCode, 1) << text.All();
    EXPECT_NE(text.out.find("Result  : an installation is needed: version 3.1.4.2"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("nothing was changed"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("rows are lost"), std::string::npos) << text.out;
}

TEST_F(CliRepairTest, NotInstalledIsRefused) {
    CliResult r = Repair("ORA8I", {"--yes", "--json"});
    EXPECT_EQ(r.exitCode, 1) << r.All();
    OrderedJson result = Json(r);
    EXPECT_EQ(result["result"], "Installation needed");
    EXPECT_EQ(result["reason"], "an installation is needed: the catalog owner TAMREL does not exist");
}

// Without --yes and without a terminal nothing is sent; drift is reported and left alone.
TEST_F(CliRepairTest, DeclinedWithoutYesAndDriftLeftAlone) {
    InstallOk("ORA10G");
    Sql("ORA10G", "DROP VIEW SYS.TV_$LOCK");
    Sql("ORA10G", "CREATE TABLE tamrel.local_notes (note VARCHAR2(100))");
    StartJournal("ORA10G");
    CliResult declined = Repair("ORA10G", {"--json"});
    EXPECT_EQ(declined.exitCode, 1) << declined.All();
    EXPECT_EQ(Json(declined)["result"], "Declined");
    EXPECT_EQ(ChangeCount("ORA10G"), 0);

    CliResult r = Repair("ORA10G", {"--yes", "--json"});
    OrderedJson result = Json(r);
    EXPECT_EQ(result["result"], "Repaired") << result.dump(1);
    ASSERT_EQ(result["leftAlone"].size(), 1u) << result.dump(1);
    EXPECT_EQ(result["leftAlone"][0]["object"], "TAMREL.LOCAL_NOTES");
    // Drift stays a finding, so verify's exit code stays 1; the catalog is current.
    EXPECT_EQ(r.exitCode, 1) << r.All();
    EXPECT_EQ(result["after"]["state"], "current");
    EXPECT_EQ(Verify("ORA10G")["findings"].size(), 1u);
}

TEST_F(CliRepairTest, UsageErrors) {
    EXPECT_EQ(RunCli({"repair"}).exitCode, 2);
    EXPECT_EQ(RunCli({"repair", "--service", "ORA10G", "--all"}).exitCode, 2);
    EXPECT_EQ(RunCli({"repair", "--all", "--user", "SYSTEM"}).exitCode, 2);
    EXPECT_EQ(RunCli({"repair", "--all", "--jobs", "0"}).exitCode, 2);
    CliResult noList = RunCli({"repair", "--all"});
    EXPECT_EQ(noList.exitCode, 3) << noList.All();
    CliResult unknown = Repair("NO_SUCH_DB", {"--yes"});
    EXPECT_EQ(unknown.exitCode, 3) << unknown.All();
}

// batch --if-needed mends a current, damaged catalog instead of installing it again.
TEST_F(CliRepairTest, BatchIfNeededRepairsAndLosesNoRow) {
    InstallOk("ORA8");
    InstallOk("ORA10G");
    SqlAll("ORA10G", kSiteRows);
    Sql("ORA10G", "DROP VIEW tamrel.tamrel_lock_v");
    Sql("ORA10G", "DROP TABLE tamrel.tamrel_snap_latch");
    RowCounts before = CountRows("ORA10G");

    CliResult batch = RunCli({"batch", "--if-needed", "--json", "--jobs", "2"});
    EXPECT_EQ(batch.exitCode, 0) << batch.All();
    OrderedJson summary = Json(batch);
    const OrderedJson& ora8 = summary["results"][0];
    const OrderedJson& ora10g = summary["results"][1];
    EXPECT_EQ(ora8["result"], "Unchanged");
    EXPECT_EQ(ora10g["result"], "Repaired") << ora10g.dump(1);
    EXPECT_EQ(ora10g["changed"], true);
    EXPECT_EQ(ora10g["versionAfter"], "3.1.5.11");
    const std::vector<std::string> mended = MendedObjects(ora10g);
    EXPECT_TRUE(Has(mended, "TAMREL.TAMREL_LOCK_V")) << ora10g.dump(1);
    EXPECT_TRUE(Has(mended, "TAMREL.TAMREL_SNAP_LATCH")) << ora10g.dump(1);
    RowCounts after = CountRows("ORA10G");
    EXPECT_EQ(after["TAMREL_SNAP_LATCH"], "0");
    after.erase("TAMREL_SNAP_LATCH");
    EXPECT_EQ(after, before);
    EXPECT_EQ(Verify("ORA10G")["state"], "current");

    CliResult text = RunCli({"batch", "--if-needed"});
    EXPECT_EQ(text.exitCode, 0) << text.All();
    EXPECT_NE(text.out.find("  ORA8     Unchanged\n  ORA10G   Unchanged\n"), std::string::npos) << text.out;
}

// install --if-needed: the same repair, the result the Ansible module reads.
TEST_F(CliRepairTest, InstallIfNeededRepairs) {
    InstallOk("ORA19C");
    SqlAll("ORA19C", kSiteRows);
    Sql("ORA19C", "REVOKE SELECT ON SYS.TV_$SQL FROM PUBLIC");
    Sql("ORA19C", "DROP VIEW tamrel.tamrel_lock_v");
    const RowCounts before = CountRows("ORA19C");
    CliResult r = RunCli({"install", "--if-needed", "--json", "--service", "ORA19C", "--default-tablespace", "USERS",
                          "--temporary-tablespace", "TEMP"},
                         kPassword);
    EXPECT_EQ(r.exitCode, 0) << r.All();
    OrderedJson result = Json(r)["results"][0];
    EXPECT_EQ(result["result"], "Repaired") << result.dump(1);
    EXPECT_EQ(result["changed"], true);
    EXPECT_EQ(result["versionBefore"], "3.1.5.11");
    EXPECT_EQ(result["versionAfter"], "3.1.5.11");
    EXPECT_EQ(MendedObjects(result), (std::vector<std::string>{"SYS.TV_$SQL", "TAMREL.TAMREL_LOCK_V"}));
    EXPECT_EQ(CountRows("ORA19C"), before);
    EXPECT_EQ(Verify("ORA19C")["state"], "current");

    CliResult again = RunCli({"install", "--if-needed", "--json", "--service", "ORA19C", "--default-tablespace",
                              "USERS", "--temporary-tablespace", "TEMP"},
                             kPassword);
    EXPECT_EQ(Json(again)["results"][0]["result"], "Unchanged");
}

// repair --all and repair SERVICE...: the stored accounts, several at once, list order kept.
TEST_F(CliRepairTest, ListedDatabasesWithJobs) {
    InstallOk("ORA9I");
    InstallOk("ORA10G");
    InstallOk("ORA8I");
    Sql("ORA9I", "DROP VIEW SYS.TV_$LOCK");
    Sql("ORA10G", "DROP VIEW tamrel.tamrel_lock_v");
    Sql("ORA8I", "UPDATE tamrel.tamrel_catalog_version SET catalog_version = '3.0.0.1'");

    CliResult all = RunCli({"repair", "--all", "--jobs", "3", "--json"});
    EXPECT_EQ(all.exitCode, 1) << all.All();
    OrderedJson summary = Json(all);
    ASSERT_EQ(summary["databases"].size(), 3u) << summary.dump(1);
    std::vector<std::string> results;
    for (const auto& db : summary["databases"])
        results.push_back(db["service"].get<std::string>() + " " + db["result"].get<std::string>());
    EXPECT_EQ(results, (std::vector<std::string>{"ORA9I Repaired", "ORA10G Repaired", "ORA8I Installation needed"}));

    CliResult named = RunCli({"repair", "ORA9I", "ORA10G"});
    EXPECT_EQ(named.exitCode, 0) << named.All();
    EXPECT_NE(named.out.find("Result  : Unchanged"), std::string::npos) << named.out;
}

// sandbox sql keeps what a statement changed, as SQL*Plus does when it exits.
TEST_F(CliRepairTest, SandboxSqlCommitsRows) {
    InstallOk("ORA10G");
    Sql("ORA10G", "INSERT INTO tamrel.tamrel_option (option_name, option_value) VALUES ('a', 'b')");
    Sql("ORA10G", "UPDATE tamrel.tamrel_option SET option_value = 'c' WHERE option_name = 'a'");
    CliResult r = RunCli({"sandbox", "sql", "ORA10G", "SELECT option_value FROM tamrel.tamrel_option"});
    EXPECT_EQ(r.exitCode, 0) << r.All();
    EXPECT_EQ(r.out, "OPTION_VALUE\nc\n");
}

} // namespace
} // namespace tamrel::test
