#include "common/MessageService.h"

#include "res/StringTable.h"

#include <atomic>
#include <cstdio>

namespace tamrel {
namespace {

class CStderrMessageService : public IMessageService {
public:
    MsgAnswer Show(const Message& message) override {
        const char* label = IconLabel(message.icon);
        std::fprintf(stderr, "%s%s%s\n", label, *label ? ": " : "", message.text.c_str());
        return message.defaultAnswer;
    }
};

CStderrMessageService g_stderrService;
std::atomic<IMessageService*> g_service{nullptr};
thread_local IMessageService* t_service = nullptr;

IMessageService& Current() {
    if (t_service)
        return *t_service;
    IMessageService* global = g_service.load();
    return global ? *global : g_stderrService;
}

} // namespace

void SetMessageService(IMessageService* service) {
    g_service.store(service);
}

CScopedThreadMessageService::CScopedThreadMessageService(IMessageService* service) : m_pPrevious(t_service) {
    t_service = service;
}

MsgAnswer CKeptMessages::Show(const Message& message) {
    if (m_strFirst.empty())
        m_strFirst = message.text;
    return message.defaultAnswer;
}

std::string CKeptMessages::First() const {
    std::string out;
    for (char c : m_strFirst) {
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
        if (!(c == ' ' && (out.empty() || out.back() == ' ')))
            out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

CScopedThreadMessageService::~CScopedThreadMessageService() {
    t_service = m_pPrevious;
}

MsgAnswer FirstAnswer(MsgButtons buttons) {
    return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
}

MsgAnswer ShowMessage(const Message& message) {
    return Current().Show(message);
}

MsgAnswer ShowMessageWithOption(const Message& message, const std::string& option, bool& checked) {
    return Current().ShowWithOption(message, option, checked);
}

MsgAnswer ShowMessage(const std::string& text, MsgButtons buttons, MsgIcon icon) {
    return ShowMessage(Message{.text = text, .buttons = buttons, .icon = icon, .defaultAnswer = FirstAnswer(buttons)});
}

MsgAnswer ShowMessageId(int id, MsgButtons buttons, MsgIcon icon) {
    return ShowMessage(LoadStr(id), buttons, icon);
}

const char* IconLabel(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Stop:
        return "error";
    case MsgIcon::Exclamation:
        return "warning";
    case MsgIcon::Question:
        return "question";
    case MsgIcon::Information:
        return "info";
    case MsgIcon::None:
        break;
    }
    return "";
}

} // namespace tamrel
