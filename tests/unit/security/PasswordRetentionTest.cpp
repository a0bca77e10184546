// An administrator's password lives no longer than the logon that needs it, and a failed
// logon's error text never carries it.
#include "db/COCISession.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace tamrel {
namespace {

TEST(PasswordRetention, ConnectedSessionKeepsNoPasswordAndFailedLogonsDoNotEchoIt) {
    test::CTempHome home;
    COCISession session;
    session.setServiceName("ORA10G");
    session.setUser("SYSTEM");
    session.setPassword("manager");
    ASSERT_EQ(session.startUp(), 0) << session.getLastError();
    session.shutDown();
    // Connecting again needs the password again: the session did not keep it.
    EXPECT_NE(session.startUp(), 0);
    EXPECT_EQ(session.getSQLCode(), 1017) << session.getLastError();
    session.setPassword("manager");
    EXPECT_EQ(session.startUp(), 0) << session.getLastError();
    session.shutDown();

    const std::string wrong = "Wrong_Secret_42";
    session.setPassword(wrong);
    EXPECT_NE(session.startUp(), 0);
    EXPECT_EQ(session.getLastError().find(wrong), std::string::npos) << session.getLastError();
    EXPECT_NE(session.getLastError().find("ORA-01017"), std::string::npos) << session.getLastError();
}

} // namespace
} // namespace tamrel
