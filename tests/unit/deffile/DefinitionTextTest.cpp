#include "deffile/DefinitionText.h"

#include <gtest/gtest.h>

#include <string>

using namespace tamrel;

struct StripCase {
    const char* text;
    bool semicolons;
    const char* expected;
};

class StripStatementTerminatorsTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripStatementTerminatorsTest, RemovesTerminatorsFromTheEnd) {
    std::string text = GetParam().text;
    StripStatementTerminators(text, GetParam().semicolons);
    EXPECT_EQ(text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StripStatementTerminatorsTest,
                         ::testing::Values(StripCase{"create view v as select 1 from dual;\n/\n", true,
                                                     "create view v as select 1 from dual"},
                                           StripCase{"create view v as select 1 from dual;\n/\n", false,
                                                     "create view v as select 1 from dual;"},
                                           StripCase{"end pkg;\r\n/\r\n", false, "end pkg;"},
                                           StripCase{"x; ;\t/ /\n", true, "x"}, StripCase{"/;\n ; / \n", true, ""},
                                           StripCase{"/;\n ; / \n", false, "/;\n ;"}, StripCase{"", true, ""},
                                           StripCase{"  \n\t", false, ""}, StripCase{"a/b", true, "a/b"},
                                           StripCase{"select ';'", true, "select ';'"},
                                           StripCase{"x\xa0", true, "x\xa0"}));

TEST(ObjectNameFromFileNameTest, TakesThePartBeforeTheFirstDot) {
    EXPECT_EQ(ObjectNameFromFileName("emp_v.9i.od"), "emp_v");
    EXPECT_EQ(ObjectNameFromFileName("tables.od"), "tables");
    EXPECT_EQ(ObjectNameFromFileName("noext"), "");
    EXPECT_EQ(ObjectNameFromFileName(".hidden.od"), "");
    EXPECT_EQ(ObjectNameFromFileName(""), "");
}

TEST(DefinitionTextTest, WhiteSpaceIsTheSixCLocaleBytesOnly) {
    std::string text = " \t\n\v\f\rname \xa0\t\n\v\f\r ";
    TrimTrailingSpace(text);
    EXPECT_EQ(text, " \t\n\v\f\rname \xa0");
    TrimLeadingSpace(text);
    EXPECT_EQ(text, "name \xa0");
    for (int c = 0; c < 256; ++c) {
        bool space = c == ' ' || (c >= '\t' && c <= '\r');
        EXPECT_EQ(IsDefinitionSpace(static_cast<char>(c)), space) << c;
    }
}

TEST(DefinitionTextTest, UpperCasesAsciiLettersOnly) {
    std::string text = "v_$session az AZ 09 \xe9\xc3\xa9";
    ToUpperAscii(text);
    EXPECT_EQ(text, "V_$SESSION AZ AZ 09 \xe9\xc3\xa9");
}

TEST(DefinitionTextTest, ReplaceCrLfWithLfLeavesLoneCarriageReturns) {
    std::string text = "a\r\nb\rc\r\r\n\r";
    ReplaceCrLfWithLf(text);
    EXPECT_EQ(text, "a\nb\rc\r\n\r");
}
