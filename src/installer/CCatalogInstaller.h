#pragma once
// The engine that installs or upgrades the catalog in one database. Owners (the list
// window's batch run, the wizard, the command line) derive from it, implement the
// three owner operations, connect the DBA session and call Install on a worker thread.
#include "installer/ProgressDisplay.h"

#include <atomic>
#include <string>

class COCISession;
class COCIStmt;
namespace tamrel {
class CSingleObjectBuffer;
struct TablespaceChoice;
namespace installer {
struct SingleObjectKind;
}
} // namespace tamrel

class CCatalogInstaller {
public:
    CCatalogInstaller();
    virtual ~CCatalogInstaller(); // shuts down and releases sessions still held

    // Owner operations.
    virtual void AppendLog(const std::string& text);
    virtual void ClearLog();
    virtual bool PrepareTablespaces(COCISession* session);

    void SetProgressCtrl(tamrel::IProgressDisplay* ctrl) { m_pProgressCtrl = ctrl; }
    void SetPhaseCtrl(tamrel::IPhaseDisplay* ctrl) { m_pPhaseCtrl = ctrl; }

    bool Install();
    // Shows the busy cursor while a run is active (the desktop program fills ShowBusyCursor).
    void UpdateCursor();

    COCISession* OpenSession(std::string& errorText, const std::string& user, const std::string& password,
                             const std::string& serviceName, int connectMode);

    bool CatalogOwnerExists();
    bool CreateCatalogOwner();
    bool CreateMonitoringRole(COCISession* session);
    bool CreateSysViews(COCISession* session);
    bool PublishSysPackages(COCISession* session);
    bool CreateCatalogTables(COCISession* session);
    bool CreateCatalogViews(COCISession* session);
    bool CreatePLSQLObjects(COCISession* session);
    bool CreateCatalogVersion(COCISession* session);

    // The server version label ("7", "8", "8i", "9i", "10g") of a release; `previous`
    // for releases below 7.
    static std::string VersionLabel(int major, int minor, const std::string& previous);

    std::string m_strDefaultTablespace;
    std::string m_strTemporaryTablespace;
    std::string m_strServiceName;
    COCISession* m_pDbaSession = nullptr;
    COCISession* m_pOwnerSession = nullptr;
    tamrel::IPhaseDisplay* m_pPhaseCtrl = nullptr;
    tamrel::IProgressDisplay* m_pProgressCtrl = nullptr;
    std::string m_strServerVersion;
    std::atomic<bool> m_bAbort{false};
    std::atomic<bool> m_bConnected{false};
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bSucceeded{false};

protected:
    virtual void ShowBusyCursor() {}

    // Progress helpers that tolerate missing controls.
    void SetPhaseText(const std::string& text);
    void SetProgressRange(int high);
    void SetProgressPosition(int position);
    void StepProgress();
    void ShowProgress(bool visible);

    // The wizard's preparation (the command line's too): logs existing tablespaces and
    // creates new ones on the DBA session, reporting a failure with phase, log and message.
    bool PrepareTablespaceChoices(tamrel::TablespaceChoice& defaultChoice, tamrel::TablespaceChoice& temporaryChoice);
    // One CREATE [TEMPORARY] TABLESPACE after the forms of its values are checked.
    bool CreateTablespace(tamrel::TablespaceChoice& choice);

    // Shuts a held session down, destroys it and clears the pointer.
    static void ReleaseSession(COCISession*& session);

private:
    enum class StatementOutcome { Next, SkipScript, Fail };

    // True when the DBA session's user is SYS (any case): grants to the monitoring role.
    bool DbaIsSys() const;
    bool RunTablePass(COCIStmt& stmt, const std::string& directory);
    bool RunTableScript(COCIStmt& stmt, const std::string& directory, const std::string& fileName);
    StatementOutcome RunTableStatement(COCIStmt& stmt, std::string statement, const std::string& scriptName);
    bool PublishSysObjects(COCISession* session, bool views);
    bool CreateSingleObjects(COCISession* session, const tamrel::installer::SingleObjectKind& kind);
    bool CreateSingleObject(COCIStmt& stmt, const tamrel::installer::SingleObjectKind& kind,
                            const std::string& fileName, const std::string& path, tamrel::CSingleObjectBuffer& buffer);

    // Reporting of a failed step of Install: phase text, log line and message.
    bool FailStep(int phaseId, const char* logLine);
    bool AbortRequested();
    bool OpenOwnerSession();
    bool RunOwnerSteps();
};
