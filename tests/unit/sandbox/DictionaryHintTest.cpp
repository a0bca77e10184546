// A dictionary view narrowed by what the query's WHERE requires (OWNER = 'X', OBJECT_NAME
// LIKE 'T%') returns exactly the rows of the same view read whole and then filtered: each
// query is compared with a twin whose condition cannot be used to narrow the view.
#include "SandboxFixture.h"

namespace tamrel::test {
namespace {

struct HintCase {
    const char* narrowed; // WHERE terms the view can use
    const char* whole;    // the same condition in a form it cannot use
};

void PrintTo(const HintCase& c, std::ostream* os) {
    *os << c.narrowed;
}

class DictionaryHints : public SandboxTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(DictionaryHints, NarrowedViewGivesTheRowsOfTheWholeOne) {
    const HintCase& c = GetParam();
    auto s = Sys("ORA10G");
    ASSERT_TRUE(s);
    const std::string select = "SELECT owner, object_name, object_type, status FROM sys.dba_objects WHERE ";
    auto narrowed = Query(*s, select + c.narrowed + " ORDER BY owner, object_name, object_type");
    auto whole = Query(*s, select + c.whole + " ORDER BY owner, object_name, object_type");
    ASSERT_EQ(narrowed.status, 0) << narrowed.error;
    ASSERT_EQ(whole.status, 0) << whole.error;
    EXPECT_EQ(narrowed.rows, whole.rows);
}

// The sandbox's own LIKE is case-sensitive as Oracle's; SQLite's is not, so a narrowed
// view must still leave the letter case to the WHERE.
INSTANTIATE_TEST_SUITE_P(
    Sys, DictionaryHints,
    ::testing::Values(
        HintCase{"owner = 'SYS'", "owner || '' = 'SYS'"},
        HintCase{"'SYS' = owner AND object_type = 'VIEW'", "owner || '' = 'SYS' AND object_type || '' = 'VIEW'"},
        HintCase{"owner = 'sys'", "owner || '' = 'sys'"},
        HintCase{"owner = 'SYS' AND object_name LIKE 'T%'", "owner || '' = 'SYS' AND object_name || '' LIKE 'T%'"},
        HintCase{"owner = 'SYS' AND object_name LIKE 't%'", "owner || '' = 'SYS' AND object_name || '' LIKE 't%'"},
        HintCase{"object_name LIKE 'DBA\\_%' ESCAPE '\\'", "object_name || '' LIKE 'DBA\\_%' ESCAPE '\\'"},
        HintCase{"owner = 'SYS' OR owner = 'PUBLIC'", "owner || '' = 'SYS' OR owner || '' = 'PUBLIC'"},
        HintCase{"owner = 'SYS' AND owner = 'PUBLIC'", "owner || '' = 'SYS' AND owner || '' = 'PUBLIC'"},
        HintCase{"NOT owner = 'SYS' AND object_type = 'TABLE'",
                 "NOT owner || '' = 'SYS' AND object_type || '' = 'TABLE'"}));

// A block with two sources narrows neither: the terms may belong to the other one.
TEST_F(DictionaryHints, JoinIsNotNarrowed) {
    auto s = Sys("ORA10G");
    ASSERT_TRUE(s);
    auto joined = Query(*s, "SELECT count(*) FROM sys.dba_objects o, sys.dba_users u WHERE o.owner = u.username AND "
                            "username = 'SYSTEM'");
    auto direct = Query(*s, "SELECT count(*) FROM sys.dba_objects WHERE owner || '' = 'SYSTEM'");
    ASSERT_EQ(joined.status, 0) << joined.error;
    ASSERT_EQ(direct.status, 0) << direct.error;
    EXPECT_EQ(joined.rows, direct.rows);
}

} // namespace
} // namespace tamrel::test
