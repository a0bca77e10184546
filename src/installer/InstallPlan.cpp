// The statements an installation would send.
#include "installer/InstallPlan.h"
