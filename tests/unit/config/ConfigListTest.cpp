#include "config/ConfigList.h"
#include "config/ConfigListLock.h"
#include "res/StringTable.h"
#include "support/MessageRecorder.h"
#include "support/TempHome.h"

#include "ConfigTestRecords.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <sys/stat.h>
#include <thread>

namespace tamrel {
namespace {

using test::RawRecord;
using test::ReadFileBytes;
using test::WriteFileBytes;

class ConfigListTest : public ::testing::Test {
protected:
    std::filesystem::path ListFile() const { return m_home.File(kConfigListFileName); }
    std::string ListBytes() const { return ReadFileBytes(ListFile()); }
    // Owner-only, as the program makes it: a list others can read is reported (ConfigExposureTest).
    void WriteList(const std::string& bytes) const {
        WriteFileBytes(ListFile(), bytes);
        std::filesystem::permissions(ListFile(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : ReadConfigList())
            names.push_back(ConfigFieldText(e.szServiceName));
        return names;
    }

    test::CTempHome m_home;
    test::CMessageRecorder m_messages;
};

TEST_F(ConfigListTest, MissingListHoldsNothingAndLookupSaysFileOpenError) {
    EXPECT_TRUE(ReadConfigList().empty());
    ConfigEntry entry;
    EXPECT_FALSE(ReadConfigEntry("ORCL", entry));
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].text, "File open error.");
    EXPECT_EQ(m_messages.Messages()[0].icon, MsgIcon::Stop);
    EXPECT_FALSE(RemoveConfigEntries("ORCL"));
    EXPECT_FALSE(std::filesystem::exists(ListFile()));
}

TEST_F(ConfigListTest, FirstSaveCreatesOneOwnerOnlyRecordWithTheNameUpperCased) {
    const mode_t previous = ::umask(0); // the file's mode must not depend on the caller's umask
    const bool saved = SaveConfigEntry(test::Entry("orcl.world", "system", 2, "Secret_1"));
    ::umask(previous);
    ASSERT_TRUE(saved);
    EXPECT_EQ(ListBytes(), RawRecord("ORCL.WORLD", "system", 2, "USERS", "TEMP", test::ScrambledText("Secret_1")));
    struct stat info;
    ASSERT_EQ(::stat(ListFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(ConfigListTest, LaterSavesAppendNamesUnchangedAndOverwriteMatchesInPlace) {
    ASSERT_TRUE(SaveConfigEntry(test::Entry("orcl")));
    ASSERT_TRUE(SaveConfigEntry(test::Entry("prod")));
    ASSERT_TRUE(SaveConfigEntry(test::Entry("Test")));
    EXPECT_EQ(Names(), (std::vector<std::string>{"ORCL", "prod", "Test"}));
    const std::string before = ListBytes();

    ASSERT_TRUE(SaveConfigEntry(test::Entry("PROD", "DBA2", 1, "pw2")));
    const std::string after = ListBytes();
    ASSERT_EQ(after.size(), 3 * 204u);
    EXPECT_EQ(after.substr(0, 204), before.substr(0, 204));
    EXPECT_EQ(after.substr(204, 204), RawRecord("PROD", "DBA2", 1, "USERS", "TEMP", test::ScrambledText("pw2")));
    EXPECT_EQ(after.substr(408), before.substr(408));

    ASSERT_TRUE(SaveConfigEntry(test::Entry("orcl")));
    EXPECT_EQ(Names(), (std::vector<std::string>{"orcl", "PROD", "Test"}));
}

TEST_F(ConfigListTest, LookupFindsTheFirstOfNamesDifferingInCase) {
    WriteList(RawRecord("Orcl", "FIRST", 0, "USERS", "TEMP", test::ScrambledText("one")) + RawRecord("TEST") +
              RawRecord("ORCL", "SECOND", 1, "USERS", "TEMP", test::ScrambledText("two")));
    ConfigEntry entry;
    ASSERT_TRUE(ReadConfigEntry("oRcL", entry));
    EXPECT_EQ(ConfigFieldText(entry.szUserName), "FIRST");
    EXPECT_EQ(ConfigFieldText(entry.szPassword), "one");
    EXPECT_FALSE(ReadConfigEntry("NONE", entry));
    EXPECT_TRUE(m_messages.Messages().empty());

    ASSERT_TRUE(SaveConfigEntry(test::Entry("orcl", "NEW")));
    EXPECT_EQ(ListBytes().substr(0, 44), RawRecord("orcl", "NEW").substr(0, 44));
    EXPECT_EQ(ListBytes().substr(408, 80), RawRecord("ORCL", "SECOND").substr(0, 80));
}

TEST_F(ConfigListTest, PasswordOf39BytesRoundTripsAndIsNeverStoredPlain) {
    std::string password;
    for (int i = 0; i < 39; ++i)
        password += static_cast<char>(i < 3 ? 9 + i : 32 + i * 6); // 9..11, then 32..254
    ASSERT_TRUE(SaveConfigEntry(test::Entry("ORCL", "SYSTEM", 0, password)));
    const std::string stored = ListBytes().substr(164, 40);
    EXPECT_EQ(stored, test::RawField(test::ScrambledText(password)));
    for (size_t i = 0; i < password.size(); ++i)
        if (static_cast<unsigned char>(password[i]) >= 32) {
            EXPECT_NE(stored[i], password[i]) << i;
        }
    ConfigEntry entry;
    ASSERT_TRUE(ReadConfigEntry("orcl", entry));
    EXPECT_EQ(ConfigFieldText(entry.szPassword), password);
    EXPECT_EQ(ConfigFieldText(ReadConfigList()[0].szPassword), test::ScrambledText(password))
        << "the list shows the stored form";
}

TEST_F(ConfigListTest, SaveRefusesAValueWithoutRoomForItsTerminator) {
    WriteList(RawRecord("ORCL"));
    ConfigEntry entry = test::Entry("PROD");
    std::memset(entry.szPassword, 'p', sizeof entry.szPassword);
    EXPECT_FALSE(SaveConfigEntry(entry));
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_NE(m_messages.Texts()[0].find("password"), std::string::npos);
    EXPECT_EQ(ListBytes(), RawRecord("ORCL"));
}

TEST_F(ConfigListTest, RemovalDropsEveryMatchKeepsOrderAndLeavesNoTempFile) {
    WriteList(RawRecord("ORCL") + RawRecord("TEST") + RawRecord("Orcl") + RawRecord("PROD") + RawRecord("orcl"));
    ASSERT_TRUE(RemoveConfigEntries("orcl"));
    EXPECT_EQ(ListBytes(), RawRecord("TEST") + RawRecord("PROD"));
    EXPECT_FALSE(std::filesystem::exists(m_home.File(kTempListFileName)));

    ASSERT_TRUE(RemoveConfigEntries("ABSENT"));
    EXPECT_EQ(ListBytes(), RawRecord("TEST") + RawRecord("PROD"));
    ASSERT_TRUE(RemoveConfigEntries("test"));
    ASSERT_TRUE(RemoveConfigEntries("PROD"));
    EXPECT_TRUE(std::filesystem::exists(ListFile()));
    EXPECT_EQ(std::filesystem::file_size(ListFile()), 0u);
}

TEST_F(ConfigListTest, RemovalWritesAnOwnerOnlyListOverALeftoverTempFile) {
    WriteList(RawRecord("ORCL") + RawRecord("TEST"));
    std::filesystem::permissions(ListFile(), std::filesystem::perms::all);
    WriteFileBytes(m_home.File(kTempListFileName), "leftover of a crash");
    std::filesystem::permissions(m_home.File(kTempListFileName), std::filesystem::perms::all);
    ASSERT_TRUE(RemoveConfigEntries("ORCL"));
    EXPECT_EQ(ListBytes(), RawRecord("TEST"));
    struct stat info;
    ASSERT_EQ(::stat(ListFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ConfigListTest, TrailingFragmentIsIgnoredReplacedBySaveAndDroppedByRemoval) {
    const std::string fragment(100, 'F');
    WriteList(RawRecord("ORCL") + RawRecord("TEST") + fragment);
    EXPECT_EQ(Names(), (std::vector<std::string>{"ORCL", "TEST"}));

    ASSERT_TRUE(SaveConfigEntry(test::Entry("prod")));
    EXPECT_EQ(ListBytes().size(), 3 * 204u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"ORCL", "TEST", "prod"}));

    WriteList(RawRecord("ORCL") + RawRecord("TEST") + fragment);
    ASSERT_TRUE(RemoveConfigEntries("TEST"));
    EXPECT_EQ(ListBytes(), RawRecord("ORCL"));
}

TEST_F(ConfigListTest, DamagedFieldsWithoutTerminatorsNeverReadPastTheField) {
    std::string damaged = RawRecord("X", "Y", 1, "USERS", "TEMP", "");
    std::memset(damaged.data(), 'S', 40);       // service name
    std::memset(damaged.data() + 40, 'U', 40);  // user name, followed by the mode
    std::memset(damaged.data() + 164, 'p', 40); // password, the record's last bytes
    WriteList(damaged + RawRecord("NEXT", "N", 2));

    auto entries = ReadConfigList();
    ASSERT_EQ(entries.size(), 2u);
    const std::string shownName(39, 'S');
    EXPECT_EQ(ConfigFieldText(entries[0].szServiceName), shownName);
    EXPECT_EQ(ConfigFieldText(entries[0].szUserName), std::string(39, 'U'));
    EXPECT_EQ(entries[0].nAuthMode, 1);
    EXPECT_EQ(ConfigFieldText(entries[0].szPassword), std::string(39, 'p'));
    EXPECT_EQ(ConfigFieldText(entries[1].szServiceName), "NEXT");

    ConfigEntry entry;
    ASSERT_TRUE(ReadConfigEntry(shownName, entry)) << "the name the list shows finds the record";
    EXPECT_EQ(ConfigFieldText(entry.szPassword).size(), 39u);
    ASSERT_TRUE(RemoveConfigEntries(shownName));
    EXPECT_EQ(ListBytes(), RawRecord("NEXT", "N", 2));
}

TEST_F(ConfigListTest, SaveFailuresShowTheirMessageAndWriteNothing) {
    std::filesystem::create_directory(ListFile()); // exists, but cannot be opened for update
    EXPECT_FALSE(SaveConfigEntry(test::Entry("ORCL")));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"File open error."});
    std::filesystem::remove(ListFile());
    m_messages.Clear();

    test::CTempHome missingHome;
    setenv("TAMREL_HOME", (missingHome.Path() / "no-such-dir").c_str(), 1);
    EXPECT_FALSE(SaveConfigEntry(test::Entry("ORCL")));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"File creation error."});
    EXPECT_EQ(m_messages.Messages()[0].icon, MsgIcon::Stop);
}

