#pragma once
// The home directory: where the list file, the seed file, autoconfig.conf and Sandbox/
// live, and the catalog folder Config/ that the installation reads.
//
// Three layouts:
//  - TAMREL_HOME set: everything there (Config/ too), as a test or a service wants it;
//  - portable (a build tree, an unpacked folder): everything beside the program;
//  - installed (the program in <prefix>/bin with <prefix>/share/tamrel/Config, or in a
//    folder the user cannot write): the user's data in $XDG_DATA_HOME/tamrel
//    (~/.local/share/tamrel), the catalog and translations from the installation.
#include <filesystem>
#include <string>

namespace tamrel {

enum class HomeKind { Environment, Portable, Installed };

struct HomeLayout {
    HomeKind kind = HomeKind::Portable;
    std::filesystem::path home;         // list file, seed file, autoconfig.conf, Sandbox/
    std::filesystem::path catalog;      // Config/
    std::filesystem::path translations; // the desktop program's .qm files
};

// What the layout is decided from; the process's values in CurrentHomeInputs().
struct HomeInputs {
    std::string tamrelHome;  // TAMREL_HOME
    std::string xdgDataHome; // XDG_DATA_HOME
    std::string userHome;    // HOME, or the password database's home
    std::filesystem::path programDirectory;
};

HomeInputs CurrentHomeInputs();
// Pure: looks at the file system only to find the installation's catalog and whether
// the program's folder is writable.
HomeLayout ResolveHomeLayout(const HomeInputs& inputs);
// The process's layout. An installed program's data folder is made (mode 0700) on first use.
HomeLayout CurrentHomeLayout();
const char* HomeKindName(HomeKind kind);

std::filesystem::path HomeDirectory();
std::filesystem::path CatalogDirectory();
// `relative` resolved against the home directory ("./autoconfig.conf" -> <home>/autoconfig.conf);
// paths under Config/ resolve against the catalog folder ("./Config/mr.od" -> <catalog>/mr.od).
std::filesystem::path HomePath(const std::string& relative);
// HomePath without making an installed program's data folder, and whether that exists: for
// what only reads or names a path (the bash completion) and must leave a fresh home as it is.
std::filesystem::path HomePathUnmade(const std::string& relative);
bool HomeFileExists(const std::string& relative);
// Directory of the running executable.
std::filesystem::path ProgramDirectory();

} // namespace tamrel
