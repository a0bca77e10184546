// Help > Oracle Client in the list window: the report tamrel-config doctor prints, in a
// window of its own.
#include "support/MessageRecorder.h"

#include "ui/main/CClientReportDlg.h"
#include "ui/main/CConfigAdminDlg.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <filesystem>

using namespace tamrel::test;

class ClientReportTest : public QObject {
    Q_OBJECT

    struct Seen {
        bool shown = false;
        QString title;
        QString verdict;
        QString report;
    };

    // Opens the window from the list window's menu, notes what it shows and closes it.
    Seen OpenFromTheMenu() {
        CConfigAdminDlg list;
        list.show();
        if (!QTest::qWaitForWindowExposed(&list))
            return {};
        auto* bar = list.findChild<QMenuBar*>();
        auto* action = list.findChild<QAction*>(QStringLiteral("actionClientReport"));
        if (!bar || !action || !bar->isVisible())
            return {};
        Seen seen;
        auto* timer = new QTimer(&list);
        timer->setInterval(10);
        connect(timer, &QTimer::timeout, [timer, &seen] {
            auto* dialog = qobject_cast<CClientReportDlg*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            timer->stop();
            seen.shown = true;
            seen.title = dialog->windowTitle();
            seen.verdict = dialog->findChild<QLabel*>(QStringLiteral("clientReportVerdict"))->text();
            seen.report = dialog->ReportView()->toPlainText();
            dialog->reject();
        });
        timer->start();
        action->trigger();
        return seen;
    }

private slots:
    void init() { m_pMessages = std::make_unique<CMessageRecorder>(); }
    void cleanup() { m_pMessages.reset(); }

    void reportOfTheSandboxRun() {
        const Seen seen = OpenFromTheMenu();
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Oracle Client"));
        QCOMPARE(seen.verdict, QStringLiteral("Nothing stops a run with this setup."));
        QVERIFY2(seen.report.startsWith("Driver          : sandbox (TAMREL_DRIVER=sandbox"), qPrintable(seen.report));
        const QString home =
            QString::fromStdString(std::filesystem::path(qgetenv("TAMREL_HOME").toStdString()).string());
        QVERIFY2(seen.report.contains("Home directory  : " + home), qPrintable(seen.report));
        QVERIFY(m_pMessages->Texts().empty());
    }

    void missingTnsAdminFolderIsNamed() {
        const QByteArray missing = qgetenv("TAMREL_HOME") + "/no-such-tns-admin";
        qputenv("TNS_ADMIN", missing);
        const Seen seen = OpenFromTheMenu();
        qunsetenv("TNS_ADMIN");
        QVERIFY(seen.shown);
        QVERIFY2(seen.report.contains("TNS_ADMIN       : " + missing + " (no such folder)"), qPrintable(seen.report));
        QVERIFY2(seen.report.contains("warning [TNS_ADMIN] TNS_ADMIN names " + missing), qPrintable(seen.report));
    }

private:
    std::unique_ptr<CMessageRecorder> m_pMessages;
};

QTEST_MAIN(ClientReportTest)
#include "ClientReportTest.moc"
