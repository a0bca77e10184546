#pragma once
// Where one database's installation writes: its log lines on stdout (prefixed with the
// service name when several databases run at once), its messages on stderr, both into
// its own log file with --log-dir, and the progress line. Known secrets are scrubbed
// from everything written. A log file starts with the program's version, the driver
// and the command line; every line of it carries an ISO 8601 time stamp. Under --quiet
// the terminal gets only errors and questions.
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tamrel::cli {

class CRunOutput {
public:
    CRunOutput(std::string service, bool prefixLines, const std::string& logDir);
    ~CRunOutput();
    CRunOutput(const CRunOutput&) = delete;
    CRunOutput& operator=(const CRunOutput&) = delete;

    // False (with LogError) when --log-dir was given and the file could not be created.
    bool LogOpened() const { return m_bLogOk; }
    const std::string& LogError() const { return m_strLogError; }
    const std::string& Service() const { return m_strService; }

    void Log(const std::string& line);
    // Messages: stderr and the log file. Under --quiet only errors, questions and answers
    // reach the terminal, and what `evenWhenQuiet` says belongs to a question.
    void Note(const std::string& line, bool evenWhenQuiet = false);
    void Progress(const std::string& phase, int position, int range);

    void AddSecret(const std::string& secret);
    std::string Scrub(const std::string& text) const;

    // True when DIR is a directory a log file can be created in; else the usage error.
    static bool CheckLogDir(const std::string& dir, std::string& error);

    // The file name a service's log gets: unsafe characters replaced, "(LOCAL)" as LOCAL.
    static std::string LogFileName(const std::string& service);

private:
    void WriteFile(const std::string& line);

    std::string m_strService;
    std::string m_strPrefix;
    std::FILE* m_pFile = nullptr;
    bool m_bLogOk = true;
    std::string m_strLogError;
    std::vector<std::string> m_secrets;
    mutable std::mutex m_mutex;
};

} // namespace tamrel::cli
