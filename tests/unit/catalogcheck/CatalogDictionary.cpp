#include "CatalogDictionary.h"

#include "db/sandbox/SqlLexer.h"

#include <algorithm>
#include <map>

namespace tamrel::test {

using sandbox::DictionaryFact;
using sandbox::DictionaryFacts;
using sandbox::Token;
using sandbox::TokKind;

std::vector<int> LabelReleaseCodes(const std::string& label) {
    if (label == "7")
        return {73};
    if (label == "8")
        return {80};
    if (label == "8i")
        return {81};
    if (label == "9i")
        return {90, 92};
    std::vector<int> out;
    for (int code : sandbox::KnownReleaseCodes())
        if (code >= 101)
            out.push_back(code);
    return out;
}

namespace {

const DictionaryFact* FindFact(const std::string& kind, const std::string& object, const std::string& name, int code) {
    for (const auto& f : DictionaryFacts())
        if (f.kind == kind && f.object == object && f.name == name && f.HoldsOn(code))
            return &f;
    return nullptr;
}

// The public name of a name list's SYS view: V_$SESSION is V$SESSION.
std::string PublicName(const std::string& sysName) {
    if (sysName.rfind("V_$", 0) == 0)
        return "V$" + sysName.substr(3);
    return sysName;
}

bool IsName(const Token& t) {
    return t.kind == TokKind::Ident || t.kind == TokKind::QuotedIdent;
}

bool IsClauseWord(const Token& t) {
    for (const char* w :
         {"WHERE", "GROUP", "ORDER", "UNION",   "CONNECT", "START",     "ON",     "JOIN", "INNER", "LEFT",
          "RIGHT", "FULL",  "CROSS", "NATURAL", "MINUS",   "INTERSECT", "HAVING", "FOR",  "AND",   "OR"})
        if (t.Is(w))
            return true;
    return false;
}

using Tokens = std::vector<Token>;

// The statements of a text: token ranges between top-level semicolons.
std::vector<Tokens> Statements(const std::string& text) {
    Tokens all;
    sandbox::Tokenize(text, all);
    std::vector<Tokens> out(1);
    for (const Token& t : all) {
        if (t.kind == TokKind::End)
            break;
        if (t.IsOp(";")) {
            out.emplace_back();
            continue;
        }
        out.back().push_back(t);
    }
    return out;
}

// Query blocks of a statement, cut at top-level UNION, MINUS and INTERSECT: an alias
// names one source within a block.
std::vector<Tokens> Blocks(const Tokens& statement) {
    std::vector<Tokens> out(1);
    int depth = 0;
    for (const Token& t : statement) {
        if (t.IsOp("("))
            ++depth;
        if (t.IsOp(")"))
            --depth;
        if (depth == 0 && (t.Is("UNION") || t.Is("MINUS") || t.Is("INTERSECT"))) {
            out.emplace_back();
            continue;
        }
        out.back().push_back(t);
    }
    return out;
}

// alias -> the public name of the SYS view it reads (SYS.TV_$X reads V$X).
std::map<std::string, std::string> SysAliases(const Tokens& block) {
    std::map<std::string, std::string> out;
    for (size_t i = 0; i + 2 < block.size(); ++i) {
        if (!block[i].Is("SYS") || !block[i + 1].IsOp(".") || block[i + 2].text.rfind("TV_$", 0) != 0)
            continue;
        const std::string view = "V$" + block[i + 2].text.substr(4);
        size_t a = i + 3;
        if (a < block.size() && block[a].Is("AS"))
            ++a;
        if (a < block.size() && IsName(block[a]) && !IsClauseWord(block[a]))
            out[block[a].text] = view;
        else
            out[block[i + 2].text] = view;
    }
    return out;
}

// The comma-separated items between `from` and `to` at the depth of `from`.
std::vector<Tokens> Items(const Tokens& t, size_t from, size_t to) {
    std::vector<Tokens> out(1);
    int depth = 0;
    for (size_t i = from; i < to && i < t.size(); ++i) {
        if (t[i].IsOp("("))
            ++depth;
        if (t[i].IsOp(")"))
            --depth;
        if (depth == 0 && t[i].IsOp(",")) {
            out.emplace_back();
            continue;
        }
        out.back().push_back(t[i]);
    }
    if (out.back().empty())
        out.pop_back();
    return out;
}

size_t FindTopLevel(const Tokens& t, size_t from, const char* word) {
    int depth = 0;
    for (size_t i = from; i < t.size(); ++i) {
        if (t[i].IsOp("("))
            ++depth;
        if (t[i].IsOp(")"))
            --depth;
        if (depth == 0 && t[i].Is(word))
            return i;
    }
    return t.size();
}

// The ")" that closes the "(" at `open`; the end of `t` when none does.
size_t MatchingParen(const Tokens& t, size_t open) {
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].IsOp("("))
            ++depth;
        if (t[i].IsOp(")") && --depth == 0)
            return i;
    }
    return t.size();
}

