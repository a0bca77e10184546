#pragma once
// Names read from definition files (a line of a name list, the name part of a file name)
// enter SQL as identifiers: a name that is not a simple SQL name could change the
// statement around it, so it is refused before any statement is built from it.
#include <string>

class CCatalogInstaller;

namespace tamrel::installer {

// True when `name` is a simple SQL name. Otherwise logs one line through `engine`, shows
// a stop message naming the name and `source` (the file it came from), and returns false.
bool CheckDefinitionName(CCatalogInstaller& engine, const std::string& name, const std::string& source);

} // namespace tamrel::installer
