#pragma once
// Where a real Oracle client finds its tnsnames.ora.
#include <string>

namespace tamrel::db {

// The first existing file of, in order:
//   $TNS_ADMIN/tnsnames.ora,
//   $ORACLE_BASE_HOME/network/admin/tnsnames.ora (read-only Oracle homes),
//   $ORACLE_HOME/network/admin/tnsnames.ora,
//   <clientLibraryDir>/network/admin/tnsnames.ora (Instant Client: the directory of the
//     loaded client library, when the caller knows it),
//   /etc/tnsnames.ora, /var/opt/oracle/tnsnames.ora (not on Windows),
//   $HOME/.tnsnames.ora;
// "" when none exists.
std::string FindClientTnsNamesFile(const std::string& clientLibraryDir = "");

} // namespace tamrel::db
