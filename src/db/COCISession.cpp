#include "db/COCISession.h"

#include "db/StatementRecorder.h"

#include <algorithm>

COCISession::COCISession() : m_pImpl(tamrel::db::ActiveDriver().CreateSession()) {}

COCISession::~COCISession() {
    if (m_pImpl && m_pImpl->IsConnected())
        m_pImpl->Disconnect();
    // The password is not kept longer than the object.
    std::fill(m_strPassword.begin(), m_strPassword.end(), '\0');
}

void COCISession::setPassword(const std::string& password) {
    std::fill(m_strPassword.begin(), m_strPassword.end(), '\0');
    m_strPassword = password;
}

int COCISession::startUp(bool, bool, bool, bool, bool) {
    const bool external = m_strUser == tamrel::db::kExternalUser;
    tamrel::db::ConnectParams params{.serviceName = m_strServiceName,
                                     .user = external ? std::string() : m_strUser,
                                     .password = external ? std::string() : m_strPassword,
                                     .mode = m_nConnectMode,
                                     .external = external};
    int status = m_pImpl->Connect(params);
    std::fill(params.password.begin(), params.password.end(), '\0');
    if (status != tamrel::db::kStatusSuccess)
        return status == 0 ? tamrel::db::kStatusError : status;
    // A connected session needs the password no more: it is not kept for the session's life
    // (connecting again takes setPassword again).
    std::fill(m_strPassword.begin(), m_strPassword.end(), '\0');
    m_strPassword.clear();
    tamrel::db::ServerVersion version = m_pImpl->Version();
    m_nMajorVersion = version.major;
    m_nMinorVersion = version.minor;
    m_strVersion = version.text;
    return 0;
}

int COCISession::shutDown() {
    if (m_pImpl->IsConnected())
        m_pImpl->Disconnect();
    return 0;
}

std::string COCISession::getLastError(int) const {
    return m_pImpl->LastError().text;
}

int COCISession::getSQLCode() const {
    return m_pImpl->LastError().code;
}

int COCISession::execute(const std::string& sql, CVarBindList*, void*) {
    return m_pImpl->Execute(sql);
}

std::string COCISession::getUser() const {
    return m_pImpl->IsConnected() ? m_pImpl->User() : m_strUser;
}

int COCISession::commit(int) {
    return m_pImpl->Commit();
}

bool COCISession::isSchemaAvailable(const std::string& owner, const std::string& name, bool) {
    return m_pImpl->ObjectExists(owner, name);
}

void COCISession::StartRecording(std::shared_ptr<tamrel::db::CStatementPlan> plan) {
    m_pImpl = tamrel::db::NewRecordingSession(std::move(m_pImpl), std::move(plan));
}

int COCISession::StartVirtual(std::shared_ptr<tamrel::db::CStatementPlan> plan, COCISession& server) {
    if (m_pImpl && m_pImpl->IsConnected())
        m_pImpl->Disconnect();
    std::fill(m_strPassword.begin(), m_strPassword.end(), '\0');
    m_strPassword.clear();
    tamrel::db::ISession* lookup = server.m_pImpl.get();
    m_pImpl = tamrel::db::NewVirtualSession(
        std::move(plan), m_strUser, lookup->Version(),
        [lookup](const std::string& owner, const std::string& name) { return lookup->ObjectExists(owner, name); });
    m_nMajorVersion = server.m_nMajorVersion;
    m_nMinorVersion = server.m_nMinorVersion;
    m_strVersion = server.m_strVersion;
    return 0;
}
