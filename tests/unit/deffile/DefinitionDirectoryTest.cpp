#include "ScrambledFiles.h"

#include "deffile/DefinitionDirectory.h"
#include "deffile/SystemError.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

using namespace tamrel;
using tamrel::test::CScrambledFiles;

struct MatchCase {
    const char* pattern;
    const char* name;
    bool matches;
};

class MatchFileNamePatternTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchFileNamePatternTest, MatchesLikeAPosixShellWithoutBrackets) {
    EXPECT_EQ(MatchFileNamePattern(GetParam().pattern, GetParam().name), GetParam().matches)
        << GetParam().pattern << " vs " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchFileNamePatternTest,
    ::testing::Values(MatchCase{"*.od", "tables.od", true}, MatchCase{"*.od", ".od", true},
                      MatchCase{"*.od", "emp.9i.od", true}, MatchCase{"*.od", "tables.od.bak", false},
                      MatchCase{"*.od", "tables.OD", false}, MatchCase{"*.od", "tablesod", false},
                      MatchCase{"*.9i.od", "emp_v.9i.od", true}, MatchCase{"*.9i.od", "emp_v.8i.od", false},
                      MatchCase{"*.9i.od", "emp.9i.od.9i.od", true}, MatchCase{"*.8.od", "a.8i.od", false},
                      MatchCase{"?.od", "a.od", true}, MatchCase{"?.od", "ab.od", false},
                      MatchCase{"a*b*c", "aXbYbZc", true}, MatchCase{"a*b*c", "aXbYc_", false},
                      MatchCase{"[a].od", "[a].od", true}, MatchCase{"[a].od", "a.od", false}, MatchCase{"*", "", true},
                      MatchCase{"", "", true}, MatchCase{"", "a", false}, MatchCase{"**.od", "x.od", true}));

class FindDefinitionFilesTest : public ::testing::Test {
protected:
    std::vector<std::string> Names(const DefinitionSearch& search) {
        std::vector<std::string> names;
        for (const auto& file : search.files)
            names.push_back(file.name);
        return names;
    }
    CScrambledFiles m_files;
};

TEST_F(FindDefinitionFilesTest, ReturnsMatchingRegularFilesSortedByByteOrderWithSizes) {
    for (const char* name : {"b.9i.od", "B.9i.od", "a.9i.od", "_x.9i.od", "\xc3\xa9.9i.od", "c.8i.od", "d.9i.txt"})
        m_files.WriteRaw(std::string("View/9i/") + name, std::string(std::strlen(name), 'x'));
    std::filesystem::create_directories(m_files.Dir() / "View/9i/folder.9i.od");
    m_files.WriteRaw("View/9i/folder.9i.od/inner.9i.od", "x");

    DefinitionSearch found = FindDefinitionFiles(m_files.Dir() / "View/9i", "*.9i.od");
    ASSERT_TRUE(found.ok) << found.errorText;
    EXPECT_EQ(Names(found), (std::vector<std::string>{"B.9i.od", "_x.9i.od", "a.9i.od", "b.9i.od", "\xc3\xa9.9i.od"}));
    for (const auto& file : found.files) {
        EXPECT_EQ(file.size, file.name.size());
        EXPECT_EQ(file.path, m_files.Dir() / "View/9i" / file.name);
    }
    EXPECT_EQ(found.LargestSize(), std::strlen("\xc3\xa9.9i.od"));
}

TEST_F(FindDefinitionFilesTest, FollowsLinksToFilesAndSkipsBrokenLinks) {
    auto target = m_files.WriteRaw("elsewhere/real.txt", "12345");
    std::filesystem::create_directories(m_files.Dir() / "Table");
    std::filesystem::create_symlink(target, m_files.Dir() / "Table/linked.od");
    std::filesystem::create_symlink(m_files.Dir() / "gone", m_files.Dir() / "Table/broken.od");
    DefinitionSearch found = FindDefinitionFiles(m_files.Dir() / "Table", "*.od");
    ASSERT_TRUE(found.ok);
    EXPECT_EQ(Names(found), std::vector<std::string>{"linked.od"});
    EXPECT_EQ(found.LargestSize(), 5u);
}

TEST_F(FindDefinitionFilesTest, FailsWithNoSuchFileWhenTheFolderIsMissingOrHoldsNoMatchingFile) {
    std::filesystem::create_directories(m_files.Dir() / "Table/9i/only_a_folder.od");
    m_files.WriteRaw("Table/8i/readme.txt", "x");
    std::filesystem::create_directories(m_files.Dir() / "Table/10g");
    for (const char* dir : {"Table/7", "Table/9i", "Table/8i", "Table/10g"}) {
        errno = 0;
        DefinitionSearch found = FindDefinitionFiles(m_files.Dir() / dir, "*.od");
        EXPECT_FALSE(found.ok) << dir;
        EXPECT_TRUE(found.files.empty()) << dir;
        EXPECT_EQ(found.errorCode, ENOENT) << dir;
        EXPECT_EQ(errno, ENOENT) << dir;
        EXPECT_EQ(found.errorText, std::strerror(ENOENT)) << dir;
    }
}

TEST_F(FindDefinitionFilesTest, AFileInPlaceOfTheFolderFails) {
    auto file = m_files.WriteRaw("Table", "x");
    DefinitionSearch found = FindDefinitionFiles(file, "*.od");
    EXPECT_FALSE(found.ok);
    EXPECT_EQ(found.errorCode, ENOTDIR);
}

TEST(ShowLastSystemErrorTest, ShowsTheSystemTextForErrnoAsInformationWithOk) {
    test::CMessageRecorder recorder;
    DefinitionSearch found = FindDefinitionFiles("/nonexistent-tamrel-folder", "*.od");
    ASSERT_FALSE(found.ok);
    ShowLastSystemError();
    errno = EACCES;
    ShowLastSystemError();
    ShowSystemError(ENOTDIR);
    auto messages = recorder.Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, std::strerror(ENOENT));
    EXPECT_EQ(messages[1].text, std::strerror(EACCES));
    EXPECT_EQ(messages[2].text, std::strerror(ENOTDIR));
    for (const auto& m : messages) {
        EXPECT_EQ(m.icon, MsgIcon::Information);
        EXPECT_EQ(m.buttons, MsgButtons::Ok);
    }
}
