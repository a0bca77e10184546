// INSERT, UPDATE, DELETE and LOCK TABLE. Changes stay private to the session until
// it commits; each table the session changes carries its row-exclusive lock.
#include "db/sandbox/ExecContext.h"
#include "db/sandbox/OraError.h"
#include "db/sandbox/Privileges.h"
#include "db/sandbox/SchemaObjects.h"
#include "db/sandbox/SelectExecutor.h"
#include "db/sandbox/SelectParser.h"
#include "db/sandbox/SqlEval.h"

#include <cstdlib>

namespace tamrel::sandbox {
namespace {

struct Target {
    ObjectRef obj;
    std::vector<ColumnDef> columns;
    std::string alias;
};

Target ResolveTable(CExecContext& ctx, const std::string& privilege) {
    auto [owner, name] = ctx.cur.QualifiedName(903);
    auto obj = ResolveObject(ctx.store, owner, name, ctx.Schema());
    if (!obj || !CanAccess(ctx.db, ctx.session.EffectiveUser(), ctx.session.sysdba, *obj, privilege, false)) {
        if (obj && CanAccess(ctx.db, ctx.session.EffectiveUser(), ctx.session.sysdba, *obj, "SELECT", false))
            ThrowOra(1031);
        ThrowOra(942, MissingObjectName(owner, name, ctx.Schema()));
    }
    if (obj->type == "VIEW")
        ThrowOra(1732);
    if (obj->type != "TABLE")
        ThrowOra(942);
    Target t{*obj, LoadColumns(ctx.store, obj->id), {}};
    if (ctx.cur.PeekName() && !ctx.cur.PeekIs("SET") && !ctx.cur.PeekIs("WHERE") && !ctx.cur.PeekIs("VALUES") &&
        !ctx.cur.PeekIs("SELECT"))
        t.alias = ctx.cur.Name();
    return t;
}

void TakeRowLock(CExecContext& ctx, long long objectId) {
    if (!ctx.db.TryLock(ctx.session.id, objectId, LockMode::RowExclusive))
        ThrowOra(54);
}

int Varchar2Length(const std::string& type) {
    for (const char* prefix : {"VARCHAR2(", "VARCHAR(", "CHAR(", "NVARCHAR2(", "NCHAR(", "RAW("})
        if (type.rfind(prefix, 0) == 0)
            return std::atoi(type.c_str() + std::string(prefix).size());
    return 0;
}

// Converts a value for a column, as the server does on insert and update.
Value Coerce(CExecContext& ctx, const Target& t, const ColumnDef& col, Value v) {
    std::string qualified = "\"" + t.obj.owner + "\".\"" + t.obj.name + "\".\"" + col.name + "\"";
    if (v && v->empty())
        v.reset();
    if (!v) {
        if (!col.nullable)
            ThrowOra(1400, qualified);
        return v;
    }
    bool numeric = col.type.rfind("NUMBER", 0) == 0 || col.type == "INTEGER" || col.type == "INT" ||
                   col.type == "SMALLINT" || col.type.rfind("FLOAT", 0) == 0 || col.type.rfind("DECIMAL", 0) == 0;
    if (numeric) {
        char* end = nullptr;
        double d = std::strtod(v->c_str(), &end);
        if (!end || *end != '\0')
            ThrowOra(1722);
        return FormatNumber(d);
    }
    int max = Varchar2Length(col.type);
    if (max > 0 && static_cast<int>(v->size()) > max) {
        if (ctx.Code() >= 101)
            throw COraError{12899,
                            {},
                            "ORA-12899: value too large for column " + qualified +
                                " (actual: " + std::to_string(v->size()) + ", maximum: " + std::to_string(max) + ")"};
        ThrowOra(1401);
    }
    return v;
}

void CheckKeys(CExecContext& ctx, const Target& t, const Row& row, long long skipRid) {
    auto keys = ctx.store.Query("SELECT columns FROM constraints WHERE object_id = ?", {std::to_string(t.obj.id)});
    if (keys.empty())
        return;
    auto existing = VisibleRows(ctx.store, ctx.session, t.obj.id);
    for (const auto& key : keys) {
        std::vector<size_t> idx;
        std::string list = key[0].value_or("");
        for (size_t start = 0; start <= list.size();) {
            size_t comma = list.find(',', start);
            std::string col = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            for (size_t i = 0; i < t.columns.size(); ++i)
                if (t.columns[i].name == col)
                    idx.push_back(i);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        for (const auto& [rid, other] : existing) {
            if (rid == skipRid)
                continue;
            bool same = true, anyValue = false;
            for (size_t i : idx) {
                same = same && i < other.size() && other[i] == row[i];
                anyValue = anyValue || row[i].has_value();
            }
            if (same && anyValue)
                ThrowOra(1, t.obj.owner + ".SYS_C00" + std::to_string(t.obj.id));
        }
    }
}

std::vector<size_t> InsertColumns(CExecContext& ctx, const Target& t) {
    std::vector<size_t> positions;
    if (!ctx.cur.AcceptOp("(")) {
        for (size_t i = 0; i < t.columns.size(); ++i)
            positions.push_back(i);
        return positions;
    }
    do {
        std::string name = ctx.cur.Name(904);
        if (ctx.cur.AcceptOp("."))
            name = ctx.cur.Name(904);
        size_t i = 0;
        while (i < t.columns.size() && t.columns[i].name != name)
            ++i;
        if (i == t.columns.size())
            ThrowOra(904, name);
        positions.push_back(i);
    } while (ctx.cur.AcceptOp(","));
    ctx.cur.ExpectOp(")", 907);
    return positions;
}

Value DefaultValue(CExecContext& ctx, const ColumnDef& col) {
    if (!col.defaultText)
        return std::nullopt;
    std::vector<Token> toks;
    if (!Tokenize(*col.defaultText, toks))
        return std::nullopt;
    CSqlCursor cur(*col.defaultText, toks);
    return Eval(ParseExpr(cur), {&ctx, nullptr, nullptr, 0, nullptr});
}

} // namespace

void ExecInsert(CExecContext& ctx) {
    CSqlCursor& cur = ctx.cur;
    cur.Expect("INTO", 925);
    Target t = ResolveTable(ctx, "INSERT");
    std::vector<size_t> positions = InsertColumns(ctx, t);
    std::vector<Row> sourceRows;
    if (cur.Accept("VALUES")) {
        cur.ExpectOp("(", 906);
        Row values;
        do {
            values.push_back(Eval(ParseExpr(cur), {&ctx, nullptr, nullptr, 0, nullptr}));
        } while (cur.AcceptOp(","));
        cur.ExpectOp(")", 907);
        sourceRows.push_back(values);
    } else if (cur.PeekIs("SELECT") || cur.Peek().IsOp("(")) {
        sourceRows = RunQuery(ctx, *ParseQuery(cur)).rows;
    } else {
        ThrowOra(926);
    }
    cur.ExpectEnd();
    for (const auto& values : sourceRows) {
        if (values.size() < positions.size())
            ThrowOra(947);
        if (values.size() > positions.size())
            ThrowOra(913);
    }
    TakeRowLock(ctx, t.obj.id);
    for (const auto& values : sourceRows) {
        Row row(t.columns.size());
        std::vector<bool> given(t.columns.size(), false);
        for (size_t i = 0; i < positions.size(); ++i)
            row[positions[i]] = values[i], given[positions[i]] = true;
        for (size_t i = 0; i < row.size(); ++i) {
            if (!given[i])
                row[i] = DefaultValue(ctx, t.columns[i]);
            row[i] = Coerce(ctx, t, t.columns[i], row[i]);
        }
        CheckKeys(ctx, t, row, 0);
        ctx.session.pending[t.obj.id].inserted.push_back(std::move(row));
    }
}

namespace {

// Rows of the target matching WHERE, with their row ids.
std::vector<std::pair<long long, Row>> Matching(CExecContext& ctx, const Target& t, const ExprP& where) {
    Relation rel;
    for (const auto& c : t.columns)
        rel.columns.push_back(c.name);
    rel.qualifiers.assign(rel.columns.size(), t.alias.empty() ? t.obj.name : t.alias);
    CheckColumns(where, rel, ctx);
    std::vector<std::pair<long long, Row>> out;
    long long n = 0;
    for (auto& [rid, row] : VisibleRows(ctx.store, ctx.session, t.obj.id)) {
        row.resize(t.columns.size());
        EvalEnv env{&ctx, &rel, &row, ++n, nullptr};
        if (!where || IsTrue(Eval(where, env)))
            out.emplace_back(rid, row);
    }
    return out;
}

void Apply(CExecContext& ctx, long long objectId, long long rid, const Row* newRow) {
    PendingTable& p = ctx.session.pending[objectId];
    if (rid < 0) {
        size_t index = static_cast<size_t>(-rid - 1);
        if (newRow)
            p.inserted[index] = *newRow;
        else
            p.inserted[index] = Row{Value(std::string("\x01#deleted"))};
        return;
    }
    if (newRow)
        p.updated[rid] = *newRow;
    else
        p.deleted.insert(rid), p.updated.erase(rid);
}

void DropDeletedInserts(CExecContext& ctx, long long objectId) {
    auto& ins = ctx.session.pending[objectId].inserted;
    std::erase_if(ins, [](const Row& r) { return r.size() == 1 && r[0] && *r[0] == "\x01#deleted"; });
}

} // namespace

void ExecUpdate(CExecContext& ctx) {
    CSqlCursor& cur = ctx.cur;
    Target t = ResolveTable(ctx, "UPDATE");
    cur.Expect("SET", 971);
    std::vector<std::pair<size_t, ExprP>> sets;
    do {
        std::string name = cur.Name(904);
        if (cur.AcceptOp("."))
            name = cur.Name(904);
        size_t i = 0;
        while (i < t.columns.size() && t.columns[i].name != name)
            ++i;
        if (i == t.columns.size())
            ThrowOra(904, name);
        cur.ExpectOp("=", 927);
        sets.emplace_back(i, ParseExpr(cur));
    } while (cur.AcceptOp(","));
    ExprP where = cur.Accept("WHERE") ? ParseExpr(cur) : nullptr;
    cur.ExpectEnd();
    auto rows = Matching(ctx, t, where);
    Relation rel;
    for (const auto& c : t.columns)
        rel.columns.push_back(c.name);
    rel.qualifiers.assign(rel.columns.size(), t.alias.empty() ? t.obj.name : t.alias);
    std::vector<std::pair<long long, Row>> changed;
    for (auto& [rid, row] : rows) {
        Row next = row;
        for (auto& [i, e] : sets)
            next[i] = Coerce(ctx, t, t.columns[i], Eval(e, {&ctx, &rel, &row, 0, nullptr}));
        changed.emplace_back(rid, std::move(next));
    }
    if (changed.empty())
        return;
    TakeRowLock(ctx, t.obj.id);
    for (auto& [rid, row] : changed)
        CheckKeys(ctx, t, row, rid);
    for (auto& [rid, row] : changed)
        Apply(ctx, t.obj.id, rid, &row);
}

void ExecDelete(CExecContext& ctx) {
    CSqlCursor& cur = ctx.cur;
    cur.Accept("FROM");
    Target t = ResolveTable(ctx, "DELETE");
    ExprP where = cur.Accept("WHERE") ? ParseExpr(cur) : nullptr;
    cur.ExpectEnd();
    auto rows = Matching(ctx, t, where);
    TakeRowLock(ctx, t.obj.id);
    for (auto& [rid, row] : rows)
        Apply(ctx, t.obj.id, rid, nullptr);
    DropDeletedInserts(ctx, t.obj.id);
}

void ExecLockTable(CExecContext& ctx) {
    CSqlCursor& cur = ctx.cur;
    cur.Expect("TABLE", 905);
    std::vector<ObjectRef> tables;
    do {
        auto [owner, name] = cur.QualifiedName(903);
        auto obj = ResolveObject(ctx.store, owner, name, ctx.Schema());
        if (!obj || (obj->type != "TABLE" && obj->type != "VIEW"))
            ThrowOra(942);
        bool allowed = ctx.session.IsSys() || obj->owner == ctx.session.EffectiveUser() ||
                       HasSysPriv(ctx.db, ctx.session, "LOCK ANY TABLE");
        for (const char* p : {"SELECT", "INSERT", "UPDATE", "DELETE"})
            allowed = allowed || CanAccess(ctx.db, ctx.session.EffectiveUser(), false, *obj, p, false);
        if (!allowed)
            ThrowOra(942);
        tables.push_back(*obj);
    } while (cur.AcceptOp(","));
    cur.Expect("IN", 905);
    std::string mode;
    while (!cur.AtEnd() && !cur.PeekIs("MODE"))
        mode += (mode.empty() ? "" : " ") + cur.Next().text;
    cur.Expect("MODE", 905);
    if (mode != "EXCLUSIVE" && mode != "SHARE" && mode != "ROW SHARE" && mode != "ROW EXCLUSIVE" &&
        mode != "SHARE ROW EXCLUSIVE" && mode != "SHARE UPDATE")
        ThrowOra(905);
    if (cur.Accept("WAIT")) {
        if (cur.Peek().kind == TokKind::Number)
            cur.Next();
    } else {
        cur.Accept("NOWAIT");
    }
    cur.ExpectEnd();
    // A lock that would have to wait fails at once: the sandbox never blocks a caller.
    LockMode lock = mode == "EXCLUSIVE" || mode == "SHARE" || mode == "SHARE ROW EXCLUSIVE" ? LockMode::Exclusive
                                                                                            : LockMode::RowExclusive;
    for (const auto& t : tables)
        if (!ctx.db.TryLock(ctx.session.id, t.id, lock))
            ThrowOra(54);
}

} // namespace tamrel::sandbox
