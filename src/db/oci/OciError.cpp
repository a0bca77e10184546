#include "db/oci/OciError.h"

#include <string>

namespace tamrel::db::oci {
namespace {

void TrimRight(std::string& text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
}

} // namespace

DbError ReadError(const COciApi& api, void* handle, unsigned handleType, int status) {
    DbError error;
    if (status == kOciInvalidHandle) {
        error.text = "The Oracle client rejected a handle (OCI_INVALID_HANDLE).";
        return error;
    }
    for (unsigned record = 1; record <= 16; ++record) {
        char buf[3072] = {};
        int code = 0;
        int rc = api.ErrorGet(handle, record, nullptr, &code, buf, sizeof buf, handleType);
        if (rc != kOciSuccess && rc != kOciError)
            break; // no more records (a short buffer still gives its text)
        std::string text(buf);
        TrimRight(text);
        if (record == 1)
            error.code = code;
        if (!text.empty())
            error.text += (error.text.empty() ? "" : "\n") + text;
        if (rc == kOciError && text.empty())
            break;
    }
    if (error.text.empty())
        error.text = "The Oracle client reported status " + std::to_string(status) + " without an error record.";
    return error;
}

} // namespace tamrel::db::oci
