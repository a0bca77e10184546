#pragma once
// Records every message the code under test shows and answers from a script.
#include "common/MessageService.h"

#include <deque>
#include <mutex>
#include <vector>

namespace tamrel::test {

class CMessageRecorder : public IMessageService {
public:
    CMessageRecorder();           // installs itself as the process-wide service
    ~CMessageRecorder() override; // and removes itself

    MsgAnswer Show(const Message& message) override;

    // The next questions get these answers, in order; without one a box gets its default.
    void QueueAnswer(MsgAnswer answer);
    std::vector<Message> Messages() const;
    std::vector<std::string> Texts() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Message> m_messages;
    std::deque<MsgAnswer> m_answers;
};

} // namespace tamrel::test
