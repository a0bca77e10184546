// A list operation that fails says why, leaves no part of a record behind, and never waits
// on a FIFO, a device or a directory put where the list, the seed or temp.conf belongs.
#include "config/ConfigFileIo.h"
#include "config/ConfigList.h"
#include "support/MessageRecorder.h"
#include "support/TempHome.h"

#include "ConfigTestRecords.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tamrel {
namespace {

using test::RawRecord;

// Writes at most half of what it is given, then fails as a full disk does.
ssize_t HalfThenDiskFull(int fd, const void* data, size_t size) {
    static bool wrote = false;
    if (wrote || size < 2) {
        wrote = false;
        errno = ENOSPC;
        return -1;
    }
    wrote = true;
    return ::write(fd, data, size / 2);
}

class ConfigFailureTest : public ::testing::Test {
protected:
    // An operation that waits on a FIFO would hang the suite: end it with a clear signal.
    ConfigFailureTest() { ::alarm(20); }
    ~ConfigFailureTest() override {
        ::alarm(0);
        SetConfigWriteFunction(nullptr);
    }

    std::string ListPath() const { return m_home.File(kConfigListFileName).string(); }
    std::string ListBytes() const { return test::ReadFileBytes(ListPath()); }
    void WriteList(const std::string& bytes) const {
        test::WriteFileBytes(ListPath(), bytes);
        ::chmod(ListPath().c_str(), 0600);
    }

    test::CTempHome m_home;
    test::CMessageRecorder m_messages;
};

TEST_F(ConfigFailureTest, SaveFailingPartWayLeavesTheListAsItWas) {
    const std::string two = RawRecord("ORCL") + RawRecord("TEST");
    struct Case {
        const char* what;
        bool listExists;
        std::string before;
        const char* service;
        std::string after;
    } cases[] = {
        {"append", true, two, "NEW", two},
        {"overwrite in place", true, two, "orcl", two},
        {"append behind a fragment", true, two + std::string(50, 'F'), "NEW", two},
        {"first save", false, "", "ORCL", ""},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(ListPath());
        if (c.listExists)
            WriteList(c.before);
        m_messages.Clear();
        SetConfigWriteFunction(HalfThenDiskFull);
        std::string error = "left over";
        EXPECT_FALSE(SaveConfigEntry(test::Entry(c.service, "OTHER", 1, "pw"), &error)) << c.what;
        SetConfigWriteFunction(nullptr);
        EXPECT_EQ(error, "cannot write " + ListPath() + ": No space left on device") << c.what;
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"File write error."}) << c.what;
        EXPECT_EQ(std::filesystem::exists(ListPath()), c.listExists) << c.what << ": no empty list is left";
        EXPECT_EQ(ListBytes(), c.after) << c.what;
    }
    // The list still takes a save afterwards, at the record border.
    WriteList(two);
    std::string error = "left over";
    ASSERT_TRUE(SaveConfigEntry(test::Entry("NEW"), &error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(ListBytes().size(), 3 * 204u);
}

// The kernel's own short write: a file size limit cuts the record after a few bytes and
// the next write fails with EFBIG (SIGXFSZ ignored, as a daemon would).
TEST_F(ConfigFailureTest, SaveBeyondTheFileSizeLimitLeavesNoFragment) {
    const std::string before = RawRecord("ORCL") + RawRecord("TEST");
    WriteList(before);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{before.size() + 100, before.size() + 100};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(3);
        std::string error;
        const bool saved = SaveConfigEntry(test::Entry("NEW"), &error);
        if (::write(pipeFds[1], error.data(), error.size()) < 0)
            _exit(4);
        _exit(saved ? 1 : 0);
    }
    ::close(pipeFds[1]);
    std::string error;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        error.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save must fail";
    EXPECT_EQ(error, "cannot write " + ListPath() + ": File too large");
    EXPECT_EQ(ListBytes(), before);
}

