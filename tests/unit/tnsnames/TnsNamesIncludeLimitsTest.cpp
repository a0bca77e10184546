// IFILE targets that would make the reader run away: files that include one another many
// times over, devices and pipes that never end or never answer, files far too large.
#include "db/CTnsNames.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class TnsNamesIncludeLimitsTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        fs::path path = m_dir.Path() / name;
        tamrel::test::WriteFileBytes(path, text);
        return path.string();
    }

    tamrel::test::CTempHome m_dir;
    CTnsNames m_tns;
};

// Sixteen levels, each file including the next one three times: read naively, the last
// file would be read 3^15 (14 million) times. Each file is read once, and the names are those of that
// single reading.
TEST_F(TnsNamesIncludeLimitsTest, FilesIncludedManyTimesOverAreReadOnce) {
    const int levels = CTnsNames::kMaxIncludeDepth;
    std::vector<std::string> expected;
    for (int i = 0; i < levels; ++i) {
        const std::string next = "level" + std::to_string(i + 1) + ".ora";
        const std::string name = "L" + std::to_string(i);
        std::string text = name + " = (DESCRIPTION = (SID = x))\n";
        if (i + 1 < levels)
            for (int copy = 0; copy < 3; ++copy)
                text += "IFILE = " + next + "\n";
        Write("level" + std::to_string(i) + ".ora", text);
        expected.push_back(name);
    }
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_tns.Read((m_dir.Path() / "level0.ora").string())) << m_tns.m_strError;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(m_tns.ServiceNames(), expected);
    EXPECT_TRUE(m_tns.m_problems.empty()) << m_tns.m_strError;
}

TEST_F(TnsNamesIncludeLimitsTest, DevicesPipesAndFoldersAreNotRead) {
    const std::string fifo = (m_dir.Path() / "pipe.ora").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(m_dir.Path() / "folder.ora");
    const std::string top = Write("tnsnames.ora", "A = (DESCRIPTION = (SID = a))\n"
                                                  "IFILE = /dev/zero\n"
                                                  "IFILE = pipe.ora\n"
                                                  "IFILE = folder.ora\n"
                                                  "B = (DESCRIPTION = (SID = b))\n");
    ASSERT_TRUE(m_tns.Read(top)); // a pipe opened for reading would block here for ever
    EXPECT_EQ(m_tns.ServiceNames(), (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(m_tns.m_problems.size(), 3u);
    for (const auto& problem : m_tns.m_problems)
        EXPECT_NE(problem.find("cannot be read"), std::string::npos) << problem;
    EXPECT_FALSE(m_tns.Read(fifo)) << "not as the top file either";
}

TEST_F(TnsNamesIncludeLimitsTest, FilesLargerThanTheLimitAreNotRead) {
    const std::string huge = Write("huge.ora", "H = (DESCRIPTION = (SID = h))\n");
    fs::resize_file(huge, CTnsNames::kMaxFileSize + 1);
    const std::string top = Write("tnsnames.ora", "A = (DESCRIPTION = (SID = a))\nIFILE = huge.ora\n");
    ASSERT_TRUE(m_tns.Read(top));
    EXPECT_EQ(m_tns.ServiceNames(), (std::vector<std::string>{"A"}));
    ASSERT_EQ(m_tns.m_problems.size(), 2u);
    EXPECT_NE(m_tns.m_problems[0].find("larger than"), std::string::npos) << m_tns.m_problems[0];
    EXPECT_NE(m_tns.m_problems[1].find("IFILE huge.ora cannot be read"), std::string::npos);

    fs::resize_file(huge, CTnsNames::kMaxFileSize); // the limit itself is still read
    ASSERT_TRUE(m_tns.Read(top));
    EXPECT_EQ(m_tns.ServiceNames(), (std::vector<std::string>{"A", "H"}));
}

} // namespace