// A SELECT's list: the output name of each item and its expression.
struct CQuery {
    std::map<std::string, Tokens> items;
    std::map<std::string, std::string> aliases;
};

CQuery ReadQuery(const Tokens& t, size_t select) {
    CQuery q;
    size_t from = FindTopLevel(t, select + 1, "FROM");
    size_t into = FindTopLevel(t, select + 1, "INTO");
    size_t listEnd = std::min(from, into);
    for (Tokens item : Items(t, select + 1, listEnd)) {
        std::string name;
        if (item.size() >= 2 && IsName(item.back()) && !item[item.size() - 2].IsOp(".")) {
            name = item.back().text; // an alias of the item
            item.pop_back();
            if (!item.empty() && item.back().Is("AS"))
                item.pop_back();
        } else if (!item.empty() && IsName(item.back())) {
            name = item.back().text; // the column's own name
        }
        if (!name.empty())
            q.items[name] = item;
    }
    Tokens rest(t.begin() + static_cast<std::ptrdiff_t>(std::min(from, t.size())), t.end());
    q.aliases = SysAliases(rest);
    return q;
}

struct CSourceType {
    std::string type; // as the facts write it; empty when not known
    std::string what; // "V$SESSION.USERNAME" for messages
    const DictionaryFact* fact = nullptr;
    bool fromDictionary = false; // the value comes from a SYS view
};

class CUnitReader {
public:
    CUnitReader(const std::string& file, int code, CDictionaryCheck& out) : m_file(file), m_code(code), m_out(out) {}

    void CheckColumns(const Tokens& block) {
        const auto aliases = SysAliases(block);
        for (size_t i = 0; i + 2 < block.size(); ++i) {
            if (!IsName(block[i]) || !block[i + 1].IsOp(".") || !IsName(block[i + 2]))
                continue;
            auto a = aliases.find(block[i].text);
            if (a == aliases.end() || (i > 0 && block[i - 1].IsOp(".")))
                continue;
            const std::string& column = block[i + 2].text;
            if (const DictionaryFact* f = FindFact("column", a->second, column, m_code))
                m_out.dependsOn.insert(f);
            else
                Problem(a->second + "." + column + " does not exist");
        }
    }

    void Read(const Tokens& st) {
        for (const Tokens& block : Blocks(st))
            CheckColumns(block);
        // CURSOR c [(params)] IS SELECT ...
        if (!st.empty() && FindCursor(st))
            return;
        for (size_t i = 0; i + 3 < st.size(); ++i) {
            // FOR r IN c[(args)] / FOR r IN (SELECT ...)
            if (st[i].Is("FOR") && IsName(st[i + 1]) && st[i + 2].Is("IN")) {
                if (st[i + 3].IsOp("(") && i + 4 < st.size() && st[i + 4].Is("SELECT")) {
                    Tokens inner(st.begin() + static_cast<std::ptrdiff_t>(i + 4), st.end());
                    m_records[st[i + 1].text] = ReadQuery(inner, 0);
                } else if (m_cursors.count(st[i + 3].text)) {
                    m_records[st[i + 1].text] = m_cursors[st[i + 3].text];
                }
            }
            if (st[i].Is("INSERT") && st[i + 1].Is("INTO"))
                ReadInsert(st, i + 2);
        }
    }

