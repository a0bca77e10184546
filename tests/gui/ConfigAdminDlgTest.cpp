// The configuration list window: its rows, its commands and their button states, and
// the coloured list it is built on.
#include "support/GuiTestUtil.h"
#include "support/ListFixture.h"
#include "support/MessageRecorder.h"
#include "support/ScriptedConfigAdminDlg.h"

#include "common/HomeDirectory.h"
#include "installer/CatalogVerify.h"
#include "res/StringTable.h"
#include "ui/main/CColorListCtrl.h"
#include "ui/support/CLogBox.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QTest>

#include <filesystem>
#include <fstream>

using namespace tamrel;
using namespace tamrel::test;

namespace {

QStringList ColumnTexts(CColorListCtrl* list, int column) {
    QStringList texts;
    for (int row = 0; row < list->rowCount(); ++row)
        texts << list->item(row, column)->text();
    return texts;
}

// The colour a user sees in the middle of an empty cell.
QColor CellColour(CColorListCtrl* list, int row, int column) {
    const QRect cell = list->visualItemRect(list->item(row, column));
    return list->viewport()->grab().toImage().pixelColor(cell.center());
}

void ClickRow(CColorListCtrl* list, int row) {
    const QRect cell = list->visualItemRect(list->item(row, CConfigAdminDlg::ColUserName));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

class ConfigAdminDlgTest : public QObject {
    Q_OBJECT

private:
    CMessageRecorder* m_pMessages = nullptr;
    std::unique_ptr<CScriptedConfigAdminDlg> m_pDlg;

    // Three entries in file order, the window initialised and shown.
    void OpenWithThreeEntries() {
        QVERIFY(SaveEntry({"ORA9I", "SYS", 1, "USERS", "TEMP"}));
        QVERIFY(SaveEntry({"ORA8I", "SYSTEM", 0, "TOOLS", "TEMP", "manager"}));
        QVERIFY(SaveEntry({"ORA10G", "SYS", 2, "USERS", "TEMP"}));
        Open();
    }

    void Open() {
        m_pDlg = std::make_unique<CScriptedConfigAdminDlg>();
        QVERIFY(m_pDlg->OpenWindow());
    }

    QPushButton* Button(int id) { return m_pDlg->Button(id); }
    QList<bool> ButtonStates() { return m_pDlg->ButtonStates(); }

private slots:
    void init() {
        std::filesystem::remove(HomePath(kConfigListFileName)); // data rows share a home
        m_pMessages = new CMessageRecorder;
    }
    void cleanup() {
        m_pDlg.reset();
        delete m_pMessages;
    }

    void rowsInFileOrderAllChecked() {
        OpenWithThreeEntries();
        CColorListCtrl* list = m_pDlg->List();
        QCOMPARE(list->objectName(), QStringLiteral("ctl_1000"));
        QCOMPARE(list->columnCount(), 6);
        const QStringList titles = {Str(21522), Str(21523), Str(21524), Str(21525), Str(21526), "Success/Fail"};
        const QList<int> widths = {100, 80, 70, 110, 130, 80};
        for (int column = 0; column < 6; ++column) {
            QCOMPARE(list->horizontalHeaderItem(column)->text(), titles[column]);
            // The given width, widened where the title would be cut; the last one takes the rest.
            const int titleWidth = list->horizontalHeader()->fontMetrics().horizontalAdvance(titles[column]);
            QVERIFY(list->columnWidth(column) >= std::max(widths[column], titleWidth));
            if (column < 5)
                QVERIFY(list->columnWidth(column) <= std::max(widths[column], titleWidth + 24));
        }
        // The window is wide enough for all of them: the result column is in view, to the edge.
        QCOMPARE(list->columnViewportPosition(5) + list->columnWidth(5), list->viewport()->width());
        QCOMPARE(ColumnTexts(list, 0), QStringList({"ORA9I", "ORA8I", "ORA10G"}));
        QCOMPARE(ColumnTexts(list, 1), QStringList({"SYS", "SYSTEM", "SYS"}));
        QCOMPARE(ColumnTexts(list, 2), QStringList({"SYSDBA", "DEFAULT", "SYSOPER"}));
        QCOMPARE(ColumnTexts(list, 3), QStringList({"USERS", "TOOLS", "USERS"}));
        QCOMPARE(ColumnTexts(list, 4), QStringList({"TEMP", "TEMP", "TEMP"}));
        QCOMPARE(ColumnTexts(list, 5), QStringList({"", "", ""}));
        for (int row = 0; row < 3; ++row)
            QCOMPARE(list->item(row, 0)->checkState(), Qt::Checked);
        QVERIFY(list->showGrid());
        QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(list->horizontalHeader()->sectionsMovable());
        QVERIFY(!list->isSortingEnabled());
        QVERIFY(m_pDlg->m_wizardCalls.empty());
        QCOMPARE(ButtonStates(), QList<bool>({true, false, false, true, false, true}));
        QVERIFY(!Control<QProgressBar>(m_pDlg.get(), 1003)->isVisible());
        QCOMPARE(Control<QLabel>(m_pDlg.get(), 1008)->text(), QString());
        QCOMPARE(Control<ui::CLogBox>(m_pDlg.get(), 1921)->LineCount(), 0);
        QVERIFY(m_pDlg->windowTitle().endsWith(" [Sandbox]"));
    }

    // At the window's own size every text fits its column, measured as the list draws it
    // (the check box before a service name included); each cell's tooltip holds its text,
    // and the last column follows the window's width.
    void columnsFitTheirContents() {
        QVERIFY(SaveEntry({"ORA23AI_PDB1", "SYS", 1, "TAMREL_DATA", "TEMP"}));
        QVERIFY(SaveEntry({"ORA10G", "SYSTEM", 0, "USERS", "TEMP"}));
        Open();
        CColorListCtrl* list = m_pDlg->List();
        const QString current = QString::fromStdString(FormatStr(21591, {ShippedCatalogVersion()}));
        list->item(0, CConfigAdminDlg::ColResult)->setText(current);
        list->item(1, CConfigAdminDlg::ColResult)->setText(Str(21610)); // "Installation needed"
        QStyle* style = list->style();
        const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        const int checkBox = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list) + 2 * textMargin;
        const QFontMetrics metrics = list->fontMetrics();
        for (int row = 0; row < list->rowCount(); ++row)
            for (int column = 0; column < CConfigAdminDlg::ColCount; ++column) {
                QTableWidgetItem* item = list->item(row, column);
                const int needed = metrics.horizontalAdvance(item->text()) + 2 * textMargin +
                                   (column == CConfigAdminDlg::ColServiceName ? checkBox : 0);
                QVERIFY2(
                    needed <= list->columnWidth(column),
                    qPrintable(
                        QStringLiteral("%1: %2 > %3").arg(item->text()).arg(needed).arg(list->columnWidth(column))));
                QCOMPARE(item->toolTip(), item->text());
            }
        const int last = CConfigAdminDlg::ColResult;
        QCOMPARE(list->columnViewportPosition(last) + list->columnWidth(last), list->viewport()->width());
        const int before = list->columnWidth(last);
        const int serviceWidth = list->columnWidth(CConfigAdminDlg::ColServiceName);
        m_pDlg->resize(m_pDlg->width() + 150, m_pDlg->height());
        QTRY_COMPARE(list->columnWidth(last), before + 150);
        QCOMPARE(list->columnWidth(CConfigAdminDlg::ColServiceName), serviceWidth); // the others keep theirs
    }

    // Without a list file the wizard opens before the window is shown.
    void emptyListOpensWizardFirst() {
        Open();
        QCOMPARE(m_pDlg->m_wizardCalls.size(), size_t(1));
        QVERIFY(!m_pDlg->m_wizardCalls[0].withEntry);
        QVERIFY(!m_pDlg->m_wizardCalls[0].windowVisible);
        QCOMPARE(m_pDlg->List()->rowCount(), 0);
        QCOMPARE(ButtonStates(), QList<bool>({true, false, false, true, false, true}));
        // Batch Configuration on the empty list only empties the phase line.
        Control<QLabel>(m_pDlg.get(), 1008)->setText("Phase :");
        Button(21328)->click();
        QCOMPARE(Control<QLabel>(m_pDlg.get(), 1008)->text(), QString());
        QVERIFY(m_pMessages->Messages().empty());
    }

    void clickInListEnablesEntryButtons() {
        OpenWithThreeEntries();
        CColorListCtrl* list = m_pDlg->List();
        ClickRow(list, 1);
        QCOMPARE(ButtonStates(), QList<bool>({true, true, true, true, false, true}));
        // A click below the last row selects nothing.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->viewport()->height() - 3));
        QCOMPARE(ButtonStates(), QList<bool>({true, false, false, true, false, true}));
        // The keyboard moves the selection without touching the buttons.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QVERIFY(!list->selectionModel()->selectedRows().isEmpty());
        QVERIFY(!Button(21306)->isEnabled());
    }

    void headerClickDoesNotSortAndHeadersMove() {
        OpenWithThreeEntries();
        CColorListCtrl* list = m_pDlg->List();
        QHeaderView* header = list->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
        QCOMPARE(ColumnTexts(list, 0), QStringList({"ORA9I", "ORA8I", "ORA10G"}));
        header->moveSection(5, 0);
        QCOMPARE(header->logicalIndex(0), 5);
        QCOMPARE(ColumnTexts(list, 0), QStringList({"ORA9I", "ORA8I", "ORA10G"}));
    }

    void removeAsksAndDeletesFromFileAndList() {
        OpenWithThreeEntries();
        ClickRow(m_pDlg->List(), 1);
        m_pMessages->QueueAnswer(MsgAnswer::Cancel);
        Button(21306)->click();
        QCOMPARE(m_pMessages->Messages().size(), size_t(1));
        const Message asked = m_pMessages->Messages()[0];
        QCOMPARE(asked.text, std::string("Do you want to delete configuration information for TNS Name  ORA8I ?"));
        QCOMPARE(asked.buttons, MsgButtons::OkCancel);
        QCOMPARE(asked.icon, MsgIcon::None);
        QCOMPARE(m_pDlg->List()->rowCount(), 3); // cancelled: nothing removed

        m_pMessages->QueueAnswer(MsgAnswer::Ok);
        Button(21306)->click();
        QCOMPARE(ColumnTexts(m_pDlg->List(), 0), QStringList({"ORA9I", "ORA10G"}));
        QCOMPARE(ReadConfigList().size(), size_t(2));
        ConfigEntry entry{};
        QVERIFY(!ReadConfigEntry("ORA8I", entry));
        QCOMPARE(ButtonStates(), QList<bool>({true, false, false, true, false, true}));
    }

    void removingTheLastRowDisablesBatch() {
        QVERIFY(SaveEntry({"ORA9I"}));
        Open();
        ClickRow(m_pDlg->List(), 0);
        m_pMessages->QueueAnswer(MsgAnswer::Ok);
        Button(21306)->click();
        QCOMPARE(m_pDlg->List()->rowCount(), 0);
        QCOMPARE(ButtonStates(), QList<bool>({true, false, false, false, false, true}));
        QVERIFY(ReadConfigList().empty());
    }

    // The list file cannot be rewritten: the row stays and the stop message is shown.
    void removeFailureKeepsRow() {
        OpenWithThreeEntries();
        const auto blocker = HomePath("temp.conf");
        std::filesystem::create_directory(blocker);
        std::ofstream(blocker / "keep") << "x";
        ClickRow(m_pDlg->List(), 2);
        m_pMessages->QueueAnswer(MsgAnswer::Ok);
        Button(21306)->click();
        const auto messages = m_pMessages->Messages();
        QCOMPARE(messages.size(), size_t(2));
        QCOMPARE(messages[1].text, LoadStr(21536));
        QCOMPARE(messages[1].icon, MsgIcon::Stop);
        QCOMPARE(m_pDlg->List()->rowCount(), 3);
        QCOMPARE(ReadConfigList().size(), size_t(3));
        QCOMPARE(ButtonStates(), QList<bool>({true, true, true, true, false, true}));
    }

    // A successful New reloads every row (all ticked, results cleared) and marks the
    // new row by the exact name typed in the wizard.
    void newEntryReloadsAndMarksRow_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("results");
        QTest::newRow("finished") << "ORA7" << int(QDialog::Accepted) << QStringList({"", "", "", "Success"});
        QTest::newRow("lower case typed") << "ora7" << int(QDialog::Accepted) << QStringList({"", "", "", ""});
        QTest::newRow("cancelled") << "ORA7" << int(QDialog::Rejected) << QStringList({"Fail", "", ""});
    }

