#include "ScrambledFiles.h"

#include "deffile/NameListReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tamrel;
using tamrel::test::CScrambledFiles;
using tamrel::test::WithCrLf;

namespace {

using Names = std::vector<std::string>;

Names AllNames(CNameListReader& reader) {
    Names names;
    std::string name;
    while (reader.Next(name))
        names.push_back(name);
    EXPECT_EQ(name, "");
    return names;
}

const char* const kList = "v_$session\n\n   \n  dba_users  \t\r\n\tall_objects\nx\n";

} // namespace

class NameListReaderTest : public ::testing::Test {
protected:
    CScrambledFiles m_files;
};

TEST_F(NameListReaderTest, KeepsLeadingBlanksUnlessAskedAndUpperCases) {
    for (bool crlf : {false, true}) {
        FilePtr keep = m_files.Open(crlf ? WithCrLf(kList) : kList, "keep.od");
        CNameListReader keeping(keep.get(), false);
        EXPECT_EQ(AllNames(keeping), (Names{"V_$SESSION", "  DBA_USERS", "\tALL_OBJECTS", "X"})) << crlf;
        FilePtr trim = m_files.Open(crlf ? WithCrLf(kList) : kList, "trim.od");
        CNameListReader trimming(trim.get(), true);
        EXPECT_EQ(AllNames(trimming), (Names{"V_$SESSION", "DBA_USERS", "ALL_OBJECTS", "X"})) << crlf;
    }
}

TEST_F(NameListReaderTest, CountMatchesTheNamesAndRewinds) {
    FilePtr file = m_files.Open(kList);
    CNameListReader reader(file.get(), false);
    std::string name;
    ASSERT_TRUE(reader.Next(name)); // a count in the middle still counts the whole list
    EXPECT_EQ(reader.Count(), 4);
    EXPECT_EQ(AllNames(reader).size(), 4u);
    reader.Rewind();
    ASSERT_TRUE(reader.Next(name));
    EXPECT_EQ(name, "V_$SESSION");
}

TEST_F(NameListReaderTest, ListsWithoutNamesCountZero) {
    for (const char* text : {"", "\n\n", "   \t\n \r\n"}) {
        FilePtr file = m_files.Open(text);
        CNameListReader reader(file.get(), true);
        EXPECT_EQ(reader.Count(), 0) << text;
        EXPECT_TRUE(AllNames(reader).empty());
    }
}

TEST_F(NameListReaderTest, LinesLongerThan255BytesComeAsSeveralNames) {
    std::string longName(300, 'a');
    FilePtr file = m_files.Open(longName + "\n");
    CNameListReader reader(file.get(), false);
    EXPECT_EQ(reader.Count(), 2);
    EXPECT_EQ(AllNames(reader), (Names{std::string(255, 'A'), std::string(45, 'A')}));
}
