#pragma once
// The installer owner of the command line: log lines to the run's output, phase and
// progress to the progress line, and the preparation step of install (create or use the
// chosen tablespaces) or of batch (use the stored ones).
#include "installer/CCatalogInstaller.h"
#include "installer/TablespacePlanner.h"
#include "installer/UpgradeLosses.h"

#include <chrono>
#include <optional>
#include <vector>

namespace tamrel::cli {

class CRunOutput;
class CCliMessageService;
struct DatabaseResult;

class CCliInstaller : public CCatalogInstaller {
public:
    explicit CCliInstaller(CRunOutput& output);
    ~CCliInstaller() override;

    void AppendLog(const std::string& text) override;
    void ClearLog() override {}
    bool PrepareTablespaces(COCISession* session) override;
    // While a plan is made the engine's log lines are left out: the plan is the output.
    void SetPlanning(bool planning) { m_bPlanning = planning; }

    // With choices, the preparation creates the new ones (install); without, it only logs
    // the stored tablespaces (batch).
    void SetTablespaceChoices(const TablespaceChoice& defaultChoice, const TablespaceChoice& temporaryChoice);
    // A run of a stored entry (batch) says before anything changes which rows its upgrade
    // loses, as install does before its question; these are the tables it found.
    const std::vector<DroppedTable>& DroppedTables() const { return m_droppedTables; }

protected:
    void OnStoredPasswordRead(const std::string& password) override;

private:
    class CDisplay : public IPhaseDisplay, public IProgressDisplay {
    public:
        explicit CDisplay(CRunOutput& output) : m_output(output) {}
        void SetPhaseText(const std::string& text) override;
        void SetRange(int high) override;
        void SetPosition(int position) override;
        void Step() override;
        void Show(bool visible) override;

    private:
        void Render();
        CRunOutput& m_output;
        std::string m_strPhase;
        int m_nRange = 0;
        int m_nPosition = 0;
        bool m_bVisible = false;
    };

    CRunOutput& m_output;
    CDisplay m_display;
    std::optional<TablespaceChoice> m_defaultChoice;
    std::optional<TablespaceChoice> m_temporaryChoice;
    bool m_bPlanning = false;
    std::vector<DroppedTable> m_droppedTables;
};

// Times one database's run and, when it ends, fills its result with what the engine and
// the run's messages report: the step it failed in, the server's error, the versions.
class CRunTimer {
public:
    explicit CRunTimer(DatabaseResult& result);
    void Finish(const CCatalogInstaller& engine, const CCliMessageService& messages);

private:
    DatabaseResult& m_result;
    std::chrono::steady_clock::time_point m_start;
};

} // namespace tamrel::cli
