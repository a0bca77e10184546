#pragma once
// Network calls that a page needs before it can go on (connecting, dictionary queries)
// run on a worker thread while the UI thread keeps turning its event loop, so that the
// window repaints and can be moved however slow the network is. The caller turns off
// what must not be used meanwhile; messages the work shows go through the message
// service, which shows them on the UI thread.
#include <functional>

namespace tamrel::ui {

// Runs `work` on a worker thread and returns once it has returned. Called on a worker (or
// when no thread can be started) it runs `work` directly.
void RunResponsively(const std::function<void()>& work);

// True while a RunResponsively call of the UI thread is waiting for its work.
bool ResponsiveCallActive();

} // namespace tamrel::ui
