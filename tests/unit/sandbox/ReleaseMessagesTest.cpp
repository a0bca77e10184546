// Error texts that changed with a release: 23ai names the missing object, speaks of quota,
// and names the common user prefix, as its error reference writes them; 19c keeps the
// texts of the releases before.
#include "SandboxFixture.h"

namespace tamrel::test {
namespace {

struct MessageCase {
    const char* name;
    const char* service;
    std::vector<const char*> setup; // as SYS
    const char* user;               // runs the statement; SYS when empty
    const char* sql;
    const char* text;
};
void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name << "_" << c.service;
}

class ReleaseMessages : public SandboxTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(ReleaseMessages, ReadAsTheReleaseWritesThem) {
    const MessageCase& c = GetParam();
    auto sys = Sys(c.service);
    ASSERT_TRUE(sys);
    for (const char* sql : c.setup) {
        std::string error;
        ASSERT_EQ(Exec(*sys, sql, nullptr, &error), 0) << sql << ": " << error;
    }
    auto session = *c.user ? Connect(c.service, c.user, "tiger", 0) : Sys(c.service);
    ASSERT_TRUE(session);
    std::string error;
    EXPECT_EQ(Exec(*session, c.sql, nullptr, &error), -1);
    EXPECT_EQ(error, c.text);
}

const std::vector<const char*> kScott = {"CREATE USER scott IDENTIFIED BY tiger DEFAULT TABLESPACE users",
                                         "GRANT CREATE SESSION, CREATE TABLE TO scott"};

INSTANTIATE_TEST_SUITE_P(
    Texts, ReleaseMessages,
    ::testing::Values(
        MessageCase{
            "MissingTable", "ORA19C", {}, "", "SELECT * FROM no_such", "ORA-00942: table or view does not exist"},
        MessageCase{"MissingTable",
                    "ORA23AI_PDB1",
                    {},
                    "",
                    "SELECT * FROM scott.no_such",
                    "ORA-00942: table or view SCOTT.NO_SUCH does not exist"},
        MessageCase{"MissingTableOfTheSchema",
                    "ORA23AI_PDB1",
                    {},
                    "",
                    "SELECT * FROM no_such",
                    "ORA-00942: table or view SYS.NO_SUCH does not exist"},
        MessageCase{"NoQuota", "ORA19C", kScott, "SCOTT", "CREATE TABLE t (n NUMBER)",
                    "ORA-01950: no privileges on tablespace 'USERS'"},
        MessageCase{"NoQuota", "ORA23AI_PDB1", kScott, "SCOTT", "CREATE TABLE t (n NUMBER)",
                    "ORA-01950: The user SCOTT has insufficient quota on tablespace USERS."},
        MessageCase{"LocalUserInTheRoot",
                    "ORA23AI",
                    {},
                    "",
                    "CREATE USER scott IDENTIFIED BY tiger",
                    "ORA-65096: common user or role name must start with prefix C##"}),
    [](const auto& info) { return std::string(info.param.name) + "_" + info.param.service; });

} // namespace
} // namespace tamrel::test
