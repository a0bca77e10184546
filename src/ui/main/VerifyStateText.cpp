#include "ui/main/VerifyStateText.h"

#include "res/StringIds.h"
#include "res/StringTable.h"

namespace tamrel::ui {

std::string LocalizedStateText(const VerifyReport& report) {
    switch (report.health) {
    case CatalogHealth::Current:
        return FormatStr(str::kStateCurrent, {report.catalogVersion});
    case CatalogHealth::Outdated:
        return LoadStr(str::kStateOutdated);
    case CatalogHealth::InvalidObjects:
        return LoadStr(str::kStateInvalidObjects);
    case CatalogHealth::Incomplete:
        return LoadStr(str::kStateIncomplete);
    case CatalogHealth::NotInstalled:
        return LoadStr(str::kStateNotInstalled);
    case CatalogHealth::Unreachable:
        break;
    }
    return LoadStr(str::kStateUnreachable);
}

} // namespace tamrel::ui
