#pragma once
// The state of a verified database in the user's language, for the list's result column:
// "Current 3.1.5.11", "Outdated", "Incomplete", ...
#include "installer/CatalogVerify.h"

#include <string>

namespace tamrel::ui {

std::string LocalizedStateText(const VerifyReport& report);

} // namespace tamrel::ui
