// The SYS packages: EXECUTE on each listed package for PUBLIC (and the monitoring role).
#include "installer/CCatalogInstaller.h"

bool CCatalogInstaller::PublishSysPackages(COCISession* session) {
    return PublishSysObjects(session, false);
}
