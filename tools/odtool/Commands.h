#pragma once
// The commands of odtool. Each returns the process exit code: 0 done, 1 a file could not
// be read or written (one line on stderr), 2 wrong usage.
#include <string>
#include <vector>

namespace odtool {

using Args = std::vector<std::string>; // the arguments after the command name

int CmdScramble(const Args& args);
int CmdUnscramble(const Args& args);
int CmdNames(const Args& args);
int CmdStatements(const Args& args);
int CmdObject(const Args& args);
int CmdBuild(const Args& args);

// Shared helpers.
// The name the program was started by (its file name): the package installs it as
// tamrel-odtool, and its messages and usage say that name.
void SetProgramName(const char* argv0);
const std::string& ProgramName();

int Fail(const std::string& text);  // "odtool: <text>" on stderr, returns 1
int Usage(const std::string& text); // "odtool: <text>" plus a hint on stderr, returns 2
// Splits args into positional arguments and the options it knows; false on an unknown option.
bool SplitArgs(const Args& args, const std::vector<std::string>& known, std::vector<std::string>& positional,
               std::vector<std::string>& options, std::string& unknown);
std::string SystemText(int errorCode);

} // namespace odtool
