// Verify: compares the catalog of listed databases with the shipped one, on a worker, with
// each entry's stored account. It only reads, so the worker never waits for the window: it
// posts each result and the window shows it when it comes.
#include "common/MessageService.h"
#include "installer/CatalogState.h"
#include "installer/CatalogVerify.h"
#include "installer/RepairWork.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "ui/main/CColorListCtrl.h"
#include "ui/main/CConfigAdminDlg.h"
#include "ui/main/VerifyStateText.h"
#include "ui/support/CLogBox.h"

#include <QMenu>
#include <QMetaObject>
#include <QPushButton>

#include <algorithm>
#include <system_error>

namespace {

QString Qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The log's account of one database: its state as the result column shows it, then one
// line per finding.
std::vector<std::string> ReportLines(const tamrel::VerifyReport& report) {
    std::string head = report.service + ": " + tamrel::ui::LocalizedStateText(report);
    if (!report.release.empty())
        head += " (release " + report.release + (report.container.empty() ? "" : ", " + report.container) + ")";
    std::vector<std::string> lines{head};
    if (report.health == tamrel::CatalogHealth::Unreachable) {
        if (!report.reason.empty())
            lines.push_back("  " + report.reason);
        return lines;
    }
    for (const tamrel::VerifyFinding& finding : report.findings)
        lines.push_back("  " + tamrel::FindingKindWord(finding.kind) +
                        (finding.object.empty() ? "" : " " + finding.object) + ": " + finding.text);
    return lines;
}

// Continuation lines of a wrapped finding stand under its text, clear of the head line.
const QString kFindingIndent = QStringLiteral("    ");

// The result cell's tooltip: the whole account of the log, as rich text so that the
// tooltip wraps it instead of showing one line as wide as the screen.
QString ToolTipText(const std::vector<std::string>& lines) {
    if (lines.empty())
        return {};
    QStringList paragraphs;
    for (const std::string& line : lines)
        paragraphs << Qs(line).trimmed().toHtmlEscaped();
    return QStringLiteral("<p>") + paragraphs.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
}

} // namespace

void CConfigAdminDlg::OnVerifyChecked() {
    std::vector<int> rows;
    for (int row = 0; row < m_pList->rowCount(); ++row)
        if (m_pList->item(row, ColServiceName)->checkState() == Qt::Checked)
            rows.push_back(row);
    StartVerify(rows);
}

void CConfigAdminDlg::OnVerifySelected() {
    std::vector<int> rows;
    for (const QModelIndex& index : m_pList->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    StartVerify(rows);
}

void CConfigAdminDlg::OnListContextMenu(const QPoint& position) {
    if (m_pList->rowCount() == 0)
        return;
    QMenu menu(this);
    QAction* verify = menu.addAction(QString::fromStdString(tamrel::LoadStr(tamrel::str::kVerify)));
    // The same rule as the button: nothing is verified while a run or a verification is on.
    verify->setEnabled(!m_bBatchActive && !m_bVerifyActive && !m_bRunning &&
                       !m_pList->selectionModel()->selectedRows().isEmpty());
    connect(verify, &QAction::triggered, this, [this] { OnVerifySelected(); });
    QAction* repair = menu.addAction(QString::fromStdString(tamrel::LoadStr(tamrel::str::kRepair)));
    repair->setEnabled(CanRepairSelected());
    connect(repair, &QAction::triggered, this, [this] { OnRepairSelected(); });
    menu.exec(m_pList->viewport()->mapToGlobal(position));
}

bool CConfigAdminDlg::RefuseDuringVerify(const QString& text) {
    if (!m_bVerifyActive)
        return false;
    tamrel::ShowMessage(text.toStdString(), tamrel::MsgButtons::Ok, tamrel::MsgIcon::Exclamation);
    return true;
}

void CConfigAdminDlg::StartVerify(const std::vector<int>& rows) {
    m_pPhaseLine->clear();
    if (rows.empty() || m_bBatchActive || m_bVerifyActive || m_bRunning)
        return;
    // The worker of the last verification has posted its end; it is on its way out.
    if (m_verifyThread.joinable())
        m_verifyThread.join();
    std::vector<std::pair<int, std::string>> targets;
    const QString verifying = QString::fromStdString(tamrel::LoadStr(tamrel::str::kVerifying));
    for (int row : rows) {
        targets.emplace_back(row, m_pList->item(row, ColServiceName)->text().toStdString());
        m_pList->item(row, ColResult)->setText(verifying);
        m_pList->item(row, ColResult)->setToolTip(QString());
    }
    m_pLogBox->Clear();
    m_bVerifyAbort = false;
    m_bVerifyActive = true;
    ApplyRunButtons(true);
    try {
        m_verifyThread = std::thread([this, targets] { VerifyThread(targets); });
    } catch (const std::system_error&) {
        m_bVerifyActive = false;
        ApplyRunButtons(false);
        for (int row : rows)
            m_pList->item(row, ColResult)->setText(QString());
        tamrel::ShowMessageId(tamrel::str::kFailedToCreateThread);
    }
}

void CConfigAdminDlg::VerifyThread(std::vector<std::pair<int, std::string>> targets) {
    tamrel::CShippedNamesCache shipped;
    for (const auto& [row, service] : targets) {
        tamrel::VerifyReport report;
        if (!m_bVerifyAbort)
            tamrel::VerifyStoredEntry(service, report, &m_bVerifyAbort, &shipped);
        // After Cancel the rows not reached keep no result rather than a false "Unreachable".
        const bool reached = !(m_bVerifyAbort && report.health == tamrel::CatalogHealth::Unreachable);
        const std::string state = reached ? tamrel::ui::LocalizedStateText(report) : std::string();
        const std::vector<std::string> lines = reached ? ReportLines(report) : std::vector<std::string>{};
        // Repair is offered for this row only where it would mend something in place.
        const bool repairable =
            reached && tamrel::RepairRefusal(report).empty() && !tamrel::PlanRepairWork(report).Empty();
        QMetaObject::invokeMethod(
            this,
            [this, row = row, service = service, state, lines, repairable] {
                if (repairable)
                    m_repairable.insert(service);
                else
                    m_repairable.erase(service);
                // The rows cannot change during a verification; the name is checked all the same.
                QTableWidgetItem* name = m_pList->item(row, ColServiceName);
                if (name && name->text().toStdString() == service) {
                    QTableWidgetItem* result = m_pList->item(row, ColResult);
                    result->setText(Qs(state));
                    result->setToolTip(ToolTipText(lines));
                }
                // A reason as long as a paragraph is read in full without scrolling sideways.
                for (const std::string& line : lines)
                    m_pLogBox->AppendWrapped(Qs(line), kFindingIndent);
            },
            Qt::QueuedConnection);
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            ApplyRunButtons(false);
            m_bVerifyActive = false;
        },
        Qt::QueuedConnection);
}
