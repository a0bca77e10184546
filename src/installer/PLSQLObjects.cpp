// The catalog PL/SQL units: one unit per file of Config/PLSQL/<label>/, granted EXECUTE.
#include "installer/CCatalogInstaller.h"
#include "installer/CatalogObjectFiles.h"
#include "res/StringIds.h"

namespace tamrel::installer {
const SingleObjectKind kPLSQLObjectFiles = {.directory = "./Config/PLSQL/",
                                            .missingFileMessage = str::kPlsqlFileMissing,
                                            .unreadableFileMessage = str::kPlsqlFileUnreadable,
                                            .creatingLog = "  Creating PL/SQL object ",
                                            .publishingLog = "    Publishing PL/SQL object ",
                                            .privilege = "EXECUTE",
                                            .doneLog = "PL/SQL Objects created.",
                                            .stripSemicolons = false,
                                            .foldCrLf = true};
} // namespace tamrel::installer

bool CCatalogInstaller::CreatePLSQLObjects(COCISession* session) {
    return CreateSingleObjects(session, tamrel::installer::kPLSQLObjectFiles);
}
