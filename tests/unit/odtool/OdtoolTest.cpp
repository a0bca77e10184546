// odtool run as a program: its output forms, exit codes and the Config tree it builds.
#include "deffile/ScrambleCodec.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using tamrel::test::ReadFileBytes;
using tamrel::test::WriteFileBytes;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Scrambled(std::string text) {
    tamrel::ScrambleBuffer(text.data(), text.data(), static_cast<int>(text.size()));
    return text;
}

} // namespace

class OdtoolTest : public ::testing::Test {
protected:
    RunResult Run(const std::string& args, const std::string& program = TAMREL_BIN_DIR "/odtool") {
        fs::path errFile = m_home.File("stderr.txt");
        std::string command = Quote(program) + " " + args + " 2>" + Quote(errFile.string());
        RunResult result;
        std::FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return result;
        char chunk[4096];
        std::size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
            result.out.append(chunk, got);
        int status = pclose(pipe);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.err = ReadFileBytes(errFile);
        return result;
    }
    // Writes `plain` scrambled to `name` in the temporary folder; returns the quoted path.
    std::string Definition(const std::string& name, const std::string& plain) {
        WriteFileBytes(m_home.File(name), Scrambled(plain));
        return Quote(m_home.File(name).string());
    }
    std::string Path(const std::string& name) { return Quote(m_home.File(name).string()); }
    // Writes a readable source file, folders created.
    void Source(const std::string& name, const std::string& text) {
        fs::create_directories(m_home.File(name).parent_path());
        WriteFileBytes(m_home.File(name), text);
    }

    tamrel::test::CTempHome m_home;
};

TEST_F(OdtoolTest, ScrambleAndUnscrambleEveryByteValue) {
    std::string all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<char>(i));
    WriteFileBytes(m_home.File("plain.bin"), all);
    ASSERT_EQ(Run("scramble " + Path("plain.bin") + " " + Path("s.od")).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(m_home.File("s.od")), Scrambled(all));
    ASSERT_EQ(Run("unscramble " + Path("s.od") + " " + Path("back.bin")).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(m_home.File("back.bin")), all);
}

TEST_F(OdtoolTest, NamesPrintsOneJsonStringPerName) {
    std::string file = Definition("mr.od", "  v_$session \r\n\n   \n\tdba_users\n");
    RunResult keep = Run("names " + file);
    EXPECT_EQ(keep.exitCode, 0);
    EXPECT_EQ(keep.out, "\"  V_$SESSION\"\n\"\\tDBA_USERS\"\n");
    RunResult trim = Run("names --trim-leading " + file);
    EXPECT_EQ(trim.exitCode, 0);
    EXPECT_EQ(trim.out, "\"V_$SESSION\"\n\"DBA_USERS\"\n");
}

TEST_F(OdtoolTest, StatementsAreExactBytesEscapedAsJson) {
    std::string file = Definition("t.od", "create table \"T\" (a varchar2(9) default 'x\\y');\r\n/\r\n"
                                          "--@ caf\xc3\xa9 \x01marker\n"
                                          "insert into t values ('\ttab', '\x1f')\n");
    RunResult result = Run("statements " + file);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "\"create table \\\"T\\\" (a varchar2(9) default 'x\\\\y');\\n\"\n"
                          "\"--@ caf\xc3\xa9 \\u0001marker\"\n"
                          "\"insert into t values ('\\ttab', '\\u001f')\\n\"\n");
    EXPECT_EQ(result.err, "");
}

// A Latin-1 file (or any byte outside UTF-8) still gives valid JSON: such a byte becomes
// U+FFFD, while UTF-8 text and DEL stay as they are.
TEST_F(OdtoolTest, BytesThatAreNotUtf8BecomeTheReplacementCharacter) {
    std::string file = Definition("l.od", "caf\xe9 \xc3\xa9\x7f\n\xff\xfe\n\xe2\x82\n");
    RunResult result = Run("names " + file);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "\"CAF\xef\xbf\xbd \xc3\xa9\x7f\"\n"
                          "\"\xef\xbf\xbd\xef\xbf\xbd\"\n"
                          "\"\xef\xbf\xbd\"\n");
}

TEST_F(OdtoolTest, ObjectStripsTerminatorsAsTheViewOrThePlsqlStepDoes) {
    std::string view = Definition("v.9i.od", "create view v as\r\nselect 1 from dual;\r\n/\r\n");
    RunResult stripped = Run("object " + view);
    EXPECT_EQ(stripped.exitCode, 0);
    EXPECT_EQ(stripped.out, "\"create view v as\\nselect 1 from dual\"\n");
    std::string unit = Definition("p.9i.od", "create procedure p is\r\nbegin null; end;\r\n/\r\n");
    RunResult kept = Run("object --keep-semicolons " + unit);
    EXPECT_EQ(kept.exitCode, 0);
    EXPECT_EQ(kept.out, "\"create procedure p is\\nbegin null; end;\"\n");
    RunResult empty = Run("object " + Definition("e.9i.od", ""));
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "\"\"\n");
}

