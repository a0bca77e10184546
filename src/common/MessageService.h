#pragma once
// One place through which every operation shows a message box. The desktop program
// installs a service that shows a QMessageBox on the UI thread, the command line one
// that prints and answers by its policy, the tests a recorder that answers from a script.
#include <string>

namespace tamrel {

enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgIcon { None, Stop, Exclamation, Question, Information };
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct Message {
    std::string text;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    MsgAnswer defaultAnswer = MsgAnswer::Ok;
};

class IMessageService {
public:
    virtual ~IMessageService() = default;
    // Shows the message and returns the answer; called from any thread.
    virtual MsgAnswer Show(const Message& message) = 0;
    // The same with a choice beside the question: a check box labelled `option`, ticked as
    // `checked` says and read back into it. A service that cannot offer one asks the
    // question alone and leaves `checked` as it was, so it must start as the safe choice.
    virtual MsgAnswer ShowWithOption(const Message& message, const std::string& option, bool& checked) {
        (void)option;
        (void)checked;
        return Show(message);
    }
};

// The process-wide service (nullptr restores the built-in one, which prints to stderr
// and gives the default answer).
void SetMessageService(IMessageService* service);

// Installs a service for the calling thread only, for as long as the object lives;
// the command line gives each concurrent installation its own.
// Keeps the first message instead of showing it and gives each question its default
// answer: for work whose failures are reported as results, not shown.
class CKeptMessages : public IMessageService {
public:
    MsgAnswer Show(const Message& message) override;
    // The first message on one line (line breaks and runs of blanks as one blank); empty
    // when none came.
    std::string First() const;

private:
    std::string m_strFirst;
};

class CScopedThreadMessageService {
public:
    explicit CScopedThreadMessageService(IMessageService* service);
    ~CScopedThreadMessageService();
    CScopedThreadMessageService(const CScopedThreadMessageService&) = delete;
    CScopedThreadMessageService& operator=(const CScopedThreadMessageService&) = delete;

private:
    IMessageService* m_pPrevious;
};

MsgAnswer ShowMessage(const Message& message);
MsgAnswer ShowMessageWithOption(const Message& message, const std::string& option, bool& checked);
MsgAnswer ShowMessage(const std::string& text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);
// Resolves string `id` and shows it.
MsgAnswer ShowMessageId(int id, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);

// The answer a box gives when the user accepts it without choosing (Enter).
MsgAnswer FirstAnswer(MsgButtons buttons);

const char* IconLabel(MsgIcon icon); // "error", "warning", "question", "info" or ""

} // namespace tamrel
