// CREATE [OR REPLACE] [FORCE] VIEW: the text is stored; the objects it reads must
// exist and be visible to the view's owner through direct grants, and the columns it
// names must be theirs. The view keeps the names of its columns.
#include "db/sandbox/ExecContext.h"
#include "db/sandbox/OraError.h"
#include "db/sandbox/Privileges.h"
#include "db/sandbox/SchemaObjects.h"
#include "db/sandbox/SelectParser.h"
#include "db/sandbox/SqlCheck.h"

#include <set>

namespace tamrel::sandbox {
namespace {

struct TableRef {
    std::string owner;
    std::string name;
};

bool EndsTableList(const Token& t) {
    static const char* const kWords[] = {"WHERE", "GROUP",     "ORDER", "CONNECT", "START", "HAVING",    "UNION",
                                         "MINUS", "INTERSECT", "JOIN",  "INNER",   "LEFT",  "RIGHT",     "FULL",
                                         "CROSS", "NATURAL",   "ON",    "USING",   "WITH",  "PARTITION", "MODEL"};
    if (t.kind == TokKind::End || t.IsOp(")") || t.IsOp(";"))
        return true;
    for (const char* w : kWords)
        if (t.Is(w))
            return true;
    return false;
}

// Names read by FROM and JOIN clauses anywhere in the query, subqueries included.
// FROM inside EXTRACT(... FROM ...) or TRIM(... FROM ...) is not a table list.
std::vector<TableRef> ReferencedTables(CSqlCursor& cur, std::set<std::string>& cteNames) {
    std::vector<TableRef> refs;
    std::vector<bool> functionParens;
    struct Safe {
        const std::vector<Token>& v;
        const Token& operator[](size_t k) const { return k < v.size() ? v[k] : v.back(); }
        size_t size() const { return v.size(); }
    } toks{cur.Tokens()};
    for (size_t i = cur.Position(); i < toks.size() && toks[i].kind != TokKind::End; ++i) {
        const Token& t = toks[i];
        if (t.IsOp("(")) {
            functionParens.push_back(i > 0 && toks[i - 1].kind == TokKind::Ident &&
                                     (toks[i - 1].Is("EXTRACT") || toks[i - 1].Is("TRIM") ||
                                      toks[i - 1].Is("SUBSTRING") || toks[i - 1].Is("OVERLAY")));
            continue;
        }
        if (t.IsOp(")")) {
            if (!functionParens.empty())
                functionParens.pop_back();
            continue;
        }
        if (t.kind == TokKind::Ident && toks[i + 1].Is("AS") && toks[i + 2].IsOp("(") &&
            (i == 0 || toks[i - 1].Is("WITH") || toks[i - 1].IsOp(",")))
            cteNames.insert(t.text);
        bool opensList = t.Is("FROM") || t.Is("JOIN");
        if (!opensList || (!functionParens.empty() && functionParens.back()))
            continue;
        size_t j = i + 1;
        for (;;) {
            if (toks[j].IsOp("(") || (toks[j].kind != TokKind::Ident && toks[j].kind != TokKind::QuotedIdent))
                break;
            TableRef ref{"", toks[j].text};
            if (toks[j + 1].IsOp(".") &&
                (toks[j + 2].kind == TokKind::Ident || toks[j + 2].kind == TokKind::QuotedIdent)) {
                ref = {toks[j].text, toks[j + 2].text};
                j += 2;
            }
            refs.push_back(ref);
            ++j;
            if (toks[j].IsOp("@"))
                j += 2;
            if ((toks[j].kind == TokKind::Ident || toks[j].kind == TokKind::QuotedIdent) && !EndsTableList(toks[j]))
                ++j; // alias
            if (!t.Is("FROM") || !toks[j].IsOp(","))
                break;
            ++j;
        }
    }
    return refs;
}

void CheckQueryShape(CSqlCursor& cur) {
    const Token& first = cur.Peek();
    if (!first.Is("SELECT") && !first.Is("WITH") && !first.IsOp("("))
        ThrowOra(first.kind == TokKind::End ? 936 : 928);
    int depth = 0;
    bool sawFrom = false;
    for (size_t i = cur.Position(); i < cur.Tokens().size(); ++i) {
        const Token& t = cur.Tokens()[i];
        if (t.IsOp("("))
            ++depth;
        if (t.IsOp(")") && --depth < 0)
            ThrowOra(933);
        if (t.IsOp(";"))
            ThrowOra(911);
        sawFrom = sawFrom || t.Is("FROM");
    }
    if (depth > 0)
        ThrowOra(907);
    if (!sawFrom)
        ThrowOra(923);
}

} // namespace

void ExecCreateView(CExecContext& ctx, bool orReplace, size_t) {
    CSqlCursor& cur = ctx.cur;
    bool force = false;
    if (cur.Accept("FORCE"))
        force = true;
    else if (cur.Accept("NO"))
        cur.Expect("FORCE");
    else
        cur.Accept("NOFORCE");
    cur.Expect("VIEW", 901);
    auto [ownerWritten, name] = cur.QualifiedName(903);
    std::string owner = ownerWritten.empty() ? ctx.Schema() : ownerWritten;
    std::vector<ColumnDef> aliases;
    if (cur.AcceptOp("(")) {
        do {
            aliases.push_back({cur.Name(904), "", true, std::nullopt});
        } while (cur.AcceptOp(","));
        cur.ExpectOp(")", 907);
    }
    cur.Expect("AS", 905);
    size_t queryStart = cur.Position();
    CheckQueryShape(cur);
    std::set<std::string> cteNames;
    std::vector<TableRef> refs = ReferencedTables(cur, cteNames);
    ctx.ImplicitCommit();
    CheckCreatePrivilege(ctx, owner, "VIEW");
    if (!UserExists(ctx.store, owner))
        ThrowOra(1918, owner);
    std::string status = "VALID";
    for (const auto& ref : refs) {
        if (ref.owner.empty() && cteNames.count(ref.name))
            continue;
        auto obj = ResolveObject(ctx.store, ref.owner, ref.name, owner);
        bool visible = obj && CanAccess(ctx.db, owner, false, *obj, "SELECT", true);
        if (visible)
            continue;
        if (force) {
            status = "INVALID";
            continue;
        }
        if (obj && CanAccess(ctx.db, owner, false, *obj, "SELECT", false))
            ThrowOra(1031);
        ThrowOra(942);
    }
    if (status == "VALID") {
        CSqlCursor query(cur);
        query.Seek(queryStart);
        std::shared_ptr<SelectQuery> parsed;
        try {
            parsed = ParseQueryForCheck(query);
        } catch (const COraError&) {
            // A query the sandbox cannot read is taken as it is, its tables checked above.
        }
        try {
            QueryShape shape = parsed ? CheckQuery(ctx, *parsed, {owner, true, nullptr}) : QueryShape{{}, true};
            if (aliases.empty() && !shape.open)
                for (const auto& c : shape.columns)
                    aliases.push_back({c, "", true, std::nullopt});
        } catch (const COraError&) {
            if (!force)
                throw;
            status = "INVALID";
        }
    }
    auto existing = FindObject(ctx.store, owner, name);
    if (existing) {
        if (!orReplace || existing->type != "VIEW")
            ThrowOra(955);
        ctx.store.Exec("UPDATE objects SET text = ?, status = ? WHERE object_id = ?",
                       {cur.TextFrom(queryStart), status, std::to_string(existing->id)});
        ctx.store.Exec("DELETE FROM columns WHERE object_id = ?", {std::to_string(existing->id)});
        SaveColumns(ctx, existing->id, aliases);
        return;
    }
    long long id = InsertObject(ctx, owner, name, "VIEW", status, cur.TextFrom(queryStart), std::nullopt);
    SaveColumns(ctx, id, aliases);
    if (status == "INVALID")
        ctx.SetWithInfo();
}

} // namespace tamrel::sandbox
