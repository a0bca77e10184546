#include "support/HoldingRecorder.h"

namespace tamrel::test {

void CHoldingRecorder::HoldOn(const std::string& fragment) {
    std::lock_guard lock(m_holdMutex);
    m_fragment = fragment;
    m_bReleased = false;
}

void CHoldingRecorder::Release() {
    {
        std::lock_guard lock(m_holdMutex);
        m_bReleased = true;
        m_fragment.clear();
    }
    m_released.notify_all();
}

bool CHoldingRecorder::Holding() const {
    std::lock_guard lock(m_holdMutex);
    return m_bHolding;
}

MsgAnswer CHoldingRecorder::Show(const Message& message) {
    const MsgAnswer answer = CMessageRecorder::Show(message);
    std::unique_lock lock(m_holdMutex);
    if (!m_fragment.empty() && message.text.find(m_fragment) != std::string::npos) {
        m_bHolding = true;
        m_released.wait(lock, [this] { return m_bReleased; });
        m_bHolding = false;
    }
    return answer;
}

} // namespace tamrel::test
