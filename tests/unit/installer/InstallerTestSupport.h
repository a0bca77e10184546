#pragma once
// Shared pieces of the installer tests: the fixture catalog scrambled into a home, an
// installer that records what it reports, and sandbox look-ups.
#include "installer/CCatalogInstaller.h"
#include "support/MessageRecorder.h"
#include "support/TempHome.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace tamrel::test {

// A sandbox database and an administrator account on it.
struct SandboxAccount {
    const char* service;
    const char* user;
    const char* password;
    int connectMode;
    const char* label; // the server version label the engine derives
    int major;
};

inline constexpr SandboxAccount kSys7{"ORA7", "SYS", "change_on_install", 0, "7", 7};
inline constexpr SandboxAccount kSys8{"ORA8", "SYS", "change_on_install", 0, "8", 8};
inline constexpr SandboxAccount kSys8i{"ORA8I", "SYS", "change_on_install", 0, "8i", 8};
inline constexpr SandboxAccount kSys9i{"ORA9I", "SYS", "change_on_install", 2, "9i", 9};
inline constexpr SandboxAccount kSys10g{"ORA10G", "SYS", "change_on_install", 2, "10g", 10};
inline constexpr SandboxAccount kSys19c{"ORA19C", "SYS", "change_on_install", 2, "10g", 19};
inline constexpr SandboxAccount kSystem9i{"ORA9I", "SYSTEM", "manager", 0, "9i", 9};

// Writes the readable fixture catalog of tests/fixtures/<name>, scrambled, to home/Config,
// once for every label ("@" in a path stands for the label).
void WriteFixtureCatalog(const std::filesystem::path& home, const std::string& name = "installer/catalog");
std::string ScrambleText(const std::string& plain);

class CDisplayRecorder : public IPhaseDisplay, public IProgressDisplay {
public:
    void SetPhaseText(const std::string& text) override;
    void SetRange(int high) override;
    void SetPosition(int position) override;
    void Step() override;
    void Show(bool visible) override;

    std::vector<std::string> Phases() const;
    std::string LastPhase() const;
    int Range() const { return m_nRange; }
    int Position() const { return m_nPosition; }
    bool Visible() const { return m_bVisible; }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_phases;
    int m_nRange = 0;
    int m_nPosition = 0;
    bool m_bVisible = false;
};

class CTestInstaller : public CCatalogInstaller {
public:
    CTestInstaller();

    void AppendLog(const std::string& text) override;
    bool PrepareTablespaces(COCISession* session) override;

    // Connects the DBA session as `account`; asserts on failure.
    bool Connect(const SandboxAccount& account);
    // Connect, tablespaces USERS/TEMP, service name, flags as an owner sets them, Install.
    bool Run(const SandboxAccount& account);

    std::vector<std::string> Log() const;

    using CCatalogInstaller::CreateTablespace;
    using CCatalogInstaller::PrepareTablespaceChoices;

    // Called for every log line before it is recorded (to set the abort flag at a point).
    std::function<void(const std::string&)> onLog;
    // Replaces the preparation step when set.
    std::function<bool()> onPrepare;
    CDisplayRecorder display;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_log;
};

// Runs `sql` as SYS with SYSDBA on `service` and returns the first column of each row.
std::vector<std::string> SandboxColumn(const std::string& service, const std::string& sql);
std::string SandboxScalar(const std::string& service, const std::string& sql);
// Adds a fault rule: statements containing `match` fail with ORA-`code` (or succeed with
// information) `times` times.
void AddFault(const std::string& service, const std::string& match, int code, bool withInfo = false, int times = 1);
// True when no rule with uses left remains (every rule was hit).
bool FaultsUsedUp(const std::string& service);

// A fresh home with the sandbox and the fixture catalog, and a message recorder.
class CInstallerTest : public ::testing::Test {
protected:
    CInstallerTest();
    CTempHome m_home;
    CMessageRecorder m_messages;
};

} // namespace tamrel::test
