#include "common/HomeDirectory.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tamrel {
namespace fs = std::filesystem;

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// The XDG base directory rule: a relative XDG_DATA_HOME is invalid and ignored.
fs::path UserDataDirectory(const HomeInputs& in) {
    if (!in.xdgDataHome.empty() && fs::path(in.xdgDataHome).is_absolute())
        return fs::path(in.xdgDataHome) / "tamrel";
    return fs::path(in.userHome) / ".local" / "share" / "tamrel";
}

// Only the folder of our own is made private; its parents are the user's business.
void MakeDataDirectory(const fs::path& home) {
    std::error_code ec;
    if (fs::exists(home, ec))
        return;
    fs::create_directories(home.parent_path(), ec);
    ::mkdir(home.c_str(), 0700);
}

} // namespace

fs::path ProgramDirectory() {
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path(ec);
    return exe.parent_path();
}

HomeInputs CurrentHomeInputs() {
    HomeInputs in;
    in.tamrelHome = Environment("TAMREL_HOME");
    in.xdgDataHome = Environment("XDG_DATA_HOME");
    in.userHome = Environment("HOME");
    if (in.userHome.empty())
        if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
            in.userHome = entry->pw_dir;
    in.programDirectory = ProgramDirectory();
    return in;
}

HomeLayout ResolveHomeLayout(const HomeInputs& in) {
    HomeLayout layout;
    const fs::path prefixShare = in.programDirectory.parent_path() / "share" / "tamrel";
    const bool underPrefix = in.programDirectory.filename() == "bin" && IsDirectory(prefixShare / "Config");
    if (!in.tamrelHome.empty()) {
        layout.kind = HomeKind::Environment;
        layout.home = in.tamrelHome;
        layout.catalog = layout.home / "Config";
        // A service's home holds its list, and need not copy the installed catalog.
        if (underPrefix && !IsDirectory(layout.catalog))
            layout.catalog = prefixShare / "Config";
        layout.translations = underPrefix ? prefixShare / "translations" : in.programDirectory / "translations";
        return layout;
    }
    if (underPrefix) {
        layout.kind = HomeKind::Installed;
        layout.home = UserDataDirectory(in);
        layout.catalog = prefixShare / "Config";
        layout.translations = prefixShare / "translations";
        return layout;
    }
    layout.catalog = in.programDirectory / "Config";
    layout.translations = in.programDirectory / "translations";
    // An unpacked folder the user cannot write to (say under /opt): its list would be lost.
    const bool writable = ::access(in.programDirectory.c_str(), W_OK) == 0;
    if (!writable && IsDirectory(layout.catalog)) {
        layout.kind = HomeKind::Installed;
        layout.home = UserDataDirectory(in);
        return layout;
    }
    layout.kind = HomeKind::Portable;
    layout.home = in.programDirectory;
    return layout;
}

HomeLayout CurrentHomeLayout() {
    // Read each time: tests point TAMREL_HOME at a fresh folder per case.
    HomeLayout layout = ResolveHomeLayout(CurrentHomeInputs());
    if (layout.kind == HomeKind::Installed)
        MakeDataDirectory(layout.home);
    return layout;
}

const char* HomeKindName(HomeKind kind) {
    switch (kind) {
    case HomeKind::Environment:
        return "TAMREL_HOME";
    case HomeKind::Installed:
        return "installed";
    case HomeKind::Portable:
        break;
    }
    return "portable";
}

fs::path HomeDirectory() {
    return CurrentHomeLayout().home;
}

fs::path CatalogDirectory() {
    return CurrentHomeLayout().catalog;
}

namespace {

fs::path PathIn(const HomeLayout& layout, const std::string& relative) {
    std::string rest = relative;
    while (rest.rfind("./", 0) == 0)
        rest.erase(0, 2);
    if (rest == "Config" || rest == "Config/")
        return layout.catalog;
    if (rest.rfind("Config/", 0) == 0)
        return layout.catalog / rest.substr(7);
    return layout.home / rest;
}

} // namespace

fs::path HomePath(const std::string& relative) {
    return PathIn(CurrentHomeLayout(), relative);
}

fs::path HomePathUnmade(const std::string& relative) {
    return PathIn(ResolveHomeLayout(CurrentHomeInputs()), relative);
}

bool HomeFileExists(const std::string& relative) {
    std::error_code ec;
    return fs::exists(HomePathUnmade(relative), ec);
}

} // namespace tamrel
