// The list window's Verify command: each database's state in the result column, filled by
// a worker while the window stays live, the findings in the log, the rows it applies to
// (checked for the button, selected for the context menu), Cancel, and the refusals while
// it runs.
#include "support/GuiTestUtil.h"
#include "support/HoldingRecorder.h"
#include "support/ListFixture.h"
#include "support/ScriptedConfigAdminDlg.h"

#include "db/sandbox/SandboxApi.h"
#include "installer/CatalogVerify.h"
#include "res/StringTable.h"
#include "ui/main/CColorListCtrl.h"
#include "ui/support/CLogBox.h"

#include <QTest>
#include <QTimer>

using namespace tamrel;
using namespace tamrel::test;

namespace {

const int kVerifyButton = 21340;

QString Result(CColorListCtrl* list, int row) {
    return list->item(row, CConfigAdminDlg::ColResult)->text();
}

QStringList LogLines(CConfigAdminDlg* dlg) {
    return dlg->LogBox()->Lines();
}

bool AnyLineContains(const QStringList& lines, const QString& fragment) {
    for (const QString& line : lines)
        if (line.contains(fragment))
            return true;
    return false;
}

} // namespace

class VerifyTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CHoldingRecorder> m_pMessages;
    std::unique_ptr<CScriptedConfigAdminDlg> m_pDlg;

    void Open(const std::vector<EntrySpec>& entries) {
        for (const EntrySpec& entry : entries)
            QVERIFY(SaveEntry(entry));
        m_pDlg = std::make_unique<CScriptedConfigAdminDlg>();
        m_pDlg->resize(760, 560);
        QVERIFY(m_pDlg->OpenWindow());
    }

    // The window's own batch run installs the catalog on the checked rows.
    void InstallByBatch() {
        m_pMessages->QueueAnswer(MsgAnswer::Yes);
        m_pDlg->Button(21328)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!m_pDlg->IsBatchActive(), 120000);
    }

    void VerifyChecked() {
        m_pDlg->Button(kVerifyButton)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!m_pDlg->IsVerifyActive(), 60000);
    }

