#include "common/ProcessSecrets.h"

#include <cstdlib>
#include <cstring>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAMREL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TAMREL_SANITIZED 1
#endif
#endif

namespace tamrel {

void MakeProcessUndumpable() {
#if defined(__linux__) && !defined(TAMREL_SANITIZED)
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

std::string TakeSecretVariable(const char* name) {
    char* value = std::getenv(name);
    if (!value)
        return {};
    std::string secret = value;
    // The block stays mapped after unsetenv: the characters go first.
    std::memset(value, 0, std::strlen(value));
    ::unsetenv(name);
    return secret;
}

} // namespace tamrel
