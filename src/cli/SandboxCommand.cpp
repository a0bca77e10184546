// tamrel-config sandbox: administration of the built-in simulated databases.
#include "cli/Commands.h"
#include "cli/DbaPassword.h"
#include "common/HomeDirectory.h"
#include "common/JsonText.h"
#include "db/sandbox/SandboxApi.h"
#include "db/sandbox/SandboxWallet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tamrel::cli {
namespace {

using tamrel::sandbox::FaultRule;

const char* const kUsage =
    "usage: tamrel-config sandbox COMMAND\n\n"
    "Administers the built-in simulated Oracle databases under <home>/Sandbox/.\n\n"
    "commands:\n"
    "  init [--sys-password P] [--system-password P]   create the missing databases and tnsnames.ora\n"
    "  list                                            show each database: name, release, banner\n"
    "  reset NAME [--sys-password P] [--system-password P]   put a database back to its seed\n"
    "  sql NAME STATEMENT                              run one statement as SYS (SYSDBA), print rows\n"
    "  fault add NAME --match TEXT (--error N | --with-info) [--times K]\n"
    "  fault list NAME\n"
    "  fault clear NAME\n"
    "  kill-sessions NAME                              end every open session of a database\n"
    "  restart NAME                                    restart its instance: sessions end, SCOPE=SPFILE\n"
    "                                                  values (static parameters) take effect\n"
    "  journal NAME on|off|clear|show [--json]         record and show the statements sessions send\n"
    "  wallet add NAME USER | remove NAME | list       the simulated wallet of external logons\n\n"
    "The passwords default to change_on_install (SYS) and manager (SYSTEM); the variables\n"
    "TAMREL_SANDBOX_SYS_PASSWORD and TAMREL_SANDBOX_SYSTEM_PASSWORD set them without a\n"
    "command-line argument. COMMAND --help describes a command.\n";

bool WantsHelp(const Args& args) {
    for (const auto& a : args)
        if (a == "--help" || a == "-h")
            return true;
    return false;
}

int Usage(const char* text, bool error) {
    std::fputs(text, error ? stderr : stdout);
    return error ? 2 : 0;
}

// Reads "--name value" options into `options`; false on an unknown option or a missing value.
bool ParsePasswords(const Args& args, size_t from, sandbox::InitOptions& options) {
    if (const char* p = std::getenv("TAMREL_SANDBOX_SYS_PASSWORD"))
        options.sysPassword = p;
    if (const char* p = std::getenv("TAMREL_SANDBOX_SYSTEM_PASSWORD"))
        options.systemPassword = p;
    for (size_t i = from; i < args.size(); ++i) {
        if (i + 1 >= args.size())
            return false;
        if (args[i] == "--sys-password")
            options.sysPassword = args[++i];
        else if (args[i] == "--system-password")
            options.systemPassword = args[++i];
        else
            return false;
    }
    return !options.sysPassword.empty() && !options.systemPassword.empty();
}

const char* const kInitUsage =
    "usage: tamrel-config sandbox init [--sys-password P] [--system-password P]\n\n"
    "Creates every missing simulated database (ORA7, ORA8, ORA8I, ORA901, ORA9I, ORA101, ORA10G,\n"
    "ORA19C, and the 23ai container database: its root ORA23AI and its pluggable databases\n"
    "ORA23AI_PDB1 and ORA23AI_PDB2) and Sandbox/tnsnames.ora. Existing databases are left as they\n"
    "are. The passwords apply to the databases created now (defaults: change_on_install for SYS,\n"
    "manager for SYSTEM).\n";

int Init(const Args& args) {
    if (WantsHelp(args))
        return Usage(kInitUsage, false);
    sandbox::InitOptions options;
    if (!ParsePasswords(args, 1, options))
        return Usage(kInitUsage, true);
    std::vector<std::string> created;
    std::string error;
    if (!sandbox::InitSandbox(options, &created, &error)) {
        std::fprintf(stderr, "tamrel-config sandbox init: %s\n", error.c_str());
        return 1;
    }
    for (const auto& name : created)
        std::printf("created %s\n", name.c_str());
    std::printf("%zu database(s) in %s\n", sandbox::ListDatabases().size(), sandbox::SandboxDirectory().c_str());
    return 0;
}

const char* const kListUsage = "usage: tamrel-config sandbox list\n\n"
                               "Prints one line per database: name, release and banner, tab-separated.\n";

int List(const Args& args) {
    if (WantsHelp(args))
        return Usage(kListUsage, false);
    if (args.size() > 1)
        return Usage(kListUsage, true);
    std::printf("NAME\tRELEASE\tBANNER\n");
    // Listing makes nothing: a home without a sandbox keeps no new folder.
    if (!HomeFileExists("Sandbox"))
        return 0;
    for (const auto& db : sandbox::ListDatabases())
        std::printf("%s\t%s\t%s\n", db.service.c_str(), db.release.c_str(), db.banner.c_str());
    return 0;
}

const char* const kResetUsage = "usage: tamrel-config sandbox reset NAME [--sys-password P] [--system-password P]\n\n"
                                "Puts database NAME back to its seed: every user, object and fault rule added\n"
                                "since is gone. A damaged database file is kept, renamed to\n"
                                "NAME.db.damaged-YYYYmmddTHHMMSS, and a new database is seeded in its place.\n";

int Reset(const Args& args) {
    if (WantsHelp(args))
        return Usage(kResetUsage, false);
    sandbox::InitOptions options;
    if (args.size() < 2 || !ParsePasswords(args, 2, options))
        return Usage(kResetUsage, true);
    std::string error;
    std::filesystem::path movedAside;
    if (!sandbox::ResetDatabase(args[1], options, &error, &movedAside)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!movedAside.empty())
        std::printf("%s: the damaged database file was moved to %s\n", args[1].c_str(), movedAside.c_str());
    std::printf("%s reset\n", args[1].c_str());
    return 0;
}

const char* const kSqlUsage = "usage: tamrel-config sandbox sql NAME STATEMENT\n\n"
                              "Runs STATEMENT on database NAME as SYS connected with SYSDBA. A query prints a header\n"
                              "line and its rows, tab-separated (NULL prints as an empty field); an error prints its\n"
                              "ORA- text on stderr and exits with 1. A statement that changes rows is committed,\n"
                              "as SQL*Plus does when it exits.\n";

int Sql(const Args& args) {
    if (args.size() == 2 && WantsHelp({args[1]}))
        return Usage(kSqlUsage, false);
    if (args.size() != 3)
        return Usage(kSqlUsage, true);
    sandbox::SqlResult r = sandbox::RunAsSysdba(args[1], args[2]);
    if (r.status == tamrel::db::kStatusError) {
        std::fprintf(stderr, "%s\n", r.error.text.c_str());
        return 1;
    }
    if (!r.columns.empty()) {
        for (size_t i = 0; i < r.columns.size(); ++i)
            std::printf("%s%s", i ? "\t" : "", r.columns[i].c_str());
        std::printf("\n");
        for (const auto& row : r.rows) {
            for (size_t i = 0; i < row.size(); ++i)
                std::printf("%s%s", i ? "\t" : "", row[i].value_or("").c_str());
            std::printf("\n");
        }
    } else if (r.status == tamrel::db::kStatusSuccessWithInfo) {
        std::printf("%s\n", r.error.text.c_str());
    }
    return 0;
}

const char* const kFaultUsage =
    "usage: tamrel-config sandbox fault add NAME --match TEXT (--error N | --with-info) [--times K]\n"
    "       tamrel-config sandbox fault list NAME\n"
    "       tamrel-config sandbox fault clear NAME\n\n"
    "A fault rule makes every statement on database NAME whose text contains TEXT (letter case\n"
    "ignored) fail with ORA-N, or succeed with information (ORA-24344, as PL/SQL compiled with\n"
    "errors), K times (every time without --times). Rules are kept in the database.\n";

bool ParseNumber(const std::string& text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || v <= 0 || v > 99999)
        return false;
    out = static_cast<int>(v);
    return true;
}

