// The Qt support layer: message boxes from any thread, calls into the UI thread, the
// progress adapters, the log box, the language choice and the artwork.
#include "support/GuiTestUtil.h"

#include "res/StringTable.h"
#include "ui/support/AppIdentity.h"
#include "ui/support/CLogBox.h"
#include "ui/support/CQtMessageService.h"
#include "ui/support/CQtPhaseDisplay.h"
#include "ui/support/CQtProgressDisplay.h"
#include "ui/support/Translation.h"
#include "ui/support/UiThread.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using namespace tamrel;
using namespace tamrel::ui;
using tamrel::test::AnswerNextMessageBox;

Q_DECLARE_METATYPE(tamrel::MsgButtons)
Q_DECLARE_METATYPE(tamrel::MsgIcon)
Q_DECLARE_METATYPE(tamrel::MsgAnswer)

class SupportTest : public QObject {
    Q_OBJECT

private:
    // Writes a system locale file and points the program at it.
    QString WriteLocaleFile(const QByteArray& content) {
        const QString path = m_dir.filePath(QStringLiteral("locale.conf"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
        file.close();
        qputenv("TAMREL_SYSTEM_LOCALE_FILE", path.toLocal8Bit());
        return path;
    }

    QTemporaryDir m_dir;

private slots:
    void cleanup() { RemoveLanguage(*QCoreApplication::instance()); }

    void messageBoxFromWorkerHoldsIt_data() {
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<MsgIcon>("icon");
        QTest::addColumn<MsgAnswer>("preferred");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("expectedIcon");
        QTest::addColumn<int>("expectedDefault");
        QTest::addColumn<MsgAnswer>("answer");
        QTest::newRow("ok, no icon") << MsgButtons::Ok << MsgIcon::None << MsgAnswer::Ok << int(QMessageBox::Ok)
                                     << int(QMessageBox::NoIcon) << int(QMessageBox::Ok) << MsgAnswer::Ok;
        QTest::newRow("ok-cancel, stop, cancel")
            << MsgButtons::OkCancel << MsgIcon::Stop << MsgAnswer::Ok << int(QMessageBox::Cancel)
            << int(QMessageBox::Critical) << int(QMessageBox::Ok) << MsgAnswer::Cancel;
        QTest::newRow("yes-no, question, default no")
            << MsgButtons::YesNo << MsgIcon::Question << MsgAnswer::No << int(QMessageBox::Yes)
            << int(QMessageBox::Question) << int(QMessageBox::No) << MsgAnswer::Yes;
        QTest::newRow("yes-no, warning, no")
            << MsgButtons::YesNo << MsgIcon::Exclamation << MsgAnswer::Yes << int(QMessageBox::No)
            << int(QMessageBox::Warning) << int(QMessageBox::Yes) << MsgAnswer::No;
    }

    // A worker's question is shown by the UI thread and the worker waits for the answer.
    void messageBoxFromWorkerHoldsIt() {
        QFETCH(MsgButtons, buttons);
        QFETCH(MsgIcon, icon);
        QFETCH(MsgAnswer, preferred);
        QFETCH(int, press);
        QFETCH(int, expectedIcon);
        QFETCH(int, expectedDefault);
        QFETCH(MsgAnswer, answer);
        CQtMessageService service;
        std::atomic<bool> done{false};
        bool doneWhileShown = true;
        QString title, text;
        int shownIcon = -1, shownDefault = -1;
        AnswerNextMessageBox(QMessageBox::StandardButton(press), [&](QMessageBox* box) {
            QTest::qWait(50); // give a worker that does not wait the time to finish
            doneWhileShown = done;
            title = box->windowTitle();
            text = box->text();
            shownIcon = box->icon();
            shownDefault = box->defaultButton() ? box->standardButton(box->defaultButton()) : -1;
        });
        MsgAnswer got = MsgAnswer::Ok;
        std::thread worker([&] {
            got = ShowMessage(Message{"first line\r\nsecond line", buttons, icon, preferred});
            done = true;
        });
        QTRY_VERIFY(done.load());
        worker.join();
        QVERIFY2(!doneWhileShown, "the worker must wait until the box is dismissed");
        QCOMPARE(title, QStringLiteral("TamrelConfigAdmin [Sandbox]"));
        QCOMPARE(text, QStringLiteral("first line\nsecond line"));
        QCOMPARE(shownIcon, expectedIcon);
        QCOMPARE(shownDefault, expectedDefault);
        QCOMPARE(got, answer);
    }

    // On the UI thread the box is shown directly; nothing waits for itself.
    void messageBoxOnUiThread() {
        CQtMessageService service;
        QString shown;
        AnswerNextMessageBox(QMessageBox::No, [&](QMessageBox* box) { shown = box->text(); });
        QCOMPARE(ShowMessage("<b>not markup</b>", MsgButtons::YesNo, MsgIcon::Question), MsgAnswer::No);
        QCOMPARE(shown, QStringLiteral("<b>not markup</b>"));
    }

    void callOnUiThreadRunsThere() {
        const auto uiThread = std::this_thread::get_id();
        std::thread::id ranOn;
        std::atomic<int> result = 0; // polled below while the worker writes it
        std::thread worker([&] {
            QVERIFY(!IsUiThread());
            result = CallOnUiThreadResult([&] {
                ranOn = std::this_thread::get_id();
                return 42;
            });
        });
        QTRY_VERIFY(result == 42);
        worker.join();
        QCOMPARE(ranOn, uiThread);
        // On the UI thread itself the call runs at once.
        bool ran = false;
        CallOnUiThread([&] { ran = true; });
        QVERIFY(ran);
    }

    void progressAdaptersFromWorker() {
        QWidget window;
        auto* bar = new QProgressBar(&window);
        auto* label = new QLabel(&window);
        bar->hide();
        window.show();
        CQtProgressDisplay progress(bar);
        CQtPhaseDisplay phase(label);
        std::atomic<bool> done{false};
        std::thread worker([&] {
            phase.SetPhaseText("Creating required tables...");
            progress.SetRange(70000); // bounded like the installer's 16-bit range
            progress.SetPosition(10);
            progress.Step();
            progress.Show(true);
            done = true;
        });
        QTRY_VERIFY(done.load());
        worker.join();
        QCOMPARE(label->text(), QStringLiteral("Creating required tables..."));
        QCOMPARE(bar->maximum(), 65535);
        QCOMPARE(bar->value(), 11);
        QVERIFY(bar->isVisible());
        progress.SetRange(3);
        for (int i = 0; i < 5; ++i)
            progress.Step();
        QCOMPARE(bar->value(), 3);
        progress.Show(false);
        QVERIFY(!bar->isVisible());
    }

    void logBoxKeepsEveryLineInView() {
        CLogBox log;
        log.resize(300, 120);
        log.show();
        log.AppendLine(QString()); // an empty first line still counts
        for (int i = 1; i < 500; ++i)
            log.AppendLine(QStringLiteral("line %1").arg(i));
        log.AppendLine(QString(400, QLatin1Char('x')));
        QCOMPARE(log.LineCount(), 501);
        QCOMPARE(log.Line(0), QString());
        QCOMPARE(log.Line(250), QStringLiteral("line 250"));
        QCOMPARE(log.Lines().size(), 501);
        QTRY_VERIFY(log.LastLineVisible());
        QVERIFY(log.verticalScrollBar()->value() > 0);
        // The long line is not wrapped: it scrolls sideways.
        QVERIFY(log.horizontalScrollBar()->maximum() > 0);
        // Typing changes nothing; Ctrl+C copies the whole log.
        log.setFocus();
        QTest::keyClicks(&log, "typed");
        QTest::keyClick(&log, Qt::Key_Return);
        QCOMPARE(log.LineCount(), 501);
        QTest::keySequence(&log, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), log.Lines().join('\n'));
        QVERIFY(QGuiApplication::clipboard()->text().startsWith("\nline 1\nline 2\n"));
        log.Clear();
        QCOMPARE(log.LineCount(), 0);
        QVERIFY(log.Lines().isEmpty());
    }

    // Wrapping is asked for line by line: at blanks, to the box's width, continuation lines
    // indented; a word wider than the box stays whole, a short line as it is.
    void logBoxWrapsWhereAsked() {
        CLogBox log;
        log.resize(260, 200);
        log.show();
        QVERIFY(QTest::qWaitForWindowExposed(&log));
        const QFontMetrics metrics(log.font());
        const QString words = QStringLiteral("  one two three four five six seven eight nine ten eleven twelve "
                                             "thirteen fourteen fifteen sixteen seventeen eighteen");
        const QString word = QString(60, QLatin1Char('x'));
        log.AppendWrapped(QStringLiteral("short"), QStringLiteral("    "));
        log.AppendWrapped(words, QStringLiteral("    "));
        log.AppendWrapped(word, QStringLiteral("    "));
        const QStringList lines = log.Lines();
        QVERIFY(lines.size() > 3);
        QCOMPARE(lines.first(), QStringLiteral("short"));
        QCOMPARE(lines.last(), word);
        const QStringList wrapped = lines.mid(1, lines.size() - 2);
        QVERIFY(wrapped.first().startsWith(QStringLiteral("  one ")));
        for (const QString& line : wrapped.mid(1))
            QVERIFY2(line.startsWith(QStringLiteral("    ")) && line[4] != QLatin1Char(' '), qPrintable(line));
        for (const QString& line : wrapped)
            QVERIFY2(metrics.horizontalAdvance(line) <= log.viewport()->width(), qPrintable(line));
        QCOMPARE(wrapped.join(' ').simplified(), words.simplified());
        log.AppendLine(words); // a plain line is never wrapped
        QCOMPARE(log.Lines().last(), words);
    }

    void systemLanguageFromLocaleFile_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("korean");
        QTest::newRow("plain") << QByteArray("LANG=ko_KR.UTF-8\n") << true;
        QTest::newRow("quoted, exported") << QByteArray("# system\nexport LANG=\"ko_KR.eucKR\"\n") << true;
        QTest::newRow("bare ko") << QByteArray("LANG=ko\n") << true;
        QTest::newRow("english") << QByteArray("LANG=en_US.UTF-8\n") << false;
        QTest::newRow("korean messages only") << QByteArray("LANG=en_GB.UTF-8\nLC_MESSAGES=ko_KR.UTF-8\n") << false;
        QTest::newRow("last assignment wins") << QByteArray("LANG=ko_KR.UTF-8\nLANG=C.UTF-8\n") << false;
        QTest::newRow("kok is not korean") << QByteArray("LANG=kok_IN\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void systemLanguageFromLocaleFile() {
        QFETCH(QByteArray, content);
        QFETCH(bool, korean);
        const QString path = WriteLocaleFile(content);
        QCOMPARE(SystemLocaleFile(), path);
        QCOMPARE(IsKoreanLanguage(SystemLanguage(path)), korean);
    }

    // Korean only by the system locale; the user's own LANG does not count.
    void koreanChosenBySystemLocale() {
        WriteLocaleFile("LANG=ko_KR.UTF-8\n");
        QVERIFY(InstallLanguage(*QCoreApplication::instance()));
        QCOMPARE(LoadStr(21527), std::string("성공"));
        QCOMPARE(LoadStr(21534), std::string("Tamrel 구성 관리자"));
        QCOMPARE(FormatStr(21545, {"TAMREL_DATA"}), std::string("테이블스페이스 'TAMREL_DATA' 만드는 중"));
        RemoveLanguage(*QCoreApplication::instance());
        QCOMPARE(LoadStr(21527), std::string("Success"));

        qputenv("LANG", "ko_KR.UTF-8");
        WriteLocaleFile("LANG=en_US.UTF-8\n");
        QVERIFY(!InstallLanguage(*QCoreApplication::instance()));
        QCOMPARE(LoadStr(21527), std::string("Success"));
        qputenv("LANG", "C.UTF-8");
    }

    // Qt's own buttons speak the program's language: Korean with it, English without.
    void messageBoxButtonsFollowTheLanguage() {
        QVERIFY2(QFile::exists(QDir(QtTranslationDirectory()).filePath(QStringLiteral("qtbase_ko.qm"))),
                 "Qt's Korean translations are not installed (qt6-translations-l10n)");
        WriteLocaleFile("LANG=ko_KR.UTF-8\n");
        QVERIFY(InstallLanguage(*QCoreApplication::instance()));
        const Message question{.text = "?", .buttons = MsgButtons::YesNo, .icon = MsgIcon::Question};
        std::unique_ptr<QMessageBox> box(CQtMessageService::CreateBox(question));
        QCOMPARE(box->button(QMessageBox::Yes)->text(), QStringLiteral("예(&Y)"));
        QCOMPARE(box->button(QMessageBox::No)->text(), QStringLiteral("아니요(&N)"));
        RemoveLanguage(*QCoreApplication::instance());
        box.reset(CQtMessageService::CreateBox(question));
        QCOMPARE(box->button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
    }

    void englishWhenTranslationOrLocaleFileMissing() {
        WriteLocaleFile("LANG=ko_KR.UTF-8\n");
        QTemporaryDir empty;
        QVERIFY(!InstallLanguage(*QCoreApplication::instance(), empty.path()));
        QCOMPARE(LoadStr(21528), std::string("Fail"));
        qputenv("TAMREL_SYSTEM_LOCALE_FILE", m_dir.filePath(QStringLiteral("missing")).toLocal8Bit());
        QVERIFY(!InstallLanguage(*QCoreApplication::instance()));
        QCOMPARE(LoadStr(21528), std::string("Fail"));
    }

    // Every string of the table has its Korean text.
    void everyStringTranslated() {
        WriteLocaleFile("LANG=ko_KR.UTF-8\n");
        QVERIFY(InstallLanguage(*QCoreApplication::instance()));
        int count = 0;
        const int* ids = StringIds(&count);
        for (int i = 0; i < count; ++i)
            QVERIFY2(LoadStr(ids[i]) != EnglishString(ids[i]), qPrintable(QString::number(ids[i])));
    }

    void artwork() {
        const QImage picture = IntroPicture();
        QCOMPARE(picture.size(), QSize(473, 173));
        QCOMPARE(picture.depth(), 24);
        QVERIFY(picture.pixelColor(10, 10) != picture.pixelColor(460, 160)); // drawn, not blank
        const QIcon icon = AppIcon();
        QVERIFY(!icon.isNull());
        QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
        QCOMPARE(WindowTitle(QStringLiteral("Tamrel Configuration Admin")),
                 QStringLiteral("Tamrel Configuration Admin [Sandbox]"));
    }
};

QTEST_MAIN(SupportTest)
#include "SupportTest.moc"
