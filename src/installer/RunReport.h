#pragma once
// What the engine's last connection and run came to, for the front ends' reports (the
// command line's per-database results): the step under way when it ended and the catalog
// versions before and after.
#include <string>

namespace tamrel {

struct RunReport {
    std::string step;          // "connect", "catalog owner", "catalog views", ...; empty after a complete run
    std::string versionBefore; // the version row read after connecting; empty when there was none
    std::string versionAfter;  // the version row a complete run wrote
};

} // namespace tamrel