    void SetTables(const std::map<std::string, std::map<std::string, std::string>>* tables) { m_tables = tables; }

private:
    bool FindCursor(const Tokens& st) {
        for (size_t i = 0; i + 2 < st.size(); ++i) {
            if (!st[i].Is("CURSOR") || !IsName(st[i + 1]))
                continue;
            size_t is = FindTopLevel(st, i + 2, "IS");
            if (is + 1 < st.size() && st[is + 1].Is("SELECT")) {
                Tokens q(st.begin() + static_cast<std::ptrdiff_t>(is + 1), st.end());
                m_cursors[st[i + 1].text] = ReadQuery(q, 0);
                return true;
            }
        }
        return false;
    }

    void ReadInsert(const Tokens& st, size_t at) {
        if (at + 1 >= st.size() || !IsName(st[at]))
            return;
        std::string table = st[at].text;
        if (!m_tables || !m_tables->count(table) || !st[at + 1].IsOp("("))
            return;
        const size_t close = MatchingParen(st, at + 1);
        std::vector<std::string> columns;
        for (const Tokens& c : Items(st, at + 2, close))
            columns.push_back(c.empty() ? std::string() : c.front().text);
        std::vector<Tokens> values;
        CQuery query;
        if (close + 1 < st.size() && st[close + 1].Is("SELECT")) {
            Tokens q(st.begin() + static_cast<std::ptrdiff_t>(close + 1), st.end());
            query = ReadQuery(q, 0);
            size_t from = FindTopLevel(q, 1, "FROM");
            values = Items(q, 1, from);
        } else if (close + 2 < st.size() && st[close + 1].Is("VALUES") && st[close + 2].IsOp("(")) {
            const size_t end = MatchingParen(st, close + 2);
            values = Items(st, close + 3, end);
        }
        const auto& types = m_tables->at(table);
        for (size_t k = 0; k < columns.size() && k < values.size(); ++k) {
            auto target = types.find(columns[k]);
            if (target == types.end())
                continue;
            CSourceType source = TypeOf(values[k], query.aliases);
            if (!source.fromDictionary)
                continue;
            if (source.fact)
                m_out.dependsOn.insert(source.fact);
            Compare(table + "." + columns[k], target->second, source);
        }
    }

    CSourceType TypeOf(const Tokens& e, const std::map<std::string, std::string>& aliases, int depth = 0) {
        CSourceType s;
        if (depth > 4)
            return s;
        if (e.size() == 3 && IsName(e[0]) && e[1].IsOp(".") && IsName(e[2])) {
            auto a = aliases.find(e[0].text);
            if (a != aliases.end()) {
                s.fromDictionary = true;
                s.what = a->second + "." + e[2].text;
                s.fact = FindFact("column", a->second, e[2].text, m_code);
                if (s.fact)
                    s.type = s.fact->type;
                return s;
            }
            auto r = m_records.find(e[0].text);
            if (r != m_records.end()) {
                auto item = r->second.items.find(e[2].text);
                if (item != r->second.items.end())
                    return TypeOf(item->second, r->second.aliases, depth + 1);
            }
            return s;
        }
        // SUBSTR(x, start, length): at most `length` characters of x.
        if (e.size() >= 8 && e[0].Is("SUBSTR") && e[1].IsOp("(") && e.back().IsOp(")") &&
            e[e.size() - 2].kind == TokKind::Number && e[e.size() - 3].IsOp(",")) {
            Tokens inner(e.begin() + 2, e.end());
            inner.pop_back();
            auto parts = Items(inner, 0, inner.size());
            if (parts.size() == 3) {
                CSourceType x = TypeOf(parts[0], aliases, depth + 1);
                if (!x.fromDictionary)
                    return s;
                int length = std::stoi(e[e.size() - 2].text);
                auto t = sandbox::ParseColumnType(x.type);
                if (!x.type.empty())
                    x.type = "VARCHAR2(" + std::to_string(t.width ? std::min(t.width, length) : length) + ")";
                return x;
            }
        }
        return s;
    }

    static std::string Class(const std::string& base) {
        for (const char* c : {"VARCHAR2", "VARCHAR", "CHAR", "NVARCHAR2", "NCHAR"})
            if (base == c)
                return "char";
        for (const char* n : {"NUMBER", "INTEGER", "FLOAT", "BINARY_INTEGER"})
            if (base == n)
                return "number";
        if (base == "DATE" || base.rfind("TIMESTAMP", 0) == 0)
            return "date";
        if (base == "RAW")
            return "raw";
        if (base == "CLOB" || base == "NCLOB")
            return "lob";
        return base;
    }

