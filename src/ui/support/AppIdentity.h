#pragma once
// What every window of the desktop program shows about the program itself.
#include <QIcon>
#include <QImage>
#include <QString>

class QLabel;
class QWidget;

namespace tamrel::ui {

// The application's title: the caption of every message box.
inline constexpr const char* kAppTitle = "TamrelConfigAdmin";

// `title` with " [Sandbox]" behind it while the simulated server is the database driver,
// so that a sandbox can never be mistaken for a real database.
QString WindowTitle(const QString& title);

// When the sandbox runs only because the Oracle client could not be loaded (nobody chose
// it), a note for the top of a window saying so and why, as the command line prints it;
// null in every other case.
QLabel* CreateSandboxNote(QWidget* parent);

// Icon 21108: the program's window icon.
QIcon AppIcon();
// Picture 21102 of the introduction page: 473 x 173 pixels, 24 bits per pixel.
QImage IntroPicture();

} // namespace tamrel::ui
