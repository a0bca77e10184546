// The batch run of the list window: confirmation, the worker's walk over the checked
// rows, results, log, highlight, button states, Cancel, and the window's refusals while
// a run is active.
#include "support/GuiTestUtil.h"
#include "support/HoldingRecorder.h"
#include "support/ListFixture.h"
#include "support/ScriptedConfigAdminDlg.h"
#include "support/TempHome.h"

#include "common/HomeDirectory.h"
#include "db/DbDriver.h"
#include "db/sandbox/SandboxApi.h"
#include "res/StringTable.h"
#include "ui/main/CColorListCtrl.h"
#include "ui/support/CLogBox.h"
#include "ui/support/CQtMessageService.h"
#include "ui/wizard/CInstallDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <filesystem>

using namespace tamrel;
using namespace tamrel::test;

namespace {

QStringList Results(CColorListCtrl* list) {
    QStringList texts;
    for (int row = 0; row < list->rowCount(); ++row)
        texts << list->item(row, CConfigAdminDlg::ColResult)->text();
    return texts;
}

// The colour a user sees near the right end of a row's result cell (clear of its text).
QColor RowColour(CColorListCtrl* list, int row) {
    const QRect cell = list->visualItemRect(list->item(row, CConfigAdminDlg::ColResult));
    const int right = std::min(cell.right(), list->viewport()->width() - 1); // the part in view
    return list->viewport()->grab().toImage().pixelColor(right - 4, cell.center().y());
}

int CountLines(const QStringList& lines, const QString& text) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

std::string CatalogVersion(const std::string& service) {
    const sandbox::SqlResult result =
        sandbox::RunAsSysdba(service, "SELECT catalog_version FROM tamrel.tamrel_catalog_version");
    return result.status == 0 && result.rows.size() == 1 ? result.rows[0][0].value_or("") : "";
}

bool AnyTextContains(const std::vector<std::string>& texts, const std::string& fragment) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& text) { return text.find(fragment) != std::string::npos; });
}

} // namespace

class BatchRunTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CHoldingRecorder> m_pMessages;
    std::unique_ptr<CScriptedConfigAdminDlg> m_pDlg;

    void Open(const std::vector<EntrySpec>& entries) {
        for (const EntrySpec& entry : entries)
            QVERIFY(SaveEntry(entry));
        m_pDlg = std::make_unique<CScriptedConfigAdminDlg>();
        m_pDlg->resize(700, 560);
        QVERIFY(m_pDlg->OpenWindow());
    }

    QPushButton* Button(int id) { return m_pDlg->Button(id); }
    QList<bool> ButtonStates() { return m_pDlg->ButtonStates(); }

    void StartRun() {
        m_pMessages->QueueAnswer(MsgAnswer::Yes);
        Button(21328)->click();
    }

    void WaitForRunEnd() { QTRY_VERIFY_WITH_TIMEOUT(!m_pDlg->IsBatchActive(), 60000); }

    const QList<bool> kIdle = {true, false, true, true, false, true};
    const QList<bool> kRunning = {false, false, false, false, true, false};

