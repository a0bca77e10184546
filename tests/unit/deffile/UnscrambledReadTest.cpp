#include "ScrambledFiles.h"

#include "deffile/UnscrambledRead.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

using namespace tamrel;
using tamrel::test::CScrambledFiles;
using tamrel::test::WithCrLf;

namespace {

// Every piece ReadUnscrambledLine gives with a buffer of `size` bytes.
std::vector<std::string> Lines(std::FILE* file, int size) {
    std::vector<std::string> lines;
    std::vector<char> buf(static_cast<std::size_t>(size));
    while (ReadUnscrambledLine(buf.data(), size, file))
        lines.emplace_back(buf.data());
    return lines;
}

// The file read in blocks of `count` bytes, one string per call.
std::vector<std::string> Blocks(std::FILE* file, std::size_t count) {
    std::vector<std::string> blocks;
    std::vector<char> buf(count);
    while (std::size_t n = ReadUnscrambledBlock(buf.data(), 1, count, file))
        blocks.emplace_back(buf.data(), n);
    return blocks;
}

const char* const kTexts[] = {
    "create table t (a int);\n/\n--@ marker\ncreate index i on t (a)\n",
    "\n\nx\n\n",
    "no line feed at the end",
    "lone\rcarriage\r returns\rstay\n",
    "ends with a carriage return\r",
    "long line long line long line long line\nshort\n",
};

} // namespace

class UnscrambledLineTest : public ::testing::Test {
protected:
    CScrambledFiles m_files;
};

TEST_F(UnscrambledLineTest, ReadsUnscrambledLinesWithTheirLineFeedThenNull) {
    FilePtr file = m_files.Open("SELECT 1\nfrom dual\tx\nlast");
    EXPECT_EQ(Lines(file.get(), 64), (std::vector<std::string>{"SELECT 1\n", "from dual\tx\n", "last"}));
}

TEST_F(UnscrambledLineTest, EmptyFileGivesNull) {
    FilePtr file = m_files.Open("");
    char buf[16];
    EXPECT_EQ(ReadUnscrambledLine(buf, sizeof buf, file.get()), nullptr);
}

TEST_F(UnscrambledLineTest, LongLineComesInPiecesOfSizeMinusOne) {
    FilePtr file = m_files.Open("abcdefgh\nij\n");
    EXPECT_EQ(Lines(file.get(), 4), (std::vector<std::string>{"abc", "def", "gh\n", "ij\n"}));
}

// Reading a CR LF file must give exactly what the LF file gives, for every buffer size,
// also where a CR is the last byte that fits and its LF comes with the next read.
TEST_F(UnscrambledLineTest, CrLfFileGivesTheLinesOfTheLfFileForEveryBufferSize) {
    for (const char* text : kTexts) {
        for (int size = 2; size <= 48; ++size) {
            FilePtr lf = m_files.Open(text, "lf.od");
            FilePtr crlf = m_files.Open(WithCrLf(text), "crlf.od");
            ASSERT_EQ(Lines(crlf.get(), size), Lines(lf.get(), size)) << "size " << size << " text " << text;
        }
    }
}

TEST_F(UnscrambledLineTest, CrAtTheEndOfAFullBufferJoinsTheLfThatFollows) {
    FilePtr file = m_files.Open("ab\r\ncd\r\n");
    EXPECT_EQ(Lines(file.get(), 4), (std::vector<std::string>{"ab\n", "cd\n"}));
}

TEST_F(UnscrambledLineTest, OnlyTheCrRightBeforeTheLfGoes) {
    FilePtr file = m_files.Open("a\r\r\n\r\n\rb\n");
    EXPECT_EQ(Lines(file.get(), 64), (std::vector<std::string>{"a\r\n", "\n", "\rb\n"}));
}

TEST_F(UnscrambledLineTest, CrAtTheEndOfAFullBufferWithoutLfStays) {
    FilePtr file = m_files.Open("ab\rcd\n");
    EXPECT_EQ(Lines(file.get(), 4), (std::vector<std::string>{"ab\r", "cd\n"}));
}

