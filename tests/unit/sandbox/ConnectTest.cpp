// Connecting to each simulated release through COCISession, and the logon errors.
#include "SandboxFixture.h"

#include "db/CSQLNet.h"
#include "db/sandbox/SandboxApi.h"

#include <cctype>

namespace tamrel::test {
namespace {

struct ReleaseCase {
    const char* service;
    int major;
    int minor;
    const char* firstLine;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) {
    *os << c.service;
}

class ConnectPerRelease : public SandboxTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ConnectPerRelease, SysdbaGivesTheReleaseVersionAndBanner) {
    const ReleaseCase& c = GetParam();
    auto s = Sys(c.service);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->m_nMajorVersion, c.major);
    EXPECT_EQ(s->m_nMinorVersion, c.minor);
    EXPECT_EQ(s->m_strVersion.substr(0, s->m_strVersion.find('\n')), c.firstLine);
    EXPECT_NE(s->m_strVersion.find('\n'), std::string::npos) << "the version text spans several lines";
    auto banner = Query(*s, "SELECT banner FROM v$version");
    ASSERT_EQ(banner.status, 0) << banner.error;
    ASSERT_FALSE(banner.rows.empty());
    EXPECT_EQ(banner.rows[0][0].substr(0, 14), std::string(c.firstLine).substr(0, 14));
}

TEST_P(ConnectPerRelease, SystemConnectsInDefaultMode) {
    std::string error;
    auto s = Connect(GetParam().service, "system", "manager", 0, &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->getUser(), "system");
}

INSTANTIATE_TEST_SUITE_P(
    Releases, ConnectPerRelease,
    ::testing::Values(
        ReleaseCase{"ORA7", 7, 3, "Oracle7 Server Release 7.3.4.0.0 - Production"},
        ReleaseCase{"ORA8", 8, 0, "Oracle8 Enterprise Edition Release 8.0.6.0.0 - Production"},
        ReleaseCase{"ORA8I", 8, 1, "Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production"},
        ReleaseCase{"ORA901", 9, 0, "Oracle9i Enterprise Edition Release 9.0.1.0.0 - Production"},
        ReleaseCase{"ORA9I", 9, 2, "Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production"},
        ReleaseCase{"ORA101", 10, 1, "Oracle Database 10g Enterprise Edition Release 10.1.0.2.0 - Production"},
        ReleaseCase{"ora10g", 10, 2, "Oracle Database 10g Enterprise Edition Release 10.2.0.1.0 - Production"},
        ReleaseCase{"ORA19C", 19, 0, "Oracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production"}),
    [](const auto& info) { return std::string(info.param.service); });

struct LogonCase {
    const char* name;
    const char* service;
    const char* user;
    const char* password;
    int mode;
    const char* error;
};

void PrintTo(const LogonCase& c, std::ostream* os) {
    *os << c.name;
}

class LogonErrors : public SandboxTest, public ::testing::WithParamInterface<LogonCase> {};

