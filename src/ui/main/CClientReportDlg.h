#pragma once
// Help > Oracle Client: the report tamrel-config doctor prints (which client library and
// files a run would use, and what is missing), shown in a window of its own.
#include <QDialog>

class QPlainTextEdit;

class CClientReportDlg : public QDialog {
    Q_OBJECT
public:
    explicit CClientReportDlg(QWidget* parent = nullptr);

    // Gives `window` a menu bar with Help > Oracle Client..., which opens this window.
    static void AddHelpMenu(QDialog* window);

    QPlainTextEdit* ReportView() const { return m_pReport; }

private:
    void OnCopy();

    QPlainTextEdit* m_pReport = nullptr;
};
