#include "db/CTnsNames.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class TnsNamesTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        fs::path path = m_dir.Path() / name;
        fs::create_directories(path.parent_path());
        tamrel::test::WriteFileBytes(path, text);
        return path.string();
    }
    Names ReadNames(const std::string& path) {
        EXPECT_TRUE(m_tns.Read(path)) << m_tns.m_strError;
        EXPECT_EQ(m_tns.m_nCount, static_cast<int>(m_tns.m_entries.size()));
        return m_tns.ServiceNames();
    }

    tamrel::test::CTempHome m_dir;
    CTnsNames m_tns;
};

const char* const kSamples = R"(# Sales reporting database (primary site)
SALES, SALES.EXAMPLE.COM =
  (DESCRIPTION =
    (ADDRESS = (PROTOCOL = TCP)(HOST = sales-db1.example.com)(PORT = 1521))   # listener
    (CONNECT_DATA =
      (SERVER = DEDICATED)
      (SERVICE_NAME = sales.example.com)))

HR_HA =
 (DESCRIPTION =
   # two nodes, tried in order
   (ADDRESS_LIST =
     (FAILOVER = on)(LOAD_BALANCE = off)
     (ADDRESS = (PROTOCOL = tcp)(HOST = hr-node1)(PORT = 1521))

     (ADDRESS = (PROTOCOL = tcp)(HOST = hr-node2)(PORT = 1521)))
   (CONNECT_DATA = (SERVICE_NAME = hr.example.com)))
LEGACY9=(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=oldbox)(PORT=1526))(CONNECT_DATA=(SID=ORCL9)))
WALLET =
(DESCRIPTION =
  (ADDRESS = (PROTOCOL = TCPS)(HOST = w)(PORT = 2484))
  (SECURITY = (SSL_SERVER_CERT_DN = "CN=w,O=Shop #1"))
)
QUICKTEST = testhost.example.com:1521/freepdb1
)";

TEST_F(TnsNamesTest, ReadsMultiLineEntriesAliasListsAndCommentsInFileOrder) {
    EXPECT_EQ(ReadNames(Write("tnsnames.ora", kSamples)),
              (Names{"SALES", "SALES.EXAMPLE.COM", "HR_HA", "LEGACY9", "WALLET", "QUICKTEST"}));
    EXPECT_TRUE(m_tns.m_problems.empty()) << m_tns.m_strError;
    EXPECT_EQ(m_tns.Find("sales")->m_strDescription,
              "(DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = sales-db1.example.com)(PORT = 1521)) "
              "(CONNECT_DATA = (SERVER = DEDICATED) (SERVICE_NAME = sales.example.com)))");
    EXPECT_EQ(m_tns.Find("SALES.example.com")->m_strDescription, m_tns.Find("SALES")->m_strDescription);
    EXPECT_EQ(m_tns.Find("hr_ha")->m_strDescription.find('#'), std::string::npos);
    EXPECT_NE(m_tns.Find("WALLET")->m_strDescription.find("\"CN=w,O=Shop #1\""), std::string::npos)
        << "a '#' inside quotes is part of the value";
    EXPECT_EQ(m_tns.Find("quicktest")->m_strDescription, "testhost.example.com:1521/freepdb1");
    EXPECT_EQ(m_tns.Find("NOPE"), nullptr);
}

TEST_F(TnsNamesTest, CrLfFileReadsLikeLfFile) {
    std::string crlf;
    for (char c : std::string(kSamples))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const Names lf = ReadNames(Write("lf.ora", kSamples));
    const auto lfEntries = m_tns.m_entries;
    EXPECT_EQ(ReadNames(Write("crlf.ora", "\xEF\xBB\xBF" + crlf)), lf);
    ASSERT_EQ(m_tns.m_entries.size(), lfEntries.size());
    for (size_t i = 0; i < lfEntries.size(); ++i)
        EXPECT_EQ(m_tns.m_entries[i].m_strDescription, lfEntries[i].m_strDescription) << i;
    EXPECT_TRUE(m_tns.m_problems.empty()) << m_tns.m_strError;
}

TEST_F(TnsNamesTest, NamesIgnoreCaseAndTheFirstEntryWins) {
    const std::string path = Write("t.ora", "orcl = (DESCRIPTION = (SID = first))\n"
                                            "Other, ORCL = (DESCRIPTION = (SID = second))\n");
    EXPECT_EQ(ReadNames(path), (Names{"orcl", "Other"}));
    EXPECT_EQ(m_tns.Find("OrCl")->m_strDescription, "(DESCRIPTION = (SID = first))");
}

