#include "deffile/SystemError.h"

#include "common/MessageService.h"

#include <cerrno>
#include <system_error>

namespace tamrel {

void ShowLastSystemError() {
    ShowSystemError(errno);
}

void ShowSystemError(int errorCode) {
    // The generic category gives strerror's text without strerror's shared buffer:
    // installations run on worker threads.
    ShowMessage(std::generic_category().message(errorCode), MsgButtons::Ok, MsgIcon::Information);
}

} // namespace tamrel
