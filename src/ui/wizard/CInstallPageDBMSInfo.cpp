#include "ui/wizard/CInstallPageDBMSInfo.h"

#include "db/COCISession.h"
#include "installer/ConnectionCheck.h"
#include "ui/support/ResponsiveCall.h"
#include "ui/wizard/CInstallDlg.h"
#include "ui_dialog21107.h"

#include <QResizeEvent>

CInstallPageDBMSInfo::CInstallPageDBMSInfo(QWidget* parent)
    : CWizardPage(parent), m_ui(std::make_unique<Ui::Dialog21107>()) {
    m_ui->setupUi(this);
    SetCaption(windowTitle());
    m_editInfo = m_ui->ctl_21316;
    // A read-only box that reads as part of the page.
    m_editInfo->viewport()->setAutoFillBackground(false);
    m_editInfo->setBackgroundRole(QPalette::Window);
}

CInstallPageDBMSInfo::~CInstallPageDBMSInfo() = default;

std::string CInstallPageDBMSInfo::GetHostName() {
    return tamrel::QueryHostName(InstallSheet(this)->DbaSession());
}

std::string CInstallPageDBMSInfo::GetDatabaseName() {
    return tamrel::QueryDatabaseName(InstallSheet(this)->DbaSession());
}

// Fresh queries on every showing, made on a worker while the window stays live.
bool CInstallPageDBMSInfo::OnSetActive() {
    Sheet()->PostWizardButtons(CWizardSheet::kBack | CWizardSheet::kNext);
    COCISession* session = InstallSheet(this)->DbaSession();
    if (session) {
        std::string text;
        Sheet()->SetBusy(true);
        tamrel::ui::RunResponsively([&] { text = tamrel::DbmsInfoText(session); });
        Sheet()->SetBusy(false);
        m_editInfo->setPlainText(QString::fromStdString(text));
    }
    return CWizardPage::OnSetActive();
}

// Right margin twice the left offset, bottom margin twice the top offset.
void CInstallPageDBMSInfo::resizeEvent(QResizeEvent* event) {
    CWizardPage::resizeEvent(event);
    FitInfoBox(event->size());
}

void CInstallPageDBMSInfo::FitInfoBox(const QSize& size) {
    const QPoint offset = m_editInfo->pos();
    m_editInfo->resize(size.width() - 3 * offset.x(), size.height() - 3 * offset.y());
}

bool CInstallPageDBMSInfo::OnInitDialog() {
    FitInfoBox(size());
    return true;
}
