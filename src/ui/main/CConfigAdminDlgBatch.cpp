// The batch run: upgrades the catalog on every checked database of the list, one after
// the other, on a worker thread, with the stored accounts.
#include "common/MessageService.h"
#include "db/DbDriver.h"
#include "installer/CatalogRepairJob.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "ui/main/CColorListCtrl.h"
#include "ui/main/CConfigAdminDlg.h"
#include "ui/support/UiThread.h"

#include <QPushButton>

#include <system_error>

using tamrel::ui::CallOnUiThread;
using tamrel::ui::CallOnUiThreadResult;

namespace {
const QColor kRunText(0, 0, 255);
const QColor kRunBack(255, 255, 0);
} // namespace

void CConfigAdminDlg::OnBatchConfiguration() {
    m_pPhaseLine->clear();
    if (m_pList->rowCount() == 0)
        return;
    // The worker of the last run may still be on its way out; it is done in a moment.
    if (m_bBatchActive)
        return;
    if (!ConfirmSandboxByDefault() || !ConfirmBatch())
        return;
    for (int row = 0; row < m_pList->rowCount(); ++row) {
        m_pList->item(row, ColResult)->setText(QString());
        m_pList->item(row, ColResult)->setToolTip(QString()); // a Verify's reason no longer holds
    }
    StartBatchThread();
}

// The command line refuses a batch on a sandbox nobody chose; here the user is asked.
bool CConfigAdminDlg::ConfirmSandboxByDefault() {
    const std::string notice = tamrel::db::SandboxByDefaultNotice();
    if (notice.empty())
        return true;
    const tamrel::Message question{.text = tamrel::FormatStr(tamrel::str::kAskBatchOnSandbox, {notice}),
                                   .buttons = tamrel::MsgButtons::YesNo,
                                   .icon = tamrel::MsgIcon::Exclamation,
                                   .defaultAnswer = tamrel::MsgAnswer::No};
    return tamrel::ShowMessage(question) == tamrel::MsgAnswer::Yes;
}

// The batch's own question, then what an upgrade costs the checked databases, and the choice of
// upgrading only those that need it (off: every checked database, as before).
bool CConfigAdminDlg::ConfirmBatch() {
    std::string services;
    for (int row = 0; row < m_pList->rowCount(); ++row)
        if (m_pList->item(row, ColServiceName)->checkState() == Qt::Checked)
            services += (services.empty() ? "" : ", ") + m_pList->item(row, ColServiceName)->text().toStdString();
    std::string text = tamrel::LoadStr(tamrel::str::kAskBatchUpgrade);
    if (!services.empty())
        text += "\n\n" + tamrel::FormatStr(tamrel::str::kBatchLosesRows, {services});
    bool onlyWhereNeeded = false;
    const tamrel::Message question{.text = text,
                                   .buttons = tamrel::MsgButtons::YesNo,
                                   .icon = tamrel::MsgIcon::Question,
                                   .defaultAnswer = tamrel::MsgAnswer::Yes};
    if (tamrel::ShowMessageWithOption(question, tamrel::LoadStr(tamrel::str::kBatchOnlyWhereNeeded), onlyWhereNeeded) !=
        tamrel::MsgAnswer::Yes)
        return false;
    m_bOnlyWhereNeeded = onlyWhereNeeded;
    return true;
}

void CConfigAdminDlg::OnCancelBatch() {
    m_bAbort = true;
    m_bVerifyAbort = true; // Cancel also stops a verification
}

bool CConfigAdminDlg::StartBatchThread() {
    m_bAbort = false;
    // A previous worker has made its last call into the window (the run is no longer
    // active), so joining it cannot wait on this thread.
    if (m_batchThread.joinable())
        m_batchThread.join();
    m_bBatchActive = true;
    if (!LaunchBatchWorker()) {
        m_bBatchActive = false;
        tamrel::ShowMessageId(tamrel::str::kFailedToCreateThread);
        return false;
    }
    return true;
}

