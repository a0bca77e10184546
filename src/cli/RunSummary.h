#pragma once
// The closing summary of install and batch: one result per database, as text or JSON.
#include <string>
#include <vector>

namespace tamrel::cli {

struct DatabaseResult {
    std::string service;
    bool succeeded = false;
    std::string reason; // why it failed, when known before any installation began
};

// "Success"/"Fail" per database (the list window's result texts), then the exit code:
// 0 when every database succeeded, 1 otherwise.
int PrintSummary(const std::vector<DatabaseResult>& results, bool json);

} // namespace tamrel::cli
