// Where a DBA session is in a multitenant database, and the refusal of a container's root
// before anything is changed there.
#include "InstallerTestSupport.h"

#include "db/COCISession.h"
#include "db/sandbox/SandboxApi.h"
#include "installer/ConnectionCheck.h"
#include "installer/DictionaryQuery.h"
#include "res/StringTable.h"

#include <memory>

namespace tamrel::test {
namespace {

class ContainerCheckTest : public ::testing::Test {
protected:
    std::unique_ptr<COCISession> Sys(const std::string& service, std::string* error = nullptr) {
        auto session = std::make_unique<COCISession>();
        session->setServiceName(service);
        session->setUser("SYS");
        session->setPassword("change_on_install");
        session->m_nConnectMode = 2;
        if (session->startUp() != 0) {
            if (error)
                *error = session->getLastError(1);
            return nullptr;
        }
        return session;
    }

    void AsSysdba(const std::string& service, const std::string& sql) {
        sandbox::SqlResult r = sandbox::RunAsSysdba(service, sql);
        ASSERT_NE(r.status, -1) << sql << ": " << r.error.text;
    }

    CTempHome m_home;
};

struct DescribeCase {
    const char* service;
    ContainerKind kind;
    const char* name;
    bool allowed;
    const char* containerText;
};

void PrintTo(const DescribeCase& c, std::ostream* os) {
    *os << c.service;
}

class DescribeEachKind : public ContainerCheckTest, public ::testing::WithParamInterface<DescribeCase> {};

TEST_P(DescribeEachKind, KindNameCheckAndInformationLine) {
    const DescribeCase& c = GetParam();
    auto s = Sys(c.service);
    ASSERT_TRUE(s);
    CMessageRecorder recorder;
    ContainerInfo info;
    ASSERT_TRUE(DescribeContainer(s.get(), info));
    EXPECT_EQ(info.kind, c.kind);
    EXPECT_EQ(info.name, c.name);
    EXPECT_EQ(CheckNotContainerRoot(s.get()), c.allowed);
    EXPECT_EQ(recorder.Messages().size(), c.allowed ? 0u : 1u);
    EXPECT_EQ(ContainerText(info), c.containerText);
    const std::string text = DbmsInfoText(s.get());
    EXPECT_TRUE(text.ends_with("\n\nContainer : " + std::string(c.containerText))) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Containers, DescribeEachKind,
    ::testing::Values(DescribeCase{"ORA19C", ContainerKind::NonCdb, "", true, "non-CDB"},
                      DescribeCase{"ORA23AI", ContainerKind::Root, "CDB$ROOT", false, "CDB root (CDB$ROOT)"},
                      DescribeCase{"ORA23AI_PDB1", ContainerKind::Pdb, "ORA23AI_PDB1", true, "ORA23AI_PDB1"}),
    [](const auto& info) { return std::string(info.param.service); });

TEST_F(ContainerCheckTest, ReleasesBefore12AreNotAskedAndShowNoContainerLine) {
    // Any query about containers would fail here; none may be sent.
    std::string error;
    for (const char* match : {"CON_NAME", "v$database", "v$pdbs"})
        ASSERT_TRUE(sandbox::AddFaultRule("ORA10G", {0, match, 904, false, -1}, &error)) << error;
    auto s = Sys("ORA10G");
    ASSERT_TRUE(s);
    CMessageRecorder recorder;
    ContainerInfo info;
    info.name = "stale";
    EXPECT_TRUE(DescribeContainer(s.get(), info));
    EXPECT_EQ(info.kind, ContainerKind::NonCdb);
    EXPECT_EQ(info.name, "");
    EXPECT_TRUE(CheckNotContainerRoot(s.get()));
    EXPECT_TRUE(recorder.Messages().empty());
    sandbox::ClearFaultRules("ORA10G", &error);
    auto nine = Sys("ORA9I");
    ASSERT_TRUE(nine);
    const std::string text = DbmsInfoText(nine.get());
    EXPECT_EQ(text.find("Container"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("DB Name : ora9i")) << text;
}

TEST_F(ContainerCheckTest, RootRefusalNamesTheOpenPdbsOnly) {
    auto root = Sys("ORA23AI");
    ASSERT_TRUE(root);
    {
        CMessageRecorder recorder;
        EXPECT_FALSE(CheckNotContainerRoot(root.get()));
        auto messages = recorder.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, FormatStr(21584, {"ORA23AI_PDB1, ORA23AI_PDB2"}));
        EXPECT_EQ(messages[0].icon, MsgIcon::Stop);
        EXPECT_NE(messages[0].text.find("CDB$ROOT"), std::string::npos);
    }
    AsSysdba("ORA23AI", "ALTER PLUGGABLE DATABASE ORA23AI_PDB2 CLOSE");
    {
        CMessageRecorder recorder;
        ContainerInfo info;
        ASSERT_TRUE(DescribeContainer(root.get(), info));
        EXPECT_EQ(info.openPdbs, std::vector<std::string>{"ORA23AI_PDB1"});
        EXPECT_FALSE(CheckNotContainerRoot(*root, info));
        ASSERT_EQ(recorder.Texts().size(), 1u);
        EXPECT_EQ(recorder.Texts()[0].find("ORA23AI_PDB2"), std::string::npos) << recorder.Texts()[0];
        EXPECT_NE(recorder.Texts()[0].find("ORA23AI_PDB1"), std::string::npos);
    }
    AsSysdba("ORA23AI", "ALTER PLUGGABLE DATABASE ORA23AI_PDB1 CLOSE");
    {
        CMessageRecorder recorder;
        EXPECT_FALSE(CheckNotContainerRoot(root.get()));
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{LoadStr(21585)});
    }
}

TEST_F(ContainerCheckTest, AClosedPdbLetsSysdbaInAndIsRefused) {
    AsSysdba("ORA23AI", "ALTER PLUGGABLE DATABASE ORA23AI_PDB2 CLOSE IMMEDIATE");
    std::string error;
    // SYSDBA may connect to a mounted PDB; the check then refuses it before any change.
    auto mounted = Sys("ORA23AI_PDB2", &error);
    ASSERT_TRUE(mounted) << error;
    ContainerInfo closed;
    ASSERT_TRUE(DescribeContainer(mounted.get(), closed));
    EXPECT_EQ(closed.kind, ContainerKind::Pdb);
    EXPECT_TRUE(closed.mounted);
    EXPECT_NE(ContainerRootRefusalText(closed).find("ORA23AI_PDB2 is mounted but not open"), std::string::npos);
    mounted.reset();
    AsSysdba("ORA23AI", "ALTER PLUGGABLE DATABASE ORA23AI_PDB2 OPEN");
    auto pdb = Sys("ORA23AI_PDB2", &error);
    ASSERT_TRUE(pdb) << error;
    ContainerInfo info;
    ASSERT_TRUE(DescribeContainer(pdb.get(), info));
    EXPECT_EQ(info.kind, ContainerKind::Pdb);
    EXPECT_EQ(info.name, "ORA23AI_PDB2");
    EXPECT_FALSE(info.mounted);
}

// What the check spares the installer from: the root itself refuses the catalog's owner and role.
TEST_F(ContainerCheckTest, TheRootItselfRefusesLocalUsersAndRoles) {
    auto root = Sys("ORA23AI");
    ASSERT_TRUE(root);
    for (const char* sql : {"CREATE USER TAMREL IDENTIFIED BY tamrel", "CREATE ROLE TAMREL_MONITORING_ROLE"}) {
        SCOPED_TRACE(sql);
        EXPECT_NE(root->execute(sql), 0);
        EXPECT_EQ(root->getSQLCode(), 65096);
    }
    EXPECT_EQ(QueryFirstValue(root.get(), "SELECT count(*) FROM dba_users WHERE username = 'TAMREL'"), "0");
    EXPECT_EQ(QueryFirstValue(root.get(), "SELECT count(*) FROM dba_roles WHERE role = 'TAMREL_MONITORING_ROLE'"), "0");
}

} // namespace
} // namespace tamrel::test
