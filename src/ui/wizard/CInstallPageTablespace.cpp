#include "ui/wizard/CInstallPageTablespace.h"

#include "common/MessageService.h"
#include "config/ConfigEntry.h"
#include "installer/Preflight.h"
#include "installer/TablespacePlanner.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "ui/support/ResponsiveCall.h"
#include "ui/wizard/CInstallDlg.h"
#include "ui/wizard/FreeSpaceDelegate.h"
#include "ui/wizard/WaitCursor.h"
#include "ui_dialog21106.h"

#include <QListWidget>

#include <map>
#include <type_traits>

using tamrel::LoadStr;

namespace {

// Runs `query` with a planner on the DBA session, on a worker while the window stays live.
template <class Query> auto WithPlanner(const CWizardPage* page, Query query) {
    tamrel::CTablespacePlanner planner(InstallSheet(page)->DbaSession());
    std::invoke_result_t<Query, tamrel::CTablespacePlanner&> result{};
    page->Sheet()->SetBusy(true);
    tamrel::ui::RunResponsively([&] { result = query(planner); });
    page->Sheet()->SetBusy(false);
    return result;
}

} // namespace

CInstallPageTablespace::CInstallPageTablespace(QWidget* parent)
    : CWizardPage(parent), m_ui(std::make_unique<Ui::Dialog21106>()) {
    m_ui->setupUi(this);
    m_listTablespaces = m_ui->ctl_12046;
    m_listTablespaces->setItemDelegate(new tamrel::ui::CFreeSpaceDelegate(m_listTablespaces));
    m_ui->ctl_21302->setText(m_strSize);
    connect(m_ui->ctl_21305, &QPushButton::clicked, this, &CInstallPageTablespace::OnRefresh);
    connect(m_ui->ctl_21323, &QLineEdit::textChanged, this, &CInstallPageTablespace::OnNewTablespaceFieldChange);
    connect(m_ui->ctl_21302, &QLineEdit::textChanged, this, &CInstallPageTablespace::OnNewTablespaceFieldChange);
    connect(m_listTablespaces, &QListWidget::itemSelectionChanged, this,
            &CInstallPageTablespace::OnTablespaceSelChange);
    connect(m_ui->ctl_21315, &QLineEdit::textChanged, this, &CInstallPageTablespace::OnTablespaceNameChange);
}

CInstallPageTablespace::~CInstallPageTablespace() = default;

void CInstallPageTablespace::DoDataExchange(bool save) {
    QListWidgetItem* selected = m_listTablespaces->currentItem();
    if (selected && !selected->isSelected())
        selected = nullptr;
    if (save) {
        m_strDatafile = m_ui->ctl_21323->text();
        m_strSize = m_ui->ctl_21302->text();
        m_strTablespace = m_ui->ctl_21315->text();
        m_strSelected = selected ? selected->text() : QString();
        return;
    }
    m_ui->ctl_21323->setText(m_strDatafile);
    m_ui->ctl_21302->setText(m_strSize);
    m_ui->ctl_21315->setText(m_strTablespace);
    if (QListWidgetItem* item = FindListed(m_strSelected))
        m_listTablespaces->setCurrentItem(item);
}

bool CInstallPageTablespace::OnInitDialog() {
    m_ui->ctl_21314->setText(QString::fromStdString(
        LoadStr(m_bTemporary ? tamrel::str::kTemporaryTablespacePrompt : tamrel::str::kDefaultTablespacePrompt)));
    return true;
}

