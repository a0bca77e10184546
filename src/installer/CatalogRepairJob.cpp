// The repair job: verify, refuse or mend, verify again.
#include "installer/CatalogRepairJob.h"

#include "db/COCISession.h"
#include "installer/CCatalogInstaller.h"

#include <algorithm>

namespace tamrel {
namespace {

// What an installation would do instead, as `check` says it: the tables it drops with
// their rows. Queries only.
void ExplainInstallation(COCISession* session, RepairReport& report) {
    PreflightReport preflight;
    if (!RunPreflight(session, {}, preflight))
        return;
    report.installationDrops = preflight.droppedTables;
    for (const auto& finding : preflight.findings)
        if (finding.code == "upgrade-drops-rows")
            report.installationDropsText = finding.text;
}

} // namespace

bool RepairReport::Succeeded() const {
    switch (outcome) {
    case RepairOutcome::Planned:
        return true;
    case RepairOutcome::Current:
        return before.health == CatalogHealth::Current;
    case RepairOutcome::Repaired:
        return after.health == CatalogHealth::Current;
    default:
        return false;
    }
}

bool RepairConnected(CCatalogInstaller& engine, const RepairRequest& request, RepairReport& report) {
    COCISession* session = engine.DbaSession();
    report.before.service = report.after.service = report.service;
    if (!session || !VerifyCatalog(session, request.verify, report.before)) {
        report.outcome = RepairOutcome::Unreachable;
        report.reason = report.before.reason.empty() ? "the database could not be read" : report.before.reason;
        return false;
    }
    std::string refusal = RepairRefusal(report.before);
    if (refusal.empty() && request.tablespacesNeedInstallation)
        for (const auto& finding : report.before.findings)
            if (finding.kind == FindingKind::Tablespace && refusal.empty())
                refusal = finding.text;
    if (!refusal.empty()) {
        report.outcome = RepairOutcome::Refused;
        report.reason = "an installation is needed: " + refusal;
        ExplainInstallation(session, report);
        return false;
    }
    const RepairWork work = PlanRepairWork(report.before);
    report.mended = work.mended;
    report.leftAlone = work.leftAlone;
    if (work.Empty()) {
        // Only what a repair leaves alone: current, or (another tablespace) an installation's work.
        report.after = report.before;
        report.outcome =
            report.before.health == CatalogHealth::Current ? RepairOutcome::Current : RepairOutcome::Refused;
        if (report.outcome == RepairOutcome::Refused) {
            report.reason = "an installation is needed: " + report.before.reason;
            ExplainInstallation(session, report);
        }
        return report.Succeeded();
    }
    engine.NoteVersionBefore();
    if (request.plan) {
        report.plan = std::make_shared<InstallPlan>();
        report.plan->service = report.service;
        const bool made = PlanRun(engine, request.planAnswers, *report.plan, [&] { return engine.Repair(work); });
        report.outcome = made ? RepairOutcome::Planned : RepairOutcome::Failed;
        // A recording session sends nothing again: it is not used after its plan.
        engine.ReleaseDbaSession();
        return made;
    }
    if (request.confirm && !request.confirm(work)) {
        report.outcome = RepairOutcome::Declined;
        report.reason = "the repair was declined";
        return false;
    }
    report.ran = true;
    engine.SetRunning(true);
    const bool repaired = engine.Repair(work);
    engine.SetRunning(false);
    if (!repaired) {
        report.outcome = RepairOutcome::Failed;
        report.reason = "the repair stopped at " + engine.Report().step;
        return false;
    }
    report.outcome = RepairOutcome::Repaired;
    if (!VerifyCatalog(engine.DbaSession(), request.verify, report.after))
        report.reason = report.after.reason;
    else if (!report.Succeeded())
        report.reason = report.after.reason.empty() ? "verify still finds something" : report.after.reason;
    return report.Succeeded();
}

bool RepairStoredEntry(CCatalogInstaller& engine, const std::string& service, RepairRequest request,
                       RepairReport& report) {
    report.service = service;
    if (!engine.ConnectStoredEntry(service)) {
        report.outcome = RepairOutcome::Unreachable;
        report.reason = engine.Report().step == "list entry" ? service + " could not be read from the list"
                                                             : "cannot connect to " + service;
        engine.ReleaseDbaSession();
        return false;
    }
    request.verify.defaultTablespace = engine.DefaultTablespace();
    request.verify.temporaryTablespace = engine.TemporaryTablespace();
    const bool succeeded = RepairConnected(engine, request, report);
    engine.ReleaseDbaSession();
    return succeeded;
}

std::string RepairOutcomeWord(RepairOutcome outcome) {
    switch (outcome) {
    case RepairOutcome::Current:
        return "current";
    case RepairOutcome::Repaired:
        return "repaired";
    case RepairOutcome::Planned:
        return "planned";
    case RepairOutcome::Refused:
        return "refused";
    case RepairOutcome::Declined:
        return "declined";
    case RepairOutcome::Failed:
        return "failed";
    case RepairOutcome::Unreachable:
        break;
    }
    return "unreachable";
}

std::string RepairResultText(const RepairReport& report) {
    switch (report.outcome) {
    case RepairOutcome::Current:
        return "Unchanged";
    case RepairOutcome::Repaired:
        return "Repaired";
    case RepairOutcome::Planned:
        return "Planned";
    case RepairOutcome::Refused:
        return "Installation needed";
    case RepairOutcome::Declined:
        return "Declined";
    default:
        return "Fail";
    }
}

} // namespace tamrel
