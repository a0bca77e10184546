#pragma once
// Parsed form of the queries the sandbox answers, and of expressions in general.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tamrel::sandbox {

struct Expr;
using ExprP = std::shared_ptr<Expr>;
struct SelectQuery;

enum class ExprKind {
    Literal,
    Null,
    Bind,
    Column,
    Func,
    Binary,
    Not,
    Negate,
    IsNull,
    Like,
    In,
    Between,
    Case,
    Subquery
};

struct Expr {
    ExprKind kind = ExprKind::Null;
    std::string text;      // literal value, bind name, column name, function name or operator
    std::string qualifier; // column qualifier ("T" of T.COL)
    std::vector<ExprP> args;
    bool negated = false;  // NOT LIKE, NOT IN, IS NOT NULL, NOT BETWEEN
    bool star = false;     // COUNT(*)
    bool distinct = false; // COUNT(DISTINCT x)
    bool numeric = false;  // a number literal
    // Subquery: (SELECT ...), IN (SELECT ...), EXISTS (SELECT ...)
    std::shared_ptr<SelectQuery> subquery;
};

struct SelectItem {
    ExprP expr;        // null for * and T.*
    std::string alias; // output name
    std::string starQualifier;
};

struct FromItem {
    std::string owner;
    std::string name;
    std::string alias;
    std::shared_ptr<SelectQuery> subquery;
};

struct SelectQuery {
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<FromItem> from;
    ExprP where;
    std::vector<ExprP> groupBy;
    ExprP having;
    std::vector<std::pair<ExprP, bool>> orderBy; // expression, descending
    std::shared_ptr<SelectQuery> unionAll;       // the next block of a UNION ALL chain
};

bool IsAggregate(const std::string& function);

} // namespace tamrel::sandbox
