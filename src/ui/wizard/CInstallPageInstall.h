#pragma once
// Page 6 of the wizard: Start and Cancel of the installation, its phase line, progress
// bar and log.
#include "ui/support/CWizardPage.h"

#include <QString>
#include <memory>

namespace Ui {
class Dialog21105;
}
class QLabel;
class QProgressBar;
class QPushButton;
namespace tamrel::ui {
class CLogBox;
}

class CInstallPageInstall : public CWizardPage {
    Q_OBJECT
public:
    explicit CInstallPageInstall(QWidget* parent = nullptr);
    ~CInstallPageInstall() override;

    bool OnInitDialog() override;
    bool OnSetActive() override;

    // UI thread only; the sheet marshals the worker's calls.
    void AddLogLine(const QString& text);
    void ClearLogText();

    QPushButton* StartButton() const;
    QPushButton* CancelButton() const;

    QLabel* m_staticPhase;
    tamrel::ui::CLogBox* m_editLog;
    QProgressBar* m_progress;
    QString m_strPhase;

protected:
    void DoDataExchange(bool save) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitControls(const QSize& size);
    void OnStart();
    void OnCancelInstall();

    std::unique_ptr<Ui::Dialog21105> m_ui;
};
