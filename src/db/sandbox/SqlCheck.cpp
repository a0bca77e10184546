#include "db/sandbox/SqlCheck.h"

#include "db/sandbox/DictionaryColumns.h"
#include "db/sandbox/DictionaryViews.h"
#include "db/sandbox/OraError.h"
#include "db/sandbox/Privileges.h"
#include "db/sandbox/SelectParser.h"
#include "db/sandbox/TableData.h"

#include <algorithm>

namespace tamrel::sandbox {
namespace {

struct Source {
    std::string qualifier; // the alias, or the name as written
    std::string owner;     // as written, for OWNER.NAME.COLUMN
    std::string name;
    QueryShape shape;
};

struct Scope {
    std::vector<Source> sources;
    const Scope* outer = nullptr;
};

bool Has(const QueryShape& shape, const std::string& column) {
    return std::find(shape.columns.begin(), shape.columns.end(), column) != shape.columns.end();
}

bool IsPseudoColumn(const std::string& name) {
    static const char* const kNames[] = {
        "ROWNUM",     "SYSDATE",         "USER",         "UID",        "SYSTIMESTAMP",
        "LEVEL",      "ROWID",           "CURRENT_DATE", "ORA_ROWSCN", "LOCALTIMESTAMP",
        "DBTIMEZONE", "SESSIONTIMEZONE", "TRUE",         "FALSE",      "CURRENT_TIMESTAMP"};
    for (const char* n : kNames)
        if (name == n)
            return true;
    return false;
}

// How deep views over views are followed to learn their columns.
thread_local int t_viewDepth = 0;

class CChecker {
public:
    CChecker(CExecContext& ctx, const CheckOptions& options) : m_ctx(ctx), m_options(options) {}

    QueryShape Query(const SelectQuery& q, const Scope* outer) {
        QueryShape result;
        bool first = true;
        for (const SelectQuery* block = &q; block; block = block->unionAll.get()) {
            QueryShape shape = Block(*block, outer, first ? &q.orderBy : nullptr);
            if (first)
                result = std::move(shape);
            first = false;
        }
        return result;
    }

    Source Table(const std::string& owner, const std::string& name, const std::string& alias,
                 const std::string& privilege) {
        auto obj = ResolveObject(m_ctx.store, owner, name, m_options.owner);
        if (!obj)
            ThrowOra(942, MissingObjectName(owner, name, m_options.owner));
        if (!CanAccess(m_ctx.db, m_options.owner, false, *obj, privilege, true)) {
            if (m_options.view && CanAccess(m_ctx.db, m_options.owner, false, *obj, privilege, false))
                ThrowOra(1031);
            ThrowOra(942, MissingObjectName(owner, name, m_options.owner));
        }
        return {alias.empty() ? name : alias, alias.empty() ? owner : std::string(), name, ObjectShape(m_ctx, *obj)};
    }

    void Expr(const ExprP& e, const Scope& scope) {
        if (!e)
            return;
        if (e->kind == ExprKind::Column)
            Column(e->qualifier, e->text, scope);
        if (e->kind == ExprKind::Subquery && e->subquery)
            Query(*e->subquery, &scope);
        for (const auto& a : e->args)
            Expr(a, scope);
    }

    void Column(const std::string& qualifier, const std::string& name, const Scope& scope) {
        const bool local = m_options.locals != nullptr;
        if (qualifier.empty()) {
            if (IsPseudoColumn(name))
                return;
            for (const Scope* s = &scope; s; s = s->outer) {
                int found = 0;
                bool open = false;
                for (const auto& src : s->sources) {
                    open = open || src.shape.open;
                    found += !src.shape.open && Has(src.shape, name);
                }
                if (found > 1)
                    ThrowOra(918);
                if (found == 1 || open)
                    return;
            }
            if (local && m_options.locals->count(name))
                return;
            ThrowOra(904, name);
        }
        for (const Scope* s = &scope; s; s = s->outer)
            for (const auto& src : s->sources) {
                bool named =
                    qualifier == src.qualifier || (!src.owner.empty() && qualifier == src.owner + "." + src.name);
                if (!named)
                    continue;
                if (src.shape.open || Has(src.shape, name))
                    return;
                ThrowOra(904, qualifier + "\".\"" + name);
            }
        // Not a table of the query: a record or package of a unit, a sequence, a
        // packaged constant, or a schema's object.
        const std::string head = qualifier.substr(0, qualifier.find('.'));
        if (local && (m_options.locals->count(qualifier) || m_options.locals->count(head)))
            return;
        if (name == "NEXTVAL" || name == "CURRVAL")
            return;
        if (ResolveObject(m_ctx.store, "", head, m_options.owner) || UserExists(m_ctx.store, head))
            return;
        ThrowOra(904, qualifier + "\".\"" + name);
    }

private:
    QueryShape Block(const SelectQuery& q, const Scope* outer, const std::vector<std::pair<ExprP, bool>>* orderBy) {
        Scope scope;
        scope.outer = outer;
        for (const auto& f : q.from) {
            if (f.subquery)
                scope.sources.push_back({f.alias, "", "", Query(*f.subquery, outer)});
            else
                scope.sources.push_back(Table(f.owner, f.name, f.alias, "SELECT"));
        }
        QueryShape out;
        for (const auto& item : q.items) {
            if (item.expr) {
                Expr(item.expr, scope);
                out.columns.push_back(item.alias);
                continue;
            }
            bool any = false;
            for (const auto& src : scope.sources) {
                const std::string& star = item.starQualifier;
                if (!star.empty() && star != src.qualifier && star != src.owner + "." + src.name)
                    continue;
                any = true;
                out.open = out.open || src.shape.open;
                out.columns.insert(out.columns.end(), src.shape.columns.begin(), src.shape.columns.end());
            }
            if (!any && !item.starQualifier.empty())
                ThrowOra(904, item.starQualifier);
        }
        Expr(q.where, scope);
        for (const auto& g : q.groupBy)
            Expr(g, scope);
        Expr(q.having, scope);
        if (orderBy)
            for (const auto& [e, desc] : *orderBy) {
                (void)desc;
                bool output = e->kind == ExprKind::Column && e->qualifier.empty() && Has(out, e->text);
                if (!output && !(e->kind == ExprKind::Literal && e->numeric))
                    Expr(e, scope);
            }
        return out;
    }

