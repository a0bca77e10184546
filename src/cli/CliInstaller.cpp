#include "cli/CliInstaller.h"

#include "cli/CliMessageService.h"
#include "cli/Console.h"
#include "cli/JsonReport.h"
#include "cli/RunOutput.h"
#include "cli/RunSummary.h"
#include "cli/UpgradeLossOutput.h"
#include "config/ConfigEntry.h"

namespace tamrel::cli {

CCliInstaller::CCliInstaller(CRunOutput& output) : m_output(output), m_display(output) {
    SetPhaseCtrl(&m_display);
    SetProgressCtrl(&m_display);
}

CCliInstaller::~CCliInstaller() {
    CConsole::Instance().ClearProgress();
}

void CCliInstaller::AppendLog(const std::string& text) {
    if (m_bPlanning)
        return;
    m_output.Log(text);
}

void CCliInstaller::SetTablespaceChoices(const TablespaceChoice& defaultChoice,
                                         const TablespaceChoice& temporaryChoice) {
    m_defaultChoice = defaultChoice;
    m_temporaryChoice = temporaryChoice;
}

bool CCliInstaller::PrepareTablespaces(COCISession* session) {
    if (m_defaultChoice && m_temporaryChoice)
        return PrepareTablespaceChoices(*m_defaultChoice, *m_temporaryChoice);
    // Nobody is asked in a batch: its log keeps which rows went.
    if (!m_bPlanning)
        m_droppedTables = ShowUpgradeLosses(session, ServerVersionLabel(), m_output).tables;
    return UseStoredTablespaces();
}

void CCliInstaller::OnStoredPasswordRead(const std::string& password) {
    m_output.AddSecret(password);
}

void CCliInstaller::CDisplay::SetPhaseText(const std::string& text) {
    m_strPhase = text;
    Render();
}

void CCliInstaller::CDisplay::SetRange(int high) {
    m_nRange = high;
    m_nPosition = 0;
    Render();
}

void CCliInstaller::CDisplay::SetPosition(int position) {
    m_nPosition = position;
    Render();
}

void CCliInstaller::CDisplay::Step() {
    ++m_nPosition;
    Render();
}

void CCliInstaller::CDisplay::Show(bool visible) {
    m_bVisible = visible;
    Render();
}

void CCliInstaller::CDisplay::Render() {
    m_output.Progress(m_strPhase, m_nPosition, m_bVisible ? m_nRange : 0);
}

} // namespace tamrel::cli

namespace tamrel::cli {

CRunTimer::CRunTimer(DatabaseResult& result) : m_result(result), m_start(std::chrono::steady_clock::now()) {
    m_result.startedAt = IsoTimeNow();
}

void CRunTimer::Finish(const CCatalogInstaller& engine, const CCliMessageService& messages) {
    m_result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    const RunReport& report = engine.Report();
    m_result.step = report.step;
    m_result.versionBefore = report.versionBefore;
    m_result.versionAfter = report.versionAfter;
    if (!m_result.succeeded) {
        m_result.oraText = messages.LastServerError();
        m_result.oraCode = OraCodeOf(m_result.oraText);
        // A refusal of our own before any installation (no server error, such as a
        // container's root) still says why in the result.
        if (m_result.reason.empty() && m_result.oraText.empty() && m_result.step == "connect")
            m_result.reason = messages.FirstError();
    }
}

} // namespace tamrel::cli
