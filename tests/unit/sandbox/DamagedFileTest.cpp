// A sandbox database file that is not a database (random bytes, cut short) fails to
// connect with ORA-01034 naming the file and the way back; a reset keeps the damaged file
// under a new name and seeds a working database in its place.
#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sys/stat.h>

namespace tamrel::sandbox {
namespace {

namespace fs = std::filesystem;

struct Damage {
    const char* name;
    std::string (*make)(const std::string& good);
};

const Damage kDamages[] = {
    {"RandomBytes",
     [](const std::string& good) {
         std::mt19937 random(7);
         std::string bytes(good.size(), '\0');
         for (auto& c : bytes)
             c = static_cast<char>(random());
         return bytes;
     }},
    {"CutInHalf", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
};

class DamagedFileTest : public ::testing::TestWithParam<Damage> {
protected:
    DamagedFileTest() {
        std::string error;
        EXPECT_TRUE(EnsureSandbox(&error)) << error;
        m_file = SandboxDirectory() / "ORA10G.db";
        m_damaged = GetParam().make(test::ReadFileBytes(m_file));
        test::WriteFileBytes(m_file, m_damaged);
    }

    static tamrel::db::DbError ConnectError(const std::string& service) {
        auto session = NewSandboxSession();
        if (session->Connect({service, "SYSTEM", "manager", tamrel::db::kModeDefault}) == tamrel::db::kStatusSuccess)
            return {};
        return session->LastError();
    }

    test::CTempHome m_home;
    fs::path m_file;
    std::string m_damaged;
};

TEST_P(DamagedFileTest, ConnectSaysTheFileIsDamagedAndHowToRecover) {
    for (const char* service : {"ORA10G", ""}) { // "" is the local default, the same file
        const tamrel::db::DbError error = ConnectError(service);
        EXPECT_EQ(error.code, 1034) << service;
        EXPECT_EQ(error.text, "ORA-01034: ORACLE not available: the sandbox database file " + m_file.string() +
                                  " is damaged (not a sandbox database, or cut short); recover with: tamrel-config "
                                  "sandbox reset ORA10G (keeps the damaged file beside it under a new name)")
            << service;
    }
    EXPECT_EQ(ConnectError("ORA9I").code, 0) << "the other databases are not affected";
    EXPECT_EQ(ConnectError("NOSUCHDB").code, 12154);
    EXPECT_EQ(RunAsSysdba("ORA10G", "SELECT username FROM dba_users").error.code, 1034);
}

TEST_P(DamagedFileTest, ResetKeepsTheDamagedFileAndSeedsANewDatabase) {
    test::WriteFileBytes(m_file.string() + "-wal", "log of the damaged file");
    fs::path movedAside;
    std::string error;
    ASSERT_TRUE(ResetDatabase("ora10g", {}, &error, &movedAside)) << error;
    EXPECT_EQ(movedAside.parent_path(), m_file.parent_path());
    EXPECT_EQ(movedAside.filename().string().rfind("ORA10G.db.damaged-", 0), 0u) << movedAside;
    EXPECT_EQ(movedAside.filename().string().size(), std::string("ORA10G.db.damaged-YYYYmmddTHHMMSS").size());
    EXPECT_EQ(test::ReadFileBytes(movedAside), m_damaged);
    EXPECT_FALSE(fs::exists(m_file.string() + "-wal")) << "no log of the damaged file is left for the new one";
    EXPECT_EQ(ConnectError("ORA10G").code, 0);

    // A second damage in the same second gets a name of its own; nothing is overwritten.
    test::WriteFileBytes(m_file, m_damaged);
    fs::remove(m_file.string() + "-wal");
    fs::path second;
    ASSERT_TRUE(ResetDatabase("ORA10G", {}, &error, &second)) << error;
    EXPECT_NE(second, movedAside);
    EXPECT_EQ(test::ReadFileBytes(second), m_damaged);
    EXPECT_EQ(test::ReadFileBytes(movedAside), m_damaged);
    EXPECT_EQ(ConnectError("ORA10G").code, 0);

    // A sound database is reset in place, nothing moved.
    ASSERT_TRUE(ResetDatabase("ORA10G", {}, &error, &second)) << error;
    EXPECT_TRUE(second.empty());
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedFileTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SandboxFileTest, FifoInPlaceOfADatabaseIsRefusedWithoutWaiting) {
    test::CTempHome home;
    std::string error;
    ASSERT_TRUE(EnsureSandbox(&error)) << error;
    const fs::path file = SandboxDirectory() / "ORA8I.db";
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    int code = 0;
    EXPECT_EQ(OpenDatabase("ORA8I", &error, &code), nullptr);
    EXPECT_EQ(code, 1034);
    EXPECT_NE(error.find(file.string() + " is not a regular file"), std::string::npos) << error;
}

} // namespace
} // namespace tamrel::sandbox
