#pragma once
// Queries of the wizard and the command line on the DBA session: prepare, an optional
// bind of one character value, execute, define, fetch every row. A failing call shows the
// statement's error text (OK, no icon); a query without rows is not an error.
#include <functional>
#include <string>
#include <vector>

class COCISession;

namespace tamrel {

using QueryRow = std::vector<std::string>;

bool RunDictionaryQuery(COCISession* session, const std::string& sql, const std::function<bool(const QueryRow&)>& onRow,
                        const char* placeholder = nullptr, const std::string& value = {});
// The same, for a failure that is a fact to report rather than a message to show: its text
// goes to `error` and nothing is shown.
bool RunQuietQuery(COCISession* session, const std::string& sql, const std::function<bool(const QueryRow&)>& onRow,
                   std::string& error, const char* placeholder = nullptr, const std::string& value = {});
// The first column of the first row; empty when there is no row or after a reported error.
std::string QueryFirstValue(COCISession* session, const std::string& sql, const char* placeholder = nullptr,
                            const std::string& value = {});

} // namespace tamrel
