#pragma once
// The columns of the SYS dictionary views on each simulated release, as the table of
// dictionary facts gives them.
#include <string>
#include <string_view>
#include <vector>

namespace tamrel::sandbox {

// The columns `view` (the sandbox's name: V_$SESSION, DBA_USERS; a GV_$ view adds
// INST_ID in front of its V_$ view's) has on release `code`, in order. False when no fact
// names the view: its columns are then not known.
bool ReleaseColumns(std::string_view view, int code, std::vector<std::string>& out);
// Whether any fact names this column of the view, on any release.
bool ColumnKnown(std::string_view view, std::string_view column);
// The column's datatype on release `code` as the facts write it ("VARCHAR2(64)"); empty
// when the facts do not say.
std::string ColumnTypeOn(std::string_view view, std::string_view column, int code);

} // namespace tamrel::sandbox
