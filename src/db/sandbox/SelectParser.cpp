#include "db/sandbox/SelectParser.h"

#include "db/sandbox/OraError.h"

#include <cctype>

namespace tamrel::sandbox {
namespace {

// Set while a view or a stored unit is read for its checks: subqueries in expressions,
// HAVING and calls of packaged functions are then parsed, though not executed.
thread_local int t_forCheck = 0;

struct CForCheck {
    CForCheck() { ++t_forCheck; }
    ~CForCheck() { --t_forCheck; }
    CForCheck(const CForCheck&) = delete;
    CForCheck& operator=(const CForCheck&) = delete;
};

std::shared_ptr<SelectQuery> ParseQueryInner(CSqlCursor& cur);

ExprP SubqueryExpr(CSqlCursor& cur) {
    auto e = std::make_shared<Expr>();
    e->kind = ExprKind::Subquery;
    e->subquery = ParseQueryInner(cur);
    cur.ExpectOp(")", 907);
    return e;
}

const char* const kReserved[] = {"FROM",    "WHERE", "GROUP",  "ORDER", "UNION", "MINUS", "INTERSECT", "HAVING",
                                 "CONNECT", "START", "AND",    "OR",    "NOT",   "IS",    "LIKE",      "IN",
                                 "BETWEEN", "AS",    "ON",     "JOIN",  "WHEN",  "THEN",  "ELSE",      "END",
                                 "SELECT",  "INTO",  "VALUES", "SET",   "BY",    "FOR",   "WITH",      "NULL"};

bool IsReserved(const Token& t) {
    if (t.kind != TokKind::Ident)
        return false;
    for (const char* w : kReserved)
        if (t.text == w)
            return true;
    return false;
}

ExprP Make(ExprKind kind, std::string text = {}) {
    auto e = std::make_shared<Expr>();
    e->kind = kind;
    e->text = std::move(text);
    return e;
}

ExprP Binary(std::string op, ExprP a, ExprP b) {
    auto e = Make(ExprKind::Binary, std::move(op));
    e->args = {std::move(a), std::move(b)};
    return e;
}

ExprP ParseOr(CSqlCursor& cur);

ExprP ParseCase(CSqlCursor& cur) {
    auto e = Make(ExprKind::Case);
    if (!cur.PeekIs("WHEN"))
        e->qualifier = "SIMPLE", e->args.push_back(ParseOr(cur));
    while (cur.Accept("WHEN")) {
        e->args.push_back(ParseOr(cur));
        cur.Expect("THEN");
        e->args.push_back(ParseOr(cur));
    }
    if (cur.Accept("ELSE")) {
        e->text = "ELSE";
        e->args.push_back(ParseOr(cur));
    }
    cur.Expect("END");
    return e;
}

ExprP ParseFunction(CSqlCursor& cur, const std::string& name) {
    auto e = Make(ExprKind::Func, name);
    cur.ExpectOp("(", 906);
    if (cur.AcceptOp("*")) {
        e->star = true;
    } else if (!cur.Peek().IsOp(")")) {
        if (cur.Accept("DISTINCT"))
            e->distinct = true;
        cur.Accept("ALL");
        do {
            e->args.push_back(ParseOr(cur));
        } while (cur.AcceptOp(","));
    }
    cur.ExpectOp(")", 907);
    return e;
}

ExprP ParsePrimary(CSqlCursor& cur) {
    const Token& t = cur.Peek();
    switch (t.kind) {
    case TokKind::String: {
        auto e = Make(ExprKind::Literal, t.text);
        cur.Next();
        return e;
    }
    case TokKind::Number: {
        auto e = Make(ExprKind::Literal, t.text);
        e->numeric = true;
        cur.Next();
        return e;
    }
    case TokKind::Bind: {
        auto e = Make(ExprKind::Bind, t.text);
        cur.Next();
        return e;
    }
    case TokKind::Op:
        if (t.IsOp("(")) {
            cur.Next();
            if (cur.PeekIs("SELECT")) {
                if (!t_forCheck)
                    ThrowOra(900); // scalar subqueries are not modelled
                return SubqueryExpr(cur);
            }
            ExprP inner = ParseOr(cur);
            cur.ExpectOp(")", 907);
            return inner;
        }
        ThrowOra(936);
    case TokKind::Ident:
    case TokKind::QuotedIdent:
        break;
    case TokKind::End:
        ThrowOra(936);
    }
    if (t.Is("NULL")) {
        cur.Next();
        return Make(ExprKind::Null);
    }
    if (t.Is("CASE")) {
        cur.Next();
        return ParseCase(cur);
    }
    if (t.kind == TokKind::Ident && IsReserved(t))
        ThrowOra(936);
    if (t_forCheck && t.Is("EXISTS") && cur.Peek(1).IsOp("(") && cur.PeekIs("SELECT", 2)) {
        cur.Next(), cur.Next();
        return SubqueryExpr(cur);
    }
    std::string first = cur.Name(936);
    if (t.kind == TokKind::Ident && cur.Peek().IsOp("("))
        return ParseFunction(cur, first);
    auto e = Make(ExprKind::Column, first);
    while (cur.Peek().IsOp(".")) {
        cur.Next();
        if (cur.Peek().IsOp("*")) {
            cur.Seek(cur.Position() - 1); // leave "T.*" to the select list
            return e;
        }
        std::string next = cur.Name(936);
        if (!e->qualifier.empty())
            e->qualifier += ".";
        e->qualifier += e->text;
        e->text = next;
    }
    if (cur.Peek().IsOp("(") && cur.Peek(1).IsOp("+") && cur.Peek(2).IsOp(")")) { // outer join marker
        cur.Next(), cur.Next(), cur.Next();
    }
    if (t_forCheck && !e->qualifier.empty() && cur.Peek().IsOp("(")) { // package.function(...)
        ExprP call = ParseFunction(cur, e->text);
        call->qualifier = e->qualifier;
        return call;
    }
    return e;
}

ExprP ParseUnary(CSqlCursor& cur) {
    if (cur.AcceptOp("-")) {
        auto e = Make(ExprKind::Negate);
        e->args.push_back(ParseUnary(cur));
        return e;
    }
    cur.AcceptOp("+");
    return ParsePrimary(cur);
}

ExprP ParseMul(CSqlCursor& cur) {
    ExprP left = ParseUnary(cur);
    while (cur.Peek().IsOp("*") || cur.Peek().IsOp("/")) {
        std::string op = cur.Next().text;
        left = Binary(op, left, ParseUnary(cur));
    }
    return left;
}

ExprP ParseAdd(CSqlCursor& cur) {
    ExprP left = ParseMul(cur);
    while (cur.Peek().IsOp("+") || cur.Peek().IsOp("-") || cur.Peek().IsOp("||")) {
        std::string op = cur.Next().text;
        left = Binary(op, left, ParseMul(cur));
    }
    return left;
}

ExprP ParseComparison(CSqlCursor& cur) {
    ExprP left = ParseAdd(cur);
    static const char* const kOps[] = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
    for (const char* op : kOps)
        if (cur.Peek().IsOp(op)) {
            cur.Next();
            std::string norm = (std::string(op) == "!=" || std::string(op) == "^=") ? "<>" : op;
            return Binary(norm, left, ParseAdd(cur));
        }
    bool negated = false;
    if (cur.PeekIs("NOT") && (cur.PeekIs("LIKE", 1) || cur.PeekIs("IN", 1) || cur.PeekIs("BETWEEN", 1))) {
        cur.Next();
        negated = true;
    }
    if (cur.Accept("IS")) {
        auto e = Make(ExprKind::IsNull);
        e->negated = cur.Accept("NOT");
        cur.Expect("NULL", 908);
        e->args.push_back(left);
        return e;
    }
    if (cur.Accept("LIKE")) {
        auto e = Make(ExprKind::Like);
        e->negated = negated;
        e->args = {left, ParseAdd(cur)};
        if (cur.Accept("ESCAPE"))
            e->args.push_back(ParseAdd(cur));
        return e;
    }
    if (cur.Accept("IN")) {
        auto e = Make(ExprKind::In);
        e->negated = negated;
        e->args.push_back(left);
        cur.ExpectOp("(", 906);
        if (cur.PeekIs("SELECT")) {
            if (!t_forCheck)
                ThrowOra(900);
            e->args.push_back(SubqueryExpr(cur));
            return e;
        }
        do {
            e->args.push_back(ParseAdd(cur));
        } while (cur.AcceptOp(","));
        cur.ExpectOp(")", 907);
        return e;
    }
    if (cur.Accept("BETWEEN")) {
        auto e = Make(ExprKind::Between);
        e->negated = negated;
        e->args.push_back(left);
        e->args.push_back(ParseAdd(cur));
        cur.Expect("AND");
        e->args.push_back(ParseAdd(cur));
        return e;
    }
    return left;
}

ExprP ParseNot(CSqlCursor& cur) {
    if (cur.Accept("NOT")) {
        auto e = Make(ExprKind::Not);
        e->args.push_back(ParseNot(cur));
        return e;
    }
    return ParseComparison(cur);
}

ExprP ParseAnd(CSqlCursor& cur) {
    ExprP left = ParseNot(cur);
    while (cur.Accept("AND"))
        left = Binary("AND", left, ParseNot(cur));
    return left;
}

ExprP ParseOr(CSqlCursor& cur) {
    ExprP left = ParseAnd(cur);
    while (cur.Accept("OR"))
        left = Binary("OR", left, ParseAnd(cur));
    return left;
}

std::string ItemName(CSqlCursor& cur, size_t from, size_t to, const ExprP& e) {
    if (e->kind == ExprKind::Column)
        return e->text;
    std::string out;
    for (char c : cur.TextBetween(from, to))
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out.substr(0, 30);
}

void ParseSelectList(CSqlCursor& cur, SelectQuery& q) {
    do {
        SelectItem item;
        if (cur.AcceptOp("*")) {
            q.items.push_back(item);
            continue;
        }
        if (cur.PeekName() && cur.Peek(1).IsOp(".") && cur.Peek(2).IsOp("*")) {
            item.starQualifier = cur.Name();
            cur.Next(), cur.Next();
            q.items.push_back(item);
            continue;
        }
        size_t start = cur.Position();
        item.expr = ParseOr(cur);
        item.alias = ItemName(cur, start, cur.Position(), item.expr);
        if (cur.Accept("AS"))
            item.alias = cur.Name(923);
        else if (cur.PeekName() && !IsReserved(cur.Peek()))
            item.alias = cur.Name(923);
        q.items.push_back(item);
    } while (cur.AcceptOp(","));
}

void ParseFrom(CSqlCursor& cur, SelectQuery& q) {
    do {
        FromItem f;
        if (cur.AcceptOp("(")) {
            f.subquery = ParseQuery(cur);
            cur.ExpectOp(")", 907);
        } else {
            auto [owner, name] = cur.QualifiedName(903);
            f.owner = owner;
            f.name = name;
            if (cur.AcceptOp("@"))
                ThrowOra(900); // database links are not modelled
        }
        if (cur.PeekName() && !IsReserved(cur.Peek()) && !cur.PeekIs("LEFT") && !cur.PeekIs("INNER") &&
            !cur.PeekIs("RIGHT") && !cur.PeekIs("FULL") && !cur.PeekIs("CROSS") && !cur.PeekIs("NATURAL"))
            f.alias = cur.Name();
        q.from.push_back(f);
    } while (cur.AcceptOp(","));
    if (cur.PeekIs("JOIN") || cur.PeekIs("LEFT") || cur.PeekIs("INNER") || cur.PeekIs("RIGHT") || cur.PeekIs("FULL") ||
        cur.PeekIs("CROSS") || cur.PeekIs("NATURAL"))
        ThrowOra(900); // ANSI joins: accepted in view texts, not executed
}

std::shared_ptr<SelectQuery> ParseBlock(CSqlCursor& cur) {
    auto q = std::make_shared<SelectQuery>();
    if (cur.AcceptOp("(")) {
        q = ParseQuery(cur);
        cur.ExpectOp(")", 907);
        return q;
    }
    cur.Expect("SELECT", 900);
    if (cur.Accept("DISTINCT") || cur.Accept("UNIQUE"))
        q->distinct = true;
    cur.Accept("ALL");
    ParseSelectList(cur, *q);
    cur.Expect("FROM", 923);
    ParseFrom(cur, *q);
    if (cur.Accept("WHERE"))
        q->where = ParseOr(cur);
    if (cur.PeekIs("CONNECT") || cur.PeekIs("START"))
        ThrowOra(900);
    if (cur.Accept("GROUP")) {
        cur.Expect("BY");
        do {
            q->groupBy.push_back(ParseAdd(cur));
        } while (cur.AcceptOp(","));
    }
    if (cur.PeekIs("HAVING")) {
        if (!t_forCheck)
            ThrowOra(900);
        cur.Next();
        q->having = ParseOr(cur);
    }
    return q;
}

} // namespace

bool IsAggregate(const std::string& f) {
    return f == "COUNT" || f == "MAX" || f == "MIN" || f == "SUM" || f == "AVG";
}

ExprP ParseExpr(CSqlCursor& cur) {
    return ParseOr(cur);
}

std::shared_ptr<SelectQuery> ParseQuery(CSqlCursor& cur) {
    return ParseQueryInner(cur);
}

std::shared_ptr<SelectQuery> ParseQueryForCheck(CSqlCursor& cur) {
    CForCheck scope;
    return ParseQueryInner(cur);
}

ExprP ParseExprForCheck(CSqlCursor& cur) {
    CForCheck scope;
    return ParseOr(cur);
}

namespace {

std::shared_ptr<SelectQuery> ParseQueryInner(CSqlCursor& cur) {
    auto first = ParseBlock(cur);
    auto last = first;
    while (cur.PeekIs("UNION") || cur.PeekIs("MINUS") || cur.PeekIs("INTERSECT")) {
        cur.Next();
        if (!cur.Accept("ALL"))
            ThrowOra(900); // only UNION ALL is modelled
        last->unionAll = ParseBlock(cur);
        last = last->unionAll;
    }
    if (cur.Accept("ORDER")) {
        cur.Expect("BY");
        do {
            ExprP e = ParseAdd(cur);
            bool desc = cur.Accept("DESC");
            if (!desc)
                cur.Accept("ASC");
            first->orderBy.emplace_back(e, desc);
        } while (cur.AcceptOp(","));
    }
    return first;
}

} // namespace

} // namespace tamrel::sandbox
