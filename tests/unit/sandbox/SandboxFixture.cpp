#include "SandboxFixture.h"

namespace tamrel::test {

std::unique_ptr<COCISession> SandboxTest::Connect(const std::string& service, const std::string& user,
                                                  const std::string& password, int mode, std::string* error) {
    auto session = std::make_unique<COCISession>();
    session->m_bThreaded = true;
    session->setServiceName(service);
    session->setUser(user);
    session->setPassword(password);
    session->m_nConnectMode = mode;
    if (session->startUp(false, false, false, false, false) != 0) {
        if (error)
            *error = session->getLastError(1);
        return nullptr;
    }
    return session;
}

std::unique_ptr<COCISession> SandboxTest::Sys(const std::string& service) {
    return Connect(service, "SYS", "change_on_install", 2);
}

QueryRows SandboxTest::Query(COCISession& session, const std::string& sql,
                             const std::vector<std::pair<std::string, std::string>>& binds) {
    QueryRows out;
    COCIStmt stmt;
    auto fail = [&](int status) {
        out.status = status == 0 ? -1 : status;
        out.error = stmt.getLastError(1);
        out.code = stmt.getSQLCode();
        return out;
    };
    if (int s = stmt.startUp(&session, false))
        return fail(s);
    if (int s = stmt.prepare(sql))
        return fail(s);
    for (auto& [name, value] : binds) {
        void* handle = nullptr;
        if (int s = stmt.bind(&handle, name.c_str(), value.data(), static_cast<int>(value.size()), 1, nullptr, nullptr,
                              nullptr, 0))
            return fail(s);
    }
    if (int s = stmt.execute(0, 0, nullptr, nullptr, 0))
        return fail(s);
    if (int s = stmt.autoDefine())
        return fail(s);
    for (;;) {
        int s = stmt.fetch(1);
        if (s == 100)
            break;
        if (s != 0)
            return fail(s);
        std::vector<std::string> row;
        for (COCIDefineList* c = stmt.getDefineList(); c; c = c->m_pNext)
            row.push_back(c->toString(nullptr, nullptr));
        out.rows.push_back(row);
    }
    stmt.shutDown();
    return out;
}

int SandboxTest::Exec(COCISession& session, const std::string& sql, int* code, std::string* error) {
    COCIStmt stmt;
    if (stmt.startUp(&session, false) != 0)
        return -1;
    int status = stmt.execute(sql);
    if (code)
        *code = stmt.getSQLCode();
    if (error)
        *error = stmt.getLastError(1);
    return status;
}

} // namespace tamrel::test
