// Where the program keeps its data and finds its catalog: TAMREL_HOME, a portable
// folder (build tree, unpacked copy) and an installed program.
#include "common/HomeDirectory.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrel {
namespace {
namespace fs = std::filesystem;

class HomeLayoutTest : public ::testing::Test {
protected:
    // <root>/usr/bin (the program) and, when `installedCatalog`, <root>/usr/share/tamrel/Config.
    void SetUp() override {
        m_root = m_scratch.Path();
        fs::create_directories(Bin());
    }
    fs::path Bin() const { return m_root / "usr" / "bin"; }
    fs::path Share() const { return m_root / "usr" / "share" / "tamrel"; }
    void InstallCatalog() const { fs::create_directories(Share() / "Config"); }
    HomeInputs Inputs() const {
        return {.tamrelHome = {}, .xdgDataHome = {}, .userHome = (m_root / "me").string(), .programDirectory = Bin()};
    }

    test::CTempHome m_scratch; // only a scratch folder here; the inputs name every path
    fs::path m_root;
};

TEST_F(HomeLayoutTest, ProgramBesideItsOwnConfigIsPortable) {
    fs::create_directories(Bin() / "Config");
    const HomeLayout layout = ResolveHomeLayout(Inputs());
    EXPECT_EQ(layout.kind, HomeKind::Portable);
    EXPECT_EQ(layout.home, Bin());
    EXPECT_EQ(layout.catalog, Bin() / "Config");
    EXPECT_EQ(layout.translations, Bin() / "translations");
}

TEST_F(HomeLayoutTest, InstalledProgramKeepsDataInTheUsersDataFolderAndReadsTheInstalledCatalog) {
    InstallCatalog();
    struct Case {
        const char* name;
        std::string xdg;
        fs::path home;
    };
    const Case cases[] = {
        {"no XDG_DATA_HOME", "", m_root / "me" / ".local" / "share" / "tamrel"},
        {"XDG_DATA_HOME", (m_root / "xdg").string(), m_root / "xdg" / "tamrel"},
        {"relative XDG_DATA_HOME is ignored", "xdg", m_root / "me" / ".local" / "share" / "tamrel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeInputs in = Inputs();
        in.xdgDataHome = c.xdg;
        const HomeLayout layout = ResolveHomeLayout(in);
        EXPECT_EQ(layout.kind, HomeKind::Installed);
        EXPECT_EQ(layout.home, c.home);
        EXPECT_EQ(layout.catalog, Share() / "Config");
        EXPECT_EQ(layout.translations, Share() / "translations");
    }
}

TEST_F(HomeLayoutTest, TamrelHomeOverridesAndFallsBackToTheInstalledCatalogOnlyWhenItHasNone) {
    const fs::path service = m_root / "service";
    fs::create_directories(service);
    HomeInputs in = Inputs();
    in.tamrelHome = service.string();

    // A build tree's program: TAMREL_HOME's Config/ whether or not it exists (the check says so).
    fs::create_directories(Bin() / "Config");
    HomeLayout layout = ResolveHomeLayout(in);
    EXPECT_EQ(layout.kind, HomeKind::Environment);
    EXPECT_EQ(layout.home, service);
    EXPECT_EQ(layout.catalog, service / "Config");

    InstallCatalog();
    layout = ResolveHomeLayout(in);
    EXPECT_EQ(layout.home, service);
    EXPECT_EQ(layout.catalog, Share() / "Config");

    fs::create_directories(service / "Config");
    EXPECT_EQ(ResolveHomeLayout(in).catalog, service / "Config");
}

TEST_F(HomeLayoutTest, UnwritableUnpackedFolderKeepsItsCatalogButNotTheUsersList) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write to any folder";
    fs::create_directories(Bin() / "Config");
    ::chmod(Bin().c_str(), 0555);
    const HomeLayout layout = ResolveHomeLayout(Inputs());
    ::chmod(Bin().c_str(), 0755);
    EXPECT_EQ(layout.kind, HomeKind::Installed);
    EXPECT_EQ(layout.home, m_root / "me" / ".local" / "share" / "tamrel");
    EXPECT_EQ(layout.catalog, Bin() / "Config");
}

TEST(HomePathTest, ConfigPathsResolveInTheCatalogFolderAndTheRestInTheHome) {
    test::CTempHome home; // TAMREL_HOME: catalog = <home>/Config
    EXPECT_EQ(HomePath("./Config/mr.od"), home.Path() / "Config" / "mr.od");
    EXPECT_EQ(HomePath("./Config"), home.Path() / "Config");
    EXPECT_EQ(HomePath("Config/Table/9i/"), home.Path() / "Config" / "Table" / "9i/");
    EXPECT_EQ(HomePath("./ConfigList.dat"), home.Path() / "ConfigList.dat");
    EXPECT_EQ(HomePath("Configured"), home.Path() / "Configured");
}

} // namespace
} // namespace tamrel
