#include "installer/OwnerGrants.h"

namespace tamrel {

std::vector<OwnerGrant> CatalogOwnerGrants(int major) {
    static const OwnerGrant kAll[] = {{"RESOURCE", true, false, 7},
                                      {"CONNECT", true, false, 7},
                                      {"CREATE TABLE", false, false, 7},
                                      {"CREATE VIEW", false, false, 7},
                                      {"CREATE ANY PROCEDURE", false, false, 7},
                                      {"SELECT ANY TABLE", false, true, 7},
                                      {"SELECT ANY DICTIONARY", false, true, 9}};
    std::vector<OwnerGrant> grants;
    for (const OwnerGrant& grant : kAll)
        if (major >= grant.fromMajor)
            grants.push_back(grant);
    return grants;
}

std::string OwnerGrantStatement(const std::string& name, int major) {
    for (const OwnerGrant& grant : CatalogOwnerGrants(major))
        if (name == grant.name)
            return "GRANT " + name + " TO TAMREL" + (grant.adminOption ? " WITH ADMIN OPTION" : "");
    return {};
}

} // namespace tamrel
