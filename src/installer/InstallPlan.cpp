#include "installer/InstallPlan.h"

#include "installer/CCatalogInstaller.h"

#include <functional>

namespace tamrel {
namespace {

// Notes every question (a message with a choice) and the answer `answers` gives it.
class CQuestionRecorder : public IMessageService {
public:
    CQuestionRecorder(IMessageService* answers, std::vector<PlanQuestion>& questions)
        : m_pAnswers(answers), m_questions(questions) {}

    MsgAnswer Show(const Message& message) override {
        MsgAnswer answer = m_pAnswers ? m_pAnswers->Show(message) : message.defaultAnswer;
        if (message.buttons != MsgButtons::Ok)
            m_questions.push_back({message.text, AnswerWord(answer)});
        return answer;
    }

private:
    IMessageService* m_pAnswers;
    std::vector<PlanQuestion>& m_questions;
};

} // namespace

bool PlanRun(CCatalogInstaller& engine, IMessageService* answers, InstallPlan& plan, const std::function<bool()>& run) {
    auto statements = std::make_shared<db::CStatementPlan>();
    CQuestionRecorder recorder(answers, plan.questions);
    bool made = false;
    {
        CScopedThreadMessageService scope(&recorder);
        engine.SetPlan(statements);
        made = run();
        engine.SetPlan(nullptr);
    }
    plan.statements.insert(plan.statements.end(), statements->Statements().begin(), statements->Statements().end());
    return made;
}

std::string AnswerWord(MsgAnswer answer) {
    switch (answer) {
    case MsgAnswer::Yes:
        return "yes";
    case MsgAnswer::No:
        return "no";
    case MsgAnswer::Cancel:
        return "cancel";
    case MsgAnswer::Ok:
        break;
    }
    return "ok";
}

bool PlanInstall(CCatalogInstaller& engine, IMessageService* answers, InstallPlan& plan) {
    plan.service = engine.ServiceName();
    return PlanRun(engine, answers, plan, [&engine] { return engine.Install(); });
}

bool PlanStoredEntry(CCatalogInstaller& engine, const std::string& service, IMessageService* answers,
                     InstallPlan& plan) {
    plan.service = service;
    return PlanRun(engine, answers, plan, [&engine, &service] { return engine.RunStoredEntry(service); });
}

} // namespace tamrel
