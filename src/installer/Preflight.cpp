// What would stop an installation.
#include "installer/Preflight.h"
