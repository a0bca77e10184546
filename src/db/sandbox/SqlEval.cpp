#include "db/sandbox/SqlEval.h"

#include "db/sandbox/OraError.h"
#include "db/sandbox/SandboxSeeder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace tamrel::sandbox {
namespace {

Value Bool(bool b) {
    return std::string(b ? "1" : "0");
}

bool AsNumber(const std::string& s, double& out) {
    if (s.empty())
        return false;
    const char* begin = s.c_str();
    char* end = nullptr;
    out = std::strtod(begin, &end);
    while (end && *end == ' ')
        ++end;
    return end && *end == '\0' && !std::isspace(static_cast<unsigned char>(s[0]));
}

double Number(const Value& v) {
    double d = 0;
    if (!v || !AsNumber(*v, d))
        ThrowOra(1722);
    return d;
}

bool IsPseudoColumn(const std::string& name) {
    return name == "ROWNUM" || name == "SYSDATE" || name == "USER" || name == "UID" || name == "SYSTIMESTAMP" ||
           name == "LEVEL" || name == "ROWID";
}

Value Pseudo(const std::string& name, const EvalEnv& env) {
    if (name == "ROWNUM")
        return std::to_string(env.rownum);
    if (name == "SYSDATE" || name == "SYSTIMESTAMP")
        return TodayText();
    if (name == "USER")
        return env.ctx ? env.ctx->session.schema : std::string();
    if (name == "UID")
        return std::string("0");
    return std::nullopt;
}

Value Aggregate(const Expr& e, const EvalEnv& env) {
    const auto& rows = *env.group;
    if (e.text == "COUNT" && e.star)
        return std::to_string(rows.size());
    std::vector<Value> values;
    std::set<std::string> seen;
    for (const Row* r : rows) {
        EvalEnv one = env;
        one.row = r;
        one.group = nullptr;
        Value v = e.args.empty() ? Value() : Eval(e.args[0], one);
        if (!v)
            continue;
        if (e.distinct && !seen.insert(*v).second)
            continue;
        values.push_back(v);
    }
    if (e.text == "COUNT")
        return std::to_string(values.size());
    if (values.empty())
        return std::nullopt;
    if (e.text == "MAX" || e.text == "MIN") {
        Value best = values[0];
        for (auto& v : values) {
            int c = CompareValues(v, best);
            if ((e.text == "MAX" && c > 0) || (e.text == "MIN" && c < 0))
                best = v;
        }
        return best;
    }
    double sum = 0;
    for (auto& v : values)
        sum += Number(v);
    return FormatNumber(e.text == "AVG" ? sum / static_cast<double>(values.size()) : sum);
}

std::string Trim(const std::string& s, bool left, bool right) {
    size_t b = 0, e = s.size();
    if (left)
        while (b < e && s[b] == ' ')
            ++b;
    if (right)
        while (e > b && s[e - 1] == ' ')
            --e;
    return s.substr(b, e - b);
}

// SYS_CONTEXT('USERENV', parameter) from the session and its container.
Value UserEnv(const CExecContext& ctx, const Value& space, const Value& parameter) {
    if (!space || ToUpper(*space) != "USERENV")
        return std::nullopt;
    const std::string p = parameter ? ToUpper(*parameter) : std::string();
    if (p == "CON_NAME" || p == "CON_ID") {
        if (ctx.Code() < 121)
            ThrowOra(2003);
        return p == "CON_NAME" ? ctx.db.ContainerName() : std::to_string(ctx.db.ConId());
    }
    if (p == "SESSION_USER")
        return ctx.session.user;
    if (p == "ISDBA")
        return std::string(ctx.session.sysdba ? "TRUE" : "FALSE");
    return ctx.session.schema;
}

Value Function(const Expr& e, const EvalEnv& env) {
    if (IsAggregate(e.text)) {
        if (!env.group)
            ThrowOra(937);
        return Aggregate(e, env);
    }
    std::vector<Value> a;
    for (auto& arg : e.args)
        a.push_back(Eval(arg, env));
    const std::string& f = e.text;
    auto need = [&](size_t n) {
        if (a.size() < n)
            ThrowOra(938);
    };
    if (f == "UPPER" || f == "LOWER") {
        need(1);
        if (!a[0])
            return a[0];
        std::string s = *a[0];
        for (char& c : s)
            c = static_cast<char>(f == "UPPER" ? std::toupper(static_cast<unsigned char>(c))
                                               : std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    if (f == "NVL")
        return need(2), a[0] ? a[0] : a[1];
    if (f == "NVL2")
        return need(3), a[0] ? a[1] : a[2];
    if (f == "COALESCE") {
        for (auto& v : a)
            if (v)
                return v;
        return std::nullopt;
    }
    if (f == "TO_CHAR" || f == "TO_DATE" || f == "CHR")
        return need(1), a[0];
    if (f == "TO_NUMBER")
        return need(1), a[0] ? Value(FormatNumber(Number(a[0]))) : a[0];
    if (f == "LENGTH")
        return need(1), a[0] && !a[0]->empty() ? Value(std::to_string(a[0]->size())) : Value();
    if (f == "TRIM" || f == "LTRIM" || f == "RTRIM")
        return need(1), a[0] ? Value(Trim(*a[0], f != "RTRIM", f != "LTRIM")) : a[0];
    if (f == "SUBSTR") {
        need(2);
        if (!a[0] || !a[1])
            return std::nullopt;
        long long len = static_cast<long long>(a[0]->size());
        long long start = static_cast<long long>(Number(a[1]));
        if (start < 0)
            start = len + start + 1;
        if (start == 0)
            start = 1;
        long long count = a.size() > 2 && a[2] ? static_cast<long long>(Number(a[2])) : len;
        if (start > len || count <= 0)
            return std::nullopt;
        return a[0]->substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
    }
    if (f == "INSTR") {
        need(2);
        if (!a[0] || !a[1])
            return std::nullopt;
        return std::to_string(a[0]->find(*a[1]) == std::string::npos ? 0 : a[0]->find(*a[1]) + 1);
    }
    if (f == "REPLACE") {
        need(2);
        if (!a[0])
            return a[0];
        std::string s = *a[0], from = a[1].value_or(""), to = a.size() > 2 ? a[2].value_or("") : "";
        if (from.empty())
            return s;
        for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
            s.replace(p, from.size(), to);
        return s;
    }
    if (f == "CONCAT")
        return need(2), Value(a[0].value_or("") + a[1].value_or(""));
    if (f == "ABS")
        return need(1), a[0] ? Value(FormatNumber(std::fabs(Number(a[0])))) : a[0];
    if (f == "ROUND" || f == "TRUNC" || f == "FLOOR" || f == "CEIL") {
        need(1);
        if (!a[0])
            return a[0];
        double d = Number(a[0]);
        double r = f == "ROUND"   ? std::round(d)
                   : f == "CEIL"  ? std::ceil(d)
                   : f == "FLOOR" ? std::floor(d)
                                  : std::trunc(d);
        return FormatNumber(r);
    }
    if (f == "DECODE") {
        need(3);
        size_t i = 1;
        for (; i + 1 < a.size(); i += 2)
            if ((!a[0] && !a[i]) || (a[0] && a[i] && CompareValues(a[0], a[i]) == 0))
                return a[i + 1];
        return i < a.size() ? a[i] : std::nullopt;
    }
    if (f == "GREATEST" || f == "LEAST") {
        need(1);
        Value best = a[0];
        for (auto& v : a) {
            if (!v)
                return std::nullopt;
            int c = CompareValues(v, best);
            if ((f == "GREATEST" && c > 0) || (f == "LEAST" && c < 0))
                best = v;
        }
        return best;
    }
    if (f == "SYS_CONTEXT" && a.size() >= 2 && env.ctx)
        return UserEnv(*env.ctx, a[0], a[1]);
    if (f == "SYS_CONTEXT" || f == "USERENV")
        return env.ctx ? Value(env.ctx->session.schema) : std::nullopt;
    ThrowOra(904, f);
}

Value Binary(const Expr& e, const EvalEnv& env) {
    const std::string& op = e.text;
    if (op == "AND" || op == "OR") {
        Value l = Eval(e.args[0], env);
        if (op == "AND" && l && !IsTrue(l))
            return Bool(false);
        if (op == "OR" && IsTrue(l))
            return Bool(true);
        Value r = Eval(e.args[1], env);
        if (op == "AND")
            return (!r) ? std::nullopt : (!IsTrue(r) ? Bool(false) : (l ? Bool(true) : std::nullopt));
        return IsTrue(r) ? Bool(true) : ((!l || !r) ? std::nullopt : Bool(false));
    }
    Value l = Eval(e.args[0], env), r = Eval(e.args[1], env);
    if (op == "||")
        return l.value_or("") + r.value_or("");
    if (!l || !r)
        return std::nullopt;
    if (op == "+")
        return FormatNumber(Number(l) + Number(r));
    if (op == "-")
        return FormatNumber(Number(l) - Number(r));
    if (op == "*")
        return FormatNumber(Number(l) * Number(r));
    if (op == "/") {
        double d = Number(r);
        if (d == 0)
            ThrowOra(1476);
        return FormatNumber(Number(l) / d);
    }
    int c = CompareValues(l, r);
    if (op == "=")
        return Bool(c == 0);
    if (op == "<>")
        return Bool(c != 0);
    if (op == "<")
        return Bool(c < 0);
    if (op == ">")
        return Bool(c > 0);
    if (op == "<=")
        return Bool(c <= 0);
    return Bool(c >= 0);
}

} // namespace

std::string FormatNumber(double d) {
    if (std::fabs(d) < 1e15 && d == std::floor(d))
        return std::to_string(static_cast<long long>(d));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

bool IsTrue(const Value& v) {
    return v && *v == "1";
}

int CompareValues(const Value& a, const Value& b) {
    if (!a || !b)
        return a ? -1 : (b ? 1 : 0);
    double x, y;
    if (AsNumber(*a, x) && AsNumber(*b, y))
        return x < y ? -1 : (x > y ? 1 : 0);
    return a->compare(*b) < 0 ? -1 : (a->compare(*b) > 0 ? 1 : 0);
}

bool LikeMatch(const std::string& s, const std::string& p, char escape) {
    // Iterative matcher with back-tracking on the last '%'.
    size_t si = 0, pi = 0, starP = std::string::npos, starS = 0;
    while (si < s.size()) {
        if (pi < p.size() && escape && p[pi] == escape && pi + 1 < p.size()) {
            if (p[pi + 1] == s[si]) {
                pi += 2, ++si;
                continue;
            }
        } else if (pi < p.size() && (p[pi] == '_' || (p[pi] != '%' && p[pi] == s[si]))) {
            ++pi, ++si;
            continue;
        } else if (pi < p.size() && p[pi] == '%') {
            starP = pi++;
            starS = si;
            continue;
        }
        if (starP == std::string::npos)
            return false;
        pi = starP + 1;
        si = ++starS;
    }
    while (pi < p.size() && p[pi] == '%')
        ++pi;
    return pi == p.size();
}

int ColumnIndex(const Relation& rel, const std::string& qualifier, const std::string& name) {
    int found = -1;
    for (size_t i = 0; i < rel.columns.size(); ++i) {
        if (rel.columns[i] != name)
            continue;
        if (!qualifier.empty()) {
            const std::string& q = rel.qualifiers[i];
            bool match = q == qualifier ||
                         (q.size() > qualifier.size() &&
                          q.compare(q.size() - qualifier.size(), qualifier.size(), qualifier) == 0 &&
                          q[q.size() - qualifier.size() - 1] == '.') ||
                         (qualifier.find('.') != std::string::npos && qualifier.substr(qualifier.rfind('.') + 1) == q);
            if (!match)
                continue;
        }
        if (found >= 0)
            ThrowOra(918);
        found = static_cast<int>(i);
    }
    return found;
}

void CheckColumns(const ExprP& e, const Relation& rel, const CExecContext& ctx) {
    if (!e)
        return;
    if (e->kind == ExprKind::Column && !rel.open) {
        if (e->qualifier.empty() && IsPseudoColumn(e->text))
            return;
        if (ColumnIndex(rel, e->qualifier, e->text) < 0)
            ThrowOra(904, e->qualifier.empty() ? e->text : e->qualifier + "\".\"" + e->text);
    }
    (void)ctx;
    for (auto& a : e->args)
        CheckColumns(a, rel, ctx);
}

bool ContainsAggregate(const ExprP& e) {
    if (!e)
        return false;
    if (e->kind == ExprKind::Func && IsAggregate(e->text))
        return true;
    for (auto& a : e->args)
        if (ContainsAggregate(a))
            return true;
    return false;
}

Value Eval(const ExprP& e, const EvalEnv& env) {
    switch (e->kind) {
    case ExprKind::Literal:
        return e->text;
    case ExprKind::Null:
        return std::nullopt;
    case ExprKind::Bind: {
        auto it = env.ctx->binds.find(e->text);
        if (it == env.ctx->binds.end())
            ThrowOra(1008);
        if (it->second.empty())
            return std::nullopt; // Oracle: an empty string is NULL
        return it->second;
    }
    case ExprKind::Column: {
        int index = env.rel ? ColumnIndex(*env.rel, e->qualifier, e->text) : -1;
        if (index < 0) {
            if (e->qualifier.empty() && IsPseudoColumn(e->text))
                return Pseudo(e->text, env);
            if (env.rel && env.rel->open)
                return std::nullopt;
            ThrowOra(904, e->text);
        }
        if (!env.row)
            return std::nullopt;
        return (*env.row)[static_cast<size_t>(index)];
    }
    case ExprKind::Func:
        return Function(*e, env);
    case ExprKind::Binary:
        return Binary(*e, env);
    case ExprKind::Not: {
        Value v = Eval(e->args[0], env);
        return v ? Bool(!IsTrue(v)) : v;
    }
    case ExprKind::Negate: {
        Value v = Eval(e->args[0], env);
        return v ? Value(FormatNumber(-Number(v))) : v;
    }
    case ExprKind::IsNull:
        return Bool(Eval(e->args[0], env).has_value() == e->negated);
    case ExprKind::Like: {
        Value v = Eval(e->args[0], env), p = Eval(e->args[1], env);
        char escape = 0;
        if (e->args.size() > 2) {
            Value esc = Eval(e->args[2], env);
            if (esc && !esc->empty())
                escape = (*esc)[0];
        }
        if (!v || !p)
            return std::nullopt;
        return Bool(LikeMatch(*v, *p, escape) != e->negated);
    }
    case ExprKind::In: {
        Value v = Eval(e->args[0], env);
        if (!v)
            return std::nullopt;
        bool found = false;
        for (size_t i = 1; i < e->args.size() && !found; ++i)
            found = CompareValues(v, Eval(e->args[i], env)) == 0;
        return Bool(found != e->negated);
    }
    case ExprKind::Between: {
        Value v = Eval(e->args[0], env), lo = Eval(e->args[1], env), hi = Eval(e->args[2], env);
        if (!v || !lo || !hi)
            return std::nullopt;
        return Bool((CompareValues(v, lo) >= 0 && CompareValues(v, hi) <= 0) != e->negated);
    }
    case ExprKind::Case: {
        size_t i = 0;
        Value subject;
        bool simple = e->qualifier == "SIMPLE";
        if (simple)
            subject = Eval(e->args[i++], env);
        size_t pairsEnd = e->text == "ELSE" ? e->args.size() - 1 : e->args.size();
        for (; i + 1 < pairsEnd; i += 2) {
            Value w = Eval(e->args[i], env);
            if (simple ? (subject && w && CompareValues(subject, w) == 0) : IsTrue(w))
                return Eval(e->args[i + 1], env);
        }
        return e->text == "ELSE" ? Eval(e->args.back(), env) : std::nullopt;
    }
    case ExprKind::Subquery:
        ThrowOra(900); // parsed only for the checks of views and stored units
    }
    return std::nullopt;
}

} // namespace tamrel::sandbox
