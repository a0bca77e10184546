// The desktop keyring through the built tamrel-config, against a Secret Service started
// for these cases alone (run-with-keyring.sh): passwords kept there instead of the list,
// read back by every command, moved there by secrets migrate, rotated there by passwd,
// taken out with a removed entry, and an absent keyring named as the reason, never an
// empty password sent instead.
#include "CliKeyringFixture.h"

namespace tamrel::test {
namespace {

TEST_F(CliKeyringTest, InstallKeepsThePasswordInTheKeyringAndEveryCommandReadsItThere) {
    CliResult installed = Install("ORA19C", {"--store-password", "keyring"});
    ASSERT_EQ(installed.exitCode, 0) << installed.All();
    EXPECT_EQ(StorageOf("ORA19C"), "keyring");
    EXPECT_EQ(KeyringPassword("ORA19C", "SYS"), kSysPassword);
    EXPECT_EQ(StateOf("ORA19C").rfind("current|", 0), 0u) << StateOf("ORA19C");

    // Installing again keeps it there without being told.
    ASSERT_EQ(Install("ORA19C").exitCode, 0);
    EXPECT_EQ(StorageOf("ORA19C"), "keyring");

    // A batch over a keyring, a scrambled and an external entry.
    ASSERT_EQ(Install("ORA10G").exitCode, 0);
    ASSERT_EQ(
        Run({"sandbox", "wallet", "add", "ORA9I", "SYS"}, {{"TAMREL_SANDBOX_WALLET_PASSWORD", kSysPassword}}).exitCode,
        0);
    ASSERT_EQ(Run({"install", "--yes", "--quiet", "--service", "ORA9I", "--external-auth", "--mode", "sysdba",
                   "--default-tablespace", "USERS", "--temporary-tablespace", "TEMP"})
                  .exitCode,
              0);
    CliResult batch = Run({"batch", "--json", "--quiet"});
    EXPECT_EQ(batch.exitCode, 0) << batch.All();
    OrderedJson summary = ParseJsonOutput(batch.out);
    ASSERT_EQ(summary["results"].size(), 3u) << batch.out;
    for (const auto& database : summary["results"])
        EXPECT_EQ(database["result"], "Success") << database.dump();
}

TEST_F(CliKeyringTest, AnAbsentKeyringIsTheReasonNamedAndNoEmptyPasswordIsSent) {
    ASSERT_EQ(Install("ORA10G", {"--store-password", "keyring"}).exitCode, 0);
    const Env noBus = {{"DBUS_SESSION_BUS_ADDRESS", ""}};
    const std::string state = StateOf("ORA10G", noBus);
    EXPECT_EQ(state.rfind("unreachable|", 0), 0u) << state;
    EXPECT_NE(state.find("SYS@ORA10G"), std::string::npos) << state;
    EXPECT_NE(state.find("keyring"), std::string::npos) << state;

    CliResult batch = Run({"batch", "ORA10G", "--quiet"}, noBus);
    EXPECT_EQ(batch.exitCode, 1) << batch.All();
    EXPECT_NE(batch.All().find("keyring"), std::string::npos) << batch.All();
    EXPECT_EQ(batch.All().find("ORA-01017"), std::string::npos) << "a logon was tried:\n" << batch.All();

    CliResult refused = Run({"install", "--yes", "--service", "ORA19C", "--default-tablespace", "USERS",
                             "--temporary-tablespace", "TEMP", "--store-password", "keyring"},
                            {{"TAMREL_DBA_PASSWORD", kSysPassword}, {"DBUS_SESSION_BUS_ADDRESS", ""}});
    EXPECT_EQ(refused.exitCode, 2) << refused.All();
    EXPECT_NE(refused.err.find("keyring"), std::string::npos) << refused.err;
    EXPECT_EQ(StorageOf("ORA19C"), "not listed");
}

TEST_F(CliKeyringTest, MigrateMovesScrambledPasswordsAndPasswdRotatesInTheKeyring) {
    ASSERT_EQ(Install("ORA10G").exitCode, 0);
    ASSERT_EQ(Install("ORA19C").exitCode, 0);

    CliResult migrated = Run({"secrets", "migrate", "ORA10G", "--json"});
    EXPECT_EQ(migrated.exitCode, 0) << migrated.All();
    OrderedJson result = ParseJsonOutput(migrated.out);
    ASSERT_EQ(result["databases"].size(), 1u) << migrated.out;
    EXPECT_EQ(result["databases"][0]["result"], "moved");
    EXPECT_EQ(StorageOf("ORA10G"), "keyring");
    EXPECT_EQ(StorageOf("ORA19C"), "scrambled");
    EXPECT_EQ(KeyringPassword("ORA10G", "SYS"), kSysPassword);
    EXPECT_EQ(StateOf("ORA10G").rfind("current|", 0), 0u) << StateOf("ORA10G");

    CliResult all = Run({"secrets", "migrate"});
    EXPECT_EQ(all.exitCode, 0) << all.All();
    EXPECT_NE(all.out.find("ORA10G (SYS): already in the keyring"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("ORA19C (SYS): moved to the keyring"), std::string::npos) << all.out;
    EXPECT_EQ(Run({"secrets", "migrate", "NOT_LISTED"}).exitCode, 3);

    ASSERT_EQ(Run({"sandbox", "sql", "ORA10G", "ALTER USER SYS IDENTIFIED BY " + kRotated}).exitCode, 0);
    CliResult rotated = Run({"passwd", "ORA10G", "--json"}, {{"TAMREL_DBA_PASSWORD", kRotated}});
    EXPECT_EQ(rotated.exitCode, 0) << rotated.All();
    EXPECT_EQ(ParseJsonOutput(rotated.out)["passwordStorage"], "keyring") << rotated.out;
    EXPECT_EQ(KeyringPassword("ORA10G", "SYS"), kRotated);
    EXPECT_EQ(StateOf("ORA10G").rfind("current|", 0), 0u) << StateOf("ORA10G");

    // A removed entry takes its password out of the keyring with it.
    ASSERT_EQ(Run({"remove", "ORA10G", "--yes"}).exitCode, 0);
    EXPECT_EQ(KeyringPassword("ORA10G", "SYS"), "<none>");
    EXPECT_EQ(KeyringPassword("ORA19C", "SYS"), kSysPassword);
}

} // namespace
} // namespace tamrel::test
