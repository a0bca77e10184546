// The rows an upgrade loses, on the fixture catalog (TAMREL_SNAPSHOT is dropped and made
// again, the option table TAMREL_OPTION is kept): counted on the database, never the
// option table, nothing without a catalog; and the text people read.
#include "InstallerTestSupport.h"

#include "db/COCISession.h"
#include "db/sandbox/SandboxApi.h"
#include "installer/CCatalogInstaller.h"
#include "installer/UpgradeLosses.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

namespace tamrel::test {
namespace {

class UpgradeLossTest : public CInstallerTest {
protected:
    static void AsSysdba(const std::string& sql) {
        sandbox::SqlResult r = sandbox::RunAsSysdba("ORA10G", sql);
        ASSERT_NE(r.status, -1) << sql << ": " << r.error.text;
    }
    static bool Read(UpgradeLosses& loss) {
        CTestInstaller reader;
        EXPECT_TRUE(reader.Connect(kSys10g));
        COCISession* session = reader.DbaSession();
        loss = ReadUpgradeLosses(
            session, CCatalogInstaller::VersionLabel(session->m_nMajorVersion, session->m_nMinorVersion, ""));
        return loss.read;
    }
};

TEST_F(UpgradeLossTest, NothingWithoutACatalog) {
    UpgradeLosses loss;
    ASSERT_TRUE(Read(loss));
    EXPECT_TRUE(loss.tables.empty());
    EXPECT_EQ(UpgradeLossText(loss), "");
}

TEST_F(UpgradeLossTest, CountsTheDroppedTablesRowsNotTheOptionTables) {
    CTestInstaller installer;
    ASSERT_TRUE(installer.Run(kSys10g));
    AsSysdba("INSERT INTO tamrel.tamrel_option (name, value) VALUES ('kept', 'yes')");
    UpgradeLosses loss;
    ASSERT_TRUE(Read(loss));
    ASSERT_EQ(loss.tables.size(), 1u);
    EXPECT_EQ(loss.tables[0].name, "TAMREL_SNAPSHOT");
    EXPECT_EQ(loss.tables[0].rows, 0);
    EXPECT_EQ(loss.Rows(), 0);
    EXPECT_EQ(UpgradeLossText(loss), LoadStr(str::kUpgradeLosesNoRows));

    for (int id = 1; id <= 3; ++id)
        AsSysdba("INSERT INTO tamrel.tamrel_snapshot (snap_id) VALUES (" + std::to_string(id) + ")");
    ASSERT_TRUE(Read(loss));
    ASSERT_EQ(loss.tables.size(), 1u);
    EXPECT_EQ(loss.tables[0].rows, 3);
    EXPECT_EQ(loss.Rows(), 3);
    EXPECT_EQ(UpgradeLossText(loss), LoadStr(str::kUpgradeLosesRows) + "\n  " +
                                         FormatStr(str::kUpgradeLostTableRows, {"TAMREL_SNAPSHOT", "3"}));

    // A table an earlier run did not make has nothing to lose.
    AsSysdba("DROP TABLE tamrel.tamrel_snapshot");
    ASSERT_TRUE(Read(loss));
    EXPECT_TRUE(loss.tables.empty());
}

// Rows that could not be counted are said so; they count as none in the total.
TEST(UpgradeLossText, ListsOnlyTablesWithRowsOrUncounted) {
    UpgradeLosses loss;
    loss.tables = {{"A", 0}, {"B", 12}, {"C", -1}};
    EXPECT_EQ(loss.Rows(), 12);
    EXPECT_EQ(UpgradeLossText(loss), LoadStr(str::kUpgradeLosesRows) + "\n  " +
                                         FormatStr(str::kUpgradeLostTableRows, {"B", "12"}) + "\n  " +
                                         FormatStr(str::kUpgradeRowsUncounted, {"C"}));
}

} // namespace
} // namespace tamrel::test
