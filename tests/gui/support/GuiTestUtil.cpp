#include "support/GuiTestUtil.h"

#include "res/StringTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

namespace tamrel::test {

QMessageBox* FindMessageBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible())
            return box;
    }
    return nullptr;
}

void AnswerNextMessageBox(QMessageBox::StandardButton button, std::function<void(QMessageBox*)> inspect) {
    auto* timer = new QTimer(QApplication::instance());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button, inspect] {
        QMessageBox* box = FindMessageBox();
        if (!box)
            return;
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
