#pragma once
// What differs between the two single-object steps (catalog views and PL/SQL units).
#include <string>

namespace tamrel::installer {

struct SingleObjectKind {
    const char* directory;     // "./Config/View/" or "./Config/PLSQL/"
    int missingFileMessage;    // str::kViewFileMissing or str::kPlsqlFileMissing
    int unreadableFileMessage; // str::kViewFileUnreadable or str::kPlsqlFileUnreadable
    const char* creatingLog;   // "  Creating View "
    const char* publishingLog; // "    Publishing View "
    const char* privilege;     // "SELECT" or "EXECUTE"
    const char* doneLog;       // "Catalog VIEWs created."
    bool stripSemicolons;      // views lose a trailing ";", PL/SQL units keep it
    bool foldCrLf;             // PL/SQL texts reach the server with LF line ends
};

extern const SingleObjectKind kCatalogViewFiles;
extern const SingleObjectKind kPLSQLObjectFiles;

} // namespace tamrel::installer
