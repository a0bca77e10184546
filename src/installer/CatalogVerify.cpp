// The database against the shipped catalog.
#include "installer/CatalogVerify.h"
