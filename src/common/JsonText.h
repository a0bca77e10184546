#pragma once
// The JSON output of every program: objects keep their keys in the order they were set,
// and the text is one line. Bytes that are not UTF-8 (a tnsnames alias in Latin-1, a
// server message in another character set) become U+FFFD, so every output parses.
#include <nlohmann/json.hpp>

#include <string>

namespace tamrel {

using Json = nlohmann::ordered_json;

inline std::string JsonText(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace tamrel
