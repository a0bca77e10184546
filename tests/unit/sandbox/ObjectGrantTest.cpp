// Who may grant a privilege on another schema's object: its owner, SYS, a holder of the
// privilege WITH GRANT OPTION, and from 9i a holder of GRANT ANY OBJECT PRIVILEGE.
// Everyone else gets ORA-01031, and nothing is recorded.
#include "SandboxFixture.h"

namespace tamrel::test {
namespace {

// OWNER owns table T and package P; GRANTOR is the user under test; READER receives.
class ObjectGrants : public SandboxTest {
protected:
    void SetUp() override { Prepare("ORA10G"); }

    void Prepare(const std::string& service) {
        m_service = service;
        m_sys = Sys(service);
        ASSERT_TRUE(m_sys);
        for (const char* user : {"owner", "grantor", "reader"}) {
            ASSERT_EQ(Exec(*m_sys, std::string("CREATE USER ") + user + " IDENTIFIED BY pw"), 0);
            ASSERT_EQ(Exec(*m_sys, std::string("GRANT CREATE SESSION TO ") + user), 0);
        }
        std::string error;
        for (const char* sql :
             {"ALTER USER owner DEFAULT TABLESPACE USERS QUOTA UNLIMITED ON USERS", "CREATE TABLE owner.t (a NUMBER)",
              "CREATE OR REPLACE PACKAGE owner.p IS\n  PROCEDURE run;\nEND p;"})
            ASSERT_EQ(Exec(*m_sys, sql, nullptr, &error), 0) << sql << ": " << error;
        m_grantor = Connect(service, "GRANTOR", "pw", 0, &error);
        ASSERT_TRUE(m_grantor) << error;
    }

    // The grants READER holds on OWNER's objects, as "OBJECT PRIVILEGE".
    std::vector<std::string> ReaderGrants() {
        auto rows = Query(*m_sys, "SELECT table_name, privilege FROM dba_tab_privs WHERE grantee = 'READER' AND "
                                  "owner = 'OWNER' ORDER BY table_name, privilege");
        EXPECT_EQ(rows.status, 0) << rows.error;
        std::vector<std::string> out;
        for (auto& r : rows.rows)
            out.push_back(r.at(0) + " " + r.at(1));
        return out;
    }

    void ExpectRefused(COCISession& session, const std::string& sql) {
        int code = 0;
        std::string error;
        EXPECT_EQ(Exec(session, sql, &code, &error), -1) << sql;
        EXPECT_EQ(code, 1031) << sql;
        EXPECT_EQ(error, "ORA-01031: insufficient privileges") << sql;
    }

    std::string m_service;
    std::unique_ptr<COCISession> m_sys;
    std::unique_ptr<COCISession> m_grantor;
};

TEST_F(ObjectGrants, AUserWithoutTheRightIsRefused) {
    ExpectRefused(*m_grantor, "GRANT SELECT ON owner.t TO reader");
    ExpectRefused(*m_grantor, "GRANT EXECUTE ON owner.p TO reader");
    ExpectRefused(*m_grantor, "GRANT ALL ON owner.t TO reader");
    // Being able to read the table is not the right to pass it on, nor is SELECT ANY TABLE.
    ASSERT_EQ(Exec(*m_sys, "GRANT SELECT ON owner.t TO grantor"), 0);
    ASSERT_EQ(Exec(*m_sys, "GRANT SELECT ANY TABLE TO grantor"), 0);
    ExpectRefused(*m_grantor, "GRANT SELECT ON owner.t TO reader");
    ExpectRefused(*m_grantor, "GRANT SELECT ON owner.t TO PUBLIC");
    EXPECT_TRUE(ReaderGrants().empty());
}

TEST_F(ObjectGrants, TheOwnerAndSysMayGrant) {
    auto owner = Connect(m_service, "OWNER", "pw", 0);
    ASSERT_TRUE(owner);
    std::string error;
    EXPECT_EQ(Exec(*owner, "GRANT SELECT ON t TO reader", nullptr, &error), 0) << error;
    EXPECT_EQ(Exec(*m_sys, "GRANT EXECUTE ON owner.p TO reader", nullptr, &error), 0) << error;
    EXPECT_EQ(ReaderGrants(), (std::vector<std::string>{"P EXECUTE", "T SELECT"}));
}

TEST_F(ObjectGrants, GrantOptionCoversOnlyThePrivilegeGranted) {
    ASSERT_EQ(Exec(*m_sys, "GRANT SELECT ON owner.t TO grantor WITH GRANT OPTION"), 0);
    std::string error;
    EXPECT_EQ(Exec(*m_grantor, "GRANT SELECT ON owner.t TO reader", nullptr, &error), 0) << error;
    ExpectRefused(*m_grantor, "GRANT INSERT ON owner.t TO reader");
    ExpectRefused(*m_grantor, "GRANT EXECUTE ON owner.p TO reader");
    EXPECT_EQ(ReaderGrants(), (std::vector<std::string>{"T SELECT"}));
}

TEST_F(ObjectGrants, GrantAnyObjectPrivilegeGrantsOnEveryObject) {
    ASSERT_EQ(Exec(*m_sys, "GRANT GRANT ANY OBJECT PRIVILEGE TO grantor"), 0);
    std::string error;
    EXPECT_EQ(Exec(*m_grantor, "GRANT SELECT, INSERT ON owner.t TO reader", nullptr, &error), 0) << error;
    EXPECT_EQ(Exec(*m_grantor, "GRANT EXECUTE ON owner.p TO reader", nullptr, &error), 0) << error;
    EXPECT_EQ(ReaderGrants(), (std::vector<std::string>{"P EXECUTE", "T INSERT", "T SELECT"}));
}

// GRANT ANY OBJECT PRIVILEGE came with 9i: 8i does not know it at all.
class ObjectGrants8i : public ObjectGrants {
protected:
    void SetUp() override { Prepare("ORA8I"); }
};

TEST_F(ObjectGrants8i, OnlyTheGrantOptionPassesARightOn) {
    int code = 0;
    EXPECT_EQ(Exec(*m_sys, "GRANT GRANT ANY OBJECT PRIVILEGE TO grantor", &code), -1);
    EXPECT_NE(code, 0);
    ExpectRefused(*m_grantor, "GRANT SELECT ON owner.t TO reader");
    ASSERT_EQ(Exec(*m_sys, "GRANT SELECT ON owner.t TO grantor WITH GRANT OPTION"), 0);
    std::string error;
    EXPECT_EQ(Exec(*m_grantor, "GRANT SELECT ON owner.t TO reader", nullptr, &error), 0) << error;
    EXPECT_EQ(ReaderGrants(), (std::vector<std::string>{"T SELECT"}));
}

} // namespace
} // namespace tamrel::test
