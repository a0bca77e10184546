#include "JsonString.h"

#include "common/JsonText.h"

namespace odtool {

std::string JsonString(const std::string& bytes) {
    return tamrel::JsonText(tamrel::Json(bytes));
}

} // namespace odtool
