#include "db/COCIStmt.h"

#include "db/COCISession.h"

COCIStmt::COCIStmt() = default;
COCIStmt::~COCIStmt() = default;

int COCIStmt::Fail(int code, const std::string& text) {
    m_localError = {code, text};
    m_bLocalError = true;
    return tamrel::db::kStatusError;
}

int COCIStmt::startUp(COCISession* session, bool) {
    m_bLocalError = false;
    if (!session)
        return Fail(0, "No session.");
    m_pImpl = session->driverSession().CreateStatement();
    if (!m_pImpl)
        return Fail(0, "Cannot create a statement: " + session->getLastError(1));
    return 0;
}

int COCIStmt::shutDown() {
    m_defines.clear();
    m_pImpl.reset();
    return 0;
}

int COCIStmt::execute(const std::string& sql) {
    if (!m_pImpl)
        return Fail(0, "Statement not started.");
    m_bLocalError = false;
    m_defines.clear();
    return m_pImpl->ExecuteDirect(sql);
}

int COCIStmt::prepare(const std::string& sql) {
    if (!m_pImpl)
        return Fail(0, "Statement not started.");
    m_bLocalError = false;
    m_defines.clear();
    return m_pImpl->Prepare(sql);
}

int COCIStmt::bind(void** bindHandle, const char* placeholder, const void* value, int length, int externalType, void*,
                   void*, void*, int) {
    if (!m_pImpl)
        return Fail(0, "Statement not started.");
    if (!placeholder || (!value && length > 0) || length < 0 || externalType != 1)
        return Fail(0, "Unsupported bind.");
    m_bLocalError = false;
    std::string text(static_cast<const char*>(value), static_cast<size_t>(length));
    if (bindHandle)
        *bindHandle = nullptr;
    return m_pImpl->BindText(placeholder, text);
}

int COCIStmt::execute(int, int, void*, void*, int) {
    if (!m_pImpl)
        return Fail(0, "Statement not started.");
    m_bLocalError = false;
    return m_pImpl->Execute();
}

int COCIStmt::autoDefine() {
    if (!m_pImpl)
        return Fail(0, "Statement not started.");
    m_bLocalError = false;
    std::vector<std::string> columns;
    int status = m_pImpl->Describe(columns);
    if (status != 0)
        return status;
    m_defines.clear();
    for (auto& name : columns) {
        auto define = std::make_unique<COCIDefineList>();
        define->m_strName = name;
        if (!m_defines.empty())
            m_defines.back()->m_pNext = define.get();
        m_defines.push_back(std::move(define));
    }
    return 0;
}

int COCIStmt::fetch(int) {
    if (!m_pImpl)
        return Fail(0, "Statement not started.");
    m_bLocalError = false;
    tamrel::db::Row row;
    int status = m_pImpl->Fetch(row);
    if (status != 0)
        return status;
    for (size_t i = 0; i < m_defines.size(); ++i)
        m_defines[i]->m_value = i < row.size() ? row[i] : std::nullopt;
    return 0;
}

int COCIStmt::getSQLCode() const {
    if (m_bLocalError || !m_pImpl)
        return m_localError.code;
    return m_pImpl->LastError().code;
}

std::string COCIStmt::getLastError(int) const {
    if (m_bLocalError || !m_pImpl)
        return m_localError.text;
    return m_pImpl->LastError().text;
}
