#pragma once
// Where a real Oracle client finds its sqlnet.ora, and the wallet folder the file names.
#include <string>

namespace tamrel::db {

// The first existing file of $TNS_ADMIN/sqlnet.ora, $ORACLE_BASE_HOME/network/admin,
// $ORACLE_HOME/network/admin (the client's order,
// https://docs.oracle.com/en/database/oracle/oracle-database/23/ladbi/location-networking-files.html),
// then <clientLibraryDir>/network/admin as for tnsnames.ora; "" when none exists.
std::string FindClientSqlNetFile(const std::string& clientLibraryDir = "");

// The DIRECTORY of "WALLET_LOCATION = (SOURCE = (METHOD = FILE) (METHOD_DATA = (DIRECTORY = ...)))"
// in a sqlnet.ora, as written; "" when the file names none (or cannot be read). The parameter:
// https://docs.oracle.com/en/cloud/paas/atp-cloud/atpug/connect-oci-wallet.html
std::string SqlNetWalletDirectory(const std::string& sqlnetPath);

} // namespace tamrel::db
