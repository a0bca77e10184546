#include "config/ConfigEntry.h"
#include "config/ConfigRecord.h"
#include "support/MessageRecorder.h"

#include "ConfigTestRecords.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tamrel {
namespace {

TEST(ConfigEntry, SetFieldKeeps39BytesWithZerosBehindAndRefuses40) {
    ConfigEntry entry = MakeEmptyConfigEntry();
    std::memset(entry.szUserName, 'x', sizeof entry.szUserName);
    ASSERT_TRUE(SetConfigField(entry.szUserName, "ab"));
    EXPECT_EQ(std::string(entry.szUserName, 40), test::RawField("ab"));

    const std::string max(39, 'M');
    ASSERT_TRUE(SetConfigField(entry.szUserName, max));
    EXPECT_EQ(ConfigFieldText(entry.szUserName), max);

    EXPECT_FALSE(SetConfigField(entry.szUserName, std::string(40, 'N')));
    EXPECT_EQ(ConfigFieldText(entry.szUserName), max) << "a refused value leaves the field untouched";
}

TEST(ConfigEntry, FieldTextStopsAtTheFieldsEnd) {
    ConfigEntry entry = MakeEmptyConfigEntry();
    std::memset(entry.szServiceName, 'S', sizeof entry.szServiceName); // no terminator
    std::memset(entry.szUserName, 'U', sizeof entry.szUserName);
    EXPECT_EQ(ConfigFieldText(entry.szServiceName), std::string(40, 'S'));
}

TEST(ConfigEntry, AuthModeLabels) {
    struct Case {
        std::int32_t mode;
        const char* label;
    } cases[] = {{0, "DEFAULT"}, {1, "SYSDBA"}, {2, "SYSOPER"}, {7, "SYSOPER"}, {-1, "SYSOPER"}};
    for (const auto& c : cases)
        EXPECT_STREQ(AuthModeLabel(c.mode), c.label) << c.mode;
}

TEST(ConfigEntry, MakeEntryRefusesATooLongValueNamingItsField) {
    const std::string tooLong(40, 'x');
    struct Case {
        const char* label;
        std::string ConfigValues::*member;
    } cases[] = {
        {"service name", &ConfigValues::strServiceName},
        {"user name", &ConfigValues::strUserName},
        {"default tablespace", &ConfigValues::strDefaultTablespace},
        {"temporary tablespace", &ConfigValues::strTemporaryTablespace},
        {"password", &ConfigValues::strPassword},
    };
    for (const auto& c : cases) {
        test::CMessageRecorder recorder;
        ConfigValues values{"ORCL", "SYSTEM", 1, "USERS", "TEMP", "pw"};
        values.*c.member = tooLong;
        ConfigEntry entry = test::Entry("UNCHANGED");
        EXPECT_FALSE(MakeConfigEntry(values, entry)) << c.label;
        EXPECT_EQ(ConfigFieldText(entry.szServiceName), "UNCHANGED");
        ASSERT_EQ(recorder.Messages().size(), 1u) << c.label;
        EXPECT_NE(recorder.Messages()[0].text.find(std::string("The ") + c.label + " is longer than 39 bytes"),
                  std::string::npos)
            << recorder.Messages()[0].text;
        EXPECT_EQ(recorder.Messages()[0].icon, MsgIcon::Stop);
    }
}

TEST(ConfigEntry, MakeEntryFillsEveryFieldWithZerosBehind) {
    ConfigEntry entry;
    std::memset(&entry, 0xAB, sizeof entry);
    ASSERT_TRUE(MakeConfigEntry({"orcl", "SYS", 1, "TS_DATA", "TS_TEMP", "secret"}, entry));
    ConfigRecord record;
    EncodeConfigRecord(entry, record);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 204),
              test::RawRecord("orcl", "SYS", 1, "TS_DATA", "TS_TEMP", "secret"));
}

TEST(ConfigRecord, ModeIsLittleEndianAtOffset80OnAnyHost) {
    ConfigEntry entry = test::Entry("A");
    entry.nAuthMode = 0x01020304;
    ConfigRecord record;
    EncodeConfigRecord(entry, record);
    EXPECT_EQ(record[80], 0x04);
    EXPECT_EQ(record[81], 0x03);
    EXPECT_EQ(record[82], 0x02);
    EXPECT_EQ(record[83], 0x01);
    EXPECT_EQ(DecodeConfigRecord(record).nAuthMode, 0x01020304);

    const std::string negative = test::RawRecord("A", "U", 0xFFFFFFFEu);
    EXPECT_EQ(DecodeConfigRecord(reinterpret_cast<const unsigned char*>(negative.data())).nAuthMode, -2);
}

TEST(ConfigRecord, DecodeIgnoresBytesBehindTerminatorsAndCutsUnterminatedFields) {
    std::string raw = test::RawRecord("ORCL", "SYSTEM", 1, "USERS", "TEMP", "pw");
    raw[10] = 'G';                         // garbage behind the service name's terminator
    std::memset(raw.data() + 84, 'D', 40); // default tablespace without a terminator
    ConfigEntry entry = DecodeConfigRecord(reinterpret_cast<const unsigned char*>(raw.data()));
    EXPECT_EQ(std::string(entry.szServiceName, 40), test::RawField("ORCL"));
    EXPECT_EQ(std::string(entry.szDefaultTablespace, 40), std::string(39, 'D') + '\0');
    EXPECT_EQ(ConfigFieldText(entry.szTemporaryTablespace), "TEMP");
    EXPECT_EQ(entry.nAuthMode, 1);
}

TEST(ConfigRecord, NameMatchIgnoresAsciiCaseOnly) {
    struct Case {
        const char* stored;
        const char* given;
        bool match;
    } cases[] = {
        {"ORCL", "orcl", true},   {"Orcl.World", "ORCL.world", true}, {"ORCL", "ORC", false},
        {"ORCL", "ORCL ", false}, {"\xC4X", "\xE4X", false},          {"", "", true},
        {"ORCL", "", false},
    };
    for (const auto& c : cases) {
        const std::string raw = test::RawRecord(c.stored);
        EXPECT_EQ(ConfigRecordNameMatches(reinterpret_cast<const unsigned char*>(raw.data()), c.given), c.match)
            << c.stored << " / " << c.given;
    }
}

} // namespace
} // namespace tamrel
