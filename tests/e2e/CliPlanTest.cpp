// install --plan and batch --plan held against the sandbox's statement journal: a plan
// sends nothing but queries, and the real run that follows sends exactly the statements
// it listed, in its order, on every release; passwords stay masked; the upgrade question
// and its answer; the container root is refused as without --plan.
#include "CliRunner.h"
#include "OutputForms.h"

#include "config/ConfigList.h"
#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <utility>
#include <vector>

namespace tamrel::test {
namespace {

const std::string kSysPassword = "change_on_install";
// The catalog owner's password comes from this variable (else a built-in default): a value
// of the test's own, so that a leak of it is found by its text.
const std::string kOwnerPassword = "PLAN_OWNER_PW_01";
const std::vector<std::pair<std::string, std::string>> kEnv = {{"TAMREL_DBA_PASSWORD", kSysPassword},
                                                               {"TAMREL_CATALOG_OWNER_PASSWORD", kOwnerPassword}};

using Statements = std::vector<std::pair<std::string, std::string>>; // (user, sql)

std::vector<sandbox::JournalEntry> ReadJournal(const std::string& service) {
    std::vector<sandbox::JournalEntry> entries;
    std::string error;
    EXPECT_TRUE(sandbox::ReadJournal(service, entries, &error)) << error;
    return entries;
}

void StartJournal(const std::string& service) {
    std::string error;
    ASSERT_TRUE(sandbox::SetJournal(service, true, &error)) << error;
    ASSERT_TRUE(sandbox::ClearJournal(service, &error)) << error;
}

// The one place where a run's journal and a plan are brought to the same form; every
// other field is compared as it is.
//  - Queries are left out: a plan sends them and lists none.
//  - The statements of the DBA session's logon (ALTER SESSION setting its language and
//    formats) are left out: that session is connected before planning starts, so no plan
//    can hold them. They are the journal's leading "session" entries, before the first
//    query. The owner's session is different: in a plan it has no server and its logon is
//    planned where a real run sends it, so its ALTER SESSION entries are compared in place.
//  - A ROLLBACK is left out: the Oracle client driver sends one when a session logs off
//    (its logoff would commit otherwise). It belongs to the driver, not to the
//    installation, and a plan has no logoff to show.
//  - The journal keeps a prepared statement's text as prepared, placeholders included,
//    and not the values bound; a plan keeps the same text and lists the values apart. The
//    text is compared as it is; a planned statement with values gets them appended, which
//    no journal entry can match: such a statement would need a journal that shows values
//    before this comparison could vouch for them.
Statements SentAfterLogon(const std::vector<sandbox::JournalEntry>& journal) {
    Statements sent;
    size_t i = 0;
    while (i < journal.size() && journal[i].kind == "session")
        ++i;
    for (; i < journal.size(); ++i)
        if (journal[i].kind != "query" && !(journal[i].kind == "session" && journal[i].sql == "ROLLBACK"))
            sent.emplace_back(journal[i].user, journal[i].sql);
    return sent;
}

Statements Planned(const OrderedJson& plan) {
    Statements planned;
    for (const auto& s : plan.at("statements")) {
        std::string sql = s.at("sql").get<std::string>();
        if (s.contains("binds"))
            for (const auto& [name, value] : s.at("binds").items())
                sql += "\n-- bind " + name + " = '" + value.get<std::string>() + "'";
        planned.emplace_back(s.at("user").get<std::string>(), sql);
    }
    return planned;
}

// Empty when equal; otherwise the first statement that differs, so that a failure shows
// one line instead of two lists of several hundred.
std::string FirstDifference(const Statements& sent, const Statements& planned) {
    for (size_t i = 0; i < sent.size() && i < planned.size(); ++i)
        if (sent[i] != planned[i])
            return "statement " + std::to_string(i + 1) + ": sent " + sent[i].first + ": " + sent[i].second +
                   "\nplanned " + planned[i].first + ": " + planned[i].second;
    if (sent.size() != planned.size()) {
        const bool moreSent = sent.size() > planned.size();
        const auto& extra = moreSent ? sent[planned.size()] : planned[sent.size()];
        return "sent " + std::to_string(sent.size()) + ", planned " + std::to_string(planned.size()) + "; the first " +
               (moreSent ? "unplanned: " : "unsent: ") + extra.first + ": " + extra.second;
    }
    return {};
}

// What a plan must not send, as "USER: SQL": any change, and anything at all from the
// owner's session, which a plan never connects. The DBA's ALTER SESSION statements of its
// logon are all a plan may send besides queries (the journal's kind "session": they set
// that session's own language and formats and change nothing another session sees).
std::vector<std::string> SentBesideQueries(const std::vector<sandbox::JournalEntry>& journal) {
    std::vector<std::string> out;
    for (const auto& e : journal)
        if (e.kind == "change" || e.user != "SYS")
            out.push_back(e.user + ": " + e.kind + ": " + e.sql);
    return out;
}

bool Has(const Statements& statements, const std::string& userAndSql) {
    for (const auto& [user, sql] : statements)
        if (user + ": " + sql == userAndSql)
            return true;
    return false;
}

// Every table the catalog drops is dropped with " purge" from 10g, and without it before.
std::string DropWithoutExpectedPurge(const Statements& statements, bool purge) {
    for (const auto& [user, sql] : statements) {
        const bool purged = sql.size() > 6 && sql.compare(sql.size() - 6, 6, " purge") == 0;
        if (sql.rfind("DROP TABLE ", 0) == 0 && purged != purge)
            return user + ": " + sql;
    }
    return {};
}

std::string Scalar(const std::string& service, const std::string& sql) {
    sandbox::SqlResult r = sandbox::RunAsSysdba(service, sql);
    return r.rows.empty() || r.rows[0].empty() || !r.rows[0][0] ? std::string() : *r.rows[0][0];
}

const char* ModeOf(const std::string& service) {
    return service == "ORA7" || service == "ORA8" || service == "ORA8I" ? "default" : "sysdba";
}

std::vector<std::string> InstallArgs(const std::string& service, const std::vector<std::string>& tablespaces) {
    std::vector<std::string> args = {"install", "--service", service, "--mode", ModeOf(service)};
    args.insert(args.end(), tablespaces.begin(), tablespaces.end());
    return args;
}

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

const std::vector<std::string> kUsersTemp = {"--default-tablespace", "USERS", "--temporary-tablespace", "TEMP"};

class CliPlan : public ::testing::Test {
protected:
    CliPlan() : m_home(true) {
        std::string error;
        EXPECT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    }
    CTempHome m_home;
};

struct PlanCase {
    const char* name;
    const char* service;
    bool upgrade; // installed first (with USERS and TEMP), then planned and run with --yes
    bool purge;   // from 10g
    std::vector<std::string> tablespaces;
    // Statements ("USER: SQL") that show the case is the one it claims to be.
    std::vector<std::string> expected;
};

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

class CliPlanMatchesRun : public CliPlan, public ::testing::WithParamInterface<PlanCase> {};

const std::vector<std::string> kFresh = {"SYS: create role TAMREL_MONITORING_ROLE",
                                         "SYS: CREATE USER TAMREL IDENTIFIED BY ********"};

const char* const kDataFile = "/u01/oradata/tamrel_data01.dbf";
const std::vector<std::string> kNewData = {"--default-tablespace", "TAMREL_DATA", "--default-datafile", kDataFile,
                                           "--default-size",       "20M"};

const PlanCase kPlanCases[] = {
    {"Ora7Fresh", "ORA7", false, false, kUsersTemp, kFresh},
    {"Ora8FreshNewDefaultTablespace",
     "ORA8",
     false,
     false,
     With(kNewData, {"--temporary-tablespace", "TEMP"}),
     {"SYS: CREATE USER TAMREL IDENTIFIED BY ********",
      "SYS: CREATE TABLESPACE TAMREL_DATA DATAFILE '/u01/oradata/tamrel_data01.dbf' SIZE 20M",
      "SYS: ALTER USER TAMREL DEFAULT TABLESPACE TAMREL_DATA TEMPORARY TABLESPACE TEMP"}},
    {"Ora8iFresh", "ORA8I", false, false, kUsersTemp, kFresh},
    {"Ora901Fresh", "ORA901", false, false, kUsersTemp, kFresh},
    {"Ora9iFreshNewTablespaces",
     "ORA9I",
     false,
     false,
     With(kNewData, {"--temporary-tablespace", "TAMREL_TEMP", "--temporary-datafile", "/u01/oradata/tamrel_temp01.dbf",
                     "--temporary-size", "10M"}),
     {"SYS: CREATE TABLESPACE TAMREL_DATA DATAFILE '/u01/oradata/tamrel_data01.dbf' SIZE 20M",
      "SYS: CREATE TEMPORARY TABLESPACE TAMREL_TEMP TEMPFILE '/u01/oradata/tamrel_temp01.dbf' SIZE 10M",
      "SYS: ALTER USER TAMREL DEFAULT TABLESPACE TAMREL_DATA TEMPORARY TABLESPACE TAMREL_TEMP"}},
    {"Ora101Fresh", "ORA101", false, true, kUsersTemp, kFresh},
    {"Ora10gFresh", "ORA10G", false, true, kUsersTemp, kFresh},
    {"Ora19cFresh", "ORA19C", false, true, kUsersTemp, kFresh},
    {"Ora23aiPdb1Fresh", "ORA23AI_PDB1", false, true, kUsersTemp, kFresh},
    {"Ora23aiPdb2Fresh", "ORA23AI_PDB2", false, true, kUsersTemp, kFresh},
    {"Ora8iUpgrade",
     "ORA8I",
     true,
     false,
     kUsersTemp,
     {"SYS: ALTER USER TAMREL IDENTIFIED BY ********", "TAMREL: DROP TABLE tamrel_threshold"}},
    {"Ora10gUpgradeToANewTablespace",
     "ORA10G",
     true,
     true,
     With(kNewData, {"--temporary-tablespace", "TEMP"}),
     {"SYS: CREATE TABLESPACE TAMREL_DATA DATAFILE '/u01/oradata/tamrel_data01.dbf' SIZE 20M",
      "SYS: ALTER USER TAMREL IDENTIFIED BY ********",
      "SYS: ALTER USER TAMREL DEFAULT TABLESPACE TAMREL_DATA TEMPORARY TABLESPACE TEMP",
      "TAMREL: DROP TABLE tamrel_threshold purge"}},
    {"Ora19cUpgrade",
     "ORA19C",
     true,
     true,
     kUsersTemp,
     {"SYS: ALTER USER TAMREL IDENTIFIED BY ********", "TAMREL: DROP TABLE tamrel_threshold purge"}},
};

// The plan first (only queries and the DBA's logon reach the database, nothing is saved),
// then the real run: what it sends after its logon is the plan, statement for statement.
TEST_P(CliPlanMatchesRun, TheRunSendsExactlyThePlannedStatements) {
    const PlanCase& c = GetParam();
    const std::vector<std::string> args = InstallArgs(c.service, c.tablespaces);
    if (c.upgrade) {
        CliResult first = RunCli(InstallArgs(c.service, kUsersTemp), kEnv);
        ASSERT_EQ(first.exitCode, 0) << first.All();
    }
    const std::string listBefore = ReadFileBytes(m_home.File(kConfigListFileName));
    const std::string usersBefore = Scalar(c.service, "SELECT count(*) FROM dba_users");
    StartJournal(c.service);

    CliResult plan = RunCli(With(args, {"--plan", "--json", "--yes"}), kEnv);
    ASSERT_EQ(plan.exitCode, 0) << plan.All();
    const OrderedJson json = ParseJsonOutput(plan.out);
    ASSERT_FALSE(json.is_discarded()) << plan.out;
    const OrderedJson& result = json["results"][0];
    EXPECT_EQ(result["result"], "Planned");
    EXPECT_EQ(result["changed"], false);
    const OrderedJson& planned = result["plan"];
    EXPECT_EQ(planned["service"], c.service);
    EXPECT_EQ(planned["questions"].size(), c.upgrade ? 1u : 0u) << planned["questions"].dump();
    EXPECT_EQ(SentBesideQueries(ReadJournal(c.service)), std::vector<std::string>{});
    EXPECT_EQ(ReadFileBytes(m_home.File(kConfigListFileName)), listBefore) << "a plan saves no entry";
    EXPECT_EQ(Scalar(c.service, "SELECT count(*) FROM dba_users"), usersBefore);

    const Statements statements = Planned(planned);
    for (const std::string& expected : c.expected)
        EXPECT_TRUE(Has(statements, expected)) << expected;
    EXPECT_EQ(DropWithoutExpectedPurge(statements, c.purge), "");
    EXPECT_EQ(Has(statements, "SYS: CREATE USER TAMREL IDENTIFIED BY ********"), !c.upgrade);

    ASSERT_TRUE(sandbox::ClearJournal(c.service, nullptr));
    CliResult run = RunCli(With(args, {"--yes"}), kEnv);
    ASSERT_EQ(run.exitCode, 0) << run.All();
    EXPECT_EQ(FirstDifference(SentAfterLogon(ReadJournal(c.service)), statements), "");
}

INSTANTIATE_TEST_SUITE_P(EveryRelease, CliPlanMatchesRun, ::testing::ValuesIn(kPlanCases),
                         [](const ::testing::TestParamInfo<PlanCase>& info) { return info.param.name; });

// Neither password shows in either form, though the plan holds statements that carry one
// (masked); the same holds for the values of binds, which the JSON form would show.
TEST_F(CliPlan, PasswordsNeverShow) {
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "upgrade" : "new");
        if (installed) {
            ASSERT_EQ(RunCli(InstallArgs("ORA10G", kUsersTemp), kEnv).exitCode, 0);
        }
        const std::string owner = installed ? "SYS: ALTER USER TAMREL IDENTIFIED BY ********"
                                            : "SYS: CREATE USER TAMREL IDENTIFIED BY ********";
        CliResult text = RunCli(With(InstallArgs("ORA10G", kUsersTemp), {"--plan", "--yes"}), kEnv);
        CliResult json = RunCli(With(InstallArgs("ORA10G", kUsersTemp), {"--plan", "--yes", "--json"}), kEnv);
        ASSERT_EQ(text.exitCode, 0) << text.All();
        ASSERT_EQ(json.exitCode, 0) << json.All();
        EXPECT_NE(text.out.find(" " + owner + "\n"), std::string::npos) << text.out;
        EXPECT_TRUE(Has(Planned(ParseJsonOutput(json.out)["results"][0]["plan"]), owner));
        for (const CliResult* r : {&text, &json}) {
            EXPECT_EQ(r->All().find(kSysPassword), std::string::npos);
            EXPECT_EQ(r->All().find(kOwnerPassword), std::string::npos);
        }
    }
}

