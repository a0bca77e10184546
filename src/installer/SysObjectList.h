#pragma once
// The release's lists of SYS objects the installation publishes: the dynamic performance
// views it wraps as SYS.T<name> (Config/View/sysview.<label>.od) and the packages it
// grants EXECUTE on (Config/PLSQL/SysPackage.<label>.od).
#include <string>
#include <vector>

namespace tamrel::installer {

enum class SysObjectKind { Views, Packages };

// "./Config/View/sysview.9i.od" or "./Config/PLSQL/SysPackage.9i.od", relative to the home.
std::string SysObjectListPath(SysObjectKind kind, const std::string& label);

// Every name of the label's list, in file order, read as the installation reads it. False
// after a stop message when the list is missing or names something that is not a simple
// SQL name (nothing may be built from it then).
bool ReadSysObjectNames(SysObjectKind kind, const std::string& label, std::vector<std::string>& names);

} // namespace tamrel::installer
