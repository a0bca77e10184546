#pragma once
// The batch run without a window: per database its stored entry, the connect-mode rule,
// the release check, the stored tablespaces and Install, each database with its own
// engine, message service and log; up to `jobs` databases at once.
#include "cli/CliMessageService.h"
#include "cli/RunSummary.h"

#include <string>
#include <vector>

namespace tamrel::cli {

struct BatchOptions {
    int jobs = 1;
    ScriptErrorPolicy policy = ScriptErrorPolicy::Ask;
    std::string logDir;
    bool ifNeeded = false; // a catalog that verifies as current is left alone ("Unchanged")
    bool plan = false;     // each result holds the statements its installation would send
};

// Results in the order of `services`. After Ctrl-C no further database starts and those
// not yet done are "Fail".
std::vector<DatabaseResult> RunBatch(const std::vector<std::string>& services, const BatchOptions& options);

} // namespace tamrel::cli
