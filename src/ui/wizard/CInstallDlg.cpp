#include "ui/wizard/CInstallDlg.h"

#include "common/MessageService.h"
#include "config/ConfigList.h"
#include "config/Keyring.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "ui/support/AppIdentity.h"
#include "ui/support/CQtPhaseDisplay.h"
#include "ui/support/CQtProgressDisplay.h"
#include "ui/support/UiThread.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <iterator>
#include <system_error>

using tamrel::LoadStr;
using tamrel::ui::CallOnUiThread;

namespace {
QString Str(int id) {
    return QString::fromStdString(LoadStr(id));
}
} // namespace

CInstallDlg::CInstallDlg(const QString& caption, QWidget* parent, int firstPage)
    : CWizardSheet(caption, parent, firstPage) {
    m_pageDefaultTablespace.SetCaption(Str(tamrel::str::kSelectDefaultTablespace));
    m_pageTemporaryTablespace.SetCaption(Str(tamrel::str::kSelectTemporaryTablespace));
    m_pageDefaultTablespace.m_bTemporary = false;
    m_pageTemporaryTablespace.m_bTemporary = true;
    for (CWizardPage* page :
         std::initializer_list<CWizardPage*>{&m_pageIntroduction, &m_pageConnection, &m_pageDBMSInfo,
                                             &m_pageDefaultTablespace, &m_pageTemporaryTablespace, &m_pageInstall})
        AddPage(page);
    setWindowIcon(tamrel::ui::AppIcon());
    // On a first start the wizard opens before the list window: it says it too.
    if (QLabel* note = tamrel::ui::CreateSandboxNote(this))
        if (auto* column = qobject_cast<QBoxLayout*>(layout()))
            column->insertWidget(0, note);
}

// The sheet cannot close while the worker runs; this wait only covers an application that
// quits around a wizard. The worker may be waiting for the UI thread, so keep serving it.
CInstallDlg::~CInstallDlg() {
    tamrel::WipeAccount(m_account);
    if (!m_installThread.joinable())
        return;
    m_bAbort = true;
    while (!m_bWorkerDone)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    m_installThread.join();
}

void CInstallDlg::OnInitDialog() {
    BackButton()->setText(Str(tamrel::str::kBack));
    NextButton()->setText(Str(tamrel::str::kNext));
    CancelButton()->setText(Str(tamrel::str::kCancel));
}

bool CInstallDlg::PreTranslateKey(QKeyEvent* event) {
    return event->key() == Qt::Key_Escape;
}

void CInstallDlg::OnMouseMove() {
    UpdateCursor();
    if (!m_bRunning)
        unsetCursor();
}

void CInstallDlg::ShowBusyCursor() {
    setCursor(Qt::BusyCursor);
}

void CInstallDlg::OnCloseRefused() {
    tamrel::ShowMessage(StillRunningText(), tamrel::MsgButtons::Ok, tamrel::MsgIcon::Exclamation);
}

namespace {
QString TooLong(const QString& field) {
    return CInstallDlg::tr("%1 is too long: at most 39 bytes can be stored.").arg(field);
}
} // namespace

std::string CInstallDlg::TooLongText(int fieldLabelId) {
    return TooLong(Str(fieldLabelId)).toStdString();
}

std::string CInstallDlg::ConnectStringTooLongText(const std::string& connectString) {
    return tr("The connect string %1 is %2 bytes long, but at most 39 bytes can be stored. Give it a shorter net "
              "service name in tnsnames.ora and use that name instead.")
        .arg(QString::fromStdString(connectString))
        .arg(connectString.size())
        .toStdString();
}

std::string CInstallDlg::PasswordTooLongText() {
    return TooLong(tr("Password")).toStdString();
}

std::string CInstallDlg::NotSavedText() {
    return tr("The catalog was installed, but the database could not be saved in the configuration list.")
        .toStdString();
}

std::string CInstallDlg::StillRunningText() {
    return tr("The installation is still running. Press Cancel on the page and wait until it has stopped.")
        .toStdString();
}

void CInstallDlg::AppendLog(const std::string& text) {
    CallOnUiThread([this, &text] { m_pageInstall.AddLogLine(QString::fromStdString(text)); });
}

void CInstallDlg::ClearLog() {
    CallOnUiThread([this] { m_pageInstall.ClearLogText(); });
}

bool CInstallDlg::PrepareTablespaces(COCISession*) {
    return PrepareTablespaceChoices(m_defaultChoice, m_temporaryChoice);
}

void CInstallDlg::SetInstallRunning(bool running) {
    CancelButton()->setEnabled(!running);
}

// The entry the run records and the tablespaces it creates, fixed before it starts; the
// worker reads nothing from the pages.
// The pages refuse values the list file cannot hold; this only keeps that promise.
bool CInstallDlg::TakePageValues() {
    const CInstallPageConnection& connection = m_pageConnection;
    m_defaultChoice = m_pageDefaultTablespace.Choice();
    m_temporaryChoice = m_pageTemporaryTablespace.Choice();
    m_entry = tamrel::MakeEmptyConfigEntry();
    m_entry.nAuthMode = connection.m_nAuthMode;
    struct Field {
        char (&field)[tamrel::kConfigFieldSize];
        std::string value;
        std::string refusal;
    };
    const Field fields[] = {
        {m_entry.szServiceName, connection.m_strTnsName.toStdString(), TooLongText(tamrel::str::kTnsName)},
        {m_entry.szUserName, connection.m_strUserName.toStdString(), TooLongText(tamrel::str::kUserName)},
        {m_entry.szDefaultTablespace, m_defaultChoice.name, TooLongText(tamrel::str::kDefaultTablespace)},
        {m_entry.szTemporaryTablespace, m_temporaryChoice.name, TooLongText(tamrel::str::kTemporaryTablespace)},
        {m_entry.szPassword, connection.m_strPassword.toStdString(), PasswordTooLongText()}};
    for (const Field& field : fields) {
        if (tamrel::SetConfigField(field.field, field.value))
            continue;
        tamrel::ShowMessage(field.refusal, tamrel::MsgButtons::Ok, tamrel::MsgIcon::Exclamation);
        return false;
    }
    return true;
}