int FaultAdd(const Args& args) {
    if (args.size() < 3)
        return Usage(kFaultUsage, true);
    FaultRule rule;
    bool hasMatch = false, hasKind = false;
    for (size_t i = 3; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--match" && hasValue)
            rule.match = args[++i], hasMatch = true;
        else if (a == "--error" && hasValue && !hasKind && ParseNumber(args[i + 1], rule.errorCode))
            ++i, hasKind = true;
        else if (a == "--with-info" && !hasKind)
            rule.withInfo = true, hasKind = true;
        else if (a == "--times" && hasValue && ParseNumber(args[i + 1], rule.timesLeft))
            ++i;
        else
            return Usage(kFaultUsage, true);
    }
    if (!hasMatch || rule.match.empty() || !hasKind)
        return Usage(kFaultUsage, true);
    std::string error;
    if (!sandbox::AddFaultRule(args[2], rule, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

int Fault(const Args& args) {
    if (args.size() < 2 || WantsHelp(args))
        return Usage(kFaultUsage, !WantsHelp(args));
    const std::string& sub = args[1];
    if (sub == "add")
        return FaultAdd(args);
    if (args.size() != 3)
        return Usage(kFaultUsage, true);
    std::string error;
    if (sub == "list") {
        std::vector<FaultRule> rules;
        if (!sandbox::ListFaultRules(args[2], rules, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("ID\tMATCH\tRESULT\tTIMES LEFT\n");
        for (const auto& r : rules)
            std::printf("%lld\t%s\t%s\t%s\n", r.id, r.match.c_str(),
                        r.withInfo ? "with-info" : ("ORA-" + std::to_string(r.errorCode)).c_str(),
                        r.timesLeft < 0 ? "always" : std::to_string(r.timesLeft).c_str());
        return 0;
    }
    if (sub == "clear") {
        if (!sandbox::ClearFaultRules(args[2], &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    return Usage(kFaultUsage, true);
}

const char* const kKillUsage =
    "usage: tamrel-config sandbox kill-sessions NAME\n\n"
    "Ends every session open on database NAME now, in any program, as a DBA killing them or a\n"
    "lost network would: each answers its next call with ORA-00028 (your session has been\n"
    "killed), then ORA-01012. New connections work as before.\n";

int KillSessions(const Args& args) {
    if (args.size() == 2 && WantsHelp({args[1]}))
        return Usage(kKillUsage, false);
    if (args.size() != 2)
        return Usage(kKillUsage, true);
    std::string error;
    if (!sandbox::KillSessions(args[1], &error)) {
        std::fprintf(stderr, "tamrel-config sandbox: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: sessions ended\n", args[1].c_str());
    return 0;
}

const char* const kRestartUsage =
    "usage: tamrel-config sandbox restart NAME\n\n"
    "Shuts the instance of database NAME down and starts it again, as SHUTDOWN IMMEDIATE and\n"
    "STARTUP would: every open session ends (ORA-00028 at its next call), and the values set\n"
    "with ALTER SYSTEM SET ... SCOPE = SPFILE take effect. A static parameter such as\n"
    "O7_DICTIONARY_ACCESSIBILITY changes only this way.\n";

int Restart(const Args& args) {
    if (args.size() == 2 && WantsHelp({args[1]}))
        return Usage(kRestartUsage, false);
    if (args.size() != 2)
        return Usage(kRestartUsage, true);
    std::string error;
    if (!sandbox::RestartDatabase(args[1], &error)) {
        std::fprintf(stderr, "tamrel-config sandbox: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: restarted\n", args[1].c_str());
    return 0;
}

const char* const kJournalUsage =
    "usage: tamrel-config sandbox journal NAME on|off|clear|show [--json]\n\n"
    "The statement journal of database NAME. While it is on, every statement any session sends\n"
    "to the database (from any program) is kept in the database's file; a session that was\n"
    "already connected when it was switched from another program follows at its next logon.\n"
    "  on, off   start or stop recording (off by default; a reset turns it off and empties it)\n"
    "  clear     forget the recorded statements\n"
    "  show      one line per statement, in the order sent:\n"
    "            SEQ<TAB>SESSION<TAB>USER<TAB>KIND<TAB>ORA<TAB>SQL\n"
    "            SESSION is the session's AUDSID, KIND is query (SELECT, WITH), session\n"
    "            (ALTER SESSION, ROLLBACK: what no other session sees) or change,\n"
    "            ORA the outcome (0, or the ORA number); passwords read IDENTIFIED BY ********;\n"
    "            a statement's line breaks and tabs are written \\n and \\t (a backslash \\\\).\n"
    "            With --json: an array of objects with seq, session, user, kind, ora and sql.\n"
    "example:\n"
    "  tamrel-config sandbox journal ORA10G on\n"
    "  tamrel-config install --service ORA10G ... && tamrel-config sandbox journal ORA10G show\n"
    "exit codes: 0 done, 1 the database cannot be used, 2 usage error\n";

// One line per statement: a statement's own line breaks and tabs are written as \n and \t.
std::string OneLine(const std::string& sql) {
    std::string out;
    out.reserve(sql.size());
    for (char c : sql) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c != '\r')
            out += c;
    }
    return out;
}

int ShowJournal(const std::string& service, bool json) {
    std::vector<sandbox::JournalEntry> entries;
    std::string error;
    if (!sandbox::ReadJournal(service, entries, &error)) {
        std::fprintf(stderr, "tamrel-config sandbox: %s\n", error.c_str());
        return 1;
    }
    if (json) {
        Json list = Json::array();
        for (const auto& e : entries)
            list.push_back({{"seq", e.seq},
                            {"session", e.session},
                            {"user", e.user},
                            {"kind", e.kind},
                            {"ora", e.ora},
                            {"sql", e.sql}});
        std::printf("%s\n", JsonText(list).c_str());
        return 0;
    }
    for (const auto& e : entries)
        std::printf("%lld\t%d\t%s\t%s\t%d\t%s\n", e.seq, e.session, e.user.c_str(), e.kind.c_str(), e.ora,
                    OneLine(e.sql).c_str());
    return 0;
}

int Journal(const Args& args) {
    if (WantsHelp(args))
        return Usage(kJournalUsage, false);
    const bool json = args.size() == 4 && args[3] == "--json";
    if (args.size() != 3 && !json)
        return Usage(kJournalUsage, true);
    const std::string& service = args[1];
    const std::string& action = args[2];
    if (action == "show")
        return ShowJournal(service, json);
    if (json)
        return Usage(kJournalUsage, true);
    std::string error;
    bool ok = false;
    if (action == "on" || action == "off")
        ok = sandbox::SetJournal(service, action == "on", &error);
    else if (action == "clear")
        ok = sandbox::ClearJournal(service, &error);
    else
        return Usage(kJournalUsage, true);
    if (!ok) {
        std::fprintf(stderr, "tamrel-config sandbox: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

const char* const kWalletUsage =
    "usage: tamrel-config sandbox wallet add NAME USER\n"
    "       tamrel-config sandbox wallet remove NAME\n"
    "       tamrel-config sandbox wallet list\n\n"
    "The sandbox's stand-in for an Oracle wallet (the external password store that mkstore\n"
    "fills): for database NAME, the account an external logon (/@NAME, --external-auth)\n"
    "becomes. It keeps the account's password digest as the simulated server does, never\n"
    "the password, in <home>/Sandbox/wallet (mode 0600); a password changed on the server\n"
    "afterwards makes the logon fail, as a stale wallet does. An external logon to a database\n"
    "without a credential fails with ORA-01017.\n\n"
    "  add      asks for USER's password on a terminal, or reads it from\n"
    "           TAMREL_SANDBOX_WALLET_PASSWORD; never from the command line\n"
    "  remove   forgets NAME's credential\n"
    "  list     one line per credential: NAME and USER\n\n"
    "example:\n"
    "  TAMREL_SANDBOX_WALLET_PASSWORD=change_on_install tamrel-config sandbox wallet add ORA19C SYS\n"
    "  tamrel-config install --service ORA19C --external-auth --mode sysdba ...\n\n"
    "exit codes: 0 done, 1 the database or the wallet file cannot be used, 2 usage error\n";

int Wallet(const Args& args) {
    if (WantsHelp(args))
        return Usage(kWalletUsage, false);
    const std::string action = args.size() > 1 ? args[1] : "";
    std::string error;
    if (action == "list" && args.size() == 2) {
        for (const auto& credential : sandbox::ListWalletCredentials())
            std::printf("%s\t%s\n", credential.service.c_str(), credential.user.c_str());
        return 0;
    }
    if (action == "remove" && args.size() == 3) {
        bool removed = false;
        if (!sandbox::RemoveWalletCredential(args[2], removed, &error)) {
            std::fprintf(stderr, "tamrel-config sandbox: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %s\n", args[2].c_str(), removed ? "credential removed" : "no credential in the wallet");
        return 0;
    }
    if (action != "add" || args.size() != 4)
        return Usage(kWalletUsage, true);
    std::string password;
    if (!ObtainPassword("sandbox wallet", "", "TAMREL_SANDBOX_WALLET_PASSWORD", /*offersFile=*/false, password, args[3],
                        args[2]))
        return 2;
    const bool added = sandbox::AddWalletCredential(args[2], args[3], password, &error);
    std::fill(password.begin(), password.end(), '\0');
    if (!added) {
        std::fprintf(stderr, "tamrel-config sandbox: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: external logons connect as %s\n", args[2].c_str(), args[3].c_str());
    return 0;
}

} // namespace

int CmdSandbox(const Args& args) {
    if (args.empty())
        return Usage(kUsage, true);
    const std::string& sub = args[0];
    if (sub == "--help" || sub == "-h" || sub == "help")
        return Usage(kUsage, false);
    if (sub == "init")
        return Init(args);
    if (sub == "list")
        return List(args);
    if (sub == "reset")
        return Reset(args);
    if (sub == "sql")
        return Sql(args);
    if (sub == "fault")
        return Fault(args);
    if (sub == "kill-sessions")
        return KillSessions(args);
    if (sub == "restart")
        return Restart(args);
    if (sub == "journal")
        return Journal(args);
    if (sub == "wallet")
        return Wallet(args);
    std::fprintf(stderr, "tamrel-config sandbox: unknown command '%s'\n\n", sub.c_str());
    return Usage(kUsage, true);
}

} // namespace tamrel::cli
