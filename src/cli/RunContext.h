#pragma once
// What every part of one tamrel-config run shares: the command line as logs show it,
// the --quiet choice, and how the active database driver is described.
#include <string>
#include <vector>

namespace tamrel::cli {

// The command line without secrets: values of password options are masked.
void SetCommandLine(const std::vector<std::string>& argv);
const std::string& CommandLineText();

// --quiet: only errors, questions and the summary reach the terminal.
void SetQuiet(bool quiet);
bool Quiet();

// "sandbox", "sandbox (chosen by default: ...)" or "oci 19.3.0.0.0 (/path/libclntsh.so)".
std::string DriverDescription();

// Prints the sandbox-by-default notice on stderr, once per run; false when the driver
// was chosen deliberately (nothing printed).
bool AnnounceSandboxByDefault();

} // namespace tamrel::cli
