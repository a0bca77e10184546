// The installation wizard against the sandbox: every page, the install worker, the saved
// entry and what the administrator sees on the way.
#include "support/GuiTestUtil.h"
#include "support/ListFixture.h"
#include "support/MessageRecorder.h"

#include "common/HomeDirectory.h"
#include "config/ConfigList.h"
#include "db/COCISession.h"
#include "db/sandbox/SandboxApi.h"
#include "db/sandbox/SandboxWallet.h"
#include "installer/CCatalogInstaller.h"
#include "installer/DictionaryQuery.h"
#include "res/StringTable.h"
#include "ui/main/CColorListCtrl.h"
#include "ui/main/CConfigAdminDlg.h"
#include "ui/support/CLogBox.h"
#include "ui/support/Translation.h"
#include "ui/wizard/CInstallDlg.h"
#include "ui/wizard/FreeSpaceDelegate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using tamrel::MsgAnswer;
using tamrel::MsgIcon;
using tamrel::test::CMessageRecorder;
using tamrel::test::Control;
using tamrel::test::Str;

namespace {

const char* const kSysPassword = "change_on_install";
constexpr int kSysdba = 1;

enum Page { kIntro, kConnection, kInfo, kDefaultTs, kTemporaryTs, kInstall };

// A SYSDBA session of our own, to look at or prepare a database behind the wizard's back.
std::unique_ptr<COCISession> SysSession(const std::string& service) {
    auto session = std::make_unique<COCISession>();
    session->setServiceName(service);
    session->setUser("SYS");
    session->setPassword(kSysPassword);
    session->m_nConnectMode = tamrel::db::kModeSysdba;
    if (session->startUp() != 0)
        return nullptr;
    return session;
}

std::string QueryValue(const std::string& service, const std::string& sql) {
    auto session = SysSession(service);
    return session ? tamrel::QueryFirstValue(session.get(), sql) : std::string("<no session>");
}

bool Execute(const std::string& service, const std::string& sql) {
    auto session = SysSession(service);
    return session && session->execute(sql) == 0 && session->commit() == 0;
}

// A complete catalog installed without the wizard, for the upgrade paths.
bool InstallCatalog(const std::string& service) {
    CCatalogInstaller installer;
    std::string error;
    installer.AdoptDbaSession(installer.OpenSession(error, "SYS", kSysPassword, service, tamrel::db::kModeSysdba));
    installer.SetTargets(service, "USERS", "TEMP");
    return installer.DbaSession() && installer.Install();
}

} // namespace

class InstallDlgTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<CInstallDlg> m_dlg;
    // The wizard being driven: our own, or the one the list window opened.
    CInstallDlg* m_pWizard = nullptr;

    CInstallDlg& Dlg() { return *m_pWizard; }
    // Ids repeat between forms (21314): the current page's control first.
    template <class T> T* Ctl(int id) {
        if (CWizardPage* page = m_pWizard->GetActivePage())
            if (T* control = Control<T>(page, id))
                return control;
        return Control<T>(m_pWizard, id);
    }

    // Lets the posted button requests arrive.
    static void Settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void Open() {
        m_dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
        Settle();
    }
    void Click(QAbstractButton* button) {
        QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(button->objectName()));
        QTest::mouseClick(button, Qt::LeftButton);
        Settle();
    }
    void Next() { Click(Dlg().NextButton()); }
    void Back() { Click(Dlg().BackButton()); }
    bool BackOn() const { return m_pWizard->BackButton()->isEnabled(); }
    bool NextOn() const { return m_pWizard->NextButton()->isEnabled(); }

    void TypeInto(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        Settle();
    }
    void FillConnection(const QString& service, const QString& password, int authMode) {
        Ctl<QComboBox>(21313)->setCurrentIndex(authMode);
        QComboBox* tns = Ctl<QComboBox>(1780);
        tns->setEditText(service);
        TypeInto(Ctl<QLineEdit>(1634), password);
    }
    // From the first page to the information page of `service`.
    void ConnectTo(const QString& service, int authMode = kSysdba, const QString& password = kSysPassword) {
        Open();
        Next();
        FillConnection(service, password, authMode);
        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kInfo));
    }
    // A new tablespace on the current tablespace page.
    void EnterNewTablespace(const QString& name, const QString& datafile, const QString& size) {
        TypeInto(Ctl<QLineEdit>(21315), name);
        TypeInto(Ctl<QLineEdit>(21323), datafile);
        TypeInto(Ctl<QLineEdit>(21302), size);
    }
    QStringList ListEntries() {
        QStringList entries;
        QListWidget* list = Ctl<QListWidget>(12046);
        for (int i = 0; i < list->count(); ++i)
            entries << list->item(i)->text();
        return entries;
    }
    // The free space the tablespace list shows beside `name` ("5.1 MB free"), or "".
    QString FreeSpaceOf(const QString& name) {
        QListWidget* list = Ctl<QListWidget>(12046);
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == name)
                return list->item(i)->data(tamrel::ui::kFreeSpaceRole).toString();
        return {};
    }
    QStringList LogLines() { return Dlg().m_pageInstall.m_editLog->Lines(); }
    // Start, then wait until the worker has ended.
    void RunInstall() {
        Click(Ctl<QPushButton>(21328));
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsWorkerActive(), 60000);
        Settle();
    }
    // The wizard that the list window opened, once it is on screen.
    static CInstallDlg* OpenedWizard() { return qobject_cast<CInstallDlg*>(QApplication::activeModalWidget()); }
    std::vector<std::string> Texts() const { return m_messages->Texts(); }
    bool Shown(const std::string& text) const {
        for (const std::string& shown : m_messages->Texts())
            if (shown == text)
                return true;
        return false;
    }

