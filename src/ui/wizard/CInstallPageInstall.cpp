#include "ui/wizard/CInstallPageInstall.h"

#include "ui/support/CLogBox.h"
#include "ui/wizard/CInstallDlg.h"
#include "ui_dialog21105.h"

#include <QResizeEvent>

CInstallPageInstall::CInstallPageInstall(QWidget* parent)
    : CWizardPage(parent), m_ui(std::make_unique<Ui::Dialog21105>()) {
    m_ui->setupUi(this);
    SetCaption(windowTitle());
    m_staticPhase = m_ui->ctl_1008;
    m_editLog = m_ui->ctl_1921;
    m_progress = m_ui->ctl_1003;
    connect(m_ui->ctl_21328, &QPushButton::clicked, this, &CInstallPageInstall::OnStart);
    connect(m_ui->ctl_21307, &QPushButton::clicked, this, &CInstallPageInstall::OnCancelInstall);
}

CInstallPageInstall::~CInstallPageInstall() = default;

QPushButton* CInstallPageInstall::StartButton() const {
    return m_ui->ctl_21328;
}
QPushButton* CInstallPageInstall::CancelButton() const {
    return m_ui->ctl_21307;
}

// m_strPhase never changes: every transfer to the controls empties the phase line.
void CInstallPageInstall::DoDataExchange(bool save) {
    if (save)
        m_strPhase = m_staticPhase->text();
    else
        m_staticPhase->setText(m_strPhase);
}

bool CInstallPageInstall::OnInitDialog() {
    m_strPhase.clear();
    UpdateData(false);
    FitControls(size());
    return true;
}

bool CInstallPageInstall::OnSetActive() {
    Sheet()->PostWizardButtons(CWizardSheet::kBack);
    return CWizardPage::OnSetActive();
}

void CInstallPageInstall::OnStart() {
    UpdateData(false);
    CInstallDlg* sheet = InstallSheet(this);
    sheet->SetInstallRunning(true);
    sheet->StartInstallThread();
}

// The run stops at its next check point; the sheet's Cancel is available again at once.
void CInstallPageInstall::OnCancelInstall() {
    CInstallDlg* sheet = InstallSheet(this);
    sheet->RequestAbort();
    sheet->SetInstallRunning(false);
}

void CInstallPageInstall::AddLogLine(const QString& text) {
    m_editLog->AppendLine(text);
}

void CInstallPageInstall::ClearLogText() {
    m_editLog->Clear();
}

// Every control keeps its left margin on the right too; the log fills the page down to a
// bottom margin of the same size.
void CInstallPageInstall::resizeEvent(QResizeEvent* event) {
    CWizardPage::resizeEvent(event);
    FitControls(event->size());
}

void CInstallPageInstall::FitControls(const QSize& size) {
    const int cx = size.width();
    const int cy = size.height();
    for (QWidget* control : {static_cast<QWidget*>(m_staticPhase), static_cast<QWidget*>(m_progress)})
        control->resize(cx - 2 * control->x(), control->height());
    m_editLog->resize(cx - 2 * m_editLog->x(), cy - m_editLog->y() - m_editLog->x());
}
