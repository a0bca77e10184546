// The names in res/StringIds.h against the string table: read from the header itself, so a
// text added without a name, a name with a mistyped number or two names for one number fail here.
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace tamrel {
namespace {

// name -> number, as the header declares them.
std::map<std::string, int> DeclaredNames() {
    std::map<std::string, int> names;
    for (const char* path : {TAMREL_SOURCE_DIR "/res/StringIds.h", TAMREL_SOURCE_DIR "/src/res/StringIds.h"}) {
        std::ifstream in(path);
        if (!in)
            continue;
        std::stringstream text;
        text << in.rdbuf();
        const std::string header = text.str();
        const std::regex declaration(R"(inline constexpr int (k\w+) = (\d+);)");
        for (std::sregex_iterator it(header.begin(), header.end(), declaration), end; it != end; ++it)
            names[(*it)[1]] = std::stoi((*it)[2]);
        break;
    }
    return names;
}

TEST(StringIds, NameEveryTextOfTheTableOnce) {
    const auto names = DeclaredNames();
    ASSERT_FALSE(names.empty()) << "res/StringIds.h not found or holds no names";

    std::map<int, std::string> byNumber;
    for (const auto& [name, id] : names) {
        EXPECT_NE(EnglishString(id), nullptr) << name << " = " << id << " has no text";
        auto [it, inserted] = byNumber.emplace(id, name);
        EXPECT_TRUE(inserted) << name << " and " << it->second << " both name " << id;
    }

    int count = 0;
    const int* ids = StringIds(&count);
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(byNumber.count(ids[i]))
            << "string " << ids[i] << " (\"" << EnglishString(ids[i]) << "\") has no name in res/StringIds.h";
}

TEST(StringIds, NamesSayWhatTheTextIs) {
    // A few names whose text a reader relies on without looking it up.
    struct Case {
        int id;
        const char* text;
    } cases[] = {
        {str::kCancel, "Cancel"},
        {str::kInstallationFailed, "Installation failed."},
        {str::kFinishedSuccessfully, "Finished Successfully."},
        {str::kConnectionFailure, "Connection failure."},
        {str::kCannotConnectToDbms, "Cannot connect to DBMS"},
        {str::kAbortedByUser, "Aborted by user"},
        {str::kSuccess, "Success"},
        {str::kFail, "Fail"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(EnglishString(c.id), c.text) << c.id;
}

} // namespace
} // namespace tamrel
