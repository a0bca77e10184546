#include "db/sandbox/SandboxStatement.h"

#include "db/sandbox/OraError.h"

namespace tamrel::sandbox {

int CSandboxStatement::Run(const std::string& sql) {
    m_result = {};
    m_nNext = 0;
    int status = RunSql(*m_core, sql, m_binds, &m_result, m_error);
    m_bExecuted = status != tamrel::db::kStatusError;
    return status;
}

int CSandboxStatement::ExecuteDirect(const std::string& sql) {
    m_binds.clear();
    m_bPrepared = false;
    return Run(sql);
}

int CSandboxStatement::Prepare(const std::string& sql) {
    m_strSql = sql;
    m_bPrepared = true;
    m_bExecuted = false;
    m_binds.clear();
    m_error = {};
    return tamrel::db::kStatusSuccess;
}

int CSandboxStatement::BindText(const std::string& placeholder, const std::string& value) {
    std::string name = placeholder;
    if (!name.empty() && name[0] == ':')
        name.erase(0, 1);
    if (!m_bPrepared || name.empty()) {
        m_error = {1036, OraMessage(1036, "", 10)};
        return tamrel::db::kStatusError;
    }
    m_binds[ToUpper(name)] = value;
    return tamrel::db::kStatusSuccess;
}

int CSandboxStatement::Execute() {
    if (!m_bPrepared) {
        m_error = {24337, "ORA-24337: statement handle not prepared"};
        return tamrel::db::kStatusError;
    }
    return Run(m_strSql);
}

int CSandboxStatement::Describe(std::vector<std::string>& columns) {
    if (!m_bExecuted) {
        m_error = {24338, "ORA-24338: statement handle not executed"};
        return tamrel::db::kStatusError;
    }
    columns = m_result.columns;
    return tamrel::db::kStatusSuccess;
}

int CSandboxStatement::Fetch(tamrel::db::Row& row) {
    if (!m_bExecuted) {
        m_error = {24338, "ORA-24338: statement handle not executed"};
        return tamrel::db::kStatusError;
    }
    if (m_nNext >= m_result.rows.size())
        return tamrel::db::kStatusNoData;
    row = m_result.rows[m_nNext++];
    return tamrel::db::kStatusSuccess;
}

} // namespace tamrel::sandbox
