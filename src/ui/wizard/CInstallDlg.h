#pragma once
// The installation wizard: six pages that connect to one database, show it, fix the
// catalog owner's tablespaces and install the catalog on a worker thread of its own.
// After a successful run it records the database in the list file.
#include "config/ConfigEntry.h"
#include "installer/CCatalogInstaller.h"
#include "installer/DbaWorkflow.h"
#include "installer/TablespacePlanner.h"
#include "ui/support/CWizardSheet.h"
#include "ui/wizard/CInstallPageConnection.h"
#include "ui/wizard/CInstallPageDBMSInfo.h"
#include "ui/wizard/CInstallPageInstall.h"
#include "ui/wizard/CInstallPageIntroduction.h"
#include "ui/wizard/CInstallPageTablespace.h"

#include <memory>
#include <thread>

namespace tamrel::ui {
class CQtPhaseDisplay;
class CQtProgressDisplay;
} // namespace tamrel::ui

class CInstallDlg : public CWizardSheet, public CCatalogInstaller {
    Q_OBJECT
public:
    CInstallDlg(const QString& caption, QWidget* parent = nullptr, int firstPage = 0);
    ~CInstallDlg() override;

    CInstallPageIntroduction m_pageIntroduction;
    CInstallPageConnection m_pageConnection;
    CInstallPageDBMSInfo m_pageDBMSInfo;
    CInstallPageTablespace m_pageDefaultTablespace;
    CInstallPageTablespace m_pageTemporaryTablespace;
    CInstallPageInstall m_pageInstall;
    // The install worker, from Start until it has ended and been joined.
    std::thread m_installThread;

    void AppendLog(const std::string& text) override;
    void ClearLog() override;
    bool PrepareTablespaces(COCISession* session) override;

    void SetInstallRunning(bool running);
    bool StartInstallThread();
    static int InstallThread(CInstallDlg* sheet);

    // True from Start until the worker has ended.
    bool IsWorkerActive() const { return m_installThread.joinable(); }

    void OnMouseMove() override;

    // The wizard's own refusals: a value the list file cannot hold, a close during a run.
    static std::string TooLongText(int fieldLabelId);
    static std::string PasswordTooLongText();
    // An Easy Connect string too long for the list file: its length and what to do instead.
    static std::string ConnectStringTooLongText(const std::string& connectString);
    static std::string StillRunningText();
    static std::string NotSavedText();

protected:
    void OnInitDialog() override;
    bool PreTranslateKey(QKeyEvent* event) override;
    bool CanClose() override { return !IsWorkerActive(); }
    void OnCloseRefused() override;
    void ShowBusyCursor() override;

private:
    void OnInstallThreadEnded();
    bool TakePageValues();
    bool SaveEntry();

    // What the worker uses, taken from the pages on the UI thread at Start.
    tamrel::TablespaceChoice m_defaultChoice;
    tamrel::TablespaceChoice m_temporaryChoice;
    tamrel::ConfigEntry m_entry{};
    // The account of the connection page, for a held session the server has ended.
    tamrel::DbaAccount m_account;
    // Install's result, written by the worker, read once it has ended.
    bool m_bInstallResult = false;
    // Set on the UI thread by the worker's last call; the worker only returns after it.
    bool m_bWorkerDone = true;
    // Whether the entry could be recorded after a successful run.
    bool m_bEntrySaved = false;

    std::unique_ptr<tamrel::ui::CQtPhaseDisplay> m_pPhaseDisplay;
    std::unique_ptr<tamrel::ui::CQtProgressDisplay> m_pProgressDisplay;
};

// The wizard a page belongs to.
inline CInstallDlg* InstallSheet(const CWizardPage* page) {
    return static_cast<CInstallDlg*>(page->Sheet());
}
