#pragma once
// The table of facts about Oracle's dictionary (facts/oracle-dictionary.tsv), compiled in:
// which views, columns, packages, privileges and parameters each release has, the types
// and widths of the columns, and the documentation page each fact was read on. The
// simulated dictionary is made from it, and the catalog is checked against it.
#include <string>
#include <string_view>
#include <vector>

namespace tamrel::sandbox {

struct DictionaryFact {
    std::string kind;   // column, absence (of a column), view, package, privilege, parameter, message, book
    std::string object; // the public name: V$SESSION, DBA_USERS, DBMS_LOB, ORA-00942
    std::string name;   // a column's name; empty for the other kinds
    std::string type;   // a column's datatype as the reference prints it; empty when unknown
    int first = 0;      // release code of the first release the fact holds on
    int last = 0;       // release code of the last one; 0: it still holds on the newest
    std::string source; // the addresses of the pages it was read on; empty: unverified
    std::string note;
    int line = 0; // in the table, for messages about it

    bool Verified() const { return !source.empty(); }
    bool HoldsOn(int code) const { return first <= code && (last == 0 || code <= last); }
};

// Every fact, in the table's order (a view's columns in their order on the server).
const std::vector<DictionaryFact>& DictionaryFacts();
// Problems found while reading the table (a bad release, a missing field); empty when clean.
const std::vector<std::string>& DictionaryFactErrors();

// Release codes as the facts write them: "7.3" 73, "10.2" 102, "19" 190, "23" 230; -1 for
// anything else.
int ReleaseCode(std::string_view release);
std::string ReleaseName(int code);
// Every release the table knows, oldest first.
const std::vector<int>& KnownReleaseCodes();

// The sandbox's name of a view: V$SESSION is V_$SESSION, others unchanged.
std::string SysObjectName(std::string_view publicName);

// A column's datatype split into its class and width.
struct ColumnType {
    std::string base; // VARCHAR2, CHAR, NUMBER, DATE, RAW, CLOB, LONG, ...; empty: unknown
    int width = 0;    // characters or bytes; 0 when the type has none
};
ColumnType ParseColumnType(std::string_view written);

} // namespace tamrel::sandbox
