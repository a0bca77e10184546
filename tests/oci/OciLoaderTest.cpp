// Finding and loading the client library, and what the user reads when it fails.
// Each suite runs in its own process environment (see CMakeLists.txt): the
// library path at process start decides what the loader can find.
#include "FakeClient.h"
#include "db/COCISession.h"
#include "db/COCIStmt.h"
#include "db/DbDriver.h"
#include "db/oci/OciLibrary.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using tamrel::db::oci::COciLibrary;
using tamrel::test::FakeClientLib;

namespace {

// The text a failed connection leaves in getLastError.
std::string ConnectError() {
    tamrel::test::CTempHome home;
    COCISession session;
    session.setServiceName("ORA10G");
    session.setUser("system");
    session.setPassword("manager");
    EXPECT_NE(session.startUp(false, false, false, false, false), 0);
    COCIStmt statement;
    EXPECT_NE(statement.startUp(&session, false), 0); // no statement on a session that is not there
    return session.getLastError(1);
}

void ExpectNamesTheVariables(const std::string& text) {
    EXPECT_NE(text.find("LD_LIBRARY_PATH"), std::string::npos) << text;
    EXPECT_NE(text.find("ORACLE_HOME"), std::string::npos) << text;
}

} // namespace

TEST(OciLoader, LoadsTheClientByPathAndResolvesTheOptionalEntryPoints) {
    COciLibrary library;
    ASSERT_TRUE(library.Load({FakeClientLib(TAMREL_FAKECLIENT_HOME)})) << library.ErrorText();
    EXPECT_NE(library.Api().StmtFetch2, nullptr);
    EXPECT_NE(library.Api().ServerRelease2, nullptr);
    // The file loaded; its name is the one the process first loaded it by (the driver's
    // earlier libclntsh.so through the library path, say), so compare the files.
    std::error_code error;
    EXPECT_TRUE(std::filesystem::equivalent(library.Path(), FakeClientLib(TAMREL_FAKECLIENT_HOME), error))
        << library.Path() << " " << error.message();
}

TEST(OciLoader, NoCandidateLoadsNamesTheLibraryAndTheVariables) {
    COciLibrary library;
    EXPECT_FALSE(library.Load({"/no/such/dir/libclntsh.so", "/no/such/dir/libclntsh.so.19.1"}));
    EXPECT_NE(library.ErrorText().find("libclntsh.so"), std::string::npos);
    EXPECT_NE(library.ErrorText().find("No such file"), std::string::npos) << library.ErrorText();
    ExpectNamesTheVariables(library.ErrorText());
}

// A file that is there but does not load (a broken install, a missing dependency)
// says more than the candidates that are simply absent, wherever it is in the list.
TEST(OciLoader, AFileThatFailsToLoadIsTheReasonGiven) {
    tamrel::test::CTempHome home;
    auto bogus = home.File("libclntsh.so.19.1");
    tamrel::test::WriteFileBytes(bogus, "not a shared library");
    COciLibrary library;
    EXPECT_FALSE(library.Load({"/no/such/dir/libclntsh.so", bogus.string(), "/no/such/dir/libclntsh.so.18.1"}));
    EXPECT_NE(library.ErrorText().find(bogus.string()), std::string::npos) << library.ErrorText();
    EXPECT_EQ(library.ErrorText().find("/no/such/dir"), std::string::npos) << library.ErrorText();
}

TEST(OciLoader, AClientWithoutAnEntryPointIsRefusedByName) {
    COciLibrary library;
    std::string path = FakeClientLib(TAMREL_FAKECLIENT_NOFETCH_HOME);
    EXPECT_FALSE(library.Load({path, FakeClientLib(TAMREL_FAKECLIENT_HOME)}));
    EXPECT_NE(library.ErrorText().find("lacks the function OCIStmtFetch2"), std::string::npos) << library.ErrorText();
    EXPECT_NE(library.ErrorText().find(path), std::string::npos) << library.ErrorText();
    ExpectNamesTheVariables(library.ErrorText());
}