// An installed catalog: the upgrade question is noted with the answer the options give,
// and only --yes plans statements; --if-needed with a current catalog asks nothing.
TEST_F(CliPlan, TheUpgradeQuestionIsNotedWithItsAnswer) {
    ASSERT_EQ(RunCli(InstallArgs("ORA10G", kUsersTemp), kEnv).exitCode, 0);
    StartJournal("ORA10G");
    struct Case {
        std::vector<std::string> options;
        const char* answer; // empty: no question
        bool statements;
        const char* result;
    };
    const Case cases[] = {
        {{}, "no (not on a terminal; give --yes to upgrade)", false, "Planned"},
        {{"--yes"}, "yes (--yes)", true, "Planned"},
        {{"--if-needed"}, "", false, "Unchanged"},
    };
    const std::string question = "Tamrel Catalog is already configured for this database with version 3.1.5.11.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CliResult json = RunCli(With(InstallArgs("ORA10G", kUsersTemp), With({"--plan", "--json"}, c.options)), kEnv);
        EXPECT_EQ(json.exitCode, 0) << json.All();
        const OrderedJson out = ParseJsonOutput(json.out);
        ASSERT_FALSE(out.is_discarded()) << json.out;
        EXPECT_EQ(out["results"][0]["result"], c.result);
        const OrderedJson& plan = out["results"][0]["plan"];
        EXPECT_EQ(plan["statements"].empty(), !c.statements);
        if (*c.answer) {
            ASSERT_EQ(plan["questions"].size(), 1u) << plan["questions"].dump();
            EXPECT_EQ(plan["questions"][0]["text"].get<std::string>().rfind(question, 0), 0u);
            EXPECT_EQ(plan["questions"][0]["answer"], c.answer);
        } else {
            EXPECT_TRUE(plan["questions"].empty()) << plan["questions"].dump();
        }

        CliResult text = RunCli(With(InstallArgs("ORA10G", kUsersTemp), With({"--plan"}, c.options)), kEnv);
        EXPECT_EQ(text.exitCode, 0) << text.All();
        const std::string header = "\n-- plan for ORA10G: " + std::to_string(plan["statements"].size()) +
                                   " statement(s); nothing was sent but queries\n";
        EXPECT_NE(text.out.find(header), std::string::npos) << text.out;
        const std::string noted = "\n-- question: " + question + " Do you want to upgrade or reconfigure? -> ";
        EXPECT_EQ(text.out.find(noted + c.answer + "\n") != std::string::npos, *c.answer != 0) << text.out;
        EXPECT_NE(text.out.find("\n  ORA10G   " + std::string(c.result) + "\n"), std::string::npos) << text.out;
    }
    EXPECT_EQ(SentBesideQueries(ReadJournal("ORA10G")), std::vector<std::string>{});
}

