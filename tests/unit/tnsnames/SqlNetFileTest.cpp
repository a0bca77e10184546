// The wallet folder a sqlnet.ora names, as the client would read WALLET_LOCATION.
#include "db/SqlNetFile.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace {

struct WalletCase {
    const char* name;
    const char* content;
    const char* directory;
};

class SqlNetWallet : public ::testing::TestWithParam<WalletCase> {
protected:
    tamrel::test::CTempHome m_dir;
};

TEST_P(SqlNetWallet, DirectoryOfWalletLocation) {
    const auto path = m_dir.Path() / "sqlnet.ora";
    tamrel::test::WriteFileBytes(path, GetParam().content);
    EXPECT_EQ(tamrel::db::SqlNetWalletDirectory(path.string()), GetParam().directory);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlNetWallet,
    ::testing::Values(
        WalletCase{"OneLine",
                   "WALLET_LOCATION = (SOURCE = (METHOD = FILE) (METHOD_DATA = (DIRECTORY = /etc/oracle/wallet)))\n",
                   "/etc/oracle/wallet"},
        WalletCase{"SpreadOverLinesWithComments",
                   "# the DBA's wallet\nNAMES.DIRECTORY_PATH = (TNSNAMES, EZCONNECT)\nwallet_location =\n"
                   "  (SOURCE =\n    (METHOD = FILE)  # a file\n    (METHOD_DATA =\n"
                   "      (DIRECTORY = \"/u01/app/wallet\")\n    )\n  )\nSQLNET.WALLET_OVERRIDE = TRUE\n",
                   "/u01/app/wallet"},
        WalletCase{"EncryptionWalletIsAnotherParameter",
                   "ENCRYPTION_WALLET_LOCATION = (SOURCE = (METHOD = FILE) (METHOD_DATA = (DIRECTORY = /tde)))\n", ""},
        WalletCase{"CommentedOut", "# WALLET_LOCATION = (SOURCE = (METHOD_DATA = (DIRECTORY = /old)))\n", ""},
        WalletCase{"NoneNamed", "SQLNET.WALLET_OVERRIDE = TRUE\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlNetWalletFile, MissingFileNamesNoWallet) {
    EXPECT_EQ(tamrel::db::SqlNetWalletDirectory("/no/such/sqlnet.ora"), "");
}

} // namespace
