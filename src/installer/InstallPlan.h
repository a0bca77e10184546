#pragma once
// The statements an installation would send: the engine's own Install run with the DBA
// session recording (only queries reach the server) and the owner's steps on a session
// with no server, so a plan cannot drift from a real run. The plan assumes that every
// statement succeeds; it is made for the database's state as the queries find it.
#include "common/MessageService.h"
#include "db/StatementRecorder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCatalogInstaller;

namespace tamrel {

struct PlanQuestion {
    std::string text;
    std::string answer; // "yes", "no", "ok", "cancel", or how it would be answered
};

struct InstallPlan {
    std::string service;
    std::vector<db::PlannedStatement> statements;
    std::vector<PlanQuestion> questions;
};

// Install on the engine's connected DBA session (ConnectDba, SetTargets and the owner's
// preparation done) as a plan. Questions the engine asks go to `answers` (the front end's
// own policy) and are noted with their answers. False when the run stopped (after its
// message); the statements up to there stay in `plan`.
bool PlanInstall(CCatalogInstaller& engine, IMessageService* answers, InstallPlan& plan);

// A batch run's stored entry as a plan: its connection is real, the rest as PlanInstall.
bool PlanStoredEntry(CCatalogInstaller& engine, const std::string& service, IMessageService* answers,
                     InstallPlan& plan);

// Any run of the engine (`run` calls Install, Repair, ...) as a plan, as PlanInstall makes it.
bool PlanRun(CCatalogInstaller& engine, IMessageService* answers, InstallPlan& plan, const std::function<bool()>& run);

// The word for an answer ("yes", "no", "ok", "cancel").
std::string AnswerWord(MsgAnswer answer);

} // namespace tamrel
