#include "db/sandbox/Faults.h"

#include "db/sandbox/SqlLexer.h"

#include <cstdlib>

namespace tamrel::sandbox {

std::vector<FaultRule> ListFaults(CStore& store) {
    std::vector<FaultRule> rules;
    for (auto& r : store.Query("SELECT fault_id, match, error_code, with_info, times_left FROM faults ORDER BY "
                               "fault_id"))
        rules.push_back({std::atoll(r[0].value_or("0").c_str()), r[1].value_or(""),
                         std::atoi(r[2].value_or("0").c_str()), r[3].value_or("0") == "1",
                         std::atoi(r[4].value_or("-1").c_str())});
    return rules;
}

void AddFault(CStore& store, const FaultRule& rule) {
    store.Exec("INSERT INTO faults(match, error_code, with_info, times_left) VALUES(?, ?, ?, ?)",
               {rule.match, std::to_string(rule.errorCode), rule.withInfo ? "1" : "0", std::to_string(rule.timesLeft)});
}

void ClearFaults(CStore& store) {
    store.Exec("DELETE FROM faults");
}

std::optional<FaultRule> TakeFault(CStore& store, const std::string& sql) {
    auto rules = ListFaults(store);
    if (rules.empty())
        return std::nullopt;
    std::string text = ToUpper(sql);
    for (const auto& rule : rules) {
        if (rule.timesLeft == 0 || text.find(ToUpper(rule.match)) == std::string::npos)
            continue;
        if (rule.timesLeft > 0)
            store.Exec("UPDATE faults SET times_left = times_left - 1 WHERE fault_id = ?", {std::to_string(rule.id)});
        return rule;
    }
    return std::nullopt;
}

} // namespace tamrel::sandbox
