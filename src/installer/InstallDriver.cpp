// Install: the fixed sequence of installation steps with its abort check points.
#include "common/MessageService.h"
#include "db/COCISession.h"
#include "installer/CCatalogInstaller.h"
#include "installer/CatalogOwnerPassword.h"
#include "installer/InstallerMessages.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

using namespace tamrel;

bool CCatalogInstaller::AbortRequested() {
    if (!m_bAbort)
        return false;
    SetPhaseText(LoadStr(str::kAbortedByUser));
    return true;
}

bool CCatalogInstaller::FailStep(int phaseId, const char* logLine) {
    SetPhaseText(LoadStr(phaseId));
    AppendLog(logLine);
    installer::ShowPlain(LoadStr(str::kInstallationFailed));
    return false;
}

bool CCatalogInstaller::Install() {
    if (!m_pDbaSession) {
        installer::ShowPlain(LoadStr(str::kConnectionNotEstablished));
        return false;
    }
    if (m_pPlan)
        m_pDbaSession->StartRecording(m_pPlan);
    m_report.versionAfter.clear();
    m_report.step = "catalog owner password";
    // The password enters SQL unquoted: a wrong form stops the run before anything is changed.
    std::string password;
    if (!GetCatalogOwnerPassword(password))
        return false;

    m_strServerVersion =
        VersionLabel(m_pDbaSession->m_nMajorVersion, m_pDbaSession->m_nMinorVersion, m_strServerVersion);
    m_report.step = "tablespaces";
    if (!PrepareTablespaces(m_pDbaSession.get()))
        return false;
    if (AbortRequested())
        return false;

    m_report.step = "monitoring role";
    if (installer::EqualsNoCase(m_pDbaSession->getUser(), "SYS") && !CreateMonitoringRole(m_pDbaSession.get())) {
        SetPhaseText(LoadStr(str::kMonitoringRoleMissing));
        return false;
    }
    SetPhaseText(LoadStr(str::kCreatingUser));
    m_report.step = "catalog owner";
    if (!CreateCatalogOwner())
        return FailStep(str::kCreateUserFailed, "User creation failed.");
    if (AbortRequested())
        return false;
    m_report.step = "system views";
    if (!CreateSysViews(m_pDbaSession.get()))
        return FailStep(str::kCreateSystemViewFailed, "System View creation failed.");
    if (AbortRequested())
        return false;
    m_report.step = "system packages";
    if (!PublishSysPackages(m_pDbaSession.get()))
        return FailStep(str::kCreateSystemPackagesFailed, "System Packages creation failed.");
    if (AbortRequested())
        return false;

    m_report.step = "owner connection";
    if (!OpenOwnerSession())
        return false;
    if (AbortRequested()) {
        ReleaseSession(m_pOwnerSession);
        return false;
    }
    if (!RunOwnerSteps()) {
        SetPhaseText(LoadStr(str::kFailed));
        ReleaseSession(m_pOwnerSession);
        return false;
    }
    m_bSucceeded = true;
    m_report.step.clear();
    ReleaseSession(m_pOwnerSession);
    ReleaseDbaSession();
    return true;
}

bool CCatalogInstaller::OpenOwnerSession() {
    std::string password;
    if (!GetCatalogOwnerPassword(password))
        return false;
    std::string service = m_strServiceName == "(LOCAL)" ? std::string() : m_strServiceName;
    std::string errorText;
    if (m_pPlan) {
        // The owner may not exist yet: its statements are recorded as the server would get them.
        m_pOwnerSession = std::make_unique<COCISession>();
        m_pOwnerSession->setUser("TAMREL");
        m_pOwnerSession->StartVirtual(m_pPlan, *m_pDbaSession);
        SetSessionLanguage(*m_pOwnerSession);
        std::fill(password.begin(), password.end(), '\0');
        return true;
    }
    m_pOwnerSession = OpenSession(errorText, "TAMREL", password, service, tamrel::db::kModeDefault);
    std::fill(password.begin(), password.end(), '\0');
    if (m_pOwnerSession)
        return true;
    SetPhaseText(LoadStr(str::kConnectionNotEstablished));
    installer::ShowPlain(FormatStr(str::kCannotConnectAs, {"TAMREL"}) + errorText);
    return false;
}

bool CCatalogInstaller::RunOwnerSteps() {
    SetPhaseText(LoadStr(str::kCreatingTables));
    AppendLog("Creating required Tables");
    ShowProgress(true);
    m_report.step = "catalog tables";
    if (!CreateCatalogTables(m_pOwnerSession.get()))
        return false;

    SetPhaseText(LoadStr(str::kCreatingViews));
    AppendLog("Creating required Catalog Views");
    ShowProgress(true);
    m_report.step = "catalog views";
    if (!CreateCatalogViews(m_pOwnerSession.get()))
        return false;

    ShowProgress(false);
    SetPhaseText(LoadStr(str::kCreatingPlsqlObjects));
    AppendLog("Creating required PL/SQL Objects");
    ShowProgress(true);
    m_report.step = "PL/SQL objects";
    if (!CreatePLSQLObjects(m_pOwnerSession.get()))
        return false;

    ShowProgress(false);
    SetPhaseText(LoadStr(str::kCreatingVersionInfo));
    AppendLog("Creating Version Information");
    m_report.step = "version record";
    return CreateCatalogVersion(m_pOwnerSession.get());
}