TEST_F(OdtoolTest, BuildScramblesOnlyDefinitionFilesAndDropsStaleOnes) {
    Source("catalog/mr.od", "emp\n");
    fs::create_directories(m_home.File("catalog/Table/9i"));
    fs::create_directories(m_home.File("catalog/PLSQL/10g"));
    Source("catalog/Table/9i/t.od", "create table t (a int)\n");
    Source("catalog/Table/old.od", "x\n");
    Source("catalog/CMakeLists.txt", "not a definition\n");
    std::string build = "build " + Path("catalog") + " " + Path("out/Config");
    ASSERT_EQ(Run(build).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(m_home.File("out/Config/Table/9i/t.od")), Scrambled("create table t (a int)\n"));
    EXPECT_EQ(ReadFileBytes(m_home.File("out/Config/mr.od")), Scrambled("emp\n"));
    EXPECT_TRUE(fs::is_directory(m_home.File("out/Config/PLSQL/10g")));
    EXPECT_FALSE(fs::exists(m_home.File("out/Config/CMakeLists.txt")));

    fs::remove(m_home.File("catalog/Table/old.od"));
    fs::remove_all(m_home.File("catalog/PLSQL"));
    Source("catalog/mr.od", "dept\n");
    Source("out/Config/notes.txt", "mine");
    ASSERT_EQ(Run(build).exitCode, 0);
    EXPECT_FALSE(fs::exists(m_home.File("out/Config/Table/old.od")));
    EXPECT_FALSE(fs::exists(m_home.File("out/Config/PLSQL")));
    EXPECT_EQ(ReadFileBytes(m_home.File("out/Config/mr.od")), Scrambled("dept\n"));
    EXPECT_EQ(ReadFileBytes(m_home.File("out/Config/notes.txt")), "mine") << "files not built by odtool stay";
}

TEST_F(OdtoolTest, BuildRefusesFoldersInsideEachOther) {
    Source("catalog/mr.od", "emp\n");
    for (const char* out : {"catalog", "catalog/Config", "."}) {
        RunResult result = Run("build " + Path("catalog") + " " + Path(out));
        EXPECT_EQ(result.exitCode, 1) << out;
        EXPECT_EQ(ReadFileBytes(m_home.File("catalog/mr.od")), "emp\n") << "source overwritten via " << out;
    }
}

TEST_F(OdtoolTest, UnreadableInputIsOneLineOnStderrAndExitOne) {
    fs::create_directories(m_home.File("folder"));
    for (std::string args :
         {"names " + Path("missing.od"), "statements " + Path("folder"), "object " + Path("folder"),
          "scramble " + Path("missing") + " " + Path("x"), "unscramble " + Path("missing") + " " + Path("x"),
          "build " + Path("missing") + " " + Path("out")}) {
        RunResult result = Run(args);
        EXPECT_EQ(result.exitCode, 1) << args;
        EXPECT_EQ(result.out, "") << args;
        ASSERT_FALSE(result.err.empty()) << args;
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << args << ": " << result.err;
    }
}

TEST_F(OdtoolTest, UsageErrorsExitTwoAndHelpExitsZero) {
    std::string file = Definition("a.od", "a\n");
    for (std::string args :
         {std::string(), std::string("frobnicate"), std::string("names"), "names " + file + " " + file,
          "names " + file + " --bogus", "statements " + file + " --trim-leading", "object " + file + " --trim-leading",
          "scramble " + file, "build " + file}) {
        RunResult result = Run(args);
        EXPECT_EQ(result.exitCode, 2) << args;
        EXPECT_FALSE(result.err.empty()) << args;
    }
    RunResult help = Run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("odtool names FILE [--trim-leading]"), std::string::npos);
}

// Installed, the program is tamrel-odtool: its usage and its messages say the name it was
// started by, so what they tell the user to type works.
TEST_F(OdtoolTest, UsageAndMessagesSayTheNameItWasStartedBy) {
    const fs::path link = m_home.File("tamrel-odtool");
    fs::create_symlink(TAMREL_BIN_DIR "/odtool", link);
    RunResult help = Run("--help", link.string());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: tamrel-odtool COMMAND ARGS\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("\n  tamrel-odtool names FILE"), std::string::npos) << help.out;
    EXPECT_EQ(help.out.find("\n  odtool "), std::string::npos) << help.out;
    RunResult wrong = Run("frobnicate", link.string());
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.err, "tamrel-odtool: unknown command 'frobnicate' (tamrel-odtool --help shows the usage)\n");
}
