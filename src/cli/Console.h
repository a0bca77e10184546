#pragma once
// The terminal of tamrel-config, shared by concurrent installations: whole lines only,
// and a progress line on stderr (when stderr is a terminal) that log lines never tear.
#include <mutex>
#include <string>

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

    void SetJsonMode(bool json) { m_bJson = json; }
    bool JsonMode() const { return m_bJson; }
    bool Interactive() const; // stdin and stderr are terminals

    // Held while a question is asked, so that concurrent questions come one at a time.
    std::mutex& QuestionMutex() { return m_questionMutex; }

private:
    CConsole();
    void EraseLocked();

    std::mutex m_mutex;
    std::mutex m_questionMutex;
    bool m_bJson = false;
    bool m_bProgressTerminal = false;
    size_t m_nProgressWidth = 0;
};

// Reads one answer line from the terminal ("y"/"yes" is Yes); false at end of input.
bool AskTerminalYesNo(const std::string& question, bool& yes);

} // namespace tamrel::cli
