// The catalog PL/SQL units: one unit per file of Config/PLSQL/<label>/, granted EXECUTE.
#include "installer/CCatalogInstaller.h"
#include "installer/CatalogObjectFiles.h"
#include "res/StringIds.h"

namespace tamrel::installer {
const SingleObjectKind kPLSQLObjectFiles = {"./Config/PLSQL/",
                                            str::kPlsqlFileMissing,
                                            str::kPlsqlFileUnreadable,
                                            "  Creating PL/SQL object ",
                                            "    Publishing PL/SQL object ",
                                            "EXECUTE",
                                            "PL/SQL Objects created.",
                                            false,
                                            true};
} // namespace tamrel::installer

bool CCatalogInstaller::CreatePLSQLObjects(COCISession* session) {
    return CreateSingleObjects(session, tamrel::installer::kPLSQLObjectFiles);
}
