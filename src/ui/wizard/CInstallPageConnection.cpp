#include "ui/wizard/CInstallPageConnection.h"

#include "common/EasyConnect.h"
#include "common/MessageService.h"
#include "config/ConfigEntry.h"
#include "db/CSQLNet.h"
#include "db/CTnsNames.h"
#include "installer/ConnectionCheck.h"
#include "installer/DbaWorkflow.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "ui/support/ResponsiveCall.h"
#include "ui/support/UiThread.h"
#include "ui/wizard/CInstallDlg.h"
#include "ui/wizard/WaitCursor.h"
#include "ui_dialog21104.h"

#include <QCheckBox>

#include <algorithm>

using tamrel::LoadStr;

CInstallPageConnection::CInstallPageConnection(QWidget* parent)
    : CWizardPage(parent), m_ui(std::make_unique<Ui::Dialog21104>()) {
    m_ui->setupUi(this);
    SetCaption(windowTitle());
    m_comboTnsName = m_ui->ctl_1780;
    m_ui->ctl_21312->hide();
    connect(m_ui->ctl_1630, &QLineEdit::textChanged, this, &CInstallPageConnection::OnCredentialsChange);
    connect(m_ui->ctl_1634, &QLineEdit::textChanged, this, &CInstallPageConnection::OnCredentialsChange);
    connect(m_ui->ctl_21343, &QCheckBox::toggled, this, &CInstallPageConnection::OnWalletToggled);
    FitWalletBox();
}

// The wallet box takes the width its label needs (more in Korean than the form gives),
// from the user field, which only ever holds SYS, "/" or a short account name.
void CInstallPageConnection::FitWalletBox() {
    const int kGap = 7;
    QCheckBox* wallet = m_ui->ctl_21343;
    QLineEdit* user = m_ui->ctl_1630;
    const int needed = std::max(wallet->width(), wallet->sizeHint().width());
    const int userWidth = std::min(user->width(), width() - kGap - needed - kGap - user->x());
    user->resize(std::max(userWidth, user->fontMetrics().horizontalAdvance(QStringLiteral("SYSTEM")) * 2),
                 user->height());
    wallet->setGeometry(user->geometry().right() + 1 + kGap, wallet->y(), needed, wallet->height());
}

bool CInstallPageConnection::UsesWallet() const {
    return m_strUserName == QLatin1String(tamrel::kExternalUserName);
}

// The wallet names the account: the user field shows "/" and no password is typed.
void CInstallPageConnection::OnWalletToggled(bool wallet) {
    if (IsUpdatingData())
        return;
    UpdateData(true);
    if (wallet) {
        m_strUserNameBeforeWallet = m_strUserName;
        m_strUserName = QLatin1String(tamrel::kExternalUserName);
        m_strPassword.clear();
    } else {
        m_strUserName = m_strUserNameBeforeWallet.isEmpty() ? QStringLiteral("SYS") : m_strUserNameBeforeWallet;
    }
    UpdateData(false);
    Sheet()->PostWizardButtons(CanGoNext() ? CWizardSheet::kNext : 0);
}

bool CInstallPageConnection::CanGoNext() const {
    return UsesWallet() || !m_strPassword.isEmpty();
}

CInstallPageConnection::~CInstallPageConnection() = default;

void CInstallPageConnection::DoDataExchange(bool save) {
    if (save) {
        m_strTnsName = m_comboTnsName->currentText();
        m_strPassword = m_ui->ctl_1634->text();
        m_strUserName = m_ui->ctl_1630->text();
        m_strConnecting = m_ui->ctl_21312->text();
        m_nAuthMode = m_ui->ctl_21313->currentIndex();
        m_strInstruction1 = m_ui->ctl_21319->text();
        m_strInstruction2 = m_ui->ctl_21320->text();
        return;
    }
    SelectTnsName(m_strTnsName);
    m_ui->ctl_1634->setText(m_strPassword);
    m_ui->ctl_1630->setText(m_strUserName);
    m_ui->ctl_21343->setChecked(UsesWallet());
    m_ui->ctl_1634->setEnabled(!UsesWallet());
    m_ui->ctl_21312->setText(m_strConnecting);
    const bool offered = m_nAuthMode >= 0 && m_nAuthMode < m_ui->ctl_21313->count();
    m_ui->ctl_21313->setCurrentIndex(offered ? m_nAuthMode : -1);
    m_ui->ctl_21319->setText(m_strInstruction1);
    m_ui->ctl_21320->setText(m_strInstruction2);
}

// The first entry that begins with `name` (any letter case) is selected; only when none
// does is the text put in as it is. An Easy Connect string is an address, never the start
// of a listed name: it stays as typed, for the client to resolve.
void CInstallPageConnection::SelectTnsName(const QString& name) {
    for (int i = 0; !tamrel::IsEasyConnect(name.toStdString()) && i < m_comboTnsName->count(); ++i) {
        if (m_comboTnsName->itemText(i).startsWith(name, Qt::CaseInsensitive)) {
            m_comboTnsName->setCurrentIndex(i);
            m_comboTnsName->setEditText(m_comboTnsName->itemText(i));
            return;
        }
    }
    m_comboTnsName->setEditText(name);
}

