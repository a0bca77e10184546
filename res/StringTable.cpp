// English string table. Texts are the program's own and must stay as they are.
#include "res/StringTable.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>

namespace tamrel {
namespace {

struct StringEntry {
    int id;
    const char* text;
};

constexpr StringEntry kStrings[] = {
    {18639, "Cancel"},
    {21500, "Thread creation failed."},
    {21501, "Installation failed."},
    {21503, "Select DEFAULT TABLESPACE to Install Catalog"},
    {21504, "Select TEMPORARY TABLESPACE for user Tamrel"},
    {21505, "Finished Successfully."},
    {21506, "Finish"},
    {21507, "Connecting ..."},
    {21508, "Input password."},
    {21509, "Connection failure."},
    {21510, "Oracle version is too low."},
    {21511, "Tamrel Catalog is already configured for this database.\n\nDo you want to upgrade?"},
    {21512, "Tamrel Catalog is already configured for this database with version %s.\n\nDo you want to upgrade or "
            "reconfigure?"},
    {21513, "Host Name"},
    {21514, "DB Name"},
    {21515, "Select DEFAULT tablespace for tamrel schema,"},
    {21516, "Select TEMPORARY tablespace for tamrel schema,"},
    {21520, "&Next"},
    {21521, "&Back"},
    {21522, "TNS Name"},
    {21523, "User Name"},
    {21524, "Authentication Mode"},
    {21525, "Default Tablespace"},
    {21526, "Temporary Tablespace"},
    {21527, "Success"},
    {21528, "Fail"},
    {21529, "NOTE: If you are using Oracle 9i or higher server and you want to connect to the database as user 'SYS', "
            "usually you must select 'SYSDBA' from the field labeled 'Authentication Mode'.\n\nUsually, if "
            "O7_DICTIONARY_ACCESSABILITY=TRUE(typically, it was upgraded from version 8.X) in initSID.ora or "
            "spfileSID.ora file, use '<DEFAULT>', else use 'SYSDBA'."},
    {21530, "To Install Tamrel for ORACLE DBA Edition, you must logon as user 'SYS'."},
    {21531, "Enter Password and Service Name for target system."},
    {21534, "Tamrel Configuration Admin"},
    {21535, "Do you want to delete configuration information for TNS Name  %s ?"},
    {21536, "Failed to delete configuration information."},
    {21537, "File open error."},
    {21538, "Cannot connect to DBMS"},
    {21539, "\nBatch Configuration will upgrade tamrel catalogs on all checked server entries in 'Configuration "
            "List'.\nContinue?"},
    {21540, "Failed to create thread."},
    {21541, "Processing..."},
    {21542, "File creation error."},
    {21543, "File write error."},
    {21544, "Failed to create tablespace '%s'"},
    {21545, "Creating tablespace '%s'"},
    {21546, "Cannot create object on tablespace '%s'"},
    {21547, "Datafile is already member of database."},
    {21548, "Specify absolute(full) path for datafile."},
    {21549, "Connection is not established."},
    {21550, "Aborted by user"},
    {21551, "Not exist 'tamrel_monitoring_role' role."},
    {21552, "Failed to create user."},
    {21553, "Creating 'TAMREL' user..."},
    {21554, "Failed to create system view."},
    {21555, "Failed to create system packages."},
    {21556, "Cannot connect to DBMS as '%s' \n\n"},
    {21557, "Creating required tables..."},
    {21558, "Creating required views..."},
    {21559, "Creating required PL/SQL objects..."},
    {21560, "Creating version information..."},
    {21561, "Monitoring role definition file does not exist."},
    {21562, "Updating role '%s'"},
    {21563, "Creating role '%s'"},
    {21564, "SysView definition file does not exist."},
    {21565, "Creating sysviews..."},
    {21566, "SysPackage definition file does not exist."},
    {21567, "Publishing SysPackages"},
    {21568, "Cannot allocate memory."},
    {21569, "TABLE definition file does not exist."},
    {21570, "Cannot open catalog file '%s'"},
    {21571, "Error while creating TABLE '%s'"},
    {21572, "Error"},
    {21573, "Failed"},
    {21574, "Continue installation?"},
    {21575, "VIEW definition file does not exist."},
    {21576, "Cannot read to VIEW definition file."},
    {21577, "Error while dropping TABLE '%s'"},
    {21578, "Cannot continue installation."},
    {21579, "Error while granting TABLE '%s' to PUBLIC"},
    {21580, "Catalog version table is locked by another user."},
    {21581, "PL/SQL definition file does not exist."},
    {21582, "Cannot read to PL/SQL definition file."},
    {21583, "Error while updating TABLE '%s'"},
    {21584, "This database is the root (CDB$ROOT) of a container database: the catalog cannot be installed there.\n\n"
            "Open pluggable databases: %s\n\nConnect to one of them through its own service."},
    {21585, "This database is the root (CDB$ROOT) of a container database: the catalog cannot be installed there, and "
            "none of its pluggable databases is open.\n\nOpen one (ALTER PLUGGABLE DATABASE name OPEN) and connect to "
            "it through its own service."},
    {21586, "Container"},
    {21587, "non-CDB"},
    {21588, "CDB root (CDB$ROOT)"},
    {21589, "Verify"},
    {21590, "Verifying ..."},
    {21591, "Current %s"},
    {21592, "Outdated"},
    {21593, "Incomplete"},
    {21594, "Invalid objects"},
    {21595, "Not installed"},
    {21596, "Unreachable"},
    {21597, "Before installing:"},
    {21598, "No problems found."},
    {21599, "Problem: %s"},
    {21600, "Warning: %s"},
    {21601, "Note: %s"},
    {21602, "%s free"},
    {21603, "This database does not name data files itself (DB_CREATE_FILE_DEST is not set): specify the data "
            "file of the new tablespace."},
    {21604, "The data file '%s' lies outside '%s', the PATH_PREFIX of this pluggable database: the database "
            "refuses it."},
    {21605, "The database has no ASM disk group '%s'."},
    {21606, "empty: the database names the file (Oracle-managed files)"},
    {21607, "Repair"},
    {21608, "Repairing ..."},
    {21609, "Repaired"},
    {21610, "Installation needed"},
    {21611, "An upgrade drops and creates again every catalog table but the option tables. These tables lose their "
            "rows:"},
    {21612, "%s: %s rows"},
    {21613, "%s: rows could not be counted"},
    {21614, "An upgrade drops and creates again every catalog table but the option tables; none of them holds rows "
            "now."},
    {21615, "Every database upgraded loses the rows of its catalog tables (all but the option tables): %s."},
    {21616, "Only the databases that need it (a current catalog is left alone)"},
    {21617, "Unchanged"},
    {21618, "Simulated databases: %s"},
    {21619, "This program works on its built-in sandbox of simulated databases, not on the databases of the list:\n\n"
            "%s\n\nRun the batch configuration on the simulated databases?"},
    {21650,
     "The pluggable database %s is mounted but not open: the catalog can be neither installed nor read there.\n\n"
     "Open it (ALTER PLUGGABLE DATABASE OPEN, connected to it AS SYSDBA) and connect again."},
};

constexpr int kStringCount = sizeof(kStrings) / sizeof(kStrings[0]);

constexpr bool SortedById() {
    for (int i = 1; i < kStringCount; ++i)
        if (kStrings[i - 1].id >= kStrings[i].id)
            return false;
    return true;
}
static_assert(SortedById(), "string table must be sorted by id");

std::shared_mutex g_translatorMutex;
StringTranslator g_translator;

} // namespace

const char* EnglishString(int id) {
    auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                               [](const StringEntry& e, int key) { return e.id < key; });
    if (it == std::end(kStrings) || it->id != id)
        return nullptr;
    return it->text;
}

std::string LoadStr(int id) {
    const char* english = EnglishString(id);
    if (!english)
        return {};
    std::shared_lock lock(g_translatorMutex);
    if (g_translator) {
        std::string translated = g_translator(id, english);
        if (!translated.empty())
            return translated;
    }
    return english;
}

std::string FormatText(const std::string& format, std::initializer_list<std::string> args) {
    std::string out;
    out.reserve(format.size() + 32);
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            char c = format[i + 1];
            if ((c == 's' || c == 'd') && next != args.end()) {
                out += *next++;
                ++i;
                continue;
            }
            if (c == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

std::string FormatStr(int id, std::initializer_list<std::string> args) {
    return FormatText(LoadStr(id), args);
}

void SetStringTranslator(StringTranslator translator) {
    std::unique_lock lock(g_translatorMutex);
    g_translator = std::move(translator);
}

const int* StringIds(int* count) {
    static const auto ids = [] {
        static int values[kStringCount];
        for (int i = 0; i < kStringCount; ++i)
            values[i] = kStrings[i].id;
        return values;
    }();
    if (count)
        *count = kStringCount;
    return ids;
}

} // namespace tamrel
