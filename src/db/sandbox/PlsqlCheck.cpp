#include "db/sandbox/PlsqlCheck.h"

#include "db/sandbox/Dictionary.h"
#include "db/sandbox/OraError.h"
#include "db/sandbox/Privileges.h"
#include "db/sandbox/SelectParser.h"
#include "db/sandbox/SqlCheck.h"

#include <set>

namespace tamrel::sandbox {
namespace {

bool IsName(const Token& t) {
    return t.kind == TokKind::Ident || t.kind == TokKind::QuotedIdent;
}

bool IsOneOf(const Token& t, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (t.Is(w))
            return true;
    return false;
}

bool IsTypeWord(const Token& t) {
    return IsOneOf(t, {"NUMBER",        "VARCHAR2", "VARCHAR",   "CHAR",        "NCHAR",     "NVARCHAR2",
                       "DATE",          "INTEGER",  "INT",       "PLS_INTEGER", "BOOLEAN",   "BINARY_INTEGER",
                       "RAW",           "LONG",     "CLOB",      "BLOB",        "NCLOB",     "TIMESTAMP",
                       "INTERVAL",      "NATURAL",  "NATURALN",  "POSITIVE",    "POSITIVEN", "ROWID",
                       "UROWID",        "FLOAT",    "REAL",      "DECIMAL",     "SMALLINT",  "SIMPLE_INTEGER",
                       "SYS_REFCURSOR", "CONSTANT", "EXCEPTION", "IN",          "OUT",       "NOCOPY"});
}

// Names the unit declares: subprograms, cursors, types, variables, constants,
// parameters, exceptions and loop records. Generous: a name taken for a declaration by
// mistake only lets the SQL of the unit use it.
void CollectDeclared(const std::vector<Token>& t, std::set<std::string>& out) {
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (!IsName(t[i]))
            continue;
        const Token& next = t[i + 1];
        const Token& after = i + 2 < t.size() ? t[i + 2] : t.back();
        bool declared = false;
        if (i > 0 && IsOneOf(t[i - 1], {"PROCEDURE", "FUNCTION", "CURSOR", "TYPE", "SUBTYPE", "PACKAGE", "BODY"}))
            declared = true;
        else if (IsName(next) && IsTypeWord(next))
            declared = true;
        else if (i > 0 && t[i - 1].Is("FOR") && next.Is("IN"))
            declared = true;
        else if (IsName(next) && (after.IsOp("%") || after.IsOp(";") || after.IsOp(":=") || after.Is("DEFAULT") ||
                                  (after.IsOp(".") && i + 4 < t.size() && t[i + 4].IsOp("%"))))
            declared = true;
        if (declared)
            out.insert(t[i].text);
    }
}

// Names after PROCEDURE and FUNCTION; with `definedOnly`, those whose heading goes on
// with IS or AS (a body) rather than ending with ";".
std::vector<std::pair<std::string, size_t>> Subprograms(const std::vector<Token>& t, bool definedOnly) {
    std::vector<std::pair<std::string, size_t>> out;
    for (size_t i = 1; i < t.size(); ++i) {
        if (!IsName(t[i]) || !IsOneOf(t[i - 1], {"PROCEDURE", "FUNCTION"}))
            continue;
        if (!definedOnly) {
            out.push_back({t[i].text, t[i].begin});
            continue;
        }
        int depth = 0;
        for (size_t j = i + 1; j < t.size() && t[j].kind != TokKind::End; ++j) {
            if (t[j].IsOp("("))
                ++depth;
            else if (t[j].IsOp(")"))
                --depth;
            else if (depth == 0 && t[j].IsOp(";"))
                break;
            else if (depth == 0 && (t[j].Is("IS") || t[j].Is("AS"))) {
                out.push_back({t[i].text, t[i].begin});
                break;
            }
        }
    }
    return out;
}

bool StartsStatement(const Token& previous) {
    return previous.IsOp(";") || previous.IsOp(">") || IsOneOf(previous, {"BEGIN", "THEN", "ELSE", "LOOP"});
}

struct SqlSpan {
    size_t begin; // first token
    size_t end;   // one past the last
};

// The SQL statements of the unit: DML and SELECT INTO as statements, cursor queries,
// the queries of cursor FOR loops and of OPEN ... FOR.
std::vector<SqlSpan> SqlStatements(const std::vector<Token>& t) {
    std::vector<SqlSpan> spans;
    for (size_t i = 1; i < t.size(); ++i) {
        const Token& w = t[i];
        if (!IsOneOf(w, {"SELECT", "INSERT", "UPDATE", "DELETE"}))
            continue;
        const Token& prev = t[i - 1];
        bool select = w.Is("SELECT");
        bool inParens = select && prev.IsOp("(") && i >= 2 && t[i - 2].Is("IN");
        bool query = select && (prev.Is("IS") || prev.Is("AS") || (prev.Is("FOR") && i >= 3 && t[i - 3].Is("OPEN")));
        if (!StartsStatement(prev) && !inParens && !query)
            continue;
        int depth = 0;
        size_t j = i;
        for (; j < t.size() && t[j].kind != TokKind::End; ++j) {
            if (t[j].IsOp("("))
                ++depth;
            else if (t[j].IsOp(")") && --depth < 0)
                break;
            else if (depth == 0 && t[j].IsOp(";"))
                break;
        }
        spans.push_back({i, j});
        i = j;
    }
    return spans;
}

// The statement's tokens as a cursor reads them; SELECT loses its INTO list.
std::vector<Token> StatementTokens(const std::vector<Token>& t, const SqlSpan& span) {
    std::vector<Token> out;
    bool select = t[span.begin].Is("SELECT");
    int depth = 0;
    bool skipping = false;
    for (size_t i = span.begin; i < span.end; ++i) {
        if (t[i].IsOp("("))
            ++depth;
        if (t[i].IsOp(")"))
            --depth;
        if (select && depth == 0 && (t[i].Is("INTO") || (t[i].Is("BULK") && t[i + 1].Is("COLLECT"))))
            skipping = true;
        if (skipping && depth == 0 && t[i].Is("FROM"))
            skipping = false;
        if (!skipping)
            out.push_back(t[i]);
    }
    Token end;
    end.begin = end.end = t[span.end].begin;
    out.push_back(end);
    return out;
}

bool IsStatementKeyword(const Token& t) {
    return IsOneOf(t, {"NULL",      "RETURN",    "RAISE",
                       "EXIT",      "COMMIT",    "ROLLBACK",
                       "SAVEPOINT", "GOTO",      "IF",
                       "LOOP",      "WHILE",     "FOR",
                       "CASE",      "OPEN",      "CLOSE",
                       "FETCH",     "EXECUTE",   "PIPE",
                       "DECLARE",   "BEGIN",     "END",
                       "SET",       "LOCK",      "MERGE",
                       "FORALL",    "CONTINUE",  "ELSIF",
                       "ELSE",      "WHEN",      "EXCEPTION",
                       "PRAGMA",    "PROCEDURE", "FUNCTION",
                       "CURSOR",    "TYPE",      "SUBTYPE",
                       "IS",        "AS",        "RAISE_APPLICATION_ERROR"});
}

} // namespace

