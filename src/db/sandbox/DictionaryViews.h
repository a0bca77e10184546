#pragma once
// Rows of the SYS dictionary views and dynamic performance views the sandbox models.
#include "db/sandbox/Dictionary.h"
#include "db/sandbox/ExecContext.h"

namespace tamrel::sandbox {

// Fills `out` for a modelled SYS view (DBA_USERS, V_$INSTANCE, ...). False when the
// view is not modelled: it then has no rows and any column reads NULL.
bool BuildDictionaryView(CExecContext& ctx, const std::string& name, Relation& out);

} // namespace tamrel::sandbox