TEST_F(ConfigListTest, RemovalFailsWithoutTouchingAListItCannotRead) {
    std::filesystem::create_directory(ListFile());
    EXPECT_FALSE(RemoveConfigEntries("ORCL"));
    EXPECT_TRUE(std::filesystem::is_directory(ListFile()));
    EXPECT_FALSE(std::filesystem::exists(m_home.File(kTempListFileName)));
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(ConfigListTest, SeedIsAdoptedOnlyWhenTheListIsMissing) {
    struct Case {
        bool list;
        bool seed;
    } cases[] = {{false, true}, {true, true}, {true, false}, {false, false}};
    std::string seed = RawRecord("seeded", "s", 1, "A", "B", "pw");
    seed[30] = 'G'; // written elsewhere: bytes behind a terminator are not ours to clean

    const std::string list = RawRecord("LISTED");
    for (const auto& c : cases) {
        std::filesystem::remove(ListFile());
        std::filesystem::remove(m_home.File(kSeedFileName));
        if (c.list)
            WriteList(list);
        if (c.seed) {
            WriteFileBytes(m_home.File(kSeedFileName), seed);
            std::filesystem::permissions(m_home.File(kSeedFileName), std::filesystem::perms::owner_all |
                                                                         std::filesystem::perms::group_read |
                                                                         std::filesystem::perms::others_read);
        }
        AdoptSeedFile();
        const std::string context =
            std::string("list ") + (c.list ? "yes" : "no") + ", seed " + (c.seed ? "yes" : "no");
        if (c.list) {
            EXPECT_EQ(ListBytes(), list) << context;
        }
        if (!c.list && c.seed) {
            EXPECT_EQ(ListBytes(), seed) << context;
            EXPECT_EQ(std::filesystem::status(ListFile()).permissions() & std::filesystem::perms::all,
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        }
        if (!c.list && !c.seed) {
            EXPECT_FALSE(std::filesystem::exists(ListFile())) << context;
        }
        EXPECT_EQ(std::filesystem::exists(m_home.File(kSeedFileName)), c.list && c.seed) << context;
    }
}

// A save or a removal waits while another holder has the list; the lock is per open file,
// so this holds between threads of one process as between processes.
TEST_F(ConfigListTest, WritersWaitForTheListLock) {
    WriteList(RawRecord("ORCL") + RawRecord("TEST"));
    for (int which = 0; which < 2; ++which) {
        const auto namesBefore = Names();
        std::atomic<bool> done{false};
        std::thread writer;
        {
            CConfigListLock held(CConfigListLock::Mode::Shared);
            ASSERT_TRUE(held.IsHeld());
            writer = std::thread([&] {
                if (which == 0)
                    SaveConfigEntry(test::Entry("NEW"));
                else
                    RemoveConfigEntries("ORCL");
                done = true;
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            EXPECT_FALSE(done.load()) << which;
            EXPECT_EQ(Names(), namesBefore) << "readers share the lock";
        }
        writer.join();
        EXPECT_TRUE(done.load());
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"TEST", "NEW"}));
}

} // namespace
} // namespace tamrel
