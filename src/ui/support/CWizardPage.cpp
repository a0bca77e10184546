#include "ui/support/CWizardPage.h"

#include "ui/support/CWizardSheet.h"

CWizardPage::CWizardPage(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

void CWizardPage::mouseMoveEvent(QMouseEvent* event) {
    if (m_pSheet)
        m_pSheet->OnMouseMove();
    QWidget::mouseMoveEvent(event);
}

void CWizardPage::UpdateData(bool saveAndValidate) {
    const bool outer = !m_bUpdatingData;
    m_bUpdatingData = true;
    DoDataExchange(saveAndValidate);
    if (outer)
        m_bUpdatingData = false;
}
