#include "db/sandbox/SelectExecutor.h"

#include "db/sandbox/DictionaryViews.h"
#include "db/sandbox/OraError.h"
#include "db/sandbox/Privileges.h"
#include "db/sandbox/SelectParser.h"
#include "db/sandbox/SqlEval.h"
#include "db/sandbox/TableData.h"

#include <algorithm>
#include <map>

namespace tamrel::sandbox {
namespace {

Relation LoadView(CExecContext& ctx, const ObjectRef& view) {
    std::vector<Token> tokens;
    if (!Tokenize(view.text, tokens))
        ThrowOra(900);
    CSqlCursor cur(view.text, tokens);
    auto q = ParseQuery(cur);
    Relation rel = RunQuery(ctx, *q, false);
    auto names = ctx.store.Query("SELECT column_name FROM columns WHERE object_id = ? ORDER BY column_id",
                                 {std::to_string(view.id)});
    for (size_t i = 0; i < names.size() && i < rel.columns.size(); ++i)
        rel.columns[i] = names[i][0].value_or("");
    return rel;
}

Relation Product(const std::vector<Relation>& parts) {
    Relation out;
    out.rows.push_back({});
    for (const auto& p : parts) {
        out.columns.insert(out.columns.end(), p.columns.begin(), p.columns.end());
        out.qualifiers.insert(out.qualifiers.end(), p.qualifiers.begin(), p.qualifiers.end());
        out.open = out.open || p.open;
        std::vector<Row> next;
        for (const auto& left : out.rows)
            for (const auto& right : p.rows) {
                Row r = left;
                r.insert(r.end(), right.begin(), right.end());
                next.push_back(std::move(r));
            }
        out.rows = std::move(next);
    }
    return out;
}

Relation LoadFrom(CExecContext& ctx, const FromItem& f, bool checkPrivileges) {
    Relation rel;
    std::string qualifier = f.alias;
    if (f.subquery) {
        rel = RunQuery(ctx, *f.subquery, checkPrivileges);
    } else {
        rel = LoadObject(ctx, f.owner, f.name, checkPrivileges);
        if (qualifier.empty())
            qualifier = f.owner.empty() ? f.name : f.owner + "." + f.name;
    }
    rel.qualifiers.assign(rel.columns.size(), qualifier);
    return rel;
}

// The select list expanded: stars become column references.
std::vector<SelectItem> ExpandItems(const SelectQuery& q, const Relation& rel) {
    std::vector<SelectItem> items;
    for (const auto& item : q.items) {
        if (item.expr) {
            items.push_back(item);
            continue;
        }
        bool any = false;
        for (size_t i = 0; i < rel.columns.size(); ++i) {
            const std::string& qual = rel.qualifiers[i];
            if (!item.starQualifier.empty() && qual != item.starQualifier &&
                !(qual.size() > item.starQualifier.size() &&
                  qual.compare(qual.size() - item.starQualifier.size(), std::string::npos, item.starQualifier) == 0))
                continue;
            auto e = std::make_shared<Expr>();
            e->kind = ExprKind::Column;
            e->text = rel.columns[i];
            e->qualifier = qual;
            items.push_back({e, rel.columns[i], {}});
            any = true;
        }
        if (!any && !item.starQualifier.empty())
            ThrowOra(904, item.starQualifier);
    }
    return items;
}

std::vector<const Row*> Filter(CExecContext& ctx, const SelectQuery& q, const Relation& rel) {
    std::vector<const Row*> kept;
    for (const auto& row : rel.rows) {
        EvalEnv env{&ctx, &rel, &row, static_cast<long long>(kept.size()) + 1, nullptr};
        if (!q.where || IsTrue(Eval(q.where, env)))
            kept.push_back(&row);
    }
    return kept;
}

std::vector<Row> Project(CExecContext& ctx, const SelectQuery& q, const Relation& rel,
                         const std::vector<SelectItem>& items, const std::vector<const Row*>& kept) {
    bool aggregate = !q.groupBy.empty();
    for (const auto& item : items)
        aggregate = aggregate || ContainsAggregate(item.expr);
    std::vector<Row> out;
    if (!aggregate) {
        long long n = 0;
        for (const Row* row : kept) {
            EvalEnv env{&ctx, &rel, row, ++n, nullptr};
            Row r;
            for (const auto& item : items)
                r.push_back(Eval(item.expr, env));
            out.push_back(std::move(r));
        }
        return out;
    }
    std::vector<std::pair<Row, std::vector<const Row*>>> groups;
    if (q.groupBy.empty())
        groups.push_back({{}, kept});
    for (const Row* row : q.groupBy.empty() ? std::vector<const Row*>{} : kept) {
        EvalEnv env{&ctx, &rel, row, 0, nullptr};
        Row key;
        for (const auto& g : q.groupBy)
            key.push_back(Eval(g, env));
        auto it = std::find_if(groups.begin(), groups.end(), [&](auto& g) { return g.first == key; });
        if (it == groups.end())
            groups.push_back({key, {row}});
        else
            it->second.push_back(row);
    }
    for (const auto& g : groups) {
        EvalEnv env{&ctx, &rel, g.second.empty() ? nullptr : g.second.front(), 1, &g.second};
        Row r;
        for (const auto& item : items)
            r.push_back(Eval(item.expr, env));
        out.push_back(std::move(r));
    }
    return out;
}

// ORDER BY names output columns or positions.
void SortRows(CExecContext& ctx, const std::vector<std::pair<ExprP, bool>>& orderBy, Relation& out) {
    if (orderBy.empty())
        return;
    Relation keys = out;
    for (auto& [e, desc] : orderBy) {
        (void)desc;
        if (e->kind == ExprKind::Literal && e->numeric) {
            size_t pos = static_cast<size_t>(std::atoi(e->text.c_str()));
            if (pos < 1 || pos > out.columns.size())
                ThrowOra(1785);
        } else {
            CheckColumns(e, out, ctx);
        }
    }
    std::stable_sort(out.rows.begin(), out.rows.end(), [&](const Row& a, const Row& b) {
        for (auto& [e, desc] : orderBy) {
            Value va, vb;
            if (e->kind == ExprKind::Literal && e->numeric) {
                size_t pos = static_cast<size_t>(std::atoi(e->text.c_str())) - 1;
                va = a[pos], vb = b[pos];
            } else {
                va = Eval(e, {&ctx, &keys, &a, 0, nullptr});
                vb = Eval(e, {&ctx, &keys, &b, 0, nullptr});
            }
            int c = CompareValues(va, vb);
            if (c != 0)
                return desc ? c > 0 : c < 0;
        }
        return false;
    });
}

// What a block's WHERE requires of unqualified columns, from the terms joined by AND.
void CollectHints(const ExprP& e, SourceHints& hints) {
    if (!e || e->args.size() < 2)
        return;
    if (e->kind == ExprKind::Binary && e->text == "AND") {
        CollectHints(e->args[0], hints);
        CollectHints(e->args[1], hints);
        return;
    }
    const bool equals = e->kind == ExprKind::Binary && e->text == "=";
    const bool like = e->kind == ExprKind::Like && !e->negated && e->args.size() == 2;
    if (!equals && !like)
        return;
    const Expr* column = e->args[0].get();
    const Expr* value = e->args[1].get();
    if (equals && column && column->kind == ExprKind::Literal)
        std::swap(column, value);
    if (!column || !value || column->kind != ExprKind::Column || !column->qualifier.empty() ||
        value->kind != ExprKind::Literal || value->numeric)
        return;
    // A second term on the same column: the first is enough to narrow the rows.
    (equals ? hints.equals : hints.like).emplace(column->text, value->text);
}

// Sets the hints for the loading of one block's sources and puts the outer ones back.
class CSourceHintScope {
public:
    CSourceHintScope(CExecContext& ctx, SourceHints hints) : m_ctx(ctx), m_saved(std::move(ctx.hints)) {
        m_ctx.hints = std::move(hints);
    }
    ~CSourceHintScope() { m_ctx.hints = std::move(m_saved); }
    CSourceHintScope(const CSourceHintScope&) = delete;
    CSourceHintScope& operator=(const CSourceHintScope&) = delete;

private:
    CExecContext& m_ctx;
    SourceHints m_saved;
};

Relation RunBlock(CExecContext& ctx, const SelectQuery& q, bool checkPrivileges) {
    std::vector<Relation> parts;
    {
        SourceHints hints;
        if (q.from.size() == 1)
            CollectHints(q.where, hints);
        CSourceHintScope scope(ctx, std::move(hints));
        for (const auto& f : q.from)
            parts.push_back(LoadFrom(ctx, f, checkPrivileges));
    }
    Relation rel = parts.size() == 1 ? std::move(parts[0]) : Product(parts);
    std::vector<SelectItem> items = ExpandItems(q, rel);
    for (const auto& item : items)
        CheckColumns(item.expr, rel, ctx);
    CheckColumns(q.where, rel, ctx);
    for (const auto& g : q.groupBy)
        CheckColumns(g, rel, ctx);
    Relation out;
    for (const auto& item : items)
        out.columns.push_back(item.alias);
    out.qualifiers.assign(out.columns.size(), "");
    out.rows = Project(ctx, q, rel, items, Filter(ctx, q, rel));
    if (q.distinct) {
        std::vector<Row> unique;
        for (auto& r : out.rows)
            if (std::find(unique.begin(), unique.end(), r) == unique.end())
                unique.push_back(r);
        out.rows = std::move(unique);
    }
    return out;
}

} // namespace

Relation LoadObject(CExecContext& ctx, const std::string& owner, const std::string& name, bool checkPrivileges,
                    long long* objectId) {
    auto obj = ResolveObject(ctx.store, owner, name, ctx.Schema());
    if (!obj)
        ThrowOra(942, MissingObjectName(owner, name, ctx.Schema()));
    if (ctx.mountedPdb && !(obj->owner == "SYS" &&
                            (obj->name.rfind("V_$", 0) == 0 || obj->name.rfind("GV_$", 0) == 0 || obj->name == "DUAL")))
        ThrowOra(1219);
    if (checkPrivileges && !CanAccess(ctx.db, ctx.session.EffectiveUser(), ctx.session.sysdba, *obj, "SELECT", false))
        ThrowOra(942, MissingObjectName(owner, name, ctx.Schema()));
    if (objectId)
        *objectId = obj->id;
    Relation rel;
    if (obj->owner == "SYS" && obj->type == "VIEW") {
        if (!BuildDictionaryView(ctx, obj->name, rel))
            rel.open = true;
    } else if (obj->type == "TABLE") {
        for (const auto& c : LoadColumns(ctx.store, obj->id))
            rel.columns.push_back(c.name);
        for (auto& [rid, row] : VisibleRows(ctx.store, ctx.session, obj->id)) {
            row.resize(rel.columns.size());
            rel.rows.push_back(std::move(row));
        }
    } else if (obj->type == "VIEW") {
        rel = LoadView(ctx, *obj);
    } else {
        ThrowOra(942);
    }
    rel.qualifiers.assign(rel.columns.size(), "");
    return rel;
}

Relation RunQuery(CExecContext& ctx, const SelectQuery& q, bool checkPrivileges) {
    Relation out = RunBlock(ctx, q, checkPrivileges);
    for (const SelectQuery* next = q.unionAll.get(); next; next = next->unionAll.get()) {
        SelectQuery block = *next;
        block.orderBy.clear();
        Relation more = RunBlock(ctx, block, checkPrivileges);
        if (more.columns.size() != out.columns.size())
            ThrowOra(1789);
        out.rows.insert(out.rows.end(), more.rows.begin(), more.rows.end());
    }
    SortRows(ctx, q.orderBy, out);
    return out;
}

void ExecSelect(CExecContext& ctx) {
    auto q = ParseQuery(ctx.cur);
    if (ctx.cur.PeekIs("FOR"))
        ThrowOra(900);
    ctx.cur.ExpectEnd();
    ctx.result = RunQuery(ctx, *q);
}

} // namespace tamrel::sandbox
