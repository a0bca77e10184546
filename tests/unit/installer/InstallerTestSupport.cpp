#include "InstallerTestSupport.h"

#include "db/COCISession.h"
#include "db/sandbox/SandboxApi.h"
#include "deffile/ScrambleCodec.h"

namespace tamrel::test {
namespace fs = std::filesystem;

namespace {
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}
} // namespace

std::string ScrambleText(const std::string& plain) {
    std::string out(plain.size(), '\0');
    ScrambleBuffer(plain.data(), out.data(), static_cast<int>(plain.size()));
    return out;
}

void WriteFixtureCatalog(const fs::path& home, const std::string& name) {
    fs::path source = fs::path(TAMREL_FIXTURE_DIR) / name;
    for (const char* label : {"7", "8", "8i", "9i", "10g"}) {
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            if (!entry.is_regular_file())
                continue;
            std::string relative = fs::relative(entry.path(), source).generic_string();
            if (relative.find('@') == std::string::npos && std::string(label) != "7")
                continue;
            fs::path target = home / "Config" / ReplaceAll(relative, "@", label);
            fs::create_directories(target.parent_path());
            WriteFileBytes(target, ScrambleText(ReadFileBytes(entry.path())));
        }
    }
}

void CDisplayRecorder::SetPhaseText(const std::string& text) {
    std::lock_guard lock(m_mutex);
    m_phases.push_back(text);
}
void CDisplayRecorder::SetRange(int high) {
    m_nRange = high;
}
void CDisplayRecorder::SetPosition(int position) {
    m_nPosition = position;
}
void CDisplayRecorder::Step() {
    ++m_nPosition;
}
void CDisplayRecorder::Show(bool visible) {
    m_bVisible = visible;
}

std::vector<std::string> CDisplayRecorder::Phases() const {
    std::lock_guard lock(m_mutex);
    return m_phases;
}

std::string CDisplayRecorder::LastPhase() const {
    std::lock_guard lock(m_mutex);
    return m_phases.empty() ? std::string() : m_phases.back();
}

CTestInstaller::CTestInstaller() {
    SetPhaseCtrl(&display);
    SetProgressCtrl(&display);
}

void CTestInstaller::AppendLog(const std::string& text) {
    if (onLog)
        onLog(text);
    std::lock_guard lock(m_mutex);
    m_log.push_back(text);
}

bool CTestInstaller::PrepareTablespaces(COCISession* session) {
    return onPrepare ? onPrepare() : CCatalogInstaller::PrepareTablespaces(session);
}

bool CTestInstaller::Connect(const SandboxAccount& account) {
    std::string error;
    AdoptDbaSession(OpenSession(error, account.user, account.password, account.service, account.connectMode));
    EXPECT_NE(DbaSession(), nullptr) << error;
    m_bConnected = DbaSession() != nullptr;
    return m_bConnected;
}

bool CTestInstaller::Run(const SandboxAccount& account) {
    if (!DbaSession() && !Connect(account))
        return false;
    m_strDefaultTablespace = "USERS";
    m_strTemporaryTablespace = "TEMP";
    m_strServiceName = account.service;
    m_bAbort = false;
    m_bSucceeded = false;
    m_bRunning = true;
    bool result = Install();
    m_bRunning = false;
    return result;
}

std::vector<std::string> CTestInstaller::Log() const {
    std::lock_guard lock(m_mutex);
    return m_log;
}

std::vector<std::string> SandboxColumn(const std::string& service, const std::string& sql) {
    sandbox::SqlResult result = sandbox::RunAsSysdba(service, sql);
    EXPECT_EQ(result.status, 0) << sql << ": " << result.error.text;
    std::vector<std::string> values;
    for (const auto& row : result.rows)
        values.push_back(row.empty() || !row[0] ? std::string() : *row[0]);
    return values;
}

std::string SandboxScalar(const std::string& service, const std::string& sql) {
    std::vector<std::string> values = SandboxColumn(service, sql);
    return values.empty() ? std::string() : values.front();
}

void AddFault(const std::string& service, const std::string& match, int code, bool withInfo, int times) {
    sandbox::FaultRule rule;
    rule.match = match;
    rule.errorCode = code;
    rule.withInfo = withInfo;
    rule.timesLeft = times;
    std::string error;
    ASSERT_TRUE(sandbox::AddFaultRule(service, rule, &error)) << error;
}

bool FaultsUsedUp(const std::string& service) {
    std::vector<sandbox::FaultRule> rules;
    std::string error;
    EXPECT_TRUE(sandbox::ListFaultRules(service, rules, &error)) << error;
    for (const auto& rule : rules)
        if (rule.timesLeft != 0)
            return false;
    return true;
}

CInstallerTest::CInstallerTest() {
    WriteFixtureCatalog(m_home.Path());
    std::string error;
    EXPECT_TRUE(sandbox::EnsureSandbox(&error)) << error;
}

} // namespace tamrel::test
