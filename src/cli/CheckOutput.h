#pragma once
// How `tamrel-config check` shows a preflight report: text for people, JSON for programs.
#include "common/JsonText.h"
#include "installer/Preflight.h"

#include <string>

namespace tamrel::cli {

// The report as lines: server, account, catalog, tablespaces, the estimate, then each finding
// and a closing verdict.
std::string PreflightText(const std::string& service, const PreflightReport& report);

// One database's object: {"service", "ready", "serverVersion", ..., "findings": [...]}.
Json PreflightJson(const std::string& service, const PreflightReport& report);

// A database that could not be checked: {"service", "ready": false, "checked": false, "error"}.
Json UncheckedJson(const std::string& service, const std::string& error);

} // namespace tamrel::cli
