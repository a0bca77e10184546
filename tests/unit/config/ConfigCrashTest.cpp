// A save or a removal that dies at any instant must leave a complete list: the old one or
// the new one, never none and never a mixture.
#include "config/ConfigFileIo.h"
#include "config/ConfigList.h"
#include "support/TempHome.h"

#include "ConfigTestRecords.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tamrel {
namespace {

using test::RawRecord;

constexpr int kStoppedExit = 77;
int g_stopAt = 0;
int g_pointsPassed = 0;

void StopAtNthPoint(const char*) {
    if (++g_pointsPassed == g_stopAt)
        _exit(kStoppedExit);
}

// Runs `operation` in a child process that ends itself at its `stopAt`-th fault point;
// the child's exit code: kStoppedExit when stopped, else 0 for true and 1 for false.
int RunStoppedAt(const std::function<bool()>& operation, int stopAt) {
    pid_t pid = fork();
    if (pid == 0) {
        g_stopAt = stopAt;
        g_pointsPassed = 0;
        SetConfigFaultHook(StopAtNthPoint);
        _exit(operation() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ConfigCrashTest : public ::testing::Test {
protected:
    std::string ListBytes() const { return test::ReadFileBytes(m_home.File(kConfigListFileName)); }
    void WriteList(const std::string& bytes) const { test::WriteFileBytes(m_home.File(kConfigListFileName), bytes); }

    // Stops `operation` at every fault point in turn; after each stop the list must be `before`
    // or `after`. Returns how many points there were.
    int StopAtEveryPoint(const std::function<bool()>& operation, const std::string& before, const std::string& after) {
        int sawBefore = 0, sawAfter = 0;
        for (int stopAt = 1; stopAt < 1000; ++stopAt) {
            WriteList(before);
            const int rc = RunStoppedAt(operation, stopAt);
            const std::string now = ListBytes();
            EXPECT_TRUE(now == before || now == after)
                << "stopped at point " << stopAt << ": " << now.size() << " bytes";
            if (rc != kStoppedExit) {
                EXPECT_EQ(rc, 0) << "the operation failed without being stopped";
                EXPECT_EQ(now, after);
                EXPECT_FALSE(std::filesystem::exists(m_home.File(kTempListFileName)));
                EXPECT_GT(sawBefore, 0);
                return stopAt - 1;
            }
            (now == before ? sawBefore : sawAfter)++;
        }
        ADD_FAILURE() << "the operation never completed";
        return 0;
    }

    test::CTempHome m_home;
};

TEST_F(ConfigCrashTest, RemovalStoppedAtAnyPointLeavesTheOldOrTheNewList) {
    std::string before, after;
    for (int i = 0; i < 300; ++i) {
        const std::string number = std::to_string(i);
        const std::string name = i % 3 == 0 ? (i % 2 ? "drop" : "DROP") : std::string("KEEP").append(number);
        const std::string record = RawRecord(name, std::string("U").append(number));
        before += record;
        if (i % 3 != 0)
            after += record;
    }
    const int points = StopAtEveryPoint([] { return RemoveConfigEntries("Drop"); }, before, after);
    EXPECT_GE(points, 5) << "writes of the temporary list, its flush, the rename and the directory flush";

    // A leftover temp.conf of a stopped run does not disturb the next removal.
    WriteList(before);
    ASSERT_EQ(RunStoppedAt([] { return RemoveConfigEntries("drop"); }, 2), kStoppedExit);
    ASSERT_TRUE(std::filesystem::exists(m_home.File(kTempListFileName)));
    EXPECT_TRUE(RemoveConfigEntries("drop"));
    EXPECT_EQ(ListBytes(), after);
}

TEST_F(ConfigCrashTest, SaveStoppedAtAnyPointLeavesTheOldOrTheNewList) {
    const std::string before = RawRecord("ORCL") + RawRecord("TEST") + RawRecord("PROD");
    const std::string overwritten =
        RawRecord("ORCL") + RawRecord("test", "NEW", 1, "USERS", "TEMP", test::ScrambledText("pw")) + RawRecord("PROD");
    EXPECT_GE(
        StopAtEveryPoint([] { return SaveConfigEntry(test::Entry("test", "NEW", 1, "pw")); }, before, overwritten), 2);
    const std::string appended = before + RawRecord("NEW", "NEW", 1, "USERS", "TEMP", test::ScrambledText("pw"));
    EXPECT_GE(StopAtEveryPoint([] { return SaveConfigEntry(test::Entry("NEW", "NEW", 1, "pw")); }, before, appended),
              2);
}

// Without any hook: a child removes entries one after the other and is killed at a random
// moment. The list must then be the original less the first k entries, for some k.
TEST_F(ConfigCrashTest, KilledRemovalsLeaveAWholeList) {
    constexpr int kEntries = 1500;
    constexpr int kRemovals = 200;
    std::vector<std::string> records;
    std::string original;
    for (int i = 0; i < kEntries; ++i) {
        records.push_back(RawRecord("DB" + std::to_string(i), "user", i % 3, "USERS", "TEMP", "x"));
        original += records.back();
    }
    std::mt19937 random(20261216);
    int killedMidway = 0;
    for (int round = 0; round < 25; ++round) {
        WriteList(original);
        pid_t pid = fork();
        if (pid == 0) {
            for (int i = 0; i < kRemovals; ++i)
                if (!RemoveConfigEntries("db" + std::to_string(i)))
                    _exit(1);
            _exit(0);
        }
        // Kill at a random moment once the removals are under way.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::filesystem::file_size(m_home.File(kConfigListFileName)) == original.size() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 5000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        const std::string now = ListBytes();
        ASSERT_EQ(now.size() % 204, 0u) << "round " << round;
        const size_t removed = kEntries - now.size() / 204;
        ASSERT_LE(removed, static_cast<size_t>(kRemovals)) << "round " << round;
        EXPECT_EQ(now, original.substr(removed * 204)) << "round " << round;
        if (removed > 0 && removed < kRemovals)
            ++killedMidway;
    }
    EXPECT_GT(killedMidway, 0) << "no kill landed in the middle of the removals";
}

} // namespace
} // namespace tamrel
