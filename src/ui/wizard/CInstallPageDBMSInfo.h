#pragma once
// Page 3 of the wizard: what the DBA session is connected to (version, host, database).
#include "ui/support/CWizardPage.h"

#include <memory>
#include <string>

namespace Ui {
class Dialog21107;
}
class QPlainTextEdit;

class CInstallPageDBMSInfo : public CWizardPage {
    Q_OBJECT
public:
    explicit CInstallPageDBMSInfo(QWidget* parent = nullptr);
    ~CInstallPageDBMSInfo() override;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    std::string GetHostName();
    std::string GetDatabaseName();

    QPlainTextEdit* m_editInfo;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitInfoBox(const QSize& size);

    std::unique_ptr<Ui::Dialog21107> m_ui;
};
