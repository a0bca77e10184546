#pragma once
// Evaluation of expressions over one row (or one group of rows) of a relation.
#include "db/sandbox/ExecContext.h"
#include "db/sandbox/SelectAst.h"

namespace tamrel::sandbox {

struct EvalEnv {
    const CExecContext* ctx = nullptr;
    const Relation* rel = nullptr;
    const Row* row = nullptr;
    long long rownum = 0;
    const std::vector<const Row*>* group = nullptr; // set when aggregates are evaluated
};

Value Eval(const ExprP& e, const EvalEnv& env);
bool IsTrue(const Value& v);
// -1 when the relation has no such column; throws ORA-00918 when it is ambiguous.
int ColumnIndex(const Relation& rel, const std::string& qualifier, const std::string& name);
// Checks every column reference against the relation (ORA-00904).
void CheckColumns(const ExprP& e, const Relation& rel, const CExecContext& ctx);
bool ContainsAggregate(const ExprP& e);
int CompareValues(const Value& a, const Value& b); // NULLs sort last
bool LikeMatch(const std::string& text, const std::string& pattern, char escape);
std::string FormatNumber(double d);

} // namespace tamrel::sandbox
