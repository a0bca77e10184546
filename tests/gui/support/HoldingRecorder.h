#pragma once
// A message recorder that can hold the thread showing a message until the test lets it
// go: a worker stopped at a known point, the way a user leaves a box open.
#include "support/MessageRecorder.h"

#include <condition_variable>
#include <mutex>
#include <string>

namespace tamrel::test {

class CHoldingRecorder : public CMessageRecorder {
public:
    // Messages containing `fragment` hold their thread until Release().
    void HoldOn(const std::string& fragment);
    void Release();
    bool Holding() const;

    MsgAnswer Show(const Message& message) override;

private:
    mutable std::mutex m_holdMutex;
    std::condition_variable m_released;
    std::string m_fragment;
    bool m_bHolding = false;
    bool m_bReleased = false;
};

} // namespace tamrel::test
