// The batch run: upgrades the catalog on every checked database of the list, one after
// the other, on a worker thread, with the stored accounts.
#include "common/MessageService.h"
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
    if (tamrel::ShowMessageId(tamrel::str::kAskBatchUpgrade, tamrel::MsgButtons::YesNo, tamrel::MsgIcon::Question) !=
        tamrel::MsgAnswer::Yes)
        return;
    for (int row = 0; row < m_pList->rowCount(); ++row)
        m_pList->item(row, ColResult)->setText(QString());
    StartBatchThread();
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
    const bool succeeded = RunStoredEntry(RowServiceName(row));
    SetResultCell(row, tamrel::LoadStr(succeeded ? tamrel::str::kSuccess : tamrel::str::kFail));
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
