// Removal of the catalog from one database.
#include "installer/CatalogUninstall.h"
