#include "db/sandbox/SessionKills.h"

#include <cstdlib>

namespace tamrel::sandbox {

namespace {
const char* const kKey = "kill_epoch";
} // namespace

long long KillEpoch(CStore& store) {
    auto rows = store.Query("SELECT value FROM settings WHERE key = ?", {std::string(kKey)});
    return rows.empty() ? 0 : std::atoll(rows[0][0].value_or("0").c_str());
}

void KillAllSessions(CStore& store) {
    const long long next = KillEpoch(store) + 1;
    store.Exec("INSERT OR REPLACE INTO settings(key, value) VALUES(?, ?)", {std::string(kKey), std::to_string(next)});
}

} // namespace tamrel::sandbox