// The client's own release is read at load: one older than the minimum is refused with
// its release, the minimum, and where the library came from; the minimum itself loads.
TEST(OciLoader, AClientOlderThanTheMinimumIsRefused) {
    struct Case {
        const char* release;
        bool loads;
    };
    for (const Case& c : {Case{"11.1", false}, Case{"10.2", false}, Case{"11.2", true}, Case{"23.4", true}}) {
        SCOPED_TRACE(c.release);
        ASSERT_EQ(setenv("TAMREL_FAKEOCI_CLIENT_VERSION", c.release, 1), 0);
        COciLibrary library;
        const std::string path = FakeClientLib(TAMREL_FAKECLIENT_HOME);
        EXPECT_EQ(library.Load({path}), c.loads) << library.ErrorText();
        if (!c.loads) {
            EXPECT_NE(library.ErrorText().find(std::string("is release ") + c.release), std::string::npos)
                << library.ErrorText();
            EXPECT_NE(library.ErrorText().find("11.2 or later is needed"), std::string::npos) << library.ErrorText();
            EXPECT_NE(library.ErrorText().find("/lib/libclntsh.so"), std::string::npos) << library.ErrorText();
        }
    }
    unsetenv("TAMREL_FAKEOCI_CLIENT_VERSION");
}

TEST(OciLoader, OracleHomeIsSearchedAfterTheLibraryPath) {
    const char* before = std::getenv("ORACLE_HOME");
    const std::string saved = before ? before : "";
    setenv("ORACLE_HOME", "/opt/some/home", 1);
    auto names = COciLibrary::CandidateNames();
    if (before)
        setenv("ORACLE_HOME", saved.c_str(), 1);
    else
        unsetenv("ORACLE_HOME");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "libclntsh.so");
    EXPECT_EQ(names.back().rfind("/opt/some/home/lib/libclntsh.so", 0), 0u) << names.back();
    EXPECT_EQ(names.size(), 2 * COciLibrary::CandidateNames().size());
}

TEST(OciMissingLibrary, ConnectingGivesOneClearErrorAndTheDriverStaysOci) {
    EXPECT_STREQ(tamrel::db::ActiveDriver().Name(), "oci");
    std::string text = ConnectError();
    EXPECT_EQ(text.rfind("Cannot load the Oracle client library libclntsh.so", 0), 0u) << text;
    ExpectNamesTheVariables(text);
    bool loaded = true;
    tamrel::db::CreateOciDriver(&loaded);
    EXPECT_FALSE(loaded);
}

TEST(OciMissingLibrary, EveryOperationOfAnUnconnectedSessionFailsCleanly) {
    tamrel::test::CTempHome home;
    COCISession session;
    EXPECT_NE(session.execute("CREATE TABLE T (A NUMBER)"), 0);
    EXPECT_LT(session.commit(0), 0);
    EXPECT_FALSE(session.isSchemaAvailable("SYS", "DUAL"));
    EXPECT_EQ(session.getLastError(1).rfind("Cannot load the Oracle client library", 0), 0u);
    EXPECT_EQ(session.shutDown(), 0);
}

TEST(OciMissingSymbol, ConnectingNamesTheFunctionTheLibraryAndTheVariables) {
    std::string text = ConnectError();
    EXPECT_NE(text.find("lacks the function OCIStmtFetch2"), std::string::npos) << text;
    EXPECT_NE(text.find("fakeclient-nofetch/lib/libclntsh.so"), std::string::npos) << text;
    ExpectNamesTheVariables(text);
}

TEST(OciBrokenEnvironment, ConnectingGivesTheClientsReasonAndFreesTheEnvironment) {
    std::string text = ConnectError();
    EXPECT_NE(text.find("Cannot create the Oracle client environment"), std::string::npos) << text;
    EXPECT_NE(text.find("ORA-01804"), std::string::npos) << text;
    EXPECT_NE(text.find("fakeclient/lib/libclntsh.so"), std::string::npos) << text;
    ExpectNamesTheVariables(text);
    EXPECT_EQ(tamrel::test::FakeClientLiveHandles(), 0);
}

TEST(OciOracleHome, TheClientIsFoundUnderOracleHomeAlone) {
    tamrel::test::CTempHome home;
    COCISession session;
    session.setServiceName("ORA9I");
    session.setUser("system");
    session.setPassword("manager");
    ASSERT_EQ(session.startUp(false, false, false, false, false), 0) << session.getLastError(1);
    EXPECT_EQ(session.m_nMajorVersion, 9);
    EXPECT_EQ(session.m_nMinorVersion, 2);
}
