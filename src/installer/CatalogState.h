#pragma once
// How complete the catalog is in one database, compared with the shipped catalog under
// Config/ for the session's release label. Only queries: nothing is changed. Used by
// `tamrel-config info`; a fuller check can build on the same result.
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class COCISession;

namespace tamrel {

struct InvalidCatalogObject {
    std::string name;
    std::string type;       // DBA_OBJECTS.OBJECT_TYPE ("PACKAGE BODY", "VIEW", ...)
    std::string firstError; // the first DBA_ERRORS line, empty when there is none
};

struct CatalogState {
    bool ownerExists = false;
    bool versionRead = false; // a row of TAMREL.TAMREL_CATALOG_VERSION was read
    std::string version;
    int expectedCount = 0;            // tables, views and PL/SQL units the shipped catalog makes
    int presentCount = 0;             // of those, the ones owned by TAMREL
    std::vector<std::string> missing; // expected names TAMREL does not own, in catalog order
    std::vector<InvalidCatalogObject> invalid;
    // A catalog table was created after the version table: the last installation stopped
    // before its version step, so the version row belongs to an earlier run.
    bool lastRunUnfinished = false;
    bool catalogFilesRead = false; // false when Config/ has no files for the label
    bool complete = false;
    // Read on the way, for a verify (one reading of Config/ and of the dictionary each):
    std::vector<std::string> expected;        // ExpectedCatalogObjects(label)
    std::vector<std::string> expectedIndexes; // ExpectedCatalogIndexes(label)
    std::map<std::string, std::string> owned; // TAMREL's objects: name -> type (PACKAGE BODY as PACKAGE)
};

// The names the shipped catalog creates for `label` ("9i", ...), upper-cased, without
// duplicates: tables of the table scripts (common then the label's), then the view and
// PL/SQL object files' names. Empty when Config/ holds nothing for the label.
std::vector<std::string> ExpectedCatalogObjects(const std::string& label);

// The indexes the table scripts create by name ("CREATE [UNIQUE] INDEX name"), upper-cased,
// common scripts first; indexes the server names for a key are not among them.
std::vector<std::string> ExpectedCatalogIndexes(const std::string& label);

// What the shipped catalog makes for one label, as read from Config/.
struct ShippedCatalogNames {
    std::vector<std::string> objects; // ExpectedCatalogObjects
    std::vector<std::string> indexes; // ExpectedCatalogIndexes
    bool anyFile = false;             // Config/ holds files for the label
};

ShippedCatalogNames ReadShippedCatalogNames(const std::string& label);

// The shipped names read once per label for a run over many databases (status, a batch
// with --if-needed): the catalog files do not change while a command runs. Thread-safe.
class CShippedNamesCache {
public:
    ShippedCatalogNames Get(const std::string& label);

private:
    std::mutex m_mutex;
    std::map<std::string, ShippedCatalogNames> m_byLabel;
};

// Reads the state on a DBA session. False (after the query's error was shown) when the
// dictionary could not be read.
// With `cache`, the shipped names come from it.
bool ReadCatalogState(COCISession* session, const std::string& label, CatalogState& state,
                      CShippedNamesCache* cache = nullptr);

// TAMREL's objects the shipped catalog does not make, as (name, type), by name: neither
// expected nor the version table, nor a name the server gives by itself (key indexes, LOB
// segments, the recycle bin). What verify calls drift and uninstall lists.
std::vector<std::pair<std::string, std::string>> ObjectsNotInCatalog(const CatalogState& state);

// "3.1.5.11", "3.1.5.11, incomplete: 3 of 41 objects missing (A, B, C), 1 invalid (X)",
// "installed (version unknown), incomplete: ..." or "not installed".
std::string CatalogStateText(const CatalogState& state);

} // namespace tamrel
