#include "support/MessageRecorder.h"

namespace tamrel::test {

CMessageRecorder::CMessageRecorder() {
    SetMessageService(this);
}
CMessageRecorder::~CMessageRecorder() {
    SetMessageService(nullptr);
}

MsgAnswer CMessageRecorder::Show(const Message& message) {
    std::lock_guard lock(m_mutex);
    m_messages.push_back(message);
    if (m_answers.empty())
        return message.defaultAnswer;
    MsgAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void CMessageRecorder::QueueAnswer(MsgAnswer answer) {
    std::lock_guard lock(m_mutex);
    m_answers.push_back(answer);
}

std::vector<Message> CMessageRecorder::Messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

std::vector<std::string> CMessageRecorder::Texts() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    for (const auto& m : m_messages)
        texts.push_back(m.text);
    return texts;
}

void CMessageRecorder::Clear() {
    std::lock_guard lock(m_mutex);
    m_messages.clear();
    m_answers.clear();
}

} // namespace tamrel::test
