#pragma once
// Statements recorded instead of sent: the text forms shared by the sandbox's journal
// and by a plan, so that both show a statement the same way.
#include "db/DbDriver.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tamrel::db {

// The text with every password after IDENTIFIED BY (or IDENTIFIED BY VALUES) replaced
// by ********, so that neither a journal nor a plan ever shows one.
std::string MaskPasswords(const std::string& sql);

// A statement that only reads: its first word (after any opening parenthesis) is SELECT
// or WITH. Everything else counts as a change.
bool IsQueryStatement(const std::string& sql);

// ALTER SESSION (the session's own language or format) and ROLLBACK (the session's own
// uncommitted work, undone; a client sends one when it logs off): neither changes what
// another session or a later one sees, so a run of only queries may send them.
bool IsSessionStatement(const std::string& sql);

// The journal's word for a statement: "query", "session" or "change".
const char* StatementKindWord(const std::string& sql);

} // namespace tamrel::db

namespace tamrel::db {

// A statement recorded instead of sent: the session's user (upper case) and the text
// with passwords masked; `binds` lists the values of a prepared statement's placeholders.
struct PlannedStatement {
    std::string user;
    std::string sql;
    std::vector<std::pair<std::string, std::string>> binds;
};

// The statements of a plan, in the order the sessions would have sent them.
class CStatementPlan {
public:
    void Add(const std::string& user, const std::string& sql,
             const std::vector<std::pair<std::string, std::string>>& binds = {});
    const std::vector<PlannedStatement>& Statements() const { return m_statements; }

private:
    std::vector<PlannedStatement> m_statements;
};

// A session that sends only queries to `server` and records every other statement in
// `plan`, answering it with success. A commit is not sent either: nothing is pending.
std::unique_ptr<ISession> NewRecordingSession(std::unique_ptr<ISession> server, std::shared_ptr<CStatementPlan> plan);

// A session with no server behind it (for an account that may not exist yet): it records
// every statement that is not a query, answers queries with no rows, and asks
// `objectExists` (the recording session's server) whether an object is there.
std::unique_ptr<ISession> NewVirtualSession(std::shared_ptr<CStatementPlan> plan, const std::string& user,
                                            const ServerVersion& version,
                                            std::function<bool(const std::string&, const std::string&)> objectExists);

} // namespace tamrel::db
