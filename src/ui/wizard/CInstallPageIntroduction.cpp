#include "ui/wizard/CInstallPageIntroduction.h"

#include "ui/support/AppIdentity.h"
#include "ui/support/CWizardSheet.h"
#include "ui_dialog21100.h"

#include <QPixmap>

CInstallPageIntroduction::CInstallPageIntroduction(QWidget* parent)
    : CWizardPage(parent), m_ui(std::make_unique<Ui::Dialog21100>()) {
    m_ui->setupUi(this);
    SetCaption(windowTitle());
    m_staticBitmap = m_ui->ctl_21317;
    m_staticPurpose = m_ui->ctl_21318;
    m_staticProduct = m_ui->ctl_21314;
    QPixmap picture = QPixmap::fromImage(tamrel::ui::IntroPicture());
    m_staticBitmap->setPixmap(picture);
    m_staticBitmap->resize(picture.size());
}

CInstallPageIntroduction::~CInstallPageIntroduction() = default;

bool CInstallPageIntroduction::OnInitDialog() {
    CenterControls();
    return true;
}

// The picture centred, both lines across the whole width below it; again on every resize,
// so that the page stays centred in a larger window.
void CInstallPageIntroduction::CenterControls() {
    const QRect client = rect();
    QRect picture = m_staticBitmap->geometry();
    picture.moveLeft((client.width() - picture.width()) / 2);
    m_staticBitmap->setGeometry(picture);

    QRect product = m_staticProduct->geometry();
    product.setRect(0, picture.bottom() + 1 + 8, client.right() + 1, product.height());
    m_staticProduct->setGeometry(product);
    m_staticPurpose->setGeometry(0, product.bottom() + 1 + 2, client.right() + 1, product.height());
}

void CInstallPageIntroduction::resizeEvent(QResizeEvent* event) {
    CWizardPage::resizeEvent(event);
    if (IsInitialized())
        CenterControls();
}

bool CInstallPageIntroduction::OnSetActive() {
    Sheet()->PostWizardButtons(CWizardSheet::kNext);
    return CWizardPage::OnSetActive();
}
