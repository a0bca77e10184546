// CREATE [OR REPLACE] PACKAGE [BODY] / PROCEDURE / FUNCTION / TRIGGER / TYPE.
// Units are stored, not run: a text that does not close its block, a body without its
// specification or without a subprogram the specification declares, SQL naming what
// the owner cannot read, or a call of a unit that does not exist makes the unit
// INVALID with its errors, and the statement succeeds with information, as on a server.
#include "db/sandbox/ExecContext.h"
#include "db/sandbox/OraError.h"
#include "db/sandbox/PlsqlCheck.h"
#include "db/sandbox/Privileges.h"
#include "db/sandbox/SandboxSeeder.h"
#include "db/sandbox/SchemaObjects.h"

namespace tamrel::sandbox {
namespace {

struct CompileError {
    int line = 1;
    int position = 1;
    std::string text;
};

void LineAndColumn(const std::string& text, size_t offset, CompileError& e) {
    e.line = 1;
    e.position = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n')
            ++e.line, e.position = 1;
        else
            ++e.position;
    }
}

// Checks that the unit's text ends its block: "END [name];" closing every BEGIN.
std::optional<CompileError> CheckBlock(const std::string& text, const std::string& type, const std::vector<Token>& toks,
                                       bool lexOk, size_t lexBad) {
    CompileError e;
    if (!lexOk) {
        LineAndColumn(text, lexBad, e);
        e.text = "PLS-00103: Encountered the symbol \"end-of-file\" when expecting one of the following:";
        return e;
    }
    int depth = 0, begins = 0;
    size_t n = toks.size() - 1; // without End
    for (size_t i = 0; i < n; ++i) {
        const Token& t = toks[i];
        if (t.Is("BEGIN"))
            ++depth, ++begins;
        if (t.Is("CASE") && !(i > 0 && toks[i - 1].Is("END")))
            ++depth;
        if (t.Is("END") && !(toks[i + 1].Is("IF") || toks[i + 1].Is("LOOP") || toks[i + 1].Is("CASE")))
            --depth;
    }
    bool endsWithEnd = n >= 2 && toks[n - 1].IsOp(";") &&
                       (toks[n - 2].Is("END") || (n >= 3 && toks[n - 3].Is("END") && toks[n - 2].kind != TokKind::Op));
    bool spec = type == "PACKAGE" || type == "TYPE";
    bool body = type == "PACKAGE BODY" || type == "TYPE BODY";
    bool balanced = spec ? depth == -1 && begins == 0 : body ? (depth == -1 || depth == 0) : depth == 0 && begins > 0;
    if (type == "TYPE" && !endsWithEnd)
        return std::nullopt; // object types end with ")" and have no END
    if (endsWithEnd && balanced)
        return std::nullopt;
    LineAndColumn(text, text.size(), e);
    if (n > 0 && !toks[n - 1].IsOp(";") && toks[n - 1].kind == TokKind::Op)
        e.text = "PLS-00103: Encountered the symbol \"" + toks[n - 1].text + "\"";
    else
        e.text = "PLS-00103: Encountered the symbol \"end-of-file\" when expecting one of the following:";
    return e;
}

std::string UnitType(CSqlCursor& cur) {
    std::string type = cur.Next().text;
    if ((type == "PACKAGE" || type == "TYPE") && cur.Accept("BODY"))
        type += " BODY";
    return type;
}

} // namespace

void ExecCreatePlsql(CExecContext& ctx, bool orReplace, size_t createIndex) {
    CSqlCursor& cur = ctx.cur;
    std::string type = UnitType(cur);
    auto [ownerWritten, name] = cur.QualifiedName(903);
    std::string owner = ownerWritten.empty() ? ctx.Schema() : ownerWritten;
    std::string text = cur.TextFrom(createIndex);
    // The stored source starts at the unit type, as Oracle keeps it.
    size_t unitStart = createIndex + (orReplace ? 3 : 1);
    std::string source = cur.TextFrom(unitStart);
    ctx.ImplicitCommit();
    std::string kind = type == "TRIGGER" ? "TRIGGER" : (type.rfind("TYPE", 0) == 0 ? "TYPE" : "PROCEDURE");
    CheckCreatePrivilege(ctx, owner, kind);
    if (!UserExists(ctx.store, owner))
        ThrowOra(1918, owner);
    auto existing = FindObject(ctx.store, owner, name, ObjectNamespace(type));
    if (existing && (!orReplace || existing->type != type))
        ThrowOra(955);

    std::vector<Token> toks;
    size_t bad = 0;
    bool lexOk = Tokenize(source, toks, &bad);
    std::optional<CompileError> error = CheckBlock(source, type, toks, lexOk, bad);
    if (!error && (type == "PACKAGE BODY" || type == "TYPE BODY")) {
        std::string specType = type == "PACKAGE BODY" ? "PACKAGE" : "TYPE";
        if (!FindObjectOfType(ctx.store, owner, name, specType))
            error = CompileError{1, 14, "PLS-00304: cannot compile body of '" + name + "' without its specification"};
    }
    std::vector<CompileError> errors;
    if (error)
        errors.push_back(*error);
    else if (type == "PACKAGE" || type == "PACKAGE BODY" || type == "PROCEDURE" || type == "FUNCTION")
        for (auto& found : CheckUnit(ctx, owner, name, type, source, toks)) {
            CompileError e;
            LineAndColumn(source, found.offset, e);
            e.text = std::move(found.text);
            errors.push_back(std::move(e));
        }
    std::string status = errors.empty() ? "VALID" : "INVALID";
    if (existing) {
        ctx.store.Exec("UPDATE objects SET text = ?, status = ? WHERE object_id = ?",
                       {source, status, std::to_string(existing->id)});
        ctx.store.Exec("DELETE FROM errors WHERE owner = ? AND name = ? AND type = ?", {owner, name, type});
    } else {
        InsertObject(ctx, owner, name, type, status, source, std::nullopt);
    }
    if (errors.empty())
        return;
    int sequence = 0;
    for (const auto& e : errors)
        ctx.store.Exec("INSERT INTO errors VALUES(?, ?, ?, ?, ?, ?, ?)",
                       {owner, name, type, std::to_string(++sequence), std::to_string(e.line),
                        std::to_string(e.position), e.text});
    ctx.SetWithInfo();
}

} // namespace tamrel::sandbox