    void newEntryReloadsAndMarksRow() {
        QFETCH(QString, typed);
        QFETCH(int, result);
        QFETCH(QStringList, results);
        OpenWithThreeEntries();
        CColorListCtrl* list = m_pDlg->List();
        list->item(1, 0)->setCheckState(Qt::Unchecked);
        list->item(0, 5)->setText("Fail");
        m_pDlg->m_nWizardResult = result;
        m_pDlg->m_strWizardService = typed.toStdString();
        if (result == QDialog::Accepted)
            m_pDlg->m_wizardAction = [] { SaveEntry({"ORA7", "SYSTEM", 0}); };
        Button(21303)->click();
        QCOMPARE(m_pDlg->m_wizardCalls.size(), size_t(1));
        QCOMPARE(ColumnTexts(list, 5), results);
        const Qt::CheckState ticked = result == QDialog::Accepted ? Qt::Checked : Qt::Unchecked;
        QCOMPARE(list->item(1, 0)->checkState(), ticked);
        QVERIFY(Button(21328)->isEnabled());
    }

    void reconfigureFillsWizardAndMarksResult_data() {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("shown");
        QTest::newRow("finished") << int(QDialog::Accepted) << "Success";
        QTest::newRow("cancelled") << int(QDialog::Rejected) << "Fail";
    }

