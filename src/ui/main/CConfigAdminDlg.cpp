#include "ui/main/CConfigAdminDlg.h"

#include "common/MessageService.h"
#include "config/ConfigList.h"
#include "installer/CatalogVerify.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "ui/main/CClientReportDlg.h"
#include "ui/main/CColorListCtrl.h"
#include "ui/main/CListItem.h"
#include "ui/support/AppIdentity.h"
#include "ui/support/CLogBox.h"
#include "ui/support/UiThread.h"
#include "ui_dialog21103.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace {

QString Qs(const std::string& text) {
    return QString::fromStdString(text);
}
QString StrQ(int id) {
    return Qs(tamrel::LoadStr(id));
}

} // namespace

CConfigAdminDlg::CConfigAdminDlg(QWidget* parent)
    : QDialog(parent), m_pForm(std::make_unique<Ui::Dialog21103>()), m_currentEntry(tamrel::MakeEmptyConfigEntry()) {
    m_pForm->setupUi(this);
    m_pList = m_pForm->ctl_1000;
    m_pLogBox = m_pForm->ctl_1921;
    m_pPhaseLine = m_pForm->ctl_1008;
    m_pProgressBar = m_pForm->ctl_1003;
    m_pNewButton = m_pForm->ctl_21303;
    m_pReconfigureButton = m_pForm->ctl_21308;
    m_pRemoveButton = m_pForm->ctl_21306;
    m_pBatchButton = m_pForm->ctl_21328;
    m_pVerifyButton = m_pForm->ctl_21340;
    m_pCancelButton = m_pForm->ctl_21307;
    m_pCloseButton = m_pForm->ctl_21309;
    m_pPhaseDisplay = std::make_unique<tamrel::ui::CQtPhaseDisplay>(m_pPhaseLine);
    m_pProgressDisplay = std::make_unique<tamrel::ui::CQtProgressDisplay>(m_pProgressBar);

    setWindowTitle(tamrel::ui::WindowTitle(windowTitle()));
    setWindowIcon(tamrel::ui::AppIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The installer shows the progress bar only while it works; keep its place meanwhile.
    QSizePolicy keepPlace = m_pProgressBar->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_pProgressBar->setSizePolicy(keepPlace);
    m_pProgressBar->hide();
    ShowSandboxNote();
    ConnectCommands();
    CClientReportDlg::AddHelpMenu(this);
    qApp->installEventFilter(this);
}

CConfigAdminDlg::~CConfigAdminDlg() {
    qApp->removeEventFilter(this);
    // The window cannot close while a run is active; only an application quitting around
    // a run gets here with one. The worker may be waiting for this thread, so keep serving it.
    if (m_bBatchActive) {
        m_bAbort = true;
        while (m_bBatchActive)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (m_batchThread.joinable())
        m_batchThread.join();
    // A verification only reads; it posts its results and never waits for this thread.
    m_bVerifyAbort = true;
    if (m_verifyThread.joinable())
        m_verifyThread.join();
}

// A sandbox nobody chose must not pass for the list's real databases: the title says
// "[Sandbox]", this line says why (the note the command line prints).
void CConfigAdminDlg::ShowSandboxNote() {
    m_pSandboxNote = tamrel::ui::CreateSandboxNote(this);
    if (auto* column = qobject_cast<QBoxLayout*>(layout()); column && m_pSandboxNote)
        column->insertWidget(0, m_pSandboxNote);
}

void CConfigAdminDlg::ConnectCommands() {
    connect(m_pNewButton, &QPushButton::clicked, this, [this] { OnNewEntry(); });
    connect(m_pReconfigureButton, &QPushButton::clicked, this, [this] { OnReconfigureEntry(); });
    connect(m_pRemoveButton, &QPushButton::clicked, this, [this] { OnRemoveEntry(); });
    connect(m_pBatchButton, &QPushButton::clicked, this, [this] { OnBatchConfiguration(); });
    connect(m_pCancelButton, &QPushButton::clicked, this, [this] { OnCancelBatch(); });
    connect(m_pVerifyButton, &QPushButton::clicked, this, [this] { OnVerifyChecked(); });
    m_pList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { OnListContextMenu(position); });
    connect(m_pCloseButton, &QPushButton::clicked, this, [this] { OnCloseButton(); });
    connect(m_pList, &CColorListCtrl::listClicked, this, [this] { OnListClick(); });
    connect(m_pList, &QTableWidget::cellDoubleClicked, this, [this] { OnReconfigureEntry(); });
    connect(m_pList->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { OnHeaderItemClick(section); });
}

bool CConfigAdminDlg::OnInitDialog() {
    m_pPhaseLine->clear();
    InsertColumns();
    LoadConfigListRows();
    if (m_pList->rowCount() == 0)
        OnNewEntry();
    EnableEntryButtons(false);
    return true;
}

int CConfigAdminDlg::DoModal() {
    OnInitDialog();
    return exec();
}

void CConfigAdminDlg::InsertColumns() {
    static const int kTitles[] = {tamrel::str::kTnsName, tamrel::str::kUserName, tamrel::str::kAuthenticationMode,
                                  tamrel::str::kDefaultTablespace, tamrel::str::kTemporaryTablespace};
    QStringList titles;
    for (int id : kTitles)
        titles << StrQ(id);
    titles << StrQ(tamrel::str::kSuccess) + QLatin1Char('/') + StrQ(tamrel::str::kFail);
    m_pList->setColumnCount(ColCount);
    m_pList->setHorizontalHeaderLabels(titles);
    // Whatever width the columns have, the last one takes the rest of the window (FitColumns).
    FitColumns();
}

// The given widths were made for a smaller system font: a column is at least as wide as
// its title and its cells, and the result column as the longest result a run or a Verify
// writes. Returns the columns' total width.
int CConfigAdminDlg::FitColumns() {
    static const int kWidths[] = {100, 80, 70, 110, 130, 80};
    const int kTextMargin = 12; // a cell's padding on both sides of its text
    static const int kResults[] = {tamrel::str::kProcessing,
                                   tamrel::str::kSuccess,
                                   tamrel::str::kFail,
                                   tamrel::str::kVerifying,
                                   tamrel::str::kStateOutdated,
                                   tamrel::str::kStateIncomplete,
                                   tamrel::str::kStateInvalidObjects,
                                   tamrel::str::kStateNotInstalled,
                                   tamrel::str::kStateUnreachable,
                                   tamrel::str::kRepairing,
                                   tamrel::str::kRepaired,
                                   tamrel::str::kInstallationNeeded,
                                   tamrel::str::kUnchanged};
    const QFontMetrics metrics = m_pList->fontMetrics();
    int resultWidth =
        metrics.horizontalAdvance(Qs(tamrel::FormatStr(tamrel::str::kStateCurrent, {tamrel::ShippedCatalogVersion()})));
    for (int id : kResults)
        resultWidth = std::max(resultWidth, metrics.horizontalAdvance(StrQ(id)));
    QHeaderView* header = m_pList->horizontalHeader();
    // Measured unstretched: a stretched last column would count the window's spare room.
    header->setStretchLastSection(false);
    int total = 0;
    for (int column = 0; column < ColCount; ++column) {
        // The view's own measure of title and cells, the check box before a service name included.
        m_pList->resizeColumnToContents(column);
        int width = std::max({kWidths[column], header->sectionSizeHint(column), m_pList->columnWidth(column)});
        if (column == ColResult)
            width = std::max(width, resultWidth + kTextMargin);
        m_pList->setColumnWidth(column, width);
        total += width;
    }
    m_nColumnsWidth = total;
    header->setStretchLastSection(true);
    return total;
}

void CConfigAdminDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_bFittedToColumns) {
        m_bFittedToColumns = true;
        FitWidthToColumns();
    }
}

