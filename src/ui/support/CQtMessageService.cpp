#include "ui/support/CQtMessageService.h"

#include "ui/support/AppIdentity.h"
#include "ui/support/UiThread.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

namespace tamrel::ui {
namespace {

QMessageBox::Icon QtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Stop:
        return QMessageBox::Critical;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons QtButtons(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton QtButton(MsgAnswer answer) {
    switch (answer) {
    case MsgAnswer::Cancel:
        return QMessageBox::Cancel;
    case MsgAnswer::Yes:
        return QMessageBox::Yes;
    case MsgAnswer::No:
        return QMessageBox::No;
    case MsgAnswer::Ok:
        break;
    }
    return QMessageBox::Ok;
}

} // namespace

CQtMessageService::CQtMessageService() {
    SetMessageService(this);
}

CQtMessageService::~CQtMessageService() {
    SetMessageService(nullptr);
}

QMessageBox* CQtMessageService::CreateBox(const Message& message) {
    auto* box = new QMessageBox(QApplication::activeWindow());
    box->setWindowTitle(WindowTitle(QString::fromLatin1(kAppTitle)));
    // Database error texts come from outside: never interpret them as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(QString::fromStdString(message.text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    box->setIcon(QtIcon(message.icon));
    box->setStandardButtons(QtButtons(message.buttons));
    if (QAbstractButton* preferred = box->button(QtButton(message.defaultAnswer)))
        box->setDefaultButton(qobject_cast<QPushButton*>(preferred));
    return box;
}

MsgAnswer CQtMessageService::AnswerOf(int standardButton) {
    switch (standardButton) {
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    default:
        break;
    }
    return MsgAnswer::Ok;
}

MsgAnswer CQtMessageService::Show(const Message& message) {
    return CallOnUiThreadResult([&message] {
        QMessageBox* box = CreateBox(message);
        const int result = box->exec();
        delete box;
        return AnswerOf(result);
    });
}

MsgAnswer CQtMessageService::ShowWithOption(const Message& message, const std::string& option, bool& checked) {
    return CallOnUiThreadResult([&] {
        QMessageBox* box = CreateBox(message);
        auto* choice = new QCheckBox(QString::fromStdString(option), box);
        choice->setChecked(checked);
        box->setCheckBox(choice);
        const int result = box->exec();
        checked = choice->isChecked();
        delete box;
        return AnswerOf(result);
    });
}

} // namespace tamrel::ui
