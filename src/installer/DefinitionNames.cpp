#include "installer/DefinitionNames.h"

#include "installer/CCatalogInstaller.h"
#include "installer/InstallerMessages.h"
#include "installer/SqlNames.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

namespace tamrel::installer {
namespace {

// Control bytes would break the log line and the message apart; they show as '?'.
std::string Printable(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return out;
}

} // namespace

bool CheckDefinitionName(CCatalogInstaller& engine, const std::string& name, const std::string& source) {
    if (IsSimpleSqlName(name))
        return true;
    const std::string shown = Printable(name);
    engine.AppendLog("  Refused object name '" + shown + "' of " + source);
    ShowStop(JoinBlankLine({"Object name '" + shown + "' of " + source +
                                " is not a simple SQL name (a letter followed by letters, digits, _, $ or #); "
                                "it is not placed into any statement.",
                            LoadStr(str::kCannotContinueInstallation)}));
    return false;
}

} // namespace tamrel::installer