private slots:
    void init() {
        m_messages = std::make_unique<CMessageRecorder>();
        m_dlg = std::make_unique<CInstallDlg>(Str(21534));
        m_pWizard = m_dlg.get();
    }
    void cleanup() {
        if (m_dlg && m_dlg->IsWorkerActive()) {
            m_dlg->RequestAbort();
            QTRY_VERIFY_WITH_TIMEOUT(!m_dlg->IsWorkerActive(), 60000);
        }
        m_dlg.reset();
        m_messages.reset();
    }

    // The introduction: Next only, also when coming back to it; the picture centred.
    void introductionPage() {
        Open();
        QCOMPARE(Dlg().GetActiveIndex(), int(kIntro));
        QVERIFY(Dlg().windowTitle().startsWith(Str(21534)));
        QVERIFY(!BackOn());
        QVERIFY(NextOn());
        QVERIFY(!Dlg().FinishButton()->isVisible());
        QCOMPARE(Dlg().BackButton()->text(), Str(21521));
        QCOMPARE(Dlg().NextButton()->text(), Str(21520));
        QCOMPARE(Dlg().CancelButton()->text(), Str(18639));
        QLabel* picture = Ctl<QLabel>(21317);
        QCOMPARE(picture->size(), QSize(473, 173));
        const int page = Dlg().m_pageIntroduction.width();
        QCOMPARE(picture->x(), (page - 473) / 2);
        QLabel* product = Ctl<QLabel>(21314);
        QCOMPARE(product->y(), picture->geometry().bottom() + 1 + 8);
        QCOMPARE(product->width(), page);
        QCOMPARE(Ctl<QLabel>(21318)->y(), product->geometry().bottom() + 1 + 2);

        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kConnection));
        QVERIFY(Dlg().windowTitle().startsWith("Connect to DBMS"));
        Back();
        QCOMPARE(Dlg().GetActiveIndex(), int(kIntro));
        QVERIFY(!BackOn());
        QVERIFY(NextOn());
    }

    // The connection page as it opens, and its buttons while the password is edited.
    void connectionPageControls() {
        Open();
        Next();
        QLineEdit* user = Ctl<QLineEdit>(1630);
        QLineEdit* password = Ctl<QLineEdit>(1634);
        QComboBox* tns = Ctl<QComboBox>(1780);
        QCOMPARE(user->text(), QString("SYS"));
        QVERIFY(!user->isEnabled());
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QCOMPARE(Ctl<QComboBox>(21313)->itemText(0), QString("<DEFAULT>"));
        QCOMPARE(Ctl<QComboBox>(21313)->itemText(1), QString("SYSDBA"));
        QCOMPARE(Ctl<QLabel>(21319)->text(), Str(21530));
        QCOMPARE(Ctl<QLabel>(21320)->text(), Str(21531));
        QCOMPARE(Ctl<QLabel>(1704)->text(), Str(21529));
        QVERIFY(!Ctl<QLabel>(21312)->isVisible());
        QVERIFY(tns->count() > 1);
        QCOMPARE(tns->itemText(0), QString("(LOCAL)"));
        QVERIFY(tns->findText("ORA9I") > 0);
        QTRY_VERIFY(password->hasFocus());
        QVERIFY(BackOn());
        QVERIFY(!NextOn());

        // After an edit Back stays off until the page is shown again, so a changed account
        // cannot go back and on again without connecting; Next follows the password.
        QTest::keyClicks(password, "x");
        Settle();
        QVERIFY(!BackOn());
        QVERIFY(NextOn());
        QTest::keyClick(password, Qt::Key_Backspace);
        Settle();
        QVERIFY(!BackOn());
        QVERIFY(!NextOn());
    }

    // The wallet box shows its whole label, beside the user field and inside the page, in
    // both languages (the Korean label is the longer one).
    void walletLabelNotClipped_data() {
        QTest::addColumn<bool>("korean");
        QTest::newRow("english") << false;
        QTest::newRow("korean") << true;
    }
    void walletLabelNotClipped() {
        QFETCH(bool, korean);
        QTemporaryDir dir;
        if (korean) {
            const QString locale = dir.filePath("locale.conf");
            QFile file(locale);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("LANG=ko_KR.UTF-8\n");
            file.close();
            qputenv("TAMREL_SYSTEM_LOCALE_FILE", locale.toLocal8Bit());
            QVERIFY(tamrel::ui::InstallLanguage(*QCoreApplication::instance()));
            m_dlg = std::make_unique<CInstallDlg>(Str(21534));
            m_pWizard = m_dlg.get();
        }
        Open();
        Next();
        auto* wallet = Ctl<QCheckBox>(21343);
        auto* user = Ctl<QLineEdit>(1630);
        QWidget* page = wallet->parentWidget();
        if (korean)
            QVERIFY(wallet->text().contains(QStringLiteral("월렛")));
        QVERIFY2(wallet->width() >= wallet->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(wallet->width()).arg(wallet->sizeHint().width())));
        QVERIFY(wallet->geometry().right() < page->width());
        QVERIFY(wallet->x() > user->geometry().right());
        QVERIFY(user->width() >= user->fontMetrics().horizontalAdvance(QStringLiteral("SYSTEM")));
        tamrel::ui::RemoveLanguage(*QCoreApplication::instance());
    }

    void connectionFailure_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << "ORA9I"
                                        << "wrong";
        QTest::newRow("unknown service") << "NO_SUCH_DB" << kSysPassword;
    }
    // The error text follows "Connection failure."; the page stays and holds no session.
    void connectionFailure() {
        QFETCH(QString, service);
        QFETCH(QString, password);
        Open();
        Next();
        FillConnection(service, password, kSysdba);
        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kConnection));
        const auto shown = m_messages->Messages();
        QCOMPARE(int(shown.size()), 1);
        const std::string prefix = tamrel::LoadStr(21509) + "\n\n";
        QVERIFY2(shown[0].text.rfind(prefix, 0) == 0 && shown[0].text.size() > prefix.size(), shown[0].text.c_str());
        QVERIFY(shown[0].text.find("ORA-") != std::string::npos);
        QCOMPARE(shown[0].icon, MsgIcon::Stop);
        QVERIFY(!Dlg().DbaSession());
        QVERIFY(!Dlg().IsConnected());
        QVERIFY(!Ctl<QLabel>(21312)->isVisible());
    }

    // The root of a container database: the page stays, the message names the open
    // pluggable databases, and nothing is made in the root.
    void containerRootRefused() {
        Open();
        Next();
        FillConnection("ORA23AI", kSysPassword, kSysdba);
        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kConnection));
        QCOMPARE(int(Texts().size()), 1);
        QVERIFY2(Texts()[0].find("ORA23AI_PDB1") != std::string::npos, Texts()[0].c_str());
        QCOMPARE(m_messages->Messages()[0].icon, MsgIcon::Stop);
        QVERIFY(!Dlg().IsConnected());
        QVERIFY(NextOn());
        QCOMPARE(QueryValue("ORA23AI", "SELECT count(*) FROM dba_users WHERE username = 'TAMREL'"), std::string("0"));
    }

    // The page refuses an empty password itself, should Next ever be asked without one.
    void emptyPasswordRefused() {
        Open();
        Next();
        QCOMPARE(Dlg().m_pageConnection.OnWizardNext(), 1);
        QCOMPARE(Texts(), std::vector<std::string>{tamrel::LoadStr(21508)});
        QCOMPARE(m_messages->Messages()[0].icon, MsgIcon::Exclamation);
    }

    // Back to the connection page and on again: no second connection, no question.
    void noReconnectWhenUnchanged() {
        ConnectTo("ORA9I");
        COCISession* first = Dlg().DbaSession();
        QVERIFY(first);
        Back();
        QCOMPARE(Dlg().GetActiveIndex(), int(kConnection));
        QVERIFY(BackOn());
        QVERIFY(NextOn());
        Ctl<QComboBox>(21313)->setCurrentIndex(0); // the mode alone does not reconnect
        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kInfo));
        QCOMPARE(Dlg().DbaSession(), first);
        QVERIFY(Texts().empty());
    }

    // The information page: version text, host and database, fresh on every showing.
    void dbmsInformation() {
        ConnectTo("ORA9I");
        QVERIFY(BackOn());
        QVERIFY(NextOn());
        QPlainTextEdit* info = Ctl<QPlainTextEdit>(21316);
        const QString text = info->toPlainText();
        QVERIFY2(text.startsWith(QString::fromStdString(Dlg().DbaSession()->m_strVersion)), qPrintable(text));
        const QString host = QString::fromStdString(QueryValue("ORA9I", "SELECT HOST_NAME FROM V$INSTANCE"));
        QVERIFY(!host.isEmpty());
        QVERIFY2(text.contains("\n\nHost Name : " + host + "\n\nDB Name : ora9i"), qPrintable(text));
        // The preflight follows the server's details; SYS on a fresh database lacks nothing.
        QVERIFY2(text.contains("DB Name : ora9i\n\n" + Str(21597) + "\n"), qPrintable(text));
        QVERIFY2(text.endsWith(Str(21598)), qPrintable(text));

        info->setPlainText("stale");
        Next();
        Back();
        QCOMPARE(info->toPlainText(), text);
    }

    // Before choosing tablespaces the administrator sees what an upgrade would cost and what
    // the account cannot do.
    void preflightOnTheInformationPage() {
        QVERIFY(InstallCatalog("ORA10G"));
        QVERIFY(Execute("ORA10G", "INSERT INTO tamrel.tamrel_threshold (metric_code, metric_name, comparison) "
                                  "VALUES ('GUI_TEST', 'gui test', 'GT')"));
        m_messages->QueueAnswer(MsgAnswer::Yes); // the upgrade question
        ConnectTo("ORA10G");
        const QString text = Ctl<QPlainTextEdit>(21316)->toPlainText();
        const int section = text.indexOf("\n\n" + Str(21597) + "\n");
        QVERIFY2(section > text.indexOf("DB Name : ora10g"), qPrintable(text));
        QVERIFY2(text.contains(QString::fromStdString(tamrel::FormatStr(21601, {"installed catalog: 3.1.5.11"}))),
                 qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression("Warning: an upgrade drops and creates again \\d+ catalog tables "
                                                  "[^\n]*rows are lost, in [^\n]*TAMREL_THRESHOLD \\(\\d+\\)")),
                 qPrintable(text));
        QVERIFY2(!text.contains(Str(21598)), qPrintable(text));
    }

    void preflightNamesWhatAnAccountCannotDo() {
        QVERIFY(Execute("ORA19C", "CREATE USER weakdba IDENTIFIED BY weak_pw"));
        QVERIFY(Execute("ORA19C", "GRANT CREATE SESSION, CREATE USER TO weakdba"));
        Open();
        Next();
        Ctl<QComboBox>(21313)->setCurrentIndex(0);
        Ctl<QComboBox>(1780)->setEditText("ORA19C");
        Ctl<QLineEdit>(1630)->setText("weakdba");
        TypeInto(Ctl<QLineEdit>(1634), "weak_pw");
        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kInfo));
        const QString text = Ctl<QPlainTextEdit>(21316)->toPlainText();
        QVERIFY2(text.contains("\n  Problem: "), qPrintable(text));
        QVERIFY2(!text.endsWith(Str(21598)), qPrintable(text));
    }

    // SYSTEM holds every privilege, and still cannot reach SYS's schema on a 19c server:
    // the page says so before anything is changed, and names SYS instead.
    void preflightNamesTheSysSchemaAnAnyPrivilegeCannotReach() {
        Open();
        Next();
        Ctl<QComboBox>(21313)->setCurrentIndex(0);
        Ctl<QComboBox>(1780)->setEditText("ORA19C");
        Ctl<QLineEdit>(1630)->setText("SYSTEM");
        TypeInto(Ctl<QLineEdit>(1634), "manager");
        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kInfo));
        const QString text = Ctl<QPlainTextEdit>(21316)->toPlainText();
        QVERIFY2(text.contains("O7_DICTIONARY_ACCESSIBILITY is FALSE"), qPrintable(text));
        QVERIFY2(text.contains("connect as SYS AS SYSDBA"), qPrintable(text));
    }

    void upgradeQuestion_data() {
        QTest::addColumn<bool>("versionRow");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("rows");
        QTest::newRow("version, yes") << true << true << 0;
        QTest::newRow("version, no, rows") << true << false << 2;
        QTest::newRow("no version, yes, rows") << false << true << 1;
        QTest::newRow("no version, no") << false << false << 0;
    }
    // With the catalog in place the page asks first, the tables that would lose rows below
    // the question; No ends the whole wizard.
    void upgradeQuestion() {
        QFETCH(bool, versionRow);
        QFETCH(bool, yes);
        QFETCH(int, rows);
        QVERIFY(InstallCatalog("ORA8I"));
        if (!versionRow)
            QVERIFY(Execute("ORA8I", "DELETE FROM tamrel.tamrel_catalog_version"));
        const int seeded = std::stoi(QueryValue("ORA8I", "SELECT count(*) FROM tamrel.tamrel_threshold"));
        for (int i = 0; i < rows; ++i)
            QVERIFY(Execute("ORA8I", "INSERT INTO tamrel.tamrel_threshold (metric_code, metric_name, comparison) "
                                     "VALUES ('M" +
                                         std::to_string(i) + "', 'metric', 'GT')"));
        // An option table's rows survive an upgrade: never listed.
        QVERIFY(Execute("ORA8I", std::string("INSERT INTO tamrel.tamrel_option (option_name, option_value) VALUES ('") +
                                     QTest::currentDataTag() + "', 'V')"));
        m_messages->Clear();
        m_messages->QueueAnswer(yes ? MsgAnswer::Yes : MsgAnswer::No);
        Open();
        Next();
        FillConnection("ORA8I", kSysPassword, kSysdba);
        Next();
        const auto shown = m_messages->Messages();
        QCOMPARE(int(shown.size()), 1);
        // The question as it was, then the tables an upgrade empties with their rows (the
        // catalog's own seed rows among them).
        const std::string question = versionRow ? tamrel::FormatStr(21512, {"3.1.5.11"}) : tamrel::LoadStr(21511);
        const std::string text = shown[0].text;
        QVERIFY2(text.rfind(question + "\n\n" + tamrel::LoadStr(21611) + "\n  ", 0) == 0, text.c_str());
        const QStringList lines = QString::fromStdString(text).split('\n');
        const std::string thresholds = tamrel::FormatStr(21612, {"TAMREL_THRESHOLD", std::to_string(seeded + rows)});
        QVERIFY2(lines.contains(QString::fromStdString("  " + thresholds)), text.c_str());
        QVERIFY2(text.find("TAMREL_OPTION:") == std::string::npos, text.c_str());
        QCOMPARE(shown[0].buttons, tamrel::MsgButtons::YesNo);
        QCOMPARE(shown[0].icon, MsgIcon::Question);
        QCOMPARE(shown[0].defaultAnswer, MsgAnswer::No);
        if (yes) {
            QCOMPARE(Dlg().GetActiveIndex(), int(kInfo));
            QVERIFY(Dlg().isVisible());
        } else {
            QCOMPARE(Dlg().GetActiveIndex(), int(kConnection));
            QVERIFY(!Dlg().isVisible());
            QCOMPARE(Dlg().result(), int(CWizardSheet::kIdCancel));
        }
    }

    void tablespaceProposals_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("defaultName");
        QTest::addColumn<bool>("defaultExisting");
        QTest::addColumn<QString>("temporaryName");
        QTest::addColumn<QStringList>("notOnDefaultPage");
        QTest::newRow("7.3") << "ORA7"
                             << "TOOLS" << true << "TEMP" << QStringList{"SYSTEM", "RBS", "TEMP"};
        QTest::newRow("9.2") << "ORA9I"
                             << "TOOLS" << true << "TEMP" << QStringList{"SYSTEM", "TEMP", "UNDOTBS1"};
        QTest::newRow("10.2") << "ORA10G"
                              << "TOOLS" << false << "TEMP" << QStringList{"SYSTEM", "TEMP", "UNDOTBS1"};
    }
    // TAMREL's own tablespace, then a temporary-looking one on page 5, else TOOLS.
    void tablespaceProposals() {
        QFETCH(QString, service);
        QFETCH(QString, defaultName);
        QFETCH(bool, defaultExisting);
        QFETCH(QString, temporaryName);
        QFETCH(QStringList, notOnDefaultPage);
        ConnectTo(service, service == "ORA7" ? 0 : kSysdba);
        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kDefaultTs));
        QVERIFY(Dlg().windowTitle().startsWith(Str(21503)));
        QCOMPARE(Ctl<QLabel>(21314)->text(), Str(21515));
        QCOMPARE(Ctl<QLineEdit>(21315)->text(), defaultName);
        QCOMPARE(Dlg().m_pageDefaultTablespace.m_bExisting, defaultExisting);
        for (const QString& name : notOnDefaultPage)
            QVERIFY2(!ListEntries().contains(name), qPrintable(name));
        QVERIFY(ListEntries().contains("USERS"));
        QVERIFY2(FreeSpaceOf("USERS").endsWith(" free"), qPrintable(FreeSpaceOf("USERS")));
        QLineEdit* datafile = Ctl<QLineEdit>(21323);
        if (defaultExisting) {
            QVERIFY(!datafile->isEnabled());
            QVERIFY(datafile->text().endsWith("TOOLS01.DBF"));
            QVERIFY(!Ctl<QLineEdit>(21302)->isVisible());
            QVERIFY(NextOn());
        } else {
            // A new tablespace's file is proposed beside the database's own files.
            QVERIFY(datafile->isEnabled());
            QCOMPARE(datafile->text(), QString("C:\\ORACLE\\ORADATA\\%1\\TOOLS01.DBF").arg(service));
            QCOMPARE(Ctl<QLineEdit>(21302)->text(), QString("1M"));
            QVERIFY(Ctl<QLineEdit>(21302)->isVisible());
            QVERIFY(NextOn());
            TypeInto(Ctl<QLineEdit>(21315), "users");
            QVERIFY(NextOn());
        }
        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kTemporaryTs));
        QVERIFY(Dlg().windowTitle().startsWith(Str(21504)));
        QCOMPARE(Ctl<QLabel>(21314)->text(), Str(21516));
        QCOMPARE(Ctl<QLineEdit>(21315)->text(), temporaryName);
        QVERIFY(Dlg().m_pageTemporaryTablespace.m_bExisting);
        QVERIFY(ListEntries().contains("TEMP"));
        QVERIFY(!ListEntries().contains("SYSTEM"));
        QVERIFY(NextOn());
    }

    // Typing a listed name in lower case selects it; Next keeps it in upper case.
    void listedNameTypedInLowerCase() {
        ConnectTo("ORA9I");
        Next();
        TypeInto(Ctl<QLineEdit>(21315), "users");
        QListWidget* list = Ctl<QListWidget>(12046);
        QVERIFY(list->currentItem());
        QCOMPARE(list->currentItem()->text(), QString("USERS"));
        QVERIFY(Ctl<QLineEdit>(21323)->text().endsWith("USERS01.DBF"));
        QVERIFY(!Ctl<QLineEdit>(21323)->isEnabled());
        Next();
        QCOMPARE(Dlg().m_pageDefaultTablespace.m_strTablespace, QString("USERS"));
        Back();
        // Selecting an entry with the mouse takes its name and datafile.
        QListWidgetItem* tools = list->findItems("TOOLS", Qt::MatchExactly).value(0);
        QVERIFY(tools);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(tools).center());
        Settle();
        QCOMPARE(Ctl<QLineEdit>(21315)->text(), QString("TOOLS"));
        QVERIFY(Ctl<QLineEdit>(21323)->text().endsWith("TOOLS01.DBF"));
    }

    void tablespaceRefusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("datafile");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("message");
        QTest::newRow("excluded SYSTEM") << "system"
                                         << "C:\\ORADATA\\SYS2.DBF"
                                         << "1M" << QString::fromStdString(tamrel::FormatStr(21546, {"SYSTEM"}));
        QTest::newRow("excluded undo") << "UNDOTBS1"
                                       << "C:\\ORADATA\\U2.DBF"
                                       << "1M" << QString::fromStdString(tamrel::FormatStr(21546, {"UNDOTBS1"}));
        QTest::newRow("relative path") << "TAMREL_DATA"
                                       << "oradata\\t.dbf"
                                       << "1M" << Str(21548);
        QTest::newRow("network share") << "TAMREL_DATA"
                                       << "\\\\server\\t.dbf"
                                       << "1M" << Str(21548);
        QTest::newRow("datafile in use") << "TAMREL_DATA"
                                         << "C:\\ORACLE\\ORADATA\\ORA9I\\USERS01.DBF"
                                         << "1M" << Str(21547);
        QTest::newRow("size not a size") << "TAMREL_DATA"
                                         << "C:\\ORADATA\\T.DBF"
                                         << "1M REUSE" << QString();
        QTest::newRow("quote in path") << "TAMREL_DATA"
                                       << "C:\\O'X\\T.DBF"
                                       << "1M" << QString();
        QTest::newRow("name too long") << QString(40, 'T') << "C:\\ORADATA\\T.DBF"
                                       << "1M" << QString::fromStdString(CInstallDlg::TooLongText(21525));
    }
    // Next stays on the page with the reason; nothing reaches the server.
    void tablespaceRefusals() {
        QFETCH(QString, name);
        QFETCH(QString, datafile);
        QFETCH(QString, size);
        QFETCH(QString, message);
        ConnectTo("ORA9I");
        Next();
        EnterNewTablespace(name, datafile, size);
        QVERIFY(NextOn());
        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kDefaultTs));
        QCOMPARE(int(Texts().size()), 1);
        if (!message.isEmpty())
            QCOMPARE(QString::fromStdString(Texts()[0]), message);
        QCOMPARE(QueryValue("ORA9I", "SELECT count(1) FROM sys.dba_tablespaces where tablespace_name = 'TAMREL_DATA'"),
                 std::string("0"));
    }

    // An absolute path in either form passes: a drive, or "/" for a server on Unix.
    void unixDatafilePathAccepted() {
        ConnectTo("ORA9I");
        Next();
        EnterNewTablespace("TAMREL_DATA", "/u01/oradata/tamrel01.dbf", "5M");
        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kTemporaryTs));
        QVERIFY(Texts().empty());
        QVERIFY(!Dlg().m_pageDefaultTablespace.m_bExisting);
    }

    // A new tablespace needs both fields; an existing one needs neither.
    void newTablespaceFieldsDecideNext() {
        ConnectTo("ORA9I");
        Next();
        EnterNewTablespace("TAMREL_DATA", "C:\\ORADATA\\T.DBF", "1M");
        QVERIFY(NextOn());
        QVERIFY(Ctl<QLineEdit>(21323)->isEnabled());
        TypeInto(Ctl<QLineEdit>(21302), "");
        QVERIFY(!NextOn());
        TypeInto(Ctl<QLineEdit>(21302), "2M");
        TypeInto(Ctl<QLineEdit>(21323), "");
        QVERIFY(!NextOn());
        TypeInto(Ctl<QLineEdit>(21315), "");
        QVERIFY(!NextOn());
        TypeInto(Ctl<QLineEdit>(21315), "TOOLS");
        QVERIFY(NextOn());
        QVERIFY(!Ctl<QLineEdit>(21302)->isVisible());
    }

    // The proposal follows the name until a file is typed; a listed tablespace shows its own.
    void datafileProposalFollowsTheName() {
        ConnectTo("ORA9I");
        Next();
        QLineEdit* datafile = Ctl<QLineEdit>(21323);
        TypeInto(Ctl<QLineEdit>(21315), "tamrel_data");
        QCOMPARE(datafile->text(), QString("C:\\ORACLE\\ORADATA\\ORA9I\\TAMREL_DATA01.DBF"));
        TypeInto(datafile, "C:\\ORADATA\\MINE.DBF");
        TypeInto(Ctl<QLineEdit>(21315), "tamrel_other");
        QCOMPARE(datafile->text(), QString("C:\\ORADATA\\MINE.DBF"));
        QVERIFY(datafile->placeholderText().isEmpty());
        TypeInto(Ctl<QLineEdit>(21315), "USERS");
        QVERIFY(datafile->text().endsWith("USERS01.DBF"));
        TypeInto(Ctl<QLineEdit>(21315), "NEWTS");
        QCOMPARE(datafile->text(), QString("C:\\ORACLE\\ORADATA\\ORA9I\\NEWTS01.DBF"));
    }

    // Where the database names its files (Oracle-managed files) nothing is proposed, the
    // field says so, a size is enough, and the tablespace is created with a generated file.
    void managedFilesNeedOnlyASize() {
        ConnectTo("ORA23AI_PDB1");
        Next();
        QCOMPARE(Ctl<QLineEdit>(21315)->text(), QString("TOOLS"));
        QVERIFY(!Dlg().m_pageDefaultTablespace.m_bExisting);
        QLineEdit* datafile = Ctl<QLineEdit>(21323);
        QVERIFY(datafile->isEnabled());
        QVERIFY(datafile->text().isEmpty());
        QCOMPARE(datafile->placeholderText(), Str(21606));
        QVERIFY(NextOn());
        TypeInto(Ctl<QLineEdit>(21302), "");
        QVERIFY(!NextOn());
        TypeInto(Ctl<QLineEdit>(21302), "20M");
        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kTemporaryTs));
        Next();
        RunInstall();
        QVERIFY2(Texts().empty(), Texts().empty() ? "" : Texts()[0].c_str());
        QVERIFY(Dlg().RunSucceeded());
        const std::string file =
            QueryValue("ORA23AI_PDB1", "SELECT file_name FROM sys.dba_data_files where tablespace_name = 'TOOLS'");
        QVERIFY2(file.rfind("/opt/oracle/oradata/", 0) == 0, file.c_str());
        QCOMPARE(QueryValue("ORA23AI_PDB1", "SELECT default_tablespace FROM sys.dba_users where username = 'TAMREL'"),
                 std::string("TOOLS"));
    }

    void datafilesTheDatabaseRefuses_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("datafile");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::newRow("outside PATH_PREFIX")
            << "ORA23AI_PDB2"
            << "/u01/newts01.dbf"
            << QString::fromStdString(
                   tamrel::FormatStr(21604, {"/u01/newts01.dbf", "/opt/oracle/oradata/FREE/ORA23AI_PDB2/"}));
        QTest::newRow("inside PATH_PREFIX") << "ORA23AI_PDB2"
                                            << "/opt/oracle/oradata/FREE/ORA23AI_PDB2/newts01.dbf" << QString();
        QTest::newRow("a disk group") << "ORA19C"
                                      << "+DATA" << QString();
        QTest::newRow("an alias in a disk group") << "ORA19C"
                                                  << "+DATA/tamrel/newts01.dbf" << QString();
        QTest::newRow("a disk group it lacks") << "ORA19C"
                                               << "+NOPE" << QString::fromStdString(tamrel::FormatStr(21605, {"NOPE"}));
    }
    void datafilesTheDatabaseRefuses() {
        QFETCH(QString, service);
        QFETCH(QString, datafile);
        QFETCH(QString, message);
        ConnectTo(service);
        Next();
        EnterNewTablespace("NEWTS", datafile, "20M");
        QVERIFY(NextOn());
        Next();
        if (message.isEmpty()) {
            QCOMPARE(Dlg().GetActiveIndex(), int(kTemporaryTs));
            QVERIFY2(Texts().empty(), Texts().empty() ? "" : Texts()[0].c_str());
        } else {
            QCOMPARE(Dlg().GetActiveIndex(), int(kDefaultTs));
            QCOMPARE(Texts(), std::vector<std::string>{message.toStdString()});
        }
        QCOMPARE(QueryValue(service.toStdString(),
                            "SELECT count(1) FROM sys.dba_tablespaces where tablespace_name = 'NEWTS'"),
                 std::string("0"));
    }

    // Refresh shows tablespaces added elsewhere.
    void refreshShowsNewTablespaces() {
        ConnectTo("ORA9I");
        Next();
        QVERIFY(!ListEntries().contains("ELSEWHERE"));
        QVERIFY(Execute("ORA9I", "CREATE TABLESPACE ELSEWHERE DATAFILE 'C:\\ORADATA\\ELSEWHERE.DBF' SIZE 1M"));
        Click(Ctl<QPushButton>(21305));
        QVERIFY(ListEntries().contains("ELSEWHERE"));
    }

    // Values the list file cannot hold are refused on their page before anything is installed.
    void tooLongPasswordRefused() {
        Open();
        Next();
        FillConnection("ORA9I", QString(40, 'p'), kSysdba);
        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kConnection));
        QCOMPARE(Texts(), std::vector<std::string>{CInstallDlg::PasswordTooLongText()});
        QVERIFY(!Dlg().DbaSession());
    }

    // An Easy Connect string typed in the TNS Name field is no listed name: it is kept as
    // typed and reaches the database it names.
    void easyConnectStringTyped() {
        Open();
        Next();
        Ctl<QComboBox>(21313)->setCurrentIndex(kSysdba);
        QComboBox* tns = Ctl<QComboBox>(1780);
        tns->setFocus();
        tns->lineEdit()->clear();
        QTest::keyClicks(tns->lineEdit(), QStringLiteral("localhost:1521/ORA9I"));
        TypeInto(Ctl<QLineEdit>(1634), kSysPassword);
        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kInfo));
        QCOMPARE(tns->currentText(), QStringLiteral("localhost:1521/ORA9I"));
        const QString text = Ctl<QPlainTextEdit>(21316)->toPlainText();
        QVERIFY2(text.contains("DB Name : ora9i"), qPrintable(text));
        QVERIFY(Texts().empty());
    }

    // One that names no listener fails as the client would, on the connection page.
    void easyConnectStringWithoutListener() {
        Open();
        Next();
        FillConnection(QStringLiteral("dbhost.example.com/ORA9I"), kSysPassword, kSysdba);
        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kConnection));
        QCOMPARE(Texts().size(), size_t(1));
        QVERIFY2(Texts()[0].find("ORA-12541") != std::string::npos, Texts()[0].c_str());
    }

    // A connect string longer than the list file's 39 bytes is refused before connecting,
    // with its length and what to do instead.
    void tooLongConnectStringRefused() {
        Open();
        Next();
        const std::string address = "//localhost:1521/ORA23AI_PDB1.EXAMPLE.COM";
        FillConnection(QString::fromStdString(address), kSysPassword, kSysdba);
        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kConnection));
        QCOMPARE(Texts(), std::vector<std::string>{CInstallDlg::ConnectStringTooLongText(address)});
        QVERIFY2(Texts()[0].find("is 41 bytes long, but at most 39 bytes") != std::string::npos, Texts()[0].c_str());
        QVERIFY(!Dlg().DbaSession());
    }

    // The whole road on 9i: one new tablespace, the catalog, the saved entry, Finish.
    // The list file cannot take the entry (a folder stands at its path): the save's own
    // message is shown, and the page says the database was not saved rather than a plain
    // "Finished Successfully.".
    void installedButNotSaved() {
        QDir().mkpath(QString::fromStdString(tamrel::HomePath(tamrel::kConfigListFileName).string()));
        ConnectTo("ORA9I");
        Next();
        Next();
        Next();
        RunInstall();
        QVERIFY(Dlg().RunSucceeded());
        QCOMPARE(int(Texts().size()), 1); // the list file's own message
        QCOMPARE(Ctl<QLabel>(1008)->text(), QString::fromStdString(CInstallDlg::NotSavedText()));
        QCOMPARE(LogLines().last(), QString::fromStdString(CInstallDlg::NotSavedText()));
    }

    void wholeInstallationOn9i() {
        ConnectTo("ORA9I");
        Next();
        EnterNewTablespace("tamrel_data", "C:\\ORACLE\\ORADATA\\ORA9I\\TAMREL01.DBF  ", "10M");
        Next();
        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kInstall));
        QVERIFY(Dlg().windowTitle().startsWith("Install Tamrel"));
        QVERIFY(BackOn());
        QVERIFY(!NextOn());
        QVERIFY(Ctl<QPushButton>(21328)->isEnabled());
        QVERIFY(!Ctl<QPushButton>(21307)->isEnabled());
        QVERIFY(!Ctl<QProgressBar>(1003)->isVisible());
        QVERIFY(Ctl<QLabel>(1008)->text().isEmpty());

        RunInstall();
        QVERIFY2(Texts().empty(), Texts().empty() ? "" : Texts()[0].c_str());
        QCOMPARE(Ctl<QLabel>(1008)->text(), Str(21505));
        const QStringList log = LogLines();
        QCOMPARE(log.value(0), QString("Creating Tablespace 'TAMREL_DATA'."));
        QCOMPARE(log.value(1), QString("Default Tablespace created."));
        QCOMPARE(log.value(2), QString("Install on existing Tablespace TEMP"));
        QCOMPARE(log.last(), Str(21505));
        QVERIFY(Dlg().m_pageInstall.m_editLog->LastLineVisible());
        QVERIFY(Dlg().FinishButton()->isVisible());
        QCOMPARE(Dlg().FinishButton()->text(), Str(21506));
        QVERIFY(!Dlg().BackButton()->isVisible());
        QVERIFY(!Dlg().NextButton()->isVisible());
        QVERIFY(!Dlg().CancelButton()->isVisible());
        QVERIFY(!Ctl<QPushButton>(21328)->isEnabled());
        QVERIFY(!Ctl<QPushButton>(21307)->isEnabled());
        QVERIFY(!Dlg().DbaSession());

        QCOMPARE(QueryValue("ORA9I", "SELECT file_name FROM sys.dba_data_files where tablespace_name = 'TAMREL_DATA'"),
                 std::string("C:\\ORACLE\\ORADATA\\ORA9I\\TAMREL01.DBF"));
        QCOMPARE(QueryValue("ORA9I", "SELECT default_tablespace FROM sys.dba_users where username = 'TAMREL'"),
                 std::string("TAMREL_DATA"));
        tamrel::ConfigEntry entry{};
        QVERIFY(tamrel::ReadConfigEntry("ORA9I", entry));
        QCOMPARE(tamrel::ConfigFieldText(entry.szServiceName), std::string("ORA9I"));
        QCOMPARE(tamrel::ConfigFieldText(entry.szUserName), std::string("SYS"));
        QCOMPARE(entry.nAuthMode, 1);
        QCOMPARE(tamrel::ConfigFieldText(entry.szDefaultTablespace), std::string("TAMREL_DATA"));
        QCOMPARE(tamrel::ConfigFieldText(entry.szTemporaryTablespace), std::string("TEMP"));
        QCOMPARE(tamrel::ConfigFieldText(entry.szPassword), std::string(kSysPassword));

        Click(Dlg().FinishButton());
        QVERIFY(!Dlg().isVisible());
        QCOMPARE(Dlg().result(), int(CWizardSheet::kIdWizFinish));
    }

    // A creation the server refuses ends the run; Back and Start again, and it succeeds.
    void failedRunThenSecondStart() {
        ConnectTo("ORA9I");
        Next();
        EnterNewTablespace("TAMREL_DATA", "C:\\ORADATA\\TAMREL01.DBF", "10M");
        Next();
        Next();
        // Someone creates it first: the wizard's statement is refused.
        QVERIFY(Execute("ORA9I", "CREATE TABLESPACE TAMREL_DATA DATAFILE 'C:\\ORADATA\\OTHER.DBF' SIZE 1M"));
        RunInstall();
        const auto shown = m_messages->Messages();
        QCOMPARE(int(shown.size()), 2);
        QVERIFY2(shown[0].text.find("ORA-") != std::string::npos, shown[0].text.c_str());
        QCOMPARE(shown[1].text, tamrel::LoadStr(21501));
        QCOMPARE(Ctl<QLabel>(1008)->text(), QString::fromStdString(tamrel::FormatStr(21544, {"TAMREL_DATA"})));
        QCOMPARE(LogLines().last(), QString("Tablespace creation failed."));
        QVERIFY(BackOn());
        QVERIFY(!NextOn());
        QVERIFY(Ctl<QPushButton>(21328)->isEnabled());
        QVERIFY(!Ctl<QPushButton>(21307)->isEnabled());
        QVERIFY(!Dlg().CancelButton()->isEnabled());
        QVERIFY(Dlg().DbaSession());
        QVERIFY(!QFile::exists(QString::fromStdString(tamrel::HomePath(tamrel::kConfigListFileName).string())));

        // Start again right away: the same statement, the same refusal.
        m_messages->Clear();
        const int linesBefore = int(LogLines().size());
        RunInstall();
        QCOMPARE(int(m_messages->Messages().size()), 2);
        QVERIFY(int(LogLines().size()) > linesBefore); // the log keeps the first run

        // Back to page 4: Refresh lists it, so it is taken as existing.
        Back();
        Back();
        QCOMPARE(Dlg().GetActiveIndex(), int(kDefaultTs));
        Click(Ctl<QPushButton>(21305));
        TypeInto(Ctl<QLineEdit>(21315), "TAMREL_DATA");
        QVERIFY(Dlg().m_pageDefaultTablespace.m_bExisting);
        Next();
        Next();
        m_messages->Clear();
        RunInstall();
        QVERIFY2(Texts().empty(), Texts().empty() ? "" : Texts()[0].c_str());
        QVERIFY(Dlg().FinishButton()->isVisible());
        QVERIFY(LogLines().contains("Install on existing Tablespace TAMREL_DATA"));
    }

    // The server ends the session a failed run kept: the next Start connects again once,
    // says so in the log, and installs.
    void deadSessionReopenedOnStart() {
        ConnectTo("ORA9I");
        Next();
        Next();
        Next();
        tamrel::sandbox::FaultRule rule;
        rule.match = "CREATE USER TAMREL";
        rule.errorCode = 1031;
        rule.timesLeft = 1;
        std::string error;
        QVERIFY2(tamrel::sandbox::AddFaultRule("ORA9I", rule, &error), error.c_str());
        RunInstall();
        QVERIFY(!Dlg().RunSucceeded());
        QVERIFY(Dlg().DbaSession());
        QVERIFY2(tamrel::sandbox::KillSessions("ORA9I", &error), error.c_str());

        m_messages->Clear();
        RunInstall();
        QVERIFY2(Texts().empty(), Texts().empty() ? "" : Texts()[0].c_str());
        QVERIFY(Dlg().RunSucceeded());
        QVERIFY(Dlg().FinishButton()->isVisible());
        QVERIFY(LogLines().contains("The session to ORA9I has ended (ORA-00028); connecting again."));
    }

    // A slow network: the connection and the information page's queries run while the
    // window keeps serving events, with "Connecting ..." shown and the buttons off.
    void connectionKeepsTheWindowLive() {
        Open();
        Next();
        FillConnection("ORA9I", kSysPassword, kSysdba);
        qputenv("TAMREL_SANDBOX_LATENCY_MS", "100");
        int ticks = 0;
        bool sawConnecting = false, sawButtonsOn = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            if (Dlg().GetActiveIndex() == kConnection && Ctl<QLabel>(21312)->isVisible())
                sawConnecting = true;
            if (Dlg().NextButton()->isEnabled() || Dlg().BackButton()->isEnabled() || Dlg().CancelButton()->isEnabled())
                sawButtonsOn = true;
        });
        timer.start(20);
        QTest::mouseClick(Dlg().NextButton(), Qt::LeftButton); // returns once the page has gone on
        timer.stop();
        qputenv("TAMREL_SANDBOX_LATENCY_MS", "0");
        Settle();
        QCOMPARE(Dlg().GetActiveIndex(), int(kInfo));
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
        QVERIFY(sawConnecting);
        QVERIFY(!sawButtonsOn);
        QVERIFY(!Ctl<QLabel>(21312)->isVisible());
        QVERIFY(BackOn());
        QVERIFY(NextOn());
        QVERIFY(Dlg().CancelButton()->isEnabled());
        QVERIFY(Dlg().m_pageDBMSInfo.isEnabled());
        QVERIFY(!Ctl<QPlainTextEdit>(21316)->toPlainText().isEmpty());
        QVERIFY(Texts().empty());
    }

    // Cancel during a run: the sheet's Cancel at once, the run ends at its next check point.
    void cancelDuringRun() {
        qputenv("TAMREL_SANDBOX_LATENCY_MS", "20");
        ConnectTo("ORA9I");
        Next();
        Next();
        Next();
        QTest::mouseClick(Ctl<QPushButton>(21328), Qt::LeftButton);
        QVERIFY(!Dlg().CancelButton()->isEnabled());
        QTRY_VERIFY(Ctl<QPushButton>(21307)->isEnabled());
        QVERIFY(!Ctl<QPushButton>(21328)->isEnabled());
        QTRY_VERIFY(!BackOn()); // posted by the worker right after
        QVERIFY(!NextOn());

        // The busy cursor over the sheet while the run is active.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&Dlg().m_pageInstall, &move);
        QCOMPARE(Dlg().cursor().shape(), Qt::BusyCursor);

        // Closing is refused while the worker runs, even once the sheet's Cancel is back.
        QTest::mouseClick(Ctl<QPushButton>(21307), Qt::LeftButton);
        QVERIFY(Dlg().CancelButton()->isEnabled());
        QVERIFY(Dlg().IsWorkerActive());
        QTest::mouseClick(Dlg().CancelButton(), Qt::LeftButton);
        QVERIFY(Dlg().isVisible());
        QVERIFY(Shown(CInstallDlg::StillRunningText()));

        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsWorkerActive(), 60000);
        Settle();
        qputenv("TAMREL_SANDBOX_LATENCY_MS", "0");
        QVERIFY(!Dlg().RunSucceeded());
        QVERIFY(!LogLines().contains(Str(21505)));
        QVERIFY(Dlg().DbaSession()); // kept for another attempt
        QVERIFY(BackOn());
        QVERIFY(!NextOn());
        QVERIFY(Ctl<QPushButton>(21328)->isEnabled());
        QVERIFY(!Ctl<QPushButton>(21307)->isEnabled());
        QVERIFY(!Dlg().FinishButton()->isVisible());
        QApplication::sendEvent(&Dlg().m_pageInstall, &move);
        QVERIFY(Dlg().cursor().shape() != Qt::BusyCursor);
        QVERIFY(!QFile::exists(QString::fromStdString(tamrel::HomePath(tamrel::kConfigListFileName).string())));
        Click(Dlg().CancelButton());
        QVERIFY(!Dlg().isVisible());
        QCOMPARE(Dlg().result(), int(CWizardSheet::kIdCancel));
    }

    // Escape never ends the wizard, whichever page and control has the focus.
    void escapeSwallowedOnEveryPage() {
        ConnectTo("ORA9I");
        Back();
        Back();
        for (int page = kIntro; page <= kInstall; ++page) {
            QCOMPARE(Dlg().GetActiveIndex(), page);
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &Dlg();
            QTest::keyClick(focus, Qt::Key_Escape);
            QTest::keyClick(&Dlg(), Qt::Key_Escape);
            Settle();
            QVERIFY2(Dlg().isVisible(), qPrintable(QString::number(page)));
            if (page < kInstall)
                Next();
        }
    }

    // Reconfigure fills the page: Next at once, a stored prefix shown as the full name.
    void reconfigureFieldsFilled() {
        CInstallPageConnection& connection = Dlg().m_pageConnection;
        connection.m_strTnsName = "ora19";
        connection.m_strUserName = "SYS";
        connection.m_strPassword = kSysPassword;
        connection.m_nAuthMode = kSysdba;
        Open();
        Next();
        QCOMPARE(Ctl<QComboBox>(1780)->currentText(), QString("ORA19C"));
        QCOMPARE(Ctl<QLineEdit>(1634)->text(), QString(kSysPassword));
        QCOMPARE(Ctl<QComboBox>(21313)->currentIndex(), kSysdba);
        QVERIFY(NextOn());
        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kInfo));
        QCOMPARE(connection.m_strTnsName, QString("ORA19C"));
    }

    // The wallet: "/" in the user field, no password, and the entry stores none. Without a
    // credential for the service the server refuses the logon.
    void walletLogonStoresNoPassword() {
        Open();
        Next();
        QCheckBox* wallet = Ctl<QCheckBox>(21343);
        QVERIFY(wallet && !wallet->isChecked());
        Ctl<QComboBox>(21313)->setCurrentIndex(kSysdba);
        Ctl<QComboBox>(1780)->setEditText("ORA9I");
        Click(wallet);
        QCOMPARE(Ctl<QLineEdit>(1630)->text(), QString("/"));
        QVERIFY(!Ctl<QLineEdit>(1634)->isEnabled());
        QVERIFY(NextOn());
        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kConnection));
        QVERIFY2(!Texts().empty() && Texts()[0].find("ORA-01017") != std::string::npos,
                 Texts().empty() ? "no message" : Texts()[0].c_str());

        std::string error;
        QVERIFY2(tamrel::sandbox::AddWalletCredential("ORA9I", "SYS", kSysPassword, &error), error.c_str());
        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kInfo));
        Next();
        Next();
        Next();
        QCOMPARE(Dlg().GetActiveIndex(), int(kInstall));
        RunInstall();
        QCOMPARE(Ctl<QLabel>(1008)->text(), Str(21505));
        tamrel::ConfigEntry entry{};
        QVERIFY(tamrel::ReadConfigEntry("ORA9I", entry));
        QCOMPARE(tamrel::ConfigFieldText(entry.szUserName), std::string("/"));
        QCOMPARE(tamrel::ConfigFieldText(entry.szPassword), std::string());
        QCOMPARE(entry.nAuthMode, kSysdba);
        Click(Dlg().FinishButton());
    }

    // Reconfigure of an external entry opens with the wallet ticked and Next on.
    void reconfigureKeepsTheWallet() {
        CInstallPageConnection& connection = Dlg().m_pageConnection;
        connection.m_strTnsName = "ORA9I";
        connection.m_strUserName = "/";
        connection.m_nAuthMode = kSysdba;
        Open();
        Next();
        QVERIFY(Ctl<QCheckBox>(21343)->isChecked());
        QVERIFY(!Ctl<QLineEdit>(1634)->isEnabled());
        QVERIFY(NextOn());
        Click(Ctl<QCheckBox>(21343));
        QCOMPARE(Ctl<QLineEdit>(1630)->text(), QString("SYS"));
        QVERIFY(Ctl<QLineEdit>(1634)->isEnabled());
        QVERIFY(!NextOn());
    }

    // New in the list window: the whole road on 9i ends with the new row marked "Success".
    void newFromListWindow() {
        QVERIFY(tamrel::test::SaveEntry({"ORA8I"}));
        CConfigAdminDlg window;
        window.OnInitDialog();
        window.show();
        bool driven = false;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(OpenedWizard());
            m_pWizard = OpenedWizard();
            Next();
            FillConnection("ORA9I", kSysPassword, kSysdba);
            Next();
            Next();
            EnterNewTablespace("TAMREL_DATA", "C:\\ORADATA\\TAMREL01.DBF", "10M");
            Next();
            Next();
            RunInstall();
            Click(Dlg().FinishButton());
            driven = true;
        });
        window.OnNewEntry();
        m_pWizard = m_dlg.get();
        QVERIFY(driven);
        QTableWidget* list = window.List();
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->item(1, CConfigAdminDlg::ColServiceName)->text(), QString("ORA9I"));
        QCOMPARE(list->item(1, CConfigAdminDlg::ColDefaultTs)->text(), QString("TAMREL_DATA"));
        QCOMPARE(list->item(1, CConfigAdminDlg::ColResult)->text(), Str(21527));
        QVERIFY(list->item(0, CConfigAdminDlg::ColResult)->text().isEmpty());
        QCOMPARE(int(tamrel::ReadConfigList().size()), 2);
    }

    void reconfigureFromListWindow_data() {
        QTest::addColumn<bool>("finish");
        QTest::newRow("finished") << true;
        QTest::newRow("cancelled") << false;
    }
    // Reconfigure: the fields arrive filled, the entry is overwritten in place; Cancel is "Fail".
    void reconfigureFromListWindow() {
        QFETCH(bool, finish);
        QVERIFY(tamrel::test::SaveEntry({"ORA7", "SYS", 0}));
        QVERIFY(tamrel::test::SaveEntry({"ORA9I"}));
        QVERIFY(tamrel::test::SaveEntry({"ORA10G"}));
        CConfigAdminDlg window;
        window.OnInitDialog();
        window.show();
        window.List()->selectRow(1);
        bool driven = false;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(OpenedWizard());
            m_pWizard = OpenedWizard();
            Next();
            QCOMPARE(Ctl<QComboBox>(1780)->currentText(), QString("ORA9I"));
            QVERIFY(NextOn());
            if (finish) {
                Next();
                Next();
                TypeInto(Ctl<QLineEdit>(21315), "TOOLS");
                Next();
                Next();
                RunInstall();
                Click(Dlg().FinishButton());
            } else {
                Click(Dlg().CancelButton());
            }
            driven = true;
        });
        window.OnReconfigureEntry();
        m_pWizard = m_dlg.get();
        QVERIFY(driven);
        QCOMPARE(window.List()->item(1, CConfigAdminDlg::ColResult)->text(), Str(finish ? 21527 : 21528));
        const auto entries = tamrel::ReadConfigList();
        QCOMPARE(int(entries.size()), 3);
        QCOMPARE(tamrel::ConfigFieldText(entries[1].szServiceName), std::string("ORA9I"));
        QCOMPARE(tamrel::ConfigFieldText(entries[1].szDefaultTablespace), std::string(finish ? "TOOLS" : "USERS"));
    }

    // The install page keeps its margins; the log fills the page when the sheet grows.
    void installPageResize() {
        ConnectTo("ORA9I");
        Next();
        Next();
        Next();
        CInstallPageInstall& page = Dlg().m_pageInstall;
        auto* log = page.m_editLog;
        for (int grow : {0, 200}) {
            const QSize before = page.size();
            Dlg().resize(Dlg().width() + grow, Dlg().height() + grow);
            QTRY_COMPARE(page.size(), before + QSize(grow, grow));
            QCOMPARE(log->x() + log->width() + log->x(), page.width());
            QCOMPARE(log->y() + log->height() + log->x(), page.height());
        }
        QCOMPARE(Ctl<QLabel>(1008)->x(), log->x());
        QCOMPARE(log->x() + log->width() + log->x(), page.width());
        QCOMPARE(log->y() + log->height() + log->x(), page.height());
        QCOMPARE(page.m_staticPhase->width(), page.width() - 2 * page.m_staticPhase->x());
        QCOMPARE(page.m_progress->width(), page.width() - 2 * page.m_progress->x());
    }
};

QTEST_MAIN(InstallDlgTest)
#include "InstallDlgTest.moc"
