#pragma once
// Fault rules of one database: a statement whose text contains `match` (letter case
// ignored) fails with ORA-`errorCode`, or succeeds with information, `timesLeft`
// more times (-1: every time).
#include "db/sandbox/SandboxStore.h"

#include <optional>
#include <string>
#include <vector>

namespace tamrel::sandbox {

struct FaultRule {
    long long id = 0;
    std::string match;
    int errorCode = 0;
    bool withInfo = false;
    int timesLeft = -1;
};

std::vector<FaultRule> ListFaults(CStore& store);
void AddFault(CStore& store, const FaultRule& rule);
void ClearFaults(CStore& store);
// The first rule matching `sql`, with one of its times used up.
std::optional<FaultRule> TakeFault(CStore& store, const std::string& sql);

} // namespace tamrel::sandbox
