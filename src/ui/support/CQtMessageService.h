#pragma once
// The message service of the desktop program: every message becomes a QMessageBox
// shown by the UI thread, whichever thread asks; a worker waits until it is dismissed.
#include "common/MessageService.h"

#include <QMessageBox>

namespace tamrel::ui {

class CQtMessageService : public IMessageService {
public:
    CQtMessageService();           // installs itself as the process-wide service
    ~CQtMessageService() override; // and removes itself
    CQtMessageService(const CQtMessageService&) = delete;
    CQtMessageService& operator=(const CQtMessageService&) = delete;

    MsgAnswer Show(const Message& message) override;
    MsgAnswer ShowWithOption(const Message& message, const std::string& option, bool& checked) override;

    // The box for `message`, not yet shown (owned by the caller).
    static QMessageBox* CreateBox(const Message& message);
    static MsgAnswer AnswerOf(int standardButton);
};

} // namespace tamrel::ui
