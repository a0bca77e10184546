#pragma once
// Name resolution of the SQL in views and stored units, as the server does it when it
// creates them: every table and view a statement names must exist and be readable by
// the object's owner without roles (PUBLIC counts), and every column must be one of
// theirs. A view or table whose columns the sandbox does not know accepts any name.
#include "db/sandbox/Dictionary.h"
#include "db/sandbox/ExecContext.h"
#include "db/sandbox/SelectAst.h"

#include <set>
#include <string>
#include <vector>

namespace tamrel::sandbox {

struct QueryShape {
    std::vector<std::string> columns;
    bool open = false; // some columns are not known
};

struct CheckOptions {
    std::string owner;                             // the schema whose rights count
    bool view = false;                             // a table readable only through a role: ORA-01031
    const std::set<std::string>* locals = nullptr; // PL/SQL names the SQL of a unit may use
};

// Throws COraError: 942, 1031, 904 or 918.
QueryShape CheckQuery(CExecContext& ctx, const SelectQuery& query, const CheckOptions& options);
// INSERT, UPDATE or DELETE of a stored unit, at the cursor. Throws as CheckQuery, and
// syntax errors for what it cannot read.
void CheckDml(CExecContext& ctx, CSqlCursor& cur, const CheckOptions& options);
// The columns of an object as a query over it sees them.
QueryShape ObjectShape(CExecContext& ctx, const ObjectRef& object);

} // namespace tamrel::sandbox
