#include "db/StatementRecorder.h"

#include <cctype>

namespace tamrel::db {
namespace {

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}

size_t SkipSpace(const std::string& s, size_t i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    return i;
}

// True when the word at `i` is `word` (letter case ignored) and ends there.
bool WordAt(const std::string& s, size_t i, const char* word) {
    size_t n = 0;
    for (; word[n]; ++n)
        if (i + n >= s.size() || std::toupper(static_cast<unsigned char>(s[i + n])) != word[n])
            return false;
    return i + n >= s.size() || !IsWordChar(s[i + n]);
}

// The end of the password token at `i`: a quoted name or literal, or a bare word.
size_t TokenEnd(const std::string& s, size_t i) {
    if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
        const char quote = s[i];
        size_t end = s.find(quote, i + 1);
        return end == std::string::npos ? s.size() : end + 1;
    }
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])) && s[i] != ';')
        ++i;
    return i;
}

} // namespace

std::string MaskPasswords(const std::string& sql) {
    std::string out;
    out.reserve(sql.size());
    size_t i = 0;
    while (i < sql.size()) {
        const bool wordStart = i == 0 || !IsWordChar(sql[i - 1]);
        if (!wordStart || !WordAt(sql, i, "IDENTIFIED")) {
            out += sql[i++];
            continue;
        }
        size_t by = SkipSpace(sql, i + 10);
        if (by == i + 10 || !WordAt(sql, by, "BY")) {
            out += sql[i++];
            continue;
        }
        size_t token = SkipSpace(sql, by + 2);
        if (token == by + 2 || token >= sql.size()) {
            out += sql[i++];
            continue;
        }
        out.append(sql, i, token - i);
        if (WordAt(sql, token, "VALUES")) {
            size_t literal = SkipSpace(sql, token + 6);
            out.append(sql, token, literal - token);
            token = literal;
        }
        out += "********";
        i = TokenEnd(sql, token);
    }
    return out;
}

bool IsQueryStatement(const std::string& sql) {
    size_t i = SkipSpace(sql, 0);
    while (i < sql.size() && sql[i] == '(')
        i = SkipSpace(sql, i + 1);
    return WordAt(sql, i, "SELECT") || WordAt(sql, i, "WITH");
}

bool IsSessionStatement(const std::string& sql) {
    const size_t i = SkipSpace(sql, 0);
    if (WordAt(sql, i, "ROLLBACK"))
        return SkipSpace(sql, i + 8) >= sql.size();
    return WordAt(sql, i, "ALTER") && WordAt(sql, SkipSpace(sql, i + 5), "SESSION");
}

const char* StatementKindWord(const std::string& sql) {
    if (IsQueryStatement(sql))
        return "query";
    return IsSessionStatement(sql) ? "session" : "change";
}

} // namespace tamrel::db

namespace tamrel::db {
namespace {

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// One statement of a recording or virtual session. A query goes to the server's statement
// (a virtual session has none: no rows); anything else is recorded when executed.
class CRecordingStatement : public IStatement {
public:
    CRecordingStatement(std::unique_ptr<IStatement> server, std::shared_ptr<CStatementPlan> plan, std::string user)
        : m_pServer(std::move(server)), m_pPlan(std::move(plan)), m_strUser(std::move(user)) {}

    int ExecuteDirect(const std::string& sql) override {
        m_bLocal = !(m_pServer && IsQueryStatement(sql));
        if (!m_bLocal)
            return m_pServer->ExecuteDirect(sql);
        if (!IsQueryStatement(sql))
            m_pPlan->Add(m_strUser, sql);
        return kStatusSuccess;
    }
    int Prepare(const std::string& sql) override {
        m_strSql = sql;
        m_binds.clear();
        m_bLocal = !(m_pServer && IsQueryStatement(sql));
        return m_bLocal ? kStatusSuccess : m_pServer->Prepare(sql);
    }
    int BindText(const std::string& placeholder, const std::string& value) override {
        if (!m_bLocal)
            return m_pServer->BindText(placeholder, value);
        m_binds.emplace_back(placeholder, value);
        return kStatusSuccess;
    }
    int Execute() override {
        if (!m_bLocal)
            return m_pServer->Execute();
        if (!IsQueryStatement(m_strSql))
            m_pPlan->Add(m_strUser, m_strSql, m_binds);
        return kStatusSuccess;
    }
    int Describe(std::vector<std::string>& columns) override {
        if (!m_bLocal)
            return m_pServer->Describe(columns);
        columns.clear();
        return kStatusSuccess;
    }
    int Fetch(Row& row) override {
        if (!m_bLocal)
            return m_pServer->Fetch(row);
        row.clear();
        return kStatusNoData;
    }
    const DbError& LastError() const override { return m_bLocal || !m_pServer ? m_none : m_pServer->LastError(); }

private:
    std::unique_ptr<IStatement> m_pServer;
    std::shared_ptr<CStatementPlan> m_pPlan;
    std::string m_strUser;
    std::string m_strSql;
    std::vector<std::pair<std::string, std::string>> m_binds;
    bool m_bLocal = true;
    DbError m_none;
};

class CRecordingSession : public ISession {
public:
    CRecordingSession(std::unique_ptr<ISession> server, std::shared_ptr<CStatementPlan> plan)
        : m_pServer(std::move(server)), m_pPlan(std::move(plan)) {}

