// Compiled as a layer that must not see the Oracle client driver (tests/layering/CMakeLists.txt).
#include "db/oci/OciLibrary.h"

const char* LayeringCase() {
    return tamrel::db::oci::ClientLibraryName();
}
