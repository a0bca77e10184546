#pragma once
// Runs parsed queries over dictionary views, user tables and user views.
#include "db/sandbox/ExecContext.h"
#include "db/sandbox/SelectAst.h"

namespace tamrel::sandbox {

// `checkPrivileges` is false inside a view, whose owner's rights were checked when
// the view was created.
Relation RunQuery(CExecContext& ctx, const SelectQuery& q, bool checkPrivileges = true);
// The rows of one object as the session sees them; throws ORA-00942 when it does not
// exist or is not visible.
Relation LoadObject(CExecContext& ctx, const std::string& owner, const std::string& name, bool checkPrivileges,
                    long long* objectId = nullptr);

} // namespace tamrel::sandbox