// A new entry keeps its password in the desktop keyring when there is one; a reconfigured
// one where it kept it before; a wallet's entry keeps none.
bool CInstallDlg::SaveEntry() {
    const CInstallPageConnection& connection = m_pageConnection;
    tamrel::PasswordStorage storage = connection.m_passwordStorage;
    if (!connection.m_bReconfigure && tamrel::KeyringAvailable())
        storage = tamrel::PasswordStorage::Keyring;
    std::string error;
    if (tamrel::SaveConfigEntryWithPassword(m_entry, storage, &error))
        return true;
    // The list file's own failures were shown by it; the keyring's are shown here.
    if (storage == tamrel::PasswordStorage::Keyring && !error.empty())
        tamrel::ShowMessage(error, tamrel::MsgButtons::Ok, tamrel::MsgIcon::Stop);
    return false;
}

bool CInstallDlg::StartInstallThread() {
    if (IsWorkerActive())
        return false;
    m_pPhaseDisplay = std::make_unique<tamrel::ui::CQtPhaseDisplay>(m_pageInstall.m_staticPhase);
    m_pProgressDisplay = std::make_unique<tamrel::ui::CQtProgressDisplay>(m_pageInstall.m_progress);
    SetProgressCtrl(m_pProgressDisplay.get());
    SetPhaseCtrl(m_pPhaseDisplay.get());
    m_strDefaultTablespace = m_pageDefaultTablespace.m_strTablespace.toStdString();
    m_strTemporaryTablespace = m_pageTemporaryTablespace.m_strTablespace.toStdString();
    m_strServiceName = m_pageConnection.m_strTnsName.toStdString();
    if (!TakePageValues())
        return false;
    tamrel::WipeAccount(m_account);
    m_account = {m_pageConnection.m_strUserName.toStdString(), m_pageConnection.m_strPassword.toStdString(),
                 m_pageConnection.m_strTnsName.toStdString(), m_pageConnection.m_nAuthMode};
    m_bAbort = false;

    m_bWorkerDone = false;
    try {
        m_installThread = std::thread([this] { InstallThread(this); });
    } catch (const std::system_error&) {
        tamrel::ShowMessageId(tamrel::str::kThreadCreationFailed);
        return false;
    }
    return true;
}

int CInstallDlg::InstallThread(CInstallDlg* sheet) {
    CInstallPageInstall& page = sheet->m_pageInstall;
    CallOnUiThread([&page] {
        page.StartButton()->setEnabled(false);
        page.CancelButton()->setEnabled(true);
    });
    sheet->m_bRunning = true;
    sheet->m_bSucceeded = false;
    sheet->PostWizardButtons(0);

    // A session kept from a failed run may have been ended by the server meanwhile.
    const bool result = sheet->ReviveDbaSession(sheet->m_account) && sheet->Install();
    tamrel::WipeAccount(sheet->m_account);
    sheet->m_bRunning = false;

    if (sheet->m_bSucceeded) {
        const std::string finished = LoadStr(tamrel::str::kFinishedSuccessfully);
        sheet->AppendLog(finished);
        sheet->SetPhaseText(finished);
        CallOnUiThread([sheet] { sheet->CancelButton()->hide(); });
        sheet->SendFinishText(Str(tamrel::str::kFinish));
    } else {
        sheet->PostWizardButtons(kBack);
    }
    // Start comes back only once this thread has ended (OnInstallThreadEnded), so that a
    // new run never overlaps the end of this one.
    sheet->m_bInstallResult = result;
    CallOnUiThread([&page] { page.CancelButton()->setEnabled(false); });
    sheet->m_bEntrySaved = result && sheet->SaveEntry(); // shows its own message
    std::fill(std::begin(sheet->m_entry.szPassword), std::end(sheet->m_entry.szPassword), '\0');
    if (result && !sheet->m_bEntrySaved) {
        // Installed, but the list does not know the database: the page must not read as a plain success.
        const std::string notSaved = NotSavedText();
        sheet->AppendLog(notSaved);
        sheet->SetPhaseText(notSaved);
    }
    // The last touch of the sheet: from here on the UI thread may join this thread.
    CallOnUiThread([sheet] {
        sheet->m_bWorkerDone = true;
        QMetaObject::invokeMethod(sheet, &CInstallDlg::OnInstallThreadEnded, Qt::QueuedConnection);
    });
    return 0;
}

// Runs on the UI thread after the worker's last call (so the join is at most a moment); a
// Finish pressed meanwhile ends now.
void CInstallDlg::OnInstallThreadEnded() {
    if (!m_installThread.joinable())
        return;
    m_installThread.join();
    if (!m_bInstallResult)
        m_pageInstall.StartButton()->setEnabled(true);
    unsetCursor();
    CompletePendingFinish();
}
