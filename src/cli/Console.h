#pragma once
// The terminal of tamrel-config, shared by concurrent installations: whole lines only,
// and a progress line on stderr (when stderr is a terminal) that log lines never tear.
// While the progress line shows, lines for the terminal are written in groups a few times
// a second, each group followed by the progress line again, so that it stays in view under
// a stream of log lines; it is cut to the terminal's width (followed on SIGWINCH) so that
// it never wraps. Lines for a file or a pipe are written at once.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace tamrel::cli {

class CConsole {
public:
    static CConsole& Instance();

    // One line on stdout (or stderr when stdout is reserved for JSON).
    void Out(const std::string& line);
    void Err(const std::string& line);
    // The progress line: "service: phase [pos/range]"; nothing when stderr is no terminal.
    void Progress(const std::string& text);
    void ClearProgress();
    // While a question waits for its answer, the progress line is not drawn.
    void PauseProgress(bool paused);

    void SetJsonMode(bool json) { m_bJson = json; }
    bool JsonMode() const { return m_bJson; }
    bool Interactive() const; // stdin and stderr are terminals

    // Held while a question is asked, so that concurrent questions come one at a time.
    std::mutex& QuestionMutex() { return m_questionMutex; }

private:
    using Clock = std::chrono::steady_clock;

    CConsole();
    void Write(std::FILE* stream, const std::string& line);
    void EraseLocked();
    void DrawLocked();
    // The held lines, then the progress line again.
    void FlushLocked(bool redraw);
    // Flushes now when the last drawing is old enough, else leaves it to the redraw thread.
    void RequestDrawLocked();
    void RedrawLoop();

    struct HeldLine {
        std::FILE* stream;
        std::string text;
    };

    std::mutex m_mutex;
    std::mutex m_questionMutex;
    std::condition_variable m_wake;
    bool m_bJson = false;
    bool m_bProgressTerminal = false; // stderr is a terminal
    bool m_bOutTerminal = false;
    bool m_bShown = false;
    bool m_bPending = false;
    bool m_bPaused = false;
    bool m_bThreadStarted = false;
    std::string m_strProgress; // the line to show; empty when none
    size_t m_nColumns = 0;     // 0 until read from the terminal
    Clock::time_point m_lastDraw{};
    std::vector<HeldLine> m_held;
};

// `text` cut to at most `columns` terminal columns, whole UTF-8 characters only (East Asian
// wide characters count two).
std::string CutToColumns(const std::string& text, size_t columns);

// Reads one answer line from the terminal ("y"/"yes" is Yes); false at end of input.
bool AskTerminalYesNo(const std::string& question, bool& yes);

} // namespace tamrel::cli
