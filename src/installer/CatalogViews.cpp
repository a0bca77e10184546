// The catalog views: one view per file of Config/View/<label>/, granted SELECT.
#include "installer/CCatalogInstaller.h"
#include "installer/CatalogObjectFiles.h"
#include "res/StringIds.h"

namespace tamrel::installer {
const SingleObjectKind kCatalogViewFiles = {.directory = "./Config/View/",
                                            .missingFileMessage = str::kViewFileMissing,
                                            .unreadableFileMessage = str::kViewFileUnreadable,
                                            .creatingLog = "  Creating View ",
                                            .publishingLog = "    Publishing View ",
                                            .privilege = "SELECT",
                                            .doneLog = "Catalog VIEWs created.",
                                            .stripSemicolons = true,
                                            .foldCrLf = false};
} // namespace tamrel::installer

bool CCatalogInstaller::CreateCatalogViews(COCISession* session) {
    return CreateSingleObjects(session, tamrel::installer::kCatalogViewFiles);
}
