// Reading Easy Connect strings: what each part names, and what is not one.
#include "common/EasyConnect.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace tamrel {
namespace {

struct ParseCase {
    const char* text;
    bool valid;
    const char* host;
    int port;
    const char* service;
    const char* server;
    const char* instance;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.text;
}

// A test name of letters and digits: each other byte of the text becomes '_'.
std::string CaseName(const ::testing::TestParamInfo<ParseCase>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (const char* c = info.param.text; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

class EasyConnectParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(EasyConnectParse, SplitsIntoItsParts) {
    const ParseCase& c = GetParam();
    EasyConnect address;
    ASSERT_EQ(ParseEasyConnect(c.text, address), c.valid) << c.text;
    if (!c.valid)
        return;
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(address.port, c.port);
    EXPECT_EQ(address.serviceName, c.service);
    EXPECT_EQ(address.serverType, c.server);
    EXPECT_EQ(address.instanceName, c.instance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EasyConnectParse,
    ::testing::Values(ParseCase{"sales-server/sales", true, "sales-server", 1521, "sales", "", ""},
                      ParseCase{"sales-server:3456", true, "sales-server", 3456, "", "", ""},
                      ParseCase{"//sales-server:1521/sales.us.example.com", true, "sales-server", 1521,
                                "sales.us.example.com", "", ""},
                      ParseCase{"[2001:0db8:0:0::200C:417A]:80/sales", true, "2001:0db8:0:0::200C:417A", 80, "sales",
                                "", ""},
                      ParseCase{"host/svc:dedicated/inst1", true, "host", 1521, "svc", "dedicated", "inst1"},
                      ParseCase{"ORA10G", false, "", 0, "", "", ""}, ParseCase{"(LOCAL)", false, "", 0, "", "", ""},
                      ParseCase{"/ORA10G", false, "", 0, "", "", ""}, ParseCase{"host:/svc", false, "", 0, "", "", ""},
                      ParseCase{"host:70000/svc", false, "", 0, "", "", ""},
                      ParseCase{"[::1/svc", false, "", 0, "", "", ""},
                      ParseCase{"host/svc/inst/more", false, "", 0, "", "", ""}),
    CaseName);

TEST(EasyConnect, TnsNamesAliasesAreNotEasyConnect) {
    for (const char* alias : {"ORA10G", "PROD.EXAMPLE.COM", "(LOCAL)", "my-db_1", ""})
        EXPECT_FALSE(IsEasyConnect(alias)) << alias;
    for (const char* address : {"localhost/ORA10G", "//db:1521/x", "db:1522"})
        EXPECT_TRUE(IsEasyConnect(address)) << address;
}

} // namespace
} // namespace tamrel
