#pragma once
// Option parsing shared by the sub-commands: "--name value", "--name=value", flags and
// positional arguments. Unknown options and missing values are usage errors.
#include "cli/Commands.h"

#include <map>
#include <string>
#include <vector>

namespace tamrel::cli {

struct OptionSpec {
    const char* name; // without the leading "--"
    bool takesValue;
};

class COptions {
public:
    // False after printing the problem to stderr (exit code 2).
    bool Parse(const char* command, const Args& args, const std::vector<OptionSpec>& specs);

    bool Has(const std::string& name) const { return m_values.count(name) != 0; }
    std::string Value(const std::string& name, const std::string& fallback = {}) const;
    const std::vector<std::string>& Positional() const { return m_positional; }
    bool WantsHelp() const { return m_bHelp; }

private:
    std::map<std::string, std::string> m_values;
    std::vector<std::string> m_positional;
    bool m_bHelp = false;
};

// Exit codes of every command.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNothingDone = 3;

// Adopts a seed list file when needed; true when the list file exists.
bool ListFileExists();

// Prints "tamrel-config COMMAND: text" to stderr and returns kExitUsage.
int UsageError(const char* command, const std::string& text);

} // namespace tamrel::cli
