#include "ui/support/Translation.h"

#include "common/HomeDirectory.h"
#include "res/StringTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <QTranslator>

#include <memory>
#include <vector>

namespace tamrel::ui {
namespace {

std::vector<std::unique_ptr<QTranslator>>& Installed() {
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

// The string table asks for its texts by number; the .ts files key them by English text.
std::string TranslateString(int, const char* english) {
    const QString text = QCoreApplication::translate(kStringTableContext, english);
    if (text == QLatin1String(english))
        return {};
    return text.toStdString();
}

} // namespace

QString SystemLocaleFile() {
    const QByteArray forced = qgetenv("TAMREL_SYSTEM_LOCALE_FILE");
    if (!forced.isEmpty())
        return QString::fromLocal8Bit(forced);
    for (const char* candidate : {"/etc/locale.conf", "/etc/default/locale"})
        if (QFile::exists(QLatin1String(candidate)))
            return QLatin1String(candidate);
    return {};
}

QString SystemLanguage(const QString& localeFile) {
    QFile file(localeFile);
    if (localeFile.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QRegularExpression assignment(QStringLiteral("^\\s*(?:export\\s+)?LANG\\s*=\\s*[\"']?([^\"'\\s#]*)"));
    QTextStream in(&file);
    QString language;
    while (!in.atEnd()) {
        const QRegularExpressionMatch match = assignment.match(in.readLine());
        if (match.hasMatch())
            language = match.captured(1); // the last assignment wins, as in a shell
    }
    return language;
}

bool IsKoreanLanguage(const QString& language) {
    return language == QLatin1String("ko") || language.startsWith(QLatin1String("ko_")) ||
           language.startsWith(QLatin1String("ko."));
}

QString TranslationDirectory() {
    return QString::fromStdString(tamrel::CurrentHomeLayout().translations.string());
}

bool InstallLanguage(QCoreApplication& app, const QString& directory) {
    RemoveLanguage(app);
    if (!IsKoreanLanguage(SystemLanguage(SystemLocaleFile())))
        return false;
    const QDir dir(directory);
    for (const QString& name : dir.entryList({QStringLiteral("*_ko.qm")}, QDir::Files, QDir::Name)) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(dir.filePath(name)) && app.installTranslator(translator.get()))
            Installed().push_back(std::move(translator));
    }
    if (Installed().empty())
        return false;
    // Qt's own texts (Yes, No, OK, Cancel of a message box) come from Qt's translations.
    auto qtTexts = std::make_unique<QTranslator>();
    if (qtTexts->load(QStringLiteral("qtbase_ko"), QtTranslationDirectory()) && app.installTranslator(qtTexts.get()))
        Installed().push_back(std::move(qtTexts));
    tamrel::SetStringTranslator(TranslateString);
    return true;
}

QString QtTranslationDirectory() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void RemoveLanguage(QCoreApplication& app) {
    tamrel::SetStringTranslator(nullptr);
    for (auto& translator : Installed())
        app.removeTranslator(translator.get());
    Installed().clear();
}

} // namespace tamrel::ui
