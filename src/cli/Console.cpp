#include "cli/Console.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace tamrel::cli {

CConsole& CConsole::Instance() {
    static CConsole console;
    return console;
}

CConsole::CConsole() : m_bProgressTerminal(isatty(STDERR_FILENO) != 0) {}

bool CConsole::Interactive() const {
    return isatty(STDIN_FILENO) && isatty(STDERR_FILENO);
}

void CConsole::EraseLocked() {
    if (m_nProgressWidth == 0)
        return;
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(m_nProgressWidth), "");
    m_nProgressWidth = 0;
}

void CConsole::Out(const std::string& line) {
    if (m_bJson)
        return Err(line);
    std::lock_guard lock(m_mutex);
    EraseLocked();
    std::fflush(stderr);
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

void CConsole::Err(const std::string& line) {
    std::lock_guard lock(m_mutex);
    EraseLocked();
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void CConsole::Progress(const std::string& text) {
    if (!m_bProgressTerminal)
        return;
    std::lock_guard lock(m_mutex);
    std::string shown = text.size() > 78 ? text.substr(0, 78) : text;
    EraseLocked();
    std::fprintf(stderr, "%s", shown.c_str());
    std::fflush(stderr);
    m_nProgressWidth = shown.size();
}

void CConsole::ClearProgress() {
    std::lock_guard lock(m_mutex);
    EraseLocked();
    std::fflush(stderr);
}

bool AskTerminalYesNo(const std::string& question, bool& yes) {
    CConsole::Instance().ClearProgress();
    std::fprintf(stderr, "%s [y/N] ", question.c_str());
    std::fflush(stderr);
    std::string answer;
    if (!std::getline(std::cin, answer))
        return false;
    yes = answer == "y" || answer == "Y" || answer == "yes" || answer == "YES" || answer == "Yes";
    return true;
}

} // namespace tamrel::cli
