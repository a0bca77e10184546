// Repair: the selected rows whose last Verify found a current catalog with something to
// mend, repaired in place by the core's job on the Verify worker. The worker posts its log
// lines and each result; it never waits for the window.
#include "common/MessageService.h"
#include "installer/CatalogRepairJob.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "ui/main/CColorListCtrl.h"
#include "ui/main/CConfigAdminDlg.h"
#include "ui/main/VerifyStateText.h"
#include "ui/support/CLogBox.h"

#include <QMetaObject>

#include <algorithm>
#include <functional>
#include <system_error>

namespace {

// The engine of one repair: its log lines go to the window's log.
class CRepairEngine : public CCatalogInstaller {
public:
    explicit CRepairEngine(std::function<void(const std::string&)> log) : m_log(std::move(log)) {}
    void AppendLog(const std::string& text) override { m_log(text); }

private:
    std::function<void(const std::string&)> m_log;
};

// The result column's text after a repair: "Repaired", "Installation needed", or the state
// verify finds.
std::string ResultText(const tamrel::RepairReport& report) {
    switch (report.outcome) {
    case tamrel::RepairOutcome::Repaired:
        return report.Succeeded() ? tamrel::LoadStr(tamrel::str::kRepaired)
                                  : tamrel::ui::LocalizedStateText(report.after);
    case tamrel::RepairOutcome::Current:
        return tamrel::ui::LocalizedStateText(report.before);
    case tamrel::RepairOutcome::Refused:
        return tamrel::LoadStr(tamrel::str::kInstallationNeeded);
    default:
        return tamrel::LoadStr(tamrel::str::kFail);
    }
}

std::vector<std::string> RepairLines(const tamrel::RepairReport& report, const std::string& message) {
    std::vector<std::string> lines{report.service + ": " + ResultText(report)};
    for (const auto& item : report.mended)
        lines.push_back("  mended " + item.object + ": " + item.action);
    for (const auto& finding : report.leftAlone)
        lines.push_back("  left alone " + tamrel::FindingKindWord(finding.kind) + ": " + finding.text);
    if (!report.reason.empty())
        lines.push_back("  " + report.reason);
    if (!message.empty())
        lines.push_back("  " + message);
    return lines;
}

} // namespace

std::vector<int> CConfigAdminDlg::SelectedRepairableRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : m_pList->selectionModel()->selectedRows())
        if (m_repairable.count(m_pList->item(index.row(), ColServiceName)->text().toStdString()))
            rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool CConfigAdminDlg::CanRepairSelected() const {
    return !m_bBatchActive && !m_bVerifyActive && !m_bRunning && !SelectedRepairableRows().empty();
}

void CConfigAdminDlg::OnRepairSelected() {
    m_pPhaseLine->clear();
    if (!CanRepairSelected())
        return;
    if (m_verifyThread.joinable())
        m_verifyThread.join();
    std::vector<std::pair<int, std::string>> targets;
    const QString repairing = QString::fromStdString(tamrel::LoadStr(tamrel::str::kRepairing));
    for (int row : SelectedRepairableRows()) {
        targets.emplace_back(row, m_pList->item(row, ColServiceName)->text().toStdString());
        m_pList->item(row, ColResult)->setText(repairing);
    }
    m_pLogBox->Clear();
    m_bVerifyAbort = false;
    m_bVerifyActive = true;
    ApplyRunButtons(true);
    try {
        m_verifyThread = std::thread([this, targets] { RepairThread(targets); });
    } catch (const std::system_error&) {
        m_bVerifyActive = false;
        ApplyRunButtons(false);
        tamrel::ShowMessageId(tamrel::str::kFailedToCreateThread);
    }
}

void CConfigAdminDlg::RepairThread(std::vector<std::pair<int, std::string>> targets) {
    auto post = [this](std::function<void()> work) {
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
    };
    for (const auto& [row, service] : targets) {
        if (m_bVerifyAbort)
            break;
        // A failure is reported in the log and the row, not in a box the worker would wait for.
        tamrel::CKeptMessages messages;
        tamrel::CScopedThreadMessageService scope(&messages);
        CRepairEngine engine([this, post](const std::string& line) {
            post([this, line] { m_pLogBox->AppendLine(QString::fromStdString(line)); });
        });
        tamrel::RepairReport report;
        tamrel::RepairStoredEntry(engine, service, {}, report);
        const std::string result = ResultText(report);
        const std::vector<std::string> lines = RepairLines(report, report.Succeeded() ? "" : messages.First());
        const bool stillRepairable = report.outcome == tamrel::RepairOutcome::Failed;
        post([this, row = row, service = service, result, lines, stillRepairable] {
            if (!stillRepairable)
                m_repairable.erase(service);
            QTableWidgetItem* name = m_pList->item(row, ColServiceName);
            if (name && name->text().toStdString() == service)
                m_pList->item(row, ColResult)->setText(QString::fromStdString(result));
            for (const std::string& line : lines)
                m_pLogBox->AppendLine(QString::fromStdString(line));
        });
    }
    post([this] {
        ApplyRunButtons(false);
        m_bVerifyActive = false;
    });
}
