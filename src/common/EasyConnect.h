#pragma once
// Easy Connect strings, "[//]host[:port][/service_name][:server_type][/instance_name]",
// given where a net service name is asked for. The Oracle client resolves them itself;
// the program passes them on as typed and reads them only to say what they name.
// Syntax:
// https://docs.oracle.com/en/database/oracle/oracle-database/26/netag/understanding-easy-connect-naming-method.html A
// port left out is 1521 (the connect descriptor each example converts to):
// https://docs.oracle.com/en/database/oracle/oracle-database/26/netag/examples-easy-connect-naming-method.html
#include <string>

namespace tamrel {

inline constexpr int kEasyConnectDefaultPort = 1521;

struct EasyConnect {
    std::string host; // without the brackets of an IPv6 address
    int port = kEasyConnectDefaultPort;
    bool portGiven = false;
    std::string serviceName; // empty: the listener's default service
    std::string serverType;
    std::string instanceName;
};

// True for a connect string in Easy Connect form: a net service name of tnsnames.ora
// holds neither '/' nor ':'.
bool IsEasyConnect(const std::string& text);

// Splits an Easy Connect string; false when it is not one or is malformed (no host, a
// port that is not a number from 1 to 65535, an unclosed IPv6 bracket).
bool ParseEasyConnect(const std::string& text, EasyConnect& out);

} // namespace tamrel
