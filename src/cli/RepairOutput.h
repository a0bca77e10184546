#pragma once
// How repair shows a database's repair: as text for people and as one JSON object, the
// same members for `repair --service` and each database of `repair --all`.
#include "common/JsonText.h"
#include "installer/CatalogRepairJob.h"

namespace tamrel::cli {

// verify's exit code after the repair: 0 when the catalog now verifies current with
// nothing found (or the plan was made), 1 otherwise.
int RepairExitCode(const RepairReport& report);

// {"service","result","outcome","changed","reason","mended":[{"kind","object","action"}],
//  "leftAlone":[{"kind","object","text"}],"installationDrops":[{"table","rows"}],
//  "before":{verify},"after":{verify}|null,"plan":{...} (with --plan)}
Json RepairReportJson(const RepairReport& report);
// The items of `mended` alone, for the summaries of install and batch.
Json MendedJson(const std::vector<MendedItem>& mended);

// The text form: the state found, what was (or would be) mended, what was left alone, the
// state afterwards; a refusal with what an installation would drop.
void PrintRepairReport(const RepairReport& report);

} // namespace tamrel::cli
