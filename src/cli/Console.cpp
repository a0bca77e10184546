#include "cli/Console.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace tamrel::cli {

namespace {

// Redraws after log lines at most this often; what the eye needs, not what the log allows.
constexpr auto kRedrawInterval = std::chrono::milliseconds(200);

volatile std::sig_atomic_t g_resized = 0;

void OnWindowChange(int) {
    g_resized = 1;
}

size_t TerminalColumns() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

} // namespace

std::string CutToColumns(const std::string& text, size_t columns) {
    size_t used = 0, i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (i + length > text.size())
            break;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        size_t width = IsWide(c) ? 2 : 1;
        if (used + width > columns)
            break;
        used += width;
        i += length;
    }
    return text.substr(0, i);
}

CConsole& CConsole::Instance() {
    // Never destroyed: the redraw thread may still run while static objects go away.
    static CConsole* console = new CConsole;
    return *console;
}

CConsole::CConsole() : m_bProgressTerminal(isatty(STDERR_FILENO) != 0), m_bOutTerminal(isatty(STDOUT_FILENO) != 0) {}

bool CConsole::Interactive() const {
    return isatty(STDIN_FILENO) && isatty(STDERR_FILENO);
}

void CConsole::EraseLocked() {
    if (!m_bShown)
        return;
    std::fputs("\r\033[K", stderr);
    m_bShown = false;
}

void CConsole::DrawLocked() {
    m_bPending = false;
    if (m_bPaused || m_strProgress.empty())
        return;
    if (m_nColumns == 0 || g_resized) {
        g_resized = 0;
        m_nColumns = TerminalColumns();
    }
    // One column short of the width: a line that fills the last column wraps on some terminals.
    std::string shown = CutToColumns(m_strProgress, m_nColumns - 1);
    std::fprintf(stderr, "\r%s\033[K", shown.c_str());
    std::fflush(stderr);
    m_bShown = true;
    m_lastDraw = Clock::now();
}

void CConsole::FlushLocked(bool redraw) {
    if (!m_held.empty()) {
        EraseLocked();
        std::fflush(stderr);
        for (const HeldLine& line : m_held) {
            std::fprintf(line.stream, "%s\n", line.text.c_str());
            std::fflush(line.stream);
        }
        m_held.clear();
    }
    if (redraw)
        DrawLocked();
    else
        m_bPending = false;
}

void CConsole::RequestDrawLocked() {
    if (Clock::now() - m_lastDraw >= kRedrawInterval) {
        FlushLocked(true);
        return;
    }
    m_bPending = true;
    m_wake.notify_one();
}

void CConsole::RedrawLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait_for(lock, std::chrono::milliseconds(50));
        if (g_resized && m_bShown) {
            EraseLocked();
            DrawLocked();
        }
        if (m_bPending && Clock::now() - m_lastDraw >= kRedrawInterval)
            FlushLocked(true);
    }
}

void CConsole::Write(std::FILE* stream, const std::string& line) {
    std::lock_guard lock(m_mutex);
    bool terminal = stream == stderr ? m_bProgressTerminal : m_bOutTerminal;
    if (terminal && !m_strProgress.empty() && !m_bPaused) {
        m_held.push_back({stream, line});
        RequestDrawLocked();
        return;
    }
    FlushLocked(false);
    if (terminal)
        EraseLocked();
    std::fflush(stderr);
    std::fprintf(stream, "%s\n", line.c_str());
    std::fflush(stream);
}

void CConsole::Out(const std::string& line) {
    Write(m_bJson ? stderr : stdout, line);
}

void CConsole::Err(const std::string& line) {
    Write(stderr, line);
}

void CConsole::Progress(const std::string& text) {
    if (!m_bProgressTerminal)
        return;
    std::lock_guard lock(m_mutex);
    if (!m_bThreadStarted) {
        m_bThreadStarted = true;
        struct sigaction action {};
        action.sa_handler = OnWindowChange;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGWINCH, &action, nullptr);
        // Held lines are not lost when the program ends without clearing the line.
        std::atexit([] { CConsole::Instance().ClearProgress(); });
        std::thread([this] { RedrawLoop(); }).detach();
    }
    bool first = m_strProgress.empty();
    m_strProgress = text;
    if (first)
        FlushLocked(true);
    else
        RequestDrawLocked();
}

void CConsole::ClearProgress() {
    std::lock_guard lock(m_mutex);
    FlushLocked(false);
    EraseLocked();
    m_strProgress.clear();
    std::fflush(stderr);
}

void CConsole::PauseProgress(bool paused) {
    std::lock_guard lock(m_mutex);
    m_bPaused = paused;
    if (paused) {
        FlushLocked(false);
        EraseLocked();
        std::fflush(stderr);
    } else if (!m_strProgress.empty()) {
        RequestDrawLocked();
    }
}

bool AskTerminalYesNo(const std::string& question, bool& yes) {
    CConsole::Instance().PauseProgress(true);
    std::fprintf(stderr, "%s [y/N] ", question.c_str());
    std::fflush(stderr);
    std::string answer;
    bool read = static_cast<bool>(std::getline(std::cin, answer));
    CConsole::Instance().PauseProgress(false);
    if (!read)
        return false;
    yes = answer == "y" || answer == "Y" || answer == "yes" || answer == "YES" || answer == "Yes";
    return true;
}

} // namespace tamrel::cli
