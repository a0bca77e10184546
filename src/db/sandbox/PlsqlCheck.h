#pragma once
// What the server resolves when it compiles a stored unit: the SQL statements inside it
// (tables, rights of the owner without roles, columns), the packages and procedures it
// calls, and in a package body every subprogram its specification declares.
#include "db/sandbox/ExecContext.h"
#include "db/sandbox/SqlLexer.h"

#include <string>
#include <vector>

namespace tamrel::sandbox {

struct UnitError {
    size_t offset = 0; // in the unit's source
    std::string text;  // as DBA_ERRORS shows it
};

// Every error found; empty when the unit resolves. `tokens` are those of `source`.
std::vector<UnitError> CheckUnit(CExecContext& ctx, const std::string& owner, const std::string& name,
                                 const std::string& type, const std::string& source, const std::vector<Token>& tokens);

} // namespace tamrel::sandbox
