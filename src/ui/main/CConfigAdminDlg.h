#pragma once
// The configuration list window: the program's main window. It lists the configured
// databases, opens the wizard for a new or a listed one, removes entries and upgrades
// every checked database in one batch run, for which it is itself the installer's owner.
#include "config/ConfigEntry.h"
#include "installer/CCatalogInstaller.h"
#include "ui/support/CQtPhaseDisplay.h"
#include "ui/support/CQtProgressDisplay.h"

#include <QDialog>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class CColorListCtrl;
class QLabel;
class QProgressBar;
class QPushButton;
namespace Ui {
class Dialog21103;
}
namespace tamrel::ui {
class CLogBox;
}

class CConfigAdminDlg : public QDialog, public CCatalogInstaller {
    Q_OBJECT
public:
    enum Column { ColServiceName, ColUserName, ColAuthMode, ColDefaultTs, ColTemporaryTs, ColResult, ColCount };

    explicit CConfigAdminDlg(QWidget* parent = nullptr);
    ~CConfigAdminDlg() override;

    // Fills the list (and opens the wizard at once when it is empty); runs before the
    // window is first shown.
    bool OnInitDialog();
    // OnInitDialog, then the window runs modally.
    int DoModal();

    // Installer owner operations; callable from any thread.
    void AppendLog(const std::string& text) override;
    void ClearLog() override;
    bool PrepareTablespaces(COCISession* session) override;

    void LoadConfigListRows();

    void OnNewEntry();
    void OnReconfigureEntry();
    void OnRemoveEntry();
    void OnListClick();
    void OnHeaderItemClick(int section);
    void OnCloseButton();

    // The batch run.
    void OnBatchConfiguration();
    void OnCancelBatch();
    bool StartBatchThread();
    // From the start of a batch run until its worker has made its last call into the window.
    bool IsBatchActive() const { return m_bBatchActive; }

    // Verify: each database's catalog against the shipped one, on a worker, the state in
    // the result column and the findings in the log. The button takes the checked rows,
    // the list's context menu the selected ones.
    void OnVerifyChecked();
    void OnVerifySelected();
    bool IsVerifyActive() const { return m_bVerifyActive; }
    // Repair (the context menu's entry beside Verify): the selected rows whose last Verify
    // found a current version with something to mend, mended in place on the same worker
    // as Verify (CConfigAdminDlgRepair.cpp). CanRepairSelected is the entry's enabled state.
    void OnRepairSelected();
    bool CanRepairSelected() const;

    CColorListCtrl* List() const { return m_pList; }
    // Says why the sandbox is used when nobody chose it; null otherwise.
    QLabel* SandboxNote() const { return m_pSandboxNote; }
    tamrel::ui::CLogBox* LogBox() const { return m_pLogBox; }

protected:
    // Runs the installation wizard modally: for a new database (`entry` null) or with its
    // connection page filled from `entry`. Returns QDialog::Rejected when the wizard ended
    // with Cancel, otherwise QDialog::Accepted with the service name entered in
    // `serviceName`. The wizard's own file implements it.
    virtual int RunInstallWizard(const tamrel::ConfigEntry* entry, std::string& serviceName);

    // Starts the worker that runs BatchConfigurationThread; false when none could start.
    virtual bool LaunchBatchWorker();
    void BatchConfigurationThread();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void ConnectCommands();
    void InsertColumns();
    void FitWidthToColumns();
    int FitColumns();
    void ShowSandboxNote();
    void EnableEntryButtons(bool enable);
    bool RefuseDuringRun(const QString& text);
    bool RefuseDuringVerify(const QString& text);
    void OnListContextMenu(const QPoint& position);
    void StartVerify(const std::vector<int>& rows);
    void VerifyThread(std::vector<std::pair<int, std::string>> targets);
    std::vector<int> SelectedRepairableRows() const;
    void RepairThread(std::vector<std::pair<int, std::string>> targets);

    // The batch worker's reach into the window: each a blocking call run by the UI thread.
    void SetRunButtons(bool running);
    void ApplyRunButtons(bool running);
    void EndRun(int lastProcessed);
    int RowCount();
    bool RowChecked(int row);
    std::string RowServiceName(int row);
    void SetResultCell(int row, const std::string& text);
    void MarkRowInProgress(int row);
    void MarkLaterRowsFailed(int row);
    void ProcessBatchRow(int row);
    bool ConfirmSandboxByDefault();
    bool ConfirmBatch();
    bool SettledWithoutInstall(int row, const std::string& service);

    std::unique_ptr<Ui::Dialog21103> m_pForm;
    CColorListCtrl* m_pList = nullptr;
    tamrel::ui::CLogBox* m_pLogBox = nullptr;
    QLabel* m_pPhaseLine = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    QPushButton* m_pNewButton = nullptr;
    QPushButton* m_pReconfigureButton = nullptr;
    QPushButton* m_pRemoveButton = nullptr;
    QPushButton* m_pBatchButton = nullptr;
    QPushButton* m_pVerifyButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    std::unique_ptr<tamrel::ui::CQtPhaseDisplay> m_pPhaseDisplay;
    std::unique_ptr<tamrel::ui::CQtProgressDisplay> m_pProgressDisplay;

    tamrel::ConfigEntry m_currentEntry;
    std::thread m_batchThread;
    std::atomic<bool> m_bBatchActive{false};
    std::thread m_verifyThread;
    std::atomic<bool> m_bVerifyActive{false};
    std::atomic<bool> m_bVerifyAbort{false};
    // Services whose last Verify found a current version with findings a repair mends.
    std::set<std::string> m_repairable;
    bool m_bFittedToColumns = false;
    int m_nColumnsWidth = 0; // the columns' fitted widths together
    QLabel* m_pSandboxNote = nullptr;
    // The batch run's choice: only the databases whose catalog is not current.
    std::atomic<bool> m_bOnlyWhereNeeded{false};
};
