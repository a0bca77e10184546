#pragma once
// Rows of user tables: their encoding in the store, and what one session sees
// (committed rows merged with its own uncommitted changes).
#include "db/sandbox/SessionState.h"

#include <string>
#include <utility>
#include <vector>

namespace tamrel::sandbox {

struct ColumnDef {
    std::string name;
    std::string type;
    bool nullable = true;
    Value defaultText; // the DEFAULT expression's text
};

std::string EncodeRow(const Row& row);
Row DecodeRow(const std::string& bytes);

std::vector<ColumnDef> LoadColumns(CStore& store, long long objectId);
// Rows visible to `session`; uncommitted inserts carry negative row ids.
std::vector<std::pair<long long, Row>> VisibleRows(CStore& store, const CSessionState& session, long long objectId);
// Writes the session's pending changes to the store and forgets them.
void ApplyPending(CStore& store, CSessionState& session);

} // namespace tamrel::sandbox
