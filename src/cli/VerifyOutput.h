#pragma once
// How verify and status show a catalog verification: the same JSON members and words in
// both, so a script can read either.
#include "common/JsonText.h"
#include "installer/CatalogVerify.h"

#include <string>

namespace tamrel::cli {

// The owner's tablespaces the list file stores for the service, to compare them; empty
// without a list file or an entry.
VerifyRequest ListedTablespaces(const std::string& service);

// True when the database is current and verify found nothing at all (exit code 0).
bool VerifyPassed(const VerifyReport& report);

// {"service","release","label","container","catalogVersion","shippedVersion","state",
//  "current","reason","findings":[{"kind","object","text"}]}; absent values are null.
Json VerifyReportJson(const VerifyReport& report);

} // namespace tamrel::cli
