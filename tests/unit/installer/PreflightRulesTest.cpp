// The preflight's judgements on made-up facts: which installation steps an account cannot
// take, what a tablespace lacks, and the space estimate.
#include "installer/PreflightRules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tamrel {
namespace {

const std::set<std::string> kDbaPrivileges = {"CREATE TABLESPACE",
                                              "CREATE USER",
                                              "ALTER USER",
                                              "GRANT ANY ROLE",
                                              "GRANT ANY PRIVILEGE",
                                              "CREATE ANY VIEW",
                                              "GRANT ANY OBJECT PRIVILEGE"};

std::set<std::string> Without(std::set<std::string> privileges, const std::string& missing) {
    privileges.erase(missing);
    return privileges;
}

// "severity code" of each finding, with the text searched for `phrase` when given.
std::vector<std::string> Summary(const std::vector<PreflightFinding>& findings) {
    std::vector<std::string> out;
    for (const auto& f : findings)
        out.push_back(std::string(SeverityName(f.severity)) + " " + f.code);
    return out;
}

const PreflightFinding* FindText(const std::vector<PreflightFinding>& findings, const std::string& phrase) {
    auto it = std::find_if(findings.begin(), findings.end(),
                           [&](const PreflightFinding& f) { return f.text.find(phrase) != std::string::npos; });
    return it == findings.end() ? nullptr : &*it;
}

TEST(PreflightAccountRules, SysMayDoEveryStepWhateverItsPrivilegesRead) {
    AccountFacts facts{"SYS", 8, {}, false, false, true};
    EXPECT_TRUE(AccountFindings(facts).empty());
}

TEST(PreflightAccountRules, ClosedDictionaryIsAProblemWithTheReleasesGrant) {
    const struct {
        int major;
        const char* fix;
    } cases[] = {{7, "GRANT SELECT ANY TABLE TO ADM;"},
                 {8, "GRANT SELECT_CATALOG_ROLE TO ADM;"},
                 {9, "GRANT SELECT ANY DICTIONARY TO ADM;"},
                 {19, "GRANT SELECT ANY DICTIONARY TO ADM;"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.major);
        EXPECT_TRUE(DictionaryAccessFindings("ADM", c.major, true).empty());
        const auto findings = DictionaryAccessFindings("ADM", c.major, false);
        ASSERT_EQ(findings.size(), 1u);
        EXPECT_EQ(findings[0].severity, FindingSeverity::Problem);
        EXPECT_EQ(findings[0].fixSql, c.fix);
        EXPECT_NE(findings[0].text.find("cannot read the data dictionary"), std::string::npos);
    }
}

TEST(PreflightAccountRules, EachMissingPrivilegeNamesTheStepThatFails) {
    struct Case {
        AccountFacts facts;
        const char* phrase; // expected in one finding's text
        FindingSeverity severity;
        const char* fix; // expected as that finding's fix, empty for none
    };
    const std::vector<Case> cases = {
        {{"ADM", 10, Without(kDbaPrivileges, "CREATE USER"), false, true, false},
         "lacks CREATE USER",
         FindingSeverity::Problem,
         "GRANT CREATE USER TO ADM;"},
        {{"ADM", 10, Without(kDbaPrivileges, "CREATE TABLESPACE"), false, true, true},
         "lacks CREATE TABLESPACE",
         FindingSeverity::Problem,
         "GRANT CREATE TABLESPACE TO ADM;"},
        // An existing owner gets its password set: without ALTER USER the run stops.
        {{"ADM", 10, Without(kDbaPrivileges, "ALTER USER"), true, true, false},
         "password of the existing user TAMREL",
         FindingSeverity::Problem,
         "GRANT ALTER USER TO ADM;"},
        // A new owner only misses its tablespaces before 12c, and its quota from 12c on.
        {{"ADM", 10, Without(kDbaPrivileges, "ALTER USER"), false, true, false},
         "keeps the database's default tablespaces",
         FindingSeverity::Warning,
         "GRANT ALTER USER TO ADM;"},
        {{"ADM", 19, Without(kDbaPrivileges, "ALTER USER"), false, true, false},
         "nor a quota",
         FindingSeverity::Problem,
         "GRANT ALTER USER TO ADM;"},
        {{"ADM", 9, Without(kDbaPrivileges, "GRANT ANY PRIVILEGE"), false, true, false},
         "SELECT ANY DICTIONARY to TAMREL",
         FindingSeverity::Problem,
         "GRANT GRANT ANY PRIVILEGE TO ADM;"},
        {{"ADM", 9, Without(kDbaPrivileges, "GRANT ANY OBJECT PRIVILEGE"), false, true, false},
         "lacks GRANT ANY OBJECT PRIVILEGE",
         FindingSeverity::Problem,
         "GRANT GRANT ANY OBJECT PRIVILEGE TO ADM;"},
        // Before 9i the privilege does not exist: only SYS may grant SYS's objects, no grant fixes it.
        {{"ADM", 8, kDbaPrivileges, false, true, false}, "before Oracle9i only SYS", FindingSeverity::Problem, ""},
        {{"ADM", 10, kDbaPrivileges, false, false, false},
         "TAMREL_MONITORING_ROLE is made only when SYS installs",
         FindingSeverity::Warning,
         ""},
        {{"ADM", 10, kDbaPrivileges, false, true, false}, "only SYS updates it", FindingSeverity::Info, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phrase);
        std::vector<PreflightFinding> findings = AccountFindings(c.facts);
        const PreflightFinding* found = FindText(findings, c.phrase);
        ASSERT_NE(found, nullptr) << ::testing::PrintToString(Summary(findings));
        EXPECT_EQ(found->severity, c.severity);
        EXPECT_EQ(found->fixSql, c.fix);
    }
}

TEST(PreflightAccountRules, ADbaAccountFrom9iLacksOnlyTheRole) {
    AccountFacts facts{"SYSTEM", 9, kDbaPrivileges, false, false, true};
    EXPECT_EQ(Summary(AccountFindings(facts)), std::vector<std::string>{"warning monitoring-role"});
    // The privilege that a new tablespace needs is only asked for when one is created.
    facts.privileges.erase("CREATE TABLESPACE");
    facts.newTablespace = false;
    EXPECT_EQ(Summary(AccountFindings(facts)), std::vector<std::string>{"warning monitoring-role"});
}

TEST(PreflightAccountRules, AnyPrivilegesStopAtTheSysSchemaWhileTheDictionaryIsClosed) {
    // O7_DICTIONARY_ACCESSIBILITY false: every privilege held, and still no view in SYS's
    // schema nor grant of SYS's objects; no grant fixes that, so no fix is offered.
    AccountFacts facts{"SYSTEM", 19, kDbaPrivileges, false, false, true};
    facts.dictionaryAccessible = false;
    const auto findings = AccountFindings(facts);
    EXPECT_EQ(Summary(findings), (std::vector<std::string>{"warning monitoring-role", "problem sys-schema"}));
    EXPECT_TRUE(findings.back().fixSql.empty());
    // The same account AS SYSDBA is SYS.
    facts.sysdba = true;
    EXPECT_TRUE(AccountFindings(facts).empty());
}

TablespaceFacts Existing(const char* name, const char* status, const char* contents, bool temporary,
                         long long freeBytes) {
    TablespaceFacts facts;
    facts.choice.name = name;
    facts.choice.temporary = temporary;
    facts.space.name = name;
    facts.space.exists = true;
    facts.space.status = status;
    facts.space.contents = contents;
    facts.space.freeBytes = freeBytes;
    facts.major = 10;
    facts.minor = 2;
    facts.segmentBytes = 5 << 20;
    facts.fixDatafile = "/u01/oradata/x_tamrel01.dbf";
    return facts;
}

TEST(PreflightTablespaceRules, WhatATablespaceLacks) {
    struct Case {
        const char* name;
        TablespaceFacts facts;
        std::vector<std::string> expected;
        const char* fix; // the first finding's fix
    };
    TablespaceFacts missing = Existing("TOOLS", "", "", false, -1);
    missing.space.exists = false;
    missing.fixDatafile = "/u01/oradata/tools01.dbf";
    TablespaceFacts missingTemp = missing;
    missingTemp.choice.temporary = true;
    TablespaceFacts newInUse = missing;
    newInUse.choice.datafile = "/u01/oradata/users01.dbf";
    newInUse.choice.size = "100M";
    newInUse.datafileInUse = true;
    TablespaceFacts newTooSmall = newInUse;
    newTooSmall.datafileInUse = false;
    newTooSmall.choice.size = "1M";
    TablespaceFacts refunded = Existing("USERS", "ONLINE", "PERMANENT", false, 1 << 20);
    refunded.freedBytes = 5 << 20;
    TablespaceFacts deferred = Existing("USERS", "ONLINE", "PERMANENT", false, 1 << 20);
    deferred.major = 11;
    TablespaceFacts refused = Existing("SYSTEM", "ONLINE", "PERMANENT", false, 500 << 20);
    refused.refusedByProgram = true;
    TablespaceFacts permanentTemp9 = Existing("TOOLS", "ONLINE", "PERMANENT", true, 500 << 20);
    permanentTemp9.major = 9;
    // Where the database names its files, a size alone makes a new tablespace, and fixes
    // leave the file's name to it.
    TablespaceFacts unnamedRefused = missing;
    unnamedRefused.choice.size = "20M";
    unnamedRefused.datafileRefusal = "the database does not name data files itself";
    TablespaceFacts missingManaged = missing;
    missingManaged.managedFiles = true;
    missingManaged.fixDatafile.clear();
    TablespaceFacts smallManaged = Existing("USERS", "ONLINE", "PERMANENT", false, 1 << 20);
    smallManaged.managedFiles = true;

    const std::vector<Case> cases = {
        {"ready", Existing("USERS", "ONLINE", "PERMANENT", false, 50 << 20), {}, ""},
        {"missing",
         missing,
         {"problem tablespace-missing"},
         "CREATE TABLESPACE TOOLS DATAFILE '/u01/oradata/tools01.dbf' SIZE 10M;"},
        {"missing temporary",
         missingTemp,
         {"problem tablespace-missing"},
         "CREATE TEMPORARY TABLESPACE TOOLS TEMPFILE '/u01/oradata/tools01.dbf' SIZE 10M;"},
        {"offline",
         Existing("USERS", "OFFLINE", "PERMANENT", false, 50 << 20),
         {"problem tablespace-offline"},
         "ALTER TABLESPACE USERS ONLINE;"},
        {"read only",
         Existing("USERS", "READ ONLY", "PERMANENT", false, 50 << 20),
         {"problem tablespace-offline"},
         "ALTER TABLESPACE USERS READ WRITE;"},
        {"refused by the program", refused, {"problem tablespace-kind"}, ""},
        {"permanent as temporary from 10g",
         Existing("TOOLS", "ONLINE", "PERMANENT", true, 500 << 20),
         {"problem tablespace-kind"},
         ""},
        {"permanent as temporary before 10g", permanentTemp9, {"warning tablespace-kind"}, ""},
        {"too small",
         Existing("USERS", "ONLINE", "PERMANENT", false, 1 << 20),
         {"problem space"},
         "ALTER TABLESPACE USERS ADD DATAFILE '/u01/oradata/x_tamrel01.dbf' SIZE 10M;"},
        {"small, but the upgrade frees the old tables", refunded, {}, ""},
        {"small with deferred segments (11.2)",
         deferred,
         {"warning space"},
         "ALTER TABLESPACE USERS ADD DATAFILE '/u01/oradata/x_tamrel01.dbf' SIZE 10M;"},
        {"new, data file in use", newInUse, {"problem datafile-in-use"}, ""},
        {"new, smaller than the estimate", newTooSmall, {"problem space"}, ""},
        {"new, a data file the database refuses", unnamedRefused, {"problem datafile-refused"}, ""},
        {"missing, managed files",
         missingManaged,
         {"problem tablespace-missing"},
         "CREATE TABLESPACE TOOLS DATAFILE SIZE 10M;"},
        {"too small, managed files", smallManaged, {"problem space"}, "ALTER TABLESPACE USERS ADD DATAFILE SIZE 10M;"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PreflightFinding> findings = TablespaceFindings(c.facts);
        EXPECT_EQ(Summary(findings), c.expected);
        if (!findings.empty()) {
            EXPECT_EQ(findings[0].fixSql, c.fix);
        }
    }
}

TEST(PreflightTablespaceRules, ANewTablespaceIsMeasuredByItsSize) {
    TablespaceFacts facts = Existing("NEWTS", "", "", false, -1);
    facts.space.exists = false;
    facts.choice.datafile = "/u01/new.dbf";
    facts.choice.size = "20M";
    EXPECT_TRUE(TablespaceFindings(facts).empty());
    EXPECT_TRUE(facts.space.isNew);
    EXPECT_EQ(facts.space.sizeBytes, 20 << 20);
    EXPECT_EQ(facts.space.freeBytes, (20 << 20) - 65536);
    EXPECT_EQ(facts.space.neededBytes, 5 << 20);
}

TEST(PreflightEstimate, KeptTablesCountOnlyWhenTheyDoNotExistYet) {
    const std::vector<CatalogTableInfo> tables = {
        {"TAMREL_SNAPSHOT", false, 2}, {"TAMREL_OPTION", true, 1}, {"TAMREL_OPTION_USER", true, 1}};
    EXPECT_EQ(EstimateSegmentBytes(tables, {}, 65536), 7 * 65536);
    EXPECT_EQ(EstimateSegmentBytes(tables, {"TAMREL_OPTION", "TAMREL_SNAPSHOT"}, 65536), 5 * 65536);
    EXPECT_EQ(EstimateSegmentBytes(tables, {"TAMREL_OPTION", "TAMREL_OPTION_USER"}, 1 << 20), 3LL << 20);
    CatalogSegmentCount count = CountSegments(tables);
    EXPECT_EQ(count.tables, 1);
    EXPECT_EQ(count.keptTables, 2);
    EXPECT_EQ(count.indexes, 4);
}

TEST(PreflightEstimate, TablespaceSizes) {
    const std::vector<std::pair<std::string, long long>> cases = {{"100", 100},
                                                                  {"1K", 1024},
                                                                  {"10M", 10LL << 20},
                                                                  {"2g", 2LL << 30},
                                                                  {"1T", 1LL << 40},
                                                                  {"", -1},
                                                                  {"M", -1},
                                                                  {"10MB", -1},
                                                                  {"1.5M", -1},
                                                                  {"10X", -1},
                                                                  {"99999999999999999999", -1},
                                                                  {"9999999999T", -1}};
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(ParseTablespaceSize(text), bytes) << text;
}

TEST(PreflightFormat, BytesForPeople) {
    EXPECT_EQ(FormatBytes(-1), "unknown");
    EXPECT_EQ(FormatBytes(0), "0 KB");
    EXPECT_EQ(FormatBytes(1), "1 KB");
    EXPECT_EQ(FormatBytes(65536), "64 KB");
    EXPECT_EQ(FormatBytes(5 << 20), "5.0 MB");
    EXPECT_EQ(FormatBytes(3LL << 30), "3.0 GB");
}

} // namespace
} // namespace tamrel
