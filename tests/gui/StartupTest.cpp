// Start-up of the desktop program: the application object prepares the process and runs
// the list window modally; the test looks at the window and closes it.
#include "support/GuiTestUtil.h"
#include "support/ListFixture.h"
#include "support/MessageRecorder.h"
#include "support/TempHome.h"

#include "CConfigAdminApp.h"
#include "common/HomeDirectory.h"
#include "config/ConfigList.h"
#include "ui/main/CColorListCtrl.h"
#include "ui/main/CConfigAdminDlg.h"
#include "ui/support/CWizardSheet.h"

#include <QGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>

using namespace tamrel;
using namespace tamrel::test;

namespace {

struct Seen {
    bool shown = false;
    QString title;
    QStringList services;
    QString listGroup;
    QString newButton;
    QString firstHeader;
    std::filesystem::path workingDirectory;
};

// Runs the program's start-up; while its window is up, notes what it shows and closes it.
Seen RunStartUp() {
    Seen seen;
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, &seen] {
        // Without a list the wizard opens first: cancel it, as a user would.
        if (auto* wizard = qobject_cast<CWizardSheet*>(QApplication::activeModalWidget())) {
            wizard->CancelButton()->click();
            return;
        }
        auto* dlg = qobject_cast<CConfigAdminDlg*>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible())
            return;
        timer->stop();
        seen.shown = true;
        seen.title = dlg->windowTitle();
        for (int row = 0; row < dlg->List()->rowCount(); ++row)
            seen.services << dlg->List()->item(row, 0)->text();
        seen.listGroup = dlg->findChild<QGroupBox*>("groupConfigurationList")->title();
        seen.newButton = Control<QPushButton>(dlg, 21303)->text();
        seen.firstHeader = dlg->List()->horizontalHeaderItem(0)->text();
        seen.workingDirectory = std::filesystem::current_path();
        Control<QPushButton>(dlg, 21309)->click();
    });
    timer->start();
    const bool result = static_cast<CConfigAdminApp*>(QApplication::instance())->InitInstance();
    delete timer;
    if (result)
        seen.shown = false; // InitInstance always ends the program
    return seen;
}

void WriteLocale(const QTemporaryDir& dir, const char* content) {
    const QString path = dir.filePath("locale");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    qputenv("TAMREL_SYSTEM_LOCALE_FILE", path.toLocal8Bit());
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void listFileShownFromAnyStartDirectory() {
        QVERIFY(SaveEntry({"ORA9I"}));
        QVERIFY(SaveEntry({"ORA10G"}));
        QTemporaryDir elsewhere;
        std::filesystem::current_path(elsewhere.path().toStdString());
        const Seen seen = RunStartUp();
        QVERIFY(seen.shown);
        QCOMPARE(seen.services, QStringList({"ORA9I", "ORA10G"}));
        QCOMPARE(seen.workingDirectory, std::filesystem::canonical(HomeDirectory()));
        QCOMPARE(seen.title, QStringLiteral("Tamrel Configuration Admin [Sandbox]"));
        QCOMPARE(seen.newButton, QStringLiteral("New"));
    }

    void seedFileAdoptedOnFirstStart() {
        QVERIFY(SaveEntry({"ORA8I"}));
        std::filesystem::rename(HomePath(kConfigListFileName), HomePath(kSeedFileName));
        const Seen seen = RunStartUp();
        QCOMPARE(seen.services, QStringList({"ORA8I"}));
        QVERIFY(std::filesystem::exists(HomePath(kConfigListFileName)));
        QVERIFY(!std::filesystem::exists(HomePath(kSeedFileName)));
    }

    void noListFileGivesEmptyWindow() {
        const Seen seen = RunStartUp();
        QVERIFY(seen.shown);
        QVERIFY(seen.services.isEmpty());
    }

    void koreanWhenSystemLocaleIsKorean() {
        QTemporaryDir dir;
        WriteLocale(dir, "LANG=\"ko_KR.UTF-8\"\n");
        QVERIFY(SaveEntry({"ORA9I"}));
        const Seen seen = RunStartUp();
        QCOMPARE(seen.title, QStringLiteral("Tamrel 구성 관리자 [Sandbox]"));
        QCOMPARE(seen.listGroup, QStringLiteral("구성 목록"));
        QCOMPARE(seen.newButton, QStringLiteral("새로 만들기"));
        QCOMPARE(seen.firstHeader, QStringLiteral("TNS 이름"));
    }

    // The user's own language does not count: the system's does.
    void englishWhenOnlyTheUserIsKorean() {
        QTemporaryDir dir;
        WriteLocale(dir, "LANG=en_US.UTF-8\n");
        qputenv("LANG", "ko_KR.UTF-8");
        qputenv("LC_ALL", "ko_KR.UTF-8");
        const Seen seen = RunStartUp();
        QCOMPARE(seen.listGroup, QStringLiteral("Configuration List"));
        QCOMPARE(seen.firstHeader, QStringLiteral("TNS Name"));
    }

    // A misspelt driver ends the program with a message, before any window and without
    // falling back to the sandbox.
    void unknownDriverEndsTheProgramWithAMessage() {
        QVERIFY(SaveEntry({"ORA9I"}));
        qputenv("TAMREL_DRIVER", "sandbx");
        CMessageRecorder recorder;
        const Seen seen = RunStartUp();
        qputenv("TAMREL_DRIVER", "sandbox");
        QVERIFY(!seen.shown);
        QCOMPARE(static_cast<CConfigAdminApp*>(QApplication::instance())->ExitCode(), 2);
        const std::vector<std::string> texts = recorder.Texts();
        QCOMPARE(texts.size(), size_t(1));
        QVERIFY2(texts[0].find("TAMREL_DRIVER='sandbx'") != std::string::npos, texts[0].c_str());
    }

    // The Oracle client asked for and not to be found: said at start, naming the library,
    // where it was looked for and how to make it known; the list window opens all the same.
    void missingClientSaidAtStart() {
        QVERIFY(SaveEntry({"ORA9I"}));
        qputenv("TAMREL_DRIVER", "oci");
        qputenv("ORACLE_HOME", "/opt/no-such-oracle-home");
        CMessageRecorder recorder;
        const Seen seen = RunStartUp();
        qputenv("TAMREL_DRIVER", "sandbox");
        qunsetenv("ORACLE_HOME");
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Tamrel Configuration Admin"));
        const std::vector<std::string> texts = recorder.Texts();
        QCOMPARE(texts.size(), size_t(1));
        for (const char* part : {"The Oracle client cannot be used", "libclntsh.so", "libclntsh.so.19.1",
                                 "/opt/no-such-oracle-home/lib/libclntsh.so", "LD_LIBRARY_PATH",
                                 "ORACLE_HOME /opt/no-such-oracle-home", "~/.config/environment.d/"})
            QVERIFY2(texts[0].find(part) != std::string::npos, (std::string(part) + " in " + texts[0]).c_str());
    }
};

int main(int argc, char** argv) {
    CConfigAdminApp app(argc, argv);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "StartupTest.moc"
