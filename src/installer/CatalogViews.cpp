// The catalog views: one view per file of Config/View/<label>/, granted SELECT.
#include "installer/CCatalogInstaller.h"
#include "installer/CatalogObjectFiles.h"
#include "res/StringIds.h"

namespace tamrel::installer {
const SingleObjectKind kCatalogViewFiles = {"./Config/View/",
                                            str::kViewFileMissing,
                                            str::kViewFileUnreadable,
                                            "  Creating View ",
                                            "    Publishing View ",
                                            "SELECT",
                                            "Catalog VIEWs created.",
                                            true,
                                            false};
} // namespace tamrel::installer

bool CCatalogInstaller::CreateCatalogViews(COCISession* session) {
    return CreateSingleObjects(session, tamrel::installer::kCatalogViewFiles);
}
