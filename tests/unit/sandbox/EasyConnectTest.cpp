// Easy Connect strings through COCISession: the sandbox answers as a listener on this
// machine at Easy Connect's default port, and refuses what a real client could not reach.
#include "SandboxFixture.h"

namespace tamrel::test {
namespace {

struct AddressCase {
    const char* name;
    const char* connect;
    int major; // 0: refused
    const char* error;
};

void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.connect;
}

class EasyConnectAddress : public SandboxTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(EasyConnectAddress, ReachesTheNamedDatabaseOrFailsAsAClient) {
    const AddressCase& c = GetParam();
    std::string error;
    auto s = Connect(c.connect, "SYS", "change_on_install", 2, &error);
    if (c.major == 0) {
        EXPECT_FALSE(s);
        EXPECT_EQ(error, c.error);
        return;
    }
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->m_nMajorVersion, c.major);
}

const char* const kNoListener = "ORA-12541: TNS:no listener";
const char* const kUnknownService =
    "ORA-12514: TNS:listener does not currently know of service requested in connect descriptor";

INSTANTIATE_TEST_SUITE_P(
    Cases, EasyConnectAddress,
    ::testing::Values(AddressCase{"HostAndService", "localhost/ORA10G", 10, ""},
                      AddressCase{"DefaultPortGiven", "localhost:1521/ORA9I", 9, ""},
                      AddressCase{"UrlForm", "//localhost/ORA19C", 19, ""},
                      AddressCase{"UrlFormWithPort", "//LOCALHOST:1521/ora8i", 8, ""},
                      AddressCase{"LoopbackAddress", "127.0.0.1/ORA23AI_PDB1", 23, ""},
                      AddressCase{"ServerTypeIgnored", "localhost/ORA10G:dedicated", 10, ""},
                      AddressCase{"OtherHost", "dbhost.example.com/ORA10G", 0, kNoListener},
                      AddressCase{"OtherPort", "localhost:1522/ORA10G", 0, kNoListener},
                      AddressCase{"UnknownService", "localhost/NOSUCHDB", 0, kUnknownService},
                      AddressCase{"NoService", "localhost:1521", 0, kUnknownService},
                      AddressCase{"ServiceThatIsNoName", "localhost/../ORA10G", 0, kUnknownService},
                      AddressCase{"PortNotANumber", "localhost:port/ORA10G", 0,
                                  "ORA-12154: TNS:could not resolve the connect identifier specified"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tamrel::test