TEST_F(TnsNamesTest, BrokenEntryIsSkippedWithoutLosingItsNeighbours) {
    struct Case {
        const char* what;
        const char* broken;
    } cases[] = {
        {"parentheses left open", "BROKEN = (DESCRIPTION = (ADDRESS = (HOST = x)\n  (PORT = 1)\n"},
        {"one parenthesis too many", "BROKEN = (DESCRIPTION = (SID = x)))\n"},
        {"no equals sign", "BROKEN (DESCRIPTION = (SID = x))\n"},
        {"plain junk", "this is not an entry\n"},
        {"junk behind the value", "BROKEN = (DESCRIPTION = (SID = x)) junk\n"},
        {"group without keyword", "BROKEN =\n  (DESCRIPTION = (= x))\n"},
        {"group without value", "BROKEN = (DESCRIPTION = (SID = ))\n"},
        {"no value before the next entry", "BROKEN =\n"},
        {"stray indented line", "   (ADDRESS = (HOST = y))\n"},
        {"unclosed quote", "BROKEN = (DESCRIPTION = (SID = \"x))\n"},
        {"value interrupted by a keyword in column 0", "BROKEN = (DESCRIPTION =\nSID = x)\n"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("GOOD1 = (DESCRIPTION = (SID = one))\n") + c.broken +
                                 "GOOD2 =\n  (DESCRIPTION =\n    (SID = two))\n";
        const std::string path = Write("broken.ora", text);
        EXPECT_EQ(ReadNames(path), (Names{"GOOD1", "GOOD2"})) << c.what;
        ASSERT_FALSE(m_tns.m_problems.empty()) << c.what;
        EXPECT_EQ(m_tns.m_strError, path + ":2: malformed entry skipped") << c.what;
        EXPECT_EQ(m_tns.Find("GOOD2")->m_strDescription, "(DESCRIPTION = (SID = two))") << c.what;
    }
}

TEST_F(TnsNamesTest, MissingFileIsNotRead) {
    EXPECT_FALSE(m_tns.Read((m_dir.Path() / "absent.ora").string()));
    EXPECT_EQ(m_tns.m_nCount, 0);
    EXPECT_NE(m_tns.m_strError.find("absent.ora"), std::string::npos);
    EXPECT_FALSE(m_tns.Read(m_dir.Path().string())) << "a directory is not a file";
}

TEST_F(TnsNamesTest, IncludesReadInPlaceRelativeToTheIncludingFile) {
    Write("net/shared/common.ora", "C1 = (DESCRIPTION = (SID = c1))\nIFILE = deeper/last.ora\n");
    Write("net/shared/deeper/last.ora", "L1 = (DESCRIPTION = (SID = l1))\n");
    const std::string absolute = Write("elsewhere/abs.ora", "ABS = (DESCRIPTION = (SID = abs))\n");
    const std::string top = Write("net/tnsnames.ora", "FIRST = (DESCRIPTION = (SID = f))\n"
                                                      "IFILE = \"shared/common.ora\"   # relative to this file\n"
                                                      "ifile=" +
                                                          absolute +
                                                          "\n"
                                                          "c1 = (DESCRIPTION = (SID = shadowed))\n"
                                                          "LAST = (DESCRIPTION = (SID = z))\n");
    const fs::path previous = fs::current_path();
    fs::current_path(m_dir.Path()); // relative includes must not depend on the current directory
    EXPECT_EQ(ReadNames(top), (Names{"FIRST", "C1", "L1", "ABS", "LAST"}));
    fs::current_path(previous);
    EXPECT_TRUE(m_tns.m_problems.empty()) << m_tns.m_strError;
    EXPECT_EQ(fs::path(m_tns.Find("L1")->m_strFile), m_dir.Path() / "net/shared/deeper/last.ora");
    EXPECT_EQ(m_tns.Find("C1")->m_strDescription, "(DESCRIPTION = (SID = c1))");
}

TEST_F(TnsNamesTest, IncludeCyclesAndMissingIncludesAreRefusedOthersKept) {
    Write("a.ora", "A = (DESCRIPTION = (SID = a))\nIFILE = b.ora\nA2 = (DESCRIPTION = (SID = a2))\n");
    Write("b.ora", "B = (DESCRIPTION = (SID = b))\nIFILE = ./a.ora\nIFILE = missing.ora\n");
    EXPECT_EQ(ReadNames((m_dir.Path() / "a.ora").string()), (Names{"A", "B", "A2"}));
    ASSERT_EQ(m_tns.m_problems.size(), 2u);
    EXPECT_NE(m_tns.m_problems[0].find("IFILE ./a.ora refused"), std::string::npos) << m_tns.m_problems[0];
    EXPECT_NE(m_tns.m_problems[1].find("IFILE missing.ora cannot be read"), std::string::npos);

    Write("self.ora", "S = (DESCRIPTION = (SID = s))\nIFILE = self.ora\n");
    EXPECT_EQ(ReadNames((m_dir.Path() / "self.ora").string()), (Names{"S"}));
    EXPECT_EQ(m_tns.m_problems.size(), 1u);
}

TEST_F(TnsNamesTest, IncludesNestAtMostSixteenDeep) {
    const int files = CTnsNames::kMaxIncludeDepth + 3;
    Names expected;
    for (int i = 0; i < files; ++i) {
        const std::string name = std::string("N").append(std::to_string(i));
        const std::string next = std::string("chain").append(std::to_string(i + 1));
        Write(std::string("chain").append(std::to_string(i)).append(".ora"),
              name + " = (DESCRIPTION = (SID = x))\nIFILE = " + next + ".ora\n");
        if (i <= CTnsNames::kMaxIncludeDepth)
            expected.push_back(name);
    }
    EXPECT_EQ(ReadNames((m_dir.Path() / "chain0.ora").string()), expected);
    ASSERT_EQ(m_tns.m_problems.size(), 1u);
    EXPECT_NE(m_tns.m_strError.find("nested more than 16 deep"), std::string::npos) << m_tns.m_strError;
}

} // namespace
