#include "ScrambledFiles.h"

#include "deffile/StatementReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tamrel;
using tamrel::test::CScrambledFiles;
using tamrel::test::WithCrLf;

namespace {

using Statements = std::vector<std::string>;

} // namespace

class StatementReaderTest : public ::testing::Test {
protected:
    // Every statement of `script`; the call after the last one must return false with an
    // empty text, and so must one more.
    Statements Read(const std::string& script) {
        FilePtr file = m_files.Open(script);
        Statements statements;
        std::string statement = "left over";
        while (ReadStatement(file.get(), statement))
            statements.push_back(statement);
        EXPECT_EQ(statement, "");
        EXPECT_FALSE(ReadStatement(file.get(), statement));
        return statements;
    }
    CScrambledFiles m_files;
};

TEST_F(StatementReaderTest, TableSlashMarkerIndexGiveThreeStatements) {
    const std::string script =
        "CREATE TABLE emp (id NUMBER);\n/\n--@ Version 3.1 tables\nCREATE INDEX emp_i ON emp (id)\n";
    const Statements expected = {"CREATE TABLE emp (id NUMBER);\n", "--@ Version 3.1 tables",
                                 "CREATE INDEX emp_i ON emp (id)\n"};
    EXPECT_EQ(Read(script), expected);
    EXPECT_EQ(Read(WithCrLf(script)), expected) << "CR LF script";
}

struct ScriptCase {
    const char* name;
    const char* script;
    Statements expected;
};

class StatementScriptTest : public StatementReaderTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(StatementScriptTest, GivesTheExpectedStatementsWithLfAndCrLf) {
    EXPECT_EQ(Read(GetParam().script), GetParam().expected);
    EXPECT_EQ(Read(WithCrLf(GetParam().script)), GetParam().expected) << "CR LF script";
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, StatementScriptTest,
    ::testing::Values(
        ScriptCase{"BlankAndCommentLinesLeaveNoTrace",
                   "\n   \n-- heading\ncreate table a (\n\n\t\n  x int -- kept: not at the start\n-- inside\n)\n/\n",
                   {"create table a (\n  x int -- kept: not at the start\n)\n"}},
        ScriptCase{
            "TrailingWhiteSpaceGoesLeadingStays", "  select 1 \t \f\v\nfrom dual   \n/\n", {"  select 1\nfrom dual\n"}},
        ScriptCase{"SlashWithTrailingBlanksEndsAStatement", "a\n/   \t\nb\n", {"a\n", "b\n"}},
        ScriptCase{"BlanksBeforeSlashOrDashesMakeOrdinaryLines", "a\n  /\n  -- x\n /x\n", {"a\n  /\n  -- x\n /x\n"}},
        ScriptCase{"LastStatementNeedsNoSlash", "a\n/\nb", {"a\n", "b\n"}},
        ScriptCase{
            "MarkerDropsLinesGatheredBeforeIt", "dropped 1\ndropped 2\n--@marker \t\nkept\n", {"--@marker", "kept\n"}},
        ScriptCase{"MarkerAloneAndSpacedDashesAreDistinguished", "--@\n-- @not a marker\n", {"--@"}},
        ScriptCase{"SlashesWithNothingGatheredNeitherGiveNorEndStatements", "/\n/\n\n/\nx\n/\n/\ny\n", {"x\n", "y\n"}},
        ScriptCase{"SlashRightAfterAMarkerDoesNotEndTheScript",
                   "--@ tables\n/\ncreate table a (x int)\n/\n",
                   {"--@ tables", "create table a (x int)\n"}},
        ScriptCase{"OnlyCommentsGiveNothing", "-- a\n--\n   \n", {}}, ScriptCase{"EmptyScriptGivesNothing", "", {}},
        ScriptCase{"LoneCarriageReturnIsWhiteSpaceAtTheEnd", "a\r\r\nb\rc\n", {"a\nb\rc\n"}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

// Lines are read through a 1,024-byte buffer: up to 1,023 bytes come whole, a longer
// line comes as pieces of 1,023 bytes, each treated as a line of its own.
TEST_F(StatementReaderTest, LinesUpTo1023BytesComeWholeLongerOnesAreSplit) {
    for (std::size_t length : {1021u, 1022u, 1023u, 1024u, 1025u, 2046u, 2047u, 2500u}) {
        std::string line(length, 'x');
        std::string expected = length <= 1023 ? line + "\n" : "";
        for (std::size_t at = 0; length > 1023 && at < length; at += 1023)
            expected += line.substr(at, 1023) + "\n";
        const std::string script = line + "\n/\n";
        EXPECT_EQ(Read(script), Statements{expected}) << length;
        EXPECT_EQ(Read(WithCrLf(script)), Statements{expected}) << length << " with CR LF";
    }
}

TEST_F(StatementReaderTest, APieceOfALongLineThatLooksLikeACommentIsDropped) {
    // What the fixed line buffer implies: the second piece starts with "--".
    const std::string script = std::string(1023, 'a') + "-- tail\n";
    EXPECT_EQ(Read(script), Statements{std::string(1023, 'a') + "\n"});
}
