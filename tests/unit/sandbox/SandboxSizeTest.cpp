// Sizes in CREATE TABLESPACE that do not fit in 64 bits are refused, not wrapped around
// into a small or negative size.
#include "SandboxFixture.h"

#include "db/sandbox/SandboxApi.h"

namespace tamrel::test {
namespace {

class SandboxSizes : public SandboxTest {};

TEST_F(SandboxSizes, TooLargeSizesAreRefusedNotWrapped) {
    auto sys = Sys("ORA10G");
    ASSERT_TRUE(sys);
    struct Case {
        const char* size;
        int code; // 0: created
    } cases[] = {
        {"999999999999T", 2180},        // the largest size the installer lets through
        {"9007199254740992K", 2180},    // 2^53 KiB
        {"99999999999999999999", 2180}, // more than 64 bits before any unit
        {"8388607T", 0},                // 2^63 - 2^40 bytes still fits
        {"10M", 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string name = "SIZED_" + std::to_string(n++);
        int code = 0;
        std::string error;
        const int status =
            Exec(*sys, "CREATE TABLESPACE " + name + " DATAFILE '/u01/" + name + ".dbf' SIZE " + c.size, &code, &error);
        EXPECT_EQ(status == 0 ? 0 : code, c.code) << error;
        QueryRows rows = Query(*sys, "SELECT count(*) FROM dba_tablespaces WHERE tablespace_name = '" + name + "'");
        ASSERT_EQ(rows.rows.size(), 1u) << rows.error;
        EXPECT_EQ(rows.rows[0][0], c.code == 0 ? "1" : "0");
    }
}

} // namespace
} // namespace tamrel::test
