#pragma once
// Access to the test client library's counters from the tests: it is already loaded
// by the driver, so it is found by its name without loading anything.
#include <dlfcn.h>
#include <string>

namespace tamrel::test {

inline void* FakeClientSymbol(const char* name) {
    void* library = dlopen("libclntsh.so.19.1", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return nullptr;
    void* symbol = dlsym(library, name);
    dlclose(library); // only drops the reference this lookup took
    return symbol;
}

// Live handles and descriptors of one type (0: all) in the client library; -1 when
// the library is not loaded.
inline int FakeClientLiveHandles(unsigned type = 0) {
    auto fn = reinterpret_cast<int (*)(unsigned)>(FakeClientSymbol("tamrelFakeOciLiveHandles"));
    return fn ? fn(type) : -1;
}

inline std::string FakeClientLib(const char* home) {
    return std::string(home) + "/lib/libclntsh.so.19.1";
}

} // namespace tamrel::test