    void reconfigureFillsWizardAndMarksResult() {
        QFETCH(int, result);
        QFETCH(QString, shown);
        OpenWithThreeEntries();
        Button(21308)->setEnabled(true);
        Button(21308)->click(); // nothing selected: nothing happens
        QVERIFY(m_pDlg->m_wizardCalls.empty());
        ClickRow(m_pDlg->List(), 1);
        m_pDlg->m_nWizardResult = result;
        Button(21308)->click();
        QCOMPARE(m_pDlg->m_wizardCalls.size(), size_t(1));
        const auto& call = m_pDlg->m_wizardCalls[0];
        QVERIFY(call.withEntry);
        QCOMPARE(ConfigFieldText(call.entry.szServiceName), std::string("ORA8I"));
        QCOMPARE(ConfigFieldText(call.entry.szUserName), std::string("SYSTEM"));
        QCOMPARE(ConfigFieldText(call.entry.szPassword), std::string("manager")); // plain text
        QCOMPARE(call.entry.nAuthMode, 0);
        QCOMPARE(ColumnTexts(m_pDlg->List(), 5), QStringList({"", shown, ""}));
        // A double click does the same.
        const QPoint third = m_pDlg->List()->visualItemRect(m_pDlg->List()->item(2, 1)).center();
        QTest::mouseClick(m_pDlg->List()->viewport(), Qt::LeftButton, {}, third);
        QTest::mouseDClick(m_pDlg->List()->viewport(), Qt::LeftButton, {}, third);
        QCOMPARE(m_pDlg->m_wizardCalls.size(), size_t(2));
        QCOMPARE(ConfigFieldText(m_pDlg->m_wizardCalls[1].entry.szServiceName), std::string("ORA10G"));
    }

