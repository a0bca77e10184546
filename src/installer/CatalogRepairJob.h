#pragma once
// The repair job both front ends offer: verify the database, refuse when the catalog's
// version is not the shipped one (an installation is needed, and check's account of what it
// drops), otherwise mend in place what verify found, then verify again.
#include "installer/CatalogVerify.h"
#include "installer/InstallPlan.h"
#include "installer/Preflight.h"
#include "installer/RepairWork.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCatalogInstaller;

namespace tamrel {

enum class RepairOutcome {
    Current,    // nothing to mend (drift and tablespace findings stay as they are)
    Repaired,   // mended; `after` says how the catalog verifies now
    Planned,    // the statements a repair would send, nothing changed
    Refused,    // an installation is needed; nothing changed
    Declined,   // the confirmation said no; nothing changed
    Failed,     // a statement of the repair failed (after its message)
    Unreachable // the database could not be reached or read
};

struct RepairRequest {
    VerifyRequest verify;
    bool plan = false;
    // Asked with the work before anything is sent (never for a plan); empty: go ahead.
    std::function<bool(const RepairWork&)> confirm;
    // --if-needed: an owner on other tablespaces than the requested ones is an installation's
    // work (it sets them), so such a finding refuses the repair instead of being left alone.
    bool tablespacesNeedInstallation = false;
    // A plan's questions are answered here (the front end's policy); null: defaults.
    IMessageService* planAnswers = nullptr;
};

struct RepairReport {
    std::string service;
    RepairOutcome outcome = RepairOutcome::Unreachable;
    VerifyReport before;
    VerifyReport after; // verified again after a repair that ran
    std::vector<MendedItem> mended;
    std::vector<VerifyFinding> leftAlone;
    std::string reason; // refused, failed or unreachable: why
    // Refused: the tables an installation would drop with their rows, and check's sentence.
    std::vector<DroppedTable> installationDrops;
    std::string installationDropsText;
    std::shared_ptr<InstallPlan> plan;

    // Statements were sent (the repair ran, whether or not it failed).
    bool Changed() const { return outcome == RepairOutcome::Repaired || (outcome == RepairOutcome::Failed && ran); }
    // Afterwards the catalog verifies current (drift aside, as --if-needed takes it), or the
    // plan was made.
    bool Succeeded() const;
    bool ran = false;
};

// On the engine's connected DBA session. True when Succeeded().
bool RepairConnected(CCatalogInstaller& engine, const RepairRequest& request, RepairReport& report);

// One stored entry of the list file: its account connected as a batch run does (the
// "Connecting ......" lines in the engine's log), its tablespaces compared, then
// RepairConnected. The session is released at the end. True when Succeeded().
bool RepairStoredEntry(CCatalogInstaller& engine, const std::string& service, RepairRequest request,
                       RepairReport& report);

// "current", "repaired", "planned", "refused", "declined", "failed", "unreachable".
std::string RepairOutcomeWord(RepairOutcome outcome);
// The list window's and the summaries' result: "Repaired", "Unchanged", "Planned",
// "Installation needed", "Declined", "Fail".
std::string RepairResultText(const RepairReport& report);

} // namespace tamrel
