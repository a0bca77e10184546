// The sandbox's SQL: tokenizer, query and expression parser, and the statement executors
// of one simulated database, on arbitrary text. The first byte picks the database
// (release); the rest is cut at lines "/" into statements run in one session as SYSDBA.
// Everything an input changes is rolled back afterwards, so inputs do not depend on
// one another.
#include "FuzzSupport.h"

#include "db/sandbox/ExecContext.h"
#include "db/sandbox/OraError.h"
#include "db/sandbox/SandboxApi.h"
#include "db/sandbox/SelectParser.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tamrel::sandbox;

namespace {

struct CFuzzDatabase {
    std::shared_ptr<CSandboxDatabase> db;
    CSessionState initial;
};

std::vector<CFuzzDatabase>& Databases() {
    static std::vector<CFuzzDatabase> databases = [] {
        tamrel::fuzz::UseScratchHome();
        std::string error;
        if (!EnsureSandbox(&error)) {
            std::fprintf(stderr, "no sandbox: %s\n", error.c_str());
            std::abort();
        }
        std::vector<CFuzzDatabase> out;
        for (const DatabaseInfo& info : ListDatabases()) {
            CFuzzDatabase d;
            d.db = OpenDatabase(info.service, &error);
            if (!d.db)
                continue;
            d.initial.user = d.initial.schema = "SYS";
            d.initial.sysdba = true;
            d.initial.id = d.db->AttachSession({"SYS", "SYS", "fuzz"});
            out.push_back(std::move(d));
        }
        if (out.empty())
            std::abort();
        return out;
    }();
    return databases;
}

// The parsers alone: a query, or an expression, on the statement's tokens.
void ParseOnly(const std::string& sql) {
    std::vector<Token> tokens;
    Tokenize(sql, tokens);
    if (tokens.empty() || tokens.back().kind != TokKind::End)
        std::abort();
    try {
        CSqlCursor cur(sql, tokens);
        if (cur.PeekIs("SELECT") || cur.Peek().IsOp("("))
            ParseQuery(cur);
        else
            ParseExpr(cur);
    } catch (const COraError&) {
    }
}

void Execute(CFuzzDatabase& d, CSessionState& session, const std::string& sql) {
    const std::map<std::string, std::string> binds = {{"1", "1"}, {"NAME", "TAMREL"}, {"B", "x"}};
    std::vector<Token> tokens;
    if (!Tokenize(sql, tokens) || tokens.front().kind == TokKind::End)
        return;
    try {
        CSqlCursor cur(sql, tokens);
        CExecContext ctx{*d.db, d.db->Store(), session, cur, binds, 0, {}, std::nullopt, {}};
        RunStatement(ctx);
    } catch (const COraError& e) {
        (void)OraMessage(e.code, e.arg, d.db->Major());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096)
        return 0;
    auto& databases = Databases();
    CFuzzDatabase& d = databases[data[0] % databases.size()];
    auto statements =
        tamrel::fuzz::SplitInput(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), "\n/\n", 8);
    std::lock_guard<std::recursive_mutex> guard(d.db->Mutex());
    CSessionState session = d.initial;
    {
        CStoreTxn txn(d.db->Store());
        for (std::string_view text : statements) {
            const std::string sql(text);
            ParseOnly(sql);
            Execute(d, session, sql);
        }
    } // rolled back
    d.db->ReleaseLocks(session.id);
    return 0;
}
