#pragma once
// The message service of one installation run by the command line: messages are printed
// with their icon's meaning, the table scripts' Yes/No question is answered by the
// --on-script-error policy, every other question gets its default answer.
#include "cli/ConnectHint.h"
#include "common/MessageService.h"

#include <string>

namespace tamrel::cli {

class CRunOutput;

enum class ScriptErrorPolicy { Ask, Skip, Stop };

// "ask", "skip" or "stop"; false for anything else.
bool ParseScriptErrorPolicy(const std::string& text, ScriptErrorPolicy& policy);

class CCliMessageService : public IMessageService {
public:
    CCliMessageService(CRunOutput& output, ScriptErrorPolicy policy) : m_output(output), m_policy(policy) {}
    MsgAnswer Show(const Message& message) override;
    // The account install and info connect with, named by the advice after a failed
    // connection; without it the list file's entry for the service is named.
    void SetAccount(const std::string& user, const std::string& service) {
        m_account = {.user = user, .service = service, .stored = false};
    }

    // The first "ORA-" line of the last message that carried one (empty when none did).
    std::string LastServerError() const;
    // The first error message, on one line (empty when none came): why a run that the
    // server did not fail stopped, for example a refused container root.
    const std::string& FirstError() const { return m_strFirstError; }

private:
    MsgAnswer AnswerScriptError(const std::string& text);
    void AdviseOnConnectFailure(const std::string& text);

    CRunOutput& m_output;
    ScriptErrorPolicy m_policy;
    ConnectAccount m_account;
    std::string m_strLastServerError;
    std::string m_strFirstError;
};

// Message text as lines for a terminal: CR LF and lone CR become LF.
std::string TerminalText(const std::string& text);

} // namespace tamrel::cli
