#include "cli/DbaPassword.h"

#include "cli/CliOptions.h"
#include "cli/Console.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace tamrel::cli {
namespace {

void StripLineEnd(std::string& text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
}

bool ReadPasswordFile(const char* command, const std::string& path, std::string& password) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return UsageError(command, "cannot read the password file " + path), false;
    std::getline(in, password);
    StripLineEnd(password);
    return true;
}

bool PromptWithoutEcho(std::string& password) {
    CConsole::Instance().ClearProgress();
    std::fprintf(stderr, "Password: ");
    std::fflush(stderr);
    termios saved{};
    bool restore = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (restore) {
        termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    bool read = static_cast<bool>(std::getline(std::cin, password));
    if (restore)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fprintf(stderr, "\n");
    StripLineEnd(password);
    return read;
}

} // namespace

bool ObtainDbaPassword(const char* command, const std::string& passwordFile, std::string& password) {
    password.clear();
    if (!passwordFile.empty())
        return ReadPasswordFile(command, passwordFile, password);
    if (const char* value = std::getenv(kDbaPasswordVariable); value && *value) {
        password = value;
        return true;
    }
    if (isatty(STDIN_FILENO) && PromptWithoutEcho(password))
        return true;
    UsageError(command, std::string("no password: set ") + kDbaPasswordVariable +
                            ", give --password-file, or run on a terminal to be asked");
    return false;
}

} // namespace tamrel::cli
