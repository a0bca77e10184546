// The shipped catalog against the table of dictionary facts, on every release each label
// is installed on: what a real server lacks, or a column too narrow for what the catalog's
// PL/SQL copies into it, fails here rather than in a customer's night run.
#include "CatalogDictionary.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>

using namespace tamrel::test;
using tamrel::sandbox::DictionaryFact;
using tamrel::sandbox::DictionaryFactErrors;
using tamrel::sandbox::DictionaryFacts;
using tamrel::sandbox::ReleaseName;

namespace {

std::vector<std::string> RoleObjects() {
    return ReadNameList(CatalogConfigDir() / "mr.od", true);
}

class CatalogDictionaryTest : public ::testing::TestWithParam<CReleaseLabel> {};

std::string LabelName(const ::testing::TestParamInfo<CReleaseLabel>& info) {
    return "Label_" + info.param.label;
}

CLabelCatalog OneObjectCatalog(const std::string& text, bool unit, const std::string& tableScript = "") {
    CLabelCatalog c;
    c.label = "10g";
    if (!tableScript.empty())
        c.scripts.push_back({"fixture.od", {}, {tableScript}});
    (unit ? c.units : c.views).push_back({"FIXTURE.10g.od", text});
    return c;
}

} // namespace

TEST(DictionaryFactTable, ReadsCleanlyAndEverySourceIsOraclesOwnPage) {
    // Oracle's own sites, or a copy of one of its books elsewhere that the note names.
    EXPECT_TRUE(DictionaryFactErrors().empty()) << DictionaryFactErrors().front();
    ASSERT_FALSE(DictionaryFacts().empty());
    for (const DictionaryFact& f : DictionaryFacts()) {
        if (!f.Verified())
            continue;
        std::size_t from = 0;
        while (from < f.source.size()) {
            std::size_t space = f.source.find(' ', from);
            std::string url = f.source.substr(from, space == std::string::npos ? std::string::npos : space - from);
            const bool oracle =
                url.rfind("https://docs.oracle.com/", 0) == 0 || url.rfind("https://download.oracle.com/", 0) == 0;
            EXPECT_TRUE(oracle || f.note.find("mirror") != std::string::npos ||
                        f.note.find("copy") != std::string::npos)
                << "line " << f.line << ": " << url;
            from = space == std::string::npos ? f.source.size() : space + 1;
        }
    }
}

TEST(DictionaryFactTable, AnObjectOrColumnHasOneFactPerRelease) {
    // Ranges of one column may follow each other (a width that changed) but not overlap:
    // the sandbox and the catalog check would each pick another one, and an object made
    // twice stops the sandbox's seeding.
    std::map<std::string, std::vector<const DictionaryFact*>> byColumn;
    for (const DictionaryFact& f : DictionaryFacts())
        if (f.kind == "column" || f.kind == "view" || f.kind == "package" || f.kind == "privilege")
            byColumn[f.kind + " " + f.object + "." + f.name].push_back(&f);
    for (const auto& [column, facts] : byColumn)
        for (int code : tamrel::sandbox::KnownReleaseCodes()) {
            int holding = 0;
            for (const DictionaryFact* f : facts)
                holding += f->HoldsOn(code);
            EXPECT_LE(holding, 1) << column << " on " << ReleaseName(code);
        }
}

TEST(CatalogDictionaryCheck, FindsAColumnNoReleaseHas) {
    const CLabelCatalog c = OneObjectCatalog("CREATE OR REPLACE VIEW v AS SELECT h.sid, h.no_such_column\n"
                                             "FROM sys.tv_$session_wait_history h",
                                             false);
    for (int code : LabelReleaseCodes("10g")) {
        const auto check = CheckCatalogOnRelease(c, {}, code);
        ASSERT_EQ(check.problems.size(), 1u) << ReleaseName(code);
        EXPECT_NE(check.problems[0].find("V$SESSION_WAIT_HISTORY.NO_SUCH_COLUMN"), std::string::npos);
        EXPECT_FALSE(check.dependsOn.empty()) << "SID is a fact the view relies on";
    }
}

