#pragma once
// Rows of the SYS dictionary views and dynamic performance views the sandbox models.
#include "db/sandbox/Dictionary.h"
#include "db/sandbox/ExecContext.h"

namespace tamrel::sandbox {

// Fills `out` for a modelled SYS view (DBA_USERS, V_$INSTANCE, ...), with the columns
// the release's facts give it (DictionaryColumns); a view with facts and no rows of its
// own is empty. False when neither models the view: it then has no rows and any column
// reads NULL.
bool BuildDictionaryView(CExecContext& ctx, const std::string& name, Relation& out);

} // namespace tamrel::sandbox