// A run that stops on the way (here the monitoring role's query is refused) fails, and the
// statements up to there are marked as an incomplete plan.
TEST_F(CliPlan, APlanThatStopsFailsAndSaysItIsIncomplete) {
    sandbox::FaultRule rule;
    rule.match = "from dba_roles where role";
    rule.errorCode = 1031;
    ASSERT_TRUE(sandbox::AddFaultRule("ORA10G", rule, nullptr));
    CliResult text = RunCli(With(InstallArgs("ORA10G", kUsersTemp), {"--plan"}), kEnv);
    EXPECT_EQ(text.exitCode, 1) << text.All();
    EXPECT_NE(text.err.find("ORA-01031"), std::string::npos) << text.err;
    EXPECT_NE(text.out.find("\n-- plan for ORA10G: incomplete, stopped after 0 statement(s); "), std::string::npos)
        << text.out;
    CliResult json = RunCli(With(InstallArgs("ORA10G", kUsersTemp), {"--plan", "--json"}), kEnv);
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_EQ(JsonResultsOnly(json.out),
              "{\"results\":[{\"service\":\"ORA10G\",\"result\":\"Fail\"}],\"exitCode\":1}\n");
}

// The plans of listed databases, in list order whatever the order named; the real batch
// run then sends what each plan lists. A listed database that cannot be reached fails
// the run and has no plan.
TEST_F(CliPlan, BatchPlansEachListedDatabaseInListOrder) {
    const std::vector<std::string> services = {"ORA19C", "ORA8I"}; // the list's order
    for (const std::string& service : services)
        ASSERT_EQ(RunCli(InstallArgs(service, kUsersTemp), kEnv).exitCode, 0);
    for (const std::string& service : services)
        StartJournal(service);

    CliResult json = RunCli({"batch", "ORA8I", "ORA19C", "--plan", "--json"}, kEnv);
    ASSERT_EQ(json.exitCode, 0) << json.All();
    const OrderedJson out = ParseJsonOutput(json.out);
    ASSERT_FALSE(out.is_discarded()) << json.out;
    ASSERT_EQ(out["results"].size(), 2u);
    std::vector<Statements> plans;
    for (size_t i = 0; i < services.size(); ++i) {
        const OrderedJson& result = out["results"][i];
        EXPECT_EQ(result["service"], services[i]);
        EXPECT_EQ(result["result"], "Planned");
        EXPECT_EQ(result["plan"]["service"], services[i]);
        plans.push_back(Planned(result["plan"]));
        EXPECT_TRUE(Has(plans.back(), "SYS: ALTER USER TAMREL IDENTIFIED BY ********"));
    }

    // The text form: each database's plan, numbered from 1, in the same order.
    CliResult text = RunCli({"batch", "ORA8I", "ORA19C", "--plan"}, kEnv);
    ASSERT_EQ(text.exitCode, 0) << text.All();
    size_t at = 0;
    for (size_t i = 0; i < services.size(); ++i) {
        std::string block = "\n-- plan for " + services[i] + ": " + std::to_string(plans[i].size()) +
                            " statement(s); nothing was sent but queries\n";
        for (size_t n = 0; n < plans[i].size(); ++n) {
            char number[32];
            std::snprintf(number, sizeof number, "%5zu ", n + 1);
            block += number + plans[i][n].first + ": " + plans[i][n].second + "\n";
        }
        const size_t found = text.out.find(block, at);
        EXPECT_NE(found, std::string::npos) << services[i] << "\n" << text.out;
        at = found == std::string::npos ? at : found + block.size();
    }
    EXPECT_EQ(text.out.find("Summary:\n  ORA19C   Planned\n  ORA8I    Planned\n"), at + 1) << text.out;
    EXPECT_EQ(text.All().find(kSysPassword), std::string::npos);

    for (const std::string& service : services) {
        EXPECT_EQ(SentBesideQueries(ReadJournal(service)), std::vector<std::string>{}) << service;
        ASSERT_TRUE(sandbox::ClearJournal(service, nullptr));
    }
    CliResult run = RunCli({"batch", "ORA8I", "ORA19C"}, kEnv);
    ASSERT_EQ(run.exitCode, 0) << run.All();
    for (size_t i = 0; i < services.size(); ++i)
        EXPECT_EQ(FirstDifference(SentAfterLogon(ReadJournal(services[i])), plans[i]), "") << services[i];

    // A damaged database file: ORA-01034 at connect.
    const std::filesystem::path file = sandbox::SandboxDirectory() / "ORA19C.db";
    WriteFileBytes(file, ReadFileBytes(file).substr(0, 3000));
    CliResult failed = RunCli({"batch", "--plan", "--json"}, kEnv);
    EXPECT_EQ(failed.exitCode, 1) << failed.All();
    const OrderedJson failedOut = ParseJsonOutput(failed.out);
    ASSERT_FALSE(failedOut.is_discarded()) << failed.out;
    EXPECT_EQ(failedOut["results"][0]["result"], "Fail");
    EXPECT_EQ(failedOut["results"][0]["step"], "connect");
    EXPECT_FALSE(failedOut["results"][0].contains("plan")) << failed.out;
    EXPECT_EQ(failedOut["results"][1]["result"], "Planned");
    EXPECT_EQ(Planned(failedOut["results"][1]["plan"]), plans[1]);
    CliResult failedText = RunCli({"batch", "--plan"}, kEnv);
    EXPECT_EQ(failedText.exitCode, 1);
    EXPECT_NE(failedText.err.find("ORA-01034"), std::string::npos) << failedText.err;
    EXPECT_EQ(failedText.out.find("-- plan for ORA19C"), std::string::npos) << failedText.out;
    EXPECT_NE(failedText.out.find("\n-- plan for ORA8I: "), std::string::npos);
}

