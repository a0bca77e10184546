#pragma once
// The shipped catalog read against the table of dictionary facts, one server release at
// a time: every SYS view, package and column it uses must exist there, and what its
// PL/SQL copies from the dictionary into catalog tables must fit the target column.
#include "CatalogModel.h"

#include "db/sandbox/DictionaryFacts.h"

#include <set>
#include <string>
#include <vector>

namespace tamrel::test {

// The releases a label's catalog is installed on: 7 on 7.3, 9i on 9.0 and 9.2, 10g on
// 10.1 to the newest.
std::vector<int> LabelReleaseCodes(const std::string& label);

struct CDictionaryCheck {
    std::vector<std::string> problems;                          // each a sentence naming file, object and release
    std::set<const tamrel::sandbox::DictionaryFact*> dependsOn; // the facts the catalog relied on
    std::vector<std::string> untyped;                           // copies whose source's datatype the facts do not give
};

// `roleObjects`: the names the monitoring role list grants (V_$ and DBA_ views).
CDictionaryCheck CheckCatalogOnRelease(const CLabelCatalog& catalog, const std::vector<std::string>& roleObjects,
                                       int code);

// Column name -> datatype as written ("VARCHAR2(30)") of each CREATE TABLE in the scripts.
std::map<std::string, std::map<std::string, std::string>> CatalogTableTypes(const std::vector<std::string>& statements);

} // namespace tamrel::test
