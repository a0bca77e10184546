#pragma once
// Where a real Oracle client finds its tnsnames.ora.
#include <string>
#include <vector>

namespace tamrel::db {

// The folders a client reads its network files (tnsnames.ora, sqlnet.ora) from, in order,
// those whose variable is unset left out: $TNS_ADMIN, $ORACLE_BASE_HOME/network/admin,
// $ORACLE_HOME/network/admin, <clientLibraryDir>/network/admin.
std::vector<std::string> ClientNetworkAdminDirs(const std::string& clientLibraryDir);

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
