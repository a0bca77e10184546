#include "cli/RunOutput.h"

#include "cli/Console.h"
#include "installer/CatalogOwnerPassword.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tamrel::cli {

CRunOutput::CRunOutput(std::string service, bool prefixLines, const std::string& logDir)
    : m_strService(std::move(service)), m_strPrefix(prefixLines ? "[" + m_strService + "] " : "") {
    if (logDir.empty())
        return;
    std::filesystem::path path = std::filesystem::path(logDir) / LogFileName(m_strService);
    m_pFile = std::fopen(path.c_str(), "w");
    if (!m_pFile) {
        m_bLogOk = false;
        m_strLogError = "cannot create log file " + path.string() + ": " + std::strerror(errno);
    }
}

CRunOutput::~CRunOutput() {
    if (m_pFile)
        std::fclose(m_pFile);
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
    std::fprintf(m_pFile, "%s\n", line.c_str());
    std::fflush(m_pFile);
}

void CRunOutput::Log(const std::string& line) {
    std::string clean = Scrub(line);
    CConsole::Instance().Out(m_strPrefix + clean);
    WriteFile(clean);
}

void CRunOutput::Note(const std::string& line) {
    std::string clean = Scrub(line);
    CConsole::Instance().Err(m_strPrefix + clean);
    WriteFile(clean);
}

void CRunOutput::Progress(const std::string& phase, int position, int range) {
    std::string text = m_strService + ": " + phase;
    if (range > 0)
        text += " [" + std::to_string(position) + "/" + std::to_string(range) + "]";
    CConsole::Instance().Progress(Scrub(text));
}

} // namespace tamrel::cli
