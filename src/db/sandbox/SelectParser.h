#pragma once
// Recursive-descent parser for SELECT and for the expressions of WHERE, SET and VALUES.
#include "db/sandbox/SelectAst.h"
#include "db/sandbox/SqlCursor.h"

namespace tamrel::sandbox {

// Parses a whole query (with UNION ALL blocks and ORDER BY) at the cursor.
std::shared_ptr<SelectQuery> ParseQuery(CSqlCursor& cur);
ExprP ParseExpr(CSqlCursor& cur);
// The same, as the checks of views and stored units read a query: subqueries in
// expressions, HAVING and packaged function calls are parsed too (the executor
// refuses them).
std::shared_ptr<SelectQuery> ParseQueryForCheck(CSqlCursor& cur);
ExprP ParseExprForCheck(CSqlCursor& cur);

} // namespace tamrel::sandbox
