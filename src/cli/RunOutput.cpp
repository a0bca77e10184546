#include "cli/RunOutput.h"

#include "cli/Console.h"
#include "cli/RunContext.h"
#if __has_include("common/Version.h")
#include "common/Version.h" // TAMREL_VERSION; older build files define it on the command line
#endif
#include "cli/RunLogFile.h"
#include "common/SecretFile.h"
#include "installer/CatalogOwnerPassword.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <unistd.h>

namespace tamrel::cli {
namespace {

// ISO 8601 local time with milliseconds and the UTC offset: 2026-03-01T14:05:09.042+01:00.
std::string TimeStamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    int millis =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char date[32], zone[8];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    std::strftime(zone, sizeof zone, "%z", &local); // +hhmm
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03d%.3s:%.2s", date, millis, zone, zone + 3);
    return out;
}

// Lines the terminal still shows under --quiet: errors and questions (with their answers).
bool ShownWhenQuiet(const std::string& line) {
    for (const char* kind : {"error:", "question:", "answer:"})
        if (line.rfind(kind, 0) == 0)
            return true;
    return false;
}

} // namespace

bool CRunOutput::CheckLogDir(const std::string& dir, std::string& error) {
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) {
        error = "--log-dir " + dir + " is not a directory";
        return false;
    }
    // Permissions alone do not tell (root, read-only mounts): a file is made and removed.
    std::string probe = (std::filesystem::path(dir) / ".tamrel-log-check-XXXXXX").string();
    int fd = mkstemp(probe.data());
    if (fd < 0) {
        error = "--log-dir " + dir + " cannot be written: " + std::strerror(errno);
        return false;
    }
    close(fd);
    std::filesystem::remove(probe, ec);
    return true;
}

CRunOutput::CRunOutput(std::string service, bool prefixLines, const std::string& logDir)
    : m_strService(std::move(service)), m_strPrefix(prefixLines ? "[" + m_strService + "] " : "") {
    if (logDir.empty())
        return;
    std::string error;
    const int fd = OpenRunLog(logDir, LogFileName(m_strService), error);
    m_pFile = fd < 0 ? nullptr : fdopen(fd, "w");
    if (!m_pFile) {
        if (fd >= 0)
            close(fd);
        m_bLogOk = false;
        m_strLogError = error.empty() ? "cannot create a log file in " + logDir : error;
        return;
    }
    WriteFile(std::string("tamrel-config ") + TAMREL_VERSION);
    WriteFile("driver: " + DriverDescription());
    WriteFile("command: " + CommandLineText());
}

CRunOutput::~CRunOutput() {
    if (m_pFile)
        std::fclose(m_pFile);
    for (auto& secret : m_secrets)
        WipeString(secret);
}

std::string CRunOutput::LogFileName(const std::string& service) {
    std::string name;
    for (char c : service) {
        bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.';
        name += safe ? c : '_';
    }
    if (service.empty() || service == "(LOCAL)")
        name = "LOCAL";
    if (name.find_first_not_of('.') == std::string::npos)
        name = "_" + name;
    return name + ".log";
}

void CRunOutput::AddSecret(const std::string& secret) {
    std::lock_guard lock(m_mutex);
    if (!secret.empty())
        m_secrets.push_back(secret);
}

std::string CRunOutput::Scrub(const std::string& text) const {
    std::string out = ScrubCatalogOwnerPassword(text);
    std::lock_guard lock(m_mutex);
    for (const auto& secret : m_secrets)
        for (size_t pos = out.find(secret); pos != std::string::npos; pos = out.find(secret, pos + 8))
            out.replace(pos, secret.size(), "********");
    return out;
}

void CRunOutput::WriteFile(const std::string& line) {
    if (!m_pFile)
        return;
    std::lock_guard lock(m_mutex);
    std::fprintf(m_pFile, "%s %s\n", TimeStamp().c_str(), line.c_str());
    std::fflush(m_pFile);
}

void CRunOutput::Log(const std::string& line) {
    std::string clean = Scrub(line);
    if (!Quiet())
        CConsole::Instance().Out(m_strPrefix + clean);
    WriteFile(clean);
}

void CRunOutput::Note(const std::string& line, bool evenWhenQuiet) {
    std::string clean = Scrub(line);
    if (!Quiet() || evenWhenQuiet || ShownWhenQuiet(clean))
        CConsole::Instance().Err(m_strPrefix + clean);
    WriteFile(clean);
}

void CRunOutput::Progress(const std::string& phase, int position, int range) {
    if (Quiet())
        return;
    std::string text = m_strService + ": " + phase;
    if (range > 0)
        text += " [" + std::to_string(position) + "/" + std::to_string(range) + "]";
    CConsole::Instance().Progress(Scrub(text));
}

} // namespace tamrel::cli