bool CInstallPageConnection::OnInitDialog() {
    UpdateData(false);
    UpdateData(true);
    m_strInstruction1 = QString::fromStdString(LoadStr(tamrel::str::kLogonAsSys));
    m_strInstruction2 = QString::fromStdString(LoadStr(tamrel::str::kEnterPasswordAndService));
    UpdateData(false);

    const std::string path = CSQLNet::GetTnsNamesFile();
    if (path.empty())
        return false;
    QStringList names;
    ReadTnsServiceNames(path, names);
    m_ui->ctl_1704->setText(QString::fromStdString(LoadStr(tamrel::str::kSysdbaNote)));

    // A sorted list, as the user reads it: "(LOCAL)" before the names.
    names.append(QStringLiteral("(LOCAL)"));
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    m_comboTnsName->clear();
    m_comboTnsName->addItems(names);
    QMetaObject::invokeMethod(this, &CInstallPageConnection::OnFocusPassword, Qt::QueuedConnection);
    return true;
}

bool CInstallPageConnection::ReadTnsServiceNames(const std::string& path, QStringList& names) {
    CTnsNames tnsNames;
    if (!tnsNames.Read(path))
        return false;
    for (const CTnsEntry& entry : tnsNames.m_entries)
        names.append(QString::fromStdString(entry.m_strServiceName));
    return true;
}

void CInstallPageConnection::OnFocusPassword() {
    m_ui->ctl_1634->setFocus();
}

bool CInstallPageConnection::OnSetActive() {
    UpdateData(false);
    UpdateData(true);
    Sheet()->PostWizardButtons(CanGoNext() ? CWizardSheet::kBack | CWizardSheet::kNext : CWizardSheet::kBack);
    m_strPrevTnsName = m_strTnsName;
    m_strPrevPassword = m_strPassword;
    m_strPrevUserName = m_strUserName;
    m_ui->ctl_1630->setEnabled(false);
    return CWizardPage::OnSetActive();
}

// After an edit Back stays off until the page is shown again.
void CInstallPageConnection::OnCredentialsChange() {
    if (IsUpdatingData())
        return;
    UpdateData(true);
    Sheet()->PostWizardButtons(CanGoNext() ? CWizardSheet::kNext : 0);
}

int CInstallPageConnection::OnWizardNext() {
    UpdateData(true);
    CInstallDlg* sheet = InstallSheet(this);
    if (sheet->IsConnected() && m_strTnsName == m_strPrevTnsName && m_strPassword == m_strPrevPassword &&
        m_strUserName == m_strPrevUserName)
        return 0;

    CWaitCursor wait;
    UpdateData(true);
    if (m_strPassword.isEmpty() && !UsesWallet()) {
        tamrel::ShowMessageId(tamrel::str::kInputPassword, tamrel::MsgButtons::Ok, tamrel::MsgIcon::Exclamation);
        m_ui->ctl_1634->setFocus();
        return 1;
    }
    if (!CheckEntryLengths())
        return 1;
    switch (ConnectAndConfirm()) {
    case ConnectOutcome::Failed:
        return 1;
    case ConnectOutcome::Declined:
        sheet->CloseAsCancel();
        return -1;
    case ConnectOutcome::Proceed:
        break;
    }
    return 0;
}

// The list file keeps 39 bytes of each value; refuse more before anything is installed,
// so that a successful installation can always be recorded.
bool CInstallPageConnection::CheckEntryLengths() {
    struct Field {
        const QString& value;
        std::string refusal;
        QWidget* control;
    };
    const std::string tnsName = m_strTnsName.toStdString();
    const std::string tnsRefusal = tamrel::IsEasyConnect(tnsName) ? CInstallDlg::ConnectStringTooLongText(tnsName)
                                                                  : CInstallDlg::TooLongText(tamrel::str::kTnsName);
    const Field fields[] = {{m_strTnsName, tnsRefusal, m_comboTnsName},
                            {m_strUserName, CInstallDlg::TooLongText(tamrel::str::kUserName), m_ui->ctl_1630},
                            {m_strPassword, CInstallDlg::PasswordTooLongText(), m_ui->ctl_1634}};
    for (const Field& field : fields) {
        if (field.value.toUtf8().size() < static_cast<int>(tamrel::kConfigFieldSize))
            continue;
        tamrel::ShowMessage(field.refusal, tamrel::MsgButtons::Ok, tamrel::MsgIcon::Exclamation);
        field.control->setFocus();
        return false;
    }
    return true;
}

// The connection and the upgrade question run on a worker, the window staying live; the
// page says "Connecting ..." until the connection is made or has failed.
CInstallPageConnection::ConnectOutcome CInstallPageConnection::ConnectAndConfirm() {
    CInstallDlg* sheet = InstallSheet(this);
    tamrel::DbaAccount account{.user = m_strUserName.toStdString(),
                               .password = m_strPassword.toStdString(),
                               .service = m_strTnsName.toStdString(),
                               .authMode = m_nAuthMode};
    m_ui->ctl_21312->show();
    m_strConnecting = QString::fromStdString(LoadStr(tamrel::str::kConnecting));
    UpdateData(false);
    auto hideConnecting = [this](bool) { tamrel::ui::CallOnUiThread([this] { m_ui->ctl_21312->hide(); }); };
    ConnectOutcome outcome = ConnectOutcome::Failed;
    sheet->SetBusy(true);
    tamrel::ui::RunResponsively([&] {
        if (!sheet->ConnectDba(account, tamrel::InteractiveConnectFeedback({}, hideConnecting)))
            return;
        const bool proceed = !sheet->CatalogOwnerExists() || tamrel::AskUpgrade(sheet->DbaSession());
        outcome = proceed ? ConnectOutcome::Proceed : ConnectOutcome::Declined;
    });
    sheet->SetBusy(false);
    tamrel::WipeAccount(account);
    return outcome;
}
