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
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tamrel {
namespace {

using test::RawRecord;

constexpr int kStoppedExit = 77;
int g_stopAt = 0;
int g_pointsPassed = 0;

int g_readyFd = -1;

// Writes one byte to g_readyFd at the first point of the third removal (13 points each).
void ReportThirdRemoval(const char*) {
    if (++g_pointsPassed == 2 * 13 + 1 && write(g_readyFd, "r", 1) != 1)
        _exit(2);
}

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

// A child removes entries one after the other and is killed with SIGKILL. The list must
// then be the original less the first k entries, for some k.
class KilledRemovalsTest : public ConfigCrashTest {
protected:
    static constexpr int kEntries = 600;
    static constexpr int kRemovals = 40;

    void SetUp() override {
        for (int i = 0; i < kEntries; ++i)
            m_original += RawRecord("DB" + std::to_string(i), "user", i % 3, "USERS", "TEMP", "x");
    }

    static void RemoveInTurn() {
        for (int i = 0; i < kRemovals; ++i)
            if (!RemoveConfigEntries("db" + std::to_string(i)))
                _exit(1);
        _exit(0);
    }

    // The number of entries removed; fails unless the list is a whole prefix-less original.
    size_t RemovedFromWholeList(const std::string& what) {
        const std::string now = ListBytes();
        EXPECT_EQ(now.size() % 204, 0u) << what;
        const size_t removed = kEntries - now.size() / 204;
        EXPECT_LE(removed, static_cast<size_t>(kRemovals)) << what;
        EXPECT_EQ(now, m_original.substr(std::min(removed, m_original.size() / 204) * 204)) << what;
        return removed;
    }

    std::string m_original;
};

// The kill is raised at an exact fault point: the points of the rounds are spread over
// the whole run, so every round after the first lands between two removals or inside one,
// whatever the load of the machine.
int g_killAt = 0;
void KillAtNthPoint(const char*) {
    if (++g_pointsPassed == g_killAt)
        raise(SIGKILL);
}

TEST_F(KilledRemovalsTest, KilledAtPointsSpreadOverTheRunLeaveAWholeList) {
    std::set<size_t> removedCounts;
    for (int killAt = 1; killAt < 450; killAt += 19) { // a run passes about 500 points
        WriteList(m_original);
        pid_t pid = fork();
        if (pid == 0) {
            g_killAt = killAt;
            g_pointsPassed = 0;
            SetConfigFaultHook(KillAtNthPoint);
            RemoveInTurn();
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "point " << killAt << " was never reached";
        const size_t removed = RemovedFromWholeList("killed at point " + std::to_string(killAt));
        EXPECT_LT(removed, static_cast<size_t>(kRemovals));
        removedCounts.insert(removed);
    }
    EXPECT_EQ(*removedCounts.begin(), 0u);
    EXPECT_GE(removedCounts.size(), 20u) << "the kills did not spread over the removals";
}

// Kills from outside at moments no hook chooses (inside a write, a flush or a rename): the
// child reports the start of its third removal through a pipe, and the parent kills it a
// random moment later. Where the kill lands depends on the machine; what is left must be
// a whole list wherever it lands.
TEST_F(KilledRemovalsTest, KilledFromOutsideAtRandomMomentsLeaveAWholeList) {
    std::mt19937 random(20261216);
    for (int round = 0; round < 10; ++round) {
        WriteList(m_original);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        if (pid == 0) {
            close(ready[0]);
            g_readyFd = ready[1];
            g_pointsPassed = 0;
            SetConfigFaultHook(ReportThirdRemoval);
            RemoveInTurn();
        }
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(started) << "round " << round;
        EXPECT_GE(RemovedFromWholeList("round " + std::to_string(round)), 2u);
    }
}

} // namespace
} // namespace tamrel
