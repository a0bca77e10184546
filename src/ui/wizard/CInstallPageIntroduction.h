#pragma once
// Page 1 of the wizard: the picture and two centred lines about the tool.
#include "ui/support/CWizardPage.h"

#include <memory>

namespace Ui {
class Dialog21100;
}
class QLabel;

class CInstallPageIntroduction : public CWizardPage {
    Q_OBJECT
public:
    explicit CInstallPageIntroduction(QWidget* parent = nullptr);
    ~CInstallPageIntroduction() override;

    bool OnInitDialog() override;
    bool OnSetActive() override;

    QLabel* m_staticBitmap;
    QLabel* m_staticPurpose;
    QLabel* m_staticProduct;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CenterControls();

    std::unique_ptr<Ui::Dialog21100> m_ui;
};
