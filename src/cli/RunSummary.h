#pragma once
// The closing summary of install and batch: one result per database, as text or JSON.
#include "installer/InstallPlan.h"
#include "installer/RepairWork.h"
#include "installer/UpgradeLosses.h"

#include <memory>
#include <string>
#include <vector>

namespace tamrel::cli {

struct DatabaseResult {
    std::string service;
    bool succeeded = false;
    std::string reason;             // why it failed, when known before any installation began
    std::string step;               // the step under way when it failed ("connect", "catalog views", ...)
    int oraCode = 0;                // the server's error of that failure, when there was one
    std::string oraText;            // its first line ("ORA-00942: table or view does not exist")
    std::string startedAt;          // ISO 8601, UTC; empty when the database was not started
    double seconds = 0;             // how long its run took
    std::string versionBefore;      // the catalog version row found after connecting
    std::string versionAfter;       // the version row a complete run wrote
    bool changed = false;           // an installation ran (it may have failed)
    bool unchanged = false;         // --if-needed found the catalog current and left it alone
    bool repaired = false;          // --if-needed mended a current catalog's findings in place
    std::vector<MendedItem> mended; // what that repair mended (or would, with --plan)
    // --plan: what the installation would have sent.
    std::shared_ptr<const InstallPlan> plan;
    std::vector<std::string> warnings; // said once on stderr, kept here for the JSON result
    // The tables an upgrade that went ahead dropped, with their rows before it.
    std::vector<DroppedTable> droppedTables;
};

// The current time as ISO 8601 in UTC ("2026-12-16T03:00:07Z").
std::string IsoTimeNow();

// "Success"/"Fail" (or "Unchanged", "Repaired") per database (the list window's result texts), then the exit code:
// 0 when every database succeeded, 1 otherwise. As JSON:
// {"results":[ResultJson...],"exitCode":N,"driver":...}.
int PrintSummary(const std::vector<DatabaseResult>& results, bool json);

} // namespace tamrel::cli
