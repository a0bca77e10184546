// What the installer knows of a database's storage before it sends anything: which new
// data file the database would refuse, which one the pages propose, and the statement a
// new tablespace is made with.
#include "InstallerTestSupport.h"

#include "installer/DatabaseStorage.h"
#include "installer/SqlNames.h"
#include "installer/TablespacePlanner.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

namespace tamrel::test {
namespace {

inline constexpr SandboxAccount kSysPdb1{"ORA23AI_PDB1", "SYS", "change_on_install", 2, "10g", 23};
inline constexpr SandboxAccount kSysPdb2{"ORA23AI_PDB2", "SYS", "change_on_install", 2, "10g", 23};

DatabaseStorage Storage(std::string dest, std::string prefix, std::vector<std::string> groups) {
    DatabaseStorage storage;
    storage.createFileDest = std::move(dest);
    storage.pathPrefix = std::move(prefix);
    storage.diskGroupsRead = true;
    storage.diskGroups = std::move(groups);
    return storage;
}

TEST(DatabaseStorageRules, ASMNamesAreDataFileNames) {
    for (const char* good : {"+DATA", "+data", "+DATA/app/t01.dbf", "+RECO_1\\t.dbf"})
        EXPECT_TRUE(IsDatafileName(good)) << good;
    for (const char* bad : {"+", "+1DATA", "+DATA/", "+DA-TA", "DATA", "+ DATA"})
        EXPECT_FALSE(IsDatafileName(bad)) << bad;
}

TEST(DatabaseStorageRules, RefusedDataFiles) {
    const DatabaseStorage plain = Storage("", "", {});
    const DatabaseStorage managed = Storage("/u02/oradata", "", {});
    const DatabaseStorage prefixed = Storage("", "/u01/pdb2/", {});
    const DatabaseStorage asm_ = Storage("", "", {"DATA"});
    const std::string noName = LoadStr(str::kDatafileNameRequired);
    struct Case {
        const char* name;
        const DatabaseStorage& storage;
        std::string datafile;
        std::string refusal; // empty: taken
    } cases[] = {
        {"no name without managed files", plain, "", noName},
        {"no name with managed files", managed, "", ""},
        {"a path without rules", plain, "/u01/t01.dbf", ""},
        {"inside the prefix", prefixed, "/u01/pdb2/t01.dbf", ""},
        {"outside the prefix", prefixed, "/u01/other/t01.dbf",
         FormatStr(str::kDatafileOutsidePathPrefix, {"/u01/other/t01.dbf", "/u01/pdb2/"})},
        {"a prefix is not a folder's start", prefixed, "/u01/pdb22/t01.dbf",
         FormatStr(str::kDatafileOutsidePathPrefix, {"/u01/pdb22/t01.dbf", "/u01/pdb2/"})},
        {"a mounted disk group", asm_, "+data/app/t01.dbf", ""},
        {"a disk group it lacks", asm_, "+RECO", FormatStr(str::kDiskGroupMissing, {"RECO"})},
        {"no disk group at all", plain, "+DATA", FormatStr(str::kDiskGroupMissing, {"DATA"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DatafileRefusal(c.storage, c.datafile), c.refusal) << c.name;
    // Disk groups that could not be read are left to the server.
    DatabaseStorage unread = plain;
    unread.diskGroupsRead = false;
    EXPECT_EQ(DatafileRefusal(unread, "+DATA"), "");
}

TEST(DatabaseStorageRules, ProposedDataFiles) {
    struct Case {
        const char* name;
        DatabaseStorage storage;
        const char* existing;
        const char* proposal;
    } cases[] = {
        {"managed files: none", Storage("/u02/oradata", "", {}), "/u02/oradata/X/datafile/o1_mf_system_a_.dbf", ""},
        {"beside a Windows file", Storage("", "", {}), "C:\\ORACLE\\ORADATA\\ORA9I\\SYSTEM01.DBF",
         "C:\\ORACLE\\ORADATA\\ORA9I\\TAMREL_DATA01.DBF"},
        {"beside a lower-case file", Storage("", "", {}), "/u01/oradata/orcl/system01.dbf",
         "/u01/oradata/orcl/tamrel_data01.dbf"},
        {"in the disk group of an ASM file", Storage("", "", {"DATA"}), "+DATA/ORCL/DATAFILE/SYSTEM.256.1", "+DATA"},
        {"in the prefix when the file lies elsewhere", Storage("", "/u01/pdb2", {}), "/u09/system01.dbf",
         "/u01/pdb2/tamrel_data01.dbf"},
        {"nothing known", Storage("", "", {}), "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposeDatafile(c.storage, c.existing, "TAMREL_DATA"), c.proposal) << c.name;
}

TEST(DatabaseStorageRules, WithoutAFileTheDatabaseNamesIt) {
    std::string sql;
    ASSERT_TRUE(BuildCreateTablespaceStatement({"NEWTS", false, "", "20M", false}, 23, 0, sql));
    EXPECT_EQ(sql, "CREATE TABLESPACE NEWTS DATAFILE SIZE 20M");
    ASSERT_TRUE(BuildCreateTablespaceStatement({"NEWTEMP", false, "", "5M", true}, 19, 0, sql));
    EXPECT_EQ(sql, "CREATE TEMPORARY TABLESPACE NEWTEMP TEMPFILE SIZE 5M");
    ASSERT_TRUE(BuildCreateTablespaceStatement({"NEWTS", false, "+DATA", "20M", false}, 19, 0, sql));
    EXPECT_EQ(sql, "CREATE TABLESPACE NEWTS DATAFILE '+DATA' SIZE 20M");
}

// The sandbox's databases as the installer reads them.
class DatabaseStorageTest : public CInstallerTest {
protected:
    DatabaseStorage Read(const SandboxAccount& account) {
        CTestInstaller engine;
        EXPECT_TRUE(engine.Connect(account));
        return ReadDatabaseStorage(engine.DbaSession());
    }
};

TEST_F(DatabaseStorageTest, ReadFromTheDictionary) {
    DatabaseStorage pdb1 = Read(kSysPdb1);
    EXPECT_EQ(pdb1.createFileDest, "/opt/oracle/oradata");
    EXPECT_EQ(pdb1.pathPrefix, "");
    DatabaseStorage pdb2 = Read(kSysPdb2);
    EXPECT_FALSE(pdb2.ManagedFiles());
    EXPECT_EQ(pdb2.pathPrefix, "/opt/oracle/oradata/FREE/ORA23AI_PDB2/");
    DatabaseStorage db19 = Read(kSys19c);
    EXPECT_TRUE(db19.diskGroupsRead);
    EXPECT_EQ(db19.diskGroups, (std::vector<std::string>{"DATA", "RECO"}));
    DatabaseStorage db9 = Read(kSys9i);
    EXPECT_FALSE(db9.ManagedFiles());
    EXPECT_FALSE(db9.diskGroupsRead); // no ASM before 10g: not asked
}

TEST_F(DatabaseStorageTest, ThePlannerRefusesWhatTheDatabaseWouldBeforeAnythingIsSent) {
    struct Case {
        const SandboxAccount& account;
        TablespaceChoice choice;
        std::string message; // empty: accepted
    } cases[] = {
        {kSysPdb1, {"NEWTS", false, "", "20M", false}, ""},
        {kSysPdb2, {"NEWTS", false, "/opt/oracle/oradata/FREE/ORA23AI_PDB2/newts01.dbf", "20M", false}, ""},
        {kSysPdb2,
         {"NEWTS", false, "/u01/newts01.dbf", "20M", false},
         FormatStr(str::kDatafileOutsidePathPrefix, {"/u01/newts01.dbf", "/opt/oracle/oradata/FREE/ORA23AI_PDB2/"})},
        {kSysPdb2, {"NEWTS", false, "", "20M", false}, LoadStr(str::kDatafileNameRequired)},
        {kSys19c, {"NEWTS", false, "+DATA", "20M", false}, ""},
        {kSys10g, {"NEWTS", false, "+DATA", "20M", false}, FormatStr(str::kDiskGroupMissing, {"DATA"})},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.account.service) + " " + c.choice.datafile);
        CTestInstaller engine;
        ASSERT_TRUE(engine.Connect(c.account));
        CTablespacePlanner planner(engine.DbaSession());
        ASSERT_TRUE(planner.FillTablespaceList(false));
        m_messages.Clear();
        EXPECT_EQ(planner.ValidateChoice(c.choice), c.message.empty());
        EXPECT_EQ(m_messages.Texts(),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
    EXPECT_EQ(SandboxScalar("ORA23AI_PDB2", "SELECT count(*) FROM dba_tablespaces WHERE tablespace_name = 'NEWTS'"),
              "0");
}

TEST_F(DatabaseStorageTest, TheProposalFollowsTheDatabase) {
    struct Case {
        const SandboxAccount& account;
        std::string proposal;
    } cases[] = {
        {kSysPdb1, ""},
        {kSysPdb2, "/opt/oracle/oradata/FREE/ORA23AI_PDB2/TAMREL_DATA01.DBF"},
        {kSys9i, "C:\\ORACLE\\ORADATA\\ORA9I\\TAMREL_DATA01.DBF"},
    };
    for (auto& c : cases) {
        CTestInstaller engine;
        ASSERT_TRUE(engine.Connect(c.account));
        EXPECT_EQ(CTablespacePlanner(engine.DbaSession()).ProposeDatafile("tamrel_data"), c.proposal)
            << c.account.service;
    }
}

} // namespace
} // namespace tamrel::test
