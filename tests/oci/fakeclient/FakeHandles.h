#pragma once
// Handle bookkeeping of the test client library: every handle and descriptor it
// hands out is registered, checked on every call (a wrong or freed handle gives
// OCI_INVALID_HANDLE, as the real client does) and counted, so tests see leaks.
#include "db/DbDriver.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fakeoci {

inline constexpr unsigned kEnv = 1, kErr = 2, kSvc = 3, kStmt = 4, kBind = 5, kDefine = 6, kServer = 8, kSession = 9,
                          kParam = 53;

struct Record {
    int code = 0;
    std::string text; // "ORA-nnnnn: ..." ending in a newline, as the client gives it
};

struct Handle {
    explicit Handle(unsigned t) : type(t) {}
    virtual ~Handle() = default;
    unsigned type;
    Handle* owner = nullptr;     // freed with its owner (binds and defines with their statement)
    std::vector<Record> records; // errors of the calls that named this handle (error and environment handles)
};

struct Err : Handle {
    Err() : Handle(kErr) {}
};

// Without OCI_THREADED the client does not guard its handles against a second thread. The
// fake makes that failure certain rather than left to timing: such an environment serves
// only the thread that created it.
struct Env : Handle {
    Env() : Handle(kEnv) {}
    unsigned mode = 0;
    std::thread::id creator = std::this_thread::get_id();
    bool ServesThisThread() const { return (mode & 1u) != 0 || creator == std::this_thread::get_id(); }
};

struct Server : Handle {
    Server() : Handle(kServer) {}
    std::string service;
    bool attached = false;
};

struct Session : Handle {
    Session() : Handle(kSession) {}
    ~Session() override;
    std::string user;
    std::string password;
    std::unique_ptr<tamrel::db::ISession> backend; // set while the session is begun
};

struct Svc : Handle {
    Svc() : Handle(kSvc) {}
    Server* server = nullptr;
    Session* session = nullptr;
};

struct Bind : Handle {
    Bind() : Handle(kBind) {}
    std::string name;
    const char* value = nullptr;
    int size = 0;
    unsigned short dataType = 0;
    const short* indicator = nullptr;
    const unsigned short* length = nullptr;
};

struct Define : Handle {
    Define() : Handle(kDefine) {}
    unsigned position = 0;
    char* value = nullptr;
    int size = 0;
    unsigned short dataType = 0;
    short* indicator = nullptr;
    unsigned short* length = nullptr;
    unsigned short* code = nullptr;
};

struct Stmt : Handle {
    Stmt() : Handle(kStmt) {}
    unsigned short statementType = 0;
    Session* session = nullptr;
    std::unique_ptr<tamrel::db::IStatement> backend;
    std::vector<Bind*> binds;
    std::vector<Define*> defines;
    std::vector<std::string> columns;
    bool executed = false;
    bool atEnd = false;
};

struct Param : Handle {
    Param() : Handle(kParam) {}
    std::string name;
};

void RegisterHandle(Handle* handle);
// A new live handle, freed with `owner` when it has one.
template <typename T> T* Register(Handle* owner = nullptr) {
    T* handle = new T;
    handle->owner = owner;
    RegisterHandle(handle);
    return handle;
}
// Frees `handle` and the handles it owns; false when it is not a live handle of `type`.
bool FreeHandle(void* handle, unsigned type);
// The live handle `p` when it has the type; nullptr otherwise.
Handle* Find(const void* p, unsigned type);
template <typename T> T* As(const void* p, unsigned type) {
    return static_cast<T*>(Find(p, type));
}

int LiveCount(unsigned type); // type 0: all
// The live handles of `type` (to end the statements of a session that ends).
std::vector<Handle*> LiveOfType(unsigned type);
// The same, for those that `match` accepts. Threads share one environment, so a scan sees
// other threads' handles: `match` runs under the handles' lock and may read only the links
// that change under LockHandles() (a service context's server and session) or that are
// set before a handle is registered (a statement's session). It must not call back here.
std::vector<Handle*> LiveOfType(unsigned type, const std::function<bool(const Handle*)>& match);
// Held while a link that other threads' scans read is changed.
std::unique_lock<std::mutex> LockHandles();
void SetError(Handle* err, int code, const std::string& text);
void SetError(Handle* err, const tamrel::db::DbError& error);

} // namespace fakeoci