// The list and the excluded names follow the planner's rules; a page holds no planner
// between calls, since going back may replace the DBA session.
bool CInstallPageTablespace::FillTablespaceList(bool temporary) {
    COCISession* session = InstallSheet(this)->DbaSession();
    tamrel::CTablespacePlanner planner(session);
    Sheet()->SetBusy(true);
    bool complete = false;
    std::map<std::string, long long> freeBytes; // of the listed tablespaces whose space could be read
    tamrel::DatabaseStorage storage;
    std::string systemFile;
    tamrel::ui::RunResponsively([&] {
        complete = planner.FillTablespaceList(temporary);
        for (const std::string& name : planner.Listed())
            if (long long bytes = 0; tamrel::TablespaceFreeSpace(session, name, bytes, nullptr))
                freeBytes[name] = bytes;
        storage = tamrel::ReadDatabaseStorage(session);
        systemFile = planner.GetFirstDatafile("SYSTEM");
    });
    Sheet()->SetBusy(false);
    m_storage = std::move(storage);
    m_strSystemDatafile = QString::fromStdString(systemFile);
    m_ui->ctl_21323->setPlaceholderText(
        m_storage.ManagedFiles() ? QString::fromStdString(LoadStr(tamrel::str::kManagedDatafileHint)) : QString());
    const QSignalBlocker blocker(m_listTablespaces);
    m_listTablespaces->clear();
    for (const std::string& name : planner.Listed()) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), m_listTablespaces);
        if (auto found = freeBytes.find(name); found != freeBytes.end())
            item->setData(tamrel::ui::kFreeSpaceRole,
                          QString::fromStdString(
                              tamrel::FormatStr(tamrel::str::kFreeSpace, {tamrel::FormatBytes(found->second)})));
    }
    m_mapExcluded.clear();
    for (const std::string& name : planner.Excluded())
        m_mapExcluded.insert(QString::fromStdString(name));
    return complete;
}

QString CInstallPageTablespace::GetFirstDatafile(const QString& name) {
    const std::string tablespace = name.toStdString();
    return QString::fromStdString(
        WithPlanner(this, [&](tamrel::CTablespacePlanner& planner) { return planner.GetFirstDatafile(tablespace); }));
}