// Every column in view, above all the result column a run writes into: the window grows
// by what the list lacks, as far as the screen allows.
void CConfigAdminDlg::FitWidthToColumns() {
    QHeaderView* rowHeader = m_pList->verticalHeader();
    const int needed = m_nColumnsWidth + (rowHeader->isVisible() ? rowHeader->width() : 0) +
                       m_pList->verticalScrollBar()->sizeHint().width() + 2 * m_pList->frameWidth();
    const int lacking = needed - m_pList->width();
    if (lacking <= 0)
        return;
    int wanted = width() + lacking;
    if (const QScreen* screen = this->screen())
        wanted = std::min(wanted, screen->availableGeometry().width());
    resize(wanted, height());
}

void CConfigAdminDlg::LoadConfigListRows() {
    m_pList->setRowCount(0);
    for (const tamrel::ConfigEntry& entry : tamrel::ReadConfigList()) {
        const int row = m_pList->rowCount();
        m_pList->insertRow(row);
        const QString cells[ColCount] = {Qs(tamrel::ConfigFieldText(entry.szServiceName)),
                                         Qs(tamrel::ConfigFieldText(entry.szUserName)),
                                         QLatin1String(tamrel::AuthModeLabel(entry.nAuthMode)),
                                         Qs(tamrel::ConfigFieldText(entry.szDefaultTablespace)),
                                         Qs(tamrel::ConfigFieldText(entry.szTemporaryTablespace)),
                                         QString()};
        for (int column = 0; column < ColCount; ++column) {
            auto* item = new CListItem(cells[column]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (column == ColServiceName) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Checked);
            }
            m_pList->setItem(row, column, item);
        }
    }
    FitColumns();
    if (m_bFittedToColumns)
        FitWidthToColumns();
}

