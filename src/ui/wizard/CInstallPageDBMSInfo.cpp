#include "ui/wizard/CInstallPageDBMSInfo.h"

#include "db/COCISession.h"
#include "installer/ConnectionCheck.h"
#include "installer/Preflight.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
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

namespace {

// What the administrator should know before choosing tablespaces: the preflight's findings
// without tablespaces (those are chosen on the next pages), problems first.
std::string PreflightText(COCISession* session) {
    tamrel::PreflightReport report;
    if (!tamrel::RunPreflight(session, tamrel::PreflightRequest{}, report))
        return {};
    std::string text = tamrel::LoadStr(tamrel::str::kBeforeInstalling);
    bool any = false;
    for (auto severity :
         {tamrel::FindingSeverity::Problem, tamrel::FindingSeverity::Warning, tamrel::FindingSeverity::Info}) {
        const int id = severity == tamrel::FindingSeverity::Problem   ? tamrel::str::kFindingProblem
                       : severity == tamrel::FindingSeverity::Warning ? tamrel::str::kFindingWarning
                                                                      : tamrel::str::kFindingNote;
        for (const tamrel::PreflightFinding& finding : report.findings)
            if (finding.severity == severity) {
                text += "\n  " + tamrel::FormatStr(id, {finding.text});
                any = any || severity != tamrel::FindingSeverity::Info;
            }
    }
    if (!any)
        text += "\n  " + tamrel::LoadStr(tamrel::str::kNoProblemsFound);
    return text;
}

} // namespace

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
        tamrel::ui::RunResponsively([&] {
            text = tamrel::DbmsInfoText(session);
            if (std::string checks = PreflightText(session); !checks.empty())
                text += "\n\n" + checks;
        });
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
