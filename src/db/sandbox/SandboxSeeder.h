#pragma once
// Fills a database file with the seed of its release.
#include "db/sandbox/ReleaseCatalog.h"
#include "db/sandbox/SandboxStore.h"

#include <string>

namespace tamrel::sandbox {

inline constexpr const char* kDefaultSysPassword = "change_on_install";
inline constexpr const char* kDefaultSystemPassword = "manager";

struct SeedOptions {
    std::string service;
    std::string sysPassword = kDefaultSysPassword;
    std::string systemPassword = kDefaultSystemPassword;
    int conId = 0;              // ServiceProfile::conId
    std::string container = {}; // ServiceProfile::container
    std::string cdb = {};       // ServiceProfile::cdb
};
// The options that seed `service` (its container and the root it belongs to).
SeedOptions SeedOptionsFor(const ServiceProfile& service, const std::string& sysPassword,
                           const std::string& systemPassword);

// Seeds `store`; with `dropFirst` every existing table is dropped before.
void SeedDatabase(CStore& store, const ReleaseProfile& release, const SeedOptions& options, bool dropFirst);

// Today's date as Oracle shows it by default (DD-MON-YY, English months).
std::string TodayText();
// Namespace of an object type: objects of one namespace share names within a schema.
int ObjectNamespace(const std::string& type);

} // namespace tamrel::sandbox
