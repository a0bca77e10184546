#pragma once
// Calls from a worker into the UI thread. A worker never touches a widget itself: it
// hands the work to the UI thread and waits until it is done. On the UI thread the
// work runs at once, so a call made there can never wait for itself.
#include <functional>
#include <type_traits>

namespace tamrel::ui {

// True on the thread that runs the application's event loop (or when there is none).
bool IsUiThread();

// Runs `work` on the UI thread and returns when it has run.
void CallOnUiThread(const std::function<void()>& work);

// The same for work with a result.
template <class F> auto CallOnUiThreadResult(F&& work) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    R result{};
    CallOnUiThread([&] { result = work(); });
    return result;
}

} // namespace tamrel::ui
