#pragma once
// One statement of a sandbox session: prepare, bind, execute, describe, fetch.
#include "db/DbDriver.h"
#include "db/sandbox/SandboxSession.h"

namespace tamrel::sandbox {

class CSandboxStatement : public tamrel::db::IStatement {
public:
    explicit CSandboxStatement(std::shared_ptr<CSessionCore> core) : m_core(std::move(core)) {}

    int ExecuteDirect(const std::string& sql) override;
    int Prepare(const std::string& sql) override;
    int BindText(const std::string& placeholder, const std::string& value) override;
    int Execute() override;
    int Describe(std::vector<std::string>& columns) override;
    int Fetch(tamrel::db::Row& row) override;
    const tamrel::db::DbError& LastError() const override { return m_error; }

private:
    int Run(const std::string& sql);

    std::shared_ptr<CSessionCore> m_core;
    std::string m_strSql;
    bool m_bPrepared = false;
    std::map<std::string, std::string> m_binds;
    Relation m_result;
    bool m_bExecuted = false;
    size_t m_nNext = 0;
    tamrel::db::DbError m_error;
};

} // namespace tamrel::sandbox
