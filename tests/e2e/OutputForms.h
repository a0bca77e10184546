#pragma once
// What scripts read from tamrel-config: the one JSON object of a --json run, and the
// log files of --log-dir (a header, then every line behind an ISO 8601 time stamp).
#include <nlohmann/json.hpp>

#include <regex>
#include <sstream>
#include <string>

namespace tamrel::test {

using OrderedJson = nlohmann::ordered_json;

// The single JSON object of `out` (one line); a discarded value when `out` is anything else.
inline OrderedJson ParseJsonOutput(const std::string& out) {
    if (out.empty() || out.back() != '\n' || out.find('\n') != out.size() - 1)
        return OrderedJson::value_t::discarded;
    OrderedJson value = OrderedJson::parse(out, nullptr, false);
    return value.is_object() ? value : OrderedJson(OrderedJson::value_t::discarded);
}

// The object as text without its "driver" member, so that a case reads the same under
// every driver; "not one JSON object: ..." otherwise.
inline std::string JsonWithoutDriver(const std::string& out) {
    OrderedJson value = ParseJsonOutput(out);
    if (value.is_discarded())
        return "not one JSON object: " + out;
    value.erase("driver");
    if (value.contains("results"))
        for (auto& result : value["results"])
            result.erase("warnings"); // the owner password's note: off the sandbox only
    return value.dump() + "\n";
}

// stderr without the note that the catalog owner gets the built-in password, which a run
// gives off the sandbox only (its own test checks it).
inline std::string WithoutOwnerPasswordNote(const std::string& err) {
    const std::string note = "warning: the catalog owner TAMREL gets the built-in default password";
    std::string out;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(note, 0) != 0)
            out += line + "\n";
    return err.empty() || err.back() == '\n' || out.empty() ? out : out.substr(0, out.size() - 1);
}

// The same, each database's result cut to its stable fields (service, result, reason):
// the details (times, step, versions) are checked where they are the point.
inline std::string JsonResultsOnly(const std::string& out) {
    OrderedJson value = ParseJsonOutput(out);
    if (value.is_discarded())
        return "not one JSON object: " + out;
    value.erase("driver");
    if (value.contains("results")) {
        for (OrderedJson& result : value["results"]) {
            OrderedJson kept;
            for (const char* key : {"service", "result", "reason"})
                if (result.contains(key))
                    kept[key] = result[key];
            result = kept;
        }
    }
    return value.dump() + "\n";
}

// "2026-03-01T14:05:09.042+01:00 " at the start of a log line.
inline const std::regex& LogTimeStamp() {
    static const std::regex stamp(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d )");
    return stamp;
}

// A log file's lines after the header, without their time stamps. A line without a
// stamp shows as "NO TIME STAMP: line".
inline std::string LogBody(const std::string& log, int headerLines = 3) {
    std::istringstream in(log);
    std::string line, body;
    for (int n = 0; std::getline(in, line); ++n) {
        std::smatch match;
        std::string text =
            std::regex_search(line, match, LogTimeStamp()) ? match.suffix().str() : "NO TIME STAMP: " + line;
        if (n >= headerLines)
            body += text + "\n";
    }
    return body;
}

} // namespace tamrel::test