TEST_F(ConfigFailureTest, RemovalFailingPartWayKeepsTheListAndDeletesTempConf) {
    const std::string before = RawRecord("ORCL") + RawRecord("TEST") + RawRecord("PROD");
    WriteList(before);
    SetConfigWriteFunction(HalfThenDiskFull);
    std::string error;
    EXPECT_FALSE(RemoveConfigEntries("TEST", &error));
    SetConfigWriteFunction(nullptr);
    EXPECT_EQ(error, "cannot write " + m_home.File(kTempListFileName).string() + ": No space left on device");
    EXPECT_EQ(ListBytes(), before);
    EXPECT_FALSE(std::filesystem::exists(m_home.File(kTempListFileName)));
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(ConfigFailureTest, MissingListIsEmptyButAnUnreadableOneIsAnError) {
    std::vector<ConfigEntry> entries(1);
    std::string error = "left over";
    EXPECT_TRUE(ReadConfigList(entries, &error));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(error, "");

    EXPECT_FALSE(RemoveConfigEntries("ORCL", &error));
    EXPECT_EQ(error, "cannot open " + ListPath() + ": No such file or directory");
    ConfigEntry entry;
    EXPECT_FALSE(ReadConfigEntry("ORCL", entry, &error));
    EXPECT_EQ(error, "cannot open " + ListPath() + ": No such file or directory");

    WriteList(RawRecord("ORCL"));
    EXPECT_FALSE(ReadConfigEntry("NONE", entry, &error));
    EXPECT_EQ(error, "") << "no entry of that name is no failure";
    EXPECT_TRUE(ReadConfigEntry("orcl", entry, &error));
    EXPECT_EQ(error, "");
}

// Each kind of special file at the list's path, each operation: refused at once, with the
// reason, the existing message boxes and nothing changed.
TEST_F(ConfigFailureTest, SpecialFileAtTheListPathIsRefusedWithoutWaiting) {
    struct Kind {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    } kinds[] = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "a FIFO"},
        {"directory", [](const std::string& p) { std::filesystem::create_directory(p); }, "a directory"},
        {"device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }, "a character device"},
    };
    struct Operation {
        const char* name;
        std::function<bool(std::string*)> run;
        std::vector<std::string> messages;
    } operations[] = {
        {"read list",
         [](std::string* e) {
             std::vector<ConfigEntry> entries;
             return ReadConfigList(entries, e);
         },
         {}},
        {"read entry",
         [](std::string* e) {
             ConfigEntry entry;
             return ReadConfigEntry("ORCL", entry, e);
         },
         {"File open error."}},
        {"save", [](std::string* e) { return SaveConfigEntry(test::Entry("ORCL"), e); }, {"File open error."}},
        {"removal", [](std::string* e) { return RemoveConfigEntries("ORCL", e); }, {}},
    };
    for (const auto& kind : kinds)
        for (const auto& op : operations) {
            const std::string context = std::string(kind.name) + ", " + op.name;
            std::filesystem::remove_all(ListPath());
            kind.make(ListPath());
            m_messages.Clear();
            std::string error;
            EXPECT_FALSE(op.run(&error)) << context;
            EXPECT_EQ(error, ListPath() + " is not a regular file (" + kind.reason + ")") << context;
            EXPECT_EQ(m_messages.Texts(), op.messages) << context;
            EXPECT_FALSE(std::filesystem::exists(m_home.File(kTempListFileName))) << context;
            EXPECT_TRUE(ReadConfigList().empty()) << context;
        }
    std::filesystem::remove_all(ListPath());
}

TEST_F(ConfigFailureTest, SpecialTempConfOrSeedIsLeftAloneAndRefused) {
    const std::string list = RawRecord("ORCL") + RawRecord("TEST");
    WriteList(list);
    const std::string temp = m_home.File(kTempListFileName).string();
    ASSERT_EQ(::mkfifo(temp.c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(RemoveConfigEntries("ORCL", &error));
    EXPECT_EQ(error, temp + " is not a regular file (a FIFO)");
    EXPECT_EQ(ListBytes(), list);
    EXPECT_TRUE(std::filesystem::is_fifo(temp)) << "not ours to delete";

    std::filesystem::remove(ListPath());
    const std::string seed = m_home.File(kSeedFileName).string();
    ASSERT_EQ(::mkfifo(seed.c_str(), 0600), 0);
    EXPECT_FALSE(AdoptSeedFile(&error));
    EXPECT_EQ(error, seed + " is not a regular file (a FIFO); not adopted as the list");
    EXPECT_FALSE(std::filesystem::exists(ListPath()));
    EXPECT_TRUE(std::filesystem::is_fifo(seed));
    EXPECT_TRUE(m_messages.Messages().empty());
}

} // namespace
} // namespace tamrel
