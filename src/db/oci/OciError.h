#pragma once
// Reading the Oracle client's error records into the driver's error value.
#include "db/DbDriver.h"
#include "db/oci/OciApi.h"

namespace tamrel::db::oci {

// The records held by `handle` (an error handle, or the environment when it could
// not be created) after a call that returned `status`. Every record is read; the
// code is the first one's ORA number, the text all of them, one a line.
DbError ReadError(const COciApi& api, void* handle, unsigned handleType, int status);

} // namespace tamrel::db::oci
