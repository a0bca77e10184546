#include "db/TnsNamesLocator.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

// Points the client's variables at folders of a temporary directory and restores them.
class TnsNamesLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            if (const char* value = std::getenv(name))
                m_saved[name] = value;
            unsetenv(name);
        }
        setenv("HOME", (m_dir.Path() / "user").c_str(), 1);
    }
    void TearDown() override {
        for (const char* name : kVariables) {
            auto it = m_saved.find(name);
            if (it != m_saved.end())
                setenv(name, it->second.c_str(), 1);
            else
                unsetenv(name);
        }
    }
    std::string Place(const std::string& relative) {
        fs::path path = m_dir.Path() / relative;
        fs::create_directories(path.parent_path());
        tamrel::test::WriteFileBytes(path, "X = (DESCRIPTION = (SID = x))\n");
        return path.string();
    }
    std::string Dir(const std::string& relative) { return (m_dir.Path() / relative).string(); }

    static constexpr const char* kVariables[] = {"TNS_ADMIN", "ORACLE_BASE_HOME", "ORACLE_HOME", "HOME"};
    tamrel::test::CTempHome m_dir;
    std::map<std::string, std::string> m_saved;
};

TEST_F(TnsNamesLocatorTest, FollowsTheClientsSearchOrder) {
    setenv("TNS_ADMIN", Dir("admin").c_str(), 1);
    setenv("ORACLE_BASE_HOME", Dir("basehome").c_str(), 1);
    setenv("ORACLE_HOME", Dir("home").c_str(), 1);
    const std::string user = Place("user/.tnsnames.ora");
    const std::string instant = Place("instant/network/admin/tnsnames.ora");
    const std::string home = Place("home/network/admin/tnsnames.ora");
    const std::string base = Place("basehome/network/admin/tnsnames.ora");
    const std::string admin = Place("admin/tnsnames.ora");
    const std::string libDir = Dir("instant");

    EXPECT_EQ(tamrel::db::FindClientTnsNamesFile(libDir), admin);
    fs::remove(admin);
    EXPECT_EQ(tamrel::db::FindClientTnsNamesFile(libDir), base);
    fs::remove(base);
    EXPECT_EQ(tamrel::db::FindClientTnsNamesFile(libDir), home);
    fs::remove(home);
    EXPECT_EQ(tamrel::db::FindClientTnsNamesFile(libDir), instant);
    fs::remove(instant);
    if (!fs::exists("/etc/tnsnames.ora") && !fs::exists("/var/opt/oracle/tnsnames.ora")) {
        EXPECT_EQ(tamrel::db::FindClientTnsNamesFile(libDir), user);
        fs::remove(user);
        EXPECT_EQ(tamrel::db::FindClientTnsNamesFile(libDir), "");
    }
}

TEST_F(TnsNamesLocatorTest, ADirectoryNamedLikeTheFileIsNotIt) {
    setenv("TNS_ADMIN", Dir("admin").c_str(), 1);
    fs::create_directories(Dir("admin/tnsnames.ora"));
    setenv("ORACLE_HOME", Dir("home").c_str(), 1);
    const std::string home = Place("home/network/admin/tnsnames.ora");
    EXPECT_EQ(tamrel::db::FindClientTnsNamesFile(), home);
}

} // namespace
