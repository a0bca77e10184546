#pragma once
// The log files of --log-dir keep a history: each run writes SERVICE-YYYYMMDDTHHMMSS.log
// (local time) and SERVICE.log becomes a symbolic link to it, so "the last run" has one
// name and no run's log is overwritten by the next.
#include <string>

namespace tamrel::cli {

// Creates the run's dated file in `dir` for the log name `fileName` ("ORA10G.log"), private
// and new (never an existing file, never through a link), and points the plain name at it.
// A plain name that is still a regular file (from an older version) keeps its lines under
// a dated name first. The descriptor, or -1 with `error`.
int OpenRunLog(const std::string& dir, const std::string& fileName, std::string& error);

} // namespace tamrel::cli
