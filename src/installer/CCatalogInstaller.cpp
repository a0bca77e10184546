#include "installer/CCatalogInstaller.h"

#include "db/COCISession.h"

#include <algorithm>

CCatalogInstaller::CCatalogInstaller() = default;

CCatalogInstaller::~CCatalogInstaller() {
    // An owner that goes away while it still holds sessions (a failed run keeps the DBA
    // session) must not leave connections behind.
    ReleaseSession(m_pOwnerSession);
    ReleaseSession(m_pDbaSession);
}

void CCatalogInstaller::AppendLog(const std::string&) {}

void CCatalogInstaller::ClearLog() {}

bool CCatalogInstaller::PrepareTablespaces(COCISession*) {
    return true;
}

void CCatalogInstaller::UpdateCursor() {
    if (m_bRunning)
        ShowBusyCursor();
}

std::string CCatalogInstaller::VersionLabel(int major, int minor, const std::string& previous) {
    if (major >= 10)
        return "10g";
    if (major == 9)
        return "9i";
    if (major == 8)
        return minor >= 1 ? "8i" : "8";
    if (major == 7)
        return "7";
    return previous;
}

void CCatalogInstaller::ReleaseSession(std::unique_ptr<COCISession>& session) {
    if (!session)
        return;
    session->shutDown();
    session.reset();
}

void CCatalogInstaller::AdoptDbaSession(std::unique_ptr<COCISession> session) {
    ReleaseDbaSession();
    m_pDbaSession = std::move(session);
}

void CCatalogInstaller::ReleaseDbaSession() {
    m_bConnected = false;
    ReleaseSession(m_pDbaSession);
}

void CCatalogInstaller::SetTargets(const std::string& serviceName, const std::string& defaultTablespace,
                                   const std::string& temporaryTablespace) {
    m_strServiceName = serviceName;
    m_strDefaultTablespace = defaultTablespace;
    m_strTemporaryTablespace = temporaryTablespace;
}

bool CCatalogInstaller::UseStoredTablespaces() {
    AppendLog("Install on existing Tablespace " + m_strDefaultTablespace);
    AppendLog("Install on existing Tablespace " + m_strTemporaryTablespace);
    return true;
}

void CCatalogInstaller::SetPhaseText(const std::string& text) {
    if (m_pPhaseCtrl)
        m_pPhaseCtrl->SetPhaseText(text);
}

void CCatalogInstaller::SetProgressRange(int high) {
    // The control takes the range in 16 bits.
    if (m_pProgressCtrl)
        m_pProgressCtrl->SetRange(std::clamp(high, 0, 65535));
}

void CCatalogInstaller::SetProgressPosition(int position) {
    if (m_pProgressCtrl)
        m_pProgressCtrl->SetPosition(position);
}

void CCatalogInstaller::StepProgress() {
    if (m_pProgressCtrl)
        m_pProgressCtrl->Step();
}

void CCatalogInstaller::ShowProgress(bool visible) {
    if (m_pProgressCtrl)
        m_pProgressCtrl->Show(visible);
}
