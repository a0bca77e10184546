#pragma once
// The statement journal of a simulated database: while it is on, every statement a
// session sends is kept in the database's own file, so a test or an administrator in
// another process can read what a program sent, and in which order.
#include "db/sandbox/SandboxStore.h"

#include <string>
#include <vector>

namespace tamrel::sandbox {

struct JournalEntry {
    long long seq = 0;
    int session = 0; // the session's AUDSID
    std::string user;
    std::string kind; // "query", "session" (ALTER SESSION, ROLLBACK) or "change"
    int ora = 0;      // the outcome's ORA number, 0 for success
    std::string sql;  // passwords masked
};

// The switch as the file records it (off when never set).
bool ReadJournalSwitch(CStore& store);
void WriteJournalSwitch(CStore& store, bool on);
// Appends one statement; the text is masked here.
void AppendJournal(CStore& store, int session, const std::string& user, const std::string& sql, int ora);
std::vector<JournalEntry> JournalEntries(CStore& store);
void ClearJournalEntries(CStore& store);

} // namespace tamrel::sandbox