    void Compare(const std::string& target, const std::string& targetType, const CSourceType& s) {
        if (s.type.empty()) {
            m_out.untyped.push_back(m_file + ": " + target + " receives " + s.what + " on " +
                                    sandbox::ReleaseName(m_code));
            return;
        }
        auto t = sandbox::ParseColumnType(targetType);
        auto v = sandbox::ParseColumnType(s.type);
        const std::string tc = Class(t.base), vc = Class(v.base);
        std::string why;
        if (tc == "char" && vc == "char" && v.width > t.width)
            why = "is narrower than";
        else if (tc == "char" && vc == "raw" && 2 * v.width > t.width)
            why = "is narrower than the hexadecimal text of";
        else if (tc == "raw" && vc == "raw" && v.width > t.width)
            why = "is narrower than";
        else if (tc == "lob" && (vc == "char" || vc == "lob"))
            return;
        else if (tc != vc && !(tc == "char" && vc == "raw"))
            why = "cannot hold";
        if (!why.empty())
            Problem(target + " " + targetType + " " + why + " " + s.what + " " + s.type);
    }

    void Problem(const std::string& text) {
        m_out.problems.push_back(m_file + ": " + text + " on " + sandbox::ReleaseName(m_code));
    }

    std::string m_file;
    int m_code;
    CDictionaryCheck& m_out;
    const std::map<std::string, std::map<std::string, std::string>>* m_tables = nullptr;
    std::map<std::string, CQuery> m_cursors;
    std::map<std::string, CQuery> m_records;
};

} // namespace

std::map<std::string, std::map<std::string, std::string>>
CatalogTableTypes(const std::vector<std::string>& statements) {
    std::map<std::string, std::map<std::string, std::string>> out;
    for (const std::string& text : statements) {
        Tokens t;
        sandbox::Tokenize(text, t);
        if (t.size() < 5 || !t[0].Is("CREATE") || !t[1].Is("TABLE") || !IsName(t[2]) || !t[3].IsOp("("))
            continue;
        const size_t close = MatchingParen(t, 3);
        auto& columns = out[t[2].text];
        for (const Tokens& item : Items(t, 4, close)) {
            if (item.size() < 2 || !IsName(item[0]))
                continue;
            const std::string& first = item[0].text;
            if (first == "PRIMARY" || first == "CONSTRAINT" || first == "UNIQUE" || first == "FOREIGN" ||
                first == "CHECK")
                continue;
            std::string type = item[1].text;
            if (item.size() >= 5 && item[2].IsOp("(")) {
                type += "(" + item[3].text;
                if (item[4].IsOp(",") && item.size() >= 7)
                    type += "," + item[5].text;
                type += ")";
            }
            columns[first] = type;
        }
    }
    return out;
}

CDictionaryCheck CheckCatalogOnRelease(const CLabelCatalog& catalog, const std::vector<std::string>& roleObjects,
                                       int code) {
    CDictionaryCheck out;
    const std::string release = sandbox::ReleaseName(code);
    auto needObject = [&](const std::string& list, const std::string& kind, const std::string& name) {
        if (const DictionaryFact* f = FindFact(kind, name, "", code))
            out.dependsOn.insert(f);
        else
            out.problems.push_back(list + ": " + name + " does not exist on " + release);
    };
    for (const std::string& v : catalog.sysViews)
        needObject("sysview." + catalog.label + ".od", "view", PublicName(v));
    for (const std::string& p : catalog.sysPackages)
        needObject("SysPackage." + catalog.label + ".od", "package", p);
    for (const std::string& o : roleObjects)
        needObject("mr.od", "view", PublicName(o));

    std::vector<std::string> scriptStatements;
    for (const CScript& script : catalog.scripts)
        scriptStatements.insert(scriptStatements.end(), script.statements.begin(), script.statements.end());
    const auto tables = CatalogTableTypes(scriptStatements);
    for (const auto* files : {&catalog.views, &catalog.units})
        for (const CObjectFile& file : *files) {
            CUnitReader reader(file.fileName, code, out);
            reader.SetTables(&tables);
            for (const Tokens& st : Statements(file.text))
                reader.Read(st);
        }
    return out;
}

} // namespace tamrel::test