bool CConfigAdminDlg::LaunchBatchWorker() {
    try {
        m_batchThread = std::thread([this] { BatchConfigurationThread(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CConfigAdminDlg::BatchConfigurationThread() {
    SetRunButtons(true);
    ClearLog();
    const int rows = RowCount();
    int lastProcessed = -1;
    for (int row = 0; row < rows; ++row) {
        if (!RowChecked(row))
            continue;
        lastProcessed = row;
        ProcessBatchRow(row);
        // Cancel stops the run after the entry in progress, however that entry ended.
        if (m_bAbort) {
            MarkLaterRowsFailed(row);
            break;
        }
    }
    EndRun(lastProcessed);
}

// One call, so that the run ends for the user and for the window at the same moment: a
// click on Batch Configuration once its button is back is never ignored. It is the last
// touch of the window; from here on the window may close and join this thread.
void CConfigAdminDlg::EndRun(int lastProcessed) {
    CallOnUiThread([this, lastProcessed] {
        ApplyRunButtons(false);
        if (lastProcessed >= 0)
            m_pList->ResetRowColors(lastProcessed);
        m_bBatchActive = false;
    });
}

// One checked row: the engine's run of the stored entry, with this window's controls. The
// abort flag is cleared once per run (StartBatchThread), never per entry, so a Cancel
// pressed while an entry is read or connected is not lost.
void CConfigAdminDlg::ProcessBatchRow(int row) {
    MarkRowInProgress(row);
    SetProgressCtrl(m_pProgressDisplay.get());
    SetPhaseCtrl(m_pPhaseDisplay.get());
    const std::string service = RowServiceName(row);
    if (m_bOnlyWhereNeeded && SettledWithoutInstall(row, service))
        return;
    const bool succeeded = RunStoredEntry(service);
    SetResultCell(row, tamrel::LoadStr(succeeded ? tamrel::str::kSuccess : tamrel::str::kFail));
}

// Only where needed, as the command line's batch --if-needed: the core's repair job on the
// stored entry leaves a current catalog alone and mends a current one's findings in place.
// True when that settled the row; another version goes on to the installation.
bool CConfigAdminDlg::SettledWithoutInstall(int row, const std::string& service) {
    AppendLog(service + " : verifying the catalog.");
    tamrel::RepairRequest request;
    request.tablespacesNeedInstallation = true;
    tamrel::RepairReport report;
    tamrel::RepairStoredEntry(*this, service, request, report);
    switch (report.outcome) {
    case tamrel::RepairOutcome::Current:
        AppendLog(service + " : catalog " + report.before.catalogVersion + " is current; unchanged.");
        AppendLog("");
        SetResultCell(row, tamrel::LoadStr(tamrel::str::kUnchanged));
        return true;
    case tamrel::RepairOutcome::Repaired:
    case tamrel::RepairOutcome::Failed:
        AppendLog(service + " : catalog " + report.before.catalogVersion +
                  (report.Succeeded()
                       ? " repaired in place (" + std::to_string(report.mended.size()) + " finding(s) mended)."
                       : " not repaired: " + report.reason));
        AppendLog("");
        SetResultCell(row, tamrel::LoadStr(report.Succeeded() ? tamrel::str::kRepaired : tamrel::str::kFail));
        return true;
    case tamrel::RepairOutcome::Unreachable:
        // Not connected: the message was shown; connecting again would only show it twice.
        if (Report().step == "list entry" || Report().step == "connect") {
            SetResultCell(row, tamrel::LoadStr(tamrel::str::kFail));
            return true;
        }
        break;
    default:
        break;
    }
    AppendLog(service + " : catalog " + tamrel::HealthWord(report.before.health) + " (" +
              (report.before.reason.empty() ? report.reason : report.before.reason) + ").");
    return false;
}

bool CConfigAdminDlg::PrepareTablespaces(COCISession*) {
    // The batch installs on the tablespaces stored with the entry; it never creates any.
    return UseStoredTablespaces();
}

void CConfigAdminDlg::SetRunButtons(bool running) {
    CallOnUiThread([this, running] { ApplyRunButtons(running); });
}

void CConfigAdminDlg::ApplyRunButtons(bool running) {
    m_pCloseButton->setEnabled(!running);
    m_pNewButton->setEnabled(!running);
    m_pRemoveButton->setEnabled(!running);
    m_pReconfigureButton->setEnabled(false);
    m_pBatchButton->setEnabled(!running);
    m_pVerifyButton->setEnabled(!running);
    m_pCancelButton->setEnabled(running);
}

int CConfigAdminDlg::RowCount() {
    return CallOnUiThreadResult([this] { return m_pList->rowCount(); });
}

bool CConfigAdminDlg::RowChecked(int row) {
    return CallOnUiThreadResult(
        [this, row] { return m_pList->item(row, ColServiceName)->checkState() == Qt::Checked; });
}

std::string CConfigAdminDlg::RowServiceName(int row) {
    return CallOnUiThreadResult([this, row] { return m_pList->item(row, ColServiceName)->text().toStdString(); });
}

void CConfigAdminDlg::SetResultCell(int row, const std::string& text) {
    CallOnUiThread([this, row, &text] { m_pList->item(row, ColResult)->setText(QString::fromStdString(text)); });
}

void CConfigAdminDlg::MarkRowInProgress(int row) {
    CallOnUiThread([this, row] {
        m_pList->scrollToItem(m_pList->item(row, ColServiceName));
        m_pList->SetRowColors(row, kRunText, kRunBack);
        m_pList->item(row, ColResult)->setText(QString::fromStdString(tamrel::LoadStr(tamrel::str::kProcessing)));
    });
}

void CConfigAdminDlg::MarkLaterRowsFailed(int row) {
    const std::string fail = tamrel::LoadStr(tamrel::str::kFail);
    const int rows = RowCount();
    for (int later = row + 1; later < rows; ++later)
        SetResultCell(later, fail);
}