    CExecContext& m_ctx;
    const CheckOptions& m_options;
};

bool EndsTarget(const Token& t) {
    return (t.kind != TokKind::Ident && t.kind != TokKind::QuotedIdent) || t.Is("SET") || t.Is("WHERE") ||
           t.Is("VALUES") || t.Is("SELECT") || t.Is("RETURNING") || t.Is("RETURN") || t.Is("LOG");
}

} // namespace

QueryShape ObjectShape(CExecContext& ctx, const ObjectRef& obj) {
    QueryShape shape;
    if (obj.type == "TABLE") {
        for (const auto& c : LoadColumns(ctx.store, obj.id))
            shape.columns.push_back(c.name);
        return shape;
    }
    shape.open = true;
    if (obj.type != "VIEW")
        return shape;
    if (obj.owner == "SYS" && obj.text.empty()) {
        // Only views the facts cover are closed: a modelled view computes a few columns.
        std::vector<std::string> facts;
        const std::string view = obj.name.rfind("GV_$", 0) == 0 ? obj.name.substr(1) : obj.name;
        Relation rel;
        if (ReleaseColumns(view, ctx.Code(), facts) && BuildDictionaryView(ctx, obj.name, rel))
            return {rel.columns, false};
        return shape;
    }
    for (const auto& c : LoadColumns(ctx.store, obj.id))
        shape.columns.push_back(c.name);
    if (!shape.columns.empty()) {
        shape.open = false;
        return shape;
    }
    // A view made before its columns were kept: read its query again.
    if (t_viewDepth > 8)
        return shape;
    ++t_viewDepth;
    try {
        std::vector<Token> tokens;
        if (Tokenize(obj.text, tokens)) {
            CSqlCursor cur(obj.text, tokens);
            auto q = ParseQueryForCheck(cur);
            shape = CheckQuery(ctx, *q, {obj.owner, true, nullptr});
        }
    } catch (const COraError&) {
        shape = QueryShape{{}, true};
    }
    --t_viewDepth;
    return shape;
}

QueryShape CheckQuery(CExecContext& ctx, const SelectQuery& query, const CheckOptions& options) {
    CChecker checker(ctx, options);
    return checker.Query(query, nullptr);
}

void CheckDml(CExecContext& ctx, CSqlCursor& cur, const CheckOptions& options) {
    CChecker checker(ctx, options);
    std::string verb = cur.Next().text;
    if (verb == "INSERT")
        cur.Expect("INTO", 925);
    else if (verb == "DELETE")
        cur.Accept("FROM");
    auto [owner, name] = cur.QualifiedName(903);
    std::string alias;
    if (cur.PeekName() && !EndsTarget(cur.Peek()))
        alias = cur.Name();
    Scope scope;
    scope.sources.push_back(checker.Table(owner, name, alias, verb));
    const QueryShape& table = scope.sources.back().shape;
    auto column = [&](const std::string& c) {
        if (!table.open && !Has(table, c))
            ThrowOra(904, c);
    };
    if (verb == "INSERT") {
        if (cur.AcceptOp("(")) {
            do {
                column(cur.Name(904));
            } while (cur.AcceptOp(","));
            cur.ExpectOp(")", 907);
        }
        if (cur.Accept("VALUES")) {
            cur.ExpectOp("(", 906);
            do {
                checker.Expr(ParseExprForCheck(cur), Scope{});
            } while (cur.AcceptOp(","));
            cur.ExpectOp(")", 907);
        } else {
            checker.Query(*ParseQueryForCheck(cur), nullptr);
        }
        return;
    }
    if (verb == "UPDATE") {
        cur.Expect("SET", 971);
        if (cur.Peek().IsOp("("))
            return; // (a, b) = (SELECT ...): not read
        do {
            std::string c = cur.Name(904);
            if (cur.AcceptOp("."))
                c = cur.Name(904);
            column(c);
            cur.ExpectOp("=", 927);
            checker.Expr(ParseExprForCheck(cur), scope);
        } while (cur.AcceptOp(","));
    }
    if (cur.Accept("WHERE") && !(cur.PeekIs("CURRENT") && cur.PeekIs("OF", 1)))
        checker.Expr(ParseExprForCheck(cur), scope);
}

} // namespace tamrel::sandbox
