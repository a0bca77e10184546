#include "deffile/ScrambleCodec.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

using namespace tamrel;

TEST(ScrambleTableTest, PairsEveryByteFrom32To255WithAnotherOneExactlyOnce) {
    std::set<int> scrambled;
    for (int i = 0; i < 224; ++i) {
        EXPECT_EQ(ScrambleTable[i].plain, 32 + i) << "plain values ascend from 32";
        EXPECT_GE(ScrambleTable[i].scrambled, 32);
        EXPECT_LE(ScrambleTable[i].scrambled, 255);
        EXPECT_NE(ScrambleTable[i].scrambled, ScrambleTable[i].plain) << "fixed point at " << ScrambleTable[i].plain;
        scrambled.insert(ScrambleTable[i].scrambled);
    }
    EXPECT_EQ(scrambled.size(), 224u) << "scrambled values repeat";
}

// Stored passwords and shipped definition files depend on the table staying as it is.
TEST(ScrambleTableTest, KnownTextKeepsItsScrambledForm) {
    std::string text = "TAMREL_MONITORING_ROLE select * from v$session;";
    ScrambleBuffer(text.data(), text.data(), static_cast<int>(text.size()));
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 252); // 'T'
    EXPECT_EQ(static_cast<unsigned char>(text[1]), 91);  // 'A'
    std::uint64_t table = 0;
    for (const auto& pair : ScrambleTable)
        table = table * 131 + static_cast<std::uint64_t>(pair.scrambled);
    EXPECT_EQ(table, 0x6ebd2f922624a0f2ull) << "ScrambleTable changed";
}

TEST(ScrambleCharTest, EveryByteRoundTripsBothWays) {
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(UnscrambleChar(ScrambleChar(b)), b) << b;
        EXPECT_EQ(ScrambleChar(UnscrambleChar(b)), b) << b;
    }
}

TEST(ScrambleCharTest, ControlBytesPassAndPrintableBytesNeverStayOrDropBelow32) {
    for (int b = 0; b < 32; ++b) {
        EXPECT_EQ(ScrambleChar(b), b);
        EXPECT_EQ(UnscrambleChar(b), b);
    }
    for (int b = 32; b < 256; ++b) {
        EXPECT_NE(ScrambleChar(b), b);
        EXPECT_GE(ScrambleChar(b), 32);
        EXPECT_GE(UnscrambleChar(b), 32);
    }
}

TEST(ScrambleCharTest, TableLookupEqualsPairWalkForEveryArgument) {
    for (int c = -1000; c <= 1000; ++c) {
        ASSERT_EQ(ScrambleChar(c), ScrambleCharByPairWalk(c)) << c;
        ASSERT_EQ(UnscrambleChar(c), UnscrambleCharByPairWalk(c)) << c;
    }
    for (int c : {INT_MIN, INT_MIN + 1, -256, -1, 256, 257, 65535, INT_MAX}) {
        EXPECT_EQ(ScrambleChar(c), c);
        EXPECT_EQ(UnscrambleChar(c), c);
        EXPECT_EQ(ScrambleCharByPairWalk(c), c);
        EXPECT_EQ(UnscrambleCharByPairWalk(c), c);
    }
}

class ScrambleBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 256; ++i)
            m_all[i] = static_cast<char>(i);
    }
    char m_all[256];
};

TEST_F(ScrambleBufferTest, MapsEveryByteLikeTheCharFunctionsIncludingHighBytes) {
    char out[256];
    ASSERT_EQ(ScrambleBuffer(m_all, out, 256), 1);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(static_cast<unsigned char>(out[i]), ScrambleCharByPairWalk(i)) << i;
    char back[256];
    ASSERT_EQ(UnscrambleBuffer(out, back, 256), 1);
    EXPECT_EQ(std::memcmp(back, m_all, 256), 0);
}

TEST_F(ScrambleBufferTest, WorksInPlace) {
    char buf[256];
    std::memcpy(buf, m_all, 256);
    ASSERT_EQ(ScrambleBuffer(buf, buf, 256), 1);
    EXPECT_NE(std::memcmp(buf, m_all, 256), 0);
    ASSERT_EQ(UnscrambleBuffer(buf, buf, 256), 1);
    EXPECT_EQ(std::memcmp(buf, m_all, 256), 0);
}

TEST_F(ScrambleBufferTest, NullBufferReturnsZeroAndWritesNothing) {
    using Fn = int (*)(const char*, char*, int);
    for (Fn fn : {static_cast<Fn>(ScrambleBuffer), static_cast<Fn>(UnscrambleBuffer)}) {
        char dst[4] = {'a', 'b', 'c', 'd'};
        EXPECT_EQ(fn(nullptr, dst, 4), 0);
        EXPECT_EQ(std::memcmp(dst, "abcd", 4), 0);
        EXPECT_EQ(fn(m_all, nullptr, 4), 0);
        EXPECT_EQ(fn(nullptr, nullptr, 0), 0);
    }
}

TEST_F(ScrambleBufferTest, CountOfZeroOrLessReturnsOneAndWritesNothing) {
    using Fn = int (*)(const char*, char*, int);
    for (Fn fn : {static_cast<Fn>(ScrambleBuffer), static_cast<Fn>(UnscrambleBuffer)}) {
        for (int len : {0, -1, INT_MIN}) {
            char dst[4] = {'a', 'b', 'c', 'd'};
            EXPECT_EQ(fn("wxyz", dst, len), 1) << len;
            EXPECT_EQ(std::memcmp(dst, "abcd", 4), 0) << len;
        }
    }
}

TEST_F(ScrambleBufferTest, LeavesBytesBeyondTheCountAlone) {
    char dst[4] = {'a', 'b', 'c', 'd'};
    ASSERT_EQ(ScrambleBuffer("AB", dst, 2), 1);
    EXPECT_EQ(static_cast<unsigned char>(dst[0]), ScrambleChar('A'));
    EXPECT_EQ(static_cast<unsigned char>(dst[1]), ScrambleChar('B'));
    EXPECT_EQ(dst[2], 'c');
    EXPECT_EQ(dst[3], 'd');
}