    // An entry that another program removed from the file: the wizard does not open.
    void reconfigureOfVanishedEntryOpensNothing() {
        OpenWithThreeEntries();
        QVERIFY(RemoveConfigEntries("ORA8I"));
        ClickRow(m_pDlg->List(), 1);
        Button(21308)->click();
        QVERIFY(m_pDlg->m_wizardCalls.empty());
        QCOMPARE(m_pDlg->List()->item(1, 5)->text(), QString());
    }

    void escapeAndEnterDoNothing() {
        OpenWithThreeEntries();
        QWidget* targets[] = {m_pDlg.get(), Button(21303), Button(21309), m_pDlg->List(), m_pDlg->LogBox()};
        for (QWidget* target : targets) {
            target->setFocus();
            for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
                QTest::keyClick(target, key);
        }
        QVERIFY(m_pDlg->isVisible());
        QVERIFY(m_pDlg->m_wizardCalls.empty()); // Enter on New did not press it
        Button(21309)->click();
        QVERIFY(!m_pDlg->isVisible());
        QCOMPARE(m_pDlg->result(), int(QDialog::Accepted));
    }

    void closeFromTitleBarWhenIdle() {
        OpenWithThreeEntries();
        QVERIFY(m_pDlg->close());
        QVERIFY(!m_pDlg->isVisible());
        QCOMPARE(m_pDlg->result(), int(QDialog::Rejected));
    }

