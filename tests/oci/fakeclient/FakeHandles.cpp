#include "FakeHandles.h"

#include <mutex>
#include <unordered_set>

namespace fakeoci {
namespace {

// Never destroyed: the driver may free its environment from a static destructor
// that runs after this library's own.
std::mutex& Mutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::unordered_set<Handle*>& Live() {
    static auto* live = new std::unordered_set<Handle*>;
    return *live;
}

} // namespace

Session::~Session() {
    if (backend)
        backend->Disconnect();
}

void RegisterHandle(Handle* handle) {
    std::lock_guard lock(Mutex());
    Live().insert(handle);
}

Handle* Find(const void* p, unsigned type) {
    std::lock_guard lock(Mutex());
    auto it = Live().find(static_cast<Handle*>(const_cast<void*>(p)));
    if (it == Live().end() || (*it)->type != type)
        return nullptr;
    return *it;
}

bool FreeHandle(void* p, unsigned type) {
    std::vector<Handle*> doomed;
    {
        std::lock_guard lock(Mutex());
        auto& live = Live();
        auto it = live.find(static_cast<Handle*>(p));
        if (it == live.end() || (*it)->type != type)
            return false;
        Handle* root = *it;
        // The handle, then what it owns, transitively (an environment owns every handle made from it).
        doomed.push_back(root);
        for (size_t i = 0; i < doomed.size(); ++i)
            for (Handle* h : live)
                if (h->owner == doomed[i])
                    doomed.push_back(h);
        for (Handle* h : doomed)
            live.erase(h);
    }
    // Children first: a statement's backend must go before its session's.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        delete *it;
    return true;
}

int LiveCount(unsigned type) {
    std::lock_guard lock(Mutex());
    int count = 0;
    for (Handle* h : Live())
        if (type == 0 || h->type == type)
            ++count;
    return count;
}

std::vector<Handle*> LiveOfType(unsigned type) {
    return LiveOfType(type, [](const Handle*) { return true; });
}

std::vector<Handle*> LiveOfType(unsigned type, const std::function<bool(const Handle*)>& match) {
    std::lock_guard lock(Mutex());
    std::vector<Handle*> found;
    for (Handle* h : Live())
        if (h->type == type && match(h))
            found.push_back(h);
    return found;
}

std::unique_lock<std::mutex> LockHandles() {
    return std::unique_lock(Mutex());
}

void SetError(Handle* err, int code, const std::string& text) {
    err->records.clear();
    err->records.push_back({code, text + "\n"});
}

void SetError(Handle* err, const tamrel::db::DbError& error) {
    SetError(err, error.code, error.text);
}

} // namespace fakeoci
