// The wizard with a desktop keyring answering (a Secret Service of the test's own,
// started by tests/keyring/run-with-keyring.sh): a new entry keeps its password there and
// the list file holds only the marker. Skipped where the build or machine has no keyring.
#include "support/GuiTestUtil.h"
#include "support/MessageRecorder.h"

#include "config/ConfigKeyring.h"
#include "config/ConfigList.h"
#include "ui/wizard/CInstallDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using tamrel::test::CMessageRecorder;
using tamrel::test::Control;
using tamrel::test::Str;

namespace {

const char* const kSysPassword = "change_on_install";
enum Page { kIntro, kConnection, kInfo, kDefaultTs, kTemporaryTs, kInstall };

} // namespace

class KeyringWizardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<CInstallDlg> m_dlg;

    template <class T> T* Ctl(int id) {
        if (CWizardPage* page = m_dlg->GetActivePage())
            if (T* control = Control<T>(page, id))
                return control;
        return Control<T>(m_dlg.get(), id);
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void Click(QAbstractButton* button) {
        QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(button->objectName()));
        QTest::mouseClick(button, Qt::LeftButton);
        Settle();
    }
    void Next() { Click(m_dlg->NextButton()); }

private slots:
    void init() {
        if (std::string why; !tamrel::KeyringAvailable(&why))
            QSKIP(qPrintable(QString::fromStdString("no keyring here: " + why)));
        m_messages = std::make_unique<CMessageRecorder>();
        m_dlg = std::make_unique<CInstallDlg>(Str(21534));
    }
    void cleanup() {
        m_dlg.reset();
        m_messages.reset();
    }

    void newEntryKeepsItsPasswordInTheKeyring() {
        m_dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
        Settle();
        Next();
        Ctl<QComboBox>(21313)->setCurrentIndex(1); // SYSDBA
        Ctl<QComboBox>(1780)->setEditText("ORA9I");
        QLineEdit* password = Ctl<QLineEdit>(1634);
        password->setFocus();
        QTest::keyClicks(password, kSysPassword);
        Settle();
        Next();
        QCOMPARE(m_dlg->GetActiveIndex(), int(kInfo));
        Next();
        Next();
        Next();
        QCOMPARE(m_dlg->GetActiveIndex(), int(kInstall));
        Click(Ctl<QPushButton>(21328));
        QTRY_VERIFY_WITH_TIMEOUT(!m_dlg->IsWorkerActive(), 60000);
        Settle();
        QCOMPARE(Ctl<QLabel>(1008)->text(), Str(21505));

        tamrel::ConfigEntry entry{};
        QVERIFY(tamrel::ReadConfigEntry("ORA9I", entry));
        QCOMPARE(tamrel::EntryPasswordStorage(entry), tamrel::PasswordStorage::Keyring);
        QCOMPARE(tamrel::ConfigFieldText(entry.szPassword), std::string(tamrel::kKeyringPasswordMarker));
        std::string stored;
        QVERIFY(tamrel::LookupKeyringPassword(tamrel::ConfigKeyringKey("ORA9I", "SYS"), stored).Ok());
        QCOMPARE(stored, std::string(kSysPassword));
        std::string resolved, error;
        QVERIFY2(tamrel::ResolveEntryPassword(entry, resolved, error), error.c_str());
        QCOMPARE(resolved, std::string(kSysPassword));
    }
};

QTEST_MAIN(KeyringWizardTest)
#include "KeyringWizardTest.moc"
