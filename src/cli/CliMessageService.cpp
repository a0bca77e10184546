#include "cli/CliMessageService.h"

#include "cli/Console.h"
#include "cli/JsonReport.h"
#include "cli/RunOutput.h"
#include "config/ConfigList.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <algorithm>
#include <iterator>
#include <mutex>

namespace tamrel::cli {

bool ParseScriptErrorPolicy(const std::string& text, ScriptErrorPolicy& policy) {
    if (text == "ask")
        policy = ScriptErrorPolicy::Ask;
    else if (text == "skip")
        policy = ScriptErrorPolicy::Skip;
    else if (text == "stop")
        policy = ScriptErrorPolicy::Stop;
    else
        return false;
    return true;
}

std::string TerminalText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

namespace {
bool IsScriptErrorQuestion(const Message& message) {
    const std::string tail = LoadStr(str::kAskContinueInstallation);
    return message.buttons == MsgButtons::YesNo && message.text.size() >= tail.size() &&
           message.text.compare(message.text.size() - tail.size(), tail.size(), tail) == 0;
}
} // namespace

std::string CCliMessageService::LastServerError() const {
    return m_strLastServerError;
}

MsgAnswer CCliMessageService::Show(const Message& message) {
    if (size_t at = message.text.find("ORA-"); at != std::string::npos) {
        size_t end = message.text.find_first_of("\r\n", at);
        m_strLastServerError = m_output.Scrub(message.text.substr(at, end == std::string::npos ? end : end - at));
    }
    if (IsScriptErrorQuestion(message))
        return AnswerScriptError(message.text);
    const char* label = IconLabel(message.icon);
    // Database errors come in boxes without icon; they are errors all the same.
    std::string prefix = *label ? std::string(label) + ": " : std::string("error: ");
    m_output.Note(prefix + TerminalText(message.text));
    if (prefix == "error: ") {
        NoteFailure(m_output.Scrub(TerminalText(message.text)));
        if (m_strFirstError.empty()) {
            CKeptMessages oneLine;
            oneLine.Show(message);
            m_strFirstError = m_output.Scrub(oneLine.First());
        }
    }
    AdviseOnConnectFailure(message.text);
    return message.defaultAnswer;
}

void CCliMessageService::AdviseOnConnectFailure(const std::string& text) {
    auto startsWith = [&](int id) { return text.rfind(LoadStr(id) + "\n\n", 0) == 0; };
    if (!startsWith(str::kConnectionFailure) && !startsWith(str::kCannotConnectToDbms))
        return;
    ConnectAccount account = m_account;
    if (account.service.empty()) {
        account = {{}, m_output.Service(), true};
        ConfigEntry entry{};
        if (ReadConfigEntry(account.service, entry))
            account.user = ConfigFieldText(entry.szUserName);
        std::fill(std::begin(entry.szPassword), std::end(entry.szPassword), '\0');
    }
    if (std::string hint = ConnectFailureHint(text, account); !hint.empty())
        m_output.Note(hint);
}

MsgAnswer CCliMessageService::AnswerScriptError(const std::string& text) {
    std::string shown = TerminalText(text);
    ScriptErrorPolicy policy = m_policy;
    if (policy == ScriptErrorPolicy::Ask && !CConsole::Instance().Interactive())
        policy = ScriptErrorPolicy::Stop;
    if (policy == ScriptErrorPolicy::Ask) {
        std::lock_guard lock(CConsole::Instance().QuestionMutex());
        m_output.Note("question: " + shown);
        bool yes = false;
        if (!AskTerminalYesNo("[" + m_output.Service() + "] continue with the next script?", yes))
            yes = false;
        m_output.Note(yes ? "answer: yes, the rest of this script is skipped" : "answer: no, the installation stops");
        return yes ? MsgAnswer::Yes : MsgAnswer::No;
    }
    m_output.Note("error: " + shown);
    m_output.Note(policy == ScriptErrorPolicy::Skip ? "answer: yes (--on-script-error skip), the rest of this "
                                                      "script is skipped"
                                                    : "answer: no (--on-script-error stop), the installation stops");
    return policy == ScriptErrorPolicy::Skip ? MsgAnswer::Yes : MsgAnswer::No;
}

} // namespace tamrel::cli
