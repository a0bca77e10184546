#include "ui/main/CClientReportDlg.h"

#include "installer/SetupReport.h"

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CClientReportDlg::CClientReportDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("clientReport"));
    setWindowTitle(tr("Oracle Client"));
    const tamrel::SetupReport report = tamrel::ReadSetupReport();
    auto* layout = new QVBoxLayout(this);
    auto* verdict = new QLabel(report.RunWouldWork() ? tr("Nothing stops a run with this setup.")
                                                     : tr("A run would fail with this setup: see the problems below."),
                               this);
    verdict->setObjectName(QStringLiteral("clientReportVerdict"));
    layout->addWidget(verdict);
    // The report itself is the command line's, in English in both languages, so that
    // what a user copies from here reads as tamrel-config doctor prints it.
    m_pReport = new QPlainTextEdit(QString::fromStdString(tamrel::SetupReportText(report)), this);
    m_pReport->setObjectName(QStringLiteral("clientReportText"));
    m_pReport->setReadOnly(true);
    m_pReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pReport->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_pReport->setMinimumSize(640, 260);
    layout->addWidget(m_pReport);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* copy = buttons->addButton(tr("&Copy"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("clientReportCopy"));
    buttons->button(QDialogButtonBox::Close)->setText(tr("Close"));
    connect(copy, &QPushButton::clicked, this, &CClientReportDlg::OnCopy);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CClientReportDlg::OnCopy() {
    QGuiApplication::clipboard()->setText(m_pReport->toPlainText());
}

void CClientReportDlg::AddHelpMenu(QDialog* window) {
    auto* bar = new QMenuBar(window);
    QMenu* help = bar->addMenu(tr("&Help"));
    QAction* action = help->addAction(tr("&Oracle Client..."));
    action->setObjectName(QStringLiteral("actionClientReport"));
    QObject::connect(action, &QAction::triggered, window, [window] {
        CClientReportDlg dialog(window);
        dialog.exec();
    });
    window->layout()->setMenuBar(bar);
}