std::vector<UnitError> CheckUnit(CExecContext& ctx, const std::string& owner, const std::string& name,
                                 const std::string& type, const std::string& source, const std::vector<Token>& t) {
    std::vector<UnitError> errors;
    std::set<std::string> locals = {name};
    CollectDeclared(t, locals);
    if (type == "PACKAGE BODY") {
        if (auto spec = FindObjectOfType(ctx.store, owner, name, "PACKAGE")) {
            std::vector<Token> specTokens;
            Tokenize(spec->text, specTokens);
            CollectDeclared(specTokens, locals);
            std::set<std::string> defined;
            for (const auto& [sub, at] : Subprograms(t, true))
                defined.insert(sub);
            for (const auto& [sub, at] : Subprograms(specTokens, false))
                if (!defined.count(sub))
                    errors.push_back({t.size() > 2 ? t[2].begin : 0,
                                      "PLS-00323: subprogram or cursor '" + sub +
                                          "' is declared in a package specification and must be defined in the "
                                          "package body"});
        }
    }

    std::vector<bool> inSql(t.size(), false);
    const CheckOptions options{owner, false, &locals};
    for (const SqlSpan& span : SqlStatements(t)) {
        for (size_t i = span.begin; i < span.end; ++i)
            inSql[i] = true;
        CSqlCursor cur(source, StatementTokens(t, span));
        try {
            if (t[span.begin].Is("SELECT"))
                CheckQuery(ctx, *ParseQueryForCheck(cur), options);
            else
                CheckDml(ctx, cur, options);
        } catch (const COraError& e) {
            // Only what name resolution finds; a statement the sandbox cannot read is
            // taken as the server would take it.
            if (e.code != 904 && e.code != 918 && e.code != 942)
                continue;
            errors.push_back({t[span.begin].begin, "PL/SQL: " + OraMessage(e.code, e.arg, ctx.Major())});
            errors.push_back({t[span.begin].begin, "PL/SQL: SQL Statement ignored"});
        }
    }

    // Calls of other units: PKG.NAME anywhere outside SQL, NAME(...) as a statement.
    // Any text from a SQL keyword to its statement's end counts as SQL here, so that a
    // statement the checks above did not take (after FORALL, say) is not read as calls.
    for (size_t i = 0; i < t.size(); ++i) {
        if (!IsOneOf(t[i], {"SELECT", "INSERT", "UPDATE", "DELETE", "MERGE"}) || (i > 0 && t[i - 1].IsOp(".")))
            continue;
        int depth = 0;
        for (; i < t.size() && t[i].kind != TokKind::End; ++i) {
            if (t[i].IsOp("("))
                ++depth;
            else if ((t[i].IsOp(")") && --depth < 0) || (depth == 0 && t[i].IsOp(";")))
                break;
            inSql[i] = true;
        }
    }
    for (size_t i = 0; i + 2 < t.size(); ++i) {
        if (inSql[i] || !IsName(t[i]) || (i > 0 && (t[i - 1].IsOp(".") || t[i - 1].IsOp("%"))))
            continue;
        const std::string& first = t[i].text;
        bool qualified = t[i + 1].IsOp(".") && IsName(t[i + 2]);
        bool call = i > 0 && StartsStatement(t[i - 1]) && (t[i + 1].IsOp("(") || t[i + 1].IsOp(";")) &&
                    !IsStatementKeyword(t[i]);
        if ((!qualified && !call) || locals.count(first))
            continue;
        std::string written = qualified ? first + "." + t[i + 2].text : first;
        auto obj = ResolveObject(ctx.store, "", first, owner);
        bool callable = obj && (obj->type == "PACKAGE" || obj->type == "PROCEDURE" || obj->type == "FUNCTION");
        // SYS's packages are PUBLIC's as a database is created; others need a grant
        // the owner holds without roles.
        if (obj && (!callable || obj->owner == "SYS" || CanAccess(ctx.db, owner, false, *obj, "EXECUTE", true)))
            continue;
        if (!obj && qualified && UserExists(ctx.store, first))
            continue;
        errors.push_back({t[i].begin, "PLS-00201: identifier '" + written + "' must be declared"});
        errors.push_back({t[i].begin, "PL/SQL: Statement ignored"});
    }
    (void)source;
    return errors;
}

} // namespace tamrel::sandbox
