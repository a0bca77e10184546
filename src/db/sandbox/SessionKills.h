#pragma once
// Ending every session of a database from outside, as a DBA's ALTER SYSTEM KILL SESSION
// or a lost network would: the database file keeps a generation number that each call of
// a session compares with the one it was opened in, so another process can end them.
#include "db/sandbox/SandboxStore.h"

namespace tamrel::sandbox {

long long KillEpoch(CStore& store);
// Ends every session open now (in any process); later connections are not affected.
void KillAllSessions(CStore& store);

} // namespace tamrel::sandbox
