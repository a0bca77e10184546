// Handles and memory across many connections: every handle the driver takes from
// the client is given back, whatever path the connection took.
#include "FakeClient.h"
#include "db/COCISession.h"
#include "db/COCIStmt.h"
#include "db/CRowAttribute.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace {

constexpr unsigned kTypes[] = {2, 3, 4, 5, 6, 8, 9, 53}; // error .. session handles, parameter descriptors

// One connection's worth of work; `good` chooses a connection that succeeds.
// True when it connected.
bool Cycle(bool good) {
    COCISession session;
    session.setServiceName("ORA10G");
    session.setUser("system");
    session.setPassword(good ? "manager" : "wrong");
    if (session.startUp(false, false, false, false, false) != 0)
        return false;
    CRowAttribute row;
    row.retrieve(&session, "SELECT USERNAME FROM DBA_USERS WHERE USERNAME = 'SYSTEM'");
    COCIStmt stmt;
    stmt.startUp(&session, false);
    stmt.execute("DROP TABLE OCI_NOT_THERE");
    session.isSchemaAvailable("SYS", "DUAL");
    session.shutDown();
    return true;
}

TEST(OciDriverLeaks, AThousandConnectionsGiveBackEveryHandle) {
    tamrel::test::CTempHome home;
    ASSERT_TRUE(Cycle(true)); // the sandbox databases are created on first use
    int baseline = tamrel::test::FakeClientLiveHandles();
    ASSERT_GE(baseline, 1); // the environment
    int connected = 0;
    for (int i = 0; i < 1000; ++i) {
        connected += Cycle(i % 10 != 0) ? 1 : 0; // every tenth one with a wrong password
        if (i % 100 == 0) {
            ASSERT_EQ(tamrel::test::FakeClientLiveHandles(), baseline) << "after cycle " << i;
        }
    }
    EXPECT_EQ(connected, 900);
    EXPECT_EQ(tamrel::test::FakeClientLiveHandles(), baseline);
    for (unsigned type : kTypes)
        EXPECT_EQ(tamrel::test::FakeClientLiveHandles(type), 0) << "handle type " << type;
}

} // namespace
