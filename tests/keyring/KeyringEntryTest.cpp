// Keyring items follow their entry: an entry that stops using its item (another user, an
// external logon, the list's own scrambling, removal) takes it out of the keyring; each list
// file has items of its own; secrets migrate moves every record of a service.
#include "CliKeyringFixture.h"
#include "KeyringItems.h"

#include "config/ConfigList.h"
#include "deffile/ScrambleCodec.h"

#include <filesystem>

namespace tamrel::test {
namespace {

const std::string kSystemPassword = "manager"; // SYSTEM's in a new sandbox

std::string ListFileOf(const CTempHome& home) {
    return std::filesystem::weakly_canonical(home.File(kConfigListFileName)).string();
}

struct Step {
    std::vector<std::string> args;
    Env env;
    int exitCode;
};

struct FollowCase {
    const char* what;
    std::vector<Step> steps;       // run after ORA10G was installed with SYS's password in the keyring
    std::vector<std::string> gone; // users of ORA10G without any item left in the keyring
    std::vector<std::pair<std::string, std::string>> kept; // user, the password its item holds
    std::string storage;                                   // where the list keeps ORA10G's password afterwards
};

TEST_F(CliKeyringTest, AnEntryThatStopsUsingItsItemTakesItOutOfTheKeyring) {
    const Env sysPassword = {{"TAMREL_DBA_PASSWORD", kSysPassword}};
    const Env systemPassword = {{"TAMREL_DBA_PASSWORD", kSystemPassword}};
    const Step toSystem = {{"passwd", "ORA10G", "--user", "SYSTEM"}, systemPassword, 0};
    const FollowCase cases[] = {
        {"passwd --external-auth",
         {{{"sandbox", "wallet", "add", "ORA10G", "SYS"}, {{"TAMREL_SANDBOX_WALLET_PASSWORD", kSysPassword}}, 0},
          {{"passwd", "ORA10G", "--external-auth", "--mode", "sysdba"}, {}, 0}},
         {"SYS", "/"},
         {},
         "external"},
        {"passwd --user SYSTEM", {toSystem}, {"SYS"}, {{"SYSTEM", kSystemPassword}}, "keyring"},
        {"install --store-password scrambled",
         {{{"install", "--yes", "--quiet", "--service", "ORA10G", "--default-tablespace", "USERS",
            "--temporary-tablespace", "TEMP", "--store-password", "scrambled"},
           sysPassword,
           0}},
         {"SYS"},
         {},
         "scrambled"},
        {"remove after passwd --user SYSTEM",
         {toSystem, {{"remove", "ORA10G", "--yes"}, {}, 0}},
         {"SYS", "SYSTEM"},
         {},
         "not listed"},
        {"uninstall", {{{"uninstall", "--service", "ORA10G", "--yes"}, sysPassword, 0}}, {"SYS"}, {}, "not listed"},
        // Nothing changed, nothing cleared: the entry still needs its item.
        {"passwd --user SYSTEM refused by the server",
         {{{"passwd", "ORA10G", "--user", "SYSTEM"}, {{"TAMREL_DBA_PASSWORD", "not_the_password"}}, 1}},
         {"SYSTEM"},
         {{"SYS", kSysPassword}},
         "keyring"},
        {"passwd of the same user", {{{"passwd", "ORA10G"}, sysPassword, 0}}, {}, {{"SYS", kSysPassword}}, "keyring"},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.what);
        Run({"remove", "ORA10G", "--yes"});
        for (const char* user : {"SYS", "SYSTEM"})
            ASSERT_TRUE(ClearKeyringPassword(ConfigKeyringKey("ORA10G", user)).Ok());
        ASSERT_EQ(Install("ORA10G", {"--store-password", "keyring"}).exitCode, 0);
        ASSERT_EQ(KeyringPassword("ORA10G", "SYS"), kSysPassword);
        for (const Step& step : c.steps) {
            CliResult r = Run(step.args, step.env);
            ASSERT_EQ(r.exitCode, step.exitCode) << r.All();
        }
        for (const std::string& user : c.gone)
            EXPECT_EQ(CountKeyringItems("ORA10G", user), 0) << user << ": " << KeyringItemLists("ORA10G", user);
        for (const auto& [user, password] : c.kept) {
            EXPECT_EQ(KeyringPassword("ORA10G", user), password) << user;
            EXPECT_EQ(CountKeyringItems("ORA10G", user), 1) << user;
        }
        EXPECT_EQ(StorageOf("ORA10G"), c.storage);
        if (c.storage != "not listed") {
            EXPECT_EQ(StateOf("ORA10G").rfind("current|", 0), 0u) << StateOf("ORA10G");
        }
    }
}

TEST_F(CliKeyringTest, TwoHomesKeepAPasswordEachForOneServiceAndUser) {
    const Env inFirst = {{"TAMREL_HOME", m_home.Path().string()}};
    CTempHome second(true); // TAMREL_HOME names it from here on
    std::string error;
    ASSERT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    const Env inSecond = {{"TAMREL_HOME", second.Path().string()}};
    auto plus = [](Env env, std::pair<std::string, std::string> more) {
        env.push_back(std::move(more));
        return env;
    };
    // Each home has a sandbox of its own, so SYS of ORA10G has another password in each.
    ASSERT_EQ(Run({"sandbox", "sql", "ORA10G", "ALTER USER SYS IDENTIFIED BY " + kRotated}, inSecond).exitCode, 0);
    ASSERT_EQ(Install("ORA10G", {"--store-password", "keyring"}, plus(inFirst, {"TAMREL_DBA_PASSWORD", kSysPassword}))
                  .exitCode,
              0);
    ASSERT_EQ(
        Install("ORA10G", {"--store-password", "keyring"}, plus(inSecond, {"TAMREL_DBA_PASSWORD", kRotated})).exitCode,
        0);
    const std::string first = ListFileOf(m_home), other = ListFileOf(second);
    EXPECT_EQ(KeyringItemLists("ORA10G", "SYS"), std::min(first, other) + "|" + std::max(first, other));
    EXPECT_EQ(StateOf("ORA10G", inFirst).rfind("current|", 0), 0u) << StateOf("ORA10G", inFirst);
    EXPECT_EQ(StateOf("ORA10G", inSecond).rfind("current|", 0), 0u) << StateOf("ORA10G", inSecond);

    ASSERT_EQ(Run({"remove", "ORA10G", "--yes"}, inSecond).exitCode, 0);
    EXPECT_EQ(KeyringItemLists("ORA10G", "SYS"), first);
    EXPECT_EQ(StateOf("ORA10G", inFirst).rfind("current|", 0), 0u) << StateOf("ORA10G", inFirst);
}

// Items stored before they named their list file hold only service and user.
TEST_F(CliKeyringTest, AnItemThatNamesNoListIsReadAndThenTakenOver) {
    ASSERT_EQ(Install("ORA10G", {"--store-password", "keyring"}).exitCode, 0);
    ASSERT_TRUE(ClearKeyringPassword(ConfigKeyringKey("ORA10G", "SYS")).Ok());
    ASSERT_TRUE(StoreUnattributedKeyringItem("ORA10G", "SYS", kSysPassword));
    EXPECT_EQ(StateOf("ORA10G").rfind("current|", 0), 0u) << StateOf("ORA10G");

    // Saved again, the password is in an item of this list alone.
    CliResult saved = Run({"passwd", "ORA10G"}, {{"TAMREL_DBA_PASSWORD", kSysPassword}});
    ASSERT_EQ(saved.exitCode, 0) << saved.All();
    EXPECT_EQ(KeyringItemLists("ORA10G", "SYS"), ListFileOf(m_home));

    // Removed, the entry leaves neither its own item nor an older one behind.
    ASSERT_TRUE(StoreUnattributedKeyringItem("ORA10G", "SYS", kSysPassword));
    ASSERT_EQ(Run({"remove", "ORA10G", "--yes"}).exitCode, 0);
    EXPECT_EQ(CountKeyringItems("ORA10G", "SYS"), 0) << KeyringItemLists("ORA10G", "SYS");
}

// The list as a seed or an older program may have written it: one service for two users.
void WriteList(const CTempHome& home, const std::vector<ConfigValues>& entries) {
    std::string bytes;
    for (const ConfigValues& values : entries) {
        ConfigEntry entry{};
        ASSERT_TRUE(MakeConfigEntry(values, entry));
        ScrambleBuffer(entry.szPassword, entry.szPassword, static_cast<int>(values.strPassword.size()));
        bytes.append(reinterpret_cast<const char*>(&entry), sizeof entry);
    }
    WriteFileBytes(home.File(kConfigListFileName), bytes);
    std::filesystem::permissions(home.File(kConfigListFileName),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(CliKeyringTest, MigrateMovesEveryRecordOfAService) {
    WriteList(m_home, {{"ORA10G", "SYS", 1, "USERS", "TEMP", kSysPassword},
                       {"ORA19C", "SYS", 1, "USERS", "TEMP", kSysPassword},
                       {"ORA10G", "SYSTEM", 0, "USERS", "TEMP", kSystemPassword}});
    CliResult migrated = Run({"secrets", "migrate", "ora10g", "--json"});
    EXPECT_EQ(migrated.exitCode, 0) << migrated.All();
    OrderedJson result = ParseJsonOutput(migrated.out);
    ASSERT_EQ(result["databases"].size(), 2u) << migrated.out;
    EXPECT_EQ(result["databases"][0]["user"], "SYS");
    EXPECT_EQ(result["databases"][1]["user"], "SYSTEM");
    for (const auto& database : result["databases"])
        EXPECT_EQ(database["result"], "moved") << database.dump();

    std::vector<ConfigEntry> entries;
    ASSERT_TRUE(ReadConfigList(entries, nullptr));
    ASSERT_EQ(entries.size(), 3u);
    const std::pair<const char*, PasswordStorage> expected[] = {
        {"SYS", PasswordStorage::Keyring}, {"SYS", PasswordStorage::Scrambled}, {"SYSTEM", PasswordStorage::Keyring}};
    for (size_t i = 0; i < entries.size(); ++i) {
        const ConfigEntry plain = PlainConfigEntry(entries[i]);
        EXPECT_EQ(ConfigFieldText(plain.szUserName), expected[i].first) << "record " << i + 1;
        EXPECT_EQ(EntryPasswordStorage(plain), expected[i].second) << "record " << i + 1;
    }
    EXPECT_EQ(KeyringPassword("ORA10G", "SYS"), kSysPassword);
    EXPECT_EQ(KeyringPassword("ORA10G", "SYSTEM"), kSystemPassword);
    EXPECT_EQ(KeyringPassword("ORA19C", "SYS"), "<none>");

    // Once moved, a second run finds both in the keyring.
    CliResult again = Run({"secrets", "migrate", "ORA10G"});
    EXPECT_EQ(again.exitCode, 0) << again.All();
    EXPECT_NE(again.out.find("ORA10G (SYS): already in the keyring"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("ORA10G (SYSTEM): already in the keyring"), std::string::npos) << again.out;
}

// Two records of one service and user share an item: one of them changing leaves it to the other.
TEST_F(CliKeyringTest, AnItemAnotherRecordStillUsesStays) {
    WriteList(m_home, {{"ORA10G", "SYS", 1, "USERS", "TEMP", kKeyringPasswordMarker},
                       {"ORA10G", "SYS", 1, "USERS", "TEMP", kKeyringPasswordMarker}});
    ASSERT_TRUE(StoreKeyringPassword(ConfigKeyringKey("ORA10G", "SYS"), kSysPassword).Ok());
    CliResult changed = Run({"passwd", "ORA10G", "--user", "SYSTEM"}, {{"TAMREL_DBA_PASSWORD", kSystemPassword}});
    ASSERT_EQ(changed.exitCode, 0) << changed.All();
    EXPECT_EQ(KeyringPassword("ORA10G", "SYSTEM"), kSystemPassword);
    EXPECT_EQ(KeyringPassword("ORA10G", "SYS"), kSysPassword);

    ASSERT_EQ(Run({"remove", "ORA10G", "--yes"}).exitCode, 0);
    EXPECT_EQ(CountKeyringItems("ORA10G", "SYS"), 0) << KeyringItemLists("ORA10G", "SYS");
    EXPECT_EQ(CountKeyringItems("ORA10G", "SYSTEM"), 0) << KeyringItemLists("ORA10G", "SYSTEM");
}

} // namespace
} // namespace tamrel::test
