#pragma once
// --plan: a database's plan as people read it (a header, the questions with their answers,
// the numbered statements with the session's user) and as JSON.
#include "common/JsonText.h"
#include "installer/InstallPlan.h"

namespace tamrel::cli {

// `complete` false: the run stopped (its error was shown) and the plan holds the
// statements up to there, which the header says.
void PrintPlan(const InstallPlan& plan, bool complete);

// {"service":...,"statements":[{"user":...,"sql":...}],"questions":[{"text":...,"answer":...}]}
Json PlanJson(const InstallPlan& plan);

} // namespace tamrel::cli
