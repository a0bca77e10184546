#include "db/sandbox/StatementJournal.h"

#include "db/StatementRecorder.h"

#include <cstdlib>

namespace tamrel::sandbox {
namespace {

const char* const kSwitchKey = "journal";

// Made on first use: databases seeded before the journal existed have no such table.
void EnsureTable(CStore& store) {
    store.Exec("CREATE TABLE IF NOT EXISTS journal(seq INTEGER PRIMARY KEY AUTOINCREMENT, session INTEGER, "
               "username TEXT, kind TEXT, ora INTEGER, sql TEXT)");
}

bool HasTable(CStore& store) {
    return store.Scalar("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'journal'").has_value();
}

} // namespace

bool ReadJournalSwitch(CStore& store) {
    return store.Scalar("SELECT value FROM settings WHERE key = ?", {std::string(kSwitchKey)}).value_or("0") == "1";
}

void WriteJournalSwitch(CStore& store, bool on) {
    EnsureTable(store);
    store.Exec("INSERT OR REPLACE INTO settings(key, value) VALUES(?, ?)",
               {std::string(kSwitchKey), std::string(on ? "1" : "0")});
}

void AppendJournal(CStore& store, int session, const std::string& user, const std::string& sql, int ora) {
    EnsureTable(store);
    store.Exec("INSERT INTO journal(session, username, kind, ora, sql) VALUES(?, ?, ?, ?, ?)",
               {std::to_string(session), user, std::string(tamrel::db::StatementKindWord(sql)), std::to_string(ora),
                tamrel::db::MaskPasswords(sql)});
}

std::vector<JournalEntry> JournalEntries(CStore& store) {
    std::vector<JournalEntry> entries;
    if (!HasTable(store))
        return entries;
    for (const auto& row : store.Query("SELECT seq, session, username, kind, ora, sql FROM journal ORDER BY seq")) {
        JournalEntry e;
        e.seq = std::atoll(row[0].value_or("0").c_str());
        e.session = std::atoi(row[1].value_or("0").c_str());
        e.user = row[2].value_or("");
        e.kind = row[3].value_or("");
        e.ora = std::atoi(row[4].value_or("0").c_str());
        e.sql = row[5].value_or("");
        entries.push_back(std::move(e));
    }
    return entries;
}

void ClearJournalEntries(CStore& store) {
    if (HasTable(store))
        store.Exec("DELETE FROM journal");
}

} // namespace tamrel::sandbox
