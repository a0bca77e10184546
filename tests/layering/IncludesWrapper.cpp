// Compiled as the definition-file readers, which must not see the database wrapper, and as
// the installer, which may (tests/layering/CMakeLists.txt).
#include "db/COCISession.h"

int LayeringCase() {
    return sizeof(COCISession) > 0;
}