TEST(CatalogDictionaryCheck, FindsAListedViewOrPackageAReleaseLacks) {
    CLabelCatalog c;
    c.label = "9i";
    c.sysViews = {"V_$SESSION_WAIT_HISTORY"}; // a 10g view
    c.sysPackages = {"DBMS_OUTPUT"};
    const auto check = CheckCatalogOnRelease(c, {"DBA_NO_SUCH_VIEW"}, 92);
    ASSERT_EQ(check.problems.size(), 2u);
    EXPECT_NE(check.problems[0].find("V$SESSION_WAIT_HISTORY does not exist on 9.2"), std::string::npos);
    EXPECT_NE(check.problems[1].find("DBA_NO_SUCH_VIEW"), std::string::npos);
}

TEST(CatalogDictionaryCheck, FindsWhatACatalogColumnCannotHold) {
    // Through an INSERT ... SELECT, a cursor record, and SUBSTR, which bounds the width.
    const std::string table = "CREATE TABLE t (id NUMBER, narrow VARCHAR2(2), wide VARCHAR2(4000), "
                              "stamp DATE, head VARCHAR2(10))";
    const std::string unit =
        "CREATE OR REPLACE PROCEDURE p IS\n"
        "  CURSOR c IS SELECT s.event, s.sid FROM sys.tv_$session_wait s;\n"
        "BEGIN\n"
        "  INSERT INTO t (id, narrow, wide) SELECT s.sid, s.event, s.event FROM sys.tv_$session_wait s;\n"
        "  FOR r IN c LOOP\n"
        "    INSERT INTO t (narrow, stamp, head) VALUES (r.event, r.sid, SUBSTR(r.event, 1, 10));\n"
        "  END LOOP;\n"
        "END;";
    const auto check = CheckCatalogOnRelease(OneObjectCatalog(unit, true, table), {}, 190);
    ASSERT_EQ(check.problems.size(), 3u) << ::testing::PrintToString(check.problems);
    EXPECT_NE(check.problems[0].find("T.NARROW VARCHAR2(2) is narrower than V$SESSION_WAIT.EVENT"), std::string::npos);
    EXPECT_NE(check.problems[1].find("T.NARROW VARCHAR2(2) is narrower than V$SESSION_WAIT.EVENT"), std::string::npos);
    EXPECT_NE(check.problems[2].find("T.STAMP DATE cannot hold V$SESSION_WAIT.SID NUMBER"), std::string::npos);
}

TEST_P(CatalogDictionaryTest, EveryReleaseOfTheLabelHasWhatTheCatalogUses) {
    const CLabelCatalog catalog = LoadLabelCatalog(GetParam().label);
    const auto roles = RoleObjects();
    for (int code : LabelReleaseCodes(GetParam().label)) {
        const auto check = CheckCatalogOnRelease(catalog, roles, code);
        for (const std::string& problem : check.problems)
            ADD_FAILURE() << "label " << GetParam().label << ": " << problem;
    }
}

TEST(CatalogDictionaryFacts, UnverifiedFactsTheCatalogDependsOnAreListed) {
    // Printed so that the list stays in sight and shrinks; each says why no page confirmed it.
    std::map<int, const DictionaryFact*> byLine;
    std::set<std::string> untyped;
    const auto roles = RoleObjects();
    for (const CReleaseLabel& label : CatalogLabels()) {
        const CLabelCatalog catalog = LoadLabelCatalog(label.label);
        for (int code : LabelReleaseCodes(label.label)) {
            const auto check = CheckCatalogOnRelease(catalog, roles, code);
            untyped.insert(check.untyped.begin(), check.untyped.end());
            for (const DictionaryFact* f : check.dependsOn)
                if (!f->Verified()) {
                    byLine[f->line] = f;
                    EXPECT_FALSE(f->note.empty()) << "line " << f->line << ": " << f->object << " " << f->name
                                                  << " is unverified on " << ReleaseName(code) << " and says not why";
                }
        }
    }
    std::cout << byLine.size() << " unverified facts the catalog depends on:\n";
    for (const auto& [line, f] : byLine)
        std::cout << "  line " << line << ": " << f->kind << " " << f->object << (f->name.empty() ? "" : ".") << f->name
                  << " " << ReleaseName(f->first) << ".." << (f->last ? ReleaseName(f->last) : "") << ": " << f->note
                  << "\n";
    std::cout << untyped.size() << " copies into catalog columns whose source's datatype no page gave:\n";
    for (const std::string& copy : untyped)
        std::cout << "  " << copy << "\n";
}

INSTANTIATE_TEST_SUITE_P(Labels, CatalogDictionaryTest, ::testing::ValuesIn(CatalogLabels()), LabelName);