TEST_P(LogonErrors, FailsWithOraclesText) {
    const LogonCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(Connect(c.service, c.user, c.password, c.mode, &error));
    EXPECT_EQ(error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogonErrors,
    ::testing::Values(
        LogonCase{"WrongPassword", "ORA10G", "SYSTEM", "nope", 0, "ORA-01017: invalid username/password; logon denied"},
        LogonCase{"UnknownUser", "ORA10G", "NOBODY", "x", 0, "ORA-01017: invalid username/password; logon denied"},
        LogonCase{"UnknownService", "NOSUCHDB", "SYSTEM", "manager", 0,
                  "ORA-12154: TNS:could not resolve the connect identifier specified"},
        LogonCase{"LowerCaseLocalIsAName", "(local)", "SYSTEM", "manager", 0,
                  "ORA-12154: TNS:could not resolve the connect identifier specified"},
        LogonCase{"SysWithoutSysdba9i", "ORA9I", "SYS", "change_on_install", 0,
                  "ORA-28009: connection to sys should be as sysdba or sysoper"},
        LogonCase{"SysWithoutSysdba10g", "ORA10G", "SYS", "change_on_install", 0,
                  "ORA-28009: connection as SYS should be as SYSDBA or SYSOPER"},
        LogonCase{"SysdbaWithoutPrivilege", "ORA10G", "SYSTEM", "manager", 2, "ORA-01031: insufficient privileges"},
        LogonCase{"CaseSensitivePasswordOn19c", "ORA19C", "SYSTEM", "MANAGER", 0,
                  "ORA-01017: invalid username/password; logon denied"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SandboxTest, SysWithoutSysdbaWorksBefore9i) {
    for (const char* service : {"ORA7", "ORA8", "ORA8I"}) {
        std::string error;
        EXPECT_TRUE(Connect(service, "SYS", "change_on_install", 0, &error)) << service << ": " << error;
    }
}

TEST_F(SandboxTest, DictionaryAccessibilityFlagLetsSysInWithoutSysdbaAfterARestart) {
    auto sys = Sys("ORA9I");
    ASSERT_TRUE(sys);
    // A static parameter: only the parameter file takes it, for the next start.
    int code = 0;
    std::string error;
    EXPECT_EQ(Exec(*sys, "ALTER SYSTEM SET O7_DICTIONARY_ACCESSIBILITY=TRUE", &code, &error), -1);
    EXPECT_EQ(error, "ORA-02095: specified initialization parameter cannot be modified");
    EXPECT_EQ(Exec(*sys, "ALTER SYSTEM SET O7_DICTIONARY_ACCESSIBILITY=TRUE SCOPE=SPFILE"), 0);
    EXPECT_FALSE(Connect("ORA9I", "SYS", "change_on_install", 0, &error));
    auto value = Query(*sys, "SELECT value FROM v$parameter WHERE name = 'o7_dictionary_accessibility'");
    ASSERT_EQ(value.rows.size(), 1u) << value.error;
    EXPECT_EQ(value.rows[0][0], "FALSE");
    ASSERT_TRUE(tamrel::sandbox::RestartDatabase("ORA9I", &error)) << error;
    EXPECT_TRUE(Connect("ORA9I", "SYS", "change_on_install", 0, &error)) << error;
}

// With O7_DICTIONARY_ACCESSIBILITY false, a DBA other than SYS reaches nothing in SYS's
// schema through ANY privileges: no view made there, no grant of SYS's objects; a grant
// through GRANT ANY OBJECT PRIVILEGE elsewhere is recorded as the owner's.
TEST_F(SandboxTest, AnyPrivilegesStopAtTheSysSchemaUnlessTheDictionaryIsOpen) {
    for (const char* service : {"ORA9I", "ORA19C"}) {
        auto system = Connect(service, "SYSTEM", "manager", 0);
        ASSERT_TRUE(system) << service;
        int code = 0;
        std::string error;
        EXPECT_EQ(
            Exec(*system, "CREATE OR REPLACE VIEW sys.tv_$session AS SELECT * FROM sys.v_$session", &code, &error), -1)
            << service;
        EXPECT_EQ(code, 1031) << service << ": " << error;
        EXPECT_EQ(Exec(*system, "GRANT SELECT ON sys.v_$session TO PUBLIC", &code, &error), -1) << service;
        EXPECT_EQ(code, 1031) << service << ": " << error;
        auto sys = Sys(service);
        ASSERT_TRUE(sys);
        ASSERT_EQ(Exec(*sys, "CREATE USER scott IDENTIFIED BY tiger DEFAULT TABLESPACE users QUOTA UNLIMITED ON users"),
                  0)
            << service;
        ASSERT_EQ(Exec(*sys, "CREATE TABLE scott.t (n NUMBER)"), 0) << service;
        ASSERT_EQ(Exec(*system, "GRANT SELECT ON scott.t TO PUBLIC", nullptr, &error), 0) << service << ": " << error;
        auto grantor = Query(*sys, "SELECT grantor FROM dba_tab_privs WHERE owner = 'SCOTT' AND table_name = 'T'");
        ASSERT_EQ(grantor.rows.size(), 1u) << grantor.error;
        EXPECT_EQ(grantor.rows[0][0], "SCOTT") << service;
    }
    auto sys = Sys("ORA9I");
    ASSERT_TRUE(sys);
    ASSERT_EQ(Exec(*sys, "ALTER SYSTEM SET O7_DICTIONARY_ACCESSIBILITY=TRUE SCOPE=SPFILE"), 0);
    std::string error;
    ASSERT_TRUE(tamrel::sandbox::RestartDatabase("ORA9I", &error)) << error;
    auto system = Connect("ORA9I", "SYSTEM", "manager", 0);
    ASSERT_TRUE(system);
    EXPECT_EQ(Exec(*system, "CREATE OR REPLACE VIEW sys.tv_$session AS SELECT * FROM sys.v_$session", nullptr, &error),
              0)
        << error;
    EXPECT_EQ(Exec(*system, "GRANT SELECT ON sys.tv_$session TO PUBLIC", nullptr, &error), 0) << error;
}

TEST_F(SandboxTest, PasswordsBefore11gIgnoreLetterCase) {
    EXPECT_TRUE(Connect("ORA10G", "SYSTEM", "MANAGER", 0));
}

TEST_F(SandboxTest, UserWithoutCreateSessionIsRefused) {
    auto sys = Sys("ORA10G");
    ASSERT_TRUE(sys);
    ASSERT_EQ(Exec(*sys, "CREATE USER scott IDENTIFIED BY tiger"), 0);
    std::string error;
    EXPECT_FALSE(Connect("ORA10G", "SCOTT", "tiger", 0, &error));
    EXPECT_EQ(error, "ORA-01045: user SCOTT lacks CREATE SESSION privilege; logon denied");
    ASSERT_EQ(Exec(*sys, "GRANT CONNECT TO scott"), 0);
    EXPECT_TRUE(Connect("ORA10G", "SCOTT", "tiger", 0, &error)) << error;
}

TEST_F(SandboxTest, EmptyServiceNameIsTheLocal10gDatabase) {
    auto s = Connect("", "SYS", "change_on_install", 2);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->m_nMajorVersion, 10);
    auto name = Query(*s, "SELECT instance_name FROM v$instance");
    ASSERT_EQ(name.rows.size(), 1u);
    EXPECT_EQ(name.rows[0][0], "ora10g");
}

TEST_F(SandboxTest, AlterSessionStatementsOfTheInstallerSucceed) {
    auto s = Sys("ORA7");
    ASSERT_TRUE(s);
    for (const char* sql :
         {"ALTER SESSION SET NLS_LANGUAGE='AMERICAN'", "ALTER SESSION SET NLS_TERRITORY='AMERICA'",
          "ALTER SESSION SET NLS_CURRENCY='$'", "ALTER SESSION SET NLS_ISO_CURRENCY='AMERICA'",
          "ALTER SESSION SET NLS_NUMERIC_CHARACTERS='.,'", "ALTER SESSION SET NLS_CALENDAR='GREGORIAN'",
          "ALTER SESSION SET NLS_DATE_FORMAT='DD-MON-YY'", "ALTER SESSION SET NLS_DATE_LANGUAGE='AMERICAN'",
          "ALTER SESSION SET NLS_SORT='BINARY'"})
        EXPECT_EQ(s->execute(sql, nullptr, nullptr), 0) << sql << ": " << s->getLastError(1);
    EXPECT_NE(s->execute("ALTER SESSION SET NO_SUCH_THING=1", nullptr, nullptr), 0);
    EXPECT_EQ(s->getLastError(1), "ORA-02248: invalid option for ALTER SESSION");
}

TEST_F(SandboxTest, DateWithoutMaskComesBackAsDdMonYy) {
    auto s = Sys("ORA10G");
    ASSERT_TRUE(s);
    auto r = Query(*s, "SELECT sysdate FROM dual");
    ASSERT_EQ(r.rows.size(), 1u);
    // DD-MON-YY (07-MAR-26): its shape with every digit as 9 and every capital as A.
    const std::string& date = r.rows[0][0];
    std::string shape = date;
    for (char& c : shape) {
        unsigned char u = static_cast<unsigned char>(c);
        c = std::isdigit(u) ? '9' : std::isupper(u) ? 'A' : c;
    }
    EXPECT_EQ(shape, "99-AAA-99") << date;
    EXPECT_LE(date.front(), '3') << date;
}

TEST_F(SandboxTest, TnsNamesFileListsEveryDatabase) {
    std::string path = CSQLNet::GetTnsNamesFile(nullptr);
    ASSERT_FALSE(path.empty());
    std::string text = ReadFileBytes(path);
    for (const char* service :
         {"ORA7 =", "ORA8 =", "ORA8I =", "ORA901 =", "ORA9I =", "ORA101 =", "ORA10G =", "ORA19C ="})
        EXPECT_NE(text.find(service), std::string::npos) << service;
}

} // namespace
} // namespace tamrel::test
