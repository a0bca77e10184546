#pragma once
// The engine that installs or upgrades the catalog in one database. Owners (the list
// window's batch run, the wizard, the command line) derive from it, implement the
// three owner operations, connect the DBA session and call Install on a worker thread.
#include "installer/ProgressDisplay.h"
#include "installer/RunReport.h"

#include <atomic>
#include <memory>
#include <string>

class COCISession;
class COCIStmt;
namespace tamrel::db {
class CStatementPlan;
}
namespace tamrel {
class CSingleObjectBuffer;
struct ConfigEntry;
struct ConnectFeedback;
struct DbaAccount;
struct RepairWork;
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
    // Mends in place what `work` lists (RepairWork.h), in installation order: SYS objects on
    // the DBA session, catalog objects on a session of their owner. Nothing that exists and
    // is valid is dropped or replaced, and no existing table is touched. While a plan is set
    // it records instead, as Install does. The DBA session stays held. False after the message.
    bool Repair(const tamrel::RepairWork& work);
    // A plan instead of an installation (InstallPlan.h): while one is set, Install sends
    // only queries on the DBA session, records every other statement in `plan`, and runs
    // the owner's steps on a session with no server behind it. Null ends it.
    void SetPlan(std::shared_ptr<tamrel::db::CStatementPlan> plan) { m_pPlan = std::move(plan); }
    // Shows the busy cursor while a run is active (the desktop program fills ShowBusyCursor).
    void UpdateCursor();

    // Opens a session with the fixed language settings; null after filling `errorText`.
    std::unique_ptr<COCISession> OpenSession(std::string& errorText, const std::string& user,
                                             const std::string& password, const std::string& serviceName,
                                             int connectMode);

    // The connect-and-run workflow every front end shares (DbaWorkflow.cpp).
    // Opens the DBA session for `account` (released first if one is held), with the connect
    // mode rule, the language settings, the release check and the refusal of a container
    // database's root; the front end shows progress
    // and picks the failure message through `feedback`. False after the message; a session
    // of a server that is refused stays held until the next connection.
    bool ConnectDba(const tamrel::DbaAccount& account, const tamrel::ConnectFeedback& feedback);
    // One stored entry of a batch run: its start line, the entry read from the list file,
    // the connection, Install on the stored tablespaces, the success lines. True on success.
    bool RunStoredEntry(const std::string& serviceName);
    // The connection of a stored entry (as RunStoredEntry makes it): the entry read, its
    // account connected with the batch run's log lines, its service and tablespaces set as
    // the targets. False after the message.
    bool ConnectStoredEntry(const std::string& serviceName);
    // Before a new run on a held DBA session: when the server has ended it, connects once
    // more with `account` and says so in the log. False (after the message) when the
    // session is dead and cannot be opened again.
    bool ReviveDbaSession(const tamrel::DbaAccount& account);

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

    // The DBA session (null when none is held), and its release: shutDown, destroy, and
    // m_bConnected cleared. AdoptDbaSession replaces a held session.
    COCISession* DbaSession() const { return m_pDbaSession.get(); }
    void AdoptDbaSession(std::unique_ptr<COCISession> session);
    void ReleaseDbaSession();
    COCISession* OwnerSession() const { return m_pOwnerSession.get(); }

    // The run's state, for owners that are not derived from the engine.
    void SetTargets(const std::string& serviceName, const std::string& defaultTablespace,
                    const std::string& temporaryTablespace);
    const std::string& ServiceName() const { return m_strServiceName; }
    const std::string& DefaultTablespace() const { return m_strDefaultTablespace; }
    const std::string& TemporaryTablespace() const { return m_strTemporaryTablespace; }
    const std::string& ServerVersionLabel() const { return m_strServerVersion; }
    std::atomic<bool>& AbortFlag() { return m_bAbort; }
    void RequestAbort() { m_bAbort = true; }
    bool IsConnected() const { return m_bConnected; }
    bool IsRunning() const { return m_bRunning; }
    void SetRunning(bool running) { m_bRunning = running; }
    bool RunSucceeded() const { return m_bSucceeded; }
    // The step the last run ended in and the catalog versions around it.
    const tamrel::RunReport& Report() const { return m_report; }
    // Reads the catalog version row on the DBA session into the report (no message).
    void NoteVersionBefore();
    void ResetSucceeded() { m_bSucceeded = false; }

protected:
    virtual void ShowBusyCursor() {}
    // Called by RunStoredEntry once the entry's password is read (from the list or the
    // keyring), before anything is connected: the command line masks it in its output.
    virtual void OnStoredPasswordRead(const std::string&) {}

    std::string m_strDefaultTablespace;
    std::string m_strTemporaryTablespace;
    std::string m_strServiceName;
    tamrel::IPhaseDisplay* m_pPhaseCtrl = nullptr;
    tamrel::IProgressDisplay* m_pProgressCtrl = nullptr;
    std::string m_strServerVersion;
    std::atomic<bool> m_bAbort{false};
    std::atomic<bool> m_bConnected{false};
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bSucceeded{false};
    tamrel::RunReport m_report;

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

    // The batch run's preparation: installs on the stored tablespaces and says so.
    bool UseStoredTablespaces();

private:
    // Shuts a held session down and destroys it.
    static void ReleaseSession(std::unique_ptr<COCISession>& session);

    std::unique_ptr<COCISession> m_pDbaSession;
    std::unique_ptr<COCISession> m_pOwnerSession;
    std::shared_ptr<tamrel::db::CStatementPlan> m_pPlan;

    // The fixed language settings every session starts with.
    static void SetSessionLanguage(COCISession& session);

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
    // The parts of Repair (CatalogRepair.cpp, RepairTables.cpp).
    bool RepairOwnerGrants(const tamrel::RepairWork& work);
    bool RepairSysObjects(const tamrel::RepairWork& work);
    bool RepairOwnerObjects(const tamrel::RepairWork& work);
    bool RepairTables(COCISession* session, const tamrel::RepairWork& work);
    bool RepairTableScript(COCIStmt& stmt, const std::string& path, const tamrel::RepairWork& work);
    bool RepairSingleObjects(COCISession* session, const tamrel::installer::SingleObjectKind& kind,
                             const tamrel::RepairWork& work);
    bool AbortRequested();
    bool OpenOwnerSession();
    bool RunOwnerSteps();
};
