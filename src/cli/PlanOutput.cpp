#include "cli/PlanOutput.h"

#include "cli/Console.h"

#include <cstdio>

namespace tamrel::cli {
namespace {

// A question's lines joined into one, so that each question stays one line.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace

void PrintPlan(const InstallPlan& plan, bool complete) {
    CConsole& console = CConsole::Instance();
    console.Out("");
    const std::string count = std::to_string(plan.statements.size()) + " statement(s)";
    console.Out("-- plan for " + plan.service + ": " + (complete ? count : "incomplete, stopped after " + count) +
                "; nothing was sent but queries");
    for (const auto& q : plan.questions)
        console.Out("-- question: " + OneLine(q.text) + " -> " + q.answer);
    size_t number = 0;
    for (const auto& s : plan.statements) {
        char head[32];
        std::snprintf(head, sizeof head, "%5zu ", ++number);
        std::string text = std::string(head) + s.user + ": " + s.sql;
        for (const auto& [name, value] : s.binds)
            text += "\n      -- bind " + name + " = '" + value + "'";
        console.Out(text);
    }
}

Json PlanJson(const InstallPlan& plan) {
    Json statements = Json::array();
    for (const auto& s : plan.statements) {
        Json one{{"user", s.user}, {"sql", s.sql}};
        if (!s.binds.empty()) {
            Json binds = Json::object();
            for (const auto& [name, value] : s.binds)
                binds[name] = value;
            one["binds"] = std::move(binds);
        }
        statements.push_back(std::move(one));
    }
    Json questions = Json::array();
    for (const auto& q : plan.questions)
        questions.push_back({{"text", q.text}, {"answer", q.answer}});
    return {{"service", plan.service}, {"statements", std::move(statements)}, {"questions", std::move(questions)}};
}

} // namespace tamrel::cli