TEST_F(UnscrambledLineTest, RefusesNullArgumentsAndBuffersWithoutRoom) {
    FilePtr file = m_files.Open("abc\n");
    char buf[8] = "keep";
    EXPECT_EQ(ReadUnscrambledLine(nullptr, 8, file.get()), nullptr);
    EXPECT_EQ(ReadUnscrambledLine(buf, 8, nullptr), nullptr);
    EXPECT_EQ(ReadUnscrambledLine(buf, 1, file.get()), nullptr);
    EXPECT_EQ(ReadUnscrambledLine(buf, 0, file.get()), nullptr);
    EXPECT_EQ(ReadUnscrambledLine(buf, -5, file.get()), nullptr);
    EXPECT_STREQ(buf, "keep");
    EXPECT_EQ(Lines(file.get(), 8), (std::vector<std::string>{"abc\n"})) << "refused calls consumed input";
}

class UnscrambledBlockTest : public ::testing::Test {
protected:
    CScrambledFiles m_files;
};

TEST_F(UnscrambledBlockTest, EmptyFileGivesZero) {
    FilePtr file = m_files.Open("");
    char buf[16];
    EXPECT_EQ(ReadUnscrambledBlock(buf, 1, sizeof buf, file.get()), 0u);
}

TEST_F(UnscrambledBlockTest, CrLfPairsShrinkToLfAndTheBufferIsFilledFromTheRest) {
    // 10 bytes on disk, 8 after folding; a count of 8 must take all of them.
    FilePtr file = m_files.Open("ab\r\ncd\r\nef");
    char buf[16];
    ASSERT_EQ(ReadUnscrambledBlock(buf, 1, 8, file.get()), 8u);
    EXPECT_EQ(std::string(buf, 8), "ab\ncd\nef");
    EXPECT_EQ(ReadUnscrambledBlock(buf, 1, 8, file.get()), 0u);
}

TEST_F(UnscrambledBlockTest, CrLfFileGivesTheBytesOfTheLfFileForEveryCount) {
    for (const char* text : kTexts) {
        for (std::size_t count = 1; count <= 48; ++count) {
            FilePtr lf = m_files.Open(text, "lf.od");
            FilePtr crlf = m_files.Open(WithCrLf(text), "crlf.od");
            ASSERT_EQ(Blocks(crlf.get(), count), Blocks(lf.get(), count)) << "count " << count << " text " << text;
        }
    }
}

TEST_F(UnscrambledBlockTest, ElementsLargerThanOneByteCountWholeElementsAndUnscrambleEveryByte) {
    FilePtr file = m_files.Open("abcdefg");
    char buf[16] = {};
    EXPECT_EQ(ReadUnscrambledBlock(buf, 2, 8, file.get()), 3u);
    EXPECT_EQ(std::string(buf, 7), "abcdefg");
}

TEST_F(UnscrambledBlockTest, NullArgumentsAndZeroSizesReadNothing) {
    FilePtr file = m_files.Open("abc");
    char buf[8];
    EXPECT_EQ(ReadUnscrambledBlock(nullptr, 1, 8, file.get()), 0u);
    EXPECT_EQ(ReadUnscrambledBlock(buf, 1, 8, nullptr), 0u);
    EXPECT_EQ(ReadUnscrambledBlock(buf, 0, 8, file.get()), 0u);
    EXPECT_EQ(ReadUnscrambledBlock(buf, 1, 0, file.get()), 0u);
    ASSERT_EQ(ReadUnscrambledBlock(buf, 1, 8, file.get()), 3u);
    EXPECT_EQ(std::string(buf, 3), "abc");
}

TEST_F(UnscrambledBlockTest, MissingFileCannotBeOpened) {
    errno = 0;
    EXPECT_EQ(OpenDefinitionFile(m_files.Dir() / "missing.od"), nullptr);
    EXPECT_EQ(errno, ENOENT);
}