QListWidgetItem* CInstallPageTablespace::FindListed(const QString& name) const {
    if (name.isEmpty())
        return nullptr;
    for (int i = 0; i < m_listTablespaces->count(); ++i) {
        QListWidgetItem* item = m_listTablespaces->item(i);
        if (item->text().compare(name, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

bool CInstallPageTablespace::IsListedTablespace(const QString& name) const {
    return FindListed(name) != nullptr;
}

void CInstallPageTablespace::ShowNewTablespaceFields(bool show) {
    m_ui->ctl_21310->setEnabled(show);
    m_ui->ctl_21323->setEnabled(show);
    m_ui->ctl_21311->setVisible(show);
    m_ui->ctl_21302->setVisible(show);
}

// Triggers the field handler and so UpdatePageState once more, nested.
void CInstallPageTablespace::ShowDatafile(const QString& file) {
    m_strProposedDatafile = file;
    if (file != m_strDatafile)
        m_ui->ctl_21323->setText(file);
}

void CInstallPageTablespace::ProposeDatafile(const QString& name) {
    if (!m_strDatafile.isEmpty() && m_strDatafile != m_strProposedDatafile)
        return;
    const std::string proposal = name.isEmpty() ? std::string()
                                                : tamrel::ProposeDatafile(m_storage, m_strSystemDatafile.toStdString(),
                                                                          name.toUpper().toStdString());
    ShowDatafile(QString::fromStdString(proposal));
}

void CInstallPageTablespace::UpdatePageState() {
    CWaitCursor wait;
    UpdateData(true);
    const QString name = m_strTablespace.toUpper();
    m_bExisting = IsListedTablespace(name);
    if (m_bExisting) {
        const QString file = GetFirstDatafile(name);
        ShowNewTablespaceFields(false);
        ShowDatafile(file);
    } else {
        ShowNewTablespaceFields(true);
    }
    // Where the database names its files, a new tablespace needs only its size.
    const bool fileGiven = !m_strDatafile.isEmpty() || m_storage.ManagedFiles();
    const bool complete = !name.isEmpty() && (m_bExisting || (fileGiven && !m_strSize.isEmpty()));
    Sheet()->PostWizardButtons(complete ? CWizardSheet::kBack | CWizardSheet::kNext : CWizardSheet::kBack);
}

QString CInstallPageTablespace::GetOwnerDefaultTablespace() {
    return QString::fromStdString(
        WithPlanner(this, [](tamrel::CTablespacePlanner& planner) { return planner.GetOwnerDefaultTablespace(); }));
}

QString CInstallPageTablespace::SuggestTemporaryTablespace() {
    return QString::fromStdString(
        WithPlanner(this, [](tamrel::CTablespacePlanner& planner) { return planner.SuggestTemporaryTablespace(); }));
}

bool CInstallPageTablespace::OnSetActive() {
    const bool result = CWizardPage::OnSetActive();
    UpdateData(true);
    UpdatePageState();
    if (m_listTablespaces->count() > 0) {
        if (m_strTablespace.isEmpty()) {
            m_strTablespace = QStringLiteral("TOOLS");
            UpdateData(false);
            OnTablespaceNameChange();
        }
        return result;
    }
    FillTablespaceList(m_bTemporary);
    m_strTablespace = m_bTemporary ? SuggestTemporaryTablespace() : GetOwnerDefaultTablespace();
    if (m_strTablespace.isEmpty())
        m_strTablespace = QStringLiteral("TOOLS");
    UpdateData(false);
    OnTablespaceNameChange();
    return result;
}

void CInstallPageTablespace::OnTablespaceNameChange() {
    if (IsUpdatingData())
        return;
    UpdateData(true);
    if (QListWidgetItem* item = FindListed(m_strTablespace)) {
        const QSignalBlocker blocker(m_listTablespaces);
        m_listTablespaces->setCurrentItem(item);
    } else {
        ProposeDatafile(m_strTablespace);
    }
    UpdateData(true);
    UpdatePageState();
}

void CInstallPageTablespace::OnTablespaceSelChange() {
    if (IsUpdatingData())
        return;
    UpdateData(true);
    if (!m_strSelected.isEmpty()) {
        m_strTablespace = m_strSelected;
        m_strDatafile = GetFirstDatafile(m_strTablespace);
        m_strProposedDatafile = m_strDatafile;
    }
    UpdateData(false);
    ShowNewTablespaceFields(false);
    UpdatePageState();
}

void CInstallPageTablespace::OnNewTablespaceFieldChange() {
    if (IsUpdatingData())
        return;
    UpdatePageState();
}

void CInstallPageTablespace::OnRefresh() {
    FillTablespaceList(m_bTemporary);
}

bool CInstallPageTablespace::IsDatafileInDatabase(const QString& path, bool& inDatabase) {
    const std::string file = path.toStdString();
    return WithPlanner(
        this, [&](tamrel::CTablespacePlanner& planner) { return planner.IsDatafileInDatabase(file, inDatabase); });
}

int CInstallPageTablespace::OnWizardNext() {
    UpdateData(true);
    const bool existing = IsListedTablespace(m_strTablespace);
    const std::string datafile = m_strDatafile.trimmed().toStdString();
    // A drive letter, a leading "/" for a server on Unix, or an ASM disk group; nothing
    // where the database names its files.
    const bool named = !datafile.empty() || !m_storage.ManagedFiles();
    if (!existing && named && !tamrel::IsUsableDatafileName(datafile))
        return -1;
    m_strTablespace = m_strTablespace.toUpper();
    if (m_mapExcluded.contains(m_strTablespace)) {
        tamrel::ShowMessage(
            tamrel::FormatStr(tamrel::str::kCannotCreateObjectOnTablespace, {m_strTablespace.toStdString()}));
        return 1;
    }
    if (m_strTablespace.toUtf8().size() >= static_cast<int>(tamrel::kConfigFieldSize)) {
        tamrel::ShowMessage(CInstallDlg::TooLongText(m_bTemporary ? tamrel::str::kTemporaryTablespace
                                                                  : tamrel::str::kDefaultTablespace),
                            tamrel::MsgButtons::Ok, tamrel::MsgIcon::Exclamation);
        return 1;
    }
    if (existing)
        return 0;
    // A value that would change the creation statement is refused here already, not
    // only when the installation has begun.
    std::string statement;
    if (!tamrel::BuildCreateTablespaceStatement(Choice(), 10, 0, statement))
        return 1;
    if (const std::string refusal = tamrel::DatafileRefusal(m_storage, datafile); !refusal.empty()) {
        tamrel::ShowMessage(refusal);
        return 1;
    }
    if (datafile.empty())
        return 0;
    bool inDatabase = false;
    if (!IsDatafileInDatabase(QString::fromStdString(datafile), inDatabase))
        return 1;
    if (inDatabase) {
        tamrel::ShowMessageId(tamrel::str::kDatafileAlreadyMember);
        return 1;
    }
    return 0;
}

tamrel::TablespaceChoice CInstallPageTablespace::Choice() const {
    tamrel::TablespaceChoice choice;
    choice.name = m_strTablespace.toUpper().toStdString();
    choice.existing = m_bExisting;
    choice.datafile = m_strDatafile.trimmed().toStdString();
    choice.size = m_strSize.toStdString();
    choice.temporary = m_bTemporary;
    return choice;
}
