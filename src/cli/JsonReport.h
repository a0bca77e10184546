#pragma once
// --json: every run prints exactly one JSON object on stdout, naming the driver. A
// command prints its own object through PrintJsonObject; when it ends without one (a
// usage error, no list file, a failed connection, refused input), FinishJsonRun prints
// {"error":{"message":...,"oraCode":...},"exitCode":N} with the first failure noted.
#include "common/JsonText.h"

#include <string>

namespace tamrel::cli {

struct DatabaseResult;

void SetJsonRun(bool json);
bool JsonRun();

// {"name":"oci","clientVersion":...,"library":...} or {"name":"sandbox","byDefault":...};
// null when TAMREL_DRIVER names no driver.
Json DriverJson();

// The run's object, with "driver" added last.
void PrintJsonObject(Json object);

// One database's result as the summaries show it: the one place its fields are made.
Json ResultJson(const DatabaseResult& result);
// "Success", "Fail", "Unchanged" (--if-needed left a current catalog alone) or "Repaired"
// (--if-needed mended a current catalog in place).
std::string ResultText(const DatabaseResult& result);

// Remembers why the run fails; the first note wins (later ones are consequences).
void NoteFailure(const std::string& message);

// "tamrel-config COMMAND: text" on stderr, noted as the failure; returns exitCode.
int CommandError(const char* command, const std::string& text, int exitCode);

// The ORA number of the first "ORA-NNNNN" in a text, 0 when there is none.
int OraCodeOf(const std::string& text);

// At the end of a --json run that printed no object and did not succeed: the error object.
void FinishJsonRun(int exitCode);

} // namespace tamrel::cli