void CConfigAdminDlg::OnNewEntry() {
    std::string serviceName;
    if (RunInstallWizard(nullptr, serviceName) != QDialog::Rejected) {
        LoadConfigListRows();
        const QString name = Qs(serviceName);
        for (int row = 0; row < m_pList->rowCount(); ++row) {
            if (m_pList->item(row, ColServiceName)->text() == name) {
                m_pList->item(row, ColResult)->setText(StrQ(tamrel::str::kSuccess));
                break;
            }
        }
    }
    if (m_pList->rowCount() > 0)
        m_pBatchButton->setEnabled(true);
}

void CConfigAdminDlg::OnReconfigureEntry() {
    if (m_bRunning || m_bBatchActive || m_bVerifyActive)
        return; // a run addresses the rows by position
    const QModelIndexList selected = m_pList->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return; // one selected row at most
    const int row = selected.first().row();
    const std::string name = m_pList->item(row, ColServiceName)->text().toStdString();
    if (!tamrel::ReadConfigEntry(name, m_currentEntry))
        return;
    std::string serviceName;
    const int result = RunInstallWizard(&m_currentEntry, serviceName);
    m_pList->item(row, ColResult)
        ->setText(StrQ(result == QDialog::Rejected ? tamrel::str::kFail : tamrel::str::kSuccess));
}

bool CConfigAdminDlg::RefuseDuringRun(const QString& text) {
    if (!m_bBatchActive)
        return false;
    tamrel::ShowMessage(text.toStdString(), tamrel::MsgButtons::Ok, tamrel::MsgIcon::Exclamation);
    return true;
}

void CConfigAdminDlg::OnRemoveEntry() {
    if (m_pList->rowCount() == 0)
        return;
    std::vector<int> rows;
    for (const QModelIndex& index : m_pList->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty())
        return;
    if (RefuseDuringRun(tr("A batch configuration is running. Entries cannot be removed until it has stopped.")))
        return;
    if (RefuseDuringVerify(tr("A verification is running. Entries cannot be removed until it has stopped.")))
        return;
    std::sort(rows.begin(), rows.end());
    std::string names;
    for (int row : rows)
        names += (names.empty() ? "" : ", ") + m_pList->item(row, ColServiceName)->text().toStdString();
    if (tamrel::ShowMessage(tamrel::FormatStr(tamrel::str::kAskDeleteConfiguration, {names}),
                            tamrel::MsgButtons::OkCancel) != tamrel::MsgAnswer::Ok)
        return;
    // From the last row up, so that deleting a row never moves one still to be done.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (!tamrel::RemoveConfigEntries(m_pList->item(*it, ColServiceName)->text().toStdString())) {
            tamrel::ShowMessageId(tamrel::str::kDeleteConfigurationFailed, tamrel::MsgButtons::Ok,
                                  tamrel::MsgIcon::Stop);
            return;
        }
        m_pList->removeRow(*it);
    }
    if (m_pList->rowCount() == 0)
        m_pBatchButton->setEnabled(false);
    EnableEntryButtons(false);
}

void CConfigAdminDlg::OnListClick() {
    EnableEntryButtons(!m_pList->selectionModel()->selectedRows().isEmpty());
}

void CConfigAdminDlg::OnHeaderItemClick(int) {
    // The list keeps the file's order: a header click never sorts it.
}

void CConfigAdminDlg::OnCloseButton() {
    accept();
}

void CConfigAdminDlg::EnableEntryButtons(bool enable) {
    m_pRemoveButton->setEnabled(enable);
    m_pReconfigureButton->setEnabled(enable);
}

void CConfigAdminDlg::AppendLog(const std::string& text) {
    tamrel::ui::CallOnUiThread([this, &text] { m_pLogBox->AppendLine(Qs(text)); });
}

void CConfigAdminDlg::ClearLog() {
    tamrel::ui::CallOnUiThread([this] { m_pLogBox->Clear(); });
}

bool CConfigAdminDlg::eventFilter(QObject* watched, QEvent* event) {
    // Neither Escape nor Enter ends this window or presses one of its buttons.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CConfigAdminDlg::reject() {
    // Closing from the title bar: the window must not go away under a running worker.
    if (RefuseDuringRun(tr("A batch configuration is running. Press Cancel and wait until it has stopped before "
                           "closing the window.")))
        return;
    if (RefuseDuringVerify(
            tr("A verification is running. Press Cancel and wait until it has stopped before closing the window.")))
        return;
    QDialog::reject();
}
