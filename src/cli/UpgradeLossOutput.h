#pragma once
// Says which catalog tables an upgrade empties and how many rows each holds now: before the
// upgrade question, and in the log of a run that nobody is asked about (--yes, batch), so that
// the log keeps which rows went.
#include "installer/UpgradeLosses.h"

#include <string>

class COCISession;

namespace tamrel::cli {

class CRunOutput;

// Reads and says the losses of an upgrade on `session` for the release `label`; also under
// --quiet, as the question it comes before. The losses read (no tables for a new database).
UpgradeLosses ShowUpgradeLosses(COCISession* session, const std::string& label, CRunOutput& output);

// The lines said, one per table that loses rows ("  TAMREL_X  1204 rows"), with a header
// and a line for the tables without rows; empty when the upgrade drops nothing.
std::vector<std::string> UpgradeLossLines(const UpgradeLosses& losses);

} // namespace tamrel::cli