    int Connect(const ConnectParams& params) override { return m_pServer->Connect(params); }
    void Disconnect() override { m_pServer->Disconnect(); }
    bool IsConnected() const override { return m_pServer->IsConnected(); }
    int Execute(const std::string& sql) override {
        if (IsQueryStatement(sql))
            return m_pServer->Execute(sql);
        m_pPlan->Add(Upper(m_pServer->User()), sql);
        return kStatusSuccess;
    }
    int Commit() override { return kStatusSuccess; }
    std::unique_ptr<IStatement> CreateStatement() override {
        std::unique_ptr<IStatement> server = m_pServer->CreateStatement();
        if (!server)
            return nullptr;
        return std::make_unique<CRecordingStatement>(std::move(server), m_pPlan, Upper(m_pServer->User()));
    }
    ServerVersion Version() const override { return m_pServer->Version(); }
    std::string User() const override { return m_pServer->User(); }
    bool ObjectExists(const std::string& owner, const std::string& name) override {
        return m_pServer->ObjectExists(owner, name);
    }
    const DbError& LastError() const override { return m_pServer->LastError(); }

private:
    std::unique_ptr<ISession> m_pServer;
    std::shared_ptr<CStatementPlan> m_pPlan;
};

class CVirtualSession : public ISession {
public:
    CVirtualSession(std::shared_ptr<CStatementPlan> plan, std::string user, ServerVersion version,
                    std::function<bool(const std::string&, const std::string&)> objectExists)
        : m_pPlan(std::move(plan)), m_strUser(std::move(user)), m_version(std::move(version)),
          m_objectExists(std::move(objectExists)) {}

    int Connect(const ConnectParams&) override {
        m_bConnected = true;
        return kStatusSuccess;
    }
    void Disconnect() override { m_bConnected = false; }
    bool IsConnected() const override { return m_bConnected; }
    int Execute(const std::string& sql) override {
        if (!IsQueryStatement(sql))
            m_pPlan->Add(Upper(m_strUser), sql);
        return kStatusSuccess;
    }
    int Commit() override { return kStatusSuccess; }
    std::unique_ptr<IStatement> CreateStatement() override {
        return std::make_unique<CRecordingStatement>(nullptr, m_pPlan, Upper(m_strUser));
    }
    ServerVersion Version() const override { return m_version; }
    std::string User() const override { return m_strUser; }
    bool ObjectExists(const std::string& owner, const std::string& name) override {
        return m_objectExists && m_objectExists(owner, name);
    }
    const DbError& LastError() const override { return m_none; }

private:
    std::shared_ptr<CStatementPlan> m_pPlan;
    std::string m_strUser;
    ServerVersion m_version;
    std::function<bool(const std::string&, const std::string&)> m_objectExists;
    bool m_bConnected = true;
    DbError m_none;
};

} // namespace

void CStatementPlan::Add(const std::string& user, const std::string& sql,
                         const std::vector<std::pair<std::string, std::string>>& binds) {
    m_statements.push_back({user, MaskPasswords(sql), binds});
}

std::unique_ptr<ISession> NewRecordingSession(std::unique_ptr<ISession> server, std::shared_ptr<CStatementPlan> plan) {
    return std::make_unique<CRecordingSession>(std::move(server), std::move(plan));
}

std::unique_ptr<ISession> NewVirtualSession(std::shared_ptr<CStatementPlan> plan, const std::string& user,
                                            const ServerVersion& version,
                                            std::function<bool(const std::string&, const std::string&)> objectExists) {
    return std::make_unique<CVirtualSession>(std::move(plan), user, version, std::move(objectExists));
}

} // namespace tamrel::db