private slots:
    void init() { m_pMessages = std::make_unique<CHoldingRecorder>(); }
    void cleanup() {
        if (m_pMessages)
            m_pMessages->Release();
        if (m_pDlg)
            WaitForRunEnd();
        m_pDlg.reset();
        m_pMessages.reset();
    }

    void answeringNoStartsNothing() {
        Open({{"NOSUCH1"}, {"NOSUCH2"}});
        m_pDlg->List()->item(0, CConfigAdminDlg::ColResult)->setText("Success");
        m_pMessages->QueueAnswer(MsgAnswer::No);
        Button(21328)->click();
        const auto messages = m_pMessages->Messages();
        QCOMPARE(messages.size(), size_t(1));
        QCOMPARE(messages[0].text, LoadStr(21539) + "\n\n" + FormatStr(21615, {"NOSUCH1, NOSUCH2"}));
        QCOMPARE(messages[0].buttons, MsgButtons::YesNo);
        QCOMPARE(messages[0].icon, MsgIcon::Question);
        QVERIFY(!m_pDlg->IsBatchActive());
        QCOMPARE(Results(m_pDlg->List()), QStringList({"Success", ""}));
        QCOMPARE(m_pDlg->LogBox()->LineCount(), 0);
    }

    void workerThatCannotStart() {
        Open({{"NOSUCH1"}});
        m_pDlg->List()->item(0, CConfigAdminDlg::ColResult)->setText("Fail");
        m_pDlg->m_bFailLaunch = true;
        StartRun();
        const auto messages = m_pMessages->Messages();
        QCOMPARE(messages.size(), size_t(2));
        QCOMPARE(messages[1].text, LoadStr(21540));
        QCOMPARE(messages[1].icon, MsgIcon::None);
        QVERIFY(!m_pDlg->IsBatchActive());
        QCOMPARE(Results(m_pDlg->List()), QStringList({""}));
        QCOMPARE(ButtonStates(), QList<bool>({true, false, false, true, false, true}));
    }

    // Failed connections are reported and the run goes on; unchecked rows are skipped.
    void failedConnectionsAndUncheckedRow() {
        Open({{"NOSUCH1"}, {"NOSUCH2"}, {"NOSUCH3"}});
        const std::string fileBefore = ReadFileBytes(HomePath(kConfigListFileName));
        m_pDlg->List()->item(1, 0)->setCheckState(Qt::Unchecked);
        StartRun();
        WaitForRunEnd();
        QCOMPARE(Results(m_pDlg->List()), QStringList({"Fail", "", "Fail"}));
        const auto texts = m_pMessages->Texts();
        QCOMPARE(texts.size(), size_t(3));
        for (int i = 1; i < 3; ++i) {
            QVERIFY2(texts[i].rfind(LoadStr(21538) + "\n\nORA-", 0) == 0, texts[i].c_str());
            QCOMPARE(m_pMessages->Messages()[i].icon, MsgIcon::None);
        }
        QCOMPARE(m_pDlg->LogBox()->Lines(), QStringList({"NOSUCH1 : start installation.", "Connecting ......", "",
                                                         "NOSUCH3 : start installation.", "Connecting ......", ""}));
        QCOMPARE(ButtonStates(), kIdle);
        QCOMPARE(m_pDlg->List()->HighlightedRow(), 2);
        QCOMPARE(RowColour(m_pDlg->List(), 2), RowColour(m_pDlg->List(), 1)); // highlight gone
        QCOMPARE(ReadFileBytes(HomePath(kConfigListFileName)), fileBefore);
        // A new run may start at once.
        StartRun();
        WaitForRunEnd();
        QCOMPARE(Results(m_pDlg->List()), QStringList({"Fail", "", "Fail"}));
    }

    // While an entry is in progress: highlight, buttons, and every refusal. A Cancel
    // pressed while the entry connects stops the run after it.
    void runInProgressAndCancelDuringConnect() {
        Open({{"NOSUCH1"}, {"NOSUCH2"}, {"NOSUCH3"}});
        m_pMessages->HoldOn(LoadStr(21538));
        StartRun();
        QTRY_VERIFY(m_pMessages->Holding());
        CColorListCtrl* list = m_pDlg->List();
        QCOMPARE(Results(list), QStringList({LoadStr(21541).c_str(), "", ""}));
        QCOMPARE(RowColour(list, 0), QColor(255, 255, 0));
        QCOMPARE(list->RowTextColor(0), QColor(0, 0, 255));
        QCOMPARE(RowColour(list, 1), list->palette().color(QPalette::Base));
        QCOMPARE(ButtonStates(), kRunning);

        QVERIFY(!m_pDlg->close()); // refused while the worker runs
        QVERIFY(m_pDlg->isVisible());
        const QPoint second = list->visualItemRect(list->item(1, 1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
        Button(21306)->click(); // enabled by the click, refused by the handler
        QCOMPARE(list->rowCount(), 3);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
        QVERIFY(m_pDlg->m_wizardCalls.empty());
        const auto texts = m_pMessages->Texts();
        QCOMPARE(texts.size(), size_t(4)); // question, held connection message, two refusals
        QVERIFY(QString::fromStdString(texts[2]).contains("running"));
        QVERIFY(QString::fromStdString(texts[3]).contains("running"));

        Button(21307)->click();
        m_pMessages->Release();
        WaitForRunEnd();
        QCOMPARE(Results(list), QStringList({"Fail", "Fail", "Fail"}));
        QCOMPARE(CountLines(m_pDlg->LogBox()->Lines(), "NOSUCH2 : start installation."), 0);
        QCOMPARE(ButtonStates(), kIdle);
        QCOMPARE(RowColour(list, 0), list->palette().color(QPalette::Base));
        QVERIFY(m_pDlg->close());
    }

    // Real installations: a fault at one step fails that database alone and the run goes
    // on; the faults were one-off, so the next run succeeds wherever the account is right.
    void faultsFailTheirOwnDatabaseAlone() {
        std::string error;
        QVERIFY2(sandbox::EnsureSandbox(&error), error.c_str());
        struct Fault {
            const char* service;
            const char* match;
            int code;
            const char* shown; // in the message box that reports it
        };
        const Fault faults[] = {
            {"ORA8I", "GRANT SELECT ON V_$SESSION TO TAMREL_MONITORING_ROLE", 1031, "ORA-01031"},
            {"ORA9I", "CREATE OR REPLACE VIEW sys.tV_$SQL ", 1031, "ORA-01031"},
            {"ORA19C", "lock table tamrel.tamrel_catalog_version", 54,
             "Catalog version table is locked by another user."},
        };
        for (const Fault& fault : faults) {
            sandbox::FaultRule rule;
            rule.match = fault.match;
            rule.errorCode = fault.code;
            rule.timesLeft = 1;
            QVERIFY2(sandbox::AddFaultRule(fault.service, rule, &error), error.c_str());
        }
        EntrySpec wrongPassword{"ORA7"};
        wrongPassword.password = "not_the_password";
        Open({{"ORA8I"}, {"ORA9I"}, {"ORA10G"}, wrongPassword, {"ORA19C"}});

        StartRun();
        WaitForRunEnd();
        QCOMPARE(Results(m_pDlg->List()), QStringList({"Fail", "Fail", "Success", "Fail", "Fail"}));
        const auto texts = m_pMessages->Texts();
        for (const Fault& fault : faults)
            QVERIFY2(AnyTextContains(texts, fault.shown), fault.shown);
        QVERIFY(AnyTextContains(texts, "ORA-01017"));
        QCOMPARE(CountLines(m_pDlg->LogBox()->Lines(), Str(21505)), 1);
        QCOMPARE(CatalogVersion("ORA10G"), std::string("3.1.5.11"));
        QCOMPARE(ButtonStates(), kIdle);

        m_pMessages->Clear();
        StartRun();
        WaitForRunEnd();
        QCOMPARE(Results(m_pDlg->List()), QStringList({"Success", "Success", "Success", "Fail", "Success"}));
        for (const char* service : {"ORA8I", "ORA9I", "ORA10G", "ORA19C"})
            QCOMPARE(CatalogVersion(service), std::string("3.1.5.11"));
    }

    // Message boxes of the worker are real boxes on the UI thread and hold the run.
    void workerMessageBoxHoldsRun() {
        m_pMessages.reset();
        ui::CQtMessageService service;
        Open({{"NOSUCH1"}, {"NOSUCH2"}});
        QStringList logWhileShown;
        QString secondWhileShown;
        QString boxText;
        AnswerNextMessageBox(QMessageBox::Yes);
        AnswerNextMessageBox(QMessageBox::Ok, [&](QMessageBox* box) {
            QTest::qWait(100);
            boxText = box->text();
            logWhileShown = m_pDlg->LogBox()->Lines();
            secondWhileShown = m_pDlg->List()->item(1, CConfigAdminDlg::ColResult)->text();
        });
        AnswerNextMessageBox(QMessageBox::Ok);
        Button(21328)->click();
        WaitForRunEnd();
        QVERIFY(boxText.startsWith(Str(21538) + "\n\nORA-"));
        QCOMPARE(CountLines(logWhileShown, "NOSUCH2 : start installation."), 0);
        QCOMPARE(secondWhileShown, QString());
        QCOMPARE(Results(m_pDlg->List()), QStringList({"Fail", "Fail"}));
        m_pMessages = std::make_unique<CHoldingRecorder>();
    }

    // The confirmation: the batch's own question, then what is lost and where (the checked rows
    // only), and the choice of only the databases that need it, off at first.
    void confirmationNamesTheRowsLost() {
        m_pMessages.reset();
        ui::CQtMessageService service;
        Open({{"NOSUCH1"}, {"NOSUCH2"}, {"NOSUCH3"}});
        m_pDlg->List()->item(1, 0)->setCheckState(Qt::Unchecked);
        QString text;
        QString option;
        bool ticked = true;
        AnswerNextMessageBox(QMessageBox::No, [&](QMessageBox* box) {
            text = box->text();
            QVERIFY(box->checkBox());
            option = box->checkBox()->text();
            ticked = box->checkBox()->isChecked();
        });
        Button(21328)->click();
        QVERIFY2(text.startsWith(Str(21539)), qPrintable(text));
        QCOMPARE(text.mid(Str(21539).size()), "\n\n" + QString::fromStdString(FormatStr(21615, {"NOSUCH1, NOSUCH3"})));
        QCOMPARE(option, Str(21616));
        QVERIFY(!ticked);
        QVERIFY(!m_pDlg->IsBatchActive());
        QCOMPARE(m_pDlg->LogBox()->LineCount(), 0);
        m_pMessages = std::make_unique<CHoldingRecorder>();
    }

    // Only the databases that need it: a current catalog keeps its rows and reads
    // "Unchanged", one without the catalog is installed. Unticked, the next run upgrades
    // every checked database again, as it always did.
    void onlyWhereNeededSkipsACurrentDatabase() {
        std::string error;
        QVERIFY2(sandbox::EnsureSandbox(&error), error.c_str());
        m_pMessages.reset();
        ui::CQtMessageService service;
        Open({{"ORA9I"}, {"ORA10G"}});
        CColorListCtrl* list = m_pDlg->List();
        list->item(1, 0)->setCheckState(Qt::Unchecked);
        AnswerNextMessageBox(QMessageBox::Yes);
        Button(21328)->click();
        WaitForRunEnd();
        QCOMPARE(Results(list), QStringList({"Success", ""}));
        const std::string keepMe = "INSERT INTO tamrel.tamrel_threshold (metric_code, metric_name, comparison) "
                                   "VALUES ('KEEP', 'kept rows', 'GT')";
        QCOMPARE(sandbox::RunAsSysdba("ORA9I", keepMe).status, 0);
        const std::string countKept = "SELECT count(*) FROM tamrel.tamrel_threshold WHERE metric_code = 'KEEP'";

        list->item(1, 0)->setCheckState(Qt::Checked);
        AnswerNextMessageBox(QMessageBox::Yes, [](QMessageBox* box) { box->checkBox()->setChecked(true); });
        Button(21328)->click();
        WaitForRunEnd();
        QCOMPARE(Results(list), QStringList({Str(21617), "Success"}));
        QCOMPARE(sandbox::RunAsSysdba("ORA9I", countKept).rows.at(0).at(0).value_or(""), std::string("1"));
        QCOMPARE(CatalogVersion("ORA10G"), std::string("3.1.5.11"));
        const QStringList log = m_pDlg->LogBox()->Lines();
        QCOMPARE(CountLines(log, "ORA9I : catalog 3.1.5.11 is current; unchanged."), 1);
        QCOMPARE(CountLines(log, "ORA9I : start installation."), 0);
        QCOMPARE(CountLines(log, "ORA10G : start installation."), 1);

        AnswerNextMessageBox(QMessageBox::Yes);
        Button(21328)->click();
        WaitForRunEnd();
        QCOMPARE(Results(list), QStringList({"Success", "Success"}));
        QCOMPARE(sandbox::RunAsSysdba("ORA9I", countKept).rows.at(0).at(0).value_or(""), std::string("0"));
        m_pMessages = std::make_unique<CHoldingRecorder>();
    }

    // A sandbox nobody chose: the window says why, and a batch run asks first (No is the
    // default); only after Yes comes the batch's own question.
    void sandboxByDefaultSaysWhyAndAsksFirst() {
        Open({{"NOSUCH1"}});
        QVERIFY(!m_pDlg->SandboxNote()); // TAMREL_DRIVER=sandbox: chosen, nothing to say
        m_pDlg.reset();
        qunsetenv("TAMREL_DRIVER");
        const std::string notice = db::SandboxByDefaultNotice();
        QVERIFY(!notice.empty());
        Open({});
        QLabel* note = m_pDlg->SandboxNote();
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), QString::fromStdString(FormatStr(21618, {notice})));
        QVERIFY(note->geometry().bottom() < m_pDlg->List()->mapTo(m_pDlg.get(), QPoint(0, 0)).y());
        // The wizard, which a first start opens before this window, says it as well.
        CInstallDlg wizard(Str(21534));
        const QLabel* wizardNote = wizard.findChild<QLabel*>(QStringLiteral("sandboxNote"));
        QVERIFY(wizardNote);
        QCOMPARE(wizardNote->text(), note->text());

        m_pMessages->QueueAnswer(MsgAnswer::No);
        Button(21328)->click();
        auto messages = m_pMessages->Messages();
        QCOMPARE(messages.size(), size_t(1));
        QCOMPARE(messages[0].text, FormatStr(21619, {notice}));
        QCOMPARE(messages[0].buttons, MsgButtons::YesNo);
        QCOMPARE(messages[0].defaultAnswer, MsgAnswer::No);
        QVERIFY(!m_pDlg->IsBatchActive());

        m_pMessages->Clear();
        m_pMessages->QueueAnswer(MsgAnswer::Yes);
        m_pMessages->QueueAnswer(MsgAnswer::No);
        Button(21328)->click();
        messages = m_pMessages->Messages();
        QCOMPARE(messages.size(), size_t(2));
        QVERIFY(messages[1].text.rfind(LoadStr(21539), 0) == 0);
        QVERIFY(!m_pDlg->IsBatchActive());
        qputenv("TAMREL_DRIVER", "sandbox");
    }
};

QTEST_MAIN(BatchRunTest)
#include "BatchRunTest.moc"
