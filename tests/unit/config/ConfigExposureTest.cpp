// The list holds administrator passwords: a list other users can read is reported, and a
// list file too large to be a list is neither read whole nor rewritten.
#include "config/ConfigFileIo.h"
#include "config/ConfigList.h"
#include "support/MessageRecorder.h"
#include "support/TempHome.h"

#include "ConfigTestRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrel {
namespace {

using test::RawRecord;

class ConfigExposureTest : public ::testing::Test {
protected:
    ConfigExposureTest() { ResetConfigPermissionReport(); }
    ~ConfigExposureTest() override { ResetConfigPermissionReport(); }

    std::filesystem::path ListFile() const { return m_home.File(kConfigListFileName); }
    void WriteList(const std::string& bytes, mode_t mode) const {
        test::WriteFileBytes(ListFile(), bytes);
        ::chmod(ListFile().c_str(), mode);
    }

    test::CTempHome m_home;
    test::CMessageRecorder m_messages;
};

TEST_F(ConfigExposureTest, ListOthersCanReadIsReportedOncePerProcessByWhicheverOperationComesFirst) {
    struct Case {
        const char* what;
        std::function<void()> operation;
    };
    const Case cases[] = {
        {"read", [] { ReadConfigList(); }},
        {"lookup",
         [] {
             ConfigEntry entry{};
             ReadConfigEntry("ORCL", entry);
         }},
        {"save", [] { SaveConfigEntry(test::Entry("NEW")); }},
        {"removal", [] { RemoveConfigEntries("NOSUCH"); }},
    };
    for (const Case& c : cases) {
        for (mode_t mode : {0644, 0640, 0604, 0620}) {
            ResetConfigPermissionReport();
            m_messages.Clear();
            WriteList(RawRecord("ORCL"), mode);
            c.operation();
            ReadConfigList();
            ConfigEntry entry{};
            ReadConfigEntry("ORCL", entry);
            ASSERT_EQ(m_messages.Messages().size(), 1u) << c.what << " mode " << std::oct << mode;
            const Message shown = m_messages.Messages()[0];
            EXPECT_EQ(shown.icon, MsgIcon::Exclamation);
            EXPECT_NE(shown.text.find(ListFile().string()), std::string::npos) << shown.text;
            EXPECT_NE(shown.text.find("chmod 600"), std::string::npos) << shown.text;
        }
    }
    // The removal's new list is owner-only again.
    struct stat info {};
    ASSERT_EQ(::stat(ListFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ConfigExposureTest, PrivateListsAndNewListsAreNotReported) {
    WriteList(RawRecord("ORCL"), 0600);
    ReadConfigList();
    EXPECT_TRUE(SaveConfigEntry(test::Entry("TEST")));
    std::filesystem::remove(ListFile());
    const mode_t previous = ::umask(0);
    EXPECT_TRUE(SaveConfigEntry(test::Entry("NEW")));
    ::umask(previous);
    struct stat info {};
    ASSERT_EQ(::stat(ListFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "created owner-only whatever the umask";
    EXPECT_EQ(ReadConfigList().size(), 1u);
    EXPECT_TRUE(m_messages.Messages().empty()) << ::testing::PrintToString(m_messages.Texts());
}

TEST_F(ConfigExposureTest, OversizedListIsReadOnlyInPartAndNeverRewritten) {
    WriteList(RawRecord("ORCL"), 0600);
    const uintmax_t size = kMaxConfigListSize + 3 * 204;
    std::filesystem::resize_file(ListFile(), size); // sparse: zero records behind the first
    const std::vector<ConfigEntry> entries = ReadConfigList();
    EXPECT_EQ(entries.size(), kMaxConfigListSize / 204);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(ConfigFieldText(entries[0].szServiceName), "ORCL");
    EXPECT_FALSE(RemoveConfigEntries("ORCL"));
    EXPECT_EQ(std::filesystem::file_size(ListFile()), size);
    EXPECT_FALSE(std::filesystem::exists(m_home.File(kTempListFileName)));
    ConfigEntry entry{};
    EXPECT_TRUE(ReadConfigEntry("orcl", entry)) << "a lookup still finds the entries in front";
    ASSERT_EQ(m_messages.Messages().size(), 1u) << "reported once per process";
    EXPECT_NE(m_messages.Texts()[0].find("looks damaged"), std::string::npos);
}

} // namespace
} // namespace tamrel
