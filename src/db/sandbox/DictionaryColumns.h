#pragma once
// The columns of the SYS dictionary views on each simulated release, from the releases'
// reference manuals: one fact per column, with the first release that has it and the
// last one (0: still there).
#include <string>
#include <string_view>
#include <vector>

namespace tamrel::sandbox {

struct ColumnFact {
    const char* view; // the SYS view (V_$SESSION, DBA_USERS); GV_$ views add INST_ID in front
    const char* column;
    int first; // release codes as in ReleaseCatalog: 73, 80, 81, 90, 92, 101, 102, ...
    int last;
};

// Every fact, each view's columns in its order.
const std::vector<ColumnFact>& ColumnFacts();
// The columns `view` has on release `code`, in order. False when no fact names the view:
// its columns are then not known.
bool ReleaseColumns(std::string_view view, int code, std::vector<std::string>& out);
// Whether any fact names this column of the view, on any release.
bool ColumnKnown(std::string_view view, std::string_view column);

} // namespace tamrel::sandbox