// --if-needed over a current catalog: "Unchanged", and an empty plan as install gives.
TEST_F(CliPlan, BatchIfNeededLeavesACurrentCatalogWithAnEmptyPlan) {
    ASSERT_EQ(RunCli(InstallArgs("ORA9I", kUsersTemp), kEnv).exitCode, 0);
    CliResult json = RunCli({"batch", "--plan", "--if-needed", "--json"}, kEnv);
    ASSERT_EQ(json.exitCode, 0) << json.All();
    const OrderedJson out = ParseJsonOutput(json.out);
    ASSERT_FALSE(out.is_discarded()) << json.out;
    EXPECT_EQ(out["results"][0]["result"], "Unchanged");
    EXPECT_EQ(out["results"][0]["plan"].dump(), R"({"service":"ORA9I","statements":[],"questions":[]})");
}

// The root of a container database: refused before anything as without --plan (same exit,
// error and result), with no plan, and nothing sent but queries.
TEST_F(CliPlan, TheContainerRootIsRefusedAsWithoutPlan) {
    StartJournal("ORA23AI");
    for (bool json : {false, true}) {
        SCOPED_TRACE(json ? "json" : "text");
        std::vector<std::string> args = InstallArgs("ORA23AI", kUsersTemp);
        if (json)
            args.push_back("--json");
        CliResult plain = RunCli(args, kEnv);
        CliResult plan = RunCli(With(args, {"--plan"}), kEnv);
        EXPECT_EQ(plan.exitCode, 1);
        EXPECT_EQ(plan.exitCode, plain.exitCode);
        EXPECT_NE(plan.err.find("ORA23AI_PDB1, ORA23AI_PDB2"), std::string::npos) << plan.err;
        EXPECT_EQ(plan.err, plain.err);
        EXPECT_EQ(plan.out.find("-- plan for"), std::string::npos) << plan.out;
        if (json) {
            EXPECT_EQ(JsonResultsOnly(plan.out), JsonResultsOnly(plain.out));
            EXPECT_FALSE(ParseJsonOutput(plan.out)["results"][0].contains("plan")) << plan.out;
        }
    }
    // The run without --plan is refused before any change too, so the journal holds none.
    EXPECT_EQ(SentBesideQueries(ReadJournal("ORA23AI")), std::vector<std::string>{});
    EXPECT_EQ(Scalar("ORA23AI", "SELECT count(*) FROM dba_roles WHERE role = 'TAMREL_MONITORING_ROLE'"), "0");
}

} // namespace
} // namespace tamrel::test
