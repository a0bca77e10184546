// The command line's habits as a user meets them: a mistyped command or option answered with
// the nearest one and a one-line hint, the short forms of the common options, help COMMAND,
// every missing required option named at once, a --password answered with where a password
// comes from, and passwd telling an unchanged credential from a changed one.
#include "CliRunner.h"
#include "OutputForms.h"

#include "config/ConfigList.h"
#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tamrel::test {
namespace {

const std::string kSysPassword = "change_on_install";
using Env = std::vector<std::pair<std::string, std::string>>;
const Env kPassword = {{"TAMREL_DBA_PASSWORD", kSysPassword}};

size_t LineCount(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

class CliHabitsTest : public ::testing::Test {
protected:
    CliHabitsTest() : m_home(true) {
        std::string error;
        EXPECT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    }
    CTempHome m_home;
};

// A usage error is a short answer: the mistake, the nearest known name, where to read more,
// never the whole usage text that would push the mistake out of view.
TEST_F(CliHabitsTest, AMistypeIsAnsweredWithTheNearestNameAndAHint) {
    const struct {
        std::vector<std::string> args;
        std::string said;       // a part of stderr
        std::string suggestion; // "" when nothing is close enough to offer
    } cases[] = {
        {{"instal"}, "unknown command 'instal'", "did you mean 'install'?"},
        {{"stauts"}, "unknown command 'stauts'", "did you mean 'status'?"},
        {{"lst"}, "unknown command 'lst'", "did you mean 'list'?"},
        {{"serivces"}, "unknown command 'serivces'", "did you mean 'services'?"},
        {{"--verison"}, "unknown option '--verison'", "did you mean '--version'?"},
        {{"frobnicate"}, "unknown command 'frobnicate'", ""},
        {{"install", "--servce", "ORA10G"}, "unknown option --servce", "did you mean --service?"},
        {{"install", "--default-tablespac=USERS"},
         "unknown option --default-tablespac",
         "did you mean --default-tablespace?"},
        {{"batch", "--jbos", "2"}, "unknown option --jbos", "did you mean --jobs?"},
        {{"list", "--jsn"}, "unknown option --jsn", "did you mean --json?"},
        {{"uninstall", "--drop-table"}, "unknown option --drop-table", "did you mean --drop-tablespaces?"},
        {{"list", "--frobnicate"}, "unknown option --frobnicate", ""},
        {{"install", "--temp", "TEMP"}, "unknown option --temp", ""}, // the start of three options
        {{"list", "-x"}, "unknown option -x", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        CliResult r = RunCli(c.args, kPassword);
        EXPECT_EQ(r.exitCode, 2) << r.All();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("tamrel-config", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        if (c.suggestion.empty())
            EXPECT_EQ(r.err.find("did you mean"), std::string::npos) << r.err;
        else
            EXPECT_NE(r.err.find(c.suggestion), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--help)"), std::string::npos) << "no hint where to read on: " << r.err;
        EXPECT_EQ(r.err.find("commands:"), std::string::npos) << "the whole usage came: " << r.err;
        EXPECT_LE(LineCount(r.err), 2u) << r.err;
    }
    // A suggestion is never taken for the command: nothing was installed or saved.
    EXPECT_FALSE(std::filesystem::exists(m_home.File(kConfigListFileName)));

    // As JSON the error object names the mistake as well.
    OrderedJson json = ParseJsonOutput(RunCli({"instal", "--json"}).out);
    ASSERT_FALSE(json.is_discarded());
    EXPECT_NE(json["error"]["message"].get<std::string>().find("unknown command 'instal'"), std::string::npos);
}

TEST_F(CliHabitsTest, ShortFormsActAsTheirLongOptions) {
    const std::vector<std::string> install = {
        "install", "--service", "ORA10G", "--default-tablespace", "USERS", "--temporary-tablespace", "TEMP"};
    ASSERT_EQ(RunCli(install, kPassword).exitCode, 0);
    ASSERT_EQ(
        RunCli({"install", "--service", "ORA9I", "--default-tablespace", "USERS", "--temporary-tablespace", "TEMP"},
               kPassword)
            .exitCode,
        0);

    // -y answers the upgrade question (not on a terminal the answer is otherwise no).
    std::vector<std::string> upgrade = install;
    upgrade.push_back("-y");
    CliResult answered = RunCli(upgrade, kPassword);
    EXPECT_EQ(answered.exitCode, 0) << answered.All();
    EXPECT_NE(answered.err.find("answer: yes (--yes)"), std::string::npos) << answered.err;

    // -q keeps the log lines off the terminal as --quiet does.
    std::vector<std::string> quiet = install;
    quiet.insert(quiet.end(), {"-y", "-q"});
    CliResult quietRun = RunCli(quiet, kPassword);
    EXPECT_EQ(quietRun.exitCode, 0) << quietRun.All();
    EXPECT_EQ(quietRun.out.find("Catalog TABLEs created."), std::string::npos) << quietRun.out;
    EXPECT_NE(quietRun.out.find("Summary:"), std::string::npos) << quietRun.out;

    // -j N and -jN are --jobs N; a value out of range is refused as the long form's.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"status", "-j", "2", "--json"}, {"status", "-j2", "--json"}}) {
        CliResult status = RunCli(args);
        EXPECT_EQ(status.exitCode, 0) << status.All();
        EXPECT_EQ(ParseJsonOutput(status.out)["databases"].size(), 2u) << status.out;
    }
    const struct {
        std::vector<std::string> args;
        std::string said;
    } refused[] = {
        {{"status", "-j", "0"}, "--jobs"},
        {{"status", "-j"}, "--jobs needs a value"},
        {{"status", "-j", "2", "--jobs", "3"}, "--jobs given twice"},
        {{"list", "-y"}, "unknown option -y"},              // list has no --yes
        {{"remove", "-yq", "ORA9I"}, "unknown option -yq"}, // no bundles: -y takes no value
        {{"status", "-q"}, "unknown option -q"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        CliResult r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << r.All();
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }

    // -y on remove skips its question; both entries were there.
    CliResult removed = RunCli({"remove", "-y", "ORA9I"});
    EXPECT_EQ(removed.exitCode, 0) << removed.All();
    EXPECT_EQ(removed.out, "ORA9I: removed\n");
}

TEST_F(CliHabitsTest, HelpCommandPrintsTheCommandsOwnHelp) {
    for (const std::string command : {"install", "batch", "check", "passwd", "services", "sandbox"}) {
        SCOPED_TRACE(command);
        CliResult viaHelp = RunCli({"help", command});
        CliResult viaOption = RunCli({command, "--help"});
        EXPECT_EQ(viaHelp.exitCode, 0) << viaHelp.All();
        EXPECT_FALSE(viaHelp.out.empty());
        EXPECT_EQ(viaHelp.out, viaOption.out);
        EXPECT_EQ(viaHelp.err, "");
    }
    CliResult usage = RunCli({"help"});
    EXPECT_EQ(usage.exitCode, 0);
    EXPECT_NE(usage.out.find("commands:"), std::string::npos) << usage.out;
    EXPECT_NE(usage.out.find("  help "), std::string::npos) << "help is not among the commands: " << usage.out;
    EXPECT_NE(usage.out.find("-y --yes"), std::string::npos) << usage.out;
    EXPECT_EQ(RunCli({"-h"}).out, usage.out);

    CliResult unknown = RunCli({"help", "instll"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("did you mean 'install'?"), std::string::npos) << unknown.err;
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(RunCli({"help", "install", "batch"}).exitCode, 2);
}

TEST_F(CliHabitsTest, EveryMissingRequiredOptionIsNamedAtOnce) {
    const struct {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"install"}, "--service, --default-tablespace and --temporary-tablespace are required"},
        {{"install", "--service", "ORA10G"}, "--default-tablespace and --temporary-tablespace are required"},
        {{"install", "--default-tablespace", "USERS"}, "--service and --temporary-tablespace are required"},
        {{"install", "--service", "ORA10G", "--default-tablespace", "USERS"}, "--temporary-tablespace is required"},
        {{"install", "-y", "--temporary-tablespace", "TEMP"}, "--service and --default-tablespace are required"},
        {{"uninstall", "--yes"}, "--service is required"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        CliResult r = RunCli(c.args, kPassword);
        EXPECT_EQ(r.exitCode, 2) << r.All();
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(LineCount(r.err), 2u) << "one error and its hint: " << r.err;
    }
}

// There is no --password: the answer says where a password comes from, and the value typed
// after it (perhaps the password) is never repeated.
TEST_F(CliHabitsTest, APasswordOptionIsAnsweredWithWhereAPasswordComesFrom) {
    const std::string typed = "Typed_Secret_42";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"install", "--service", "ORA10G", "--password", typed},
          {"info", "--service", "ORA10G", "--password=" + typed},
          {"passwd", "ORA10G", "--password", typed},
          {"verify", "--json", "--service", "ORA10G", "--password", typed}}) {
        SCOPED_TRACE(args[0]);
        CliResult r = RunCli(args);
        EXPECT_EQ(r.exitCode, 2) << r.All();
        EXPECT_NE(r.All().find("there is no --password"), std::string::npos) << r.All();
        for (const char* source : {"--password-file", "TAMREL_DBA_PASSWORD", "prompt"})
            EXPECT_NE(r.All().find(source), std::string::npos) << source << " not named: " << r.All();
        EXPECT_EQ(r.All().find(typed), std::string::npos) << "the value was repeated: " << r.All();
    }
    // A command without a password option is answered as for any unknown option.
    CliResult list = RunCli({"list", "--password", typed});
    EXPECT_EQ(list.exitCode, 2);
    EXPECT_NE(list.err.find("unknown option --password"), std::string::npos) << list.err;
}

TEST_F(CliHabitsTest, PasswdTellsAnUnchangedCredentialFromAChangedOne) {
    ASSERT_EQ(
        RunCli({"install", "--service", "ORA10G", "--default-tablespace", "USERS", "--temporary-tablespace", "TEMP"},
               kPassword)
            .exitCode,
        0);
    const std::string list = ReadFileBytes(m_home.File(kConfigListFileName));
    const auto mtime = std::filesystem::last_write_time(m_home.File(kConfigListFileName));

    // The stored password again: tried, left as it is, said so.
    CliResult same = RunCli({"passwd", "ORA10G", "--json"}, kPassword);
    EXPECT_EQ(same.exitCode, 0) << same.All();
    OrderedJson json = ParseJsonOutput(same.out);
    ASSERT_FALSE(json.is_discarded()) << same.out;
    EXPECT_EQ(json["changed"], false) << same.out;
    EXPECT_EQ(json["passwordStorage"], "scrambled");
    EXPECT_FALSE(json.contains("reason")) << same.out;
    CliResult text = RunCli({"passwd", "ORA10G"}, kPassword);
    EXPECT_EQ(text.exitCode, 0) << text.All();
    EXPECT_NE(text.out.find("ORA10G: credential unchanged"), std::string::npos) << text.out;
    EXPECT_EQ(ReadFileBytes(m_home.File(kConfigListFileName)), list);
    EXPECT_EQ(std::filesystem::last_write_time(m_home.File(kConfigListFileName)), mtime) << "the list was rewritten";

    // A wrong password is refused as before; another account is a change, and then the same again is not.
    CliResult wrong = RunCli({"passwd", "ORA10G", "--json"}, {{"TAMREL_DBA_PASSWORD", "Not_The_One_9"}});
    EXPECT_EQ(wrong.exitCode, 1) << wrong.All();
    EXPECT_EQ(ParseJsonOutput(wrong.out)["changed"], false);
    EXPECT_TRUE(ParseJsonOutput(wrong.out).contains("reason")) << wrong.out;
    CliResult system = RunCli({"passwd", "ORA10G", "--user", "SYSTEM", "--json"}, {{"TAMREL_DBA_PASSWORD", "manager"}});
    EXPECT_EQ(system.exitCode, 0) << system.All();
    EXPECT_EQ(ParseJsonOutput(system.out)["changed"], true) << system.out;
    CliResult back = RunCli({"passwd", "ORA10G", "--user", "SYSTEM"}, {{"TAMREL_DBA_PASSWORD", "manager"}});
    EXPECT_NE(back.out.find("credential unchanged"), std::string::npos) << back.out;
}

} // namespace
} // namespace tamrel::test