    void logBoxAppendsFromAnyThread() {
        OpenWithThreeEntries();
        std::thread worker([this] {
            m_pDlg->ClearLog();
            m_pDlg->AppendLog("ORA9I : start installation.");
            m_pDlg->AppendLog(std::string(300, '-'));
        });
        QTRY_COMPARE(m_pDlg->LogBox()->LineCount(), 2);
        worker.join();
        QCOMPARE(m_pDlg->LogBox()->Line(0), QStringLiteral("ORA9I : start installation."));
        QVERIFY(m_pDlg->LogBox()->LastLineVisible());
    }

    // The coloured list on its own: one highlighted row, drawn in its colours.
    void colorListHighlightsOneRow() {
        CColorListCtrl list;
        list.setColumnCount(2);
        list.setRowCount(5);
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 2; ++column)
                list.setItem(row, column, new QTableWidgetItem());
        list.resize(300, 250);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QColor normal = CellColour(&list, 0, 1);
        QCOMPARE(list.HighlightedRow(), -1);
        for (int row = 0; row < 5; ++row)
            QCOMPARE(CellColour(&list, row, 1), normal);

        const QColor blue(0, 0, 255), yellow(255, 255, 0);
        QVERIFY(list.SetRowColors(2, blue, yellow));
        QCOMPARE(CellColour(&list, 2, 1), yellow);
        QCOMPARE(CellColour(&list, 1, 1), normal);
        QCOMPARE(list.RowTextColor(2), blue);
        QVERIFY(list.SetRowColors(3, blue, yellow));
        QCOMPARE(CellColour(&list, 3, 1), yellow);
        QCOMPARE(CellColour(&list, 2, 1), normal);

        for (int bad : {-1, 5}) {
            QVERIFY(!list.SetRowColors(bad, Qt::red, Qt::green));
            QVERIFY(!list.ResetRowColors(bad));
        }
        QCOMPARE(list.HighlightedRow(), 3);
        QCOMPARE(CellColour(&list, 3, 1), yellow);

        QVERIFY(list.ResetRowColors(3));
        for (int row = 0; row < 5; ++row)
            QCOMPARE(CellColour(&list, row, 1), normal);
        list.setRowCount(0);
        QVERIFY(!list.SetRowColors(0, blue, yellow));
    }
};

QTEST_MAIN(ConfigAdminDlgTest)
#include "ConfigAdminDlgTest.moc"
