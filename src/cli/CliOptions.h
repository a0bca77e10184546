#pragma once
// Option parsing shared by the sub-commands: "--name value", "--name=value", flags and
// positional arguments; "--" ends the options. Short forms of the common options: -h
// (--help), -y (--yes), -q (--quiet), -j N or -jN (--jobs), where the command has the long
// one. Unknown options (with the nearest known one offered), missing values and an option
// given twice are usage errors: a repeated --service would otherwise silently win.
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

// Exit codes of every command; a run ended by a signal exits with 128 + its number after
// the summary (130 Ctrl-C, 129 SIGHUP, 143 SIGTERM), see InterruptedExitCode.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNothingDone = 3;

// Adopts a seed list file when needed; true when the list file exists.
bool ListFileExists();
// "tamrel-config COMMAND: no list file PATH; ..." saying how to make one; kExitNothingDone.
int NoListFile(const char* command);
// True when Config/ holds what every installation reads; otherwise prints which part is
// missing and what to do.
bool ConfigFolderComplete(const char* command);
// The authentication mode: --mode when given, else SYSDBA for SYS (9i and later refuse
// SYS without it) and default for every other account. False on a bad --mode.
bool ChooseAuthMode(const COptions& options, const std::string& user, int& authMode);

// The administrator account of --user (default SYS), --external-auth and --mode. An external
// logon's user is "/": the client's wallet names the account. False after the usage error.
bool ChooseAccount(const char* command, const COptions& options, std::string& user, int& authMode);
// The password for `user`: none for an external logon, else as ObtainDbaPassword does.
bool ObtainAccountPassword(const char* command, const COptions& options, const std::string& user,
                           std::string& password);

// kExitSuccess when every option of `names` (without "--") was given; otherwise one usage
// error naming every missing one at once ("--service and --temporary-tablespace are required").
int RequireOptions(const char* command, const COptions& options, const std::vector<std::string>& names);

// Prints "tamrel-config COMMAND: text" to stderr and returns kExitUsage.
int UsageError(const char* command, const std::string& text);

} // namespace tamrel::cli
