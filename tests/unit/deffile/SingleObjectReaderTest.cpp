#include "ScrambledFiles.h"

#include "deffile/SingleObjectReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace tamrel;
using tamrel::test::CScrambledFiles;
using tamrel::test::WithCrLf;

class SingleObjectReaderTest : public ::testing::Test {
protected:
    // Reads `plain` (scrambled into a file) through a buffer sized for `largest` bytes.
    std::string ReadThrough(CSingleObjectBuffer& buffer, const std::string& plain, std::size_t* read = nullptr) {
        FilePtr file = m_files.Open(plain);
        std::size_t n = buffer.Read(file.get());
        if (read)
            *read = n;
        return buffer.Text();
    }
    CScrambledFiles m_files;
};

TEST_F(SingleObjectReaderTest, CrLfFileGivesTheTextAndByteCountOfTheLfFile) {
    const std::string text = "create or replace view emp_v as\nselect *\n  from emp;\n/\n";
    const std::string crlf = WithCrLf(text);
    CSingleObjectBuffer buffer;
    ASSERT_TRUE(buffer.Allocate(crlf.size()));
    std::size_t n = 0;
    EXPECT_EQ(ReadThrough(buffer, crlf, &n), text);
    EXPECT_EQ(n, text.size());
    EXPECT_EQ(buffer.Length(), text.size());
    EXPECT_EQ(ReadThrough(buffer, text, &n), text);
    EXPECT_EQ(n, text.size());
}

TEST_F(SingleObjectReaderTest, OneBufferServesLargerThenSmallerFilesWithoutLeftovers) {
    CSingleObjectBuffer buffer;
    ASSERT_TRUE(buffer.Allocate(64));
    EXPECT_EQ(ReadThrough(buffer, "a much longer statement text"), "a much longer statement text");
    EXPECT_EQ(ReadThrough(buffer, "short"), "short");
}

TEST_F(SingleObjectReaderTest, EmptyFileAndUnallocatedBufferReadNothing) {
    CSingleObjectBuffer buffer;
    FilePtr file = m_files.Open("text");
    EXPECT_EQ(buffer.Read(file.get()), 0u) << "no buffer";
    ASSERT_TRUE(buffer.Allocate(16));
    std::size_t n = 1;
    EXPECT_EQ(ReadThrough(buffer, "", &n), "");
    EXPECT_EQ(n, 0u);
    ASSERT_TRUE(buffer.Allocate(0));
    EXPECT_EQ(ReadThrough(buffer, "text", &n), "");
    EXPECT_EQ(n, 0u);
}

TEST_F(SingleObjectReaderTest, ReadsAtMostTheAllocatedSizeAndTextEndsAtANul) {
    CSingleObjectBuffer buffer;
    ASSERT_TRUE(buffer.Allocate(4));
    std::size_t n = 0;
    EXPECT_EQ(ReadThrough(buffer, "abcdefgh", &n), "abcd");
    EXPECT_EQ(n, 4u);
    ASSERT_TRUE(buffer.Allocate(16));
    EXPECT_EQ(ReadThrough(buffer, std::string("ab\0cd", 5), &n), "ab");
    EXPECT_EQ(n, 5u);
}

TEST_F(SingleObjectReaderTest, ImpossibleSizesAreRefused) {
    CSingleObjectBuffer buffer;
    EXPECT_FALSE(buffer.Allocate(UINT64_MAX));
    EXPECT_EQ(buffer.Capacity(), 0u);
}
