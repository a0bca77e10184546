#include "cli/DbaPassword.h"

#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "common/ProcessSecrets.h"
#include "common/SecretFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <termios.h>
#include <unistd.h>

namespace tamrel::cli {
namespace {

void StripLineEnd(std::string& text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
}

bool ReadPasswordFile(const char* command, const std::string& path, std::string& password) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return UsageError(command, "the password file " + path +
                                       " is a folder; give a file whose first line is "
                                       "the password"),
               false;
    const SecretFileRead read = ReadSecretFile(path, password);
    if (read.failure == SecretFileRead::Failure::Blank)
        return UsageError(command, "the password file " + path +
                                       " is empty or its first line is blank; put the password on its first line"),
               false;
    if (read.failure == SecretFileRead::Failure::Open)
        return UsageError(command, "cannot read the password file " + path + ": " + read.systemError), false;
    if (!read.ok)
        return UsageError(command, "the password file " + path + " is not a regular file"), false;
    // As for the list file: a password others can read is no longer the administrator's.
    if (!read.looseMode.empty())
        std::fprintf(stderr,
                     "warning: the password file %s can be read or changed by other users (mode %s): make it "
                     "private (chmod 600)\n",
                     path.c_str(), read.looseMode.c_str());
    return true;
}

// The terminal's settings before echo was turned off, for the signal path to restore.
termios g_savedTerminal{};
std::atomic<int> g_echoOff{0}; // lock-free: read by the signal handler
const int kPromptSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Ctrl-C or a signal at the prompt: echo back on (tcsetattr is async-signal-safe), then the
// signal's default action, so the shell sees the program end by it.
std::atomic<int> g_promptSignal{0}; // the signal that ended the prompt, for the read's caller

void RestoreTerminalAndDie(int signal) {
    g_promptSignal = signal;
    if (g_echoOff)
        tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
    const char newline = '\n';
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, &newline, 1);
    std::signal(signal, SIG_DFL);
    raise(signal);
}

class CPromptSignals {
public:
    CPromptSignals() {
        struct sigaction action {};
        action.sa_handler = RestoreTerminalAndDie;
        sigemptyset(&action.sa_mask);
        for (int s : kPromptSignals)
            sigaddset(&action.sa_mask, s);
        for (size_t i = 0; i < std::size(kPromptSignals); ++i) {
            sigaction(kPromptSignals[i], nullptr, &m_previous[i]);
            if (m_previous[i].sa_handler != SIG_IGN)
                sigaction(kPromptSignals[i], &action, nullptr);
        }
    }
    ~CPromptSignals() {
        for (size_t i = 0; i < std::size(kPromptSignals); ++i)
            sigaction(kPromptSignals[i], &m_previous[i], nullptr);
    }
    CPromptSignals(const CPromptSignals&) = delete;
    CPromptSignals& operator=(const CPromptSignals&) = delete;

private:
    struct sigaction m_previous[std::size(kPromptSignals)]{};
};

bool PromptWithoutEcho(const std::string& prompt, std::string& password) {
    CConsole::Instance().ClearProgress();
    std::fprintf(stderr, "%s", prompt.c_str());
    std::fflush(stderr);
    CPromptSignals signals;
    if (tcgetattr(STDIN_FILENO, &g_savedTerminal) == 0) {
        termios quiet = g_savedTerminal;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        g_echoOff = 1;
        if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0)
            g_echoOff = 0;
    }
    bool read = static_cast<bool>(std::getline(std::cin, password));
    if (!read && errno == EINTR) {
        // A signal cut the read short. Its handler ends the program; where a sanitizer
        // delivers it only later, give it the moment, then end by that signal here.
        for (int i = 0; i < 200 && !g_promptSignal; ++i)
            usleep(1000);
        if (const int signal = g_promptSignal.load())
            RestoreTerminalAndDie(signal);
    }
    if (g_echoOff)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
    g_echoOff = 0;
    std::fprintf(stderr, "\n");
    StripLineEnd(password);
    return read;
}

} // namespace

std::string PasswordPrompt(const std::string& user, const std::string& service) {
    if (user.empty())
        return "Password: ";
    return "Password for " + user + (service.empty() ? "" : "@" + service) + ": ";
}

std::string PasswordSourcesText(const char* variable, bool offersFile) {
    return std::string(offersFile ? "--password-file F (its first line), " : "") + variable +
           ", or a prompt without echo on a terminal";
}

bool ObtainDbaPassword(const char* command, const std::string& passwordFile, std::string& password,
                       const std::string& user, const std::string& service) {
    return ObtainPassword(command, passwordFile, kDbaPasswordVariable, /*offersFile=*/true, password, user, service);
}

bool ObtainPassword(const char* command, const std::string& passwordFile, const char* variable, bool offersFile,
                    std::string& password, const std::string& user, const std::string& service) {
    password.clear();
    if (!passwordFile.empty())
        return ReadPasswordFile(command, passwordFile, password);
    if (std::string value = TakeSecretVariable(variable); !value.empty()) {
        password = value;
        WipeString(value);
        return true;
    }
    if (!isatty(STDIN_FILENO)) {
        UsageError(command, std::string("no password: set ") + variable + (offersFile ? ", give --password-file" : "") +
                                ", or run on a terminal to be asked");
        return false;
    }
    if (!PromptWithoutEcho(PasswordPrompt(user, service), password)) {
        UsageError(command, "no password: the input ended before one was typed");
        return false;
    }
    if (password.empty()) {
        UsageError(command, "no password: an empty one was typed; type the administrator's password");
        return false;
    }
    return true;
}

} // namespace tamrel::cli
