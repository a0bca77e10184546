#pragma once
// Helpers shared by the GUI tests: finding controls by their numeric id and answering
// the message boxes and dialogs that block the code under test.
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

namespace tamrel::test {

// A visible message box not yet answered by AnswerNextMessageBox, with `button` among
// its buttons (any box for NoButton); nullptr when there is none.
QMessageBox* FindMessageBox(QMessageBox::StandardButton button = QMessageBox::NoButton);

// Schedules, before a call that shows a message box: as soon as a box is visible, let
// `inspect` look at it, then press `button`. Boxes are answered in the order of the calls
// (among boxes offering the button). A polling timer does it, because the box
// runs its own event loop (nested in whatever the UI thread was doing) until answered.
void AnswerNextMessageBox(QMessageBox::StandardButton button, std::function<void(QMessageBox*)> inspect = nullptr);

// The control of `window` whose objectName is "ctl_<id>".
template <class T> T* Control(QWidget* window, int id) {
    return window->findChild<T*>(QStringLiteral("ctl_%1").arg(id));
}

QString Str(int id); // the string table's text, as the program shows it

} // namespace tamrel::test
