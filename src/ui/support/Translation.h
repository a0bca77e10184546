#pragma once
// The language of the user interface. Korean is chosen only when the system's default
// language is Korean (the system locale, not the user's LANG), and only when the
// translation is there; otherwise, silently, English.
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace tamrel::ui {

// The file holding the system locale: TAMREL_SYSTEM_LOCALE_FILE when set, otherwise the
// first of /etc/locale.conf and /etc/default/locale that exists (empty when none).
QString SystemLocaleFile();
// The LANG value of a locale file ("ko_KR.UTF-8"); empty when missing or unset.
QString SystemLanguage(const QString& localeFile);
bool IsKoreanLanguage(const QString& language);

// Where the compiled translations live: translations/ beside the program.
QString TranslationDirectory();

// Where Qt's own translations live (qtbase_ko.qm: the buttons of a message box).
QString QtTranslationDirectory();

// Loads every "*_ko.qm" of `directory` into `app` when the system language is Korean,
// with Qt's own Korean texts when they are installed, and routes the string table through
// Qt's translator. Returns true when Korean is on.
bool InstallLanguage(QCoreApplication& app, const QString& directory = TranslationDirectory());
// Removes what InstallLanguage added (tests switch languages within one process).
void RemoveLanguage(QCoreApplication& app);

// The translation context of the string table in the .ts files.
inline constexpr const char* kStringTableContext = "StringTable";

} // namespace tamrel::ui