private slots:
    void init() { m_pMessages = std::make_unique<CHoldingRecorder>(); }
    void cleanup() {
        qputenv("TAMREL_SANDBOX_LATENCY_MS", "0");
        if (m_pMessages)
            m_pMessages->Release();
        if (m_pDlg)
            QTRY_VERIFY_WITH_TIMEOUT(!m_pDlg->IsVerifyActive() && !m_pDlg->IsBatchActive(), 60000);
        m_pDlg.reset();
        m_pMessages.reset();
    }

    // Installed, never installed and unreachable, side by side; nothing asks or changes.
    void statesOfCheckedRows() {
        Open({{"ORA10G"}, {"ORA9I"}, {"NOSUCH"}});
        m_pDlg->List()->item(1, CConfigAdminDlg::ColServiceName)->setCheckState(Qt::Unchecked);
        m_pDlg->List()->item(2, CConfigAdminDlg::ColServiceName)->setCheckState(Qt::Unchecked);
        InstallByBatch();
        m_pDlg->List()->item(1, CConfigAdminDlg::ColServiceName)->setCheckState(Qt::Checked);
        m_pDlg->List()->item(2, CConfigAdminDlg::ColServiceName)->setCheckState(Qt::Checked);
        const size_t messagesBefore = m_pMessages->Messages().size();

        VerifyChecked();
        QCOMPARE(Result(m_pDlg->List(), 0), QString::fromStdString(FormatStr(21591, {ShippedCatalogVersion()})));
        QCOMPARE(Result(m_pDlg->List(), 1), QString::fromStdString(LoadStr(21595)));
        QCOMPARE(Result(m_pDlg->List(), 2), QString::fromStdString(LoadStr(21596)));
        // Verify shows no message box, whatever it finds.
        QCOMPARE(m_pMessages->Messages().size(), messagesBefore);
        const QStringList log = LogLines(m_pDlg.get());
        QVERIFY2(AnyLineContains(log, "ORA10G: Current"), qPrintable(log.join('\n')));
        QVERIFY2(AnyLineContains(log, "NOSUCH: Unreachable"), qPrintable(log.join('\n')));
        // The buttons are back as after a run.
        QVERIFY(m_pDlg->Button(kVerifyButton)->isEnabled());
        QVERIFY(m_pDlg->Button(21328)->isEnabled());
        QVERIFY(!m_pDlg->Button(21307)->isEnabled());
    }

    // A long reason is read in full: wrapped in the log to the box's width, whole in the
    // result cell's tooltip.
    void reasonReadableInFull() {
        Open({{"NOSUCH"}});
        VerifyReport expected;
        VerifyStoredEntry("NOSUCH", expected);
        const QString reason = QString::fromStdString(expected.reason);
        QVERIFY(!reason.isEmpty());
        ui::CLogBox* log = m_pDlg->LogBox();
        log->setMinimumWidth(0);
        log->setMaximumWidth(320); // narrower than the reason
        QTRY_VERIFY(log->width() <= 320);
        const QFontMetrics metrics(log->font());
        QVERIFY(metrics.horizontalAdvance(reason) > log->viewport()->width());

        VerifyChecked();
        const QStringList lines = LogLines(m_pDlg.get());
        QVERIFY2(lines.size() > 2, qPrintable(lines.join('\n')));
        for (const QString& line : lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= log->viewport()->width(), qPrintable(line));
        QVERIFY2(lines.join(' ').simplified().contains(reason.simplified()), qPrintable(lines.join('\n')));
        const QString tip = m_pDlg->List()->item(0, CConfigAdminDlg::ColResult)->toolTip();
        QVERIFY2(tip.contains(reason.toHtmlEscaped()), qPrintable(tip));
        QVERIFY(tip.contains(QString::fromStdString(LoadStr(21596))));
    }

    // A dropped SYS view makes the catalog incomplete, and the log names the view.
    void findingsReachTheLog() {
        Open({{"ORA10G"}});
        InstallByBatch();
        const sandbox::SqlResult dropped = sandbox::RunAsSysdba("ORA10G", "DROP VIEW SYS.TV_$SESSION");
        QCOMPARE(dropped.status, 0);
        VerifyChecked();
        QCOMPARE(Result(m_pDlg->List(), 0), QString::fromStdString(LoadStr(21593)));
        const QStringList log = LogLines(m_pDlg.get());
        QVERIFY2(AnyLineContains(log, "TV_$SESSION"), qPrintable(log.join('\n')));
    }

    // The click returns at once: while the worker reads, the rows say so, the window keeps
    // handling events and every command but Cancel is off.
    void windowStaysLiveWhileVerifying() {
        Open({{"ORA10G"}, {"ORA9I"}});
        qputenv("TAMREL_SANDBOX_LATENCY_MS", "30");
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(10);
        m_pDlg->Button(kVerifyButton)->click();
        QVERIFY(m_pDlg->IsVerifyActive());
        QCOMPARE(Result(m_pDlg->List(), 0), QString::fromStdString(LoadStr(21590)));
        QCOMPARE(m_pDlg->ButtonStates(), QList<bool>({false, false, false, false, true, false}));
        QVERIFY(!m_pDlg->Button(kVerifyButton)->isEnabled());
        // Closing and removing are refused while it runs.
        m_pMessages->QueueAnswer(MsgAnswer::Ok);
        m_pDlg->close();
        QVERIFY(m_pDlg->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!m_pDlg->IsVerifyActive(), 60000);
        QVERIFY2(ticks >= 5, qPrintable(QString("timer ticks while verifying: %1").arg(ticks)));
        QCOMPARE(Result(m_pDlg->List(), 1), QString::fromStdString(LoadStr(21595)));
    }

    // Cancel: the database in progress ends, the rows not reached keep no result.
    void cancelStopsBeforeTheNextDatabase() {
        Open({{"ORA9I"}, {"ORA10G"}, {"ORA101"}});
        qputenv("TAMREL_SANDBOX_LATENCY_MS", "40");
        m_pDlg->Button(kVerifyButton)->click();
        m_pDlg->Button(21307)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!m_pDlg->IsVerifyActive(), 60000);
        QCOMPARE(Result(m_pDlg->List(), 2), QString());
        QVERIFY(m_pDlg->Button(kVerifyButton)->isEnabled());
    }

    // The context menu's command takes the selected rows, not the checked ones.
    void selectedRowsOnly() {
        Open({{"ORA9I"}, {"ORA101"}});
        m_pDlg->List()->selectRow(1);
        m_pDlg->OnVerifySelected();
        QTRY_VERIFY_WITH_TIMEOUT(!m_pDlg->IsVerifyActive(), 60000);
        QCOMPARE(Result(m_pDlg->List(), 0), QString());
        QCOMPARE(Result(m_pDlg->List(), 1), QString::fromStdString(LoadStr(21595)));
    }

    // Repair, beside Verify in the context menu: offered only for a selected row whose
    // Verify found a current version with something to mend; it mends in place, keeps the
    // collected rows and the row then says "Repaired".
    void repairSelectedMendsInPlace() {
        Open({{"ORA10G"}, {"ORA9I"}});
        InstallByBatch();
        QCOMPARE(sandbox::RunAsSysdba("ORA10G", "DROP VIEW SYS.TV_$SESSION").status, 0);
        QCOMPARE(
            sandbox::RunAsSysdba("ORA10G", "INSERT INTO tamrel.tamrel_snap_sgastat (snap_id, name) VALUES (1, 'x')")
                .status,
            0);
        QCOMPARE(
            sandbox::RunAsSysdba("ORA9I", "UPDATE tamrel.tamrel_catalog_version SET catalog_version = '3.0'").status,
            0);
        m_pDlg->List()->selectRow(0);
        QVERIFY(!m_pDlg->CanRepairSelected()); // not verified yet
        VerifyChecked();
        QCOMPARE(Result(m_pDlg->List(), 0), QString::fromStdString(LoadStr(21593)));
        QCOMPARE(Result(m_pDlg->List(), 1), QString::fromStdString(LoadStr(21592)));
        m_pDlg->List()->selectRow(1);
        QVERIFY(!m_pDlg->CanRepairSelected()); // outdated: an installation's work
        m_pDlg->List()->selectRow(0);
        QVERIFY(m_pDlg->CanRepairSelected());

        const size_t messagesBefore = m_pMessages->Messages().size();
        m_pDlg->OnRepairSelected();
        QVERIFY(m_pDlg->IsVerifyActive());
        QTRY_VERIFY_WITH_TIMEOUT(!m_pDlg->IsVerifyActive(), 60000);
        QCOMPARE(Result(m_pDlg->List(), 0), QString::fromStdString(LoadStr(21609)));
        QCOMPARE(Result(m_pDlg->List(), 1), QString::fromStdString(LoadStr(21592))); // left as it was
        QCOMPARE(m_pMessages->Messages().size(), messagesBefore);
        const QStringList log = LogLines(m_pDlg.get());
        QVERIFY2(AnyLineContains(log, "mended SYS.TV_$SESSION"), qPrintable(log.join('\n')));
        QVERIFY(!m_pDlg->CanRepairSelected());
        const sandbox::SqlResult rows =
            sandbox::RunAsSysdba("ORA10G", "SELECT count(*) FROM tamrel.tamrel_snap_sgastat");
        QCOMPARE(QString::fromStdString(rows.rows.at(0).at(0).value_or("")), QString("1"));
        VerifyChecked();
        QCOMPARE(Result(m_pDlg->List(), 0), QString::fromStdString(FormatStr(21591, {ShippedCatalogVersion()})));
    }
};

QTEST_MAIN(VerifyTest)
#include "VerifyTest.moc"
