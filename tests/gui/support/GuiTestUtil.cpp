#include "support/GuiTestUtil.h"

#include "res/StringTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

namespace tamrel::test {

QMessageBox* FindMessageBox(QMessageBox::StandardButton button) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible() && !box->property("tamrelAnswered").toBool() &&
            (button == QMessageBox::NoButton || box->button(button)))
            return box;
    }
    return nullptr;
}

void AnswerNextMessageBox(QMessageBox::StandardButton button, std::function<void(QMessageBox*)> inspect) {
    auto* timer = new QTimer(QApplication::instance());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button, inspect] {
        QMessageBox* box = FindMessageBox(button);
        if (!box)
            return;
        box->setProperty("tamrelAnswered", true);
        timer->stop();
        timer->deleteLater();
        if (inspect)
            inspect(box);
        if (QAbstractButton* b = box->button(button))
            b->click();
    });
    timer->start();
}

QString Str(int id) {
    return QString::fromStdString(tamrel::LoadStr(id));
}

} // namespace tamrel::test
